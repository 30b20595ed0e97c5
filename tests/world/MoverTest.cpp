// Movers and animation triggers: blink (with the negative phase the draw can give), back and forth
// with the Hermite ease, the order of a waypoint arrival, a one-time waypoint that ends the walk,
// the chance of an animator transition, the interaction block, and an animator clip event that
// calls a trigger with its argument at its time.

#include "core/GameManager.h"
#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "support/GameFixture.h"
#include "ui/UIController.h"
#include "world/AnimHelper.h"
#include "world/AnimationTrigger.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using Option = AnimHelper::AnimationOption;
using OPTIONS = AnimHelper::OPTIONS;

/// Records calls by name, as scene events bind them.
class MoverRecorder : public engine::Behaviour {
  public:
    std::vector<std::string>* calls = nullptr;
    template <class V> void Reflect(V&) {}
    template <class M> static void ReflectMethods(M& m) { m.Method("Note", &MoverRecorder::Note); }
    void Note(std::string what) { calls->push_back(what); }
};
NIBU_COMPONENT(MoverRecorder);

class MoverTest : public gametest::GameFixture {
  protected:
    AnimHelper& MakeMover(std::vector<Option> options) {
        GameObject& object = GameObject::Create("Mover");
        object.AddComponent<engine::SpriteRenderer>();
        AnimHelper& mover = *object.AddComponent<AnimHelper>();
        mover.animationOptions = std::move(options);
        engine::Engine::Tick(0.f); // Start: sprite, start position, phase drawn
        return mover;
    }
    /// Steps a registry mover by dt, as its registry's UI update does.
    static void Step(AnimHelper& mover, float dt) {
        engine::Engine::Tick(dt);
        mover.UpdateBySceneData();
    }
    static engine::Transform& Point(const std::string& name, engine::Vector3 at) {
        GameObject& point = GameObject::Create(name);
        point.transform().SetPosition(at);
        return point.transform();
    }
};

TEST_F(MoverTest, PingPongUsesAFlooredModulo) {
    EXPECT_FLOAT_EQ(AnimHelper::PingPong(0.f, 0.2f, 1.f), 0.2f);
    EXPECT_FLOAT_EQ(AnimHelper::PingPong(0.8f, 0.2f, 1.f), 1.f);
    EXPECT_NEAR(AnimHelper::PingPong(1.6f, 0.2f, 1.f), 0.2f, 1e-6);
    // -3 lies 0.2 past a period start (period 1.6): the value rises from min as at +0.2.
    EXPECT_NEAR(AnimHelper::PingPong(-3.f, 0.2f, 1.f), AnimHelper::PingPong(0.2f, 0.2f, 1.f), 1e-6);
    EXPECT_FLOAT_EQ(AnimHelper::PingPong(5.f, 0.5f, 0.5f), 0.5f); // an empty range, not a division by zero
}

