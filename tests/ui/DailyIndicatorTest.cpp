// The daily prize track on the scheduler's small main scene: a popup (without an animator, so a
// false bool hides it at once) holding a track of seven nodes, a slider, a spark and the claim
// button, with the sample item catalogue and icon template.

#include "ui/DailyIndicator.h"

#include "core/NibuItemData.h"
#include "core/SchedulerFixture.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/UI.h"
#include "ui/DailyPopUp.h"
#include "ui/UIController.h"
#include "world/Toy.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using schedtest::SchedulerFixture;

// Neither colour is white or grey, so a node's circle shows which state it was given.
constexpr engine::Color kOwned{0.9f, 0.6f, 0.1f, 1.f};
constexpr engine::Color kNextUp{0.2f, 0.8f, 0.3f, 1.f};

// Compares all four channels within 1e-5, so rounding in a colour does not fail a check while a
// wrong alpha still does.
bool Same(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-5f && std::abs(a.g - b.g) < 1e-5f && std::abs(a.b - b.b) < 1e-5f &&
           std::abs(a.a - b.a) < 1e-5f;
}

// Holds raw pointers into the scene. They stay null until Scene() has run, so a test calls Scene()
// before it uses any helper that reads them.
class DailyIndicatorTest : public SchedulerFixture {
  protected:
    GameManager& Scene() {
        return Build([this](GameManager& g) {
            g.toyTemplate.path = "Pickups/ItemToy";
            engine::GameObject& ui = engine::GameObject::Create("UI");
            auto* controller = ui.AddComponent<UIController>();
            engine::GameObject& items = engine::GameObject::Create("BtnItems", &ui);
            items.transform().SetPosition({3.f, 8.f, 0.f});
            controller->itemsBtn = items.AddComponent<engine::Button>();

            engine::GameObject& popup = engine::GameObject::Create("DailyPopUp", &ui);
            popup_ = popup.AddComponent<DailyPopUp>();
            engine::GameObject& trackObject = engine::GameObject::Create("Track", &popup);
            track_ = trackObject.AddComponent<DailyIndicator>();
            track_->ownedColor = kOwned;
            track_->nextUpColor = kNextUp;
            engine::GameObject& slider = engine::GameObject::Create("Slider", &trackObject);
            slider_ = slider.AddComponent<engine::Slider>();
            slider_->minValue = -1.f; // the whole range the track passes through
            // The tests expect the slider at -1 when day 0 is offered and near 5.75 after the
            // claim of day 6, and both values must fit in this range.
            slider_->maxValue = 6.f;
            track_->dailySlider = slider_;
            engine::GameObject& spark = engine::GameObject::Create("Spark", &trackObject);
            spark_ = spark.AddComponent<engine::Animator>();
            spark_->parameters = {{"Spark", engine::Animator::ParameterType::Trigger, false}};
            track_->sparkObject = spark_;
            engine::GameObject& claim = engine::GameObject::Create("Claim", &popup);
            claim.AddComponent<engine::Image>();
            button_ = claim.AddComponent<engine::Button>();
            // Click() in the tests relies on this listener to start the claim on the track.
            button_->onClick.AddListener([this] { track_->PlayAnim(); });
            track_->dailyButton = button_;
            for (int i = 0; i < DailyIndicator::kDays; ++i) {
                engine::GameObject& node = engine::GameObject::Create("Day" + std::to_string(i + 1), &trackObject);
                // Nodes stand one unit apart, from x = -3 for day 0 to x = 3 for day 6, so the x
                // of the spark or of a flying prize tells which node it belongs to.
                node.transform().SetPosition({-3.f + static_cast<float>(i), 1.f, 0.f});
                DailyIndicator::Node n;
                n.outerCircle = node.AddComponent<engine::Image>();
                n.dayText = engine::GameObject::Create("Text", &node).AddComponent<engine::Text>();
                track_->nodes.push_back(n);
            }
            // The popup starts hidden, so a later activeSelf() of true shows that the call under
            // test opened it.
            popup.SetActive(false);
            g._dailyPopUpAnim = popup_;
            g.dailyIndicator = track_;
        });
    }

