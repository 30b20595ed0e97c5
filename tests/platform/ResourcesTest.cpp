/*
 * Checks how a content folder becomes game objects and data assets, and what is reported when its
 * files are wrong. UseContent selects the folder, after which templates are instantiated by path
 * and data assets are looked up by their C++ type; CheckContent examines a folder and returns the
 * errors as a list. ResourceProbe records what it sees in Awake, so a test can tell afterwards in
 * which order an instance was built. Valid content comes from a shared test folder, while content
 * with errors is written by each test into its own.
 */
#include "platform/Resources.h"

#include "platform/ComponentRegistry.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "support/GameFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::ContentError;

// A template's component: what Awake saw tells whether fields and references came first.
class ResourceProbe : public engine::Behaviour {
  public:
    int size = 0;
    engine::Ref<engine::Transform> lid;
    engine::Template again;

    // These start from values a successful run cannot leave: the file gives size 3 and the field
    // default is 0, so -1 in a test means that Awake did not run.
    int sizeInAwake = -1;
    bool lidInAwake = false;
    engine::Vector3 positionInAwake;

    // The names given here are the keys under "fields" in the JSON files and the last part of the
    // paths in error messages, so renaming one breaks both the content and the expected texts.
    template <class V> void Reflect(V& v) {
        v.Field("size", size);
        v.Field("lid", lid);
        v.Field("again", again);
    }
    void Awake() override {
        sizeInAwake = size;
        lidInAwake = static_cast<bool>(lid);
        positionInAwake = transform().position();
    }
};

struct ProbeCatalogue {
    engine::List<std::string> items;
    template <class V> void Reflect(V& v) { v.Field("items", items); }
};

struct ProbeShop {
    int price = 0;
    template <class V> void Reflect(V& v) { v.Field("price", price); }
};

struct ProbeUnused {
    int x = 0;
    template <class V> void Reflect(V& v) { v.Field("x", x); }
};

// Registration ties a type to the name that content files give under "type". ProbeUnused is
// registered although the basic folder has no asset of it, which gives the lookup test a known
// type with nothing to find.
NIBU_COMPONENT(ResourceProbe);
NIBU_DATA_ASSET(ProbeCatalogue);
NIBU_DATA_ASSET(ProbeShop);
NIBU_DATA_ASSET(ProbeUnused);

const std::string kBasic = std::string(NIBU_TEST_DATA_DIR) + "/content-basic";

// Used as the failure message where a test counts errors, so that a wrong count also shows which
// errors there were.
std::string Describe(const std::vector<ContentError>& errors) {
    std::string text;
    for (const auto& e : errors)
        text += "  " + e.ToString() + "\n";
    return text;
}

class ResourcesTest : public gametest::GameFixture {
  protected:
    // A content folder of its own, for content with errors.
    std::filesystem::path TempContent(const std::vector<std::pair<std::string, std::string>>& files) {
        // The paths are relative to the directory returned here, and tests build the full file
        // names they expect in messages from that same directory.
        for (const auto& [path, text] : files)
            WriteContent(path, text);
        return ContentDir();
    }
};

TEST_F(ResourcesTest, InstantiatesATemplateAtAPositionUnderAParent) {
    ASSERT_TRUE(engine::UseContent(kBasic).empty());
    engine::GameObject& holder = engine::GameObject::Create("Holder");
    // An offset parent separates world from local position: an instance placed at world x 1 under
    // a holder at x 10 must get local x 1 - 10 = -9.
    holder.transform().SetPosition({10.f, 0.f, 0.f});

    auto box = engine::Resources::LoadTemplate("Spawn/Box");
    ASSERT_TRUE(box.has_value());
    engine::Ref<engine::GameObject> first = engine::Instantiate(*box, {1.f, 2.f, 0.f}, &holder);
    engine::Ref<engine::GameObject> second = engine::Instantiate(*box, {5.f, 5.f, 0.f});
    ASSERT_TRUE(first && second);

    EXPECT_EQ(first->parent(), &holder);
    EXPECT_EQ(second->parent(), nullptr);
    EXPECT_FLOAT_EQ(first->transform().position().x, 1.f);
    EXPECT_FLOAT_EQ(first->transform().localPosition().x, -9.f);
    EXPECT_FLOAT_EQ(first->transform().position().y, 2.f);

    auto* probe = first->GetComponent<ResourceProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->sizeInAwake, 3);
    EXPECT_TRUE(probe->lidInAwake);
    EXPECT_FLOAT_EQ(probe->positionInAwake.x, 1.f); // placed before Awake
    EXPECT_EQ(probe->again.path, "Spawn/Box");
    // References inside a template name the instance's own objects.
    ASSERT_EQ(first->children().size(), 1u);
    EXPECT_EQ(probe->lid.Get(), &first->children()[0]->transform());
    // Each instance's reference leads to its own child. If references were resolved once for the
    // template, the second probe would point into the first box.
    EXPECT_EQ(second->GetComponent<ResourceProbe>()->lid.Get(), &second->children()[0]->transform());
    // The instance stands at y 5 and its child at 6, so placing the root carries the child along
    // with its offset of 1.
    EXPECT_FLOAT_EQ(second->children()[0]->transform().position().y, 6.f);

    EXPECT_EQ(engine::Resources::ListTemplates("Spawn"), (std::vector<std::string>{"Spawn/Box"}));
}

