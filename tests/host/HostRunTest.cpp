// Scripted host runs, in-process through the host API: a small content folder with a camera and
// two tappable objects, scripts that tap, wait, move the clock and check fields, and the failures
// a script can meet.

#include "host/Host.h"
#include "host/Script.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "support/HostScriptFixture.h"

#include <atomic>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <thread>
#include <unistd.h>

namespace {

// Counts taps that end on its own collider, and the application messages it receives.
class TapCounter : public engine::Behaviour {
  public:
    int taps = 0;
    int pauses = 0;
    int resumes = 0;
    int quits = 0;
    int backs = 0;
    // A list with known contents, so that scripts can read it whole and set one entry by index.
    std::vector<int> marks{0, 0, 0};

    // The names given here are the ones scene files and scripts use, and error messages list them
    // in this order. ScriptErrorsExitTwoNamingTheLine spells out the whole list, so a new or moved
    // field changes the text it expects.
    template <class V> void Reflect(V& v) {
        v.Field("taps", taps);
        v.Field("pauses", pauses);
        v.Field("resumes", resumes);
        v.Field("quits", quits);
        v.Field("backs", backs);
        v.Field("marks", marks);
    }
    // Only methods named here can be reached by a script's call or by a button's bound call. The
    // three cover an int argument, a text argument and none, and the error for an unknown method
    // lists them in this order.
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Add", &TapCounter::Add);
        m.Method("Say", &TapCounter::Say);
        m.Method("Reset", &TapCounter::Reset);
    }
    void Add(int n) { taps += n; }
    // Goes through the engine's log, so a script run shows it as an [info] line that starts with
    // the object's name.
    void Say(std::string text) { engine::Log::Info(name() + " says " + text); }
    void Reset() { taps = 0; }

    // Every TapCounter looks at every touch, and the collider under the touch decides which one
    // counts it. That is how a tap on the carrot leaves the stone at 0.
    void Update() override {
        if (engine::Input::GetKeyDown(engine::Key::Back)) ++backs;
        const engine::Camera* camera = engine::Camera::main();
        for (int i = 0; i < engine::Input::touchCount(); ++i) {
            const engine::Touch t = engine::Input::GetTouch(i);
            // Counting at the Ended phase makes one tap one count, however many frames the touch
            // lasts. The scenes written to Other.json have no camera, so the pointer has to be
            // checked before it is used.
            if (t.phase != engine::TouchPhase::Ended || !camera) continue;
            // The depth of 10 is the distance from the camera, which stands at z -10, to the
            // objects at z 0.
            const engine::Vector3 world = camera->ScreenToWorldPoint({t.position.x, t.position.y, 10.f});
            if (engine::Physics2D::OverlapPoint({world.x, world.y}) == GetComponent<engine::Collider2D>()) ++taps;
        }
    }
    // The conditional yields the chosen counter itself, not a copy, so the increment lands in the
    // field.
    void OnApplicationPause(bool paused) override { ++(paused ? pauses : resumes); }
    void OnApplicationQuit() override { ++quits; }
};

// A component the host knows nothing of: registered like any game component, with nested
// records and lists, a record without a stored type name, a reference and an event.
class Burrow : public engine::Behaviour {
  public:
    struct Room {
        // The name that error messages give for this record: an unknown field is reported as not
        // being in Burrow+Room.
        static constexpr engine::RecordInfo kRecord{"Burrow+Room", engine::RecordKind::Struct};
        std::string name;
        engine::List<int> beds;
        template <class V> void Reflect(V& v) {
            v.Field("name", name);
            v.Field("beds", beds);
        }
    };
    // Has no kRecord on purpose of the test: an unknown field in it is reported as being in "a
    // record".
    struct Door {
        bool open = false;
        engine::Vector2 at;
        template <class V> void Reflect(V& v) {
            v.Field("open", open);
            v.Field("at", at);
        }
    };
    std::vector<Room> rooms;
    Door door;
    // Scripts can read this and see the object's path, but setting it is refused.
    engine::Ref<engine::GameObject> neighbour;
    engine::Event onVisit;

    template <class V> void Reflect(V& v) {
        v.Field("rooms", rooms);
        v.Field("door", door);
        v.Field("neighbour", neighbour);
        v.Field("onVisit", onVisit);
    }
};

} // namespace

// Registration is what lets a scene file's "type" and a script's component path find these classes
// by name. It stands outside the unnamed namespace that holds the classes.
NIBU_COMPONENT(TapCounter);
NIBU_COMPONENT(Burrow);

