// Dialogue records: the text conditions (friendship by slug key, saved flags, expiring named
// conditions and their renewal), the live values lines embed, the line format, the answer tests
// on the text the edition reads, the character lookup that remembers a miss, the id tool and the
// exchange text of the editor's import and export, and the scene actions on named conditions.

#include "story/Dialogue.h"

#include "core/FriendshipFixture.h"
#include "core/GameManagerCharacters.h"
#include "core/GameManagerSave.h"
#include "core/ItemNumbers.h"
#include "core/SaveManager.h"
#include "platform/Clock.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "ui/CameraManager.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace friendshiptest;
using Conversation = Dialogue::Conversation;
using ConvoCondition = Conversation::ConvoCondition;
using DialogueLine = Dialogue::DialogueLine;
using DialogueValue = Dialogue::DialogueValue;
using ValueType = DialogueValue::ValueType;

// The helpers build dialogue records in code, so a test states all the content it depends on.
class DialogueTest : public GameStateTest {
  protected:
    // The two names serve different ends: errors name the object, while the character is looked up
    // by the English name. Tests pass different values to tell the two apart.
    static Dialogue& MakeDialogue(const std::string& objectName, const std::string& englishName) {
        engine::GameObject& go = engine::GameObject::Create(objectName);
        Dialogue* d = go.AddComponent<Dialogue>();
        d->charName.EN = englishName;
        return *d;
    }

    // The text goes into both languages because the edition reads the Simplified Chinese one, and
    // a line with English alone would count as missing. English is assigned first, since the move
    // that follows leaves the parameter without a dependable value.
    static DialogueLine Line(std::string en, std::vector<ValueType> values = {}) {
        DialogueLine line;
        line.text.EN = en;
        line.text.CNSimplified = std::move(en);
        for (ValueType type : values)
            line.values.push_back(DialogueValue{type});
        return line;
    }
};

// The threshold is inclusive: level 25 meets "friendship:Poma:25" and 24 does not. The unfulfilled
// flag reverses the result, which gives the four cases.
TEST_F(DialogueTest, FriendshipConditionAtItsThreshold) {
    GameManager& gm = MakeGameManager({Character("Poma", 0)});
    struct Case {
        int level;
        bool unfulfilled;
        bool passes;
    };
    const Case cases[] = {{24, false, false}, {25, false, true}, {24, true, true}, {25, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + (c.unfulfilled ? " unfulfilled" : ""));
        gm._Characters[0].friendShiplevel = c.level;
        // The condition names its character by slug key, whatever the conversation's speaker.
        for (const char* name : {"friendship:Poma:25", "friendship:poma:25"}) {
            const ConvoCondition condition{name, c.unfulfilled};
            // The speaker passed in has no character here. The check still works because the
            // condition carries its own name, matched without regard to the capital letter.
            EXPECT_EQ(condition.CheckCondition("Someone else"), c.passes) << name;
        }
    }
}

// A condition that cannot be read fails in both forms. The unfulfilled flag must not turn the
// error into a pass, or a typing mistake in the content would open up the conversation it was
// meant to hold back.
TEST_F(DialogueTest, MalformedFriendshipConditionFailsWithAnErrorNamingTheObject) {
    GameManager& gm = MakeGameManager({Character("Poma", 50)});
    Dialogue& d = MakeDialogue("PomaObject", "Poma");
    // In order: a character that does not exist, a level that is not a number, a missing level,
    // and a missing name and level.
    for (const char* name : {"friendship:Nobody:10", "friendship:Poma:ten", "friendship:Poma", "friendship"}) {
        for (bool unfulfilled : {false, true}) {
            SCOPED_TRACE(std::string(name) + (unfulfilled ? " unfulfilled" : ""));
            engine::LogCapture log;
            // Asked through the dialogue and not on the condition itself, so that the error can
            // name the object that holds the bad text.
            EXPECT_FALSE(d.CheckCondition(ConvoCondition{name, unfulfilled}));
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "PomaObject"));
            EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "friendship:NAME:N"));
        }
    }
    // A failed check must leave the character as it was, with no level changed and no condition
    // recorded.
    EXPECT_EQ(gm._Characters[0].friendShiplevel, 50);
    EXPECT_TRUE(gm._Characters[0].conditions.empty());
}