TEST_F(ResourcesTest, AMissingOrBrokenTemplateCreatesNothing) {
    const auto dir = TempContent({
        {"project.json", R"({"scenes": []})"},
        {"resources/Bad.json",
         R"({"template": {"name": "Bad", "components": [{"type": "ResourceProbe", "fields": {"size": "big", "lid": "Bad/None"}}]}})"},
        {"resources/Malformed.json", R"({"template": )"},
    });
    // Comes before the capture, so the messages looked for below are those logged by the
    // Instantiate calls.
    engine::UseContent(dir);
    engine::LogCapture capture;
    // "../project" leads to a file that does exist, project.json beside the resources folder, and
    // still yields nothing. The empty path is refused as well.
    for (const char* path : {"Nope", "Bad", "Malformed", "../project", ""}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(engine::Instantiate(engine::Template{path}, engine::Vector3{}));
    }
    // A template with a bad field must not leave a half-built object behind, so the scene has to
    // be as empty as before the five attempts.
    EXPECT_TRUE(engine::GameObject::All().empty());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Instantiate 'Nope': no such template"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error,
                                 (dir / "resources/Bad.json").string() +
                                     ": /template/components/0/fields/size: expected an integer, found a string"));
    // Bad.json has two faults and both are logged: reading goes on after the wrong size, so an
    // author sees all the faults of a file at once.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "/template/components/0/fields/lid: reference 'Bad/None' not found"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Malformed.json: expected valid JSON"));
    EXPECT_FALSE(engine::Resources::LoadTemplate("texts/en").has_value());
}

TEST_F(ResourcesTest, TemplateFieldsMustNameATemplateFile) {
    const auto dir = TempContent({
        {"project.json", R"({"scenes": []})"},
        {"resources/A.json",
         R"({"template": {"name": "A", "components": [{"type": "ResourceProbe", "fields": {"again": "Nope/B"}}]}})"},
    });
    // Finds the fault without instantiating anything. A wrong template path is reported at the
    // field that holds it, with both the name as written and the file that was tried.
    const auto errors = engine::CheckContent(dir);
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_EQ(errors[0].jsonPath, "/template/components/0/fields/again");
    EXPECT_EQ(errors[0].expected, "template 'Nope/B' not found (no file " + (dir / "resources" / "Nope/B.json").string() + ")");
}

TEST_F(ResourcesTest, DataAssetsAreFoundByTypeInResourcePathOrder) {
    engine::UseContent(kBasic);
    // With several assets of one type the single lookup returns the first in path order, so adding
    // a file that sorts earlier changes what callers get.
    const ProbeCatalogue* catalogue = engine::Resources::FindDataAsset<ProbeCatalogue>();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->items, (std::vector<std::string>{"carrot", "hat"})); // Items/A before Items/B
    const auto all = engine::Resources::FindDataAssets<ProbeCatalogue>();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1]->items, (std::vector<std::string>{"scarf"}));
    ASSERT_NE(engine::Resources::FindDataAsset<ProbeShop>(), nullptr);
    EXPECT_EQ(engine::Resources::FindDataAsset<ProbeShop>()->price, 5);
    // A registered type without a file gives null and not a default-constructed asset, so callers
    // have to check the pointer.
    EXPECT_EQ(engine::Resources::FindDataAsset<ProbeUnused>(), nullptr);
}

TEST_F(ResourcesTest, ADataAssetWithErrorsIsSkippedAndLogged) {
    const auto dir = TempContent({
        {"project.json", R"({"scenes": []})"},
        {"resources/A.json", R"({"type": "ProbeCatalogue", "fields": {"items": [1]}})"},
        {"resources/B.json", R"({"type": "ProbeCatalogue", "fields": {"items": ["kept"]}})"},
        {"resources/C.json", R"({"type": "NoSuchAsset"})"},
    });
    engine::UseContent(dir);
    engine::LogCapture capture;
    // A.json sorts first but its item is a number, so the lookup passes over it and returns B. The
    // error in C.json is logged too, although its type is not the one asked for.
    const ProbeCatalogue* catalogue = engine::Resources::FindDataAsset<ProbeCatalogue>();
    ASSERT_NE(catalogue, nullptr);
    EXPECT_EQ(catalogue->items, (std::vector<std::string>{"kept"}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "A.json: /fields/items/0: expected a string, found an integer"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "C.json: /type: unknown data-asset type 'NoSuchAsset'"));

    const auto errors = engine::CheckContent(dir);
    EXPECT_EQ(errors.size(), 2u) << Describe(errors);
}

TEST_F(ResourcesTest, ResetForgetsTheContentFolder) {
    engine::UseContent(kBasic);
    // Proves that the asset can be found before the reset. Without it, the null below could also
    // come from a folder that was never loaded.
    ASSERT_NE(engine::Resources::FindDataAsset<ProbeShop>(), nullptr);
    engine::Engine::Reset();
    EXPECT_TRUE(engine::Resources::ContentDir().empty());
    EXPECT_EQ(engine::Resources::FindDataAsset<ProbeShop>(), nullptr);
    EXPECT_FALSE(engine::Resources::LoadText("texts/en.json").has_value());
}

} // namespace