namespace host {
namespace {

namespace fs = std::filesystem;

// Tap is listed first and is the scene that starts when the options name none. The error for an
// unknown scene prints this list in the same order.
constexpr const char* kProject = R"({"scenes": ["Tap", "Other"], "tags": ["MainCamera"], "layers": {"5": "UI", "8": "World"}})";
// The carrot and the stone lie far enough apart that a tap on one cannot touch the other: the
// carrot's box spans x 1.5 to 2.5, the stone's circle x -2.5 to -1.5. The rest serves single
// cases: Hidden is inactive, Main Camera has no collider, Title has no button, Locked is not
// interactable, and Add has a bound call that gives the carrot 10 taps.
constexpr const char* kTapScene = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "fields": {"orthographicSize": 5}}]},
  {"name": "World", "children": [
    {"name": "Carrot", "transform": {"position": [2, -1, 0]},
     "components": [{"type": "BoxCollider2D", "fields": {"size": [1, 1]}}, {"type": "TapCounter"}]},
    {"name": "Stone", "transform": {"position": [-2, 1, 0]},
     "components": [{"type": "CircleCollider2D", "fields": {"radius": 0.5}}, {"type": "TapCounter"}]},
    {"name": "Hidden", "active": false, "components": [{"type": "BoxCollider2D"}]}
  ]},
  {"name": "Canvas", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "Carrot patch"}}]},
    {"name": "Add", "components": [{"type": "RectTransform"}, {"type": "Image"},
      {"type": "Button", "fields": {"onClick": [{"target": "World/Carrot", "component": "TapCounter", "method": "Add", "argument": 10}]}}],
     "children": [{"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "Add ten"}}]}]},
    {"name": "Locked", "components": [{"type": "RectTransform", "fields": {"anchoredPosition": [0, -200]}}, {"type": "Image"}, {"type": "Button", "fields": {"interactable": false}}]}
  ]}
]})";
constexpr const char* kOtherScene = R"({"objects": [{"name": "Only"}]})";

// Gives each test a content folder of its own with the two small scenes. Tests may overwrite a
// scene file or change options_ before calling Run, and such changes hold for the later runs of
// the same test.
class HostRun : public ScriptFixture {
  protected:
    void SetUp() override {
        // PreferencesPersistInTheDataFolderAndSeedsAreSet compares the generators with this same
        // 7, so the two have to change together.
        MakeFolder(7);
        Write("content/project.json", kProject);
        Write("content/scenes/Tap.json", kTapScene);
        Write("content/scenes/Other.json", kOtherScene);
    }
};

// Frames must pass after a tap before its count is checked, because TapCounter sees the touch in
// Update. A click on a button calls its bound method without counting as a tap on the carrot: 1
// tap and the button's 10 make 11.
TEST_F(HostRun, TapsAnObjectThroughTheCameraAndChecksItsField) {
    const int status = Run(R"nibu(# a tap lands on the carrot only
expect component World/Carrot TapCounter taps == 0
tap Carrot
frames 2
expect component World/Carrot TapCounter taps == 1
expect component World/Stone TapCounter taps == 0
tap Stone
tap Stone
frames 4
get component World/Stone TapCounter taps
get component World/Carrot TapCounter marks
get component World/Stone CircleCollider2D
set component World/Carrot TapCounter marks[1] 5
expect component World/Carrot TapCounter marks[1] == 5
get component Canvas/Add Button onClick
click Canvas/Add
expect component World/Carrot TapCounter taps == 11
)nibu");
    EXPECT_EQ(status, Host::kExitOk) << out_;
    EXPECT_TRUE(Printed("component World/Stone TapCounter taps = 2\n")) << out_;
    EXPECT_TRUE(Printed("component World/Carrot TapCounter marks = [0, 0, 0]\n")) << out_;
    EXPECT_TRUE(Printed("component World/Stone CircleCollider2D = {isTrigger: false, offset: (0, 0), radius: 0.5}\n")) << out_;
    EXPECT_TRUE(Printed("component Canvas/Add Button onClick = [World/Carrot:TapCounter.Add(10)]\n")) << out_;
    // The five are the script's expect lines; get, set, tap and click are not counted.
    EXPECT_TRUE(out_.ends_with("5 passed, 0 failed\n")) << out_;
}

// A component's enum field compares by its number as well as its name, as a record's does.
TEST_F(HostRun, AComponentsEnumFieldComparesByNumberOrByName) {
    const int status = Run(R"nibu(get component Canvas Canvas renderMode
expect component Canvas Canvas renderMode == ScreenSpaceOverlay
expect component Canvas Canvas renderMode == 0
set component Canvas Canvas renderMode 2
expect component Canvas Canvas renderMode == WorldSpace
expect component Canvas Canvas renderMode == 2
expect component Canvas Canvas renderMode == 1
)nibu");
    // The last line of the script is meant to fail, to show that the message gives the actual
    // value both by name and by number.
    EXPECT_EQ(status, Host::kExitFailed) << out_;
    EXPECT_TRUE(Printed("component Canvas Canvas renderMode = ScreenSpaceOverlay\n")) << out_;
    EXPECT_TRUE(Printed("expect failed: component Canvas Canvas renderMode == 1 (expected == 1, actual WorldSpace (2))")) << out_;
    EXPECT_TRUE(out_.ends_with("4 passed, 1 failed\n")) << out_;
}

