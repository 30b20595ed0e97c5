// Step-wise routines: when they resume, how they end, and that every ending frees the frame.

#include "platform/Routine.h"

#include "support/EngineFixture.h"

#include <stdexcept>

namespace {

using engine::GameObject;
using engine::Routine;
using engine::RoutineHandle;
using enginetest::Calls;
using Strings = std::vector<std::string>;

/// Counts live routine frames: a local of this type lives exactly as long as the frame.
struct FrameGuard {
    // Returned by reference so that the fixture can set the count to zero as well as read it.
    static int& Live() {
        static int live = 0;
        return live;
    }
    FrameGuard() { ++Live(); }
    ~FrameGuard() { --Live(); }
    // A copy would be counted down when destroyed without ever having been counted up, and the
    // total would drift below the number of live frames.
    FrameGuard(const FrameGuard&) = delete;
    FrameGuard& operator=(const FrameGuard&) = delete;
};

class Host : public engine::Behaviour {
  public:
    int ticks = 0;
    bool done = false;

    // Never ends by itself, so any end a test sees was caused from outside. ticks goes up once for
    // the first segment and once for each frame in which a routine of this host resumes.
    Routine Forever() {
        FrameGuard guard;
        for (;;) {
            ++ticks;
            co_await engine::NextFrame();
        }
    }
    // The label is taken by value because it is read after a suspension, when a temporary string
    // passed by the caller is long gone. With frames at 0 the routine never suspends and ends
    // within its first segment.
    Routine Steps(std::string label, int frames) {
        FrameGuard guard;
        Calls().push_back(label + " begin");
        for (int i = 0; i < frames; ++i)
            co_await engine::NextFrame();
        Calls().push_back(label + " end");
    }
    Routine WaitScaled(float s) {
        FrameGuard guard;
        co_await engine::Wait(s);
        Calls().push_back("scaled");
    }
    Routine WaitReal(float s) {
        FrameGuard guard;
        co_await engine::WaitRealtime(s);
        Calls().push_back("realtime");
    }
    // Awaits one child that takes two frames and one that ends at once. While the first child is
    // suspended, parent and child each hold a frame, so this routine counts twice in FrameGuard.
    Routine Parent() {
        FrameGuard guard;
        Calls().push_back("parent begin");
        co_await Steps("child", 2);
        Calls().push_back("parent after child");
        co_await Steps("instant", 0);
        Calls().push_back("parent end");
    }
    Routine AwaitHandle(RoutineHandle other) {
        FrameGuard guard;
        co_await other;
        Calls().push_back("other ended at frame " + std::to_string(engine::Time::frameCount()));
    }
    // Suspends before it throws, so the exception comes up during a later frame and not inside
    // StartRoutine.
    Routine Throws() {
        FrameGuard guard;
        co_await engine::NextFrame();
        throw std::runtime_error("rabbit hole");
    }
    // The condition reads the caller's variable on each check, so that variable has to outlive the
    // wait.
    Routine Until(const bool* flag) {
        FrameGuard guard;
        co_await engine::WaitUntil([flag] { return *flag; });
        Calls().push_back("condition met at frame " + std::to_string(engine::Time::frameCount()));
    }
    // The frame holds no share in the operation; the wait itself has to keep it alive. For that
    // reason the line after the await does not use op, unlike AwaitLoad, which owns a share and
    // can still ask for the scene's name.
    Routine AwaitLoadByReference(engine::AsyncOperation& op) {
        FrameGuard guard;
        co_await op;
        Calls().push_back("loaded by reference");
    }
    Routine AwaitLoad(std::shared_ptr<engine::AsyncOperation> op) {
        FrameGuard guard;
        co_await op;
        Calls().push_back("loaded " + op->scene().name());
    }
};

class Routines : public enginetest::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // Starts from zero so that a frame leaked by one test does not make the following ones
        // fail too.
        FrameGuard::Live() = 0;
    }
    void TearDown() override {
        // The base class must tear down first: tests may end with routines still suspended, and
        // the counts below are meant to show that none of them survive it.
        EngineFixture::TearDown();
        EXPECT_EQ(FrameGuard::Live(), 0) << "a routine frame outlived the engine reset";
        EXPECT_EQ(engine::RunningRoutineCount(), 0u);
    }
    static Host& MakeHost(const std::string& name = "Host") { return *Make(name).AddComponent<Host>(); }
};

