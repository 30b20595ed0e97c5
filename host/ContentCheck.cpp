// `nibu check-content`: the engine's checks of every scene, template and data asset, then what the
// game itself needs of the content: a build list, the item catalogue, the activity table and a
// template for each activity, read with the same readers and resolved by the same resource lookup
// the game uses when it runs.

#include "core/GameManager.h"
#include "core/NibuItemData.h"
#include "host/HostEngine.h"
#include "platform/ComponentRegistry.h"
#include "platform/Content.h"
#include "platform/ContentReader.h"
#include "platform/Resources.h"

#include <filesystem>
#include <string>
#include <typeinfo>
#include <vector>

namespace host {
namespace {

namespace fs = std::filesystem;
using engine::ContentError;
using engine::ContentJson;

// Relative to the content folder's resources folder. The folder test, the template lookup and the
// messages all build on this one name.
constexpr std::string_view kActivityFolder = "NibuActivities";

// What a path is when it is not a regular file, as a message names it; empty for a regular file.
std::string NotAFile(const fs::path& path) {
    // symlink_status looks at the path itself and status at what it leads to. Both are taken once
    // with an error code, so a path that does not exist throws nothing, and the tests below work
    // on these two results.
    std::error_code ec;
    const fs::file_status link = fs::symlink_status(path, ec);
    const fs::file_status target = fs::status(path, ec);
    // Tested on the target, so a link to a regular file counts as a regular file.
    if (fs::is_regular_file(target)) return {};
    // Has to come before the "missing" test: the target of a broken link does not exist either,
    // and the message would hide that a link is there.
    if (fs::is_symlink(link) && !fs::exists(target)) return "a link to nothing";
    if (!fs::exists(target)) return "missing";
    if (fs::is_directory(target)) return "a folder";
    if (fs::is_fifo(target)) return "a FIFO";
    if (fs::is_socket(target)) return "a socket";
    if (fs::is_block_file(target) || fs::is_character_file(target)) return "a device";
    return "not a regular file";
}

// JSON files the readers pass over because they are no regular files (a FIFO would block a read).
void CheckSpecialFiles(const fs::path& dir, bool recursive, std::vector<ContentError>& errors) {
    // A folder that does not exist adds no error here.
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    // The extension is compared exactly, so "a.JSON" is passed over. The entry's kind is not
    // filtered, so a folder named "a.json" is reported as a folder.
    auto check = [&](const fs::directory_entry& entry) {
        if (entry.path().extension() != ".json") return;
        const std::string what = NotAFile(entry.path());
        if (!what.empty()) errors.push_back({entry.path().string(), "", "expected a JSON file, found " + what});
    };
    if (recursive) {
        // By default this iterator does not enter folders reached through a link, so links that
        // form a circle cannot keep it running.
        for (const auto& entry : fs::recursive_directory_iterator(dir, ec))
            check(entry);
    } else {
        for (const auto& entry : fs::directory_iterator(dir, ec))
            check(entry);
    }
}

// Points the engine's resource lookup at the folder being checked while it lives, so templates
// resolve as the game resolves them; the folder in use before comes back after.
class ResourceFolder {
  public:
    // The old folder is read in the initialiser list, before the body replaces it. Swapping the
    // two would save the new folder and lose the old one.
    explicit ResourceFolder(const fs::path& dir) : previous_(engine::Resources::ContentDir()) {
        engine::Resources::SetContentDir(dir);
    }
    ~ResourceFolder() { engine::Resources::SetContentDir(previous_); }
    // A copy would have a destructor of its own and put the old folder back while the first object
    // still needed the new one.
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;

