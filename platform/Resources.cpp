/*
 * Resolves resource paths to files under the content folder's resources/ directory and turns them
 * into text, parsed JSON, data asset records or live object trees. One shared ResourceState holds
 * the folder and both caches. Template loading, listing and instantiation go through LoadJson,
 * which asks FindFile for the file and keeps each parsed document. Data assets take another route:
 * a single sweep reads them on first request and stores them as untyped records tagged with their
 * type. SetContentDir has to run before any lookup, since an empty folder makes every lookup find
 * nothing.
 */
#include "platform/Resources.h"

#include "platform/Content.h"
#include "platform/ContentReader.h"
#include "platform/FileRead.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Project.h"
#include "platform/Statics.h"

#include <map>

namespace engine {
namespace {

// The record's static type is erased, so `type` is the only clue to what the pointer may be cast
// back to.
struct DataAsset {
    std::type_index type = typeid(void);
    std::shared_ptr<const void> record;
};

struct ResourceState {
    std::filesystem::path contentDir;
    std::map<std::string, std::shared_ptr<const ContentJson>, std::less<>> json; ///< parsed documents by resource path
    bool dataAssetsLoaded = false;
    std::vector<DataAsset> dataAssets; ///< in resource-path order
};

// Built on first call, so the registration below and other static initialisers can use it whatever
// order they run in.
ResourceState& State() {
    static ResourceState state;
    return state;
}

[[maybe_unused]] const int kResetRegistered = Statics::Register([] { State() = ResourceState(); }, "Resources");

// A resource path stays inside resources/: no root, no "..", nothing empty.
bool IsSafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    const std::filesystem::path p{std::string(path)};
    for (const auto& part : p) {
        // Whole components are compared: "a..b" passes, "a/../b" does not. The root name test
        // catches drive prefixes such as "C:" on Windows.
        if (part == ".." || part == "." || part.has_root_name()) return false;
    }
    return true;
}

std::filesystem::path ResourcesDir() {
    return State().contentDir / "resources";
}

void LogErrors(std::string_view what, const std::vector<ContentError>& errors) {
    for (const auto& e : errors)
        Log::Error(std::string(what) + ": " + e.ToString());
}

const Project* ContentProject() {
    const Project& project = Project::Current();
    return project.contentDir.empty() ? nullptr : &project;
}

Ref<GameObject> InstantiateTemplate(const Template& source, const Vector3* position, Ref<GameObject> parent) {
    const std::string what = "Instantiate '" + source.path + "'";
    if (source.empty()) {
        Log::Error("Instantiate: the template path is empty");
        return {};
    }
    GameObject* parentObject = parent.Get();
    // A null id means no parent was asked for. A set id that no longer resolves is an error;
    // otherwise the object would silently become a root.
    if (!parent.id().IsNull() && parentObject == nullptr) {
        Log::Error(what + ": the parent object is destroyed");
        return {};
    }
    auto doc = Resources::LoadJson(source.path);
    if (doc == nullptr) {
        Log::Error(what + ": no such template under " + ResourcesDir().string());
        return {};
    }
    std::vector<ContentError> errors;
    Ref<GameObject> root;
    {
        // The outer scope holds Awake/OnEnable until the root is also placed.
        ConstructionScope scope;
        const auto file = Resources::FindFile(source.path);
        GameObject* built =
            ContentLoader::BuildTemplate(*doc, file ? file->string() : source.path, parentObject, errors, ContentProject());
        if (built != nullptr && position != nullptr) built->transform().SetPosition(*position);
        // Held as a Ref before the scope closes, because Awake or OnEnable may destroy the object
        // and leave a raw pointer dangling.
        root = Ref<GameObject>(built);
    }
    LogErrors(what, errors);
    return root;
}

} // namespace

void ContentField<ResourcePath>::Read(const ContentJson& value, ResourcePath& out, const std::string& path,
                                      ContentReadContext& context) {
    content_detail::ReadString(value, out.path, path, context);
}

void ContentField<Template>::Read(const ContentJson& value, Template& out, const std::string& path, ContentReadContext& context) {
    std::string text;
    // A rise in the error count is how a failed read shows here; `out` then keeps its old value.
    const std::size_t before = context.ErrorCount();
    content_detail::ReadString(value, text, path, context);
    if (context.ErrorCount() != before) return;
    // An empty path is accepted as "no template", and without a resources folder the file check is
    // skipped.
    if (!text.empty() && !context.resourcesDir.empty()) {
        std::error_code ec;
        const auto file = context.resourcesDir / (text + ".json");
        if (!IsSafeResourcePath(text) || !std::filesystem::is_regular_file(file, ec)) {
            context.Error(path, "template '" + text + "' not found (no file " + file.string() + ")");
            return;
        }
    }
    out.path = std::move(text);
}

void Resources::SetContentDir(const std::filesystem::path& dir) {
    ResourceState& state = State();
    // Replaces everything, even for the same folder, so cached documents and data assets are read
    // again on next use.
    state = ResourceState();
    state.contentDir = dir;
}