    static GameManager::Save& Save() { return SaveManager::save; }
    // Adds up every slot that carries the item's English name, because one item may fill several.
    // An unknown item or an absent list gives 0. Callers compare the count before and after a
    // claim, so stock from earlier claims does not matter.
    static long long Count(int itemNum) {
        const Item* item = NibuItemData::GetItem(itemNum);
        long long n = 0;
        if (item && Save().inventoryItems)
            for (const GameManager::InventoryItem& slot : *Save().inventoryItems)
                if (slot.name == item->name.EN) n += slot.quantity;
        return n;
    }
    // An empty reason means that nothing blocks a click. OfferAndClaim prints the same text when a
    // click fails.
    bool Claimable() const { return button_->WhyNotClickable().empty(); }
    static std::vector<Toy*> Flights() { return engine::Object::FindObjectsOfType<Toy>(true); }
    // The day counts from zero and must lie in 0..6, since the vector is indexed without a range
    // check.
    engine::Vector3 Circle(int day) const {
        return track_->nodes[static_cast<std::size_t>(day)].outerCircle->transform().position();
    }
    /// Offers the prize of `day` as the game manager does and presses the claim button.
    void OfferAndClaim(GameManager& g, int day) {
        // The day has to be stored before the popup call, which takes it from the save.
        Save().dailyPrizeNum = day;
        g.DailyPrizePopUp();
        // A failed ASSERT leaves only this helper, and the calling test runs on. The click merely
        // starts the claim, so callers must run frames before they look for the grant.
        ASSERT_TRUE(button_->Click()) << button_->WhyNotClickable();
    }

    DailyPopUp* popup_ = nullptr;
    DailyIndicator* track_ = nullptr;
    engine::Slider* slider_ = nullptr;
    engine::Animator* spark_ = nullptr;
    engine::Button* button_ = nullptr;
};

// One scene goes through all seven days in a row, so each pass also checks that a new offer resets
// the colours, slider and button left by the claim before it.
TEST_F(DailyIndicatorTest, TheTrackOverEveryDayColoursClaimsGrantsAndAdvances) {
    struct Case {
        int day;
        int item;
        int count;
    };
    const Case cases[] = {{0, 375, 1}, {1, 20, 1}, {2, 215, 1}, {3, 389, 1}, {4, 378, 1}, {5, 160, 1}, {6, 37, 3}};
    GameManager& g = Scene();
    for (const Case& c : cases) {
        SCOPED_TRACE("dailyPrizeNum " + std::to_string(c.day));
        // Prizes still flying from the day before would be counted in flights.size() below, so
        // they are removed at once.
        for (Toy* toy : Flights())
            engine::Object::DestroyImmediate(&toy->gameObject());
        const long long before = Count(c.item);
        // The previous claim set this trigger. Clearing it lets the check further down prove that
        // the present claim set it again.
        spark_->ResetTrigger("Spark");
        // A base three days back cannot equal Now(), so the later check on GameStartTime passes
        // only if the claim wrote it.
        const engine::DateTime base = Now().AddDays(-3);
        Save().GameStartTime = base;
        Save().dailyPrizeNum = c.day;
        g.DailyPrizePopUp();

        // The preset: claimed days owned with grey text, today next up, later days white.
        ASSERT_EQ(track_->numDaily, c.day);
        for (int i = 0; i < DailyIndicator::kDays; ++i) {
            SCOPED_TRACE("node " + std::to_string(i));
            const DailyIndicator::Node& node = track_->nodes[static_cast<std::size_t>(i)];
            const engine::Color circle = i < c.day ? kOwned : i == c.day ? kNextUp : engine::Color::white();
            EXPECT_TRUE(Same(node.outerCircle->color, circle));
            // The text has only two states: today's text is still open, like that of later days,
            // although its circle already differs from theirs.
            EXPECT_TRUE(Same(node.dayText->color, i < c.day ? engine::Color::gray() : DailyIndicator::kOpenText));
        }
        // The slider rests on the day before: -1 for day 0, 5 for day 6.
        EXPECT_FLOAT_EQ(slider_->value(), static_cast<float>(c.day - 1));
        EXPECT_TRUE(Claimable());
        EXPECT_TRUE(popup_->DailyPopIndisplay);

        // The claim: 0.375 s of slider, a second press changes nothing, then the grant.
        ASSERT_TRUE(button_->Click());
        // 20 frames of 1/60 s make 0.333 s, just short of the 0.375 s run, so the claim is still
        // under way.
        Frames(20);
        EXPECT_TRUE(track_->played);
        EXPECT_EQ(Count(c.item), before) << "nothing is granted while the slider runs";
        button_->Click();
        // The bound fits a timer that gains 2 per second: 20 frames give about 0.67, while a
        // restart would put it back near 0.
        EXPECT_GT(track_->playTimer, 0.6f) << "a second press does not restart the claim";
        // This makes 24 frames, or 0.4 s, just past the end of the run.
        Frames(4);
        EXPECT_FALSE(track_->played);
        EXPECT_FLOAT_EQ(track_->playTimer, 1.f);
        // The stop falls on a whole frame, so the slider may overshoot. The tolerance of 2/60 is
        // one frame of travel at 2 units per second.
        EXPECT_NEAR(slider_->value(), static_cast<float>(c.day) - 0.25f, 2.f / 60.f + 1e-4f) << "the slider stops short of today";
        EXPECT_EQ(Count(c.item), before + c.count);
        EXPECT_TRUE(Same(track_->nodes[static_cast<std::size_t>(c.day)].outerCircle->color, kOwned));
        EXPECT_TRUE(Same(track_->nodes[static_cast<std::size_t>(c.day)].dayText->color, engine::Color::gray()));
        EXPECT_TRUE(spark_->IsTriggerSet("Spark"));
        EXPECT_FLOAT_EQ(spark_->transform().position().x, Circle(c.day).x);

        const std::vector<Toy*> flights = Flights();
        ASSERT_EQ(flights.size(), static_cast<std::size_t>(c.count));
        // A single prize starts on the circle itself. Three are spread around it, at x offsets
        // -0.5, 0 and 0.5, with the highest 0.5 above.
        if (c.count == 1) {
            EXPECT_FLOAT_EQ(flights[0]->transform().position().x, Circle(c.day).x);
        } else {
            std::vector<float> xs, ys;
            for (const Toy* toy : flights) {
                xs.push_back(toy->transform().position().x - Circle(c.day).x);
                ys.push_back(toy->transform().position().y - Circle(c.day).y);
            }
            // The search promises no order, so the offsets are sorted. x and y are sorted apart
            // and no longer pair up by index.
            std::sort(xs.begin(), xs.end());
            std::sort(ys.begin(), ys.end());
            EXPECT_NEAR(xs[0], -0.5f, 0.05f);
            EXPECT_NEAR(xs[1], 0.f, 0.05f);
            EXPECT_NEAR(xs[2], 0.5f, 0.05f);
            EXPECT_NEAR(ys[2], 0.5f, 0.05f);
        }

        EXPECT_EQ(Save().dailyPrizeNum, c.day < 6 ? c.day + 1 : 0) << "day 7 starts the track again";
        // The base jumps from three days ago to the present moment, and gameStartOA must hold that
        // same moment as a float.
        EXPECT_EQ(Save().GameStartTime, Now());
        EXPECT_FLOAT_EQ(Save().gameStartOA, Now().ToOADateFloat());
        EXPECT_FALSE(Claimable()) << "one claim per offer";
        EXPECT_TRUE(popup_->gameObject().activeSelf());
        // 31 frames are 0.517 s, just over the half second that the popup stays after the grant.
        Frames(31);
        EXPECT_FALSE(popup_->DailyPopIndisplay) << "the popup is told to hide half a second after the grant";
        EXPECT_FALSE(popup_->gameObject().activeSelf()) << "with no hide clip it goes at once";
    }
}

