/*
 * Turns saved unlock records plus the scene's catalogue into a pop-up, a scrolling list and two
 * counters. SaveDiary appends a record, ShowNewDiaryEntry later finds it by its clear triggered
 * flag, and PostShowDiary finishes the pop-up with the state ShowInPopUp left behind. Opening the
 * page makes any missing rows first and then moves the few displays under the visible ones, which
 * UIUpdate repeats as the list scrolls. The shared state is SaveManager::save, whose diaryNumber
 * is an index into diaryEntries, so the order of the catalogue must stay stable across saves.
 */
#include "story/DiaryPage.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "economy/CashShopUIPage.h"
#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/ScrollRect.h"
#include "platform/Time.h"
#include "services/publisher/Analytics.h"
#include "story/DateFormat.h"
#include "ui/InfoPopup.h"
#include "ui/Pages.h"
#include "ui/ShareManager.h"
#include "ui/UIController.h"

#include <algorithm>
#include <cmath>
#include <string>

NIBU_COMPONENT(DiaryPage);

namespace {

constexpr std::string_view kPictureFolder = "DiaryEntries/";

// CheckDiary's hour and SaveDiary's date both come from here, so they follow the same game clock.
engine::DateTime Now() {
    return GameManager::CurrentTime();
}

// An unassigned label is skipped, so callers can fill optional scene fields without testing each
// one.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->text = text;
}

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}

// For references to components: it switches the whole object that carries the widget. A Ref to a
// GameObject picks the plain overload above, because a non-template match wins.
template <class W> void SetShown(const engine::Ref<W>& widget, bool shown) {
    if (W* w = widget.Get()) w->gameObject().SetActive(shown);
}

// The size is made signed before the subtraction, so an empty catalogue reads "0..-1" and not a
// huge wrapped number.
std::string SkipText(int diaryNumber, std::size_t catalogue) {
    return "DiaryPage: saved diary " + std::to_string(diaryNumber) + " is outside the catalogue (0.." +
           std::to_string(static_cast<long long>(catalogue) - 1) + "); skipped, kept in the save";
}

} // namespace

bool DiaryPage::Diary::FitsHour(int hour) const {
    // Day and Night split the 24 hours without gap or overlap: 6 is Night, 7 and 18 are Day, 19 is
    // Night again.
    switch (_criteria) {
    case Criteria::Both:
        return true;
    case Criteria::Day:
        return hour >= 7 && hour <= 18;
    case Criteria::Night:
        return hour <= 6 || hour >= 19;
    }
    // Reached only when _criteria holds a number outside the enum; such an entry fits no hour, so
    // CheckDiary passes over it.
    return false;
}

DiaryPage* DiaryPage::Page(std::string_view caller) {
    const UIController* ui = UIController::instance;
    DiaryPage* page = ui ? ui->diaryManager.Get() : nullptr;
    if (!page)
        engine::Log::Warning("DiaryPage: " + std::string(caller) + ": the UI controller has no diaryManager; nothing done");
    return page;
}

// ---- unlocks ----

void DiaryPage::SaveDiary(int diaryNum) {
    // Without a page (a scene without the UI) the catalogue is unknown; the readers skip what is
    // outside it.
    const UIController* ui = UIController::instance;
    // The range check needs a page. Without one the number is stored unchecked, which is why
    // readers go through FindDiary or GetDiary before they use it.
    if (const DiaryPage* page = ui ? ui->diaryManager.Get() : nullptr; page && !page->FindDiary(diaryNum)) {
        engine::Log::Error("DiaryPage: SaveDiary " + std::to_string(diaryNum) + " refused: the catalogue holds entries 0.." +
                           std::to_string(static_cast<long long>(page->diaryEntries.size()) - 1));
        return;
    }
    engine::Log::Info("DiaryPage: SaveDiary " + std::to_string(diaryNum));
    GameManager::Save& save = SaveManager::save;
    if (!save.diarySaves) save.diarySaves.emplace();
    // Keeps diaryNumber unique in the save. A repeated unlock leaves the first record alone, with
    // its date and its triggered and shared flags.
    const bool known = std::any_of(save.diarySaves->begin(), save.diarySaves->end(),
                                   [diaryNum](const DiarySave& s) { return s.diaryNumber == diaryNum; });
    if (known) return;
    // The remaining fields keep their defaults; triggered = false is what makes ShowNewDiaryEntry
    // pick the entry up.
    DiarySave entry;
    entry.diaryNumber = diaryNum;
    entry.dateAchieved = Now();
    // dateAchieved is left out of the JSON, so the date travels in this float.
    entry.dateAchievedOA = entry.dateAchieved.ToOADateFloat();
    save.diarySaves->push_back(entry);
}

