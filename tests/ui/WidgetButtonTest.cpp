// The repeat button's timeline and the long-press button, pressed through real pointer input or
// stepped one physics step at a time.

#include "WidgetFixture.h"
#include "ui/AccelButton.h"
#include "ui/ButtonX.h"

#include <cmath>
#include <vector>

namespace widget_test {
namespace {

class WidgetButtonTest : public WidgetFixture {
  protected:
    /// A 200 x 100 button in the screen's centre.
    template <class B> B& MakeButton() {
        engine::RectTransform& rect = MakeRect("Button", {200.f, 100.f});
        rect.gameObject().AddComponent<engine::Image>();
        return *rect.gameObject().AddComponent<B>();
    }
    /// Presses the centre, runs frames for `seconds`, releases and runs the release frame and one more.
    /// Returns the time of the press frame.
    static float Hold(float seconds) {
        engine::Input::QueueTouch(0, engine::TouchPhase::Began, {540.f, 960.f});
        Frame();
        const float pressed = engine::Time::time();
        Frames(static_cast<int>(std::lround(seconds * 60.f)) - 1);
        engine::Input::QueueTouch(0, engine::TouchPhase::Ended, {540.f, 960.f});
        Frames(2);
        return pressed;
    }
};

TEST_F(WidgetButtonTest, HoldingTheRepeatButtonRepeatsAfterHalfASecondAndThenNeverClicksOnRelease) {
    struct Case {
        const char* name;
        float seconds;
        std::vector<float> clicksAt; // seconds after the press
    };
    const Case cases[] = {
        {"a short press clicks once, on release", 0.3f, {0.3f}},
        {"just under the first interval", 0.45f, {0.45f}},
        {"a second's hold repeats twice", 1.f, {0.5f, 0.8333f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& button = MakeButton<AccelButton>();
        std::vector<float> at;
        button.onClick.AddListener([&] { at.push_back(engine::Time::time()); });
        const float pressed = Hold(c.seconds);
        ASSERT_EQ(at.size(), c.clicksAt.size());
        for (std::size_t i = 0; i < at.size(); ++i)
            EXPECT_NEAR(at[i] - pressed, c.clicksAt[i], 0.04f) << "click " << i;
        EXPECT_FALSE(button.held);
        engine::Object::DestroyImmediate(&button.gameObject());
    }
}

TEST_F(WidgetButtonTest, RepeatsShortenBy1Point5UntilTwentyMillisecondsThenFireOneClickMoreEachTime) {
    auto& button = MakeButton<AccelButton>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    button.OnPointerDown({});
    struct Repeat {
        float time;
        int clicks;
    };
    std::vector<Repeat> repeats;
    float t = 0.f;
    while (repeats.size() < 13 && t < 5.f) {
        button.FixedUpdate(); // one physics step
        t += engine::Time::fixedDeltaTime();
        if (clicks > 0) repeats.push_back({t, clicks});
        clicks = 0;
    }
    ASSERT_EQ(repeats.size(), 13u);
    // Nine single clicks (the interval shortens after each of the first eight), then 2, 3, 4, 5.
    const int expectedClicks[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5};
    float interval = AccelButton::kFirstInterval;
    float previous = 0.f;
    for (std::size_t i = 0; i < repeats.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "repeat " << i);
        EXPECT_EQ(repeats[i].clicks, expectedClicks[i]);
        // Each repeat waits for the interval to pass, on the step that passes it.
        const float waited = repeats[i].time - previous;
        EXPECT_GE(waited, interval - 1e-4f);
        EXPECT_LE(waited, interval + 0.02f + 1e-4f);
        previous = repeats[i].time;
        if (interval > AccelButton::kFastestInterval) interval /= 1.5f;
    }
    EXPECT_LE(button.clicksPerSecond, AccelButton::kFastestInterval);
    EXPECT_NEAR(button.clicksPerSecond, 0.5f / std::pow(1.5f, 8.f), 1e-6f) << "eight shortenings";
}

TEST_F(WidgetButtonTest, ALongPressFiresOnceAfterHalfASecondAndTheClickStillFollows) {
    struct Case {
        const char* name;
        float seconds;
        std::vector<std::string> events;
        float longPressAt; // seconds after the press, when there is one
    };
    const Case cases[] = {
        {"a short press", 0.3f, {"click"}, 0.f},
        {"held past half a second", 0.7f, {"long", "click"}, 0.5f},
        {"held for two seconds: one long press", 2.f, {"long", "click"}, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& button = MakeButton<ButtonX>();
        std::vector<std::string> events;
        float longAt = 0.f;
        button.onClick.AddListener([&] { events.push_back("click"); });
        button.onLongPress.AddListener([&] {
            events.push_back("long");
            longAt = engine::Time::time();
        });
        const float pressed = Hold(c.seconds);
        EXPECT_EQ(events, c.events);
        if (c.longPressAt > 0.f) {
            EXPECT_NEAR(longAt - pressed, c.longPressAt, 1.f / 60.f + 1e-3f);
        }
        EXPECT_FALSE(button.tapped);
        EXPECT_EQ(button.pressTimer, 0.f);
        engine::Object::DestroyImmediate(&button.gameObject());
    }
}

} // namespace
} // namespace widget_test