// Burrow is known to the host only through its registration and its Reflect, so each path here is
// resolved from those alone, through lists, nested records, a reference and an event.
TEST_F(HostRun, AnyRegisteredComponentsFieldsAreReachableByPath) {
    Write("content/scenes/Other.json", R"({"objects": [
  {"name": "Hill", "components": [{"type": "Burrow", "fields": {
    "rooms": [{"name": "hall", "beds": [1]}, {"name": "nest", "beds": [2, 0]}],
    "neighbour": "Field",
    "onVisit": [{"target": "Field", "component": "TapCounter", "method": "Add", "argument": 2}]}}]},
  {"name": "Field", "components": [{"type": "TapCounter"}]}
]})");
    options_.scene = "Other";
    const int status = Run(R"nibu(get component Hill Burrow rooms[1]
set component Hill Burrow rooms[1].beds[1] 3
expect component Hill Burrow rooms[1].beds[1] == 3
set component Hill Burrow rooms[0].name cellar
set component Hill Burrow door.open true
set component Hill Burrow door.at "(1, 2)"
get component Hill Burrow neighbour
get component Hill Burrow onVisit
get component Hill Burrow
)nibu");
    EXPECT_EQ(status, Host::kExitOk) << out_;
    EXPECT_TRUE(Printed("component Hill Burrow rooms[1] = {name: \"nest\", beds: [2, 0]}\n")) << out_;
    EXPECT_TRUE(Printed("component Hill Burrow neighbour = Field\n")) << out_;
    EXPECT_TRUE(Printed("component Hill Burrow onVisit = [Field:TapCounter.Add(2)]\n")) << out_;
    // Printing the whole component after the sets shows that they changed only what they named:
    // the nest's second bed went from 0 to 3 while its first stayed 2, and the hall became the
    // cellar with its bed untouched.
    EXPECT_TRUE(Printed("component Hill Burrow = {rooms: [{name: \"cellar\", beds: [1]}, {name: \"nest\", beds: [2, 3]}], "
                        "door: {open: true, at: (1, 2)}, neighbour: Field, onVisit: [Field:TapCounter.Add(2)]}\n"))
        << out_;
    // The scene is still loaded after Run returns, so the test can look at the real object and not
    // only at what the script printed.
    const engine::GameObject* hill = engine::GameObject::FindByPath("Hill");
    ASSERT_NE(hill, nullptr);
    const Burrow* burrow = hill->GetComponent<Burrow>();
    EXPECT_EQ(burrow->rooms[1].beds, (std::vector<int>{2, 3}));
    EXPECT_TRUE(burrow->door.open);

    struct Case {
        const char* script;
        const char* message;
    };
    // Three kinds of refusal: a field that does not exist, at the top level or inside a record; an
    // index past the end, where rooms[2] fails because the valid ones are 0 and 1; and values that
    // can be read but not set.
    const Case cases[] = {
        {"get component Hill Burrow tunnels\n",
         "test.nibu:1: error: component Hill Burrow: no field 'tunnels' in Burrow (fields: rooms, door, neighbour, onVisit)"},
        {"set component Hill Burrow rooms[0].size 4\n",
         "test.nibu:1: error: component Hill Burrow: rooms[0]: no field 'size' in Burrow+Room (fields: name, beds)"},
        {"get component Hill Burrow door.shut\n",
         "error: component Hill Burrow: door: no field 'shut' in a record (fields: open, at)"},
        {"set component Hill Burrow rooms[2].name x\n", "rooms[2] is out of range: rooms has 2 entries"},
        {"set component Hill Burrow neighbour Hill\n", "neighbour: a reference to an object or component is read-only"},
        {"set component Hill Burrow onVisit x\n", "onVisit: an event's bound calls are read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        // Each case is a run of its own, since an error ends the script.
        EXPECT_EQ(Run(c.script), Host::kExitError);
        EXPECT_TRUE(Printed(c.message)) << out_;
    }
}

