#pragma once
// Components: what a game object is made of. Component is the plain base (the Transform is one);
// Behaviour adds the enabled flag, the lifecycle callbacks the engine calls, and step-wise routines.
//
// Callback order, as the engine guarantees it:
//   Awake      once, when the object is first active in the hierarchy (even if the Behaviour is
//              disabled); synchronously inside GameObject::Create, AddComponent and SetActive(true),
//              or when the outermost ConstructionScope ends. The component is already findable.
//   OnEnable   each time the Behaviour becomes enabled and active in the hierarchy (after Awake).
//   Start      once, at the next Start stage of a frame, before the first FixedUpdate, Update and
//              LateUpdate; only while enabled (a disabled Behaviour gets it when first enabled).
//   Update, LateUpdate, FixedUpdate   every frame / fixed step while enabled and active.
//   OnDisable  when it stops being enabled and active (deactivation, disabling, destruction).
//   OnDestroy  at destruction (end of frame), only if Awake ran.
// An exception escaping a callback is logged with the object's name and ends only that call.

#include "platform/Ref.h"
#include "platform/Routine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Collider2D;
class Collision2D;

class Component : public Object {
  public:
    /// The owning object; components exist only on one.
    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    /// The game object's name.
    const std::string& name() const override;
    /// The game object's tag.
    const std::string& tag() const;
    bool CompareTag(const std::string& tag) const;

    /// Component lookups on the same game object (see GameObject).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

  private:
    friend class GameObject;
    friend class Behaviour;
    friend struct World;
    friend struct RoutineScheduler;
    GameObject* gameObject_ = nullptr;
    Behaviour* behaviour_ = nullptr; ///< this, when it is a Behaviour (saves a dynamic_cast per walk)
};

class Behaviour : public Component {
  public:
    bool enabled() const { return enabled_; }
    /// Calls OnEnable/OnDisable when that changes whether the Behaviour is active and enabled.
    void SetEnabled(bool enabled);
    /// Enabled, and its game object active in the hierarchy.
    bool isActiveAndEnabled() const;

    /// Starts a routine hosted by this Behaviour and runs its first segment now. On an inactive
    /// object the routine is not started (error logged) and the handle reads as not running.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // Lifecycle. The base versions of Update, LateUpdate and FixedUpdate do nothing and tell the
    // engine this Behaviour needs no such call, so the frame stops making it: an override must
    // not call them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { wants_ &= ~kWantsUpdate; }
    virtual void LateUpdate() { wants_ &= ~kWantsLateUpdate; }
    virtual void FixedUpdate() { wants_ &= ~kWantsFixedUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Application messages from the host, to every active and enabled Behaviour.
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }
    virtual void OnApplicationQuit() {}

    // 2D physics messages, sent by the 2D physics module during fixed steps. The pointers and
    // references live for the call only.
    virtual void OnCollisionEnter2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionStay2D(const Collision2D& collision) { (void)collision; }
    virtual void OnCollisionExit2D(const Collision2D& collision) { (void)collision; }
    virtual void OnTriggerEnter2D(Collider2D* other) { (void)other; }
    virtual void OnTriggerStay2D(Collider2D* other) { (void)other; }
    virtual void OnTriggerExit2D(Collider2D* other) { (void)other; }

    /// The collider-pressed message: a tap began and ended on an enabled 2D collider of this
    /// object (see Physics2D::DispatchPresses).
    virtual void OnMouseDown() {}

    /// Whether Awake / Start have run (engine modules and tests read them).
    bool awakeCalled() const { return awoken_; }
    bool startCalled() const { return started_; }

  private:
    friend struct World;
    friend struct RoutineScheduler;
    enum : std::uint8_t {
        kWantsUpdate = 1,
        kWantsLateUpdate = 2,
        kWantsFixedUpdate = 4
    };
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledState_ = false; ///< OnEnable delivered and OnDisable not yet
    bool startQueued_ = false;
    bool destroying_ = false; ///< final OnDisable/OnDestroy under way
    std::uint8_t wants_ = kWantsUpdate | kWantsLateUpdate | kWantsFixedUpdate;
    std::uint32_t routineCount_ = 0; ///< routines hosted and not yet ended
};

} // namespace engine
