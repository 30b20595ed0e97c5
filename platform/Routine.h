#pragma once
// Step-wise routines: C++20 coroutines resumed by the frame. A member function returning
// engine::Routine is started on a Behaviour:
//
//     engine::Routine Fader::FadeOut() {
//         while (alpha > 0) { alpha -= Time::deltaTime(); co_await engine::NextFrame(); }
//         co_await engine::Wait(0.1f);
//     }
//     ... StartRoutine(FadeOut());
//
// The first segment runs inside StartRoutine. Waits resume at the routine stage of the frame (after
// Update), end-of-frame waits at the end of the frame; every wait but EndOfFrame and a finished
// target lasts at least until the next frame. A routine ends when it returns, when it is stopped,
// when its host object is deactivated or destroyed, or when its host Behaviour is destroyed; a
// disabled Behaviour keeps its routines. An exception escaping a routine is logged and ends it.
// Only the awaitables below can be awaited.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Behaviour;
class AsyncOperation;
struct RoutineState;

/// Scaled seconds: frozen while the time scale is 0.
struct WaitForSeconds {
    float seconds;
};
/// Unscaled seconds.
struct WaitForSecondsRealtime {
    float seconds;
};
struct WaitForNextFrame {};
struct WaitForEndOfFrame {};
/// Checked once per frame at the routine stage, from the next frame on.
struct WaitForPredicate {
    std::function<bool()> predicate;
};

inline WaitForSeconds Wait(float seconds) {
    return {seconds};
}
inline WaitForSecondsRealtime WaitRealtime(float seconds) {
    return {seconds};
}
inline WaitForNextFrame NextFrame() {
    return {};
}
inline WaitForEndOfFrame EndOfFrame() {
    return {};
}
inline WaitForPredicate WaitUntil(std::function<bool()> predicate) {
    return {std::move(predicate)};
}
inline WaitForPredicate WaitWhile(std::function<bool()> predicate) {
    return {[p = std::move(predicate)] { return !p(); }};
}

/// A started routine, weakly: it does not keep the routine alive. Awaiting it waits until that
/// routine has ended, whatever ended it.
class RoutineHandle {
  public:
    RoutineHandle() = default;
    /// Still running (not returned, stopped or ended with its host).
    bool IsRunning() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const RoutineHandle& o) const { return !state_.owner_before(o.state_) && !o.state_.owner_before(state_); }

  private:
    friend struct RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    std::weak_ptr<RoutineState> state_;
};

class [[nodiscard]] Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    /// What `co_await` suspends on inside a routine: the scheduler decides when to resume.
    struct Awaiter {
        promise_type* promise = nullptr; ///< of the awaiting routine; its state is made on suspension
        int kind = 0;                    ///< internal wait kind
        double amount = 0;               ///< seconds
        std::function<bool()> predicate;
        std::weak_ptr<RoutineState> target;
        std::shared_ptr<AsyncOperation> operation;
        AsyncOperation* operationRef = nullptr;
        Handle child; ///< a routine awaited directly: started on the same host

        Awaiter() = default;
        Awaiter(Awaiter&& o) noexcept;
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        Awaiter& operator=(Awaiter&&) = delete;
        ~Awaiter();

        bool await_ready() const noexcept;
        bool await_suspend(std::coroutine_handle<> h);
        void await_resume() const noexcept {}
    };

    struct promise_type {
        /// Null while the first segment runs with nothing awaited: a routine that ends there never
        /// needs one (see RoutineScheduler::Start).
        RoutineState* state = nullptr;
        void* start = nullptr; ///< the start under way while `state` is null (internal)
        std::exception_ptr exception;

        /// Frames come from the engine's routine pool: most routines live for one segment.
        static void* operator new(std::size_t size);
        static void operator delete(void* p, std::size_t size) noexcept;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { exception = std::current_exception(); }

        Awaiter await_transform(WaitForSeconds w);
        Awaiter await_transform(WaitForSecondsRealtime w);
        Awaiter await_transform(WaitForNextFrame);
        Awaiter await_transform(WaitForEndOfFrame);
        Awaiter await_transform(WaitForPredicate w);
        Awaiter await_transform(RoutineHandle h);
        Awaiter await_transform(Routine&& r);
        Awaiter await_transform(AsyncOperation& op);
        Awaiter await_transform(std::shared_ptr<AsyncOperation> op);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Release();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    /// A routine never started is destroyed with its value.
    ~Routine() { Release(); }

    bool valid() const { return static_cast<bool>(handle_); }

  private:
    friend struct RoutineScheduler;
    explicit Routine(Handle h) : handle_(h) {}
    void Release() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Number of routines currently scheduled (tests check that none are left behind).
std::size_t RunningRoutineCount();

} // namespace engine
