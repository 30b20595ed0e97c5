// The dialogue manager: the choice (tiers, busy rule, best-friend path, first meetings), the
// answers and what they grant or take, friendship, the reveal and its hurry tap, the forced close,
// the tutorial funnel, and the content errors that must not leave the page open.

#include "TalkFixture.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Time.h"

#include <algorithm>
#include <functional>
#include <set>

namespace talktest {
namespace {

// Rows sit on both sides of a tier edge, so a threshold moved by one level fails here: 24 is still
// Acquaintance while 25 is Friend, and 49/50 and 74/75 part the next tiers in the same way.
// Stranger at level 10 and BestFriendForever at level 99 must both fail.
TEST_F(TalkTest, TiersAndHeartBands) {
    struct Row {
        int level;
        Requirement requirement;
        bool passes;
    };
    const Row rows[] = {
        {24, Requirement::Acquaintance, true},
        {25, Requirement::Acquaintance, false},
        {24, Requirement::Friend, false},
        {25, Requirement::Friend, true},
        {49, Requirement::Friend, true},
        {50, Requirement::Friend, false},
        {50, Requirement::GoodFriend, true},
        {74, Requirement::GoodFriend, true},
        {75, Requirement::GoodFriend, false},
        {74, Requirement::BestFriend, false},
        {75, Requirement::BestFriend, true},
        {0, Requirement::All, true},
        {99, Requirement::All, true},
        {10, Requirement::Stranger, false},
        {99, Requirement::BestFriendForever, false},
    };
    Characters ch;
    // Talk makes a conversation that is not busy, and the busy rule expects that kind while this
    // flag is true. Holding it true leaves the friendship tier as the one thing that decides a
    // row.
    ch._lastTalk = true;
    for (const Row& row : rows) {
        SCOPED_TRACE("level " + std::to_string(row.level) + " requirement " + std::to_string(static_cast<int>(row.requirement)));
        ch.friendShiplevel = row.level;
        Convo c = Talk("hi");
        c.friendshipRequirement = row.requirement;
        EXPECT_EQ(dm->CheckFriendship(c, ch), row.passes);
    }

    // The heart bands change one level later than the tiers: 25 already passes as Friend but still
    // shows band 1, and band 2 starts at 26. Below 0 the band is -1, and from 100 up it stays 5.
    const std::pair<int, int> bands[] = {{-1, -1}, {0, 0},  {1, 1},  {25, 1}, {26, 2},  {50, 2},
                                         {51, 3},  {75, 3}, {76, 4}, {99, 4}, {100, 5}, {140, 5}};
    for (const auto& [level, band] : bands) {
        SCOPED_TRACE("level " + std::to_string(level));
        EXPECT_EQ(DialogueManager::HeartBand(level), band);
    }

    // The heart shows the band of the character the choice found; a level below 0 keeps the sprite.
    Friend("Poma", 51);
    Dialogue& d = Visitor("Poma", "Poma", {Talk("hi")});
    dm->InitiateConvo(&d);
    EXPECT_TRUE(dm->_heartIcon->activeSelf());
    EXPECT_EQ(dm->_heartSourceImage->sprite, "heart3");
    Cached("Poma")->friendShiplevel = -4;
    // HeartSpawn is called with no new choice before it, so it reads the changed level of the
    // character found earlier. Level -4 gives band -1, which must leave the sprite from level 51
    // in place.
    dm->HeartSpawn();
    EXPECT_EQ(dm->_heartSourceImage->sprite, "heart3");
}

// The sum is held between 0 and 99: 98 + 3 would be 101 and becomes 99, 1 - 5 would be -4 and
// becomes 0. A level already at 100 returns unchanged with its last-talk flag untouched, so points
// alone never make the step from 99 to 100.
TEST_F(TalkTest, AddFriendShipClampsAndStopsAtOneHundred) {
    struct Row {
        int level, amount, expected;
        bool clearsLastTalk;
    };
    const Row rows[] = {{98, 3, 99, true}, {1, -5, 0, true}, {100, 3, 100, false}, {40, 3, 43, true}, {97, 1, 98, true}};
    Friend("Poma", 0);
    Dialogue& d = Visitor("Poma", "Poma", {Talk("hi")});
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.level) + " + " + std::to_string(row.amount));
        Characters& ch = *Cached("Poma");
        // The current character is the one the last choice found.
        ch.friendShiplevel = 10;
        // Level 10 lets the plain conversation be chosen whatever the row before left behind; a
        // leftover 0 finds nothing to play and a leftover 99 takes the best-friend path. The row's
        // own level is therefore written after the page has closed.
        dm->InitiateConvo(&d);
        dm->ForceClose();
        ch.friendShiplevel = row.level;
        // Raised just before the call, so that a cleared flag can be put down to AddFriendShip
        // itself and not to the opening or to an earlier row.
        ch._lastTalk = true;
        dm->AddFriendShip(row.amount);
        EXPECT_EQ(ch.friendShiplevel, row.expected);
        EXPECT_EQ(ch._lastTalk, !row.clearsLastTalk);
    }
}

