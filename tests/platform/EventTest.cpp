/*
 * Tests how named methods on components are called from data: by events bound in scene JSON or in
 * code, by a direct call on an object, and by queued messages. Probe components list their methods
 * by name and append each call they receive to one shared list, which the tests compare with the
 * expected text and order. Binding mistakes in a scene must surface when it is checked, while
 * failures during a call must be logged without stopping the calls after them. The fixture resets
 * the engine and empties the list before each test, so nothing carries over.
 */
#include "platform/Event.h"

// Event fields sit in most component headers: Event.h leaves the JSON library to the sources that
// read content, so every includer does not compile it.
#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "platform/Event.h includes nlohmann/json.hpp"
#endif

#include "platform/ComponentRegistry.h"
#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Messages.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

using engine::ContentError;
using engine::ContentJson;

// Shared by the probe components and the listeners, so one list shows the order across objects. It
// outlives the engine's objects, which is why SetUp has to clear it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records every method call as "Object.Method(argument)".
class EventProbe : public engine::Behaviour {
  public:
    engine::Event onDone;

    // The name given here is the key under "fields" in the scene JSON, and it also appears in the
    // JSON path of a binding error.
    template <class V> void Reflect(V& v) { v.Field("onDone", onDone); }

    void Ping() { Record("Ping", ""); }
    void SetCount(int n) { Record("SetCount", std::to_string(n)); }
    void SetSpeed(float s) {
        char text[32];
        // %g drops trailing zeros, so 2 is recorded as "2" and 0.5 as "0.5"; std::to_string would
        // give "2.000000".
        std::snprintf(text, sizeof text, "%g", s);
        Record("SetSpeed", text);
    }
    void SetLabel(const std::string& text) { Record("SetLabel", text); }
    void SetFlag(bool flag) { Record("SetFlag", flag ? "true" : "false"); }
    void Follow(engine::GameObject* go) { Record("Follow", go ? go->name() : "null"); }
    void Pair(EventProbe* other) { Record("Pair", other ? other->gameObject().name() : "null"); }
    void PairRef(engine::Ref<EventProbe> other) { Record("PairRef", other ? other->gameObject().name() : "null"); }
    // Throws before anything is recorded, so this call leaves a trace only in the log.
    void Fail() { throw std::runtime_error("boom"); }
    // The text "again" sends one more message from inside the delivery. Its own text is "second",
    // which does not match, so the chain stops after one round.
    void OnMessage(std::string text) {
        Record("OnMessage", text);
        if (text == "again") engine::Messages::Send("Receiver", "OnMessage", "second");
    }
    void Poke() { Record("Poke", ""); }

    // The names listed here are what events and messages look up. A method missing from this list
    // cannot be reached by name, even if it is public.
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Ping", &EventProbe::Ping);
        m.Method("SetCount", &EventProbe::SetCount);
        m.Method("SetSpeed", &EventProbe::SetSpeed);
        m.Method("SetLabel", &EventProbe::SetLabel);
        m.Method("SetFlag", &EventProbe::SetFlag);
        m.Method("Follow", &EventProbe::Follow);
        m.Method("Pair", &EventProbe::Pair);
        m.Method("PairRef", &EventProbe::PairRef);
        m.Method("Fail", &EventProbe::Fail);
        m.Method("OnMessage", &EventProbe::OnMessage);
        m.Method("Poke", &EventProbe::Poke);
    }

  private:
    // Starts with the object's name, so the same method on two objects gives different entries.
    void Record(const char* method, const std::string& argument) {
        Calls().push_back(gameObject().name() + "." + method + "(" + argument + ")");
    }
};

// A second receiver of the same message, and one with an unrelated method of that name.
class EventEcho : public engine::Behaviour {
  public:
    void OnMessage(std::string text) { Calls().push_back(gameObject().name() + ".Echo(" + text + ")"); }
    template <class M> static void ReflectMethods(M& m) { m.Method("OnMessage", &EventEcho::OnMessage); }
};

// Lists OnMessage with an int parameter, so a text message must pass it by; "counter" in the list
// would mean it was called with the wrong type.
class EventCounter : public engine::Behaviour {
  public:
    void OnMessage(int) { Calls().push_back("counter"); }
    template <class M> static void ReflectMethods(M& m) { m.Method("OnMessage", &EventCounter::OnMessage); }
};

// Makes the types known by name, as the "type" and "component" strings in the scene JSON need.
NIBU_COMPONENT(EventProbe);
NIBU_COMPONENT(EventEcho);
NIBU_COMPONENT(EventCounter);

