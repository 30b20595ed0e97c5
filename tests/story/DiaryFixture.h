/*
 * Rebuilds a complete, hand-wired diary scene before each test, so that the page's methods can be
 * called directly and their effects read back from public fields. Entry() makes catalogue rows,
 * which a test assigns to page->diaryEntries; unlocks land in the static SaveManager::save, which
 * Save() exposes and Saved() reduces to numbers. SetClock() moves the hour that unlocks depend on,
 * and Frames() runs the engine for a number of ticks. SetUp writes the content files first, then
 * empties the save, then creates the objects and links them by hand.
 */
#pragma once
// A small diary world on the shared game set-up: a game manager made on an inactive object (its
// creation steps do not run) holding a share manager, the UI controller with its info popup and
// UI strings 49 and 50, and the diary page with its pop-up, animator, labels, a scroll view list
// (viewport 1000 tall) with the row template, the note, the five displays and the counters. The
// item catalogue is written by the test ("Item N", item 32 "Mail"); pictures are files under
// resources/DiaryEntries/.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/ScrollRect.h"
#include "platform/UI.h"
#include "services/publisher/AdManagerChinese.h"
#include "story/DiaryPage.h"
#include "support/GameFixture.h"
#include "support/SdkAnswers.h"
#include "ui/InfoPopup.h"
#include "ui/Pages.h"
#include "ui/ShareManager.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace diarytest {

using Diary = DiaryPage::Diary;
using Criteria = DiaryPage::Diary::Criteria;

/// A catalogue entry bound to `activity` at `criteria`, titled "Title N" with picture "PN".
inline Diary Entry(int number, int activity, Criteria criteria = Criteria::Both, bool clubMoon = false) {
    // Both languages get the same text, so an expected title holds under either. Entry(2, 6) gives
    // "Title 2", "Body 2" and picture "P2", bound to activity 6 at every hour.
    Diary d;
    d.name.EN = d.name.CNSimplified = "Title " + std::to_string(number);
    d.diaryDescription.EN = d.diaryDescription.CNSimplified = "Body " + std::to_string(number);
    d.activityNumber = activity;
    d._criteria = criteria;
    d.photoID = "P" + std::to_string(number);
    d.clubMoon = clubMoon;
    return d;
}

class DiaryTest : public gametest::GameFixture {
  protected:
    // Noon counts as day in the hour table, so Day entries unlock without a SetClock() call, and
    // the dates a test expects are fixed.
    DiaryTest() : GameFixture({.clock = gametest::LocalTime(2026, 12, 27, 12), .content = gametest::Content::Own}) {}