// The best-friend talk hangs on the level being exactly 99 when a conversation opens. That opening
// moves the level to 100, so the condition cannot hold a second time and later openings go back to
// the ordinary list.
TEST_F(TalkTest, BestFriendConversationPlaysOnceAtNinetyNine) {
    Characters& poma = Friend("Poma", 98);
    poma.bffLine = Talk("best friends!");
    poma.bffLine.friendshipRequirement = Requirement::BestFriendForever;
    Dialogue& d = Visitor("Poma", "Poma", {Talk("hello", true)});

    // A yes is worth 3, and 98 + 3 is clamped to 99, which sets up the special talk for the next
    // opening.
    Converse(d, Answer::Yes);
    EXPECT_EQ(Cached("Poma")->friendShiplevel, 99);

    dm->InitiateConvo(&d);
    // The level is already 100 before the line has been revealed, so the step belongs to the
    // opening and not to the end of the talk. The index is -1 because bffLine is a field of the
    // character and has no place in the visitor's conversation list.
    EXPECT_EQ(Cached("Poma")->friendShiplevel, 100);
    EXPECT_EQ(dm->currentConvoIndex, -1);
    FinishReveal();
    EXPECT_EQ(dm->LineText(), "best friends!");
    UntilEnd();
    EXPECT_EQ(Cached("Poma")->friendShiplevel, 100);

    // Later talks leave 100 but the talk record still clears the flag.
    Cached("Poma")->_lastTalk = true;
    Converse(d, Answer::Yes);
    EXPECT_EQ(Cached("Poma")->friendShiplevel, 100);
    EXPECT_FALSE(Cached("Poma")->_lastTalk);
    EXPECT_EQ(Cached("Poma")->lastTalkDate, GameManager::CurrentTime());
}

// The last-talk flag picks the kind: true asks for conversations that are not busy, false for busy
// ones. When the expected kind is missing, the choice toggles the flag and tries once more.
TEST_F(TalkTest, BusyRuleBothWaysAndTheFallback) {
    Convo idle = Talk("not busy");
    Convo busy = Talk("busy");
    busy.busy = true;
    Friend("Poma", 10, true);
    Dialogue& d = Visitor("Poma", "Poma", {idle, busy, idle});

    std::set<int> drawn;
    // The draw is random, so the indices are gathered over many openings. If both idle entries are
    // equally likely, the chance that one of them never shows in 20 draws is about 2 in a million.
    for (int i = 0; i < 20; ++i) {
        Cached("Poma")->_lastTalk = true; // right after an activity change
        dm->InitiateConvo(&d);
        drawn.insert(dm->currentConvoIndex);
        // ForceClose ends the opening without recording a talk, so the level stays at 10 and the
        // same conversations remain eligible on the next pass.
        dm->ForceClose();
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 2}));

    drawn.clear();
    for (int i = 0; i < 20; ++i) {
        Cached("Poma")->_lastTalk = false; // after one talk
        dm->InitiateConvo(&d);
        drawn.insert(dm->currentConvoIndex);
        dm->ForceClose();
    }
    EXPECT_EQ(drawn, (std::set<int>{1}));

    // None of the expected kind: the other kind is offered (both directions).
    Dialogue& onlyBusy = Visitor("Mochi", "Mochi", {busy});
    Friend("Mochi", 10, true);
    dm->InitiateConvo(&onlyBusy);
    EXPECT_EQ(dm->currentConvoIndex, 0);
    // The flag started true and comes out false: a retry that finds a conversation keeps the
    // toggled value. It is put back when the retry fails as well, as NothingToPlayClosesThePage
    // checks.
    EXPECT_FALSE(Cached("Mochi")->_lastTalk);
    dm->ForceClose();
    Dialogue& onlyIdle = Visitor("Ziro", "Ziro", {idle});
    // The opposite start: false asks for a busy conversation, and this visitor has none to give.
    Friend("Ziro", 10, false);
    dm->InitiateConvo(&onlyIdle);
    EXPECT_EQ(dm->currentConvoIndex, 0);
    dm->ForceClose();

    // A busy conversation changes no friendship, whatever the answer.
    Convo busyAsk = Talk("busy ask", true);
    busyAsk.busy = true;
    Dialogue& asks = Visitor("Kuro", "Kuro", {busyAsk});
    Friend("Kuro", 10, false);
    // The character is set up once, before the loop, so a gain from any answer would carry over
    // and show in the next pass too. In a talk that is not busy, yes would give 3 and no answer 2.
    for (Answer reply : {Answer::Yes, Answer::No, Answer::None}) {
        Converse(asks, reply);
        EXPECT_EQ(Cached("Kuro")->friendShiplevel, 10);
    }
}

