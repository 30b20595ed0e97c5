// Animator integers from content: the default, SetInteger, and the four comparisons choosing the
// state; and a particle system that ends after one cycle and reports each end.

#include "platform/Animator.h"
#include "platform/Content.h"
#include "platform/ContentError.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::Animator;

// Holds one object whose animator has a single integer and one transition out of Idle per
// comparison, so the state reached tells which comparison held. The other states have no
// transition out, so the first choice stands however many frames follow.
class AnimatorIntegerTest : public enginetest::EngineFixture {
  protected:
    Animator* Build() {
        // The order of the transitions matters. The value 0 meets Equals 0 but also the pair
        // NotEqual 1 and Less 3, and -4 meets Less 0 and that same pair; the test expects None and
        // Few, the entries listed earlier. The default of 1 meets no transition, which keeps an
        // untouched animator in Idle.
        const auto doc = engine::ContentJson::parse(R"({"objects": [
          {"name": "Bags", "components": [
            {"type": "Animator", "fields": {
              "parameters": [{"name": "fertiliserNum", "type": "Int", "defaultInt": 1}],
              "defaultState": "Idle",
              "states": [{"name": "Idle", "length": 0}, {"name": "None", "length": 0}, {"name": "One", "length": 0},
                         {"name": "Many", "length": 0}, {"name": "Few", "length": 0}],
              "transitions": [
                {"from": "Idle", "to": "None", "conditions": [{"parameter": "fertiliserNum", "mode": "Equals", "threshold": 0}]},
                {"from": "Idle", "to": "Many", "conditions": [{"parameter": "fertiliserNum", "mode": "Greater", "threshold": 2}]},
                {"from": "Idle", "to": "Few", "conditions": [{"parameter": "fertiliserNum", "mode": "Less", "threshold": 0}]},
                {"from": "Idle", "to": "One", "conditions": [{"parameter": "fertiliserNum", "mode": "NotEqual", "threshold": 1},
                                                           {"parameter": "fertiliserNum", "mode": "Less", "threshold": 3}]}]}}]}]})");
        std::vector<engine::ContentError> errors;
        EXPECT_TRUE(engine::ContentLoader::BuildScene(doc, "bags.json", errors, nullptr));
        for (const engine::ContentError& e : errors)
            ADD_FAILURE() << e.ToString();
        engine::GameObject* go = engine::GameObject::Find("Bags");
        // Null when the scene did not produce the object, so callers assert on the result before
        // using it.
        return go ? go->GetComponent<Animator>() : nullptr;
    }
};

TEST_F(AnimatorIntegerTest, ComparisonsPickTheStateAndTheDefaultHolds) {
    struct Case {
        int value;
        const char* state;
    };
    for (const Case c : {Case{1, "Idle"}, Case{0, "None"}, Case{2, "One"}, Case{3, "Many"}, Case{-4, "Few"}}) {
        SCOPED_TRACE(c.value);
        // Each case needs a new object in Idle: a chosen state has no way back, and an object left
        // from the last case could be the one Find returns.
        engine::Engine::Reset();
        Animator* animator = Build();
        ASSERT_NE(animator, nullptr);
        EXPECT_EQ(animator->GetInteger("fertiliserNum"), 1); // the default before any set
        animator->SetInteger("fertiliserNum", c.value);
        EXPECT_EQ(animator->GetInteger("fertiliserNum"), c.value);
        Frames(2);
        EXPECT_EQ(animator->currentState(), c.state);
    }
}

TEST_F(AnimatorIntegerTest, AnUnknownIntegerIsLoggedAndChangesNothing) {
    Animator* animator = Build();
    ASSERT_NE(animator, nullptr);
    engine::LogCapture log;
    animator->SetInteger("bags", 3);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Animator on 'Bags' has no integer parameter 'bags'"));
    // An unknown name reads as 0, which cannot be mistaken for the real parameter's default of 1.
    EXPECT_EQ(animator->GetInteger("bags"), 0);
    Frames(2);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorIntegerTest, AParticleCycleEndsByItselfOnlyWhenAskedAndReportsEachEnd) {
    struct Case {
        const char* name;
        bool looping, stopAfterCycle;
        bool playingAfter;
    };
    // Looping outweighs stopAfterCycle: the second case sets both and still plays past its 0.5 s
    // duration. In the third, a system that neither loops nor is told to stop still counts as
    // playing after that time.
    const Case cases[] = {{"one cycle", false, true, false}, {"looping", true, true, true}, {"no timed end", false, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::GameObject& go = Make(c.name);
        auto* particles = go.AddComponent<engine::ParticleSystem>();
        particles->looping = c.looping;
        particles->stopAfterCycle = c.stopAfterCycle;
        particles->duration = 0.5f;
        particles->stopCallback = true;
        int ends = 0;
        // The callback refers to a counter local to this iteration, so it must not run later; the
        // steps below end with the system stopped and stopCallback off.
        particles->stopped = [&ends] { ++ends; };
        particles->Play();
        Frames(20); // 0.4 s
        EXPECT_TRUE(particles->isPlaying());
        Frames(10); // 0.6 s
        EXPECT_EQ(particles->isPlaying(), c.playingAfter);
        EXPECT_EQ(ends, c.playingAfter ? 0 : 1);
        particles->Stop();
        EXPECT_EQ(ends, 1); // Stop reports an end once; a stopped system has nothing to end
        particles->Stop();
        EXPECT_EQ(ends, 1);
        particles->stopCallback = false;
        particles->Play();
        particles->Stop();
        EXPECT_EQ(ends, 1);
    }
}

} // namespace
