#pragma once
// Resources: files under the content folder's resources/, addressed by resource path without the
// extension ("NibuActivities/Sleep" is resources/NibuActivities/Sleep.json).
//
// Three kinds of JSON resource:
//   a template   {"template": OBJECT}   an object tree, instantiated with Instantiate();
//   a data asset {"type": NAME, "fields": {...}}   one record of a NIBU_DATA_ASSET type;
//   anything else, read as text or JSON by whoever knows its shape (texts, tables).
//
// Data assets are all read the first time one is asked for, in resource-path order (byte order
// of the path, folders included: "Items/A" before "Items/B" before "Shop"); FindDataAsset<T>()
// returns the first of type T in that order. A data asset with errors is skipped, its errors
// logged. Parsed template documents are cached. Engine::Reset clears the caches and the folder.

#include "platform/ContentError.h"
#include "platform/ContentFwd.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;

/// A field naming a resource by path (a sprite, a clip, a text); not checked against the files.
struct ResourcePath {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const ResourcePath&) const = default;
};

/// A field naming an object template by resource path; the loader checks the file exists.
struct Template {
    std::string path;
    bool empty() const { return path.empty(); }
    bool operator==(const Template&) const = default;
};

/// Content reading of resource path and template fields; defined in platform/Resources.cpp.
template <> struct ContentField<ResourcePath> {
    static void Read(const ContentJson& value, ResourcePath& out, const std::string& path, ContentReadContext& context);
};
template <> struct ContentField<Template> {
    static void Read(const ContentJson& value, Template& out, const std::string& path, ContentReadContext& context);
};

class Resources {
  public:
    /// The content folder (holding project.json, scenes/ and resources/). Clears the caches.
    static void SetContentDir(const std::filesystem::path& dir);
    static const std::filesystem::path& ContentDir();

    /// The file of a resource path: resources/PATH.json, else resources/PATH as given; none when
    /// neither exists or the path leaves the folder.
    static std::optional<std::filesystem::path> FindFile(std::string_view path);
    /// The bytes of a resource file; none when there is no such file, or (logged) when it cannot
    /// be read or is longer than the JSON reader's bound on text.
    static std::optional<std::string> LoadText(std::string_view path);
    /// A JSON resource, parsed once and cached; null (errors logged) when missing or malformed.
    static std::shared_ptr<const ContentJson> LoadJson(std::string_view path);
    /// The template at a path, if that file is one; none, logged, if not.
    static std::optional<Template> LoadTemplate(std::string_view path);
    /// Resource paths of the templates directly in a folder ("NibuActivities"), sorted.
    static std::vector<std::string> ListTemplates(std::string_view folder);

    /// Reads every data asset now (at most once per content folder). Errors are logged, and
    /// appended to `errors` when given.
    static void LoadDataAssets(std::vector<ContentError>* errors = nullptr);
    /// The first data asset of type T in resource-path order; null when there is none.
    template <class T> static const T* FindDataAsset() {
        auto all = DataAssetsOfType(typeid(T));
        return all.empty() ? nullptr : static_cast<const T*>(all.front());
    }
    /// Every data asset of type T in resource-path order.
    template <class T> static std::vector<const T*> FindDataAssets() {
        std::vector<const T*> out;
        for (const void* p : DataAssetsOfType(typeid(T)))
            out.push_back(static_cast<const T*>(p));
        return out;
    }

  private:
    static std::vector<const void*> DataAssetsOfType(std::type_index type);
};

/// Builds a template's objects (inside a ConstructionScope, so Awake/OnEnable run after every field
/// and reference is set), as a child of `parent` when given, else a root of the active scene, with
/// the root at world `position`. Returns the root; null, with the errors logged, when the template
/// is missing or has content errors (nothing is created then).
Ref<GameObject> Instantiate(const Template& source, Vector3 position, Ref<GameObject> parent = {});
/// At the template's own root position.
Ref<GameObject> Instantiate(const Template& source, Ref<GameObject> parent = {});

} // namespace engine
