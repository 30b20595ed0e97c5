// The friendship cache: condition expiry at its boundary, the lookups by slug key and by exact
// name, loading from and copying back to the save's copy with the best-friend cap, and the
// migration of the legacy per-position arrays, including saves whose lengths do not match.

#include "FriendshipFixture.h"
#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Clock.h"
#include "platform/Log.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace friendshiptest;
using Condition = Characters::Condition;
using CharacterSave = Characters::CharacterSave;

class FriendshipTest : public GameStateTest {};

// One clock is moved forward through the whole test, so the advances add up: 2.9 days, then 3.0,
// then 1003. Each expectation depends on the steps before it.
TEST_F(FriendshipTest, ConditionExpiresAtItsBoundary) {
    const Condition met("metAtMidnight", 3);
    EXPECT_EQ(met.conditionName, "metAtMidnight");
    EXPECT_EQ(met.expiryDays, 3);
    // The constructor stamps the condition with the current clock. A float day count of this size
    // has steps of over five minutes, but midnight is a whole number of days and so comes back
    // exactly.
    EXPECT_EQ(engine::DateTime::FromOADateFloat(met.dateFulfilled), Midnight());
    // An expiry of 0 days means that the condition does not run out; it is still valid after 1003
    // days below.
    const Condition forever("forever", 0);

    engine::Clock::Advance(engine::TimeSpan::FromHours(2.9 * 24));
    EXPECT_TRUE(met.IsValid()) << "2.9 days of 3";
    engine::Clock::Advance(engine::TimeSpan::FromHours(0.1 * 24));
    EXPECT_FALSE(met.IsValid()) << "exactly 3.0 days of 3";
    engine::Clock::Advance(engine::TimeSpan::FromDays(1000));
    EXPECT_TRUE(forever.IsValid());

    // Renewing a copy leaves `met` expired. The new stamp is the clock's present time, so the
    // three days start over.
    Condition renewed = met;
    renewed.Renew();
    EXPECT_TRUE(renewed.IsValid());

    // A date that no clock can reach (from a damaged save) counts as expired, without a crash.
    Condition damaged = met;
    damaged.dateFulfilled = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(damaged.IsValid());
    // This value is finite, so a test for NaN or infinity alone would let it through to the date
    // conversion.
    damaged.dateFulfilled = 1e30f;
    EXPECT_FALSE(damaged.IsValid());
}