// An object without a character has no level to tell a first meeting by. Its name in the save's
// list does that job: without an entry the Stranger conversation is chosen, with one the ordinary
// conversation is.
TEST_F(TalkTest, NonFriendableFirstMeetingOnce) {
    Convo stranger = Talk("who are you?");
    stranger.friendshipRequirement = Requirement::Stranger;
    Dialogue& d = Visitor("Signpost", "A signpost", {stranger, Talk("again")});

    dm->InitiateConvo(&d);
    EXPECT_EQ(dm->currentConvoIndex, 0);
    // The list is an optional that the first meeting fills, so the test asserts that it holds a
    // value before reading it. The entry exists before UntilEnd, which shows that the meeting is
    // recorded at the opening.
    ASSERT_TRUE(SaveManager::save.nonfriendableData.has_value());
    ASSERT_EQ(SaveManager::save.nonfriendableData->size(), 1u);
    // The entry is keyed by "Signpost" and not by the display name "A signpost", so renaming the
    // object would make it a stranger again.
    EXPECT_EQ((*SaveManager::save.nonfriendableData)[0].name, "Signpost");
    EXPECT_FALSE(dm->_heartIcon->activeSelf());
    UntilEnd();

    // Several openings are needed because one draw of index 1 could be luck if the Stranger
    // conversation were still eligible. The size check after the loop shows that repeated visits
    // add no second entry.
    for (int i = 0; i < 5; ++i) {
        dm->InitiateConvo(&d);
        EXPECT_EQ(dm->currentConvoIndex, 1);
        UntilEnd();
    }
    EXPECT_EQ(SaveManager::save.nonfriendableData->size(), 1u);
}

