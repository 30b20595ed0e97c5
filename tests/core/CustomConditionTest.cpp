// The custom conditions against a live game state: one table over every condition kind, each
// checked at its threshold and one below and above it, plain and reversed (and exact for PESTER).

#include "FriendshipFixture.h"
#include "core/CustomDialogueCondition.h"
#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Clock.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "story/Dialogue.h"
#include "world/outings/DeepForestManager.h"

#include <array>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

using namespace friendshiptest;
using Kind = CustomDialogueCondition::ConditionType;

/// What a row's set-up builds beyond the save record.
struct World {
    GameManager* gm = nullptr;
    Dialogue* dialogue = nullptr; ///< passed to Check when set
    // Runs ahead of both the plain and the reversed check at each threshold. The RANDOM row uses
    // it to rewind the generator; the other rows leave it empty, which is why the loop tests it
    // before the call.
    std::function<void()> beforeEachCheck;
};

// The object name and the character name are set apart because the last-talk rows find a character
// by one or the other. The engine owns the object, so the pointer serves the current row and is
// not kept past the next Fresh.
Dialogue* MakeDialogue(const std::string& objectName, const std::string& characterName) {
    engine::GameObject& go = engine::GameObject::Create(objectName);
    Dialogue* d = go.AddComponent<Dialogue>();
    d->charName.EN = characterName;
    return d;
}

// Rows are filled by position, so the order of these fields matters; `exact` and `hasValue` come
// last with defaults so that a row can stop at its set-up.
struct Row {
    const char* what;
    Kind kind;
    int value;                 ///< the threshold; checked at value - 1, value, value + 1
    std::array<bool, 3> basic; ///< the unreversed result at those three values
    std::function<void(World&)> setUp;
    bool exact = false;
    // The preference key that the ISONEDIALOGUE rows ask about.
    std::string hasValue;
};

class CustomConditionTest : public GameStateTest {};