  private:
    fs::path previous_;
};

// The record keeps the asset alive and data() points into it, so the pointer is good as long as a
// copy of the record lives. The cast relies on FindCatalogue, which fills the record only after
// the type found equals NibuItemData. With no record, data() is null.
struct Catalogue {
    std::shared_ptr<const void> record;
    std::string file;
    const NibuItemData* data() const { return static_cast<const NibuItemData*>(record.get()); }
};

// The first NibuItemData in resource-path order, as Resources::FindDataAsset finds it. `named` is
// set when some file declares that type (its errors are the engine check's to report).
Catalogue FindCatalogue(const fs::path& dir, const engine::Project& project, bool& named) {
    const engine::DataAssetType* type = engine::DataAssetRegistry::Find(typeid(NibuItemData));
    for (const fs::path& file : engine::ListJsonFiles(dir / "resources", true)) {
        std::vector<ContentError> scratch; // reported by the engine check
        ContentJson doc;
        if (!engine::ReadContentJson(file, doc, scratch)) continue;
        // A document with a "template" key is an object template, so it is passed over even if it
        // has a "type" too.
        if (!doc.is_object() || !doc.contains("type") || doc.contains("template")) continue;
        // Set before the asset is read, so a catalogue that fails to load still counts as
        // declared, and CheckGameNeeds does not also say that there is none.
        if (type && doc["type"] == type->name) named = true;
        // Starts as a type no asset can have, so the comparison below holds only if the reader has
        // set it.
        std::type_index found = typeid(void);
        auto record = engine::ContentLoader::ReadDataAsset(doc, file.string(), scratch, &project, found);
        if (record && found == typeid(NibuItemData)) return {std::move(record), file.string()};
    }
    return {};
}

// The component pointer leads into a parsed scene document held by CheckGameNeeds, so an entry
// must not outlive that document, and the document must not move or change meanwhile.
struct TableAt {
    std::string file; ///< the scene file
    std::string path; ///< JSON pointer of the GameManager component
    const ContentJson* component = nullptr;
};

// Every GameManager component in a scene document's object tree.
void FindGameManagers(const ContentJson& object, const std::string& path, const std::string& file, const std::string& typeName,
                      std::vector<TableAt>& out) {
    // Walks the tree depth first, an object's own components before its children's, and extends
    // the JSON pointer at each level so that an error can name the exact place. Anything that is
    // not an object ends its branch without an error.
    if (!object.is_object()) return;
    if (auto components = object.find("components"); components != object.end() && components->is_array()) {
        for (std::size_t i = 0; i < components->size(); ++i) {
            const ContentJson& c = (*components)[i];
            if (c.is_object() && c.contains("type") && c["type"] == typeName) {
                out.push_back({file, engine::JsonPointerIndex(path + "/components", i), &c});
            }
        }
    }
    if (auto children = object.find("children"); children != object.end() && children->is_array()) {
        for (std::size_t i = 0; i < children->size(); ++i)
            FindGameManagers((*children)[i], engine::JsonPointerIndex(path + "/children", i), file, typeName, out);
    }
}

void CheckActivityTable(const TableAt& at, const fs::path& dir, const Catalogue& catalogue, bool haveFolder,
                        std::vector<ContentError>& errors) {
    // Stays null when "fields" is absent or is not an object, so both cases end in the same
    // message as a missing "activities" key.
    const ContentJson* fields = nullptr;
    if (auto f = at.component->find("fields"); f != at.component->end() && f->is_object()) fields = &*f;
    const std::string tablePath = at.path + "/fields/activities";
    if (!fields || !fields->contains("activities")) {
        errors.push_back(
            {at.file, at.path, "GameManager has no activity table: expected fields.activities with at least one activity"});
        return;
    }
    GameManager::ActivityList table;
    std::vector<ContentError> scratch; // reported by the engine check
    engine::ContentReadContext context(at.file, scratch);
    engine::ReadContentValue((*fields)["activities"], table, tablePath, context);
    if (table.empty()) {
        errors.push_back({at.file, tablePath, "the activity table is empty: expected at least one activity"});
        return;
    }
    // The 0 for a missing catalogue is not compared with anything, as the item loop is skipped
    // then. For a catalogue that was read but is empty, the 0 counts, and every required item is
    // reported.
    const std::size_t items = catalogue.record ? catalogue.data()->items.size() : 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const GameManager::Activity& activity = table[i];
        const std::string entry = engine::JsonPointerIndex(tablePath, i);
        // Without the folder each activity would fail in the same way, so CheckGameNeeds reports
        // the folder once and the lookups are skipped.
        if (haveFolder) {
            // The lookup takes the name without its extension; ".json" is added just for the path
            // shown in the message.
            const std::string resource = std::string(kActivityFolder) + "/" + activity.activityName;
            const auto file = engine::Resources::FindFile(resource);
            const std::string expected = (dir / "resources" / (resource + ".json")).string();
            ContentJson doc;
            if (!file) {
                errors.push_back(
                    {at.file, entry + "/activityName",
                     "activity " + std::to_string(i) + " '" + activity.activityName + "' has no template: expected " + expected});
            } else if (engine::ReadContentJson(*file, doc, scratch) && (!doc.is_object() || !doc.contains("template"))) {
                errors.push_back({at.file, entry + "/activityName",
                                  "activity " + std::to_string(i) + " '" + activity.activityName + "': " + file->string() +
                                      " is not a template (expected {\"template\": OBJECT})"});
            }
        }
        // With no catalogue there is no range to test against, and each item number would give a
        // misleading error.
        if (!catalogue.record) continue;
        for (std::size_t j = 0; j < activity.requiredItems.size(); ++j) {
            const int item = activity.requiredItems[j];
            // Items are numbered from 0: with 10 items, 0 to 9 pass, while 10 and -1 are reported.
            // The sign is tested before the cast to an unsigned type.
            if (item >= 0 && static_cast<std::size_t>(item) < items) continue;
            errors.push_back({at.file, engine::JsonPointerIndex(entry + "/requiredItems", j),
                              "item " + std::to_string(item) + " is not in the item catalogue " + catalogue.file + " (" +
                                  std::to_string(items) + " items, numbered from 0)"});
        }
    }
}

// What the game needs of the content beyond well-formed files.
void CheckGameNeeds(const fs::path& dir, std::vector<ContentError>& errors) {
    std::vector<ContentError> scratch; // the project's own errors come from the engine check
    std::optional<engine::Project> loaded = engine::Project::Load(dir, scratch);
    // Without a project there is no build list to follow, so none of the game's own needs can be
    // checked.
    if (!loaded) return;
    engine::Project project = std::move(*loaded);
    project.contentDir = dir;
    const std::string projectFile = (dir / "project.json").string();
    if (project.scenes.empty()) {
        errors.push_back({projectFile, "/scenes", "the build list is empty or missing: expected at least one scene name"});
    }

    // Three cases: no file declares the type, which is reported here; one declares it but cannot
    // be read, which is left to the engine check; or one was read but holds no items, which is
    // reported at its items field.
    bool named = false;
    const Catalogue catalogue = FindCatalogue(dir, project, named);
    if (!catalogue.record && !named) {
        errors.push_back({(dir / "resources").string(), "",
                          "no item catalogue: expected a data asset of type NibuItemData (Data/NibuItemData.json)"});
    } else if (catalogue.record && catalogue.data()->items.empty()) {
        errors.push_back({catalogue.file, "/fields/items", "the item catalogue has no items: expected at least one"});
    }

    // Has to live to the end of the function, because CheckActivityTable finds templates through
    // the engine's resource lookup.
    const ResourceFolder folder(dir);
    const fs::path activityDir = dir / "resources" / std::string(kActivityFolder);
    std::error_code ec;
    const bool haveFolder = fs::is_directory(activityDir, ec);
    const std::string typeName = engine::content_detail::ComponentName(typeid(GameManager));
    bool everySceneRead = true;
    std::vector<TableAt> tables;
    // Sized once before the loop, because the table entries keep pointers into these documents and
    // a vector that grew would move them.
    std::vector<ContentJson> docs(project.scenes.size());
    for (std::size_t i = 0; i < project.scenes.size(); ++i) {
        const fs::path file = dir / "scenes" / (project.scenes[i] + ".json");
        // The file's kind is tested before it is opened, since reading a FIFO could block. A scene
        // that fails either test clears the flag, and the loop goes on to the next one.
        if (!NotAFile(file).empty() || !engine::ReadContentJson(file, docs[i], scratch)) {
            everySceneRead = false;
            continue;
        }
        if (auto objects = docs[i].find("objects"); objects != docs[i].end() && objects->is_array()) {
            for (std::size_t k = 0; k < objects->size(); ++k)
                FindGameManagers((*objects)[k], engine::JsonPointerIndex("/objects", k), file.string(), typeName, tables);
        }
    }
    if (tables.empty()) {
        // A scene that could not be read may be the one with the GameManager, so its absence is
        // claimed only when every scene was read. An empty build list has its own error above.
        if (everySceneRead && !project.scenes.empty()) {
            errors.push_back(
                {projectFile, "/scenes", "no scene of the build list holds a GameManager: expected one with the activity table"});
        }
        return;
    }
    if (!haveFolder) {
        errors.push_back(
            {activityDir.string(), "",
             "missing folder: the game loads each activity's template from " + std::string(kActivityFolder) + "/NAME"});
    }
    // Each GameManager is checked by itself, so a mistake repeated in two scenes is reported once
    // for each, at its own file and path.
    for (const TableAt& at : tables)
        CheckActivityTable(at, dir, catalogue, haveFolder, errors);
}

} // namespace

// Returns one printable line for each error, and an empty list when there are none. The folder and
// project.json are examined first, as the later checks read from them.
std::vector<std::string> CheckContentErrors(const std::string& contentDir) {
    const fs::path dir = contentDir;
    std::vector<ContentError> errors;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        errors.push_back({dir.string(), "",
                          "expected a content folder (project.json, scenes/, resources/), found " +
                              (fs::exists(dir, ec) ? NotAFile(dir) : std::string("nothing"))});
    } else if (const std::string what = NotAFile(dir / "project.json"); !what.empty() && what != "missing") {
        // Not read at all: a FIFO there would hold the reader forever.
        errors.push_back({(dir / "project.json").string(), "", "expected a JSON file, found " + what});
    } else {
        // This assignment replaces the whole list, so it has to come before the checks below,
        // which append to it.
        errors = engine::CheckContent(dir);
        CheckSpecialFiles(dir / "scenes", false, errors);
        CheckSpecialFiles(dir / "resources", true, errors);
        CheckGameNeeds(dir, errors);
    }
    std::vector<std::string> lines;
    for (const ContentError& e : errors)
        lines.push_back(e.ToString());
    return lines;
}

} // namespace host