TEST_F(HostRun, FailingExpectationExitsOneAndNamesLineExpressionExpectedAndActual) {
    const int status = Run("frames 3\n"
                           "expect time.frameCount == 4\n" // the loading frame, then three
                           "expect time.frameCount == 99\n"
                           "expect object World/Carrot position contains \"(3,\"\n"
                           "expect object World/Carrot active == true\n");
    EXPECT_EQ(status, Host::kExitFailed);
    EXPECT_TRUE(Printed("test.nibu:3: expect failed: time.frameCount == 99 (expected == 99, actual 4)\n")) << out_;
    EXPECT_TRUE(Printed("test.nibu:4: expect failed: object World/Carrot position contains \"(3,\" "
                        "(expected contains \"(3,\", actual \"(2, -1, 0)\")\n"))
        << out_;
    EXPECT_TRUE(out_.ends_with("2 passed, 2 failed\n")) << out_; // the script went on after a failure
}

// Covers errors found while the script is read, such as an unknown verb, and errors met while a
// line runs, such as an object that is not there. Both give the same status and name the line.
TEST_F(HostRun, ScriptErrorsExitTwoNamingTheLine) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"frames 1\ntapp Carrot\nwait soon\n", "test.nibu:2: error: unknown verb 'tapp'"},
        {"frames 1\ntapp Carrot\nwait soon\n", "test.nibu:3: error: wait: expected a positive duration"},
        {"get nothing.here\n", "test.nibu:1: error: unknown expression root 'nothing'"},
        {"tap Nobody\n", "test.nibu:1: error: tap Nobody: no object 'Nobody' in the loaded scenes"},
        {"tap Hidden\n", "test.nibu:1: error: tap Hidden: 'Hidden' is not active"},
        {"tap \"Main Camera\"\n", "test.nibu:1: error: tap Main Camera: it has no 2D collider"},
        {"set time.frameCount 3\n", "test.nibu:1: error: time: only time.timeScale can be set"},
        {"get component World/Carrot TapCounter tapz\n", "error: component World/Carrot TapCounter: no field 'tapz' in "
                                                         "TapCounter (fields: taps, pauses, resumes, quits, backs, marks)"},
        {"get component World/Carrot Camera orthographicSize\n", "error: component: 'World/Carrot' has no Camera"},
        {"set component World/Carrot TapCounter taps lots\n",
         "error: component World/Carrot TapCounter: taps: expected a whole number"},
        {"call World/Carrot TapCounter Feed\n", "TapCounter has no callable method 'Feed' (methods: Add, Say, Reset)"},
        {"call World/Carrot TapCounter Add\n", "Add takes an int: give it after the method"},
        {"call World/Carrot TapCounter Add many\n", "Add: expected a whole number"},
        {"set object World/Carrot active maybe\n", "object World/Carrot active: expected true or false, got 'maybe'"},
        {"click Canvas/Locked\n", "test.nibu:1: error: click Canvas/Locked: 'Canvas/Locked' is not interactable"},
        {"click Canvas/Title\n", "test.nibu:1: error: click Canvas/Title: 'Canvas/Title' has no Button"},
        {"sdk login maybe\n", "test.nibu:1: error: sdk: expected login ok|fail; found 'login maybe'"},
        {"store pay ok\n", "test.nibu:1: error: store: this host has no app store stand-in, so store answers cannot be scripted"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(Run(c.script), Host::kExitError);
        EXPECT_TRUE(Printed(c.message)) << out_;
        // The summary is printed even when the script stops with an error.
        EXPECT_TRUE(out_.ends_with("0 passed, 0 failed\n")) << out_;
    }
    // Nothing after the error runs.
    EXPECT_EQ(Run("frames 2\nget object Nobody active\nframes 5\nexpect time.frameCount == 3\n"), Host::kExitError);
    EXPECT_FALSE(Printed("expect failed")) << out_;
}

// Waiting runs frames and moves the clock with them, while the clock verb moves the clock alone.
// So 1.5 s gives 90 frames, which with the loading frame makes 91, and the count is still 91 after
// the clock jumps 90 minutes.
TEST_F(HostRun, WaitsAndClockMovesKeepTheDeviceClockExact) {
    const int status = Run(R"nibu(expect clock == 2026-12-27T08:30:00
wait 1.5s
get clock
expect time.frameCount == 91
clock +90m
get clock
expect time.frameCount == 91
wait 3m
get clock
clock -3m
clock +3d
get clock
clock 2027-01-01T00:00:00
get clock
set clock 2026-06-01T12:00:00
get clock
)nibu");
    EXPECT_EQ(status, Host::kExitOk) << out_;
    EXPECT_TRUE(Printed("clock = 2026-12-27T08:30:01.5\n")) << out_;
    EXPECT_TRUE(Printed("clock = 2026-12-27T10:00:01.5\n")) << out_;
    EXPECT_TRUE(Printed("clock = 2026-12-27T10:03:01.5\n")) << out_; // 10800 frames, and no drift
    // Going back 3 minutes takes 10:03:01.5 to 10:00:01.5, then 3 days lead from the 27th to the
    // 30th. The half second from the first wait survives every relative move, and only an absolute
    // time drops it.
    EXPECT_TRUE(Printed("clock = 2026-12-30T10:00:01.5\n")) << out_;
    EXPECT_TRUE(Printed("clock = 2027-01-01T00:00:00\n")) << out_;
    EXPECT_TRUE(Printed("clock = 2026-06-01T12:00:00\n")) << out_;
}