TEST_F(Routines, FirstSegmentRunsInsideStartRoutine) {
    Host& h = MakeHost();
    // The classic case: seed a generator, start a routine that draws at once; nothing may run between.
    int seed = 0;
    int drawn = -1;
    // A static function with parameters and not a capturing lambda: a coroutine's parameters live
    // in its frame, but captures live in the lambda object, which may be gone when the routine
    // resumes.
    struct Draw {
        static Routine Run(int* seed, int* drawn) {
            *drawn = *seed * 2;
            co_await engine::NextFrame();
        }
    };
    seed = 21;
    RoutineHandle r = h.StartRoutine(Draw::Run(&seed, &drawn));
    // Checked before any frame has run: 21 * 2 was stored before StartRoutine returned.
    EXPECT_EQ(drawn, 42);
    EXPECT_TRUE(r.IsRunning());
    Frames(1);
    EXPECT_FALSE(r.IsRunning());
}

TEST_F(Routines, ARoutineStartedInAFirstSegmentResumesAfterItsStarter) {
    // The starter's place in the order is taken when it starts, not when it first waits, and a
    // routine counts as running from its first statement.
    Host& h = MakeHost();
    struct Nested {
        static Routine Inner(std::size_t* seen) {
            FrameGuard guard;
            *seen = engine::RunningRoutineCount();
            co_await engine::NextFrame();
            Calls().push_back("inner");
        }
        static Routine Outer(Host* host, std::size_t* seen) {
            FrameGuard guard;
            host->StartRoutine(Inner(seen));
            host->StartRoutine(Instant());
            co_await engine::NextFrame();
            Calls().push_back("outer");
        }
        static Routine Instant() {
            FrameGuard guard;
            Calls().push_back("instant");
            co_return;
        }
    };
    std::size_t seen = 0;
    RoutineHandle outer = h.StartRoutine(Nested::Outer(&h, &seen));
    // Inner sees two running routines, itself and Outer, although Outer is still in its first
    // segment and has not suspended yet.
    EXPECT_EQ(seen, 2u);
    EXPECT_EQ(engine::RunningRoutineCount(), 2u);
    RoutineHandle instant = h.StartRoutine(Nested::Instant());
    EXPECT_FALSE(instant.IsRunning());
    EXPECT_EQ(FrameGuard::Live(), 2);
    Frames(1);
    // Instant runs twice, once started by Outer and once by the test, and both times ends without
    // taking a place among the waiting routines. Outer then resumes before Inner, although Inner
    // was the first to suspend.
    EXPECT_EQ(TakeCalls(), (Strings{"instant", "instant", "outer", "inner"}));
    EXPECT_FALSE(outer.IsRunning());
    EXPECT_EQ(engine::RunningRoutineCount(), 0u);
}

TEST_F(Routines, ScaledWaitsFreezeAtTimeScaleZeroRealtimeWaitsRun) {
    Host& h = MakeHost();
    engine::Time::SetTimeScale(0.f);
    (void)h.StartRoutine(h.WaitScaled(0.1f));
    (void)h.StartRoutine(h.WaitReal(0.1f));
    Frames(4); // 0.08 s
    EXPECT_TRUE(TakeCalls().empty());
    Frames(1); // 0.1 s of real time
    EXPECT_EQ(TakeCalls(), Strings{"realtime"});
    Frames(20);
    EXPECT_TRUE(TakeCalls().empty()) << "a scaled wait ran while time was frozen";
    // None of the 25 frozen frames may count towards the scaled wait. It still needs its full 0.1
    // s, which is five frames of 0.02 s.
    engine::Time::SetTimeScale(1.f);
    Frames(4);
    EXPECT_TRUE(TakeCalls().empty());
    Frames(1);
    EXPECT_EQ(TakeCalls(), Strings{"scaled"});
}

