#include "platform/Routine.h"

#include "platform/Component.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/World.h"

#include <vector>

namespace engine {

namespace {
enum WaitKind {
    kNone,
    kNextFrame,
    kSeconds,
    kRealtime,
    kEndOfFrame,
    kPredicate,
    kRoutine,
    kAsync,
    kChild
};
// Frame times are float sums; a wait due "now" must not slip a frame on rounding.
constexpr double kTimeEpsilon = 1e-5;

// Sanitizer builds take every block from the heap, so a use after free is still caught.
#if defined(__SANITIZE_ADDRESS__)
#define NIBU_ROUTINE_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NIBU_ROUTINE_POOL 0
#endif
#endif
#ifndef NIBU_ROUTINE_POOL
#define NIBU_ROUTINE_POOL 1
#endif

/// Free lists of routine frames and states by size class. Blocks are never handed back to the
/// heap: the routines of one frame are the routines of the next, so the lists stay short. One pool
/// per thread, so a thread of its own (a test's) never shares a list.
class BlockPool {
  public:
    [[maybe_unused]] static constexpr std::size_t kGrain = 32;
    [[maybe_unused]] static constexpr std::size_t kClasses = 64; // blocks up to 2 KiB; larger ones go to the heap

    static void* Allocate(std::size_t size) {
#if NIBU_ROUTINE_POOL
        const std::size_t c = (size + kGrain - 1) / kGrain;
        if (c < kClasses) {
            Pool& pool = Local();
            if (Block* b = pool.free[c]) {
                pool.free[c] = b->next;
                return b;
            }
            return ::operator new(c* kGrain);
        }
#endif
        return ::operator new(size);
    }
    static void Free(void* p, std::size_t size) noexcept {
        if (!p) return;
#if NIBU_ROUTINE_POOL
        const std::size_t c = (size + kGrain - 1) / kGrain;
        if (c < kClasses) {
            Pool& pool = Local();
            Block* b = static_cast<Block*>(p);
            b->next = pool.free[c];
            pool.free[c] = b;
            return;
        }
#endif
        (void)size;
        ::operator delete(p);
    }

  private:
    struct Block {
        Block* next;
    };
    struct Pool {
        Block* free[kClasses] = {};
    };
    static Pool& Local() {
        thread_local Pool pool;
        return pool;
    }
};

/// The allocator of the shared routine states (state and count in one pooled block).
template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
    template <class U> bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};
} // namespace

struct RoutineState {
    Routine::Handle handle;
    ObjectId hostId;
    int kind = kNone;
    double until = 0;
    long long frame = 0;       ///< frame in which the current wait began
    bool setInEndPass = false; ///< the end-of-frame wait began during the end-of-frame pass
    std::function<bool()> predicate;
    std::weak_ptr<RoutineState> target;
    std::weak_ptr<RoutineState> self;
    /// Routines that began waiting for this one, in that order; a finish wakes only these.
    std::vector<std::weak_ptr<RoutineState>> waiters;
    std::shared_ptr<AsyncOperation> operationHold;
    AsyncOperation* operation = nullptr;
    bool running = false;
    bool finished = false;
    bool stopRequested = false;
};