// Joins the loader's errors into the failure text of an assertion, one per line.
std::string Describe(const std::vector<ContentError>& errors) {
    std::string text;
    for (const auto& e : errors)
        text += "  " + e.ToString() + "\n";
    return text;
}

// Resets the engine on both sides of a test: before, so earlier state cannot leak in, and after,
// so this test's objects do not leak out.
class EventTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Engine::Reset();
        Calls().clear();
    }
    void TearDown() override { engine::Engine::Reset(); }

    // Pastes the given text into the JSON as the value of onDone, so it has to be a complete JSON
    // array. The order of the objects matters: Button comes first, which puts its event at
    // /objects/0/components/0/fields/onDone. Empty has no components and serves as the target that
    // lacks an EventProbe.
    static ContentJson SceneWithCalls(const std::string& calls) {
        return ContentJson::parse(R"({"objects": [
            {"name": "Button", "components": [{"type": "EventProbe", "fields": {"onDone": )" +
                                  calls + R"(}}]},
            {"name": "Nibu", "components": [{"type": "EventProbe"}]},
            {"name": "Empty"}
        ]})");
    }
};

TEST_F(EventTest, BoundCallsRunInOrderWithEachArgumentType) {
    // SetSpeed gets both 2 and 0.5, because a float parameter accepts a JSON integer too. The last
    // call targets Button itself, so an event may call back into the object that owns it.
    const auto doc = SceneWithCalls(R"([
        {"target": "Nibu", "component": "EventProbe", "method": "Ping"},
        {"target": "Nibu", "component": "EventProbe", "method": "SetCount", "argument": -3},
        {"target": "Nibu", "component": "EventProbe", "method": "SetSpeed", "argument": 2},
        {"target": "Nibu", "component": "EventProbe", "method": "SetSpeed", "argument": 0.5},
        {"target": "Nibu", "component": "EventProbe", "method": "SetLabel", "argument": "hi"},
        {"target": "Nibu", "component": "EventProbe", "method": "SetFlag", "argument": true},
        {"target": "Nibu", "component": "EventProbe", "method": "Follow", "argument": {"object": "Empty"}},
        {"target": "Nibu", "component": "EventProbe", "method": "Pair", "argument": {"object": "Button"}},
        {"target": "Button", "component": "EventProbe", "method": "PairRef", "argument": {"object": "Nibu"}}
    ])");
    std::vector<ContentError> errors;
    // An assertion rather than an expectation: if the build failed, Find below could give nothing
    // to read the component from.
    ASSERT_TRUE(engine::ContentLoader::BuildScene(doc, "events.json", errors, nullptr)) << Describe(errors);
    auto* button = engine::GameObject::Find("Button")->GetComponent<EventProbe>();
    ASSERT_EQ(button->onDone.calls().size(), 9u);
    EXPECT_EQ(button->onDone.calls()[0].targetPath, "Nibu");

    engine::LogCapture capture;
    button->onDone.Invoke();
    const std::vector<std::string> expected = {
        "Nibu.Ping()",        "Nibu.SetCount(-3)",  "Nibu.SetSpeed(2)",  "Nibu.SetSpeed(0.5)",   "Nibu.SetLabel(hi)",
        "Nibu.SetFlag(true)", "Nibu.Follow(Empty)", "Nibu.Pair(Button)", "Button.PairRef(Nibu)",
    };
    EXPECT_EQ(Calls(), expected);
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
}