// The key is followed by two frames but may count once only, since GetKeyDown is true just in the
// frame where the key goes down. The last expectation is false by design and would be counted as
// failed if quit did not end the script.
TEST_F(HostRun, ApplicationMessagesMethodsAndTheLog) {
    const int status = Run(R"nibu(pause
resume
pause
resume
expect component World/Carrot TapCounter pauses == 2
expect component World/Carrot TapCounter resumes == 2
call World/Carrot TapCounter Add 5
call World/Carrot TapCounter Say "hello there"
expect component World/Carrot TapCounter taps == 5
key back
frames 2
expect component World/Stone TapCounter backs == 1
quit
expect component World/Carrot TapCounter taps == 99
)nibu");
    EXPECT_EQ(status, Host::kExitOk) << out_;
    EXPECT_TRUE(Printed("[info] Carrot says hello there\n")) << out_;
    EXPECT_TRUE(out_.ends_with("4 passed, 0 failed\n")) << out_; // nothing after quit ran
    const engine::GameObject* carrot = engine::GameObject::FindByPath("World/Carrot");
    ASSERT_NE(carrot, nullptr);
    // The quit message must arrive exactly once, not again when the host finishes.
    EXPECT_EQ(carrot->GetComponent<TapCounter>()->quits, 1);
}

// A position can be set whole or by one coordinate. Giving only x and y leaves z at 0, and setting
// y to 1.5 afterwards keeps the x of 3.
TEST_F(HostRun, ObjectsAndTheScreen) {
    const int status = Run(R"nibu(get object World/Carrot position
set object World/Carrot position "(3, 4)"
get object World/Carrot position.x
set object World/Carrot position.y 1.5
get object World/Carrot position
set object World/Stone active false
get object World/Stone active
get object World/Stone activeInHierarchy
screen
expect screen contains "World/Carrot at (3, 1.5, 0)"
)nibu");
    EXPECT_EQ(status, Host::kExitOk) << out_;
    EXPECT_TRUE(Printed("object World/Carrot position = (2, -1, 0)\n")) << out_;
    EXPECT_TRUE(Printed("object World/Carrot position.x = 3\n")) << out_;
    EXPECT_TRUE(Printed("object World/Carrot position = (3, 1.5, 0)\n")) << out_;
    EXPECT_TRUE(Printed("object World/Stone active = false\n")) << out_;
    EXPECT_TRUE(Printed("scenes: Tap (active)\nworld:\n")) << out_;
    EXPECT_FALSE(Printed("World/Stone at")) << out_; // inactive objects are not shown
    EXPECT_FALSE(Printed("World/Hidden at")) << out_;
    EXPECT_FALSE(Printed("Canvas/Title at")) << out_; // UI objects are on pages, not in the world
    // A button is labelled with the text found on its child, as Add shows. Locked has no text
    // below it, so it is listed by its path alone.
    EXPECT_TRUE(Printed("pages:\n"
                        "  Canvas\n"
                        "    label Canvas/Title: \"Carrot patch\"\n"
                        "    button Canvas/Add: \"Add ten\"\n"
                        "    button Canvas/Locked (not interactable)\n"))
        << out_;
}

// The three problems are tried one after another on the same options_, so each one is cleared
// before the next. Otherwise the earlier error would be the one reported.
TEST_F(HostRun, StartSceneAndContentProblemsExitTwo) {
    options_.scene = "Other";
    EXPECT_EQ(Run("expect object Only active == true\n"), Host::kExitOk) << out_;

    options_.scene = "Missing";
    EXPECT_EQ(Run("frames 1\n"), Host::kExitError);
    EXPECT_TRUE(Printed("no scene 'Missing' in the build list (scenes: Tap, Other)")) << out_;

    // With no scene named the host goes back to the first in the list, Tap, which the last part of
    // the test overwrites.
    options_.scene.clear();
    options_.timeZone = "Nowhere/Atlantis";
    EXPECT_EQ(Run("frames 1\n"), Host::kExitError);
    EXPECT_TRUE(Printed("--tz: unknown time zone 'Nowhere/Atlantis'")) << out_;

    options_.timeZone.clear();
    // The scene file itself is valid JSON; it is the component type that nobody registered. The
    // message points into the file by position: object 0, its component 0.
    Write("content/scenes/Tap.json", R"({"objects": [{"name": "A", "components": [{"type": "NoSuchThing"}]}]})");
    EXPECT_EQ(Run("frames 1\n"), Host::kExitError);
    EXPECT_TRUE(Printed("the scene Tap has content errors; it is not started")) << out_;
    EXPECT_TRUE(Printed("Tap.json: /objects/0/components/0")) << out_;
}

