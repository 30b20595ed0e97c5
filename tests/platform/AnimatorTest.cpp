/*
 * Checks animation curves by value, and animators by running small content-built scenes frame by
 * frame. The animator tests share one page: its JSON wires clip events to a probe component that
 * records them, and to the animator's own Deactivate. A test sets parameters, steps frames of a
 * chosen length, then compares the current state and the recorded events. A parameter set between
 * frames shows in the state only after the next frame, and the frame that enters a state leaves
 * its clip at time 0, which the expected event counts rely on.
 */
#include "platform/Animator.h"

#include "platform/AnimationCurve.h"
#include "platform/ComponentRegistry.h"
#include "platform/Content.h"
#include "platform/ContentError.h"
#include "support/EngineFixture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace {

using engine::AnimationCurve;
using engine::Animator;
using engine::ContentError;
using engine::ContentJson;
using engine::Keyframe;

// Records the animation events it receives, by the time the clip stood at.
class ClipProbe : public engine::Behaviour {
  public:
    // Kept in firing order, so a comparison with a list checks both which events fired and their
    // sequence.
    std::vector<std::string> seen;
    void Mark(const std::string& what) { seen.push_back(what); }
    template <class V> void Reflect(V&) {}
    // Makes Mark callable under the name that the page's JSON events give as their method; the
    // event's argument string arrives as the parameter.
    template <class M> static void ReflectMethods(M& m) { m.Method("Mark", &ClipProbe::Mark); }
};
NIBU_COMPONENT(ClipProbe);

TEST(AnimationCurveTest, EvaluatesKeysAndClampsPastTheEnds) {
    const AnimationCurve linear = AnimationCurve::Linear(0.f, 0.f, 1.f, 1.f);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0.f, 0.f, 2.f, 10.f);
    // The last two numbers of a key are its slopes in and out. An infinite slope out holds the
    // key's value until the next key: 1 at time 0.99, then 5 at exactly 1.
    AnimationCurve step{{Keyframe{0.f, 1.f, 0.f, std::numeric_limits<float>::infinity()}, Keyframe{1.f, 5.f, 0.f, 0.f}}};
    // A bump: up with slope 4, back down, overshooting a plain lerp.
    AnimationCurve bump{{Keyframe{0.f, 0.f, 0.f, 4.f}, Keyframe{1.f, 1.f, 0.f, 0.f}}};
    // The keys are given latest first, and the curve must still evaluate as if they were in time
    // order.
    AnimationCurve unsorted{{Keyframe{1.f, 1.f, 1.f, 1.f}, Keyframe{0.f, 0.f, 1.f, 1.f}}};
    struct Case {
        const char* name;
        const AnimationCurve& curve;
        float time;
        float expected;
    } cases[] = {
        {"linear start", linear, 0.f, 0.f},
        {"linear middle", linear, 0.25f, 0.25f},
        {"linear end", linear, 1.f, 1.f},
        {"linear past end clamps", linear, 1.5f, 1.f},
        {"linear before start", linear, -3.f, 0.f},
        {"ease middle", ease, 1.f, 5.f},
        {"ease quarter is slow", ease, 0.5f, 1.5625f},
        {"ease past end", ease, 2.04f, 10.f},
        {"step holds", step, 0.99f, 1.f},
        {"step at key", step, 1.f, 5.f},
        {"bump overshoots lerp", bump, 0.5f, 1.f},
        {"unsorted keys", unsorted, 0.5f, 0.5f},
    };
    // Two values worked by hand: ease at 0.5 is a quarter of the way, so 3/16 - 2/64 = 0.15625,
    // times 10 gives 1.5625. Bump at 0.5 is half of the rise, 0.5, plus 0.125 times the slope 4,
    // giving 1, where a straight line would give 0.5.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-5f);
    }
    EXPECT_EQ(AnimationCurve{}.Evaluate(0.3f), 0.f);
    EXPECT_EQ(AnimationCurve::Constant(2.f).Evaluate(9.f), 2.f);
}