// Each row accepts one request and follows it through. The manager turns the yes into Yes when the
// request can be met and into YesButNo when it cannot; in the second case nothing is taken,
// nothing is granted and friendship stays as it was.
TEST_F(TalkTest, AnswerTypesHonouredOrNot) {
    struct Row {
        const char* name;
        ConvoType type;
        // Inverted, the request becomes a gift: item 5 arrives in an empty inventory, and 10
        // carrots + 30 make 40 where a plain request would have refused for lack of money.
        bool invert;
        int item, reward, carrots;
        std::vector<int> held; ///< items owned before
        int carrotsHeld;
        bool finished; ///< the video's answer (AdsRequest)
        Answer expected;
        std::vector<int> heldAfter;
        int carrotsAfter;
    };
    // An asked item is normally used up, as with item 5, and a trade swaps 5 for 24. Item 37 is
    // the exception: holding 406 satisfies the request and 406 stays in the inventory. Money works
    // by amount, so 50 - 30 leaves 20, while 10 held against 30 asked is refused and stays 10.
    const Row rows[] = {
        {"casual", ConvoType::Casual, false, 0, 0, 0, {}, 0, false, Answer::Yes, {}, 0},
        {"trade held", ConvoType::TradeRequest, false, 5, 24, 0, {5}, 0, false, Answer::Yes, {24}, 0},
        {"trade missing", ConvoType::TradeRequest, false, 5, 24, 0, {}, 0, false, Answer::YesButNo, {}, 0},
        {"capsule ticket via 406", ConvoType::ItemRequest, false, 37, 0, 0, {406}, 0, false, Answer::Yes, {406}, 0},
        {"capsule ticket missing", ConvoType::ItemRequest, false, 37, 0, 0, {}, 0, false, Answer::YesButNo, {}, 0},
        {"item held", ConvoType::ItemRequest, false, 5, 0, 0, {5}, 0, false, Answer::Yes, {}, 0},
        {"item missing", ConvoType::ItemRequest, false, 5, 0, 0, {}, 0, false, Answer::YesButNo, {}, 0},
        {"item given", ConvoType::ItemRequest, true, 5, 0, 0, {}, 0, false, Answer::Yes, {5}, 0},
        {"money enough", ConvoType::MoneyRequest, false, 0, 0, 30, {}, 50, false, Answer::Yes, {}, 20},
        {"money short", ConvoType::MoneyRequest, false, 0, 0, 30, {}, 10, false, Answer::YesButNo, {}, 10},
        {"money given", ConvoType::MoneyRequest, true, 0, 0, 30, {}, 10, false, Answer::Yes, {}, 40},
        {"video finished", ConvoType::AdsRequest, false, 0, 0, 15, {}, 0, true, Answer::Yes, {}, 15},
        {"video failed", ConvoType::AdsRequest, false, 0, 0, 15, {}, 0, false, Answer::YesButNo, {}, 0},
    };
    // Holds every item id the rows use, so that a row also fails when an item it does not expect
    // turns up.
    const std::vector<int> catalogue = {5, 24, 37, 406};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The save outlives a row, so inventory and carrots are set afresh; otherwise an item
        // granted by one row could satisfy the request of the next.
        SaveManager::save.inventoryItems.reset();
        for (int item : row.held)
            SaveManager::AddInventoryItem(item);
        SaveManager::save.carrots = row.carrotsHeld;
        Convo c = Talk("ask", true, row.type);
        c._invert = row.invert;
        c.itemNumber = row.item;
        c.itemNumberReward = row.reward;
        c.carrotAmount = row.carrots;
        int yesEvents = 0, yesButNoEvents = 0, endEvents = 0;
        // The listeners must be attached before the conversation goes into the visitor's list,
        // because the list receives a copy of c. They count through references to locals of this
        // pass, so the conversation has to end within it.
        c.endDialogueEvent.AddListener([&] { ++endEvents; });
        c.endDialogueYesEvent.AddListener([&] { ++yesEvents; });
        c.endDialogueYesButNoEvent.AddListener([&] { ++yesButNoEvents; });
        // A name of its own for each row keeps the friendship and the visitor of one row from
        // being found again by the next.
        Dialogue& d = Visitor(std::string("V ") + row.name, std::string("V ") + row.name, {c});
        Friend(d.charName.EN, 10, true);

        dm->InitiateConvo(&d);
        UntilAnswers();
        dm->RespondedYes();
        // RespondedYes raises a flag that the running conversation picks up on a later frame, so
        // the video is not pending until a few frames have passed.
        Frames(2);
        if (row.type == ConvoType::AdsRequest) {
            EXPECT_TRUE(gametest::VideoPending());
            // The game stands still while the video is up, and the conversation waits for the
            // result however many frames go by. AnswerVideo delivers that result and the time
            // scale is back at 1 when it returns.
            EXPECT_EQ(engine::Time::timeScale(), 0.f);
            Frames(30); // frames still pass while the time scale is 0
            EXPECT_TRUE(dm->Playing());
            EXPECT_TRUE(gametest::AnswerVideo(row.finished ? ShowResult::Finished : ShowResult::Failed));
            EXPECT_EQ(engine::Time::timeScale(), 1.f);
        }
        UntilEnd();
        EXPECT_EQ(dm->answer, row.expected);
        // The general end event fires once for either outcome, and exactly one of the two specific
        // events goes with it.
        EXPECT_EQ(endEvents, 1);
        EXPECT_EQ(yesEvents, row.expected == Answer::Yes ? 1 : 0);
        EXPECT_EQ(yesButNoEvents, row.expected == Answer::YesButNo ? 1 : 0);
        // An honoured yes gives 3, so 10 becomes 13. A yes that could not be met gives nothing.
        EXPECT_EQ(Cached(d.charName.EN)->friendShiplevel, row.expected == Answer::Yes ? 13 : 10);
        for (int item : catalogue)
            EXPECT_EQ(SaveManager::HasInventoryItem(item),
                      std::find(row.heldAfter.begin(), row.heldAfter.end(), item) != row.heldAfter.end())
                << "item " << item;
        EXPECT_EQ(SaveManager::save.carrots, row.carrotsAfter);
        if (row.type == ConvoType::AdsRequest) {
            EXPECT_FALSE(d.gameObject().activeSelf()); // vanished, whatever the answer
        }
    }
}