// Takes the lines that the check command prints and requires a start on the same folder to print
// the very same ones, so that both ways report content problems alike.
TEST_F(HostRun, BrokenContentIsReportedByCheckContentAndRefusedAtStartWithTheSameMessages) {
    const std::string broken = std::string(NIBU_TEST_DATA_DIR) + "/content-broken";
    std::ostringstream check;
    EXPECT_EQ(CheckContentCommand(broken, check), Host::kExitError);
    std::vector<std::string> lines;
    std::istringstream in(check.str());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    ASSERT_EQ(lines.size(), 4u) << check.str();
    // The closing count belongs to the check command only. It is taken off here so that lines
    // holds just the three problems, in the order of the array below.
    EXPECT_EQ(lines.back(), "3 content errors");
    lines.pop_back();
    const char* problems[] = {"unknown component type 'NoSuchComponent'", "expected a number, found a string",
                              "reference 'World/Rabbit' not found"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_TRUE(lines[i].starts_with(broken + "/scenes/Broken.json: /objects/0/children/")) << lines[i];
        EXPECT_NE(lines[i].find(problems[i]), std::string::npos) << lines[i];
    }

    options_.contentDir = broken;
    EXPECT_EQ(Run("frames 1\n"), Host::kExitError);
    std::string expected;
    for (const std::string& line : lines)
        expected += line + "\n";
    // The problems must come first and unchanged, followed by the refusal to start. The paths
    // match because both ways are given the same folder string.
    EXPECT_TRUE(out_.starts_with(expected + "nibu: the scene Broken has content errors; it is not started\n")) << out_;
}

// The second run has to find what the first one set, including that level was set twice and the
// later 4 won. Its last line tries to put 2.5 into an integer, which is an error, so the three
// expectations before it still count as passed.
TEST_F(HostRun, PreferencesPersistInTheDataFolderAndSeedsAreSet) {
    EXPECT_EQ(Run(R"nibu(expect pref.volume == null
set pref.volume 0.5
set pref.level 3
set pref.name "Nibu the rabbit"
set pref.level 4
get pref.level
)nibu"),
              Host::kExitOk)
        << out_;
    EXPECT_TRUE(Printed("pref.level = 4\n")) << out_;
    EXPECT_TRUE(fs::exists(root_ / "data" / "prefs.json")); // flushed when the host finished

    EXPECT_EQ(Run(R"nibu(expect pref.volume == 0.5
expect pref.level == 4
expect pref.name == "Nibu the rabbit"
set pref.level 2.5
)nibu"),
              Host::kExitError);
    EXPECT_TRUE(Printed("test.nibu:4: error: pref.level holds an integer: expected a whole number")) << out_;
    EXPECT_TRUE(out_.ends_with("3 passed, 0 failed\n")) << out_;

    // The seed reaches both generators: the host leaves them where a fresh seed would.
    EXPECT_EQ(Run(""), Host::kExitOk);
    // This draw must come before InitState below, which resets the generator. The empty script
    // draws nothing itself, so the first value after the run equals the first value after seeding
    // with 7.
    const float afterHost = engine::Random::Value();
    engine::Random::InitState(7);
    EXPECT_EQ(afterHost, engine::Random::Value());
    EXPECT_EQ(engine::ShuffleRandom::SharedSeed(), 7);
}

// A key keeps the type the store holds for it, whatever its text looks like: a string "12" stays
// a string when set to 13, a float stays a float when set to a whole number.
TEST_F(HostRun, PreferencesKeepTheTypeTheStoreHolds) {
    fs::create_directories(root_ / "data");
    // Each value is stored with its type. The string "12" looks like a number and the float 1
    // looks like a whole number, which are the cases where guessing the type from the text would
    // go wrong. The float stored as "NaN" is printed as nan.
    Write("data/prefs.json", R"({"version": 1, "values": {"code": {"string": "12"}, "level": {"int": 5},
        "volume": {"float": 1}, "odd": {"float": "NaN"}}})");
    EXPECT_EQ(Run(R"nibu(expect pref.code == 12
expect pref.level == 5
expect pref.volume == 1
get pref.odd
set pref.code 13
set pref.volume 2
set pref.level 6
)nibu"),
              Host::kExitOk)
        << out_;
    EXPECT_TRUE(Printed("pref.odd = nan\n")) << out_;
    const auto code = engine::Prefs::Find("code");
    const auto volume = engine::Prefs::Find("volume");
    const auto level = engine::Prefs::Find("level");
    // Reading an empty optional is undefined, so the test stops here if a key is gone.
    ASSERT_TRUE(code && volume && level);
    // std::get throws when the variant holds another type, so these lines check the stored type as
    // well as the value.
    EXPECT_EQ(std::get<std::string>(*code), "13");
    EXPECT_EQ(std::get<float>(*volume), 2.f);
    EXPECT_EQ(std::get<int>(*level), 6);
}