class AnimatorTest : public enginetest::EngineFixture {
  protected:
    // A page whose animator opens on IsOpen and, closing, deactivates the page at the clip's end.
    Animator* BuildPage() {
        // Open lists its 0.15 event before its 0 event, so the recorded order shows that time
        // decides, not position in the list. The transition with an empty "from" applies in any
        // state. No transition leads back to Closed.
        const auto doc = ContentJson::parse(R"({"objects": [
          {"name": "Page", "components": [
            {"type": "ClipProbe"},
            {"type": "Animator", "fields": {
              "parameters": [{"name": "IsOpen", "type": "Bool"}, {"name": "Done", "type": "Trigger"}],
              "defaultState": "Closed",
              "states": [
                {"name": "Closed", "length": 0},
                {"name": "Open", "length": 0.3, "events": [
                  {"time": 0.15, "call": [{"target": "Page", "component": "ClipProbe", "method": "Mark", "argument": "open 0.15"}]},
                  {"time": 0, "call": [{"target": "Page", "component": "ClipProbe", "method": "Mark", "argument": "open 0"}]}]},
                {"name": "Closing", "length": 0.3, "events": [
                  {"time": 0.25, "call": [{"target": "Page", "component": "Animator", "method": "Deactivate"}]}]},
                {"name": "Spin", "length": 0.1, "loop": true, "events": [
                  {"time": 0.05, "call": [{"target": "Page", "component": "ClipProbe", "method": "Mark", "argument": "spin"}]}]}],
              "transitions": [
                {"from": "Closed", "to": "Open", "conditions": [{"parameter": "IsOpen", "mode": "If"}]},
                {"from": "Open", "to": "Closing", "conditions": [{"parameter": "IsOpen", "mode": "IfNot"}]},
                {"from": "", "to": "Spin", "conditions": [{"parameter": "Done", "mode": "If"}]}]}}]}]})");
        std::vector<ContentError> errors;
        EXPECT_TRUE(engine::ContentLoader::BuildScene(doc, "anim.json", errors, nullptr));
        for (const ContentError& e : errors)
            ADD_FAILURE() << e.ToString();
        engine::GameObject* page = engine::GameObject::Find("Page");
        return page ? page->GetComponent<Animator>() : nullptr;
    }
    // Returned by reference so that a test can clear the list between phases. The page must have
    // been built first, since neither lookup is checked for null.
    static std::vector<std::string>& Seen() { return engine::GameObject::Find("Page")->GetComponent<ClipProbe>()->seen; }
};

TEST_F(AnimatorTest, BoolOpensAndItsCloseDeactivatesThePageByAnEvent) {
    Animator* animator = BuildPage();
    ASSERT_NE(animator, nullptr);
    engine::GameObject& page = animator->gameObject();
    Frames(1, 0.1f);
    EXPECT_EQ(animator->currentState(), "Closed");

    animator->SetBool("IsOpen", true);
    Frames(1, 0.1f); // takes the transition; the time-0 event fires on entry
    EXPECT_EQ(animator->currentState(), "Open");
    EXPECT_EQ(Seen(), (std::vector<std::string>{"open 0"}));
    // The clip goes from 0 to 0.2 s and so passes the event at 0.15.
    Frames(2, 0.1f);
    EXPECT_EQ(Seen(), (std::vector<std::string>{"open 0", "open 0.15"}));
    Frames(3, 0.1f); // the clip stays at its end; its events do not repeat
    EXPECT_EQ(Seen().size(), 2u);

    animator->SetBool("IsOpen", false);
    Frames(1, 0.1f);
    EXPECT_EQ(animator->currentState(), "Closing");
    // Closing has reached 0.2 s here, short of its Deactivate event at 0.25; the next frame takes
    // it to 0.3 and past the event.
    Frames(2, 0.1f);
    EXPECT_TRUE(page.activeSelf());
    Frames(1, 0.1f);
    EXPECT_FALSE(page.activeSelf());

    // Opening again starts from the default state with the parameters at their defaults.
    page.SetActive(true);
    EXPECT_FALSE(animator->GetBool("IsOpen"));
    Frames(1, 0.1f);
    // The page was switched off while in Closing, which has no transition to Closed, so this state
    // can only come from a restart.
    EXPECT_EQ(animator->currentState(), "Closed");
}

TEST_F(AnimatorTest, TriggerIsUsedOnceAndLoopingEventsRepeat) {
    Animator* animator = BuildPage();
    ASSERT_NE(animator, nullptr);
    Frames(1, 0.01f);
    animator->SetTrigger("Done");
    EXPECT_TRUE(animator->IsTriggerSet("Done"));
    Frames(1, 0.01f);
    EXPECT_EQ(animator->currentState(), "Spin");
    EXPECT_FALSE(animator->IsTriggerSet("Done"));
    Seen().clear();
    Frames(10, 0.1f); // one loop each frame, its event once per loop
    EXPECT_EQ(Seen().size(), 10u);
    EXPECT_EQ(animator->currentState(), "Spin"); // the any-state transition does not re-enter itself
    // The normalized time counts finished loops instead of wrapping to 0..1: ten steps of 0.1 s
    // over a 0.1 s clip give 10.
    EXPECT_NEAR(animator->normalizedTime(), 10.f, 1e-3f);
}

TEST_F(AnimatorTest, UnknownNamesAreLoggedAndChangeNothing) {
    Animator* animator = BuildPage();
    ASSERT_NE(animator, nullptr);
    // Cleared first so that the entries below come from the three calls alone, one each and in
    // call order.
    engine::Log::Clear();
    animator->SetBool("Nope", true);
    animator->SetTrigger("IsOpen"); // a bool, not a trigger
    animator->Play("Nowhere");
    const auto entries = engine::Log::Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_NE(entries[0].text.find("'Page' has no bool parameter 'Nope'"), std::string::npos) << entries[0].text;
    EXPECT_NE(entries[1].text.find("no trigger 'IsOpen'"), std::string::npos);
    EXPECT_NE(entries[2].text.find("no state 'Nowhere'"), std::string::npos);
    EXPECT_FALSE(animator->GetBool("IsOpen"));
}

} // namespace
