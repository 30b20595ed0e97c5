// `nibu check-content` on the sample content and on copies of it with one thing broken each, and
// a script run that meets broken content while it runs.

#include "host/Host.h"
#include "platform/ContentError.h"
#include "support/HostScriptFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace host {
namespace {

namespace fs = std::filesystem;
using engine::ContentJson;

// Checks a copy of the sample content after one thing in it has been broken, and runs the game on
// such a copy. SetUp puts the copy under root_; a test then damages it through Content, Edit or
// Replace and calls Check, or Run for a script. Both leave their output in out_, which the
// expectations search and print on failure. A damaged copy has to be replaced as a whole before
// the next case.
class CheckContent : public ScriptFixture {
  protected:
    // The old folder goes first because fs::copy without an overwrite option fails on a file that
    // already exists.
    void SetUp() override {
        MakeFolder(20260301);
        fs::remove_all(root_ / "content");
        fs::copy(NIBU_CONTENT_DIR, root_ / "content", fs::copy_options::recursive);
        options_.scene = "NibuTrails";
        options_.clock = "2026-03-01T06:00:00";
    }

  public: // the damage table's entries reach the copy through these
    // Public because the table's lambdas belong to a test class derived from this one and receive
    // a CheckContent&, through which a derived class may not reach protected members.
    fs::path Content(const std::string& relative) const { return root_ / "content" / relative; }

    int Check() {
        std::ostringstream out;
        const int status = CheckContentCommand(Content("").string(), out);
        out_ = out.str();
        return status;
    }

    // Edits a content JSON file in place.
    void Edit(const std::string& relative, const std::function<void(ContentJson&)>& edit) {
        // The file must still hold valid JSON here, so an Edit cannot follow a Replace with Empty.
        // Both streams are temporaries that close at the end of their statement, so reading is
        // over before writing starts and the text is on disk before Check runs.
        ContentJson doc = ContentJson::parse(std::ifstream(Content(relative)));
        edit(doc);
        std::ofstream(Content(relative), std::ios::trunc) << doc.dump(2);
    }

    // Clears the path first, whatever stands there: mkfifo and create_symlink fail on an existing
    // name.
    void Replace(const std::string& relative, const std::function<void(const fs::path&)>& make) {
        fs::remove_all(Content(relative));
        make(Content(relative));
    }
};

// The GameManager component's fields in NibuTrails: the activity table's home.
ContentJson& GameManagerFields(ContentJson& scene) {
    // The result is a reference into the scene document, so what a caller assigns or erases ends
    // up in the file that Edit writes back.
    for (ContentJson& object : scene["objects"]) {
        for (ContentJson& component : object["components"])
            if (component["type"] == "GameManager") return component["fields"];
    }
    // ADD_FAILURE records the failure but does not leave the function, so a reference must still
    // be returned; a static outlives the call where a local would dangle.
    ADD_FAILURE() << "NibuTrails has no GameManager";
    static ContentJson none;
    return none;
}

const std::string kCatalogue = "resources/Data/NibuItemData.json";
const std::string kTrails = "scenes/NibuTrails.json";
const std::string kWakingUp = "resources/NibuActivities/Waking up.json";

// ASSERT_EQ returns from this helper only, not from the calling test. Nothing opens the FIFO for
// writing, so a plain blocking open for reading would hang the test: the check has to learn the
// file's type first.
void Fifo(const fs::path& p) {
    ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0) << p;
}
void Empty(const fs::path& p) {
    std::ofstream(p, std::ios::trunc).flush();
}
void Folder(const fs::path& p) {
    fs::create_directories(p);
}
// The target is never created. fs::exists follows links and would report nothing here, so the
// expected message shows that the check looked at the link itself.
void Dangling(const fs::path& p) {
    fs::create_symlink(p.parent_path() / "nowhere.json", p);
}

// The exact comparison leaves no room for a warning beside the verdict. The damage table leans on
// this baseline: if the untouched copy had errors, a case could not tie its failure to its own
// damage.
TEST_F(CheckContent, TheSampleContentIsOK) {
    EXPECT_EQ(Check(), Host::kExitOk) << out_;
    EXPECT_EQ(out_, "content OK\n");
}