// A yes to an activity counts when the items it requires are held. The same conversation is
// therefore played twice, first without item 5 and then with it, and currentActivity must move
// from 1 to 2 in the second run alone.
TEST_F(TalkTest, ActivityStartsOnlyAfterAnHonouredYes) {
    gm->activities[2].requiredItems = {5};
    Convo ask = Talk("shall we?", true, ConvoType::ActivityRequest);
    ask.nextActivityNum = 2;
    Convo current = ask;
    current.nextActivityNum = 1; // the activity already running is never drawn
    Friend("Poma", 10, true);
    Dialogue& d = Visitor("Poma", "Poma", {ask, current});

    // If the entry for the running activity could be drawn with even odds, ten openings would miss
    // it about once in 1024 runs, so a wrong filter hardly slips through.
    for (int i = 0; i < 10; ++i) {
        Cached("Poma")->_lastTalk = true;
        dm->InitiateConvo(&d);
        EXPECT_EQ(dm->currentConvoIndex, 0);
        dm->ForceClose();
    }

    Converse(d, Answer::Yes); // item 5 missing
    EXPECT_EQ(dm->answer, Answer::YesButNo);
    EXPECT_FALSE(dm->activitySeleceted);
    EXPECT_EQ(SaveManager::save.currentActivity, 1);

    SaveManager::AddInventoryItem(5);
    // The finished talk before this one may have cleared the flag. Raising it makes the request
    // the expected kind again, so the choice does not depend on the fallback.
    Cached("Poma")->_lastTalk = true;
    Converse(d, Answer::Yes);
    EXPECT_EQ(dm->answer, Answer::Yes);
    EXPECT_TRUE(dm->activitySeleceted);
    EXPECT_EQ(SaveManager::save.currentActivity, 2);
}

// A refusal gives no points but still counts as a talk, so the flag is cleared in all three cases.
// The row for no answer uses a conversation without answers, which is worth 2.
TEST_F(TalkTest, FriendshipByAnswer) {
    const std::pair<Answer, int> rows[] = {{Answer::Yes, 3}, {Answer::No, 0}, {Answer::None, 2}};
    for (const auto& [reply, gain] : rows) {
        SCOPED_TRACE(static_cast<int>(reply));
        // The gain doubles as a suffix, giving Poma3, Poma0 and Poma2. The gains must stay
        // distinct, or two rows would share one character.
        Dialogue& d = Visitor("Poma" + std::to_string(gain), "Poma" + std::to_string(gain), {Talk("hi", reply != Answer::None)});
        Friend(d.charName.EN, 10, true);
        Converse(d, reply);
        EXPECT_EQ(Cached(d.charName.EN)->friendShiplevel, 10 + gain);
        EXPECT_FALSE(Cached(d.charName.EN)->_lastTalk);
    }
}