bool DiaryPage::CheckDiary(int activityNum) {
    const GameManager::Save& save = SaveManager::save;
    if (save.diarySaves && std::any_of(save.diarySaves->begin(), save.diarySaves->end(),
                                       [activityNum](const DiarySave& s) { return s.activityNumber == activityNum; }))
        return false;
    // Read once, so all candidates are judged by the same hour even if the clock moves on.
    const int hour = Now().Hour();
    for (std::size_t i = 0; i < diaryEntries.size(); ++i) {
        const Diary& d = diaryEntries[i];
        // One activity can carry a Day and a Night entry: at hour 19 the Day entry is passed over
        // and the Night entry unlocks.
        if (d.activityNumber != activityNum || !d.FitsHour(hour)) continue;
        SaveDiary(static_cast<int>(i));
        // The search ends at the first fitting entry, even if SaveDiary found it already saved;
        // true therefore means that an entry fitted, not that a new one was added.
        return true;
    }
    return false;
}

int DiaryPage::GetDiaryNumFromActivity(int activityNum) const {
    // Unlike CheckDiary this looks at neither the hour nor the save, so of two entries bound to
    // the same activity it gives the one with the lower index.
    if (activityNum < 0) return -1;
    for (std::size_t i = 0; i < diaryEntries.size(); ++i)
        if (diaryEntries[i].activityNumber == activityNum) return static_cast<int>(i);
    return -1;
}

const DiaryPage::Diary* DiaryPage::FindDiary(int diaryNum) const {
    // The sign is tested before the cast to an unsigned index. The result points into diaryEntries
    // and is valid only while that vector is not resized.
    if (diaryNum < 0 || static_cast<std::size_t>(diaryNum) >= diaryEntries.size()) return nullptr;
    return &diaryEntries[static_cast<std::size_t>(diaryNum)];
}

const DiaryPage::Diary* DiaryPage::GetDiary(const DiarySave& s) const {
    const Diary* d = FindDiary(s.diaryNumber);
    // This is the logging variant; FillList and FindSaveByPicture call FindDiary instead, so they
    // skip such records silently.
    if (!d) engine::Log::Warning(SkipText(s.diaryNumber, diaryEntries.size()));
    return d;
}

// ---- the pop-up ----

void DiaryPage::ShowNewDiaryEntry() {
    GameManager::Save& save = SaveManager::save;
    if (!save.diarySaves) return;
    DiarySave* next = nullptr;
    // Records are appended as they unlock, so the oldest unseen entry comes first. One call shows
    // one entry; several waiting entries need several calls.
    for (DiarySave& s : *save.diarySaves) {
        if (s.triggered) continue;
        // The record stays untriggered, so it is met, and logged, again on the next call.
        if (!GetDiary(s)) continue; // an entry outside the catalogue has nothing to show
        next = &s;
        break;
    }
    if (!next) return;
    // Cannot be null: GetDiary has just accepted the same number in the loop.
    const Diary& d = *FindDiary(next->diaryNumber);
    // The triggered flag lets an entry through here once per save, so the event goes out with the
    // first showing of entry 34 and not when it is reopened from the list.
    if (next->diaryNumber == kTutorialEndDiary) {
        analytics::Send("tutorial_complete", {{"id", std::string("Tutorial")}});
        engine::Log::Warning("TUTORIAL_COMPLETE");
    }
    ShowInPopUp(*next, d);
    save.lastDiaryPage = next->diaryNumber;
    // Set before the save is armed, so that the saved record already counts as shown and the
    // pop-up does not return after a reload.
    next->triggered = true;
    if (GameManager* gm = GameManager::instance) gm->DelaySave();
    Notify();
    SetShown(notification, true);
}

