#pragma once
// Scene and template files into game objects.
//
// A scene file (content/scenes/NAME.json) is {"objects": [OBJECT, ...]}; a template file
// (content/resources/PATH.json) is {"template": OBJECT}. An object is
//
//     {"name": "Nibu", "tag": "Player", "layer": "World" or 8, "active": true,
//      "transform": {"position": [x, y, z], "scale": [x, y, z], "rotation": zDegrees},
//      "components": [{"type": "GameManager", "enabled": true, "fields": {...}}, ...],
//      "children": [OBJECT, ...]}
//
// with every key optional but the name. Fields are read through each component's Reflect list
// (see ContentReader.h for the value shapes). References name objects by path from a root of the
// same scene or template ("World/Nibu"; in a template the root's own name comes first) and
// components by type after a colon ("World/Nibu:CubicleSleepTime"); they are resolved after the
// whole tree is read.
//
// Loading reads and checks the whole document before creating anything: every error of the file
// is collected (file, JSON path, what was expected), and a document with errors creates no
// objects. Components get their field values before they are attached, and the objects are built
// inside a ConstructionScope, so Awake sees every field and reference set.

#include "platform/ContentError.h"
#include "platform/Project.h"
#include "platform/SceneManager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class GameObject;

class ContentLoader {
  public:
    /// Builds a scene document's root objects into the scene being built (from SceneSource::Build)
    /// or, elsewhere, the active scene. `project` checks tags and layers and finds templates;
    /// null skips those checks. False, with nothing created, when the document has errors.
    static bool BuildScene(const ContentJson& doc, const std::string& file, std::vector<ContentError>& errors,
                           const Project* project);
    /// Builds a template document's object tree under `parent` (a root of the active scene when
    /// null) and returns its root; null, with nothing created, when the document has errors.
    static GameObject* BuildTemplate(const ContentJson& doc, const std::string& file, GameObject* parent,
                                     std::vector<ContentError>& errors, const Project* project);
    /// The same checks without creating anything.
    static void CheckScene(const ContentJson& doc, const std::string& file, std::vector<ContentError>& errors,
                           const Project* project);
    static void CheckTemplate(const ContentJson& doc, const std::string& file, std::vector<ContentError>& errors,
                              const Project* project);
    /// Reads a data-asset document ({"type": NAME, "fields": {...}}); null when it has errors,
    /// else the record, with its registered type in `type`.
    static std::shared_ptr<const void> ReadDataAsset(const ContentJson& doc, const std::string& file,
                                                     std::vector<ContentError>& errors, const Project* project,
                                                     std::type_index& type);
};

/// Scenes of a content folder's build list, for SceneManager.
class ContentSceneSource : public SceneSource {
  public:
    /// Reads DIR/project.json now; its errors are logged and kept in projectErrors().
    explicit ContentSceneSource(std::filesystem::path contentDir);

    bool Has(const std::string& name) const override;
    int BuildIndex(const std::string& name) const override;
    /// Reads DIR/scenes/NAME.json afresh and builds it; false with every error, one per line.
    bool Build(const std::string& name, Scene& scene, std::string& error) override;

    const Project& project() const { return project_; }
    const std::vector<ContentError>& projectErrors() const { return projectErrors_; }

  private:
    std::filesystem::path contentDir_;
    Project project_;
    std::vector<ContentError> projectErrors_;
};

/// Points the engine at a content folder: reads project.json (Project::Current), sets the
/// resources folder and installs a ContentSceneSource in SceneManager. Returns the project file's
/// errors (also logged). Call again after Engine::Reset.
std::vector<ContentError> UseContent(const std::filesystem::path& contentDir);

/// Checks a whole content folder: project.json, every scene of the build list (and any other file
/// in scenes/), every template and every data asset under resources/. Returns every error, in
/// that order (files in path order); nothing is created and the engine's state is untouched.
std::vector<ContentError> CheckContent(const std::filesystem::path& contentDir);

} // namespace engine