// One tap handler has two meanings: during the reveal a tap shortens the delay, and after it a tap
// moves to the next line. A hurry tap left pending would skip a line the player has not finished
// reading.
TEST_F(TalkTest, HurryTapSpeedsTheRevealAndIsNotTheNextTap) {
    Convo c = Talk("a rather long line to reveal");
    c.introText.push_back(Say("second"));
    Dialogue& d = Visitor("Signpost", "A signpost", {c});
    dm->InitiateConvo(&d);
    // Three frames start the reveal without completing this long line. The assertion after it
    // stops the test if the text is too short, as the tap would then mean something else.
    Frames(3);
    ASSERT_TRUE(dm->_dialogueText->IsPlaying());
    dm->DisplayNextSentence();
    Frames(1);
    EXPECT_LE(dm->_dialogueText->delay, 0.01f + 1e-6f);
    FinishReveal();
    // The hurried line is still shown: the tap was not taken as the next-line tap.
    EXPECT_EQ(dm->LineText(), "a rather long line to reveal");
    dm->DisplayNextSentence();
    Frames(2);
    EXPECT_EQ(dm->LineText(), "second");
}

// A forced close is not an ending: no end event, no friendship and no cleared flag, so the same
// talk can be offered again as if it had not been opened.
TEST_F(TalkTest, ForceCloseDropsTheConversation) {
    Convo c = Talk("hi", true);
    int ended = 0;
    c.endDialogueEvent.AddListener([&] { ++ended; });
    Friend("Poma", 10, true);
    Dialogue& d = Visitor("Poma", "Poma", {c});
    dm->InitiateConvo(&d);
    UntilAnswers();
    EXPECT_TRUE(dm->Yesbtn->activeSelf());
    EXPECT_TRUE(ui->UIActive());
    dm->ForceClose();
    // The extra frames give anything still running the chance to fire the end event or bring the
    // page back.
    Frames(30);
    EXPECT_FALSE(dm->Playing());
    EXPECT_FALSE(page->activeSelf());
    EXPECT_FALSE(ui->UIActive());
    EXPECT_EQ(ended, 0);
    EXPECT_EQ(Cached("Poma")->friendShiplevel, 10);
    EXPECT_TRUE(Cached("Poma")->_lastTalk);

    // The answer buttons were showing when the page was forced closed. They must be hidden on the
    // next opening, before its own lines have been read.
    dm->InitiateConvo(&d);
    EXPECT_FALSE(dm->Yesbtn->activeSelf());
    EXPECT_FALSE(dm->Nobtn->activeSelf());
}

