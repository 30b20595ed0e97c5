// The fade overlay's transitions: their lengths and resets, their end states and callbacks, and
// the status rules of the instant set. Frames are 0.125 s, so a 0.5 s fade is exactly four steps
// after the one its call runs.

#include "ui/Blackout.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "support/GameFixture.h"
#include "ui/FixTileRawImage.h"
#include "ui/UICircle.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using Status = Blackout::FadeStatus;
// An eighth is a power of two, so a step such as 0.125 / 0.5 = 0.25 is an exact float and the
// tests can compare alphas with EXPECT_EQ.
constexpr float kFrame = 0.125f;

// Wires one Blackout to the image, iris and backing texture it drives and records the callbacks
// that run, so a test can check status, look and callback order together.
class BlackoutTest : public gametest::GameFixture {
  protected:
    void SetUp() override {
        engine::GameObject& object = engine::GameObject::Create("Blackout");
        overlay_ = object.AddComponent<engine::Image>();
        // The overlay starts clear and lets input through, so an alpha of 1 or a blocked raycast
        // seen later comes from the fade under test.
        overlay_->color = engine::Color{0.f, 0.f, 0.f, 0.f};
        overlay_->raycastTarget = false;
        fade_ = object.AddComponent<Blackout>();
        fade_->image = overlay_;
        iris_ = engine::GameObject::Create("Circle", &object).AddComponent<UICircle>();
        fade_->circle = iris_;
        backing_ = engine::GameObject::Create("Backing", &object).AddComponent<FixTileRawImage>();
        fade_->backingTexture = backing_;
        Frames(1); // Time::deltaTime is one frame from here on
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(kFrame);
    }
    /// Frames until the overlay stops moving (at most `limit`); how many ran.
    int FramesUntilSettled(int limit = 100) {
        // The step run by the fade's own call is not counted: a 0.5 s fade gives 4, and a fade
        // already over gives 0. The limit turns a fade that never ends into a wrong count instead
        // of a hung test.
        int n = 0;
        while (fade_->FadingInProgress() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
    // The callback keeps its own copy of the name, because the argument may be gone when the fade
    // ends some frames later. Each run adds an entry, so calls_ shows both the order and any
    // repeat.
    Blackout::Callback Note(const std::string& name) {
        return [this, name] { calls_.push_back(name); };
    }
    /// The game over's set-up before its iris (a colour, 2 s, a backing texture, the iris centre).
    void GameOverLook() {
        // Each value set here differs from what a reset leaves, so a reset that misses one, or
        // runs when it was not asked for, shows up in the checks.
        overlay_->color = engine::Color{0.2f, 0.f, 0.f, 1.f};
        fade_->transitionDuration = 2.f;
        backing_->texture = "Textures/GameOverTile";
        backing_->color = engine::Color::white();
        iris_->offset = {120.f, -40.f};
    }

    Blackout* fade_ = nullptr;
    engine::Image* overlay_ = nullptr;
    UICircle* iris_ = nullptr;
    FixTileRawImage* backing_ = nullptr;
    std::vector<std::string> calls_;
};

TEST_F(BlackoutTest, ResetFadeOutRunsHalfASecondAndLeavesTheDefaultLook) {
    GameOverLook();
    fade_->FadeOutSimple(Note("black"));
    EXPECT_EQ(fade_->fadeStatus, Status::FadeToBlack);
    EXPECT_TRUE(overlay_->raycastTarget) << "input is blocked from the first step";
    EXPECT_EQ(fade_->transitionDuration, 0.5f) << "reset at the start, not the 2 s set before";
    EXPECT_FALSE(backing_->HasTexture());
    EXPECT_EQ(backing_->color.a, 0.f);

    // The list begins with the alpha left by the step inside the call, which is 0 because no time
    // has been counted yet. The three frames then add 0.25 each.
    std::vector<float> alphas{overlay_->color.a};
    for (int i = 0; i < 3; ++i) {
        Frames(1);
        alphas.push_back(overlay_->color.a);
        EXPECT_EQ(fade_->fadeStatus, Status::FadeToBlack);
        EXPECT_TRUE(calls_.empty());
    }
    EXPECT_EQ(alphas, (std::vector<float>{0.f, 0.25f, 0.5f, 0.75f}));
    EXPECT_EQ(overlay_->color.r, 0.f) << "opaque black, whatever colour was set";
    // The fourth frame brings the elapsed time to 0.5 s. Status, full alpha and callback all have
    // to arrive in this same frame, as the loop above has just found none of them.
    Frames(1);
    EXPECT_EQ(fade_->fadeStatus, Status::Black);
    EXPECT_EQ(overlay_->color.a, 1.f);
    EXPECT_EQ(calls_, std::vector<std::string>{"black"});
}

TEST_F(BlackoutTest, FadeInRunsTheDurationItFindsAndResetsAtItsEnd) {
    // An empty callback is a valid argument: the fade has to reach its end with nothing to call.
    fade_->FadeOutSimple({});
    FramesUntilSettled();
    // This has to follow the fade-out, whose reset would wipe the 2 s and the colour. The fade-in
    // leaves them alone until its end, which is why it takes 2 / 0.125 = 16 frames.
    GameOverLook();
    fade_->FadeInSimple(Note("clear"));
    EXPECT_EQ(fade_->fadeStatus, Status::FadeToWhite);
    EXPECT_EQ(FramesUntilSettled(), 16) << "2 s of 0.125 s frames";
    EXPECT_EQ(fade_->fadeStatus, Status::White);
    EXPECT_EQ(calls_, std::vector<std::string>{"clear"});
    EXPECT_FALSE(overlay_->raycastTarget);
    EXPECT_EQ(overlay_->color.a, 0.f);
    EXPECT_EQ(overlay_->color.r, 0.f) << "black again, transparent";
    EXPECT_EQ(fade_->transitionDuration, 0.5f);
    EXPECT_FALSE(backing_->HasTexture());
}

TEST_F(BlackoutTest, ZeroDurationEndsOnTheFirstStep) {
    // One row per kind of transition. The lambdas capture nothing, so they convert to plain
    // function pointers, and they pass false for the reset flags so that the duration of 0 stays
    // in force.
    struct Case {
        const char* name;
        void (*start)(Blackout&, Blackout::Callback);
        Status from, to;
        float alpha;  // overlay alpha at the end
        float radius; // iris radius at the end (-1: not touched)
    };
    // The end alphas alternate 1, 0, 1, 0 from a clear start, so each row has to change what the
    // row before it left.
    const Case cases[] = {
        {"fade out", [](Blackout& b, Blackout::Callback cb) { b.FadeOut(std::move(cb), false); }, Status::White, Status::Black,
         1.f, -1.f},
        {"fade in", [](Blackout& b, Blackout::Callback cb) { b.FadeIn(std::move(cb), false); }, Status::Black, Status::White, 0.f,
         -1.f},
        {"circle out", [](Blackout& b, Blackout::Callback cb) { b.CircleOut(std::move(cb), false, false); }, Status::White,
         Status::Black, 1.f, 0.f},
        {"circle in", [](Blackout& b, Blackout::Callback cb) { b.CircleIn(std::move(cb), false, false); }, Status::Black,
         Status::White, 0.f, Blackout::kOpenRadius},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls_.clear();
        fade_->fadeStatus = c.from;
        fade_->transitionDuration = 0.f;
        // No transition ends at -1, so a plain fade that touched the iris would be noticed, as
        // would an iris transition that left it alone.
        iris_->SetRadius(-1.f);
        c.start(*fade_, Note("end"));
        EXPECT_EQ(fade_->fadeStatus, c.to);
        EXPECT_EQ(calls_, std::vector<std::string>{"end"}) << "within the call, no frame run";
        EXPECT_EQ(overlay_->color.a, c.alpha);
        // Progress taken as elapsed over duration would be 0 / 0 here. The separate check names
        // that cause, where the comparison below would only report unequal numbers.
        EXPECT_FALSE(std::isnan(iris_->Radius()));
        EXPECT_EQ(iris_->Radius(), c.radius);
        Frames(2);
        EXPECT_EQ(calls_.size(), 1u) << "the routine is over";
    }
}

// The fades overlap by three frames. The first is one frame old when the second starts, so after
// three more it has had its four steps while the second has had three. The status already reads
// Black at that point, so the test counts frames itself instead of waiting for the overlay to
// settle.
TEST_F(BlackoutTest, TwoRequestsInOneFadeStartTwoFadesAndBothCallbacksRun) {
    fade_->FadeOutSimple(Note("first"));
    Frames(1);
    fade_->FadeOutSimple(Note("second")); // not black yet: a second fade starts
    Frames(3);
    EXPECT_EQ(calls_, std::vector<std::string>{"first"});
    EXPECT_EQ(fade_->fadeStatus, Status::Black);
    Frames(1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(fade_->fadeStatus, Status::Black);

    fade_->FadeOutSimple(Note("third"));
    EXPECT_EQ(calls_.back(), "third") << "on a black screen at once";
    EXPECT_EQ(fade_->fadeStatus, Status::Black);
}

TEST_F(BlackoutTest, GameOverIrisRunsTwoSecondsThenTheNextResetFadeRunsHalfASecond) {
    GameOverLook();
    // With both flags false nothing is reset, so the 2 s, the colour, the backing texture and the
    // iris centre are still there at the end.
    fade_->CircleOut(Note("over"), false, false);
    EXPECT_EQ(fade_->fadeStatus, Status::FadeToBlack);
    EXPECT_EQ(overlay_->color.a, 1.f);
    EXPECT_EQ(iris_->Radius(), Blackout::kOpenRadius) << "open at the first step";
    Frames(8);
    EXPECT_FLOAT_EQ(iris_->Radius(), Blackout::kOpenRadius / 2.f) << "halfway at 1 s, linear curve";
    EXPECT_EQ(FramesUntilSettled(), 8);
    EXPECT_EQ(fade_->fadeStatus, Status::Black);
    EXPECT_EQ(iris_->Radius(), 0.f);
    EXPECT_EQ(calls_, std::vector<std::string>{"over"});
    EXPECT_EQ(overlay_->color.r, 0.2f) << "its own colour kept";
    EXPECT_TRUE(backing_->HasTexture());
    EXPECT_EQ(iris_->offset, (engine::Vector2{120.f, -40.f}));

    // Leaving the game-over screen: a reset fade-out runs the default half second again.
    fade_->SetInstant(Status::White);
    // The status is still Black from the iris, yet FadeOut runs a full fade of 4 frames.
    // FadeOutSimple in the same state would run its callback at once.
    fade_->FadeOut(Note("reset"), true);
    EXPECT_EQ(FramesUntilSettled(), 4);
    EXPECT_EQ(calls_.back(), "reset");
    EXPECT_FALSE(backing_->HasTexture());
}

TEST_F(BlackoutTest, CircleInWithResetsOpensAndLeavesOneSecondAndACentredIris) {
    fade_->fadeStatus = Status::Black;
    // The duration found at the start sets the pace, so two frames of 0.125 s open the iris
    // halfway. It also differs from the 1 s left at the end, which makes that reset visible.
    fade_->transitionDuration = 0.5f;
    iris_->offset = {10.f, 10.f};
    fade_->CircleInSimple(Note("open"));
    EXPECT_EQ(iris_->Radius(), 0.f);
    Frames(2);
    EXPECT_FLOAT_EQ(iris_->Radius(), Blackout::kOpenRadius / 2.f);
    EXPECT_EQ(iris_->offset, (engine::Vector2{10.f, 10.f})) << "the iris reset comes at the end";
    EXPECT_EQ(FramesUntilSettled(), 2);
    EXPECT_EQ(fade_->fadeStatus, Status::White);
    EXPECT_EQ(iris_->Radius(), Blackout::kOpenRadius);
    EXPECT_EQ(iris_->offset, (engine::Vector2{0.f, 0.f}));
    EXPECT_EQ(fade_->transitionDuration, 1.f);
    EXPECT_FALSE(overlay_->raycastTarget);
    EXPECT_EQ(overlay_->color.a, 0.f);
    EXPECT_EQ(calls_, std::vector<std::string>{"open"});
}

TEST_F(BlackoutTest, InstantWhiteAndBlackChangeOnlyTheOverlay) {
    // The black start screen still reads White: the first request fades from clear to black.
    fade_->SetInstant(Status::Black);
    EXPECT_EQ(fade_->fadeStatus, Status::White);
    EXPECT_EQ(overlay_->color.a, 1.f);
    EXPECT_TRUE(overlay_->raycastTarget);
    fade_->FadeOutSimple(Note("first"));
    // The status read White, so the fade starts from clear, and its first step takes the black
    // screen to alpha 0 before darkening it again.
    EXPECT_EQ(overlay_->color.a, 0.f);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(FramesUntilSettled(), 4);

    // Cleared at once after a fade-out, the status stays Black: the next request runs at once.
    fade_->SetInstant(Status::White);
    EXPECT_EQ(fade_->fadeStatus, Status::Black);
    EXPECT_EQ(overlay_->color.a, 0.f);
    EXPECT_FALSE(overlay_->raycastTarget);
    fade_->FadeOutSimple(Note("second"));
    EXPECT_EQ(calls_, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(overlay_->color.a, 0.f) << "no fade ran";

    // The fading states start the plain fades.
    fade_->SetInstant(Status::FadeToWhite);
    EXPECT_EQ(fade_->fadeStatus, Status::FadeToWhite);
    FramesUntilSettled();
    EXPECT_EQ(fade_->fadeStatus, Status::White);
    fade_->SetInstant(Status::FadeToBlack);
    EXPECT_EQ(fade_->fadeStatus, Status::FadeToBlack);
    EXPECT_EQ(FramesUntilSettled(), 4);
    EXPECT_EQ(fade_->fadeStatus, Status::Black);
}

} // namespace

namespace {

// Checks the iris alone, on its own canvas and without a Blackout, by asking whether single screen
// points are covered.
TEST_F(BlackoutTest, TheIrisCoversOutsideItsCircleAndAllOfItsRectangleAtRadiusZero) {
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& irisObject = engine::GameObject::Create("Iris", &canvas);
    auto* rect = irisObject.AddComponent<engine::RectTransform>();
    rect->sizeDelta = {1000.f, 1000.f}; // centred on the 1080 x 1920 screen: 40 to 1040, 460 to 1460
    auto* iris = irisObject.AddComponent<UICircle>();
    iris->invert = true;
    iris->offset = {100.f, 0.f}; // the circle's centre at (640, 960)
    struct Case {
        float radius;
        engine::Vector2 point;
        bool covered;
    };
    // The drawn circle of 200 spans x 440 to 840 around the offset centre, so 830 is open while
    // 850 and 430 are covered. At 6000 it reaches 3000, well past the corner point some 767 away.
    const Case cases[] = {
        // An inverted circle's radius is the pivot's x (0.5) times Radius: 400 draws a circle of 200.
        {0.f, {640.f, 960.f}, true},    {0.f, {50.f, 470.f}, true},    {400.f, {640.f, 960.f}, false},
        {400.f, {830.f, 960.f}, false}, {400.f, {850.f, 960.f}, true}, {400.f, {430.f, 960.f}, true},
        {6000.f, {50.f, 470.f}, false}, {0.f, {20.f, 960.f}, false}, // outside its rectangle it hides nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.radius << " at " << c.point.x << ", " << c.point.y);
        iris->SetRadius(c.radius);
        EXPECT_EQ(iris->Covers(c.point), c.covered);
    }
}

} // namespace