// The first row meets all three conditions of the funnel step: day 0, 10 dialogs and tracking
// "false". Each later row changes one of them and must leave the step unwritten. Tracking becomes
// "true" on day 0 whatever the dialog count.
TEST_F(DailyIndicatorTest, TheFirstDayStepsTheFunnelOnceAndAlwaysStampsTheTracking) {
    struct Case {
        const char* name;
        int day;
        int dialogs;
        const char* tracking;
        int dialogsAfter;
        int stepAfter; ///< -1: not written
        const char* trackingAfter;
    };
    const Case cases[] = {
        {"day 1, dialogs 10, not tracked", 0, 10, "false", 11, 13, "true"},
        {"day 1, dialogs 10, tracked", 0, 10, "true", 10, -1, "true"},
        {"day 1, dialogs 9, not tracked", 0, 9, "false", 9, -1, "true"},
        {"day 2, dialogs 10, not tracked", 1, 10, "false", 10, -1, "false"},
    };
    GameManager& g = Scene();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the row's own values are set. Otherwise the step 13 written by the
        // first row would still be there in the second.
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt("dialogs", c.dialogs);
        engine::Prefs::SetString("tutorialTracking", c.tracking);
        engine::LogCapture log;
        OfferAndClaim(g, c.day);
        Frames(25);
        EXPECT_EQ(engine::Prefs::GetInt("dialogs"), c.dialogsAfter);
        EXPECT_EQ(engine::Prefs::GetInt("stepTutorial", -1), c.stepAfter);
        // Compares both ways: the warning must appear in the row that writes step 13 and be absent
        // from the others.
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "stepTutorial 13"), c.stepAfter == 13);
        EXPECT_EQ(engine::Prefs::GetString("tutorialTracking"), c.trackingAfter);
        // All three day 0 rows expect the same time although frames run between them, so the check
        // relies on a clock that stands still while the scene ticks.
        EXPECT_EQ(engine::Prefs::GetString("ApplicationQuitPause"), c.day == 0 ? "2026-06-15 10:00:00" : "");
        // Lets the popup hide before the next row offers a prize again.
        Frames(31);
    }
}