void DiaryPage::ShowInPopUp(const DiarySave& s, const Diary& d) {
    // PostShowDiary has no parameters and learns from these two fields which entry is closing.
    lastDiaryShown = s.diaryNumber;
    // A copy taken as the pop-up opens. Share sets isShareOver on the record but not this field,
    // so an entry shared for the first time still reaches ShareContinue on closing.
    isAlreadyShare = s.isShareOver;
    if (engine::Button* share = shareButton.Get()) share->interactable = true;
    // The sprite path does double duty: Share later reads the entry back from it. A missing
    // picture leaves it empty, and Share then finds no entry.
    if (engine::Image* icon = PopUpIcon.Get()) icon->sprite = LoadDiary(d.photoID);
    SetText(newDiaryTitle, d.name.Get());
    SetText(newDiaryDescription, d.diaryDescription.Get());
    if (engine::Animator* anim = DiaryPopUpController.Get()) anim->SetTrigger("PopIn");
    SetPopUpUp(true);
    SetShown(diaryFlair, true);
    SetShown(descriptionBackdrop, true);
}

void DiaryPage::SetPopUpUp(bool up) {
    // The pop-up's group takes the taps while it is up, so the world behind it gets none.
    engine::CanvasGroup* group = DiaryPopUp.Get();
    if (!group) return;
    group->alpha = up ? 1.f : 0.f;
    group->interactable = up;
    group->blocksRaycasts = up;
}

void DiaryPage::PostShowDiary() {
    SetPopUpUp(false);
    UIController* ui = UIController::instance;
    // lastDiaryShown is also set by DiaryClick, so reopening entry 17 from the list brings the
    // info popup again.
    if (lastDiaryShown == kInfoDiary && ui) {
        if (InfoPopup* info = ui->info.Get()) {
            const auto text = [ui](int index) {
                // A string table too short for the index gives an empty text instead of a read
                // past its end; index 50 needs at least 51 strings.
                return index < static_cast<int>(ui->uiStrings.size()) ? ui->uiStrings[static_cast<std::size_t>(index)].text.Get()
                                                                      : std::string();
            };
            SetText(info->titleText, text(kInfoTitleString));
            SetText(info->descText, text(kInfoBodyString));
            info->Open();
        }
    }
    if (isAlreadyShare) return;
    const GameManager* gm = GameManager::instance;
    if (ShareManager* share = gm ? gm->shareManager.Get() : nullptr) share->ShareContinue();
}

DiaryPage::DiarySave* DiaryPage::FindSaveByPicture(std::string_view pictureName) {
    GameManager::Save& save = SaveManager::save;
    // An empty name must not match, or a missing picture would select a catalogue entry that has
    // no photoID.
    if (!save.diarySaves || pictureName.empty()) return nullptr;
    for (DiarySave& s : *save.diarySaves) {
        const Diary* d = FindDiary(s.diaryNumber);
        // If two saved entries use the same photoID, the one unlocked first is returned. The
        // pointer leads into the save's vector, so do not keep it across an unlock.
        if (d && d->photoID == pictureName) return &s;
    }
    return nullptr;
}

void DiaryPage::Share() {
    const engine::Image* icon = PopUpIcon.Get();
    // A view into the icon's own string, valid as long as the sprite is not reassigned; the error
    // log below still reads it.
    const std::string_view picture = icon ? PictureName(icon->sprite) : std::string_view();
    DiarySave* s = FindSaveByPicture(picture);
    if (!s) {
        engine::Log::Error("DiaryPage: Share: no saved entry shows the picture '" + std::string(picture) + "'; nothing shared");
        return;
    }
    s->isShareOver = true;
    engine::Log::Info("分享---------");
    const GameManager* gm = GameManager::instance;
    if (ShareManager* share = gm ? gm->shareManager.Get() : nullptr)
        share->ShareDiary(s->diaryNumber);
    else
        engine::Log::Warning("DiaryPage: Share: the game manager has no shareManager; diary " + std::to_string(s->diaryNumber) +
                             " marked shared, no card made");
}