// A record a subsystem might own, plugged in as the root "save".
struct SaveLike {
    static constexpr engine::RecordInfo kRecord{"SaveLike"};
    struct Item {
        static constexpr engine::RecordInfo kRecord{"SaveLike+Item"};
        std::string name;
        template <class V> void Reflect(V& v) { v.Field("name", name); }
    };
    int carrots = 3;
    // Two entries, so items[1] is the last one that can be read and items[2] gives the out of
    // range error.
    engine::List<Item> items{{{"hat"}, {"scarf"}}};
    template <class V> void Reflect(V& v) {
        v.Field("carrots", carrots);
        v.Field("items", items);
    }
};

// A root is a name that script expressions start with. Here "save" is pointed at a local record,
// and what the script sets must reach that record itself, not a copy.
TEST_F(HostRun, PluggedRootsReplaceTheBuiltInOnes) {
    SaveLike save;
    // The function hands out the address of a local variable, so the root must be taken out again
    // before save goes out of scope.
    Host::RegisterRoot("save", RecordRoot<SaveLike>("save", [&save] { return &save; }));
    const int status = Run(R"nibu(get save.items[1].name
set save.carrots 10
expect save.carrots == 10
get save
get save.items[2].name
)nibu");
    Host::UnregisterRoot("save"); // the next host puts the game's root back
    EXPECT_EQ(status, Host::kExitError);
    EXPECT_TRUE(Printed("save.items[1].name = scarf\n")) << out_;
    EXPECT_TRUE(Printed("save = {carrots: 10, items: [{name: \"hat\"}, {name: \"scarf\"}]}\n")) << out_;
    EXPECT_TRUE(Printed("test.nibu:5: error: save: items[2] is out of range: items has 2 entries")) << out_;
    EXPECT_EQ(save.carrots, 10);

    // The 10 set above went to the local record. This run reads the game's own record, where
    // carrots is 0.
    EXPECT_EQ(Run("get save.carrots\n"), Host::kExitOk) << out_;
    EXPECT_TRUE(Printed("save.carrots = 0\n")) << out_; // the live record of a scene with no game
}

// Play mode is fed through a pipe in place of a terminal. Unlike in a script run, a bad line is
// reported and the session goes on, so the unknown verb does not keep quit from being read or the
// status from being good.
TEST_F(HostRun, PlayReadsThePromptBetweenRealTimeFrames) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    options_.mode = Mode::Play;
    std::ostringstream out;
    int status = 0;
    {
        // The inner block ends the host's life before the output is read, so whatever it prints up
        // to then is in the stream.
        Host host(options_, out);
        // The lines arrive while frames run; `frames 3` holds the next line until they have passed.
        std::thread writer([fd = fds[1]] {
            // Frames follow real time here, so their number varies and the check asks for at least
            // 5 and not for an exact count.
            const std::string lines = "tap Carrot\nframes 3\nexpect component World/Carrot TapCounter taps == 1\n"
                                      "expect time.frameCount >= 5\nbogus\nquit\n";
            // Lets the host run some frames with nothing to read, so that the lines arrive in the
            // middle of play.
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            EXPECT_EQ(::write(fd, lines.data(), lines.size()), static_cast<ssize_t>(lines.size()));
            ::close(fd);
        });
        status = host.Play(fds[0]);
        // The thread must be joined before its object is destroyed, or the program would be
        // terminated.
        writer.join();
    }
    ::close(fds[0]);
    // Printed searches out_, which Run would normally fill; this test drives the host itself.
    out_ = out.str();
    EXPECT_EQ(status, Host::kExitOk) << out_;
    EXPECT_TRUE(Printed("error: unknown verb 'bogus'")) << out_;
    EXPECT_TRUE(out_.ends_with("2 passed, 0 failed\n")) << out_;
}

