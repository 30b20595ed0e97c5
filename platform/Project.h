#pragma once
// The project file, content/project.json: the scenes of the build list in build order, the tags,
// the layers by number and name, and the project settings as a free JSON object (channel type,
// server addresses, ...). The host loads it once at start; scenes and check-content validate tags
// and layers against it.

#include "platform/ContentError.h"

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Project {
  public:
    std::filesystem::path contentDir;  ///< the folder project.json was read from
    std::vector<std::string> scenes;   ///< the build list; index = build index
    std::vector<std::string> tags;     ///< "Untagged" is always valid, listed or not
    std::map<int, std::string> layers; ///< layer number (0..31) -> name; 0 is "Default" unless renamed
    ContentJson settings = ContentJson::object();

    /// Reads DIR/project.json. Every error goes to `errors`; returns nothing when the file is
    /// missing or unusable, or a project with the parts that were valid.
    static std::optional<Project> Load(const std::filesystem::path& contentDir, std::vector<ContentError>& errors);
    /// Reads a project from a JSON document (tests); `fileName` names it in errors.
    static Project FromJson(const ContentJson& doc, const std::string& fileName, std::vector<ContentError>& errors);

    /// The project the engine runs (set by the host or ContentSceneSource; empty until then).
    static const Project& Current();
    static void SetCurrent(Project project);

    /// Build index of a scene, -1 when it is not in the build list.
    int BuildIndex(std::string_view scene) const;
    bool HasTag(std::string_view tag) const;
    /// Layer number of a name, -1 when unknown.
    int NameToLayer(std::string_view name) const;
    /// Name of a layer number, "" when unnamed.
    std::string LayerToName(int layer) const;

    /// A setting by JSON pointer ("/channelType", "/servers/maker"); null when absent.
    const ContentJson* Setting(std::string_view pointer) const;
    /// A string setting, or `fallback` when absent or not a string.
    std::string SettingString(std::string_view pointer, std::string_view fallback = {}) const;
};

} // namespace engine