TEST_F(MoverTest, BlinkFollowsTimerAndPhase) {
    struct Case {
        const char* name;
        bool isRandom;
        int rand;
        std::vector<std::pair<float, float>> timerToAlpha;
    };
    const Case cases[] = {
        {"no randomness", false, 2, {{0.4f, 0.6f}, {0.8f, 1.f}, {1.6f, 0.2f}}},
        // phase -3: at timer t the value is that of t - 3, i.e. t + 0.2 in the 1.6 period.
        {"negative phase", true, -3, {{0.4f, 0.8f}, {0.8f, 0.8f}, {1.6f, 0.4f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimHelper& mover = MakeMover({{OPTIONS::BLINK, 0.2f, 1.f, 1.f, c.isRandom, false}});
        mover.rand = c.rand;
        auto* sprite = mover.GetComponent<engine::SpriteRenderer>();
        float timer = 0.f;
        for (const auto& [at, alpha] : c.timerToAlpha) {
            Step(mover, at - timer);
            timer = at;
            EXPECT_NEAR(sprite->color.a, alpha, 1e-5) << "timer " << at;
            EXPECT_GE(sprite->color.a, 0.2f);
            EXPECT_FLOAT_EQ(sprite->color.r, 1.f); // colour channels stay
        }
        EXPECT_EQ(mover.rand, c.isRandom ? c.rand : 0);
    }
}

TEST_F(MoverTest, BackAndForthEasesAndTurns) {
    AnimHelper& mover = MakeMover({{OPTIONS::BACKNFORTH, 0.f, 1.f, 1.f, false, true}});
    mover._Waypoints = {{engine::Ref<engine::Transform>(&Point("A", {0, 0, 0})), false, 2.f},
                        {engine::Ref<engine::Transform>(&Point("B", {8, 0, 0})), false, 2.f}};
    Step(mover, 0.f);  // the first step takes the leg's time (a step's timer uses the time set by the one before)
    Step(mover, 0.5f); // a quarter of the two seconds
    EXPECT_NEAR(mover.transform().position().x, 8.f * 0.15625f, 1e-5);
    Step(mover, 0.5f);
    EXPECT_NEAR(mover.transform().position().x, 4.f, 1e-5);
    Step(mover, 1.f);
    EXPECT_FLOAT_EQ(mover.transform().position().x, 8.f);
    EXPECT_FLOAT_EQ(mover.transform().localScale().x, -1.f);
    EXPECT_EQ(mover._Waypoints[0].wp->gameObject().name(), "B"); // now walking back
    Step(mover, 1.f);
    EXPECT_NEAR(mover.transform().position().x, 4.f, 1e-5);
}

TEST_F(MoverTest, ArrivalOrderAndAOneTimeEnd) {
    std::vector<std::string> calls;
    auto* recorder = GameObject::Create("Recorder").AddComponent<MoverRecorder>();
    recorder->calls = &calls;
    AnimHelper& mover = MakeMover({{OPTIONS::WAYPOINT}});
    mover.transform().SetPosition({0, 0, 0});
    AnimHelper::Waypoint first{engine::Ref<engine::Transform>(&Point("W0", {4, 0, 0})), false, 1.f, false};
    AnimHelper::Waypoint second{engine::Ref<engine::Transform>(&Point("W1", {4, 6, 0})), true, 2.f, true};
    first.OnReachDestination.AddCall(&recorder->gameObject(), "MoverRecorder", "Note", std::string("reached W0"));
    first.OnReachDestination.AddListener([&] { calls.push_back("waypoint " + std::to_string(mover.waypoint())); });
    second.OnReachDestination.AddCall(&recorder->gameObject(), "MoverRecorder", "Note", std::string("reached W1"));
    mover._Waypoints = {first, second};
    Step(mover, 0.5f);
    EXPECT_NEAR(mover.transform().position().x, 2.f, 1e-5);
    Step(mover, 0.5f);
    // The event runs while W0 is still the target; then the walk moves on and faces W1's way.
    EXPECT_EQ(calls, (std::vector<std::string>{"reached W0", "waypoint 0"}));
    EXPECT_EQ(mover.waypoint(), 1);
    EXPECT_TRUE(mover.GetComponent<engine::SpriteRenderer>()->flipX);
    EXPECT_FLOAT_EQ(mover.transform().position().x, 4.f);

    Step(mover, 0.5f); // every leg glides: half way to W1 (this step still counts W0's second)
    EXPECT_NEAR(mover.transform().position().y, 3.f, 1e-5);
    Step(mover, 1.f); // W1's two seconds: arrival
    for (int i = 0; i < 5; ++i)
        Step(mover, 1.f);
    EXPECT_EQ(calls, (std::vector<std::string>{"reached W0", "waypoint 0", "reached W1"})) << "a one-time arrival runs once";
    EXPECT_TRUE(mover.finished());
    EXPECT_FLOAT_EQ(mover.transform().position().y, 6.f);
}

TEST_F(MoverTest, TransitionChance) {
    GameObject& object = GameObject::Create("Critter");
    auto* animator = object.AddComponent<engine::Animator>();
    animator->parameters = {{"Hop", engine::Animator::ParameterType::Trigger}, {"Nap", engine::Animator::ParameterType::Trigger}};
    auto* trigger = object.AddComponent<AnimationTrigger>();
    EXPECT_EQ(trigger->anim.Get(), animator); // its own animator when unset
    trigger->transitions = {{"Hop", 100}, {"Nap", 0}};
    for (int seed = 0; seed < 50; ++seed) {
        engine::Random::InitState(seed);
        animator->ResetTrigger("Hop");
        trigger->TransitionTrigger(0);
        trigger->TransitionTrigger(1);
        ASSERT_TRUE(animator->IsTriggerSet("Hop")) << "seed " << seed;
        ASSERT_FALSE(animator->IsTriggerSet("Nap")) << "seed " << seed;
    }
    trigger->TransitionTrigger(2); // outside the list: logged, nothing
    trigger->TriggerEvent(-1);
}

TEST_F(MoverTest, NoInteractThenFreeInteractLeavesTheMenuClosed) {
    GameObject& ui = GameObject::Create("UIController");
    auto* controller = ui.AddComponent<UIController>();
    controller->menuTab = GameObject::Create("MenuTab").AddComponent<engine::Button>();
    controller->coinsBtn = GameObject::Create("Coins").AddComponent<engine::Button>();
    controller->menuOpened = true;
    auto* trigger = GameObject::Create("Cutscene").AddComponent<AnimationTrigger>();

    trigger->NoInteract();
    EXPECT_TRUE(GameManager::noInteract);
    EXPECT_FALSE(controller->menuOpened);
    EXPECT_FALSE(controller->menuTab->interactable);
    EXPECT_FALSE(controller->coinsBtn->interactable);
    trigger->FreeInteract();
    EXPECT_FALSE(GameManager::noInteract);
    EXPECT_FALSE(controller->menuOpened);
    EXPECT_TRUE(controller->menuTab->interactable);
    EXPECT_TRUE(controller->coinsBtn->interactable);

    trigger->SetTimeScale(0.25f);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
    trigger->SetTimeScale(1.f);
}

TEST_F(MoverTest, ClipEventCallsATriggerWithItsArgumentAtItsTime) {
    std::vector<std::string> calls;
    auto* recorder = GameObject::Create("Recorder").AddComponent<MoverRecorder>();
    recorder->calls = &calls;
    GameObject& object = GameObject::Create("Stage");
    auto* trigger = object.AddComponent<AnimationTrigger>();
    trigger->animEvents.resize(2);
    trigger->animEvents[1].AddCall(&recorder->gameObject(), "MoverRecorder", "Note", std::string("second event"));
    auto* animator = object.AddComponent<engine::Animator>();
    engine::Animator::State scene{"Scene", 1.f};
    scene.events.push_back({0.5f, {}});
    scene.events.back().call.AddCall(&object, "AnimationTrigger", "TriggerEvent", 1);
    animator->states = {scene};
    engine::Engine::Tick(0.25f);
    EXPECT_TRUE(calls.empty());
    engine::Engine::Tick(0.3f);
    EXPECT_EQ(calls, (std::vector<std::string>{"second event"}));
}

} // namespace