    void SetUp() override {
        // Items 0 to 406 ("Item N", 32 the letter); written as text to keep the JSON library out.
        std::string items;
        // The comma goes before each item but the first, since JSON allows none after the last.
        for (int i = 0; i <= 406; ++i) {
            if (i > 0) items += ',';
            const std::string name = i == 32 ? "Mail" : "Item " + std::to_string(i);
            // For i = 3 this appends {"name":{"EN":"Item 3"}}.
            items += R"({"name":{"EN":")" + name + R"("}})";
        }
        WriteContent("resources/Data/NibuItemData.json", R"({"type":"NibuItemData","fields":{"items":[)" + items + "]}}");
        // Only P0 to P19 get a file. A test that shows a higher number has to write its own
        // picture first.
        for (int i = 0; i < 20; ++i)
            WriteContent("resources/DiaryEntries/P" + std::to_string(i) + ".json", "{}");
        WriteContent("resources/Rows/DiaryRow.json",
                     R"({"template": {"name": "DiaryRow", "components": [{"type": "RectTransform"}]}})");
        Restore();
        // The save is static and would otherwise carry one test's unlocks into the next.
        SaveManager::save = GameManager::Save{};

        engine::GameObject& manager = engine::GameObject::Create("GameManager");
        // Must come before AddComponent: on an active object the manager's creation steps would
        // run.
        manager.SetActive(false);
        gm = manager.AddComponent<GameManager>();
        // With the creation steps skipped, the instance has to be claimed by hand, and the share
        // manager linked by hand below.
        GameManager::instance.Claim(gm);
        share = manager.AddComponent<ShareManager>();
        gm->shareManager = share;

        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();

        engine::GameObject& infoObject = Child(canvas, "InfoPopup");
        info = infoObject.AddComponent<InfoPopup>();
        info->titleText = Child(infoObject, "Title").AddComponent<engine::Text>();
        info->descText = Child(infoObject, "Desc").AddComponent<engine::Text>();
        infoObject.SetActive(false);

        engine::GameObject& pageObject = Child(canvas, "DiaryPage");
        page = pageObject.AddComponent<DiaryPage>();
        engine::GameObject& popUp = Child(pageObject, "DiaryPopUp");
        page->DiaryPopUp = popUp.AddComponent<engine::CanvasGroup>();
        animator = popUp.AddComponent<engine::Animator>();
        // The trigger is declared here under the name the tests look for with
        // IsTriggerSet("PopIn").
        animator->parameters = {{.name = "PopIn", .type = engine::Animator::ParameterType::Trigger}};
        page->DiaryPopUpController = animator;
        page->PopUpIcon = Child(popUp, "Icon").AddComponent<engine::Image>();
        page->newDiaryTitle = Child(popUp, "Title").AddComponent<engine::Text>();
        page->newDiaryDescription = Child(popUp, "Description").AddComponent<engine::Text>();
        engine::GameObject& flair = Child(popUp, "Flair");
        page->diaryFlair = flair.AddComponent<engine::Text>();
        // The flair, the share button and the notification mark all start off, so a test that
        // finds them on knows that the page did it.
        flair.SetActive(false);
        page->shareButton = Child(popUp, "Share").AddComponent<engine::Button>();
        page->shareButton->interactable = false;
        engine::GameObject& mark = Child(canvas, "DiaryNotification");
        mark.SetActive(false);
        page->notification = &mark;
        page->diaryCount = Child(pageObject, "Count").AddComponent<engine::Text>();
        engine::GameObject& club = Child(pageObject, "ClubMoon");
        page->cmDiaryCounter = &club;
        page->cmDiaryCount = Child(club, "Count").AddComponent<engine::Text>();

        engine::GameObject& listObject = Child(pageObject, "List");
        listObject.GetComponent<engine::RectTransform>()->sizeDelta = {1000.f, 1000.f};
        list = listObject.AddComponent<engine::ScrollRect>();
        // No inertia and unrestricted movement: a content position set by a test stays where it
        // was put, with no drift and no pull back to the edges.
        list->horizontal = false;
        list->inertia = false;
        list->movementType = engine::ScrollRect::MovementType::Unrestricted;
        engine::GameObject& contentObject = Child(listObject, "Content");
        content = contentObject.GetComponent<engine::RectTransform>();
        // Anchored and pivoted at the top edge, so anchoredPosition.y is the distance scrolled
        // down: 0 is the top of the list, 2 * kRowPitch is two rows further.
        content->anchorMin = content->anchorMax = content->pivot = {0.5f, 1.f};
        content->sizeDelta = {1000.f, 1000.f};
        list->content = content;
        page->_list = list;
        engine::GameObject& note = Child(contentObject, "Note");
        page->_note = &note;
        page->rowTemplate.path = "Rows/DiaryRow";
        for (int i = 0; i < DiaryPage::kDisplays; ++i) {
            engine::GameObject& display = Child(pageObject, "Display" + std::to_string(i));
            DiaryPage::DiaryDisplay d;
            d.displayTransform = display.GetComponent<engine::RectTransform>();
            d.photo = Child(display, "Photo").AddComponent<engine::Image>();
            d.name = Child(display, "Title").AddComponent<engine::Text>();
            d.desc = Child(display, "Description").AddComponent<engine::Text>();
            d.date = Child(display, "Date").AddComponent<engine::Text>();
            page->diaryDisplays.push_back(d);
        }
        // Switched off only after everything is attached; the page counts as closed until a test
        // calls Open().
        pageObject.SetActive(false);

        engine::GameObject& ui = engine::GameObject::Create("UI");
        // The local object reference hides the member of the same name, hence this-> from here on.
        this->ui = ui.AddComponent<UIController>();
        this->ui->diaryManager = page;
        this->ui->info = info;
        this->ui->pages = {engine::Ref<UIPage>(page), engine::Ref<UIPage>(info)};
        // The page indexes this list by its string constants, so it has to be long enough before
        // the two texts are set.
        this->ui->uiStrings.resize(60);
        this->ui->uiStrings[DiaryPage::kInfoTitleString].text.CNSimplified = "Info title";
        this->ui->uiStrings[DiaryPage::kInfoBodyString].text.CNSimplified = "Info body";

        gametest::UseAndroidSdk();
        engine::GameObject& services = engine::GameObject::Create("Services");
        ads = services.AddComponent<AdManagerChinese>();
    }

    // Each child gets a RectTransform, so callers may use GetComponent<RectTransform>() on it
    // without a null check.
    static engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& go = engine::GameObject::Create(name, &parent);
        go.AddComponent<engine::RectTransform>();
        return go;
    }
    // Advances the engine n frames of 1/60 s; the last tick also sets the frame time that a direct
    // UIUpdate() call then uses.
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(1.f / 60.f);
    }
    static GameManager::Save& Save() { return SaveManager::save; }
    /// The diary numbers of the save, in unlock order.
    static std::vector<int> Saved() {
        // A save without a diary list gives an empty vector, so "nothing unlocked" compares equal
        // to {}.
        std::vector<int> numbers;
        if (Save().diarySaves)
            for (const DiaryPage::DiarySave& s : *Save().diarySaves)
                numbers.push_back(s.diaryNumber);
        return numbers;
    }
    // Changes only the time of day; the date stays 27 December 2026.
    static void SetClock(int hour, int minute) { engine::Clock::SetManual(gametest::LocalTime(2026, 12, 27, hour, minute)); }

    // Filled by SetUp and not owned here: the components belong to their game objects.
    GameManager* gm = nullptr;
    ShareManager* share = nullptr;
    UIController* ui = nullptr;
    InfoPopup* info = nullptr;
    DiaryPage* page = nullptr;
    engine::Animator* animator = nullptr;
    engine::ScrollRect* list = nullptr;
    engine::RectTransform* content = nullptr;
    AdManagerChinese* ads = nullptr;
};

} // namespace diarytest
