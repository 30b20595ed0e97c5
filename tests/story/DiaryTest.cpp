// The diary: unlocks by the activity check's hour table, the pop-up order with its tutorial end,
// info popup and share reward, the picture cache, the list's displays over scrolled rows, the
// counters, and saved numbers outside the catalogue.

#include "DiaryFixture.h"
#include "platform/Log.h"
#include "services/publisher/Analytics.h"
#include "story/DateFormat.h"

#include <algorithm>
#include <filesystem>

namespace diarytest {
namespace {

// Runs CheckDiary over a table of activities and times. Day runs from 7:00 to 18:59 and Night
// covers the rest, so the cases sit on both sides of each border.
TEST_F(DiaryTest, TheActivityCheckUnlocksByTheHourTable) {
    // 0 Day and 1 Night on activity 5, 2 on activity 6 at every hour, 3 Day on activity 8, 4 on
    // activity 0 by day.
    page->diaryEntries = {Entry(0, 5, Criteria::Day), Entry(1, 5, Criteria::Night), Entry(2, 6), Entry(3, 8, Criteria::Day),
                          Entry(4, 0, Criteria::Day)};
    // One call of CheckDiary and the entry number it should unlock.
    struct Case {
        int activity, hour, minute;
        int unlocks; ///< -1: none
    } cases[] = {
        {5, 7, 0, 0},   {5, 18, 59, 0}, {5, 19, 0, 1}, {5, 6, 59, 1},  {5, 0, 0, 1},  {6, 3, 0, 2},   {6, 12, 0, 2},
        {8, 19, 0, -1}, {8, 6, 59, -1}, {8, 12, 0, 3}, {7, 12, 0, -1}, {0, 12, 0, 4}, {0, 22, 0, -1},
    };
    // Traced for {5, 19, 0, 1}: at 19:00 the Day entry 0 no longer fits, the Night entry 1 does,
    // so the call answers true and the save holds just {1}. For {8, 19, 0, -1} the only entry on
    // activity 8 is a Day one, so the answer is false and the save stays empty.
    for (const Case& c : cases) {
        SCOPED_TRACE("activity " + std::to_string(c.activity) + " at " + std::to_string(c.hour) + ":" + std::to_string(c.minute));
        // Each case needs an empty save: a leftover unlock would show up in Saved(), and would
        // make the activity 0 case fail, as the end of this test shows.
        Save().diarySaves.reset();
        SetClock(c.hour, c.minute);
        EXPECT_EQ(page->CheckDiary(c.activity), c.unlocks >= 0);
        EXPECT_EQ(Saved(), c.unlocks >= 0 ? std::vector<int>{c.unlocks} : std::vector<int>{});
    }

    // A second run of an unlocked entry answers true and adds nothing.
    Save().diarySaves.reset();
    SetClock(12, 0);
    ASSERT_TRUE(page->CheckDiary(6));
    EXPECT_TRUE(page->CheckDiary(6));
    EXPECT_EQ(Saved(), std::vector<int>{2});
    // The saved activityNumber stays 0, so once anything is saved activity 0 is refused.
    EXPECT_FALSE(page->CheckDiary(0));
    EXPECT_EQ(Saved(), std::vector<int>{2});
    // Stops the test here if the list is unset, since the next line reads its first element.
    ASSERT_TRUE(Save().diarySaves);
    EXPECT_EQ((*Save().diarySaves)[0].activityNumber, 0);

    // Entries 0 and 1 both carry activity 5, and the first in the catalogue is returned. An
    // activity that no entry has gives -1, and so does -1 itself.
    EXPECT_EQ(page->GetDiaryNumFromActivity(5), 0);
    EXPECT_EQ(page->GetDiaryNumFromActivity(7), -1);
    EXPECT_EQ(page->GetDiaryNumFromActivity(-1), -1);
}

// SaveDiary is static and works on the shared save and the catalogue, without the hour table: it
// appends a record for a valid number that is not saved yet.
TEST_F(DiaryTest, SaveDiaryRecordsOnceWithTheDateAndArmsNoSave) {
    page->diaryEntries = {Entry(0, 1), Entry(1, 1), Entry(2, 1)};
    SetClock(9, 30);
    DiaryPage::SaveDiary(2);
    // The clock moves on before the repeated call, so a second write would show as a date of 10:00
    // instead of 9:30.
    SetClock(10, 0);
    DiaryPage::SaveDiary(2);
    DiaryPage::SaveDiary(0);
    // The order is that of the calls, not of the numbers; the pop-up and the list both build on
    // it.
    EXPECT_EQ(Saved(), (std::vector<int>{2, 0}));
    // Refers into the save's list, so read it before any call that may append and move the
    // elements.
    const DiaryPage::DiarySave& first = (*Save().diarySaves)[0];
    EXPECT_EQ(first.dateAchieved, gametest::LocalTime(2026, 12, 27, 9, 30));
    // Exact equality of floats works because both sides come from the same conversion of the same
    // date.
    EXPECT_EQ(first.dateAchievedOA, first.dateAchieved.ToOADateFloat());
    EXPECT_FALSE(first.triggered);
    EXPECT_FALSE(first.isShareOver);
    EXPECT_EQ(gm->delaySaveTimer, 0.f) << "the pop-up arms the save, not the unlock";

    engine::LogCapture log;
    // With three entries the valid numbers are 0 to 2, so 3 is the first one too high and -1 the
    // first too low. Both are logged as errors and leave the list as it was.
    DiaryPage::SaveDiary(3);
    DiaryPage::SaveDiary(-1);
    EXPECT_EQ(Saved(), (std::vector<int>{2, 0}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveDiary 3 refused"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "SaveDiary -1 refused"));
}

// Drives the whole pop-up cycle three times: ShowNewDiaryEntry takes the earliest saved entry not
// yet triggered, fills the pop-up and marks it; PostShowDiary then closes it and settles what
// follows.
TEST_F(DiaryTest, ThePopUpShowsEachEntryOnceInUnlockOrder) {
    page->diaryEntries.resize(40);
    for (int i = 0; i < 40; ++i)
        page->diaryEntries[static_cast<std::size_t>(i)] = Entry(i, 100 + i);
    // The set-up wrote pictures only up to P19, and entry 34 needs its own for the sprite check.
    for (int i = 20; i < 40; ++i)
        WriteContent("resources/DiaryEntries/P" + std::to_string(i) + ".json", "{}");
    // Unlocked as 5, 34, 17, which is neither rising nor falling, so showing them in number order
    // would fail.
    DiaryPage::SaveDiary(5);
    DiaryPage::SaveDiary(34);
    DiaryPage::SaveDiary(17);
    (*Save().diarySaves)[2].isShareOver = true; // 17 was shared before

    // What each step should cause: 34 reports the end of the tutorial, 17 brings up the info
    // popup, and 17 pays nothing because it is already marked as shared.
    struct Step {
        int shows;
        bool tutorialEnd, info, pays;
    } steps[] = {{5, false, false, true}, {34, true, false, true}, {17, false, true, false}};
    for (const Step& step : steps) {
        SCOPED_TRACE("entry " + std::to_string(step.shows));
        // Everything the pop-up switches on is put back first, so a value left by the step before
        // cannot satisfy this one.
        gm->delaySaveTimer = 0.f;
        page->notified = false;
        page->notification->SetActive(false);
        // Stands for a share waiting for its reward; PostShowDiary clears it only when the entry
        // pays.
        share->sharePending = true;
        engine::LogCapture log;
        // Remembered so that only an event added during this step counts. Without it the event
        // sent for 34 would still be the latest one when 17 is checked.
        const std::size_t events = analytics::Recent().size();
        page->ShowNewDiaryEntry();
        EXPECT_EQ(page->lastDiaryShown, step.shows);
        EXPECT_EQ(Save().lastDiaryPage, step.shows);
        EXPECT_EQ(page->newDiaryTitle->text, "Title " + std::to_string(step.shows));
        EXPECT_EQ(page->newDiaryDescription->text, "Body " + std::to_string(step.shows));
        EXPECT_EQ(page->PopUpIcon->sprite, "DiaryEntries/P" + std::to_string(step.shows));
        EXPECT_TRUE(animator->IsTriggerSet("PopIn"));
        EXPECT_TRUE(page->diaryFlair->gameObject().activeSelf());
        EXPECT_TRUE(page->shareButton->interactable);
        EXPECT_GT(gm->delaySaveTimer, 0.f);
        EXPECT_TRUE(page->notified);
        EXPECT_TRUE(page->notification->activeSelf());
        EXPECT_TRUE(page->DiaryPopUp->interactable && page->DiaryPopUp->blocksRaycasts);
        EXPECT_TRUE(ui->UIActive()) << "the pop-up keeps taps from the world";
        EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "TUTORIAL_COMPLETE"), step.tutorialEnd);
        const bool sent = analytics::Recent().size() > events && analytics::Recent().back().name == "tutorial_complete";
        EXPECT_EQ(sent, step.tutorialEnd);
        // No frame runs in this loop, so the trigger is cleared by hand; otherwise the next step
        // would find it already set.
        animator->ResetTrigger("PopIn");

        page->PostShowDiary();
        EXPECT_FALSE(page->DiaryPopUp->interactable);
        EXPECT_EQ(info->IsVisible(), step.info);
        if (step.info) {
            EXPECT_EQ(info->titleText->text, "Info title");
            EXPECT_EQ(info->descText->text, "Info body");
        }
        EXPECT_EQ(share->sharePending, !step.pays) << "the share reward is settled only for an entry not shared before";
        // Closed so that the next step's IsVisible() check starts from a hidden popup.
        info->Close();
    }
    for (const DiaryPage::DiarySave& s : *Save().diarySaves)
        EXPECT_TRUE(s.triggered) << s.diaryNumber;

    // Nothing left: nothing changes, no save is armed.
    gm->delaySaveTimer = 0.f;
    // -3 is no entry number, so any assignment by the call below would be noticed.
    page->lastDiaryShown = -3;
    page->notified = false;
    page->ShowNewDiaryEntry();
    EXPECT_EQ(page->lastDiaryShown, -3);
    EXPECT_EQ(Save().lastDiaryPage, 17);
    EXPECT_EQ(gm->delaySaveTimer, 0.f);
    EXPECT_FALSE(page->notified);
}

// Share() marks the entry that the pop-up last showed, while DiaryClick() shows an entry from its
// list row without counting it as popped up.
TEST_F(DiaryTest, ShareMarksTheEntryInThePopUpAndAClickShowsARowWithoutMarks) {
    page->diaryEntries = {Entry(0, 1), Entry(1, 1), Entry(2, 1)};
    DiaryPage::SaveDiary(1);
    DiaryPage::SaveDiary(2);
    page->ShowNewDiaryEntry(); // 1
    // The pop-up shows entry 1, which is saved index 0, so that record gets the mark and index 1
    // does not.
    page->Share();
    EXPECT_TRUE((*Save().diarySaves)[0].isShareOver);
    EXPECT_FALSE((*Save().diarySaves)[1].isShareOver);

    // The list: entry 2 is on top; tapping its row shows it, leaving triggered and the save alone.
    page->Open();
    const DiaryPage::Diary& two = page->diaryEntries[2];
    // Rows exist only once the list has been opened, so the link is checked before it is used.
    ASSERT_TRUE(two.listItem);
    // The pop-up above armed the save timer; it is cleared to see whether the click arms it again.
    gm->delaySaveTimer = 0.f;
    page->DiaryClick(two.listItem.Get());
    EXPECT_FALSE(page->IsVisible()) << "the click closes the pages";
    EXPECT_EQ(page->lastDiaryShown, 2);
    EXPECT_FALSE(page->isAlreadyShare);
    EXPECT_EQ(page->newDiaryTitle->text, "Title 2");
    EXPECT_FALSE((*Save().diarySaves)[1].triggered);
    EXPECT_EQ(gm->delaySaveTimer, 0.f);
    // The two "last" values part here: the click moves lastDiaryShown to 2, but the saved page
    // stays at 1, the last entry that really popped up.
    EXPECT_EQ(Save().lastDiaryPage, 1);

    // A click on the shared entry's row carries its share mark into the pop-up.
    page->DiaryClick(page->diaryEntries[1].listItem.Get());
    EXPECT_EQ(page->lastDiaryShown, 1);
    EXPECT_TRUE(page->isAlreadyShare);
}

// Slots are filled in a fixed turn, not by last use. After P0 to P5 they hold P5, P1, P2, P3, P4
// and the turn stands at slot 1.
TEST_F(DiaryTest, ThePictureCacheHoldsFiveSlotsFilledInTurn) {
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(page->LoadDiary("P" + std::to_string(i)), "DiaryEntries/P" + std::to_string(i));
    // With the files gone, a cached picture still comes back and a reload comes back empty.
    for (int i = 0; i < 6; ++i)
        std::filesystem::remove(ContentDir() / ("resources/DiaryEntries/P" + std::to_string(i) + ".json"));
    // A hit leaves the turn where it is: P1 has just been used, yet loading P0 two lines below
    // still replaces it.
    EXPECT_EQ(page->LoadDiary("P1"), "DiaryEntries/P1") << "cached in slot 1";
    EXPECT_EQ(page->LoadDiary("P5"), "DiaryEntries/P5") << "the sixth replaced the first";
    EXPECT_EQ(page->LoadDiary("P0"), "") << "the first is reloaded, into slot 1";
    EXPECT_EQ(page->LoadDiary("P1"), "") << "so P1 is gone, reloaded into slot 2";
    // The two reloads took slots 1 and 2, so slot 3 still has P3.
    EXPECT_EQ(page->LoadDiary("P3"), "DiaryEntries/P3");

    // Started only now, so warnings from the failed reloads above are not counted.
    engine::LogCapture log;
    EXPECT_EQ(page->LoadDiary("Missing"), "");
    EXPECT_EQ(page->LoadDiary("Missing"), "");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1u) << "the slot keeps the name of a missing picture";
}

// Follows the five displays as they move between rows. shownSaves() lists saved indexes, from the
// top display down, leaving out displays that are off.
TEST_F(DiaryTest, TheListShowsTheSavedEntriesFromTheScrolledRowDown) {
    page->diaryEntries.resize(14);
    for (int i = 0; i < 14; ++i)
        page->diaryEntries[static_cast<std::size_t>(i)] = Entry(i, 1);
    for (int i = 0; i < 12; ++i)
        DiaryPage::SaveDiary(i + 2); // saved index i holds entry i + 2
    page->Open();
    EXPECT_FALSE(page->notification->activeSelf());
    // The newest save is on top: at offset 0 the displays take indexes 11 down to 7, which are
    // entries 13 down to 9.
    EXPECT_EQ(page->shownSaves(), (std::vector<int>{11, 10, 9, 8, 7}));
    // Rows newest first, the note last.
    EXPECT_EQ(content->childCount(), 13);
    EXPECT_EQ(&content->GetChild(0)->gameObject(), page->diaryEntries[13].listItem.Get());
    EXPECT_EQ(&content->GetChild(12)->gameObject(), page->_note.Get());

    // The extra 10 is less than a row and is dropped: the offset becomes 2, and the top display
    // shows index 11 - 2 = 9.
    content->anchoredPosition.y = 2 * DiaryPage::kRowPitch + 10.f;
    engine::LogCapture log;
    page->UIUpdate();
    EXPECT_TRUE(log.Contains("load down"));
    EXPECT_EQ(page->currentOffset, 2);
    EXPECT_EQ(page->shownSaves(), (std::vector<int>{9, 8, 7, 6, 5}));
    const DiaryPage::DiaryDisplay& top = page->diaryDisplays[0];
    // Saved index 9 holds entry 9 + 2 = 11.
    EXPECT_EQ(top.name->text, "Title 11");
    EXPECT_EQ(top.desc->text, "Body 11");
    EXPECT_EQ(top.photo->sprite, "DiaryEntries/P11");
    EXPECT_EQ(top.date->text, DateFormat::FormatDate(gametest::LocalTime(2026, 12, 27, 12)));
    // A display is moved under the row it shows, so it scrolls along with that row.
    EXPECT_EQ(top.displayTransform->parent(), &page->diaryEntries[11].listItem->transform());
    EXPECT_TRUE(top.displayTransform->gameObject().activeSelf());

    // At offset 9 the top index is 11 - 9 = 2, which leaves only 2, 1 and 0 to show; the remaining
    // two displays have no entry and are switched off.
    content->anchoredPosition.y = 9 * DiaryPage::kRowPitch;
    page->UIUpdate();
    EXPECT_EQ(page->shownSaves(), (std::vector<int>{2, 1, 0}));
    EXPECT_FALSE(page->diaryDisplays[3].displayTransform->gameObject().activeSelf());
    // Scrolling back from offset 9 to 1 takes the other direction's path, and the top index is 11
    // - 1 = 10.
    content->anchoredPosition.y = DiaryPage::kRowPitch;
    {
        engine::LogCapture back;
        page->UIUpdate();
        EXPECT_TRUE(back.Contains("load up"));
    }
    EXPECT_EQ(page->shownSaves(), (std::vector<int>{10, 9, 8, 7, 6}));

    // Rows are made once: a second opening adds none and goes back to the top.
    page->Close();
    // The list was left one row down, so a position and offset of 0 show that opening resets them.
    page->Open();
    EXPECT_EQ(content->childCount(), 13);
    EXPECT_EQ(content->anchoredPosition.y, 0.f);
    EXPECT_EQ(page->offsetCache, 0);
}

// The main counter covers the entries without the club moon mark and adds two to both of its
// numbers; the marked entries have a counter of their own.
TEST_F(DiaryTest, TheCountersAddTheFixedTwoAndSplitClubMoon) {
    page->diaryEntries = {Entry(0, 1), Entry(1, 1), Entry(2, 1, Criteria::Both, true), Entry(3, 1),
                          Entry(4, 1, Criteria::Both, true)};
    page->RefreshCounters();
    // Nothing is saved, so 0 + 2; the total is the three unmarked entries 0, 1 and 3, plus 2.
    EXPECT_EQ(page->diaryCount->text, "2/5");
    EXPECT_FALSE(page->cmDiaryCounter->activeSelf());

    DiaryPage::SaveDiary(0);
    DiaryPage::SaveDiary(4);
    DiaryPage::SaveDiary(3);
    SaveManager::AddInventoryItem(159);
    page->RefreshCounters();
    // Entries 0 and 3 are saved and unmarked: 2 + 2 = 4. Entry 4 goes to the other counter, as 1
    // of the two marked entries 2 and 4.
    EXPECT_EQ(page->diaryCount->text, "4/5");
    EXPECT_EQ(page->cmDiaryCount->text, "1/2");
    EXPECT_TRUE(page->cmDiaryCounter->activeSelf());
}

// A save may hold a number that the catalogue lacks. Such a record is passed over by the list, the
// counter and the pop-up, but stays in the save.
TEST_F(DiaryTest, ASavedNumberOutsideTheCatalogueIsSkippedAndKept) {
    page->diaryEntries = {Entry(0, 1), Entry(1, 1), Entry(2, 1)};
    DiaryPage::SaveDiary(0);
    // Pushed straight into the list, because SaveDiary would refuse 99.
    Save().diarySaves->push_back(DiaryPage::DiarySave{.diaryNumber = 99});
    DiaryPage::SaveDiary(2);

    engine::LogCapture log;
    page->Open();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "saved diary 99 is outside the catalogue"));
    // Saved index 1 is the record with 99, so the displays go from index 2 directly to 0.
    EXPECT_EQ(page->shownSaves(), (std::vector<int>{2, 0}));
    // 99 is not counted: two known entries plus 2, out of 3 + 2.
    EXPECT_EQ(page->diaryCount->text, "4/5");
    EXPECT_EQ(content->childCount(), 3) << "two rows and the note";

    // Two calls show entries 0 and 2, passing over 99 in between; the third finds nothing more to
    // show.
    page->ShowNewDiaryEntry();
    page->ShowNewDiaryEntry();
    EXPECT_EQ(Save().lastDiaryPage, 2);
    page->ShowNewDiaryEntry();
    EXPECT_EQ(Save().lastDiaryPage, 2) << "99 has nothing to pop up";
    EXPECT_EQ(Saved(), (std::vector<int>{0, 99, 2}));
    EXPECT_FALSE((*Save().diarySaves)[1].triggered);

    // A click without a row is ignored and leaves the save alone.
    page->DiaryClick(nullptr);
    EXPECT_EQ(Saved(), (std::vector<int>{0, 99, 2}));
}

