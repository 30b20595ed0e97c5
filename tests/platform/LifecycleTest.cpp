// Callback order of the object lifecycle and of the frame.

#include "platform/Statics.h"
#include "support/EngineFixture.h"

#include <stdexcept>

namespace {

using engine::Engine;
using engine::FrameStage;
using engine::GameObject;
using enginetest::Calls;
using enginetest::Recording;
using Strings = std::vector<std::string>;

// Adds nothing to the shared fixture; it only gives these tests a suite name of their own.
class Lifecycle : public enginetest::EngineFixture {};

// One row of CallbackOrders. What setup records is thrown away; what act records must equal
// expected in full, so an extra callback fails a row just as a missing one does.
struct OrderCase {
    const char* name;
    std::function<void()> setup; ///< before recording starts
    std::function<void()> act;
    Strings expected;
};

// Every row starts from a fresh engine, so rows may reuse names such as "A" and can be added or
// reordered freely. Plain words such as "created" or "activate" in the lists are markers pushed by
// act itself; they show on which side of a statement a callback ran.
TEST_F(Lifecycle, CallbackOrders) {
    const OrderCase cases[] = {
        {"creation runs Awake and OnEnable at once; Start before the first Update, in the next frame",
         [] {},
         [] {
             MakeRecording("A");
             // Awake and OnEnable stand before this marker in the expected list, which proves that
             // they ran inside MakeRecording and not in the first frame.
             Calls().push_back("created");
             Frames(2);
         },
         {"A.Awake", "A.OnEnable", "created", "A.Start", "A.Update", "A.LateUpdate", "A.Update", "A.LateUpdate"}},
        {"deactivation and reactivation",
         [] {
             MakeRecording("A");
             // Uses up Start here, so that it cannot turn up in the recorded part.
             Frames(1);
         },
         [] {
             GameObject* a = GameObject::Find("A");
             a->SetActive(false);
             // A whole frame passes while A is inactive and adds nothing to the list: no Update
             // and no LateUpdate.
             Frames(1);
             a->SetActive(true);
         },
         {"A.OnDisable", "A.OnEnable"}},
        {"parent deactivation cascades depth first, sparing children inactive themselves",
         [] {
             auto& p = MakeRecording("P");
             auto& c = MakeRecording("C", &p.gameObject());
             MakeRecording("L", &c.gameObject());
             // Switched off by its own flag during setup, so its OnDisable falls outside the
             // recording. P going down and up again must then leave it alone, and "Off" appears
             // nowhere in the expected list.
             MakeRecording("Off", &p.gameObject()).gameObject().SetActive(false);
             MakeRecording("Other");
             Frames(1);
         },
         [] {
             GameObject* p = GameObject::Find("P");
             p->SetActive(false);
             // L is inactive through its ancestors by now, hence the lookup with true, which takes
             // in inactive objects. Its own flag stays set, and that is what brings it back when P
             // returns.
             EXPECT_FALSE(GameObject::FindByName("L", true)->activeInHierarchy());
             EXPECT_TRUE(GameObject::FindByName("L", true)->activeSelf());
             p->SetActive(true);
         },
         {"P.OnDisable", "C.OnDisable", "L.OnDisable", "P.OnEnable", "C.OnEnable", "L.OnEnable"}},
        {"a component added to an inactive object waits for activation",
         [] {},
         [] {
             GameObject& a = Make("A", nullptr, false);
             a.AddComponent<Recording>();
             // The frame before the marker shows that neither Awake nor Start reaches a component
             // whose object is inactive.
             Frames(1);
             Calls().push_back("activate");
             a.SetActive(true);
             Frames(1);
         },
         {"activate", "A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}},
        {"a child created under an inactive parent wakes with the parent",
         [] { Make("P", nullptr, false); },
         [] {
             GameObject* p = GameObject::FindByName("P", true);
             // C's own flag is on, but its parent is inactive, so nothing may be recorded before
             // the marker. Activating P then wakes C from within SetActive, with no frame needed.
             MakeRecording("C", p);
             Calls().push_back("activate");
             p->SetActive(true);
         },
         {"activate", "C.Awake", "C.OnEnable"}},
        {"destroy takes effect at the end of the frame, after that frame's Update",
         [] {
             MakeRecording("A");
             Frames(1);
         },
         [] {
             engine::Object::Destroy(GameObject::Find("A"));
             // The first frame still runs A's Update and LateUpdate and then destroys it; the
             // second shows that nothing follows.
             Frames(2);
         },
         {"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}},
        {"destroying a parent destroys the children: all OnDisable, then all OnDestroy",
         [] {
             auto& p = MakeRecording("P");
             MakeRecording("C", &p.gameObject());
         },
         [] {
             // Setup ran no frame, so both objects still owe their Start. They get it, and a full
             // frame of updates, before the teardown. Each callback goes through P and C before
             // the next kind begins.
             engine::Object::Destroy(GameObject::Find("P"));
             Frames(1);
         },
         {"P.Start", "C.Start", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate", "P.OnDisable", "C.OnDisable",
          "P.OnDestroy", "C.OnDestroy"}},
        {"an object that never woke gets no OnDestroy",
         [] {},
         [] {
             GameObject& a = Make("A", nullptr, false);
             a.AddComponent<Recording>();
             // The object was inactive from the start, so Awake never ran. The empty list means no
             // OnDisable either.
             engine::Object::Destroy(a);
             Frames(1);
         },
         {}},
        {"a disabled behaviour wakes but gets OnEnable and Start only when enabled",
         [] {},
         [] {
             Recording* r = nullptr;
             {
                 // Without the scope AddComponent would run Awake and OnEnable at once, before
                 // SetEnabled(false) could have its say. Inside it both wait for the closing
                 // brace, by which time the behaviour is disabled and only Awake is due.
                 engine::ConstructionScope scope;
                 r = Make("A").AddComponent<Recording>();
                 r->SetEnabled(false);
             }
             // Awake has already run when the scope closed; this frame shows that a disabled
             // behaviour gets neither Start nor Update.
             Frames(1);
             Calls().push_back("enable");
             r->SetEnabled(true);
             Frames(1);
             // OnDisable comes from this call directly, as no frame follows it.
             r->SetEnabled(false);
         },
         {"A.Awake", "enable", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.OnDisable"}},
        {"a construction scope holds Awake/OnEnable until it ends, then runs them in hierarchy order",
         [] {},
         [] {
             {
                 engine::ConstructionScope scope;
                 GameObject& root = Make("Root");
                 GameObject& second = Make("Second");
                 GameObject& child = Make("Child", &root);
                 second.AddComponent<Recording>(); // added first, but later in the hierarchy
                 child.AddComponent<Recording>();
                 root.AddComponent<Recording>();
                 // Inactive, so the end of the scope passes it over and "Late" is missing from the
                 // expected list.
                 Make("Late", &child, false).AddComponent<Recording>();
                 Calls().push_back("built");
             }
             Calls().push_back("scope ended");
         },
         {"built", "Root.Awake", "Root.OnEnable", "Child.Awake", "Child.OnEnable", "Second.Awake", "Second.OnEnable",
          "scope ended"}},
        {"nested scopes release at the outermost; what was destroyed meanwhile never wakes",
         [] {},
         [] {
             {
                 engine::ConstructionScope outer;
                 {
                     engine::ConstructionScope inner;
                     MakeRecording("A");
                     // Destroyed while its Awake was still held back, so it leaves no entry at
                     // all, not even OnDestroy.
                     engine::Object::Destroy(MakeRecording("Dropped").gameObject());
                 }
                 // Nothing stands before this marker: the end of the inner scope releases nothing
                 // while the outer one is open.
                 Calls().push_back("inner ended");
             }
             Frames(1);
         },
         {"inner ended", "A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"}},
        {"destroying only a component leaves the object",
         [] {
             MakeRecording("A");
             Frames(1);
         },
         [] {
             // Passing the component rather than its object limits the destruction to it. It is
             // put off to the end of the frame just the same, so Update and LateUpdate still come
             // first.
             engine::Object::Destroy(GameObject::Find("A")->GetComponent<Recording>());
             Frames(1);
             EXPECT_NE(GameObject::Find("A"), nullptr);
             EXPECT_EQ(GameObject::Find("A")->GetComponent<Recording>(), nullptr);
         },
         {"A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Tears down the objects of the previous row, which may record their OnDisable and
        // OnDestroy; the log is therefore cleared after it, not before.
        Engine::Reset();
        Calls().clear();
        c.setup();
        // Drops what setup caused, such as Awake and OnEnable, so that expected covers act alone.
        Calls().clear();
        c.act();
        EXPECT_EQ(TakeCalls(), c.expected);
    }
}

TEST_F(Lifecycle, ComponentIsFindableAndConfiguredDuringAwake) {
    // The loader sets fields inside the scope; Awake must see them and find its siblings.
    int seenValue = -1;
    // The results are declared outside the scope because the handler captures them by reference
    // and runs only when the scope closes.
    bool foundSelf = false;
    std::size_t foundByType = 0;
    {
        engine::ConstructionScope scope;
        GameObject& a = Make("A");
        Recording* r = a.AddComponent<Recording>();
        r->onAwake = [&](Recording& self) {
            seenValue = self.value;
            foundSelf = self.GetComponent<Recording>() == &self;
            foundByType = engine::Object::FindObjectsOfType<Recording>().size();
        };
        // Set after AddComponent has returned, yet Awake sees 7, because it is held until the end
        // of the scope.
        r->value = 7;
        // Added last, but already counted by A's Awake: the two found show that all components of
        // the scope exist before the first Awake runs.
        Make("B").AddComponent<Recording>();
    }
    EXPECT_EQ(seenValue, 7);
    EXPECT_TRUE(foundSelf);
    EXPECT_EQ(foundByType, 2u);

    // Outside a scope the component is findable from its own Awake too.
    struct Probe : engine::Behaviour {
        bool found = false;
        // Runs inside AddComponent, so the result can be read from the returned pointer straight
        // away.
        void Awake() override { found = FindObjectOfType<Probe>() == this; }
    };
    EXPECT_TRUE(Make("P").AddComponent<Probe>()->found);
}

TEST_F(Lifecycle, ObjectsMadeDuringUpdateStartInTheNextFrame) {
    auto& spawner = MakeRecording("Spawner");
    // Keeps the spawner's own updates out of the log, leaving only the entries of the spawned
    // object.
    spawner.recordUpdates = false;
    spawner.onUpdate = [](Recording&) {
        // Spawns in exactly one frame. Frame 1 serves the spawner's Start, frame 2 makes the
        // object and frame 3 gives it Start, Update and LateUpdate.
        if (engine::Time::frameCount() == 2) MakeRecording("Spawned");
    };
    Frames(1);
    TakeCalls();
    Frames(2);
    // Frame 2 made it (Awake/OnEnable inside the Update); LateUpdate waits for Start in frame 3.
    EXPECT_EQ(TakeCalls(),
              (Strings{"Spawned.Awake", "Spawned.OnEnable", "Spawned.Start", "Spawned.Update", "Spawned.LateUpdate"}));
}

// Records one whole frame with a listener at each point: hooks, callbacks, two routines, a scene
// load and a destruction. When a stage is added or moved, the expected list at the end is the
// place that must follow.
TEST_F(Lifecycle, FrameStagesRunInOrder) {
    struct Stages : engine::Behaviour {
        void Start() override { Calls().push_back("Start"); }
        void FixedUpdate() override { Calls().push_back("FixedUpdate"); }
        void Update() override { Calls().push_back("Update"); }
        void LateUpdate() override { Calls().push_back("LateUpdate"); }
        engine::Routine Next() {
            // Each pass waits before it records, so the frame under test yields a single entry per
            // routine.
            for (;;) {
                co_await engine::NextFrame();
                Calls().push_back("routine");
            }
        }
        engine::Routine End() {
            for (;;) {
                co_await engine::EndOfFrame();
                Calls().push_back("end of frame routine");
            }
        }
        void OnDestroy() override { Calls().push_back("destroyed"); }
    };
    // Registered out of order on purpose, with EndOfFrame first, so that a log in stage order can
    // only come from the stages and not from the order of registration.
    const std::pair<FrameStage, const char*> hooks[] = {
        {FrameStage::EndOfFrame, "EndOfFrame hook"},
        {FrameStage::Begin, "Begin hook"},
        {FrameStage::Input, "Input hook"},
        {FrameStage::FixedStep, "FixedStep hook"},
        {FrameStage::AfterUpdate, "AfterUpdate hook"},
        {FrameStage::Animation, "Animation hook"},
        {FrameStage::AfterLateUpdate, "AfterLateUpdate hook"},
    };
    std::vector<int> ids;
    for (const auto& [stage, label] : hooks) {
        ids.push_back(Engine::AddHook(stage, [label = std::string(label)] { Calls().push_back(label); }));
    }
    UseScenes({"S"}, [](const std::string&, engine::Scene&, std::string&) {
        Calls().push_back("scene built");
        return true;
    });
    auto* s = Make("A").AddComponent<Stages>();
    (void)s->StartRoutine(s->Next());
    (void)s->StartRoutine(s->End());
    Frames(1); // Start ran; the routines wait from here
    TakeCalls();
    // The load and the destruction are both requested between frames and carried out within the
    // next one: the scene is built after the Begin hook, while the component lives through every
    // stage and goes after the EndOfFrame hook.
    engine::SceneManager::LoadScene("S", engine::LoadSceneMode::Additive);
    engine::Object::Destroy(s);
    Frames(1);
    for (int id : ids)
        Engine::RemoveHook(id);
    EXPECT_EQ(TakeCalls(), (Strings{"Begin hook", "scene built", "Input hook", "FixedUpdate", "FixedStep hook", "Update",
                                    "AfterUpdate hook", "routine", "Animation hook", "LateUpdate", "AfterLateUpdate hook",
                                    "end of frame routine", "EndOfFrame hook", "destroyed"}));
}

// The rows share one engine without a reset, so fixed time left over from one row would count in
// the next. The uncapped rows use up whole steps of 0.02 s, and the capped one stands last; keep
// that in mind when adding a row.
TEST_F(Lifecycle, FixedStepsFollowScaledTimeWithACap) {
    int steps = 0;
    struct Fixed : engine::Behaviour {
        int* steps = nullptr;
        void FixedUpdate() override { ++*steps; }
    };
    // The pointer has to be set before the first frame, since FixedUpdate writes through it
    // unchecked.
    Make("F").AddComponent<Fixed>()->steps = &steps;
    Frames(1, 0.02f); // Start
    struct Case {
        const char* name;
        float scale;
        float dt;
        int frames;
        int expectedSteps;
    } cases[] = {
        {"one step per 0.02 s frame", 1.f, 0.02f, 5, 5},
        {"two half frames make a step", 1.f, 0.01f, 6, 3},
        {"time scale 0 runs none", 0.f, 0.02f, 5, 0},
        {"time scale 2 runs two per frame", 2.f, 0.02f, 3, 6},
        {"a long frame is capped", 1.f, 1.f, 1, engine::Time::maximumFixedSteps()},
    };
    // Steps follow frames * dt * scale / 0.02. Six frames of 0.01 s give 0.06 s and 3 steps; three
    // frames of 0.02 s at scale 2 give 0.12 s and 6 steps. The last row's 1 s would be 50 steps
    // without the cap.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Time::SetTimeScale(c.scale);
        steps = 0;
        Frames(c.frames, c.dt);
        EXPECT_EQ(steps, c.expectedSteps);
    }
}

// Two frames of 0.5 s bring both clocks to 1 s. The third, at scale 0, moves only the unscaled
// clock, to 1.5 s, but still counts as a frame; the deltas are those of that last frame.
TEST_F(Lifecycle, TimeFollowsTicksAndScale) {
    Frames(2, 0.5f);
    engine::Time::SetTimeScale(0.f);
    Frames(1, 0.5f);
    EXPECT_FLOAT_EQ(engine::Time::time(), 1.f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledTime(), 1.5f);
    EXPECT_FLOAT_EQ(engine::Time::realtimeSinceStartup(), 1.5f);
    EXPECT_FLOAT_EQ(engine::Time::deltaTime(), 0.f);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), 0.5f);
    EXPECT_EQ(engine::Time::frameCount(), 3);
    engine::LogCapture capture;
    // A negative scale is reported as an error and timeScale() still gives 0.
    engine::Time::SetTimeScale(-1.f);
    EXPECT_EQ(engine::Time::timeScale(), 0.f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "timeScale"));
}

TEST_F(Lifecycle, ExceptionInUpdateIsLoggedAndEndsOnlyThatCall) {
    MakeRecording("Bad");
    MakeRecording("Good");
    Frames(1);
    TakeCalls();
    // Installed after the first frame, so Start and one clean Update are behind it. The recorder
    // logs "Bad.Update" before it calls the handler, which is why the entry is there despite the
    // exception.
    GameObject::Find("Bad")->GetComponent<Recording>()->onUpdate = [](Recording&) {
        throw std::runtime_error("carrot overflow");
    };
    engine::LogCapture capture;
    Frames(2);
    // One error per frame: the behaviour stays enabled after throwing and is called again in the
    // next frame, its LateUpdate included.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 2u);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Update of 'Bad'"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "carrot overflow"));
    EXPECT_EQ(TakeCalls(), (Strings{"Bad.Update", "Good.Update", "Bad.LateUpdate", "Good.LateUpdate", "Bad.Update", "Good.Update",
                                    "Bad.LateUpdate", "Good.LateUpdate"}));
}

TEST_F(Lifecycle, GuardedCallsAndHooksLogAndGoOn) {
    engine::LogCapture capture;
    GameObject& go = Make("Fertiliser");
    // Guarded returns false when the call threw and true when it finished. The context object
    // supplies the name and type in the message; it may be null, as the second call shows.
    EXPECT_FALSE(engine::Guarded("button event", &go, [] { throw std::out_of_range("slot 9"); }));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Exception in button event of 'Fertiliser' (GameObject): slot 9"));
    EXPECT_TRUE(engine::Guarded("nothing", nullptr, [] {}));

    int calls = 0;
    const int id = Engine::AddHook(FrameStage::AfterUpdate, [&] {
        // Throws on the first call only. Reaching 2 shows that the hook stayed registered after
        // its exception, and staying at 2 after the third frame shows that RemoveHook took effect.
        if (++calls == 1) throw std::runtime_error("physics exploded");
    });
    Frames(2);
    Engine::RemoveHook(id);
    Frames(1);
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "AfterUpdate hook: physics exploded"));
}

TEST_F(Lifecycle, ExceptionInAwakeStillEnables) {
    engine::LogCapture capture;
    auto* r = Make("A").AddComponent<Recording>();
    (void)r;
    struct Thrower : engine::Behaviour {
        void Awake() override { throw std::logic_error("no save"); }
    };
    // Awake throws inside this call, yet the pointer comes back, awake counts as called and Start
    // follows in the next frame.
    auto* t = Make("T").AddComponent<Thrower>();
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Awake of 'T'"));
    EXPECT_TRUE(t->awakeCalled());
    Frames(1);
    EXPECT_TRUE(t->startCalled());
}

TEST_F(Lifecycle, StructuralChangesDuringCallbacksAreSafe) {
    // Update destroys, deactivates and creates objects while the frame walks its list.
    auto& a = MakeRecording("A");
    auto& b = MakeRecording("B");
    MakeRecording("C");
    Frames(1);
    TakeCalls();
    // A runs first, so B loses its Update of this same frame, while C, whose destruction is only
    // queued, keeps both its updates. D wakes at once but has to wait a frame for Start. The
    // handler acts on every call, so the test runs just one frame with it.
    a.onUpdate = [&](Recording&) {
        b.gameObject().SetActive(false);
        engine::Object::DestroyImmediate(GameObject::Find("C")); // refused here: deferred
        MakeRecording("D");
    };
    engine::LogCapture capture;
    Frames(1);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "DestroyImmediate"));
    EXPECT_EQ(TakeCalls(), (Strings{"A.Update", "B.OnDisable", "D.Awake", "D.OnEnable", "C.Update", "A.LateUpdate",
                                    "C.LateUpdate", "C.OnDisable", "C.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyWithDelayUsesScaledTime) {
    GameObject& a = Make("A");
    engine::Ref<GameObject> ref(a);
    engine::Object::Destroy(a, 0.1f);
    engine::Time::SetTimeScale(0.f);
    // Ten frames at scale 0 use up none of the delay, and the object is not even marked as
    // pending.
    Frames(10);
    EXPECT_TRUE(ref);
    EXPECT_FALSE(ref->IsPendingDestroy());
    engine::Time::SetTimeScale(1.f);
    // Four running frames are still short of 0.1 s; the fifth gets there and empties the Ref.
    Frames(4);
    EXPECT_TRUE(ref);
    Frames(1);
    EXPECT_FALSE(ref);
}

TEST_F(Lifecycle, ResetDestroysEverythingAndRunsStaticsResets) {
    int resets = 0;
    const int id = engine::Statics::Register([&] { ++resets; }, "test counter");
    auto& kept = MakeRecording("Kept");
    // Protects the object from scene changes but not from Reset, which takes it after the objects
    // of the scene.
    engine::Object::DontDestroyOnLoad(kept.gameObject());
    auto& p = MakeRecording("P");
    MakeRecording("C", &p.gameObject());
    Make("Inactive", nullptr, false).AddComponent<Recording>();
    Frames(1);
    TakeCalls();
    Engine::Reset();
    // The callback holds a reference to the local counter, so it must be gone before the test
    // returns; a later Reset would otherwise write to a dead variable.
    engine::Statics::Unregister(id);
    EXPECT_EQ(resets, 1);
    // The inactive object never woke and so has no entry here, though LiveCount shows that it is
    // gone as well.
    EXPECT_EQ(TakeCalls(),
              (Strings{"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy", "Kept.OnDisable", "Kept.OnDestroy"}));
    EXPECT_EQ(engine::ObjectTable::LiveCount(), 0u);
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_EQ(engine::SceneManager::sceneCount(), 1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "Untitled");
}

TEST_F(Lifecycle, ApplicationMessagesReachActiveEnabledBehaviours) {
    MakeRecording("A");
    Make("Off", nullptr, false).AddComponent<Recording>();
    auto& disabled = MakeRecording("Disabled");
    disabled.SetEnabled(false);
    // Drops the entries from creating and disabling the objects. No frame runs afterwards: the
    // messages are delivered within the Send calls.
    TakeCalls();
    Engine::SendApplicationPause(true);
    Engine::SendApplicationPause(false);
    Engine::SendApplicationQuit();
    EXPECT_EQ(TakeCalls(), (Strings{"A.Pause", "A.Resume", "A.Quit"}));
}

} // namespace
