#pragma once
// InstanceSlot<T>: where a component with one live instance keeps it (`static InstanceSlot<T>
// instance;`). The slot holds a weak handle, so a destroyed instance reads as null even when its
// OnDestroy never ran, and it registers a reset with engine::Statics, so every engine reset
// empties it. It converts to T*, so call sites read like a plain pointer:
//
//     void UIController::Awake() { instance.Claim(this); }          // the last one to wake wins
//     void UIController::OnDestroy() { instance.Release(this); }
//     if (UIController* ui = UIController::instance) ui->UIUpdate();
//
// A class where the first instance wins tests the slot before claiming it. The slot never makes an
// instance: core/SceneSingleton.h does that for components a scene may lack.

#include "platform/Ref.h"
#include "platform/Statics.h"

#include <string>
#include <utility>

namespace engine {

template <class T> class InstanceSlot {
  public:
    /// `name` labels the reset in the statics log.
    explicit InstanceSlot(std::string name = {}) : resetId_(Statics::Register([this] { ref_.Reset(); }, std::move(name))) {}
    ~InstanceSlot() { Statics::Unregister(resetId_); }
    InstanceSlot(const InstanceSlot&) = delete;
    InstanceSlot& operator=(const InstanceSlot&) = delete;

    /// The instance, or null when none was claimed, it was released, or it has been destroyed.
    T* Get() const { return ref_.Get(); }
    operator T*() const { return Get(); }
    T* operator->() const { return Get(); }

    /// Makes `instance` the one (null empties the slot). An object the engine has not registered
    /// reads as null, as for any Ref.
    void Claim(T* instance) { ref_ = Ref<T>(instance); }
    /// Empties the slot when `instance` is the one it holds; another instance's leaving is ignored.
    void Release(const T* instance) {
        if (Get() == instance) ref_.Reset();
    }
    void Clear() { ref_.Reset(); }

  private:
    Ref<T> ref_;
    int resetId_;
};

} // namespace engine