void DiaryPage::DiaryClick(engine::GameObject* row) {
    if (UIController* ui = UIController::instance) ui->Back();
    std::string_view picture;
    if (row) {
        // PlaceDisplays hangs each display under the row it fills, so the display whose parent is
        // the tapped row tells which picture belongs to it.
        for (const DiaryDisplay& display : diaryDisplays) {
            const engine::RectTransform* rt = display.displayTransform.Get();
            const engine::Image* photo = display.photo.Get();
            if (rt && photo && rt->parent() == &row->transform()) picture = PictureName(photo->sprite);
        }
        // Fallback for a row that holds no display with a picture: take an image found inside the
        // row itself.
        if (picture.empty())
            if (const engine::Image* photo = row->GetComponentInChildren<engine::Image>(true))
                picture = PictureName(photo->sprite);
    }
    const DiarySave* s = FindSaveByPicture(picture);
    if (!s) {
        engine::Log::Warning("DiaryPage: DiaryClick: no saved entry shows the picture '" + std::string(picture) + "'");
        return;
    }
    // The dereference holds because FindSaveByPicture returns only records that have a catalogue
    // entry.
    ShowInPopUp(*s, *FindDiary(s->diaryNumber));
}

// ---- pictures ----

std::string_view DiaryPage::PictureName(std::string_view sprite) {
    // "DiaryEntries/abc" gives "abc"; a name without a slash comes back whole. The result is a
    // view into the argument and must not outlive it.
    const std::size_t slash = sprite.rfind('/');
    return slash == std::string_view::npos ? sprite : sprite.substr(slash + 1);
}

std::string DiaryPage::LoadDiary(const std::string& photoID) {
    // The slots are made on first use; the lookup and the write below rely on there being exactly
    // kDisplays of them.
    if (!refLoaded) {
        diaryPhotoRefs.assign(kDisplays, DiaryPhotoRef{});
        nextRef_ = 0;
        refLoaded = true;
    }
    // Unused slots have an empty name and are passed over. A hit may return an empty sprite: a
    // missing picture is cached too, so it is not searched for and logged again while it keeps its
    // slot.
    for (const DiaryPhotoRef& ref : diaryPhotoRefs)
        if (!ref.name.empty() && ref.name == photoID) return ref.sprite;
    const std::string path = std::string(kPictureFolder) + photoID;
    DiaryPhotoRef& slot = diaryPhotoRefs[static_cast<std::size_t>(nextRef_)];
    slot.name = photoID;
    slot.sprite = engine::Resources::FindFile(path) ? path : std::string();
    if (slot.sprite.empty()) engine::Log::Warning("DiaryPage: no picture '" + path + "'; shown empty");
    // Slots are replaced in the order they were filled, whatever was used last: with five slots
    // the sixth new picture overwrites slot 0. Callers receive a copy of the path, so rows already
    // shown are unaffected.
    nextRef_ = (nextRef_ + 1) % kDisplays;
    return slot.sprite;
}

// ---- the list and counters ----

float DiaryPage::ContentY() const {
    const engine::ScrollRect* list = _list.Get();
    const engine::RectTransform* content = list ? list->content.Get() : nullptr;
    return content ? content->anchoredPosition.y : 0.f;
}

void DiaryPage::FillList() {
    const GameManager::Save& save = SaveManager::save;
    engine::ScrollRect* list = _list.Get();
    engine::RectTransform* content = list ? list->content.Get() : nullptr;
    if (save.diarySaves && content) {
        // Goes from oldest to newest and puts each new row on top, so saves 4, 9, 2 end up as rows
        // 2, 9, 4.
        for (const DiarySave& s : *save.diarySaves) {
            if (!FindDiary(s.diaryNumber)) continue; // logged by the counters and displays
            Diary& d = diaryEntries[static_cast<std::size_t>(s.diaryNumber)];
            // Rows survive closing the page; this check keeps a second Open from making them
            // twice.
            if (d.listItem) continue;
            if (engine::GameObject* note = _note.Get()) {
                note->transform().SetParent(content, false);
                note->transform().SetAsLastSibling();
            }
            engine::Ref<engine::GameObject> row =
                engine::Instantiate(rowTemplate, engine::Ref<engine::GameObject>(&content->gameObject()));
            if (!row) {
                engine::Log::Error("DiaryPage '" + gameObject().Path() + "': the row template '" + rowTemplate.path +
                                   "' made no row; the list shows no rows");
                // Every row comes from the same template, so the loop stops here instead of
                // logging the same error for each entry.
                break;
            }
            row->transform().SetAsFirstSibling();
            d.listItem = row;
        }
    }
    if (content) content->anchoredPosition.y = 0.f;
    // Matches the scroll position just reset, so UIUpdate does not take the jump to the top for a
    // scroll and place the displays again.
    offsetCache = 0;
    PlaceDisplays();
}