TEST_F(EventTest, ARunTimeFailureIsLoggedAndTheNextCallRuns) {
    engine::GameObject& nibu = engine::GameObject::Create("Nibu");
    nibu.AddComponent<EventProbe>();
    engine::GameObject& gone = engine::GameObject::Create("Gone");
    gone.AddComponent<EventProbe>();

    // AddCall takes calls that cannot work, such as the unknown method "Nope"; the faults show
    // only in Invoke. Working Ping calls stand between the broken ones to prove that each failure
    // leaves the rest running.
    engine::Event event;
    event.AddCall(&nibu, "EventProbe", "Nope");
    event.AddCall(&nibu, "EventProbe", "Ping");
    event.AddCall(&nibu, "EventProbe", "Fail");
    event.AddCall(&nibu, "EventProbe", "Ping");
    event.AddCall(&nibu, "EventEcho", "OnMessage", std::string("x"));
    event.AddCall(&gone, "EventProbe", "Ping");
    event.AddCall(&nibu, "EventProbe", "SetCount", std::string("wrong type"));
    event.AddCall(&nibu, "EventProbe", "Ping");
    // The throwing listener is added first, so the second one shows that listeners are isolated
    // from each other as well.
    event.AddListener([] { throw std::runtime_error("listener broke"); });
    event.AddListener([] { Calls().push_back("listener"); });
    engine::Object::Destroy(&gone);
    // The tick lets the destruction take effect before Invoke, so the call bound to "Gone" finds
    // its target missing. The reference must not be used from here on.
    engine::Engine::Tick(0.f);

    engine::LogCapture capture;
    event.Invoke();
    // The three valid Ping calls in the order they were added, then the listener that did not
    // throw.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Nibu.Ping()", "Nibu.Ping()", "Nibu.Ping()", "listener"}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "EventProbe.Nope on 'Nibu': EventProbe has no method 'Nope'"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "boom"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "EventEcho.OnMessage on 'Nibu': the object has no EventEcho"));
    EXPECT_TRUE(
        capture.Contains(engine::LogLevel::Error, "EventProbe.Ping on 'Gone': the target object is missing or destroyed"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "EventProbe.SetCount on 'Nibu'"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "listener broke"));
    // Six failures, one error each: Nope, Fail, the absent EventEcho, the destroyed target, the
    // wrong argument type and the throwing listener.
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 6u);
}