TEST_F(CustomConditionTest, EveryKindAtItsThresholdPlainAndReversed) {
    // The amount held sits at the middle threshold: with 500 carrots, 499 and 500 pass and 501
    // fails.
    constexpr std::array<bool, 3> kAtLeast{true, true, false}; // the count is value
    constexpr std::array<bool, 3> kEquals{false, true, false};
    constexpr std::array<bool, 3> kAlways{true, true, true};
    // Rows with missing data expect this even at value - 1. For a threshold of 0 that is -1, which
    // a count read as zero would pass, so the pattern tells "no data" from "none".
    constexpr std::array<bool, 3> kNever{false, false, false};
    // Fresh assigns a new record into this same static object, so the reference, and the set-ups
    // that capture it, stay good from row to row.
    GameManager::Save& save = SaveManager::save;

    const Row rows[] = {
        {"CARROTS 500", Kind::CARROTS, 500, kAtLeast, [&](World&) { save.carrots = 500; }},
        {"DAYSPLAYED", Kind::DAYSPLAYED, 5, kAtLeast, [](World& w) { w.gm->daysPlayed = 5; }},
        {"DAYSPLAYED without a game manager", Kind::DAYSPLAYED, 0, kNever, [](World&) { GameManager::instance.Clear(); }},
        {"DIARIESCOLLECTED", Kind::DIARIESCOLLECTED, 2, kAtLeast, [&](World&) { save.diarySaves.emplace(2); }},
        {"DIARIESCOLLECTED without a list", Kind::DIARIESCOLLECTED, 0, kNever, [](World&) {}},
        {"RECYCLABLES", Kind::RECYCLABLES, 7, kAtLeast, [&](World&) { save.recyclables = 7; }},
        {"LASTTALKDAYS friendable", Kind::LASTTALKDAYS, 3, kAtLeast,
         [](World& w) {
             // The clock stands at midnight, so exactly three days have passed: 2 and 3 pass, 4
             // fails. Entry 0 is the Poma that the row loop puts in the cache.
             w.gm->_Characters[0].lastTalkDate = Midnight() - engine::TimeSpan::FromDays(3);
             w.dialogue = MakeDialogue("PomaObject", "Poma");
         }},
        {"LASTTALKDAYS non-friendable by object name", Kind::LASTTALKDAYS, 2, kAtLeast,
         [&](World& w) {
             save.nonfriendableData.emplace();
             save.nonfriendableData->emplace_back("Ed", Midnight() - engine::TimeSpan::FromDays(2));
             // "Ed" is in the list and "Edward" is not, so the date can be found through the
             // object name alone.
             w.dialogue = MakeDialogue("Ed", "Edward");
         }},
        {"LASTTALKDAYS unknown character", Kind::LASTTALKDAYS, 0, kNever,
         [](World& w) { w.dialogue = MakeDialogue("X", "Nobody"); }},
        {"LASTTALKDAYS without a conversation", Kind::LASTTALKDAYS, 0, kNever, [](World&) {}},
        {"ITEMREQUIRED", Kind::ITEMREQUIRED, 42, kEquals, [](World&) { Own(42); }},
        {"ITEMREQUIRED item 0 is always owned", Kind::ITEMREQUIRED, 1, {true, false, false}, [](World&) {}},
        {"CLUBMOON member", Kind::CLUBMOON, 0, kAlways, [](World&) { Own(159); }},
        {"CLUBMOON not a member", Kind::CLUBMOON, 0, kNever, [](World&) { Own(158); }},
        {"PESTER", Kind::PESTER, 3, kAtLeast,
         [](World& w) {
             w.dialogue = MakeDialogue("PomaObject", "Poma");
             w.dialogue->chatCounter = 3;
         }},
        {"PESTER exact", Kind::PESTER, 3, kEquals,
         [](World& w) {
             w.dialogue = MakeDialogue("PomaObject", "Poma");
             // The same count as in the row before, but with `exact` on the threshold of 2 no
             // longer passes.
             w.dialogue->chatCounter = 3;
         },
         true},
        {"PESTER without a conversation", Kind::PESTER, 1, kNever, [](World&) {}},
        {"FOOD", Kind::FOOD, 3, kAtLeast,
         [](World&) {
             // Quantities of food items are added up, 2 + 1 = 3. Item 12 is not food; counting its
             // five as well would give 8 and pass the threshold of 4.
             Own(kFoodA, 2);
             Own(12, 5);
             Own(kFoodB, 1);
         }},
        {"DAYOFWEEK Sunday", Kind::DAYOFWEEK, 0, kEquals, [](World&) {}},
        {"DAYOFWEEK Wednesday", Kind::DAYOFWEEK, 3, kEquals,
         [](World&) { engine::Clock::Advance(engine::TimeSpan::FromDays(3)); }},
        {"ACTIVITY", Kind::ACTIVITY, 37, kEquals, [&](World&) { save.currentActivity = 37; }},
        {"CURREXPLORATION", Kind::CURREXPLORATION, 4, kAtLeast, [](World&) { DeepForestManager::exploration = 4; }},
        {"EXPLORATION", Kind::EXPLORATION, 9, kAtLeast, [&](World&) { save.maxExploration = 9; }},
        {"DIARYCOLLECTED", Kind::DIARYCOLLECTED, 6, kEquals,
         [&](World&) {
             save.diarySaves.emplace(1);
             save.diarySaves->front().diaryNumber = 6;
         }},
        {"EXPLOREPATH right right left", Kind::EXPLOREPATH, 1, kEquals, [](World&) { DeepForestManager::path = "001"; }},
        {"EXPLOREPATH several digits",
         Kind::EXPLOREPATH,
         11,
         {false, true, false},
         [](World&) { DeepForestManager::path = "0011"; }},
        {"EXPLOREPATH no walk", Kind::EXPLOREPATH, 0, kNever, [](World&) { DeepForestManager::path.clear(); }},
        {"ACTIVITYMINUTESLEFT", Kind::ACTIVITYMINUTESLEFT, 60, kAtLeast,
         [&](World& w) {
             w.gm->activities.resize(2);
             w.gm->activities[1]._activitiesTime = 90;
             save.currentActivity = 1;
             // 30 minutes and 59 seconds of the 90 minutes are gone. A threshold of 60 passes
             // because the odd seconds are dropped from the time spent, 90 - 30; the exact
             // remainder of 59 minutes and 1 second would fail it.
             save.activityStartTime = Midnight() - engine::TimeSpan::FromSeconds(30 * 60 + 59);
         }},
        {"ACTIVITYMINUTESLEFT activity not in the table", Kind::ACTIVITYMINUTESLEFT, -100, kNever,
         [&](World&) { save.currentActivity = 5; }},
        {"DEATHS", Kind::DEATHS, 2, kAtLeast, [&](World&) { save.deaths = 2; }},
        {"RANDOM", Kind::RANDOM, 0, kAtLeast,
         [](World& w) {
             engine::Random::InitState(1234);
             const engine::RandomState start = engine::Random::State();
             w.beforeEachCheck = [start] { engine::Random::SetState(start); };
         }},
        {"FERTILISER", Kind::FERTILISER, 3, kAtLeast, [&](World&) { save.fertiliser = 3; }},
        {"BATTERY half", Kind::BATTERY, 50, kAtLeast, [](World&) { engine::Device::SetBatteryLevel(0.5f); }},
        {"BATTERY unknown", Kind::BATTERY, 0, kNever, [](World&) { engine::Device::SetBatteryLevel(-1.f); }},
        {"TRAVELTIMELEFT 1 h 20 min left", Kind::TRAVELTIMELEFT, 20, kAtLeast,
         [&](World&) {
             save.travelTime = 2;
             // Of two hours, 40 minutes and 30 seconds are gone. The threshold is held against the
             // minutes part of the 1 h 20 min left: 20 passes and 21 fails, though a total of 80
             // minutes would pass both.
             save.travelStartTime = Midnight() - engine::TimeSpan::FromSeconds(40 * 60 + 30);
         }},
        {"SHIPTICKET not owned", Kind::SHIPTICKET, 0, kAlways, [](World&) {}},
        {"SHIPTICKET owned", Kind::SHIPTICKET, 0, kNever, [](World&) { Own(405); }},
        {"SHIPTICKETORCARROT 100 carrots",
         Kind::SHIPTICKETORCARROT,
         100,
         {false, true, true},
         [&](World&) { save.carrots = 100; }},
        {"SHIPTICKETORCARROT with the ticket", Kind::SHIPTICKETORCARROT, 100, kNever,
         [&](World&) {
             // The row above shows that a carrot count up to the threshold passes, so with no
             // carrots all three thresholds would pass. The false results therefore come from
             // owning the ticket, item 405.
             save.carrots = 0;
             Own(405);
         }},
        {"ISONEDIALOGUE key absent", Kind::ISONEDIALOGUE, 0, kAlways, [](World&) { engine::Prefs::SetInt("seenOther", 1); },
         false, "seenPoma"},
        {"ISONEDIALOGUE key present", Kind::ISONEDIALOGUE, 0, kNever, [](World&) { engine::Prefs::SetString("seenPoma", ""); },
         false, "seenPoma"},
        {"a kind outside the enum", static_cast<Kind>(99), 0, kAlways, [](World&) {}},
    };

    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Resets the engine and the record, so it has to come before the manager and the row's own
        // objects are made.
        Fresh();
        World world;
        world.gm = &MakeGameManager({Character("Poma", 10)});
        row.setUp(world);

        int value = row.value;
        if (row.kind == Kind::RANDOM) {
            // The threshold is the draw the seeded generator will make, rounded down.
            world.beforeEachCheck();
            // A draw of 37.6, say, gives 37: thresholds 36 and 37 pass and 38 fails. This holds
            // because each check below starts from the same generator state and so meets the same
            // draw.
            value = static_cast<int>(std::floor(engine::Random::Range(0.f, 100.f)));
        }
        for (int step = 0; step < 3; ++step) {
            CustomDialogueCondition condition;
            condition.conditionType = row.kind;
            condition.exact = row.exact;
            condition.HasValue = row.hasValue;
            condition.value = value - 1 + step;
            for (const bool reverse : {false, true}) {
                condition.reverseCheck = reverse;
                if (world.beforeEachCheck) world.beforeEachCheck();
                // Comparing with != flips the expected result for a reversed check. This goes for
                // missing data too: a kNever row expects true at all three thresholds once
                // reversed.
                EXPECT_EQ(condition.Check(world.dialogue), row.basic[step] != reverse)
                    << "value " << condition.value << (reverse ? ", reversed" : "");
            }
        }
    }
}

// No kind is set on either condition, so the default one is checked; with 10 carrots it passes at
// 10 and fails at 11.
TEST_F(CustomConditionTest, ListsPassAllOrAny) {
    SaveManager::save.carrots = 10;
    CustomDialogueCondition pass;
    pass.value = 10;
    CustomDialogueCondition fail;
    fail.value = 11;
    const CustomDialogueCondition both[] = {pass, fail};
    EXPECT_FALSE(CustomDialogueCondition::CheckAll(both));
    EXPECT_TRUE(CustomDialogueCondition::CheckAny(both));
    // An empty list passes CheckAll and fails CheckAny, so a caller with no conditions gets
    // opposite answers from the two.
    EXPECT_TRUE(CustomDialogueCondition::CheckAll({}));
    EXPECT_FALSE(CustomDialogueCondition::CheckAny({}));
}

} // namespace