void DiaryPage::PlaceDisplays() {
    shownSaves_.clear();
    // All are hidden first, so displays left over when fewer entries remain than displays stay out
    // of sight.
    for (const DiaryDisplay& display : diaryDisplays)
        if (engine::RectTransform* rt = display.displayTransform.Get()) rt->gameObject().SetActive(false);
    const GameManager::Save& save = SaveManager::save;
    if (!save.diarySaves || save.diarySaves->empty()) return;
    const int n = static_cast<int>(save.diarySaves->size());
    // Number of whole rows scrolled past: 1200 / 555 = 2.16 gives 2. Pulling the list above its
    // top makes the value negative, which is held at 0.
    const int a = std::max(0, static_cast<int>(std::floor(ContentY() / kRowPitch)));
    std::size_t shown = 0;
    // The save is oldest first and the list newest first, so the index counts down: with 10 saves
    // and 2 rows passed it starts at 7 and five displays show 7, 6, 5, 4, 3. Past the last row it
    // starts below 0 and nothing is shown.
    for (int index = n - a - 1; index >= 0 && shown < diaryDisplays.size(); --index) {
        const DiarySave& s = (*save.diarySaves)[static_cast<std::size_t>(index)];
        const Diary* d = GetDiary(s);
        // Leaves before shown is raised, so a skipped record uses up no display.
        if (!d) continue;
        const DiaryDisplay& display = diaryDisplays[shown++];
        shownSaves_.push_back(index);
        SetText(display.date, DateFormat::FormatDate(s.dateAchieved));
        SetText(display.name, d->name.Get());
        SetText(display.desc, d->diaryDescription.Get());
        if (engine::Image* photo = display.photo.Get()) photo->sprite = LoadDiary(d->photoID);
        engine::RectTransform* rt = display.displayTransform.Get();
        if (!rt) continue;
        // Without a row, after a failed template, the display is still filled and shown but keeps
        // its present parent.
        if (engine::GameObject* row = d->listItem.Get()) {
            rt->SetParent(&row->transform(), false);
            rt->anchoredPosition = {};
        }
        rt->gameObject().SetActive(true);
    }
}

void DiaryPage::RefreshCounters() {
    SetShown(cmDiaryCounter, CashShopUIPage::IsClubMoonSubscribed());
    // kFixedCount goes into both halves: with 40 main entries of which 3 are saved the label reads
    // 5/42.
    const long long mainTotal =
        kFixedCount + std::count_if(diaryEntries.begin(), diaryEntries.end(), [](const Diary& d) { return !d.clubMoon; });
    const long long clubTotal =
        std::count_if(diaryEntries.begin(), diaryEntries.end(), [](const Diary& d) { return d.clubMoon; });
    const GameManager::Save& save = SaveManager::save;
    if (!save.diarySaves) {
        SetText(diaryCount, std::to_string(kFixedCount) + "/" + std::to_string(mainTotal));
        return;
    }
    long long main = kFixedCount;
    long long club = 0;
    for (const DiarySave& s : *save.diarySaves) {
        const Diary* d = GetDiary(s);
        // Unknown numbers are not counted, as the totals do not contain them either.
        if (!d) continue;
        (d->clubMoon ? club : main) += 1;
    }
    SetText(diaryCount, std::to_string(main) + "/" + std::to_string(mainTotal));
    SetText(cmDiaryCount, std::to_string(club) + "/" + std::to_string(clubTotal));
}

const DiaryPage::FontChanges* DiaryPage::CurrentFontChanges() const {
    if (fontChanges.empty()) return nullptr;
    // The first group that lists the language wins, so order matters if a language stands in two
    // groups.
    for (const FontChanges& f : fontChanges)
        if (std::find(f.languages.begin(), f.languages.end(), LocalisationHelper::language) != f.languages.end()) return &f;
    return &fontChanges.front();
}