// Calls UIUpdate() directly instead of running frames, so each pass of the loop is exactly one
// scroll step.
TEST_F(DiaryTest, TheAutoScrollRunsToTheEndAndTheArrowsFollowThePosition) {
    page->diaryEntries = {Entry(0, 1)};
    // The shared set-up has no arrows, so this test adds its own before the page is opened.
    engine::GameObject& up = Child(page->gameObject(), "Up");
    page->scrollUp = up.AddComponent<engine::Button>();
    engine::GameObject& down = Child(page->gameObject(), "Down");
    page->scrollDown = down.AddComponent<engine::Button>();
    // Sized by hand to twelve rows, since no entry is saved here and the list has no rows to give
    // it height.
    content->sizeDelta = {1000.f, 12 * DiaryPage::kRowPitch};
    Frames(1); // the frame time UIUpdate scrolls by (1/60 s)
    page->Open();
    // In normalised terms 1 is the top of the list and 0 the bottom.
    list->SetVerticalNormalizedPosition(1.f);
    page->ScrollToBottom();
    int frames = 0;
    // The limit of 200 turns a scroll that never finishes into a failed check instead of an
    // endless loop.
    while (page->scrollToBot && frames < 200) {
        page->UIUpdate();
        ++frames;
    }
    EXPECT_FALSE(page->scrollToBot);
    // From 1 to 0 at 1/60 per frame takes 60 frames; the margin of 2 allows for rounding in the
    // summed steps.
    EXPECT_NEAR(frames, 60, 2) << "one normalised unit per second";
    // The last step may go slightly past the end, so a value below 0 is accepted.
    EXPECT_LE(list->verticalNormalizedPosition(), 0.f);
    EXPECT_FALSE(down.activeSelf());
    EXPECT_TRUE(up.activeSelf());

    page->ScrollToTop();
    // Thirty frames bring the position to about 0.5: halfway, so the scroll is still running, and
    // well above the 0.05 at which the down arrow returns.
    for (int i = 0; i < 30; ++i)
        page->UIUpdate();
    EXPECT_TRUE(page->scrollToTop);
    EXPECT_TRUE(down.activeSelf()) << "past 0.05 the down arrow is back";
}