TEST_F(Routines, EveryWaitLastsAtLeastUntilTheNextFrame) {
    Host& h = MakeHost();
    struct Zero {
        static Routine Run() {
            co_await engine::Wait(0.f);
            Calls().push_back("after Wait(0)");
            co_await engine::EndOfFrame();
            Calls().push_back("end of frame");
        }
    };
    Frames(1);
    (void)h.StartRoutine(Zero::Run());
    EXPECT_TRUE(TakeCalls().empty());
    Frames(1);
    // One frame is enough for both. Wait(0) holds the routine until this frame, and the
    // end-of-frame wait, begun in the middle of it, completes when the same frame closes.
    EXPECT_EQ(TakeCalls(), (Strings{"after Wait(0)", "end of frame"}));
}

TEST_F(Routines, RoutinesEndWithTheirHost) {
    struct Case {
        const char* name;
        std::function<void(Host&)> end;
        bool keepsRunning;
    } cases[] = {
        {"deactivating the host object", [](Host& h) { h.gameObject().SetActive(false); }, false},
        {"deactivating a parent of the host object", [](Host& h) { h.transform().parent()->gameObject().SetActive(false); },
         false},
        {"destroying the host object", [](Host& h) { engine::Object::Destroy(h.gameObject()); }, false},
        {"destroying the host behaviour", [](Host& h) { engine::Object::Destroy(h); }, false},
        {"StopAllRoutines", [](Host& h) { h.StopAllRoutines(); }, false},
        {"disabling the behaviour keeps it running", [](Host& h) { h.SetEnabled(false); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh engine. The frame count is not set back here, so a frame
        // leaked by one case also shows up in the next.
        engine::Engine::Reset();
        GameObject& parent = Make("Parent");
        Host& h = *Make("Host", &parent).AddComponent<Host>();
        RoutineHandle r = h.StartRoutine(h.Forever());
        Frames(2);
        c.end(h);
        Frames(1); // destruction takes effect at the end of this frame
        EXPECT_EQ(r.IsRunning(), c.keepsRunning);
        // IsRunning alone would not reveal a routine that is marked as ended but still holds its
        // frame; the count shows that the frame itself is gone.
        EXPECT_EQ(FrameGuard::Live(), c.keepsRunning ? 1 : 0);
        if (!c.keepsRunning) {
            // Reactivation does not bring a routine back.
            parent.SetActive(true);
            // The search includes inactive objects, since the host may have been switched off by
            // the case, and gives null where the host was destroyed.
            if (auto* host = parent.GetComponentInChildren<Host>(true)) host->gameObject().SetActive(true);
            Frames(1);
            EXPECT_FALSE(r.IsRunning());
        }
    }
}

TEST_F(Routines, StopByHandleLeavesOthersRunning) {
    Host& h = MakeHost();
    RoutineHandle a = h.StartRoutine(h.Forever());
    RoutineHandle b = h.StartRoutine(h.Forever());
    Frames(1);
    h.StopRoutine(a);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
    const int before = h.ticks;
    Frames(3);
    // Both routines add to the same counter, so three frames give 3 when one of them runs and 6 if
    // the stopped one were still going.
    EXPECT_EQ(h.ticks, before + 3);
    h.StopRoutine(a); // stopping twice is harmless
    // A default handle refers to no routine, and stopping it is accepted in the same way.
    h.StopRoutine(RoutineHandle{});
}

TEST_F(Routines, AwaitingAnotherRoutine) {
    Host& h = MakeHost();
    (void)h.StartRoutine(h.Parent());
    EXPECT_EQ(TakeCalls(), (Strings{"parent begin", "child begin"}));
    // The child waits two frames, so nothing happens in the first one: the parent does not resume
    // until its child has ended.
    Frames(1);
    EXPECT_TRUE(TakeCalls().empty());
    Frames(1);
    // The parent goes on in the same frame its child ends; a routine that ends at once does not wait.
    EXPECT_EQ(TakeCalls(), (Strings{"child end", "parent after child", "instant begin", "instant end", "parent end"}));

    // By handle, on another host; the waiter resumes even when the other routine is cut short.
    Host& other = MakeHost("Other");
    RoutineHandle forever = other.StartRoutine(other.Forever());
    (void)h.StartRoutine(h.AwaitHandle(forever));
    Frames(2);
    EXPECT_TRUE(TakeCalls().empty());
    other.gameObject().SetActive(false);
    // No frame has run since the host was switched off, so the waiter was resumed from within
    // SetActive. Code that deactivates an object has to expect other routines to run during that
    // call.
    EXPECT_EQ(TakeCalls(), Strings{"other ended at frame " + std::to_string(engine::Time::frameCount())});
    // Awaiting a routine that already ended goes straight on.
    (void)h.StartRoutine(h.AwaitHandle(forever));
    EXPECT_EQ(TakeCalls().size(), 1u);

    // Two waiters on one routine both go on when it ends, in the order they began waiting.
    other.gameObject().SetActive(true);
    RoutineHandle shared = other.StartRoutine(other.Forever());
    Host& second = MakeHost("Second");
    (void)second.StartRoutine(second.AwaitHandle(shared));
    (void)h.StartRoutine(h.AwaitHandle(shared));
    Frames(1);
    other.StopRoutine(shared);
    // The frame number has not changed since StopRoutine, so both waiters must have gone on inside
    // that call.
    const std::string at = std::to_string(engine::Time::frameCount());
    EXPECT_EQ(TakeCalls(), (Strings{"other ended at frame " + at, "other ended at frame " + at}));
}

TEST_F(Routines, WaitUntilChecksOncePerFrameFromTheNextFrame) {
    Host& h = MakeHost();
    bool flag = true;
    Frames(1);
    (void)h.StartRoutine(h.Until(&flag));
    // The flag is already true, yet the condition is not tested at the start; the first test comes
    // in the next frame, which is number 2.
    EXPECT_TRUE(TakeCalls().empty());
    Frames(1);
    EXPECT_EQ(TakeCalls(), Strings{"condition met at frame 2"});
    flag = false;
    (void)h.StartRoutine(h.Until(&flag));
    Frames(3);
    flag = true;
    Frames(1);
    // Frames 3 to 5 find the flag false. It is set between frames, so frame 6 is the first to see
    // it.
    EXPECT_EQ(TakeCalls(), Strings{"condition met at frame 6"});
}

TEST_F(Routines, ExceptionEndsOnlyThatRoutine) {
    Host& h = MakeHost("Thrower");
    RoutineHandle bad = h.StartRoutine(h.Throws());
    RoutineHandle good = h.StartRoutine(h.Forever());
    engine::LogCapture capture;
    Frames(1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "routine of 'Thrower'"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "rabbit hole"));
    EXPECT_FALSE(bad.IsRunning());
    EXPECT_TRUE(good.IsRunning());
    const int before = h.ticks;
    // The other routine keeps its pace of one tick per frame, so the exception neither stopped the
    // update nor skipped the routines behind the thrower.
    Frames(2);
    EXPECT_EQ(h.ticks, before + 2);
    EXPECT_EQ(FrameGuard::Live(), 1);
}

TEST_F(Routines, ExceptionInTheFirstSegmentIsLogged) {
    Host& h = MakeHost("Early");
    struct Early {
        static Routine Run() {
            FrameGuard guard;
            throw std::runtime_error("too soon");
            // Never reached, but it is what makes Run a coroutine. Without it the exception would
            // leave Run itself, before StartRoutine had a routine to catch it for.
            co_return;
        }
    };
    engine::LogCapture capture;
    RoutineHandle r = h.StartRoutine(Early::Run());
    EXPECT_FALSE(r.IsRunning());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "too soon"));
    EXPECT_EQ(FrameGuard::Live(), 0);
}