void DiaryPage::RefreshText() {
    const FontChanges* sizes = CurrentFontChanges();
    // Without size groups the fonts are left alone as well, not just the sizes.
    if (!sizes) return;
    const LocalisationHelper::FontSwitch* fonts = LocalisationHelper::CurrentFontSwitch();
    for (const DiaryDisplay& display : diaryDisplays) {
        if (engine::Text* title = display.name.Get()) {
            if (fonts) title->font = fonts->altFont2;
            title->lineSpacing = sizes->lineSpacing;
            title->fontSize = sizes->titleFontSize;
        }
        if (engine::Text* body = display.desc.Get()) {
            if (fonts) body->font = fonts->altFont2;
            body->lineSpacing = sizes->lineSpacing;
            body->fontSize = sizes->bodyFontSize;
        }
    }
    // These labels take sizes only; their font is not switched, and titles keep their own line
    // spacing.
    for (const engine::Ref<engine::Text>& label : extraTitle)
        if (engine::Text* t = label.Get()) t->fontSize = sizes->titleFontSize;
    for (const engine::Ref<engine::Text>& label : extraBody) {
        if (engine::Text* t = label.Get()) {
            t->fontSize = sizes->bodyFontSize;
            t->lineSpacing = sizes->lineSpacing;
        }
    }
}

// ---- editor buttons ----

void DiaryPage::SetDiaryIDs() {
    // The ids follow the index, so moving or inserting an entry changes the text ids of those
    // after it.
    for (std::size_t i = 0; i < diaryEntries.size(); ++i) {
        diaryEntries[i].name.ID = "DIARY_TITLE_" + std::to_string(i);
        diaryEntries[i].diaryDescription.ID = "DIARY_BODY_" + std::to_string(i);
    }
}

void DiaryPage::PullPhotoID() {
    for (DiaryDisplay& display : diaryDisplays) {
        engine::RectTransform* rt = display.displayTransform.Get();
        if (!rt) continue;
        // Looks up a child of this display by name; a null result leaves the reference that was
        // set before.
        const auto child = [rt](std::string_view name) -> engine::GameObject* {
            engine::Transform* t = rt->Find(name);
            return t ? &t->gameObject() : nullptr;
        };
        if (engine::GameObject* o = child("Title")) display.name = o->GetComponent<engine::Text>();
        if (engine::GameObject* o = child("Description")) display.desc = o->GetComponent<engine::Text>();
        if (engine::GameObject* o = child("Date")) display.date = o->GetComponent<engine::Text>();
        if (engine::GameObject* o = child("Photo")) display.photo = o->GetComponent<engine::Image>();
    }
}

// ---- UIPage ----

void DiaryPage::Open() {
    UIPage::Open();
    FillList();
    // Takes down the mark ShowNewDiaryEntry put up, as opening the page counts as seeing the news.
    SetShown(notification, false);
    RefreshCounters();
    RefreshText();
}

void DiaryPage::UIUpdate() {
    if (!IsVisible()) return;
    currentOffset = static_cast<int>(std::floor(ContentY() / kRowPitch));
    // Displays move only when a row boundary is crossed: going from 554 to 555 changes the offset
    // from 0 to 1, while smaller scrolls cost nothing.
    if (currentOffset != offsetCache) {
        engine::Log::Info(currentOffset > offsetCache ? "load down" : "load up");
        PlaceDisplays();
        offsetCache = currentOffset;
    }
    engine::ScrollRect* list = _list.Get();
    if (!list) return;
    const float dt = engine::Time::deltaTime();
    if (scrollToBot) {
        // The position runs from 1 at the top to 0 at the bottom, so a step of dt crosses the
        // whole list in about a second, however long it is.
        list->SetVerticalNormalizedPosition(list->verticalNormalizedPosition() - dt);
        if (list->verticalNormalizedPosition() <= 0.f) {
            scrollToBot = false;
            SetShown(scrollDown, false);
        }
    }
    if (scrollToTop) {
        list->SetVerticalNormalizedPosition(list->verticalNormalizedPosition() + dt);
        if (list->verticalNormalizedPosition() >= 1.f) {
            scrollToTop = false;
            SetShown(scrollUp, false);
        }
    }
    // Read again after the steps above, so a button just hidden at its end is not shown again in
    // the same update.
    const float position = list->verticalNormalizedPosition();
    // These lines only show the buttons; hiding happens above, when an automatic scroll arrives.
    // Between 0.05 and 0.95 both are visible.
    if (position >= 0.05f) SetShown(scrollDown, true);
    if (position <= 0.95f) SetShown(scrollUp, true);
}