// The part after the colon is the key given to SaveSleep. Both forms are checked before and after
// saving, so a check that ignored the unfulfilled flag would fail at once.
TEST_F(DialogueTest, SavedFlagCondition) {
    MakeGameManager({Character("Poma", 0)});
    const ConvoCondition has{"savedSleep:PomaHouse", false};
    const ConvoCondition hasNot{"savedSleep:PomaHouse", true};
    EXPECT_FALSE(has.CheckCondition("Poma"));
    EXPECT_TRUE(hasNot.CheckCondition("Poma"));
    SaveManager::SaveSleep("PomaHouse");
    EXPECT_TRUE(has.CheckCondition("Poma"));
    EXPECT_FALSE(hasNot.CheckCondition("Poma"));
}

// A daily condition is a dated record that counts for one day. Once it has run out the record
// stays in the list, and completing it again gives that same record a new date.
TEST_F(DialogueTest, DailyConditionHoldsForADayAndIsRedatedAfter) {
    GameManager& gm = MakeGameManager({Character("Poma", 0)});
    Dialogue& d = MakeDialogue("PomaObject", "Poma");
    const ConvoCondition met{"gaveFlower", false};
    const ConvoCondition notMet{"gaveFlower", true};
    EXPECT_FALSE(d.CheckCondition(met)) << "nothing completed";
    EXPECT_TRUE(d.CheckCondition(notMet));

    d.CompleteDailyCondition("gaveFlower");
    ASSERT_EQ(gm._Characters[0].conditions.size(), 1u);
    EXPECT_EQ(gm._Characters[0].conditions[0].expiryDays, 1);
    EXPECT_TRUE(d.CheckCondition(met));

    // The date is a 32-bit float (about 1/256 day near today), so the checks keep a few minutes' margin.
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(24 * 60 - 5));
    // A step of 1/256 day is about 5.6 minutes, so a date rounded to the nearest step is off by at
    // most about 2.8 minutes, which the margin of 5 minutes covers.
    EXPECT_TRUE(d.CheckCondition(met)) << "23:55 after";
    EXPECT_TRUE(met.CheckCondition("poma")) << "the text condition finds the character by slug key";
    // 23:55 plus 10 minutes is 24:05, past the limit by the same margin.
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(10));
    EXPECT_FALSE(d.CheckCondition(met)) << "24:05 after";
    EXPECT_TRUE(d.CheckCondition(notMet));

    d.CompleteDailyCondition("gaveFlower");
    ASSERT_EQ(gm._Characters[0].conditions.size(), 1u) << "renewed, not added";
    EXPECT_NEAR(gm._Characters[0].conditions[0].dateFulfilled, GameManager::CurrentTime().ToOADateFloat(), 1.0 / 256);
    EXPECT_TRUE(d.CheckCondition(met));
    engine::Clock::Advance(engine::TimeSpan::FromMinutes(24 * 60 - 5));
    // This is 48:00 after the first completion and 23:55 after the second, so it passes only if
    // the renewal replaced the date.
    EXPECT_TRUE(d.CheckCondition(met)) << "a day from the new date";
}

