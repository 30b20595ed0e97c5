// The text-reveal effect stepped by the engine's frames: timing, the revealed part, speed-up
// keeping the fraction, reverse, set-progress, and unscaled time.

#include "platform/TextReveal.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using engine::GameObject;
using engine::TextReveal;

// The engine is global, so it is reset both before and after each test. The label and the reveal
// sit on the same object.
class TextRevealTest : public ::testing::Test {
  protected:
    TextRevealTest() {
        engine::Engine::Reset();
        GameObject& go = GameObject::Create("Line");
        label_ = go.AddComponent<engine::Text>();
        reveal_ = go.AddComponent<TextReveal>();
    }
    ~TextRevealTest() override { engine::Engine::Reset(); }

    /// Frames of `dt` seconds until `seconds` have passed.
    static void Run(float seconds, float dt = 0.01f) {
        // Stopping half a step early absorbs the rounding of the summed floats: 0.12 s at 0.01
        // gives 12 ticks, never 13.
        for (float t = 0.f; t < seconds - dt / 2; t += dt)
            engine::Engine::Tick(dt);
    }

    // Both components belong to the "Line" object, so the fixture does not delete them.
    engine::Text* label_ = nullptr;
    TextReveal* reveal_ = nullptr;
};

TEST_F(TextRevealTest, ALineOfNCharactersTakesDurationPlusDelayTimesN) {
    reveal_->SetTiming(0.2f, 0.05f);
    reveal_->SetText("你好，朋友"); // 5 characters: 0.2 + 0.05 * 5 = 0.45 s
    EXPECT_EQ(label_->text, "你好，朋友") << "the label holds the full text";
    EXPECT_EQ(reveal_->RevealedText(), "");
    EXPECT_FALSE(reveal_->IsPlaying());
    EXPECT_FLOAT_EQ(reveal_->TotalTime(), 0.45f);

    reveal_->Play();
    Run(0.12f); // characters start at 0, 0.05, 0.10
    EXPECT_TRUE(reveal_->IsPlaying());
    EXPECT_EQ(reveal_->RevealedText(), "你好，");
    Run(0.30f); // 0.42 s: every character has started, the last is still animating
    EXPECT_TRUE(reveal_->IsPlaying());
    EXPECT_EQ(reveal_->RevealedText(), "你好，朋友");
    // 0.46 s in all, one step past the total of 0.45 s.
    Run(0.04f);
    EXPECT_FALSE(reveal_->IsPlaying());
    EXPECT_TRUE(reveal_->IsFinished());
    EXPECT_FLOAT_EQ(reveal_->Progress(), 1.f);
}

TEST_F(TextRevealTest, SpeedUpKeepsTheRevealedFraction) {
    reveal_->SetTiming(0.2f, 0.05f);
    reveal_->SetText(std::string(36, 'a')); // 0.2 + 1.8 = 2 s
    reveal_->Play();
    Run(0.5f);
    // Measured rather than assumed, so the check after SpeedUp can ask for exactly the same
    // fraction.
    const float before = reveal_->Progress();
    EXPECT_NEAR(before, 0.25f, 0.01f);
    reveal_->SpeedUp(0.1f, 0.01f); // 0.1 + 0.36 = 0.46 s in all
    EXPECT_FLOAT_EQ(reveal_->Progress(), before);
    EXPECT_FLOAT_EQ(reveal_->delay, 0.01f);
    EXPECT_TRUE(reveal_->IsPlaying());
    // A quarter is already shown, so three quarters of the new total remain: 0.345 s, with 0.02 s
    // to spare for rounding.
    Run(0.46f * 0.75f + 0.02f);
    EXPECT_TRUE(reveal_->IsFinished());
}

TEST_F(TextRevealTest, ReverseSetProgressAndPairs) {
    // With no duration, only the delay spaces the characters: unit n starts at n * 0.1 s.
    reveal_->SetTiming(0.f, 0.1f);
    const std::string rabbit = "\xF0\x9F\x90\xB0"; // one character, two UTF-16 units
    reveal_->SetText("ab" + rabbit + "c");         // 5 units: 0.5 s
    reveal_->SetProgress(0.5f);                    // 0.25 s: units 0, 1, 2 started; the pair stays whole
    EXPECT_EQ(reveal_->RevealedText(), "ab" + rabbit);
    EXPECT_FALSE(reveal_->IsPlaying()) << "setting progress plays nothing";

    reveal_->Reverse();
    EXPECT_TRUE(reveal_->IsPlaying());
    // Going back from 0.25 s takes 0.25 s, so 0.3 s is enough to reach the start.
    Run(0.3f);
    EXPECT_FALSE(reveal_->IsPlaying());
    EXPECT_EQ(reveal_->RevealedText(), "");
    EXPECT_FLOAT_EQ(reveal_->Progress(), 0.f);

    // Values above 1 end at the finished state, which gives Play a finished line to restart.
    reveal_->SetProgress(2.f);
    EXPECT_TRUE(reveal_->IsFinished());
    reveal_->Play();
    EXPECT_EQ(reveal_->RevealedText(), "") << "play starts over";
}

TEST_F(TextRevealTest, RevealsWhileTheGameIsPausedUnlessTiedToScaledTime) {
    engine::Time::SetTimeScale(0.f);
    reveal_->SetTiming(0.2f, 0.05f);
    reveal_->SetText("abc");
    reveal_->Play();
    // The total is 0.2 + 0.05 * 3 = 0.35 s. It finishes at time scale 0 because the effect ignores
    // the scale by default.
    Run(0.4f);
    EXPECT_TRUE(reveal_->IsFinished());

    reveal_->ignoreTimeScale = false;
    reveal_->Play();
    Run(0.4f);
    // Scaled time stands still, so the effect keeps playing but never leaves its start.
    EXPECT_TRUE(reveal_->IsPlaying());
    EXPECT_EQ(reveal_->RevealedText(), "");
}

} // namespace