TEST(HostCommandLine, MainRunsHelpAndRefusesBadArguments) {
    std::ostringstream out, err;
    EXPECT_EQ(Main({"--help"}, out, err), 0);
    EXPECT_NE(out.str().find("nibu run FILE"), std::string::npos);
    EXPECT_NE(out.str().find("expect EXPR OP VALUE"), std::string::npos);
    // The verb list comes from the parser's table: every verb it knows has a help line, in order.
    std::optional<Command> command;
    std::string verbs;
    // An unknown verb is the way to get at the parser's list: the error text put into verbs ends
    // with "(verbs: first, second, ...)".
    ASSERT_FALSE(ParseLine("bogus", 1, command, verbs));
    const std::string help = out.str();
    std::size_t at = help.find("Script verbs");
    // The 8 skips the characters of "(verbs: ", so the stream starts at the first name. Splitting
    // at commas leaves a space before later names and the closing bracket on the last one, and
    // both are trimmed below.
    std::istringstream names(verbs.substr(verbs.find("(verbs: ") + 8));
    for (std::string name; std::getline(names, name, ',');) {
        if (name.front() == ' ') name.erase(0, 1);
        if (name.back() == ')') name.pop_back();
        SCOPED_TRACE(name);
        // The search starts where the previous verb was found, which is what checks the order. The
        // line break, two spaces and the space after the name keep a verb from matching inside
        // another line's text.
        const std::size_t line = help.find("\n  " + name + " ", at);
        EXPECT_NE(line, std::string::npos);
        // When a verb is not found the position stays where it was, so one gap does not make the
        // verbs after it fail too.
        at = line == std::string::npos ? at : line;
    }
    // A verb whose usage is too long for the column has its description on the next line, indented
    // to the same column, as for wait.
    const char* lines[] = {
        "\n  frames N              run N frames of 1/60 s\n",
        "\n  wait 1.5s | 200ms | 3m | 2h\n                        run frames of 1/60 s for that long\n",
        "\n  tap X Y               tap a screen point\n",
        "\n  pause                 the application goes to the background\n",
        "\n  store ...             an answer of the app store; this host has no store stand-in, so a\n"
        "                        script that gives one stops with an error\n\n",
    };
    for (const char* line : lines)
        EXPECT_NE(help.find(line), std::string::npos) << line << help;

    struct Case {
        std::vector<std::string> args;
        const char* error;
    };
    // Errors on the command line go to the error stream and give status 2. With two stray words
    // only the first has to be named.
    const Case cases[] = {
        {{}, "no command given"},
        {{"run"}, "run needs a script file"},
        {{"fly"}, "unknown command 'fly'"},
        {{"play", "--clock", "tomorrow"}, "--clock: expected a local date-time like 2026-12-27T08:30:00, got 'tomorrow'"},
        {{"play", "--seed", "x"}, "--seed: expected a whole number"},
        {{"play", "--colour", "red"}, "unknown option --colour"},
        {{"play", "--data"}, "--data needs a value"},
        {{"play", "extra", "words"}, "unexpected argument 'extra'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        std::ostringstream o, e;
        EXPECT_EQ(Main(c.args, o, e), 2);
        EXPECT_NE(e.str().find(c.error), std::string::npos) << e.str();
    }

    Options options;
    std::string error;
    // Options may stand before or after the command and take their value after = or as the next
    // argument. A lone "-" is taken as the script's name and not as an option.
    ASSERT_TRUE(ParseCommandLine({"--seed=12", "run", "-", "--tz", "UTC", "--scene", "Tap", "--data", "/tmp/d"}, options, error));
    EXPECT_EQ(options.mode, Mode::Run);
    EXPECT_EQ(options.script, "-");
    EXPECT_EQ(options.seed, 12);
    EXPECT_EQ(options.timeZone, "UTC");
    EXPECT_EQ(options.scene, "Tap");
    EXPECT_EQ(options.dataDir, "/tmp/d");
}

class HostSampleScripts : public gametest::GameFixture {};

// Goes through Main as the command line does, to check that the result of a script becomes the
// exit status: 0 when all checks pass, 1 when an expectation fails. Both scripts use the same data
// folder, the failing one after the other.
TEST_F(HostSampleScripts, RunOverTheSampleContent) {
    const fs::path data = TempDir() / "data";
    struct Case {
        const char* script;
        int status;
        const char* printed;
    };
    const Case cases[] = {
        {"smoke.nibu", 0, "passed, 0 failed\n"},
        {"failing.nibu", 1, "failing.nibu:6: expect failed: time.frameCount == 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::ostringstream out, err;
        const std::string file = std::string(NIBU_TEST_DATA_DIR) + "/scripts/" + c.script;
        EXPECT_EQ(Main({"run", file, "--data", data.string(), "--clock", "2026-12-27T08:30:00"}, out, err), c.status)
            << out.str() << err.str();
        EXPECT_NE(out.str().find(c.printed), std::string::npos) << out.str();
    }
}

} // namespace
} // namespace host
