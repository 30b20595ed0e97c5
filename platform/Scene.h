#pragma once
// Scene: a handle to one loaded set of root objects. Handles are small values that never dangle:
// once the scene is unloaded the handle reads as invalid (empty name, not loaded, no roots).
// Handles are never reused within a run.

#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
  public:
    Scene() = default;

    /// Still present in the scene manager (loaded, or being built).
    bool IsValid() const;
    /// Name, empty once unloaded.
    std::string name() const;
    /// Position in the project's build list; -1 for scenes made at run time and the kept-objects scene.
    int buildIndex() const;
    bool isLoaded() const;
    /// Root objects in sibling order, inactive ones included.
    std::vector<GameObject*> RootObjects() const;
    int rootCount() const;
    int handle() const { return handle_; }

    bool operator==(const Scene& o) const { return handle_ == o.handle_; }

  private:
    friend class SceneManager;
    friend struct World;
    friend struct SceneOps;
    friend class GameObject;
    explicit Scene(int handle) : handle_(handle) {}
    int handle_ = 0;
};

} // namespace engine
