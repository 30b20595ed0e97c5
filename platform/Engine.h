#pragma once
// Engine: the frame and the reset. Engine::Tick(dt) runs one frame, in this order:
//
//   1. Begin hooks                   engine messages between frames
//   2. scene operations              pending loads, activations and unloads
//   3. Input hooks
//   4. fixed steps                   0 .. maximumFixedSteps of fixedDeltaTime (scaled time):
//                                    FixedUpdate, then the FixedStep hooks (2D physics)
//   5. Start, then Update
//   6. AfterUpdate hooks
//   7. routines waiting for the next frame, for time or for a condition
//   8. Animation hooks               animators and their events
//   9. LateUpdate
//  10. AfterLateUpdate hooks
//  11. end-of-frame routines, then EndOfFrame hooks
//      audio                         every playing source advances by the unscaled frame time
//  12. deferred destruction          everything Destroy marked, and delayed destroys that are due
//
// Destruction comes last so nothing earlier in the frame sees an object vanish. Each stage walks
// a list made at its start: objects made during a stage join at the next stage they qualify for
// (Start first), and what was disabled or deactivated meanwhile is skipped.

#include "platform/Log.h"

#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

class Object;

enum class FrameStage {
    Begin,
    Input,
    FixedStep,
    AfterUpdate,
    Animation,
    AfterLateUpdate,
    EndOfFrame
};

class Engine {
  public:
    /// Runs one frame of dt unscaled seconds (negative or non-finite values count as 0).
    static void Tick(float dt);

    /// Adds a function run at that stage of every frame (registration order within a stage).
    /// Hooks belong to engine modules and survive Reset; modules reset their own state through
    /// Statics. Returns an id for RemoveHook.
    static int AddHook(FrameStage stage, std::function<void()> hook);
    static void RemoveHook(int id);

    /// Destroys every object at once (OnDisable, then OnDestroy, in hierarchy order), ends every
    /// routine, drops scene operations, listeners and the scene source, resets time, makes a fresh
    /// empty active scene "Untitled", then runs every Statics reset. Refused inside Tick.
    static void Reset();

    /// The host's application messages, to every active and enabled Behaviour in hierarchy order.
    static void SendApplicationPause(bool paused);
    static void SendApplicationFocus(bool focused);
    static void SendApplicationQuit();

    /// Inside Tick.
    static bool ticking();
    /// Inside a callback, routine step or hook, where immediate destruction is refused.
    static bool inCallback();
};

namespace detail {
/// Logs an exception that escaped `what` on `context` (may be null).
void ReportException(const char* what, const Object* context, std::exception_ptr error);
/// Nesting depth of guarded calls (main thread only).
inline int callbackDepth = 0;
} // namespace detail

/// Calls f; an exception escaping it is logged as an error naming `what`, the object and the
/// exception's what(), and goes no further: "Exception in <what> of '<name>' (<Type>): <what()>".
/// Returns false when f threw. Use it around every invocation of game code from an engine module
/// (events, messages, physics callbacks); it also counts as a callback for inCallback().
template <class F> bool Guarded(const char* what, const Object* context, F&& f) {
    struct Depth {
        Depth() { ++detail::callbackDepth; }
        ~Depth() { --detail::callbackDepth; }
    } depth;
    try {
        std::forward<F>(f)();
        return true;
    } catch (...) {
        detail::ReportException(what, context, std::current_exception());
        return false;
    }
}

} // namespace engine