const std::filesystem::path& Resources::ContentDir() {
    return State().contentDir;
}

std::optional<std::filesystem::path> Resources::FindFile(std::string_view path) {
    if (State().contentDir.empty() || !IsSafeResourcePath(path)) return std::nullopt;
    std::error_code ec;
    // The .json form wins: "Data/table.csv" tries Data/table.csv.json first, then Data/table.csv.
    // The error_code overloads make a failed file query count as not found instead of throwing.
    auto file = ResourcesDir() / (std::string(path) + ".json");
    if (std::filesystem::is_regular_file(file, ec)) return file;
    file = ResourcesDir() / std::string(path);
    if (std::filesystem::is_regular_file(file, ec)) return file;
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    const auto file = FindFile(path);
    if (!file) return std::nullopt;
    std::string text, problem;
    if (ReadRegularFile(file->string(), json::ParseOptions{}.maxBytes, "a resource file", text, problem) != FileReadStatus::Ok) {
        Log::Error("Resources: cannot read " + file->string() + ": " + problem);
        return std::nullopt;
    }
    return text;
}

std::shared_ptr<const ContentJson> Resources::LoadJson(std::string_view path) {
    ResourceState& state = State();
    // Keyed by the path as given, so "Shop" and "Shop.json" can hold separate copies of one file.
    // Failures are not stored; a later call tries the file again.
    if (auto it = state.json.find(path); it != state.json.end()) return it->second;
    const auto file = FindFile(path);
    if (!file) return nullptr;
    std::vector<ContentError> errors;
    auto doc = std::make_shared<ContentJson>();
    if (!ReadContentJson(*file, *doc, errors)) {
        LogErrors("Resources", errors);
        return nullptr;
    }
    state.json.emplace(std::string(path), doc);
    return doc;
}

std::optional<Template> Resources::LoadTemplate(std::string_view path) {
    auto doc = LoadJson(path);
    if (doc == nullptr || !doc->is_object() || !doc->contains("template")) {
        Log::Error("Resources: '" + std::string(path) + "' is not a template under " + ResourcesDir().string());
        return std::nullopt;
    }
    return Template{std::string(path)};
}

std::vector<std::string> Resources::ListTemplates(std::string_view folder) {
    std::vector<std::string> out;
    if (State().contentDir.empty() || (!folder.empty() && !IsSafeResourcePath(folder))) return out;
    const auto dir = ResourcesDir() / std::string(folder);
    for (const auto& file : ListJsonFiles(dir, false)) {
        // Rebuilds the resource path with forward slashes: folder "NibuActivities" and file
        // Sleep.json give "NibuActivities/Sleep". An empty folder gives just "Sleep".
        std::string path = (std::filesystem::path(std::string(folder)) / file.stem()).generic_string();
        auto doc = LoadJson(path);
        if (doc != nullptr && doc->is_object() && doc->contains("template")) out.push_back(std::move(path));
    }
    return out;
}

void Resources::LoadDataAssets(std::vector<ContentError>* errorsOut) {
    ResourceState& state = State();
    if (state.dataAssetsLoaded) return;
    // Set before reading, so a nested call returns at once and a sweep with errors is not
    // repeated. Later callers therefore get no errors appended.
    state.dataAssetsLoaded = true;
    if (state.contentDir.empty()) return;
    std::vector<ContentError> errors;
    for (const auto& file : ListJsonFiles(ResourcesDir(), true)) {
        ContentJson doc;
        if (!ReadContentJson(file, doc, errors)) continue;
        // Other JSON shapes are skipped without an error; a document with both keys counts as a
        // template.
        if (!doc.is_object() || !doc.contains("type") || doc.contains("template")) continue;
        std::type_index type = typeid(void);
        auto record = ContentLoader::ReadDataAsset(doc, file.string(), errors, ContentProject(), type);
        if (record != nullptr) state.dataAssets.push_back({type, std::move(record)});
    }
    LogErrors("Data asset", errors);
    if (errorsOut != nullptr) errorsOut->insert(errorsOut->end(), errors.begin(), errors.end());
}

// The match is exact, so asking for a base type does not find derived records. The pointers are
// borrowed from the shared state and dangle once SetContentDir or a reset replaces it.
std::vector<const void*> Resources::DataAssetsOfType(std::type_index type) {
    LoadDataAssets();
    std::vector<const void*> out;
    for (const auto& asset : State().dataAssets) {
        if (asset.type == type) out.push_back(asset.record.get());
    }
    return out;
}

Ref<GameObject> Instantiate(const Template& source, Vector3 position, Ref<GameObject> parent) {
    return InstantiateTemplate(source, &position, parent);
}

Ref<GameObject> Instantiate(const Template& source, Ref<GameObject> parent) {
    return InstantiateTemplate(source, nullptr, parent);
}

} // namespace engine