TEST_F(EventTest, BindingErrorsAreFoundWhenTheSceneLoads) {
    struct Case {
        const char* call;
        // Empty when the argument itself is absent: there is no key to point at, so the error
        // names the whole call.
        const char* path; // below the call
        const char* expected;
    };
    // Each entry has a single fault. An integer parameter refuses 1.5 instead of rounding it, and
    // an argument for a method without parameters is an error here, although CallOnObject drops
    // it.
    const Case cases[] = {
        {R"({"target": "Nibu", "component": "EventProbe", "method": "Nope"})", "/method", "unknown method 'Nope' on EventProbe"},
        {R"({"target": "Nibu", "component": "Nope", "method": "Ping"})", "/component", "unknown component type 'Nope'"},
        {R"({"target": "Nibu", "component": "EventProbe"})", "/method", "expected a method name, found nothing"},
        {R"({"target": "Nibu", "component": "EventProbe", "method": "SetCount", "argument": "three"})", "/argument",
         "EventProbe.SetCount takes an int, found a string"},
        {R"({"target": "Nibu", "component": "EventProbe", "method": "SetCount", "argument": 1.5})", "/argument",
         "EventProbe.SetCount takes an int, found a number"},
        {R"({"target": "Nibu", "component": "EventProbe", "method": "SetCount"})", "",
         "EventProbe.SetCount takes an int, found no argument"},
        {R"({"target": "Nibu", "component": "EventProbe", "method": "Ping", "argument": 1})", "/argument",
         "EventProbe.Ping takes no argument, found an integer"},
        {R"({"target": "Nibu", "component": "EventProbe", "method": "Follow", "argument": "Empty"})", "/argument",
         "EventProbe.Follow takes an object ({\"object\": PATH}), found a string"},
        {R"({"target": "Nibu", "component": "EventProbe", "method": "Ping", "argument": [1]})", "/argument",
         "expected an int, float, string, bool or {\"object\": PATH}, found an array"},
        {R"({"target": "Nobody", "component": "EventProbe", "method": "Ping"})", "/target", "reference 'Nobody' not found"},
        {R"({"target": "Empty", "component": "EventProbe", "method": "Ping"})", "/target",
         "reference 'Empty' not found: 'Empty' has no EventProbe"},
        {R"({"target": "Nibu", "component": "EventProbe", "method": "Pair", "argument": {"object": "Empty"}})",
         "/argument/object", "reference 'Empty' not found: 'Empty' has no EventProbe"},
        {R"({"target": "Nibu", "component": "EventProbe", "method": "Ping", "when": 1})", "/when",
         "unknown key 'when' on an event call (expected target, component, method, argument)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        std::vector<ContentError> errors;
        // The call is wrapped as a one-element array, which gives it index 0 in the expected path.
        // A wrong method, for instance, is reported at
        // /objects/0/components/0/fields/onDone/0/method.
        engine::ContentLoader::CheckScene(SceneWithCalls(std::string("[") + c.call + "]"), "events.json", errors, nullptr);
        // Exactly one error, so a fault must not set off follow-up errors, such as an unknown
        // component also reporting its method.
        ASSERT_EQ(errors.size(), 1u) << Describe(errors);
        EXPECT_EQ(errors[0].jsonPath, std::string("/objects/0/components/0/fields/onDone/0") + c.path);
        EXPECT_EQ(errors[0].expected, c.expected);
    }
}

TEST_F(EventTest, CallOnObjectReachesEveryComponentListingTheMethod) {
    engine::GameObject& go = engine::GameObject::Create("Nibu");
    go.AddComponent<EventProbe>();
    go.AddComponent<EventCounter>();
    go.AddComponent<EventEcho>();
    using engine::ComponentRegistry;
    engine::LogCapture capture;
    // The result counts the components that were called: EventProbe and EventEcho take the text,
    // EventCounter wants an int and is skipped.
    EXPECT_EQ(ComponentRegistry::CallOnObject(go, "OnMessage", std::string("hi")), 2); // not the int one
    EXPECT_EQ(ComponentRegistry::CallOnObject(go, "SetSpeed", 3), 1);
    // A method without parameters is still called when an argument is given; the argument is
    // dropped.
    EXPECT_EQ(ComponentRegistry::CallOnObject(go, "Ping", std::string("dropped")), 1);
    // A method that throws counts as called, and the exception ends up in the log instead of
    // reaching the caller.
    EXPECT_EQ(ComponentRegistry::CallOnObject(go, "Fail", {}), 1);
    // The name matches but text does not fit an int, so nothing is called and the count is 0.
    EXPECT_EQ(ComponentRegistry::CallOnObject(go, "SetCount", std::string("x")), 0);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Nibu.OnMessage(hi)", "Nibu.Echo(hi)", "Nibu.SetSpeed(3)", "Nibu.Ping()"}));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "EventProbe.Fail on 'Nibu'"));
}

TEST_F(EventTest, MessagesArriveAtTheStartOfTheNextFrame) {
    // Three objects share the name. The inactive one is created first, so delivery has to skip it,
    // and the last one shows that only the first active match receives the message: one Echo entry
    // per message, not two.
    engine::GameObject& hidden = engine::GameObject::Create("Receiver");
    hidden.AddComponent<EventProbe>();
    hidden.SetActive(false);
    engine::GameObject& receiver = engine::GameObject::Create("Receiver");
    receiver.AddComponent<EventProbe>();
    receiver.AddComponent<EventCounter>();
    receiver.AddComponent<EventEcho>();
    engine::GameObject& later = engine::GameObject::Create("Receiver");
    later.AddComponent<EventEcho>();

    engine::Messages::Send("Receiver", "OnMessage", "hello");
    engine::Messages::Send("Receiver", "Poke");
    // Send only queues; no component method has run yet.
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(engine::Messages::pendingCount(), 2u);

    engine::Engine::Tick(0.02f);
    // Messages arrive in the order sent, and each reaches the fitting components of its object
    // before the next one starts.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Receiver.OnMessage(hello)", "Receiver.Echo(hello)", "Receiver.Poke()"}));
    EXPECT_EQ(engine::Messages::pendingCount(), 0u);

    // A message sent while messages are delivered waits for the next frame.
    Calls().clear();
    engine::Messages::Send("Receiver", "OnMessage", "again");
    engine::Engine::Tick(0.02f);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"Receiver.OnMessage(again)", "Receiver.Echo(again)"}));
    engine::Engine::Tick(0.02f);
    // The list was not cleared between the two ticks: two entries from "again" plus two from
    // "second" make four.
    EXPECT_EQ(Calls().size(), 4u);
    EXPECT_EQ(Calls().back(), "Receiver.Echo(second)");
}

TEST_F(EventTest, AMessageWithoutReceiverIsAWarning) {
    engine::GameObject::Create("Receiver").AddComponent<EventEcho>();
    engine::Messages::Send("Nobody", "OnMessage", "x");
    // The object exists, but EventEcho lists only OnMessage, so this warning differs from the one
    // for a missing object.
    engine::Messages::Send("Receiver", "Ping", "x");
    engine::LogCapture capture;
    engine::Engine::Tick(0.02f);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "message OnMessage(\"x\") to 'Nobody': no active object"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "message Ping(\"x\") to 'Receiver': no component has that method"));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0u);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EventTest, ResetDropsQueuedMessages) {
    engine::GameObject::Create("Receiver").AddComponent<EventEcho>();
    engine::Messages::Send("Receiver", "OnMessage", "stale");
    engine::Engine::Reset();
    // A new receiver of the same name is needed: if the message survived the reset, it would be
    // delivered here and recorded.
    engine::GameObject::Create("Receiver").AddComponent<EventEcho>();
    engine::Engine::Tick(0.02f);
    EXPECT_TRUE(Calls().empty());
}

} // namespace