TEST_F(FriendshipTest, LookupsBySlugKeyAndByExactName) {
    // "Mr. Kimbo" and "mrkimbo" reduce to the same key. Their levels, 10 and 30, show which of the
    // two a lookup returned.
    GameManager& gm = MakeGameManager({Character("Mr. Kimbo", 10), Character("Poma", 20), Character("mrkimbo", 30)});
    struct Case {
        const char* asked;
        int level; ///< level of the entry found; -1 for none
    };
    // Keys ignore case, dots, spaces and line breaks, so "MR.\nKIMBO\r" becomes "mrkimbo". The
    // whole key has to match: "Kimbo" finds nothing, and neither does an empty name.
    const Case cases[] = {
        {"Mr. Kimbo", 10}, {"mr kimbo", 10}, {"MR.\nKIMBO\r", 10}, {"mrkimbo", 10}, // the first entry of the key wins
        {"POMA.", 20},     {"Pom a", 20},    {"Kimbo", -1},        {"", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        const Characters* found = gm.GetCharacter(c.asked);
        EXPECT_EQ(found ? found->friendShiplevel : -1, c.level);
    }

    EXPECT_EQ(gm.GetNonfriendableChar("Ed"), nullptr) << "no list";
    SaveManager::save.nonfriendableData.emplace();
    EXPECT_EQ(gm.GetNonfriendableChar("Ed"), nullptr) << "empty list";
    SaveManager::save.nonfriendableData->emplace_back("Ed", Midnight());
    // The same name a day later: the date tells the two entries apart and shows that the search
    // stops at the first.
    SaveManager::save.nonfriendableData->emplace_back("Ed", Midnight() + engine::TimeSpan::FromDays(1));
    ASSERT_NE(gm.GetNonfriendableChar("Ed"), nullptr);
    EXPECT_EQ(gm.GetNonfriendableChar("Ed")->lastTalk(), Midnight()) << "the first of the name";
    // Unlike GetCharacter, this lookup compares the name as it stands, so a change of case or an
    // added dot finds nothing.
    EXPECT_EQ(gm.GetNonfriendableChar("ed"), nullptr);
    EXPECT_EQ(gm.GetNonfriendableChar("Ed."), nullptr);
}

TEST_F(FriendshipTest, LoadsTheSaveCopyCapsBestFriendsAndCopiesBack) {
    constexpr int kGift = 42;
    auto askingForGift = [](Characters c) {
        c.bffLine.convoType = Dialogue::Conversation::ConvoType::ItemRequest;
        c.bffLine.itemNumber = kGift;
        return c;
    };
    Characters newcomer = Character("Newcomer", 15);
    // Each entry takes one path through the load: level 100 with an item asked for, 99 just under
    // the cap, 100 with no item asked for, no copy in the save, and a level of 100 that comes from
    // the scene itself.
    GameManager& gm = MakeGameManager({askingForGift(Character("Asker", 0)), askingForGift(Character("AskerAt99", 0)),
                                       Character("Plain", 0), newcomer, askingForGift(Character("SceneBest", 100))});

    const engine::DateTime talked = Midnight() - engine::TimeSpan::FromDays(2);
    engine::List<CharacterSave> copies;
    copies.push_back({"Asker", 100, true, std::nullopt, engine::List<Condition>{Condition("gift", 2)}, talked.ToOADateFloat()});
    copies.push_back({"AskerAt99", 99, false, std::nullopt, engine::List<Condition>{}, 0});
    copies.push_back({"Plain", 100, false, std::nullopt, std::nullopt, 0});
    // No cache entry has this name. The load passes over it, and copying back later leaves it out.
    copies.push_back({"Gone", 50, false, std::nullopt, engine::List<Condition>{}, 0});
    SaveManager::save.charSave = copies;

    gm.LoadCharacters();
    // A reference to the live cache, so the later loads in this test show through it without being
    // fetched again.
    const auto& cache = gm._Characters;
    EXPECT_EQ(cache[0].friendShiplevel, 99) << "best-friend level needs the requested item";
    EXPECT_TRUE(cache[0].virginBroke);
    ASSERT_EQ(cache[0].conditions.size(), 1u);
    EXPECT_EQ(cache[0].conditions[0].conditionName, "gift");
    EXPECT_EQ(cache[0].lastTalkDate, talked);
    EXPECT_EQ(cache[1].friendShiplevel, 99);
    EXPECT_EQ(cache[2].friendShiplevel, 100) << "no item asked";
    EXPECT_TRUE(cache[2].conditions.empty()) << "a null list in the save loads as empty";
    EXPECT_EQ(cache[3].friendShiplevel, 15) << "no copy: the scene's level";
    EXPECT_EQ(cache[4].friendShiplevel, 99) << "the cap applies without a copy too";

    Own(kGift);
    // The 100 comes from the save's copy, which the first load left uncapped; the cache itself
    // held 99 by then. Loading again after the item is gained is what restores the level.
    gm.LoadCharToCache(false);
    EXPECT_EQ(cache[0].friendShiplevel, 100) << "with the item";

    // The save import takes the levels only.
    SaveManager::save.charSave = engine::List<CharacterSave>{{"Asker", 60, false, std::nullopt, engine::List<Condition>{}, 0}};
    // The copy holds no broken flag, no conditions and a date of 0, yet the cache keeps its own
    // values for all three. Taking more than the level here would wipe them.
    gm.LoadCharToCache(true);
    EXPECT_EQ(cache[0].friendShiplevel, 60);
    EXPECT_TRUE(cache[0].virginBroke);
    EXPECT_EQ(cache[0].conditions.size(), 1u);
    EXPECT_EQ(cache[0].lastTalkDate, talked);

    // Copying back rebuilds the list from the cache: one copy per entry in cache order, "Gone" dropped.
    SaveManager::PreprocessSave();
    ASSERT_TRUE(SaveManager::save.charSave);
    const auto& saved = *SaveManager::save.charSave;
    ASSERT_EQ(saved.size(), cache.size());
    for (std::size_t i = 0; i < cache.size(); ++i) {
        SCOPED_TRACE(cache[i].name);
        EXPECT_EQ(saved[i].name, cache[i].name);
        EXPECT_EQ(saved[i].friendshipLevel, cache[i].friendShiplevel);
        EXPECT_EQ(saved[i].virginBroke, cache[i].virginBroke);
        EXPECT_FALSE(saved[i].conditionsFulfilled);
        ASSERT_TRUE(saved[i].conditions);
        EXPECT_EQ(saved[i].conditions->size(), cache[i].conditions.size());
        // Both sides go through the same conversion to float, so they can be compared exactly even
        // for a date that a float cannot hold in full.
        EXPECT_EQ(saved[i].lastTalkOA, cache[i].lastTalkDate.ToOADateFloat());
    }
}

TEST_F(FriendshipTest, LoadKeepsTheSceneDateForAnUnreadableLastTalk) {
    GameManager& gm = MakeGameManager({Character("Poma", 0)});
    // A date set beforehand shows that the bad value was skipped; the level from the same copy is
    // still taken.
    gm._Characters[0].lastTalkDate = Midnight();
    SaveManager::save.charSave = engine::List<CharacterSave>{
        {"Poma", 40, false, std::nullopt, engine::List<Condition>{}, std::numeric_limits<float>::infinity()}};
    engine::LogCapture log;
    gm.LoadCharacters();
    EXPECT_EQ(gm._Characters[0].friendShiplevel, 40);
    EXPECT_EQ(gm._Characters[0].lastTalkDate, Midnight());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Poma'"));
}

TEST_F(FriendshipTest, MigratesLegacyArraysUpToTheShortestLength) {
    struct Case {
        const char* what;
        std::vector<int> friendship;
        std::vector<bool> virginBroke;
        int characters;
        // The shortest of the two arrays and the character list. In the second case that is min(5,
        // 3, 3) = 3, which leaves levels 40 and 50 over.
        std::size_t migrated;
        const char* leftover; ///< text the warning names; null when nothing is left over
    };
    const Case cases[] = {
        {"equal lengths", {10, 20, 30}, {true, false, true}, 3, 3, nullptr},
        {"friendship longer", {10, 20, 30, 40, 50}, {true, false, true}, 3, 3, "dropped levels [40, 50]"},
        {"virginBroke shorter", {10, 20, 30}, {true}, 3, 1, "characters without a legacy value [C1, C2]"},
        {"character list shorter", {10, 20, 30}, {true, false, true}, 2, 2, "dropped levels [30]"},
        {"empty virginBroke", {10, 20}, {}, 3, 0, "dropped levels [10, 20]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fresh();
        std::vector<Characters> characters;
        // The scene level of 5 appears in none of the legacy arrays, so a character that still has
        // it was not migrated.
        for (int i = 0; i < c.characters; ++i)
            characters.push_back(Character("C" + std::to_string(i), 5));
        GameManager& gm = MakeGameManager(characters);
        SaveManager::save.friendship = c.friendship;
        // In the last case this sets an empty array, which is not the same as an absent one: the
        // migration still runs, moves nothing and reports both levels as dropped.
        SaveManager::save.virginBroke = c.virginBroke;

        engine::LogCapture log;
        gm.LoadCharacters();

        // Both arrays are cleared even when some values found no place, so a later load has
        // nothing to migrate a second time.
        EXPECT_FALSE(SaveManager::save.friendship);
        EXPECT_FALSE(SaveManager::save.virginBroke);
        ASSERT_TRUE(SaveManager::save.charSave);
        const auto& copies = *SaveManager::save.charSave;
        // Stops the test on a wrong size, since the loop below indexes `copies` up to the expected
        // count.
        ASSERT_EQ(copies.size(), c.migrated);
        for (std::size_t i = 0; i < c.migrated; ++i) {
            EXPECT_EQ(copies[i].name, "C" + std::to_string(i));
            EXPECT_EQ(copies[i].friendshipLevel, c.friendship[i]);
            EXPECT_EQ(copies[i].virginBroke, c.virginBroke[i]);
            EXPECT_FALSE(copies[i].conditionsFulfilled);
            ASSERT_TRUE(copies[i].conditions);
            EXPECT_TRUE(copies[i].conditions->empty());
            // The legacy arrays carry no talk date, so a migrated copy gets 0.
            EXPECT_EQ(copies[i].lastTalkOA, 0.f);
        }
        for (int i = 0; i < c.characters; ++i) {
            const bool migrated = static_cast<std::size_t>(i) < c.migrated;
            EXPECT_EQ(gm._Characters[i].friendShiplevel, migrated ? c.friendship[i] : 5) << "C" << i;
        }
        if (c.leftover) {
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.leftover))
                << "log: " << (log.Entries().empty() ? "" : log.Entries().back().text);
        } else {
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
        }
    }
}

TEST_F(FriendshipTest, TalkedWithAndBestFriendIds) {
    GameManager& gm = MakeGameManager({Character("Poma", 0), Character("Ziro", 0)});
    for (Characters& c : gm._Characters) {
        // The introduction needs an entry for SetBFFIDs to label; the entry's index ends the ID,
        // as in "Poma_BFF_INTRO_0".
        c.bffLine.introText.resize(1);
        c.bffLine.introText[0].text.EN = "You came back!";
        c.bffLine.yes.text.EN = "Always";
    }
    gm.TalkedWith();
    gm.SetBFFIDs();
    for (const Characters& c : gm._Characters) {
        EXPECT_TRUE(c._lastTalk) << c.name;
        EXPECT_EQ(c.bffLine.introText[0].text.ID, c.name + "_BFF_INTRO_0");
        EXPECT_EQ(c.bffLine.yes.text.ID, c.name + "_BFF_YES");
    }
}

} // namespace