TEST_F(DiaryTest, RefreshTextTakesTheLanguagesSizes) {
    // Names no language, so its sizes serve those that no other set lists.
    DiaryPage::FontChanges fallback;
    fallback.titleFontSize = 40;
    fallback.bodyFontSize = 30;
    DiaryPage::FontChanges thai;
    thai.languages = {LocalisationHelper::Language::THAI};
    thai.titleFontSize = 50;
    thai.bodyFontSize = 36;
    thai.lineSpacing = 1.4f;
    page->fontChanges = {fallback, thai};
    engine::GameObject& extra = Child(page->gameObject(), "Extra");
    page->extraBody = {extra.AddComponent<engine::Text>()};

    // The language is shared by the whole program, so it is kept here and put back at the end for
    // the tests that follow.
    const LocalisationHelper::Language before = LocalisationHelper::language;
    LocalisationHelper::language = LocalisationHelper::Language::THAI;
    page->RefreshText();
    // Names take the title size, descriptions and the extra texts the body size; the first and the
    // last display are checked to show that the change reaches across the list.
    EXPECT_EQ(page->diaryDisplays[0].name->fontSize, 50);
    EXPECT_EQ(page->diaryDisplays[4].desc->fontSize, 36);
    EXPECT_FLOAT_EQ(page->diaryDisplays[0].desc->lineSpacing, 1.4f);
    EXPECT_EQ(page->extraBody[0]->fontSize, 36);
    // No set lists EN, so the first set applies again and the Thai sizes of 50 and 36 go back to
    // 40 and 30.
    LocalisationHelper::language = LocalisationHelper::Language::EN;
    page->RefreshText();
    EXPECT_EQ(page->diaryDisplays[0].name->fontSize, 40);
    EXPECT_EQ(page->extraBody[0]->fontSize, 30);
    LocalisationHelper::language = before;
}

} // namespace
} // namespace diarytest