// The three actions differ in the expiry they record, and 0 stands for a condition that does not
// run out.
TEST_F(DialogueTest, CompleteActionsAndTheirExpiries) {
    GameManager& gm = MakeGameManager({Character("Poma", 0)});
    Dialogue& d = MakeDialogue("PomaObject", "Poma");
    d.CompleteCondition("forever");
    d.CompleteMonthlyCondition("monthly");
    d.CompleteYearlyCondition("yearly");
    // A reference to the live list, so the later checks see what the actions change without
    // fetching it again.
    auto& list = gm._Characters[0].conditions;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].expiryDays, 0);
    EXPECT_EQ(list[1].expiryDays, 28);
    EXPECT_EQ(list[2].expiryDays, 365);

    // A valid condition is left alone, date included.
    const float dated = list[0].dateFulfilled;
    // 40 days lies between the two limits: the 28-day condition has run out and the 365-day one
    // has not.
    engine::Clock::Advance(engine::TimeSpan::FromDays(40));
    d.CompleteCondition("forever");
    ASSERT_EQ(list.size(), 3u);
    // Completing a condition that still holds must not move its date. A new date would be 40 days
    // later than the one kept here.
    EXPECT_EQ(list[0].dateFulfilled, dated);
    EXPECT_TRUE(d.CheckCondition(ConvoCondition{"forever", false}));
    EXPECT_FALSE(d.CheckCondition(ConvoCondition{"monthly", false})) << "40 days of 28";
    EXPECT_TRUE(d.CheckCondition(ConvoCondition{"yearly", false}));

    // CheckForCondition renews what it finds expired.
    EXPECT_TRUE(d.CheckForCondition("monthly"));
    EXPECT_TRUE(d.CheckCondition(ConvoCondition{"monthly", false}));
    EXPECT_FALSE(d.CheckForCondition("never"));

    d.RemoveCondition("monthly");
    ASSERT_EQ(list.size(), 2u);
    // Removing the middle record closes the gap and keeps the order, so "yearly" moves from place
    // 2 to place 1.
    EXPECT_EQ(list[1].conditionName, "yearly");
}

// The Signpost has no character to hold a level or a list of conditions. Actions on it must fail
// with an error that names the object, and must not crash.
TEST_F(DialogueTest, ConditionsAndFriendshipActionsNeedAFriendableCharacter) {
    GameManager& gm = MakeGameManager({Character("Poma", 98)});
    Dialogue& stranger = MakeDialogue("Signpost", "Signpost");
    engine::LogCapture log;
    stranger.CompleteCondition("read");
    stranger.AddFriendship(3);
    stranger.RemoveCondition("read");
    EXPECT_FALSE(stranger.CheckForCondition("read"));
    // Four calls come before this count and three errors are expected, so a lookup on such an
    // object is not meant to add a further error.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Signpost"));
    // Without a character a named condition simply counts as not met: the plain form fails and the
    // unfulfilled form passes. This differs from a malformed friendship condition, which fails in
    // both forms.
    EXPECT_FALSE(stranger.CheckCondition(ConvoCondition{"read", false}));
    EXPECT_TRUE(stranger.CheckCondition(ConvoCondition{"read", true}));

    // AddFriendship does not clamp.
    Dialogue& poma = MakeDialogue("PomaObject", "Poma");
    // 98 + 5 gives 103 and 103 - 110 gives -7. The manager's AddFriendShip holds the level between
    // 0 and 99, so the two calls cannot be swapped without changing results.
    poma.AddFriendship(5);
    EXPECT_EQ(gm._Characters[0].friendShiplevel, 103);
    poma.AddFriendship(-110);
    EXPECT_EQ(gm._Characters[0].friendShiplevel, -7);
}

// Character() remembers its result and GetCharacter() searches each time. Code that adds a
// character after the first lookup has to reckon with the remembered miss.
TEST_F(DialogueTest, CharacterIsFoundByExactNameAndAMissIsRemembered) {
    GameManager& gm = MakeGameManager({Character("Poma", 10), Character("Ziro", 20)});
    Dialogue& ziro = MakeDialogue("ZiroObject", "Ziro");
    ASSERT_NE(ziro.Character(), nullptr);
    EXPECT_EQ(ziro.Character()->friendShiplevel, 20);
    EXPECT_FALSE(ziro.noCharExists);

    Dialogue& lower = MakeDialogue("PomaObject", "poma");
    EXPECT_EQ(lower.Character(), nullptr) << "exact name, unlike the slug-key lookup";
    EXPECT_TRUE(lower.noCharExists);
    // The character that was missing now exists, which separates a remembered miss from a fresh
    // search.
    gm._Characters.push_back(Character("poma", 30));
    EXPECT_EQ(lower.Character(), nullptr) << "the miss is remembered";
    ASSERT_NE(lower.GetCharacter(), nullptr) << "the uncached lookup looks again";
    EXPECT_EQ(lower.GetCharacter()->friendShiplevel, 30);
}