TEST_F(CheckContent, EachDamageIsReportedWithTheFileAndExitStatus2) {
    struct Case {
        const char* name;
        std::function<void(CheckContent&)> damage;
        std::string file;    ///< the file (or folder) the message names, under the content folder
        std::string message; ///< what it says after the file
    };
    // Built inside the test because some entries put the copy's own path into the expected
    // message. The JSON pointers depend on the order of the sample content: moving the GameManager
    // object or one of the activities named here changes them.
    const std::vector<Case> cases = {
        {"catalogue missing", [](CheckContent& t) { fs::remove(t.Content(kCatalogue)); }, "resources",
         ": no item catalogue: expected a data asset of type NibuItemData"},
        {"catalogue empty", [](CheckContent& t) { t.Replace(kCatalogue, Empty); }, kCatalogue, ": expected valid JSON"},
        {"catalogue a FIFO", [](CheckContent& t) { t.Replace(kCatalogue, Fifo); }, kCatalogue,
         ": expected a JSON file, found a FIFO"},
        {"catalogue a folder", [](CheckContent& t) { t.Replace(kCatalogue, Folder); }, kCatalogue,
         ": expected a JSON file, found a folder"},
        {"catalogue a link to nothing", [](CheckContent& t) { t.Replace(kCatalogue, Dangling); }, kCatalogue,
         ": expected a JSON file, found a link to nothing"},
        {"catalogue without items",
         [](CheckContent& t) { t.Edit(kCatalogue, [](ContentJson& d) { d["fields"]["items"] = ContentJson::array(); }); },
         kCatalogue, ": /fields/items: the item catalogue has no items"},
        {"activity table empty",
         [](CheckContent& t) {
             // An empty array is reported at the activities pointer; the next entry erases the
             // key, and that error points at the component, which has no such member left.
             t.Edit(kTrails, [](ContentJson& d) { GameManagerFields(d)["activities"] = ContentJson::array(); });
         },
         kTrails, ": /objects/4/components/0/fields/activities: the activity table is empty"},
        {"activity table missing",
         [](CheckContent& t) { t.Edit(kTrails, [](ContentJson& d) { GameManagerFields(d).erase("activities"); }); }, kTrails,
         ": /objects/4/components/0: GameManager has no activity table"},
        {"activity table's scene empty", [](CheckContent& t) { t.Replace(kTrails, Empty); }, kTrails, ": expected valid JSON"},
        {"activity table's scene a FIFO", [](CheckContent& t) { t.Replace(kTrails, Fifo); }, kTrails,
         ": expected a JSON file, found a FIFO"},
        {"activity template missing", [](CheckContent& t) { fs::remove(t.Content(kWakingUp)); }, kTrails,
         ": /objects/4/components/0/fields/activities/37/activityName: activity 37 'Waking up' has no template: expected " +
             Content(kWakingUp).string()},
        {"activity template empty", [](CheckContent& t) { t.Replace(kWakingUp, Empty); }, kWakingUp, ": expected valid JSON"},
        {"activity template a FIFO", [](CheckContent& t) { t.Replace(kWakingUp, Fifo); }, kWakingUp,
         ": expected a JSON file, found a FIFO"},
        {"activity template no template",
         [](CheckContent& t) { t.Edit(kWakingUp, [](ContentJson& d) { d = ContentJson::array(); }); }, kTrails,
         ": /objects/4/components/0/fields/activities/37/activityName: activity 37 'Waking up': " + Content(kWakingUp).string() +
             " is not a template"},
        {"activity template name mismatch",
         [](CheckContent& t) {
             // Only the name changes and the template file stays, so the error belongs to the
             // scene that holds the name.
             t.Edit(kTrails,
                    [](ContentJson& d) { GameManagerFields(d)["activities"][2]["activityName"] = "Watering the gardn"; });
         },
         kTrails, ": /objects/4/components/0/fields/activities/2/activityName: activity 2 'Watering the gardn' has no template"},
        {"activity folder missing", [](CheckContent& t) { fs::remove_all(t.Content("resources/NibuActivities")); },
         "resources/NibuActivities", ": missing folder: the game loads each activity's template from NibuActivities/NAME"},
        {"required item outside the catalogue",
         [](CheckContent& t) {
             // The bad item comes second: 1 is at index 0 and 999 at index 1, so the pointer ends
             // in /requiredItems/1.
             t.Edit(kTrails, [](ContentJson& d) { GameManagerFields(d)["activities"][1]["requiredItems"] = {1, 999}; });
         },
         kTrails, ": /objects/4/components/0/fields/activities/1/requiredItems/1: item 999 is not in the item catalogue"},
        {"enum name outside its type",
         [](CheckContent& t) {
             t.Edit(kTrails, [](ContentJson& d) { GameManagerFields(d)["activities"][1]["mainLocation"] = "Atlantis"; });
         },
         kTrails, ": /objects/4/components/0/fields/activities/1/mainLocation: "},
        {"scene list empty",
         [](CheckContent& t) { t.Edit("project.json", [](ContentJson& d) { d["scenes"] = ContentJson::array(); }); },
         "project.json", ": /scenes: the build list is empty or missing"},
        {"scene list missing", [](CheckContent& t) { t.Edit("project.json", [](ContentJson& d) { d.erase("scenes"); }); },
         "project.json", ": /scenes: the build list is empty or missing"},
        {"project file a FIFO", [](CheckContent& t) { t.Replace("project.json", Fifo); }, "project.json",
         ": expected a JSON file, found a FIFO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the previous case's damage, so no leftover FIFO, folder or link is in the way of
        // the new copy.
        fs::remove_all(Content(""));
        fs::copy(NIBU_CONTENT_DIR, Content(""), fs::copy_options::recursive);
        c.damage(*this);
        EXPECT_EQ(Check(), Host::kExitError) << out_;
        // Path and message are searched as one string, so the right complaint about the wrong file
        // does not pass.
        EXPECT_NE(out_.find(Content(c.file).string() + c.message), std::string::npos) << out_;
        EXPECT_EQ(out_.find("content OK"), std::string::npos) << out_;
        // Accepts singular and plural because one damage may bring several errors; the number is
        // not checked.
        EXPECT_TRUE(out_.ends_with(" content error\n") || out_.ends_with(" content errors\n")) << out_;
    }
}

// Root reads any file whatever its mode, so an unreadable file can only be made for other users.
TEST_F(CheckContent, AnUnreadableCatalogueIsReported) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    ::chmod(Content(kCatalogue).c_str(), 0);
    EXPECT_EQ(Check(), Host::kExitError) << out_;
    EXPECT_NE(out_.find(Content(kCatalogue).string() + ": file not found or unreadable"), std::string::npos) << out_;
    ::chmod(Content(kCatalogue).c_str(), 0644);
}

// The game logs a missing template and goes on; the script runs to its end, then the run ends
// with status 2 and says why.
TEST_F(CheckContent, ARunThatMeetsAContentErrorEndsWithStatus2AfterTheScript) {
    fs::remove(Content(kWakingUp));
    // The script's one expectation holds, as 2 frames on top of 1 already counted make 3, so the
    // error status comes from the missing template and not from the script.
    EXPECT_EQ(Run("frames 2\nexpect time.frameCount == 3\n"), Host::kExitError) << out_;
    EXPECT_TRUE(Printed("[error] Resources: 'NibuActivities/Waking up' is not a template")) << out_;
    EXPECT_TRUE(Printed("nibu: the game met ")) << out_;
    // The tally comes last, so the notice about content errors was printed before it.
    EXPECT_TRUE(out_.ends_with("1 passed, 0 failed\n")) << out_;

    // The same run on the whole content ends well.
    fs::remove_all(Content(""));
    fs::copy(NIBU_CONTENT_DIR, Content(""), fs::copy_options::recursive);
    EXPECT_EQ(Run("frames 2\nexpect time.frameCount == 3\n"), Host::kExitOk) << out_;
    EXPECT_FALSE(Printed("content error")) << out_;
}

} // namespace
} // namespace host