TEST_F(DailyIndicatorTest, ADayOutsideTheTrackGrantsNothingButStillMovesTheBaseAndCounter) {
    GameManager& g = Scene();
    g.DailyPrizePopUp();
    Save().dailyPrizeNum = 6;
    Save().GameStartTime = Now().AddDays(-4);
    // An absent list counts as zero slots, so the comparison after the claim works with or without
    // one.
    const std::size_t slots = Save().inventoryItems ? Save().inventoryItems->size() : 0;
    engine::LogCapture log;
    // Hands the day straight to the track, so the track shows day 9 while the save holds 6.
    track_->Preset(9);
    track_->PlayAnim();
    Frames(25);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "day 9 is outside 0..6"));
    EXPECT_EQ(Save().inventoryItems ? Save().inventoryItems->size() : 0, slots);
    EXPECT_TRUE(Flights().empty());
    EXPECT_EQ(Save().dailyPrizeNum, 0);
    EXPECT_EQ(Save().GameStartTime, Now());
}

// ShowDairyGift works as a toggle here: the first call opens the popup with the button blocked,
// the second closes it and frees the button.
TEST_F(DailyIndicatorTest, TheGiftButtonShowsTheTrackToLookAtAndALaterOfferCanStillBeClaimed) {
    GameManager& g = Scene();
    Save().dailyPrizeNum = 2;
    track_->ShowDairyGift();
    EXPECT_TRUE(popup_->gameObject().activeSelf());
    EXPECT_EQ(track_->numDaily, 2);
    EXPECT_FALSE(Claimable()) << "looking is not claiming";
    EXPECT_FALSE(button_->Click());
    track_->ShowDairyGift();
    EXPECT_FALSE(popup_->gameObject().activeSelf());
    // Reads the plain flag instead of Claimable(), as the popup around the button is inactive by
    // now.
    EXPECT_TRUE(button_->interactable);

    // Closed some other way while only looking: the next real offer is claimable all the same.
    track_->ShowDairyGift();
    // Close() goes past the toggle that would free the button, so the offer that follows has to
    // make it claimable itself.
    popup_->Close();
    EXPECT_FALSE(popup_->DailyPopIndisplay);
    g.DailyPrizePopUp();
    EXPECT_TRUE(Claimable());
    // The stored day is still 2, whose prize is item 215 in the table of the first test.
    const long long before = Count(215);
    ASSERT_TRUE(button_->Click());
    Frames(25);
    EXPECT_EQ(Count(215), before + 1);
}

TEST_F(DailyIndicatorTest, WithAnAnimatorThePopupHidesThroughItsHideClip) {
    GameManager& g = Scene();
    auto* animator = popup_->gameObject().AddComponent<engine::Animator>();
    animator->parameters = {{"DailyPopIndisplay", engine::Animator::ParameterType::Bool, false}};
    engine::Animator::State hidden{"Hidden", 0.f, false, 1.f, {}};
    engine::Animator::State shown{"Shown", 0.f, false, 1.f, {}};
    engine::Animator::State hiding{"Hiding", 0.5f, false, 1.f, {}};
    engine::Animator::ClipEvent end;
    end.time = 0.5f;
    // With an animator present, this event is what deactivates the popup. The false bool only
    // starts the clip.
    end.call.AddListener([this] { popup_->gameObject().SetActive(false); });
    // The event has to be added before the states list is set, because that list takes a copy of
    // this state.
    hiding.events.push_back(end);
    animator->states = {hidden, shown, hiding};
    animator->transitions = {{"Hidden", "Shown", {{"DailyPopIndisplay", engine::Animator::ConditionMode::If}}, false, 1.f},
                             {"Shown", "Hiding", {{"DailyPopIndisplay", engine::Animator::ConditionMode::IfNot}}, false, 1.f}};
    OfferAndClaim(g, 1);
    Frames(2);
    EXPECT_TRUE(animator->GetBool("DailyPopIndisplay"));
    // With the two frames above this makes 56, or 0.933 s. The bool turns false about 0.875 s
    // after the click (0.375 s of slider and 0.5 s of waiting), so the hide clip has only just
    // begun.
    Frames(23 + 31);
    EXPECT_FALSE(animator->GetBool("DailyPopIndisplay"));
    EXPECT_TRUE(popup_->gameObject().activeSelf()) << "the hide clip runs first";
    // 88 frames, or 1.467 s, lie past the clip's end at roughly 1.4 s.
    Frames(32);
    EXPECT_FALSE(popup_->gameObject().activeSelf());
    EXPECT_FALSE(popup_->DailyPopIndisplay);
}

} // namespace