TEST_F(Routines, NotStartedOnAnInactiveObject) {
    Host& h = MakeHost("Sleeper");
    h.gameObject().SetActive(false);
    engine::LogCapture capture;
    RoutineHandle r = h.StartRoutine(h.Forever());
    EXPECT_FALSE(r.IsRunning());
    // The refusal is logged under the object's name and returns a handle that is not running, so
    // callers need no special case.
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "'Sleeper' is inactive"));
    EXPECT_EQ(FrameGuard::Live(), 0);
    { Routine never = h.Forever(); } // a routine never started is freed with its value
    EXPECT_EQ(FrameGuard::Live(), 0);
}

TEST_F(Routines, StoppingItselfWhileRunningEndsAtTheNextSuspension) {
    Host& h = MakeHost();
    struct Self {
        static Routine Run(Host* host) {
            FrameGuard guard;
            // A segment in progress cannot be cut off, because its frame is still executing. The
            // routine is marked as stopped, runs on to its next co_await and is ended there, so
            // its handle already reads as ended when StartRoutine returns.
            host->StopAllRoutines();
            Calls().push_back("still in the segment");
            co_await engine::NextFrame();
            Calls().push_back("never");
        }
    };
    RoutineHandle r = h.StartRoutine(Self::Run(&h));
    EXPECT_FALSE(r.IsRunning());
    Frames(2);
    EXPECT_EQ(TakeCalls(), Strings{"still in the segment"});
}

