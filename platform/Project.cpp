/*
 * Turns the project document into a Project and keeps one process-wide current Project for the
 * rest of the engine. Load reads the file and hands the document to FromJson, which takes in the
 * valid parts and appends an error for each rejected one. Loading doesn't make a project current:
 * the caller passes it to SetCurrent, and Current then returns it. The lookups are linear or map
 * searches over the loaded fields and report a miss through their return value.
 */
#include "platform/Project.h"

#include "platform/Statics.h"

#include <algorithm>
#include <charconv>

namespace engine {
namespace {

// A function-local static is built on first use, so it is ready even for a caller that runs during
// static initialization.
Project& CurrentProject() {
    static Project project;
    return project;
}

// The reset assigns into the existing object, so a reference from Current() stays valid but then
// reads an empty project, without even the "Default" layer.
[[maybe_unused]] const int kResetRegistered = Statics::Register([] { CurrentProject() = Project(); }, "Project");

// The whole text must be a decimal integer: "7" gives 7, while "7x" fails because parsing stops
// before the end. A minus sign is accepted here, so the caller checks the range.
bool ParseLayerNumber(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

} // namespace

Project Project::FromJson(const ContentJson& doc, const std::string& fileName, std::vector<ContentError>& errors) {
    Project project;
    // Set before the layers are read, so a valid "0" entry replaces it and a rejected one leaves
    // it in place.
    project.layers[0] = "Default";
    auto error = [&](std::string path, std::string expected) {
        errors.push_back({fileName, std::move(path), std::move(expected)});
    };
    if (!doc.is_object()) {
        error("", "expected an object with \"scenes\", \"tags\", \"layers\" and \"settings\", found " + DescribeJson(doc));
        return project;
    }
    for (const auto& [key, value] : doc.items()) {
        const std::string path = JsonPointerKey("", key);
        if (key == "scenes" || key == "tags") {
            auto& list = key == "scenes" ? project.scenes : project.tags;
            if (!value.is_array()) {
                error(path, "expected an array of names, found " + DescribeJson(value));
                continue;
            }
            for (std::size_t i = 0; i < value.size(); ++i) {
                const auto& name = value[i];
                // The type test must come first, because get_ref throws on a value that isn't a
                // string.
                if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
                    error(JsonPointerIndex(path, i), "expected a non-empty name, found " + DescribeJson(name));
                    continue;
                }
                const auto& text = name.get_ref<const std::string&>();
                // Skipped entries take no slot, so later ones move up: scenes ["A", "A", "B"] give
                // B build index 1, not 2.
                if (std::find(list.begin(), list.end(), text) != list.end()) {
                    error(JsonPointerIndex(path, i), "duplicate name '" + text + "'");
                    continue;
                }
                list.push_back(text);
            }
        } else if (key == "layers") {
            if (!value.is_object()) {
                error(path, "expected an object of layer numbers to names ({\"0\": \"Default\"}), found " + DescribeJson(value));
                continue;
            }
            for (const auto& [number, name] : value.items()) {
                const std::string layerPath = JsonPointerKey(path, number);
                int layer = -1;
                if (!ParseLayerNumber(number, layer) || layer < 0 || layer > 31) {
                    error(layerPath, "expected a layer number from 0 to 31, found '" + number + "'");
                    continue;
                }
                if (!name.is_string() || name.get_ref<const std::string&>().empty()) {
                    error(layerPath, "expected a layer name, found " + DescribeJson(name));
                    continue;
                }
                project.layers[layer] = name.get<std::string>();
            }
        } else if (key == "settings") {
            if (!value.is_object()) {
                error(path, "expected an object, found " + DescribeJson(value));
                continue;
            }
            // Taken over whole; the type of a single setting is checked only when it is looked up.
            project.settings = value;
        } else {
            error(path, "unknown key '" + key + "' (expected scenes, tags, layers, settings)");
        }
    }
    return project;
}

std::optional<Project> Project::Load(const std::filesystem::path& contentDir, std::vector<ContentError>& errors) {
    ContentJson doc;
    const auto file = contentDir / "project.json";
    // Only a failed read gives nullopt. A document of the wrong shape still yields a project, so
    // callers must look at `errors` too.
    if (!ReadContentJson(file, doc, errors)) return std::nullopt;
    Project project = FromJson(doc, file.string(), errors);
    project.contentDir = contentDir;
    return project;
}

const Project& Project::Current() {
    return CurrentProject();
}

// Replaces the contents in place, so pointers obtained earlier from the current project's Setting
// must not be kept across this call.
void Project::SetCurrent(Project project) {
    CurrentProject() = std::move(project);
}

int Project::BuildIndex(std::string_view scene) const {
    for (std::size_t i = 0; i < scenes.size(); ++i) {
        if (scenes[i] == scene) return static_cast<int>(i);
    }
    return -1;
}

bool Project::HasTag(std::string_view tag) const {
    return tag == "Untagged" || std::find(tags.begin(), tags.end(), tag) != tags.end();
}

// The map is walked in ascending order, so when two layers share a name the lowest number wins.
int Project::NameToLayer(std::string_view name) const {
    for (const auto& [number, layerName] : layers) {
        if (layerName == name) return number;
    }
    return -1;
}

std::string Project::LayerToName(int layer) const {
    auto it = layers.find(layer);
    return it == layers.end() ? std::string() : it->second;
}

// The result points into `settings` and lasts only while that value is left unchanged. An empty
// pointer names the whole settings object.
const ContentJson* Project::Setting(std::string_view pointer) const {
    try {
        const ContentJson::json_pointer ptr{std::string(pointer)};
        // Testing first makes an absent setting a plain null, since at() would throw.
        if (!settings.contains(ptr)) return nullptr;
        return &settings.at(ptr);
    } catch (const std::exception&) {
        return nullptr; // a malformed pointer names no setting
    }
}

std::string Project::SettingString(std::string_view pointer, std::string_view fallback) const {
    const ContentJson* value = Setting(pointer);
    if (value == nullptr || !value->is_string()) return std::string(fallback);
    return value->get<std::string>();
}

} // namespace engine