namespace {

/// A routine in its first segment with nothing awaited yet: it has a place in the list (null until
/// it suspends, so it keeps its order among the routines it starts) but no state.
struct StartRecord {
    ObjectId hostId;
    Routine::Handle handle;
    std::size_t slot = 0; ///< its place in the list; npos once the list was cleared
    bool stopRequested = false;
    std::shared_ptr<RoutineState> state; ///< made when it first suspends
};

struct SchedulerState {
    /// Null entries are places of routines still in their first segment, or of ones that ended there.
    std::vector<std::shared_ptr<RoutineState>> routines;
    std::vector<StartRecord*> starting; ///< starts under way, innermost last
    bool inEndPass = false;
    bool clearing = false;
    std::size_t finishedSinceCompact = 0;
};

SchedulerState& S() {
    static SchedulerState* s = new SchedulerState(); // never freed: coroutine frames may outlive statics
    return *s;
}

Behaviour* HostOf(const RoutineState& s) {
    return static_cast<Behaviour*>(ObjectTable::Lookup(s.hostId));
}

void Finish(const std::shared_ptr<RoutineState>& sp);
void WaitFor(RoutineState& waiter, const std::shared_ptr<RoutineState>& target);

/// After a segment ran: reports what escaped the body, and finishes a routine that ended or was
/// asked to stop.
void AfterSegment(const std::shared_ptr<RoutineState>& sp) {
    RoutineState& s = *sp;
    auto& promise = s.handle.promise();
    if (promise.exception) {
        const std::exception_ptr e = std::exchange(promise.exception, nullptr);
        detail::ReportException("routine", HostOf(s), e);
        Finish(sp);
    } else if (s.handle.done() || s.stopRequested) {
        Finish(sp);
    }
}

void Resume(const std::shared_ptr<RoutineState>& sp) {
    RoutineState& s = *sp;
    if (s.finished || s.running) return;
    s.kind = kNone;
    s.predicate = nullptr;
    s.target.reset();
    s.operationHold.reset();
    s.operation = nullptr;
    s.running = true;
    ++detail::callbackDepth;
    s.handle.resume(); // cannot throw: the promise keeps what escapes the body
    --detail::callbackDepth;
    s.running = false;
    AfterSegment(sp);
}

void Finish(const std::shared_ptr<RoutineState>& sp) {
    RoutineState& s = *sp;
    if (s.finished) return;
    s.finished = true;
    ++S().finishedSinceCompact;
    if (Behaviour* host = HostOf(s)) {
        RoutineScheduler::Uncount(*host);
    }
    s.predicate = nullptr;
    s.target.reset();
    s.operationHold.reset();
    s.operation = nullptr;
    if (auto h = std::exchange(s.handle, {})) h.destroy(); // runs the destructors of the routine's locals
    if (S().clearing) return;
    // Whoever waits on this routine goes on now, in the same stage.
    for (const std::weak_ptr<RoutineState>& waiter : std::exchange(s.waiters, {})) {
        const std::shared_ptr<RoutineState> w = waiter.lock();
        if (!w || w->finished || w->running || w->kind != kRoutine) continue;
        if (w->target.lock().get() != &s) continue;
        if (HostOf(*w)) {
            Resume(w);
        } else {
            Finish(w);
        }
    }
}

void WaitFor(RoutineState& waiter, const std::shared_ptr<RoutineState>& target) {
    waiter.target = target;
    if (target) target->waiters.push_back(waiter.self);
}

void StopState(const std::shared_ptr<RoutineState>& sp) {
    if (!sp || sp->finished) return;
    if (sp->running) {
        sp->stopRequested = true; // ends when it next suspends
    } else {
        Finish(sp);
    }
}

/// The state of a routine started without one, made when it first suspends (or awaits).
RoutineState& StateOf(Routine::promise_type& promise) {
    if (promise.state) return *promise.state;
    StartRecord& record = *static_cast<StartRecord*>(promise.start);
    auto sp = std::allocate_shared<RoutineState>(PoolAllocator<RoutineState>());
    sp->handle = record.handle;
    sp->hostId = record.hostId;
    sp->self = sp;
    sp->running = true;
    sp->stopRequested = record.stopRequested;
    SchedulerState& st = S();
    if (record.slot < st.routines.size() && !st.routines[record.slot]) {
        st.routines[record.slot] = sp;
    } else {
        record.slot = st.routines.size();
        st.routines.push_back(sp);
    }
    promise.state = sp.get();
    promise.start = nullptr;
    record.state = std::move(sp);
    return *promise.state;
}

void Compact() {
    SchedulerState& st = S();
    if (st.finishedSinceCompact == 0 || !st.starting.empty()) return; // places under way must not move
    std::erase_if(st.routines, [](const std::shared_ptr<RoutineState>& r) { return !r || r->finished; });
    st.finishedSinceCompact = 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// RoutineScheduler

RoutineHandle RoutineScheduler::Start(Behaviour& host, Routine routine) {
    if (!routine.valid()) return {};
    if (!host.gameObject_ || !host.gameObject_->activeInHierarchy() || host.destroying_) {
        Log::Error("Routine couldn't be started because the game object '" + host.name() + "' is inactive");
        return {}; // the routine's frame goes with `routine`
    }
    // The first segment runs without a state: most routines end within it, and one that does
    // needs no state, no handle and no list entry beyond its place. One that suspends makes its
    // state then (StateOf), in the place it took here.
    SchedulerState& st = S();
    StartRecord record;
    record.handle = Take(routine);
    record.hostId = host.id();
    record.slot = st.routines.size();
    st.routines.emplace_back();
    record.handle.promise().start = &record;
    ++host.routineCount_;
    st.starting.push_back(&record);
    ++detail::callbackDepth;
    record.handle.resume(); // cannot throw: the promise keeps what escapes the body
    --detail::callbackDepth;
    st.starting.pop_back();

    if (std::shared_ptr<RoutineState> sp = std::move(record.state)) {
        RoutineState& s = *sp;
        s.running = false;
        AfterSegment(sp);
        // One that ended at once and is still last leaves the list now rather than at the next
        // compaction.
        if (s.finished && record.slot + 1 == st.routines.size() && st.routines.back() == sp && st.finishedSinceCompact > 0) {
            st.routines.pop_back();
            --st.finishedSinceCompact;
        }
        return RoutineHandle(sp);
    }

    // Ended within the first segment, having awaited nothing.
    auto& promise = record.handle.promise();
    Behaviour* live = static_cast<Behaviour*>(ObjectTable::Lookup(record.hostId));
    if (promise.exception) {
        const std::exception_ptr e = std::exchange(promise.exception, nullptr);
        detail::ReportException("routine", live, e);
    }
    if (live) Uncount(*live);
    record.handle.destroy(); // runs the destructors of the routine's locals
    if (record.slot + 1 == st.routines.size() && !st.routines.back()) {
        st.routines.pop_back();
    } else if (record.slot < st.routines.size() && !st.routines[record.slot]) {
        ++st.finishedSinceCompact; // its place goes at the next compaction
    }
    return {};
}

void RoutineScheduler::StopAll(Behaviour& host) {
    const ObjectId id = host.id();
    auto& all = S().routines;
    for (std::size_t i = 0; i < all.size(); ++i) {
        std::shared_ptr<RoutineState> r = all[i];
        if (r && !r->finished && r->hostId == id) StopState(r);
    }
    for (StartRecord* record : S().starting)
        if (!record->state && record->hostId == id) record->stopRequested = true; // ends when it suspends
    if (host.routineCount_ > 0) {
        // Routines asked to stop while running still count until they suspend.
        std::uint32_t n = 0;
        for (const auto& r : all)
            n += r && !r->finished && r->hostId == id;
        for (const StartRecord* record : S().starting)
            n += !record->state && record->hostId == id;
        host.routineCount_ = n;
    }
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    StopState(handle.state_.lock());
}

void RoutineScheduler::RunFramePass() {
    SchedulerState& st = S();
    const long long frame = Time::frameCount();
    const TimeState& t = TimeData();
    for (std::size_t i = 0, n = st.routines.size(); i < n; ++i) {
        std::shared_ptr<RoutineState> sp = st.routines[i];
        if (!sp) continue;
        RoutineState& s = *sp;
        if (s.finished || s.running) continue;
        Behaviour* host = HostOf(s);
        if (!host) {
            Finish(sp);
            continue;
        }
        bool ready = false;
        switch (s.kind) {
        case kNextFrame:
            ready = frame > s.frame;
            break;
        case kSeconds:
            ready = frame > s.frame && t.time + kTimeEpsilon >= s.until;
            break;
        case kRealtime:
            ready = frame > s.frame && t.unscaledTime + kTimeEpsilon >= s.until;
            break;
        case kPredicate:
            if (frame > s.frame) {
                bool result = false;
                if (!Guarded("WaitUntil condition", host, [&] { result = s.predicate && s.predicate(); })) {
                    Finish(sp);
                    continue;
                }
                ready = result;
            }
            break;
        case kRoutine: {
            const auto target = s.target.lock();
            ready = !target || target->finished;
            break;
        }
        case kAsync:
            ready = !s.operation || s.operation->isDone();
            break;
        case kEndOfFrame:
            break;
        default:
            ready = true;
            break;
        }
        if (ready) Resume(sp);
    }
    Compact();
}

void RoutineScheduler::RunEndOfFramePass() {
    SchedulerState& st = S();
    const long long frame = Time::frameCount();
    st.inEndPass = true;
    for (std::size_t i = 0, n = st.routines.size(); i < n; ++i) {
        std::shared_ptr<RoutineState> sp = st.routines[i];
        if (!sp) continue;
        RoutineState& s = *sp;
        if (s.finished || s.running || s.kind != kEndOfFrame) continue;
        if (!HostOf(s)) {
            Finish(sp);
            continue;
        }
        // A wait begun during this pass is for the end of the next frame.
        if (s.frame < frame || !s.setInEndPass) Resume(sp);
    }
    st.inEndPass = false;
    Compact();
}

void RoutineScheduler::Clear() {
    SchedulerState& st = S();
    st.clearing = true;
    for (StartRecord* record : st.starting) {
        record->slot = static_cast<std::size_t>(-1); // its place goes with the list
        if (!record->state) Log::Error("Engine reset while a routine is running; its frame is left to end on its own");
    }
    // Destroying a frame runs destructors that might start or stop routines: loop until empty.
    for (int round = 0; round < 8 && !st.routines.empty(); ++round) {
        auto all = std::move(st.routines);
        st.routines.clear();
        for (auto& r : all) {
            if (!r) continue;
            if (r->running) {
                Log::Error("Engine reset while a routine is running; its frame is left to end on its own");
                continue;
            }
            Finish(r);
        }
    }
    st.routines.clear();
    st.finishedSinceCompact = 0;
    st.clearing = false;
}

std::size_t RunningRoutineCount() {
    std::size_t n = 0;
    for (const auto& r : S().routines)
        n += r && !r->finished;
    for (const StartRecord* record : S().starting)
        n += !record->state;
    return n;
}

// ---------------------------------------------------------------------------------------------
// RoutineHandle, awaitables

void* Routine::promise_type::operator new(std::size_t size) {
    return BlockPool::Allocate(size);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) noexcept {
    BlockPool::Free(p, size);
}

bool RoutineHandle::IsRunning() const {
    const auto s = state_.lock();
    return s && !s->finished;
}

Routine::Awaiter::Awaiter(Awaiter&& o) noexcept
    : promise(o.promise), kind(o.kind), amount(o.amount), predicate(std::move(o.predicate)), target(std::move(o.target)),
      operation(std::move(o.operation)), operationRef(o.operationRef), child(std::exchange(o.child, {})) {}

Routine::Awaiter::~Awaiter() {
    if (child) child.destroy();
}

bool Routine::Awaiter::await_ready() const noexcept {
    switch (kind) {
    case kRoutine: {
        const auto t = target.lock();
        return !t || t->finished;
    }
    case kAsync:
        return !operationRef || operationRef->isDone();
    default:
        return false;
    }
}

bool Routine::Awaiter::await_suspend(std::coroutine_handle<>) {
    RoutineState& s = StateOf(*promise);
    s.frame = Time::frameCount();
    s.kind = kind;
    const TimeState& t = TimeData();
    switch (kind) {
    case kSeconds:
        s.until = t.time + amount;
        break;
    case kRealtime:
        s.until = t.unscaledTime + amount;
        break;
    case kEndOfFrame:
        s.setInEndPass = S().inEndPass;
        break;
    case kPredicate:
        s.predicate = std::move(predicate);
        break;
    case kRoutine:
        WaitFor(s, target.lock());
        break;
    case kAsync:
        s.operationHold = std::move(operation);
        s.operation = operationRef;
        break;
    case kChild: {
        s.kind = kNone;
        Routine r = RoutineScheduler::Wrap(std::exchange(child, {}));
        Behaviour* host = HostOf(s);
        if (!host) return true; // host gone: this routine ends with it
        const RoutineHandle h = RoutineScheduler::Start(*host, std::move(r));
        if (s.stopRequested) return true;
        const auto started = RoutineScheduler::Lock(h);
        if (!started || started->finished) return false; // finished at once (or refused): go on
        s.kind = kRoutine;
        WaitFor(s, started);
        break;
    }
    default:
        break;
    }
    return true;
}

namespace {
Routine::Awaiter Make(Routine::promise_type* promise, int kind) {
    Routine::Awaiter a;
    a.promise = promise;
    a.kind = kind;
    return a;
}
} // namespace

Routine::Awaiter Routine::promise_type::await_transform(WaitForSeconds w) {
    auto a = Make(this, kSeconds);
    a.amount = w.seconds;
    return a;
}
Routine::Awaiter Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    auto a = Make(this, kRealtime);
    a.amount = w.seconds;
    return a;
}
Routine::Awaiter Routine::promise_type::await_transform(WaitForNextFrame) {
    return Make(this, kNextFrame);
}
Routine::Awaiter Routine::promise_type::await_transform(WaitForEndOfFrame) {
    return Make(this, kEndOfFrame);
}
Routine::Awaiter Routine::promise_type::await_transform(WaitForPredicate w) {
    auto a = Make(this, kPredicate);
    a.predicate = std::move(w.predicate);
    return a;
}
Routine::Awaiter Routine::promise_type::await_transform(RoutineHandle h) {
    auto a = Make(this, kRoutine);
    a.target = RoutineScheduler::Lock(h);
    return a;
}
Routine::Awaiter Routine::promise_type::await_transform(Routine&& r) {
    auto a = Make(this, kChild);
    a.child = RoutineScheduler::Take(r);
    return a;
}
Routine::Awaiter Routine::promise_type::await_transform(AsyncOperation& op) {
    auto a = Make(this, kAsync);
    a.operationRef = &op;
    // The manager's operations are shared: hold one so the wait outlives whoever dropped theirs.
    a.operation = op.weak_from_this().lock();
    return a;
}
Routine::Awaiter Routine::promise_type::await_transform(std::shared_ptr<AsyncOperation> op) {
    auto a = Make(this, kAsync);
    a.operationRef = op.get();
    a.operation = std::move(op);
    return a;
}

} // namespace engine