TEST_F(DialogueTest, ValuesGiveTheLiveNumbers) {
    GameManager& gm = MakeGameManager();
    GameManager::Activity activity;
    // In minutes: 125 is 2 hours and 5 minutes, the values expected below for an activity that
    // starts now.
    activity._activitiesTime = 125;
    gm.activities.push_back(activity);
    GameManager::Save& save = SaveManager::save;
    save.currentActivity = 0;
    save.activityStartTime = GameManager::CurrentTime();
    save.travelTime = 3;
    // The travel time is in hours. 3 hours less the 10 minutes already gone leaves 170 minutes,
    // shown as 2 hours and 50 minutes.
    save.travelStartTime = GameManager::CurrentTime().AddMinutes(-10);
    save.carrots = 42;
    save.recyclables = 7;
    save.maxExploration = 12;
    save.diarySaves.emplace();
    save.diarySaves->resize(2);
    // Two of one food, one of another and one other item tell the two counts apart: ITEMSCOLLECTED
    // counts the three kinds owned, and NUMOFFOOD adds up the pieces, 2 + 1.
    Own(kFoodA, 2);
    Own(3);
    Own(kFoodB, 1);

    struct Case {
        ValueType type;
        const char* text;
    };
    // The last two rows are numbers that match no value type. They must give an empty text, so a
    // bad number in the content shows nothing.
    const Case cases[] = {
        {ValueType::ACTIVITYHOURSLEFT, "2"}, {ValueType::ACTIVITYMINUTESLEFT, "5"}, {ValueType::DIARIESCOLLECTED, "2"},
        {ValueType::ITEMSCOLLECTED, "3"},    {ValueType::RECYCLABLES, "7"},         {ValueType::NUMOFFOOD, "3"},
        {ValueType::CARROTS, "42"},          {ValueType::EXPLORATION, "12"},        {ValueType::TRAVELHOURSLEFT, "2"},
        {ValueType::TRAVELMINSLEFT, "50"},   {static_cast<ValueType>(10), ""},      {static_cast<ValueType>(-1), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(DialogueValue{c.type}.Get(), c.text);
    }

    // Five minutes past the end: the hours floor toward minus infinity, the minutes part keeps its sign.
    save.activityStartTime = GameManager::CurrentTime().AddMinutes(-130);
    // The activity is 5 minutes over: -5 / 60 floors to -1 hour and the remainder keeps its sign
    // as -5. The travel is 65 minutes over: -65 / 60 floors to -2, and the remainder is again -5.
    // The two parts therefore do not add up to the time left once it is negative.
    save.travelStartTime = GameManager::CurrentTime().AddMinutes(-(3 * 60 + 65));
    EXPECT_EQ(DialogueValue{ValueType::ACTIVITYHOURSLEFT}.Get(), "-1");
    EXPECT_EQ(DialogueValue{ValueType::ACTIVITYMINUTESLEFT}.Get(), "-5");
    EXPECT_EQ(DialogueValue{ValueType::TRAVELHOURSLEFT}.Get(), "-2");
    EXPECT_EQ(DialogueValue{ValueType::TRAVELMINSLEFT}.Get(), "-5");

    // A save whose activity is not in the table shows the empty text and says why.
    save.currentActivity = 9;
    // The capture starts after the bad index is set, so the error it finds comes from this lookup.
    // The table holds one activity and the save asks for number 9.
    engine::LogCapture log;
    EXPECT_EQ(DialogueValue{ValueType::ACTIVITYHOURSLEFT}.Get(), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not in the activity table"));
}

// Placeholders are filled by position from the line's values, which are read at the moment of the
// call. The same line object therefore gives a new text once the start time has changed.
TEST_F(DialogueTest, LineFormatsItsValues) {
    GameManager& gm = MakeGameManager();
    GameManager::Activity activity;
    activity._activitiesTime = 125;
    gm.activities.push_back(activity);
    SaveManager::save.currentActivity = 0;
    SaveManager::save.activityStartTime = GameManager::CurrentTime();

    const DialogueLine timed = Line("{0}h {1}m", {ValueType::ACTIVITYHOURSLEFT, ValueType::ACTIVITYMINUTESLEFT});
    engine::LogCapture log;
    EXPECT_EQ(timed.Get(), "2h 5m");
    EXPECT_TRUE(log.Contains("Is Value safe? => 2h 5m"));
    SaveManager::save.activityStartTime = GameManager::CurrentTime().AddMinutes(-130);
    EXPECT_EQ(timed.Get(), "-1h -5m");

    EXPECT_EQ(Line("{0}h {1}m").Get(), "{0}h {1}m") << "no values: the text as it is";
    // Doubled braces stand for literal ones, so "{{{0}}}" is an opening brace, the value and a
    // closing brace. The value is still the -5 left from the start time set above.
    EXPECT_EQ(Line("{{{0}}} left", {ValueType::ACTIVITYMINUTESLEFT}).Get(), "{-5} left");

    const DialogueLine tooFew = Line("{0}h {1}m", {ValueType::ACTIVITYHOURSLEFT});
    // The same fault has two outlets. Get throws, while TryGet returns false and fills both the
    // raw text and the reason, which suits a caller that has to show something.
    EXPECT_THROW(tooFew.Get(), std::runtime_error);
    std::string out;
    std::string error;
    EXPECT_FALSE(tooFew.TryGet(out, error));
    EXPECT_EQ(out, "{0}h {1}m") << "the unformatted text";
    EXPECT_NE(error.find("placeholder"), std::string::npos) << error;
}

// Whether an answer exists is decided by its text in the language the edition shows, so a missing
// translation removes the button.
TEST_F(DialogueTest, AnswersExistByTheTextTheEditionReads) {
    // The edition reads the Simplified Chinese text; an answer with only its English key shows no button.
    Conversation convo;
    convo.yes.text.EN = "Sure!";
    convo.no.text.EN = "No";
    EXPECT_FALSE(convo.YesExists());
    EXPECT_FALSE(convo.NoExists());
    EXPECT_FALSE(convo.YesNoExists());
    convo.yes.text.CNSimplified = "好的！";
    EXPECT_TRUE(convo.YesExists());
    EXPECT_FALSE(convo.NoExists());
    // One answer is enough for YesNoExists; it does not promise that both are there.
    EXPECT_TRUE(convo.YesNoExists());
    convo.no.text.CNSimplified = "不";
    EXPECT_TRUE(convo.NoExists());
}

// An id is built from the name, the conversation's index, the part and, for lists, the line's
// index, as in "Zaru_0_INTRO_1". Reordering conversations or lines and running this again
// therefore changes the ids that exchanged texts are matched by.
TEST_F(DialogueTest, SetIdsNamesEveryTextAndDropsResponsesOfMissingAnswers) {
    Dialogue& d = MakeDialogue("Zaru", "Zaru");
    Conversation full;
    full.introText = {Line("Hello"), Line("Again")};
    full.yes = Line("Yes");
    full.no = Line("No");
    full.yesResponse = {Line("Great")};
    full.yesButNoResponse = {Line("Oh"), Line("Never mind")};
    full.noResponse = {Line("Fine")};
    // A copy of the full conversation, so the responses are present until SetIDs finds their
    // answers missing and drops them.
    Conversation blank = full;
    // An answer that begins with a space or a line break counts as missing here, even with a word
    // after it. SetIDs then clears the text and gives it no id.
    blank.yes = Line(" Yes");
    blank.no = Line("\nNo");
    blank.no.text.KOR = "아니";
    d.conversations = {full, blank};

    engine::LogCapture log;
    d.SetIDs();
    EXPECT_EQ(d.charName.ID, "CHAR_ZARU");
    const Conversation& a = d.conversations[0];
    EXPECT_EQ(a.introText[0].text.ID, "Zaru_0_INTRO_0");
    EXPECT_EQ(a.introText[1].text.ID, "Zaru_0_INTRO_1");
    EXPECT_EQ(a.yes.text.ID, "Zaru_0_YES");
    EXPECT_EQ(a.no.text.ID, "Zaru_0_NO");
    EXPECT_EQ(a.yesResponse[0].text.ID, "Zaru_0_YESRESPONSE_0");
    EXPECT_EQ(a.yesButNoResponse[1].text.ID, "Zaru_0_YESBUTNORESPONSE_1");
    EXPECT_EQ(a.noResponse[0].text.ID, "Zaru_0_NORESPONSE_0");

    const Conversation& b = d.conversations[1];
    // The lines that remain in such a conversation still get their ids, with the conversation's
    // own index 1.
    EXPECT_EQ(b.introText[1].text.ID, "Zaru_1_INTRO_1");
    EXPECT_TRUE(b.yes.text.ID.empty());
    EXPECT_TRUE(b.yes.text.EN.empty());
    EXPECT_TRUE(b.yes.text.CNSimplified.empty());
    EXPECT_TRUE(b.no.text.KOR.empty()) << "cleared in every language";
    EXPECT_TRUE(b.yesResponse.empty());
    EXPECT_TRUE(b.yesButNoResponse.empty());
    EXPECT_TRUE(b.noResponse.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Yes response removed due to missing yes line on dialogue Zaru_1_"));
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "Yes but no response removed due to missing yes line on dialogue Zaru_1_"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No response removed due to missing no line on dialogue Zaru_1_"));
    // One warning for each dropped list and not for each line: the list with two lines gives one,
    // and the complete conversation gives none.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3u);
}

// Export writes the records to jsonData, and Import reads them back and matches them by id. The
// ids must exist first, which is why SetIDs runs before Export.
TEST_F(DialogueTest, ExportAndImportExchangeTheTextRecords) {
    Dialogue& d = MakeDialogue("Zaru", "Zaru");
    Conversation convo;
    convo.introText = {Line("Hello")};
    convo.yes = Line("Yes");
    convo.yesResponse = {Line("Fine")};
    d.conversations = {convo};
    d.SetIDs();
    d.Export();
    ASSERT_FALSE(d.jsonData.empty());
    // The exchange text is a run of records joined by commas, without the brackets of a list
    // around it. Anything that parses it has to add those.
    EXPECT_EQ(d.jsonData.front(), '{') << "no wrapper: " << d.jsonData;
    EXPECT_EQ(d.jsonData.back(), '}') << d.jsonData;
    EXPECT_NE(d.jsonData.find("\"ID\":\"Zaru_0_INTRO_0\""), std::string::npos) << d.jsonData;
    EXPECT_NE(d.jsonData.find("\"ID\":\"Zaru_0_YES\""), std::string::npos) << d.jsonData;
    // The closing quote is part of the search, so that an id such as "Zaru_0_NORESPONSE_0" could
    // not be mistaken for the answer's own.
    EXPECT_EQ(d.jsonData.find("Zaru_0_NO\""), std::string::npos) << "an answer without id is left out";
    EXPECT_NE(d.jsonData.find("\"ID\":\"Zaru_0_YESRESPONSE_0\""), std::string::npos) << d.jsonData;

    // A translated exchange text comes back into the records of the same ids.
    d.jsonData = R"({"ID":"Zaru_0_YES","EN":"Yes!","CNSimplified":"好！"},{"ID":"Unknown","EN":"x"})";
    // Import takes over the record whose id is known, passes by the unknown one and leaves alone
    // the lines the text does not mention. It then writes jsonData anew from the records.
    d.Import();
    EXPECT_EQ(d.conversations[0].yes.text.EN, "Yes!");
    EXPECT_EQ(d.conversations[0].yes.text.CNSimplified, "好！");
    EXPECT_EQ(d.conversations[0].yes.text.ID, "Zaru_0_YES");
    EXPECT_EQ(d.conversations[0].introText[0].text.EN, "Hello");
    EXPECT_NE(d.jsonData.find("好！"), std::string::npos) << "exported again";

    // Text that is not a list of records changes nothing.
    d.jsonData = R"({"ID":"Zaru_0_YES","EN":"Broken")";
    engine::LogCapture log;
    // The record lacks its closing brace. Its id and English text could still be picked out, but
    // the import takes all or nothing, so the earlier "Yes!" must survive.
    d.Import();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Zaru"));
    EXPECT_EQ(d.conversations[0].yes.text.EN, "Yes!");
}

TEST_F(DialogueTest, PreferenceFlagAndBusyActions) {
    MakeGameManager({Character("Zaru", 0)});
    Dialogue& d = MakeDialogue("Zaru", "Zaru");
    d.AddhasKey("metZaru");
    // The presence of the key is the flag, so it is asked for with HasKey and not by its value.
    EXPECT_TRUE(engine::Prefs::HasKey("metZaru"));
    EXPECT_EQ(engine::Prefs::GetString("metZaru", "unset"), "");
    d.SaveChar("ZaruGift");
    // SaveChar writes to the same store as SaveSleep, so the two share one set of keys and a name
    // used by both would clash.
    EXPECT_TRUE(SaveManager::SaveSleepExists("ZaruGift"));

    d.conversations.resize(3);
    d.conversations[1].convoType = Conversation::ConvoType::Casual;
    // SetBusy passes over Casual conversations and marks the others. Entries 0 and 2 keep the type
    // they were built with, which is evidently not Casual.
    d.SetBusy();
    EXPECT_TRUE(d.conversations[0].busy);
    EXPECT_FALSE(d.conversations[1].busy);
    EXPECT_TRUE(d.conversations[2].busy);
}

} // namespace

// Scene events call these actions on the dialogue, which passes them on. The checks therefore look
// at the save and the camera, where the effect has to arrive.
TEST_F(DialogueTest, GrantAndCameraActionsReachTheGameManagerAndTheCamera) {
    MakeGameManager({Character("Zaru", 0)});
    Dialogue& d = MakeDialogue("Zaru", "Zaru");
    d.gameObject().transform().SetPosition({3.5f, -1.f, 0.f});
    SaveManager::save.carrots = 10;
    d.AddCarrots(15);
    EXPECT_EQ(SaveManager::save.carrots, 25);
    // 25 - 30 would be -5. Spending more than is held takes what there is and does not refuse.
    d.UseCarrots(30);
    EXPECT_EQ(SaveManager::save.carrots, 0) << "never below zero";
    d.Additem(12);
    EXPECT_TRUE(SaveManager::HasInventoryItem(12));
    d.AddGachaTicket(2);
    EXPECT_TRUE(SaveManager::HasInventoryItem(37));
    // The ticket is put in the inventory first, since its absence afterwards proves nothing unless
    // it was there before.
    Own(ItemNumbers::kShipTicket);
    d.UseShipTicket();
    EXPECT_FALSE(SaveManager::HasInventoryItem(ItemNumbers::kShipTicket));

    engine::GameObject& camObject = engine::GameObject::Create("CameraManager");
    CameraManager* cam = camObject.AddComponent<CameraManager>();
    // The dialogue reaches the camera through this shared instance, so it must be claimed before
    // Focus is called.
    CameraManager::instance.Claim(cam);
    d.Focus();
    EXPECT_EQ(cam->camMode, CameraManager::CamMode::FocusX);
    // Focus hands over the object's x position, 3.5; the y of -1 is not part of what is checked.
    EXPECT_FLOAT_EQ(cam->focusedX, 3.5f);
    d.Free();
    EXPECT_EQ(cam->camMode, CameraManager::CamMode::Free);
}