TEST_F(Routines, AwaitingASceneLoad) {
    UseScenes({"Meadow"}, [](const std::string&, engine::Scene&, std::string&) { return true; });
    Host& h = MakeHost();
    auto op = engine::SceneManager::LoadSceneAsync("Meadow", engine::LoadSceneMode::Additive);
    (void)h.StartRoutine(h.AwaitLoad(op));
    // The load takes several frames, and the routine must stay suspended until the fourth, when
    // the scene is there to be named.
    Frames(3);
    EXPECT_TRUE(TakeCalls().empty());
    Frames(1);
    EXPECT_EQ(TakeCalls(), Strings{"loaded Meadow"});
}

TEST_F(Routines, AWaitOnAnOperationOutlivesTheCallersHandle) {
    UseScenes({"Meadow"}, [](const std::string&, engine::Scene&, std::string&) { return true; });
    Host& h = MakeHost();
    auto op = engine::SceneManager::LoadSceneAsync("Meadow", engine::LoadSceneMode::Additive);
    (void)h.StartRoutine(h.AwaitLoadByReference(*op));
    op.reset(); // the caller lets go while the routine still waits
    Frames(4);
    EXPECT_EQ(TakeCalls(), Strings{"loaded by reference"});
}

TEST_F(Routines, ARoutineAwaitingASingleLoadEndsWithItsScene) {
    // The loading screen's pattern: its own scene goes away when the load it waits on activates.
    UseScenes({"Loading", "Trails"}, [](const std::string& name, engine::Scene&, std::string&) {
        // Created while Loading is being built, so the host belongs to that scene and goes away
        // with it.
        if (name == "Loading") engine::GameObject::Create("Loader").AddComponent<Host>();
        return true;
    });
    engine::SceneManager::LoadScene("Loading");
    Frames(1);
    Host* loader = GameObject::Find("Loader")->GetComponent<Host>();
    auto op = engine::SceneManager::LoadSceneAsync("Trails");
    // Holds the load back before activation, so that the routine is certain to be suspended on it
    // when the switch happens.
    op->allowSceneActivation = false;
    (void)loader->StartRoutine(loader->AwaitLoad(op));
    Frames(5);
    EXPECT_EQ(FrameGuard::Live(), 1);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    // Activating Trails removes the old scene and the host with it, so loader must not be used
    // from here on. The routine is freed and not resumed: the message that AwaitLoad would add
    // does not appear.
    EXPECT_EQ(GameObject::Find("Loader"), nullptr);
    EXPECT_EQ(FrameGuard::Live(), 0);
    EXPECT_TRUE(TakeCalls().empty());
}

TEST_F(Routines, ResetFreesSuspendedRoutines) {
    Host& h = MakeHost();
    (void)h.StartRoutine(h.Forever());
    (void)h.StartRoutine(h.WaitScaled(100.f));
    (void)h.StartRoutine(h.Parent());
    Frames(1);
    // Three routines were started, but Parent's child has a frame of its own and is still in its
    // second wait, which makes four.
    EXPECT_EQ(FrameGuard::Live(), 4);
    engine::Engine::Reset();
    EXPECT_EQ(FrameGuard::Live(), 0);
}

} // namespace