// However a conversation is left, the menu tab and the coins button must become usable again. The
// rows cover the ways out, including an opening that replaces a running conversation and one that
// finds nothing to play.
TEST_F(TalkTest, OpeningClosesTheMenuAndLocksItUntilTheEnd) {
    Convo friendOnly = Talk("friends");
    friendOnly.friendshipRequirement = Requirement::Friend;
    Dialogue& post = Visitor("Signpost", "A signpost", {Talk("hi", true), Talk("bye")});
    Friend("Poma", 10, true);
    Dialogue& poma = Visitor("Poma", "Poma", {friendOnly});
    struct Row {
        const char* name;
        std::function<void()> open;  ///< opens the page (or tries to)
        std::function<void()> close; ///< ends it; null when the opening already closed it
    };
    // The signpost's choice is a random draw between a talk with answers and one without.
    const auto playToTheEnd = [&] {
        UntilAnswers();
        // The wait can also finish on the talk that has no answers, so the buttons are checked
        // before answering. A talk with answers gets its reply here and can then run to its end.
        if (dm->OptionsAvailable()) dm->RespondedYes();
        UntilEnd();
    };
    const Row rows[] = {
        {"played to the end", [&] { dm->InitiateConvo(&post); }, playToTheEnd},
        {"by index, answered no", [&] { dm->InitiateConvo(&post, 0); },
         [&] {
             UntilAnswers();
             dm->RespondedNo();
             UntilEnd();
         }},
        {"forced closed", [&] { dm->InitiateConvo(&post); }, [&] { dm->ForceClose(); }},
        {"a second opening, then the end",
         [&] {
             dm->InitiateConvo(&post);
             Frames(2);
             dm->InitiateConvo(&post, 1);
         },
         playToTheEnd},
        {"nothing to play", [&] { dm->InitiateConvo(&poma); }, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ui->menuOpened = true;
        row.open();
        EXPECT_FALSE(ui->menuOpened);
        // An empty std::function tests as false. In the row with nothing to play the page never
        // stays open, so there is no locked state to look at and nothing to close.
        if (row.close) {
            ASSERT_TRUE(dm->Playing());
            EXPECT_FALSE(menuTab->interactable);
            EXPECT_FALSE(coinsBtn->interactable);
            row.close();
        }
        Frames(30);
        EXPECT_FALSE(dm->Playing());
        EXPECT_TRUE(menuTab->interactable);
        EXPECT_TRUE(coinsBtn->interactable);
        EXPECT_FALSE(ui->menuOpened); // unlocking does not reopen the menu
    }
}

// Two saved numbers drive the funnel: "dialogs" counts the tutorial taps and "stepTutorial" holds
// the step reached. Zaru moves the count from 0 to 3 and Zuvi carries on from there; another
// speaker leaves both alone. A stepAfter of -1 means the key was not written, since -1 is the
// default used when reading it.
TEST_F(TalkTest, TutorialFunnel) {
    struct Row {
        const char* name;
        int dialogs;
        const char* id;
        bool inShop;
        bool yes; ///< RespondedYes rather than a continue tap
        int dialogsAfter, stepAfter;
    };
    // With the shop flag set, the tap at 3 moves the count to 4 and then meets the condition for 4
    // in the same call, so it ends at 5 with step 8. Without the flag the tap at 3 stops at 4 with
    // step 7, and a further tap at 4 does nothing.
    const Row rows[] = {
        {"zaru first", 0, "CHAR_ZARU", false, false, 1, 4},
        {"zaru yes", 1, "CHAR_ZARU", false, true, 2, 5},
        {"zaru second yes", 2, "CHAR_ZARU", false, true, 3, 6},
        {"zuvi", 3, "CHAR_ZUVI", false, false, 4, 7},
        {"zuvi in the shop, 3 to 5 in one tap", 3, "CHAR_ZUVI", true, false, 5, 8},
        {"zuvi shop", 4, "CHAR_ZUVI", true, false, 5, 8},
        {"zuvi not in the shop", 4, "CHAR_ZUVI", false, false, 4, -1},
        {"zuvi last", 9, "CHAR_ZUVI", false, false, 10, 12},
        {"other speaker", 0, "CHAR_POMA", false, false, 0, -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Clears the step and the shop flag of the row before; a leftover "InTutorialShop" would
        // change the result of the Zuvi rows.
        engine::Prefs::DeleteAll();
        engine::Prefs::SetInt("dialogs", row.dialogs);
        if (row.inShop) engine::Prefs::SetString("InTutorialShop", "true");
        Dialogue& d = Visitor("V", "V", {Talk("hi")});
        d.charName.ID = row.id;
        // The dialogue is set by hand and no conversation is opened, so the tap handlers run
        // alone. With endNext false the line counts as not yet tapped.
        dm->currentDialogue = &d;
        dm->endNext = false;
        if (row.yes)
            dm->RespondedYes();
        else
            dm->DisplayNextSentence();
        EXPECT_EQ(engine::Prefs::GetInt("dialogs"), row.dialogsAfter);
        EXPECT_EQ(engine::Prefs::GetInt("stepTutorial", -1), row.stepAfter);
        EXPECT_TRUE(row.yes ? dm->respondedYes : dm->nextLine);
        // No conversation is running to consume the tap, so the flags are lowered by hand before
        // the next row checks them.
        dm->respondedYes = dm->nextLine = false;
    }
    // Tracking on, or the line already tapped once: the funnel does not move.
    engine::Prefs::SetInt("dialogs", 0);
    // Zaru at count 0 is the case that moves to 1 in the first row, so a count that stays 0 here
    // is the work of the guard being tested.
    Dialogue& zaru = Visitor("Zaru", "Zaru", {Talk("hi")});
    zaru.charName.ID = "CHAR_ZARU";
    dm->currentDialogue = &zaru;
    dm->endNext = true;
    dm->DisplayNextSentence();
    EXPECT_EQ(engine::Prefs::GetInt("dialogs"), 0);
    engine::Prefs::SetString("tutorialTracking", "true");
    // Lowered again so that the tracking key is the one thing left to stop the count.
    dm->endNext = false;
    dm->DisplayNextSentence();
    EXPECT_EQ(engine::Prefs::GetInt("dialogs"), 0);
}

// Two placeholders with one value cannot be formatted. The manager logs the failure, shows the raw
// text and plays on, so a mistake in the content does not leave the player stuck on an open page.
TEST_F(TalkTest, ABadPlaceholderShowsTheLineUnformatted) {
    Convo c = Talk("placeholder");
    c.introText[0] = Say("{0} and {1}");
    c.introText[0].values.resize(1);
    int ended = 0;
    c.endDialogueEvent.AddListener([&] { ++ended; });
    Dialogue& d = Visitor("Signpost", "A signpost", {c});
    // Marks the place in the log, so that the counts below take in the errors of this opening
    // alone.
    const auto from = engine::Log::Sequence();
    dm->InitiateConvo(&d);
    EXPECT_EQ(dm->LineText(), "{0} and {1}");
    EXPECT_EQ(Errors(from, "Signpost"), 1);
    EXPECT_EQ(Errors(from, "conversation 0"), 1);
    UntilEnd();
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(page->activeSelf());
}

TEST_F(TalkTest, NothingToPlayClosesThePage) {
    // A character for whom nothing passes under either last-talk state.
    Convo friendOnly = Talk("friends");
    friendOnly.friendshipRequirement = Requirement::Friend;
    Friend("Poma", 10, true);
    Dialogue& poma = Visitor("Poma", "Poma", {friendOnly});
    // A non-friendable object already met, with only its Stranger conversation.
    Convo stranger = Talk("who?");
    stranger.friendshipRequirement = Requirement::Stranger;
    Dialogue& post = Visitor("Signpost", "A signpost", {stranger});
    SaveManager::save.nonfriendableData.emplace();
    SaveManager::save.nonfriendableData->push_back(GameManager::NonfriendableData("Signpost", GameManager::CurrentTime()));
    // A character at level 0 without a Stranger conversation.
    Friend("Ziro", 0, true);
    Dialogue& ziro = Visitor("Ziro", "Ziro", {Talk("hi")});

    // The three visitors fail for different reasons, yet each must close the page and log one
    // error with the object's full path, even where the choice was tried under both states of the
    // flag.
    for (Dialogue* d : {&poma, &post, &ziro}) {
        SCOPED_TRACE(d->gameObject().name());
        const auto from = engine::Log::Sequence();
        dm->InitiateConvo(d);
        Frames(30);
        EXPECT_FALSE(dm->Playing());
        EXPECT_FALSE(page->activeSelf());
        EXPECT_FALSE(ui->UIActive());
        EXPECT_EQ(Errors(from, d->gameObject().Path()), 1);
    }
    EXPECT_TRUE(Cached("Poma")->_lastTalk); // toggled once for the retry, then put back
    EXPECT_EQ(Cached("Poma")->friendShiplevel, 10);
}

TEST_F(TalkTest, AnIndexPastTheConversationsOpensNothing) {
    Dialogue& d = Visitor("Signpost", "A signpost", {Talk("one")});
    // With one conversation, 0 is the valid index and 1 is the first one past it. -1 is refused
    // here although the manager shows that value itself during a best-friend talk.
    for (int index : {1, -1, 7}) {
        SCOPED_TRACE(index);
        const auto from = engine::Log::Sequence();
        dm->InitiateConvo(&d, index);
        Frames(2);
        EXPECT_FALSE(dm->Playing());
        EXPECT_FALSE(page->activeSelf());
        EXPECT_EQ(Errors(from, "Signpost"), 1);
    }
    // The capsule choice needs two conversations for its second-last.
    dm->currentDialogue = &d;
    const auto from = engine::Log::Sequence();
    // Roll(false) takes the second-last conversation, and with one in the list 1 - 2 gives -1, so
    // it logs an error and plays nothing. Roll(true) still has index 0 to play.
    dm->Roll(false);
    EXPECT_EQ(Errors(from, "Signpost"), 1);
    EXPECT_FALSE(dm->Playing());
    dm->Roll(true);
    EXPECT_TRUE(dm->Playing());
    EXPECT_EQ(dm->currentConvoIndex, 0);
}

} // namespace
} // namespace talktest
