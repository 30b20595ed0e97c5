/*
 * Runs a book of a few physical pages, reused in turn, over a longer list of fish. PullFishData
 * builds the list from the spots' tables; currentPage_ decides which rows FillEntries writes into
 * the entry widgets, and those widgets make up the live picture. A turn freezes the outgoing
 * page's texts, moves currentPage_, hands the live picture to the incoming page and refills the
 * entries, in that order. Part of each movement runs later, in routines that wait a moment or for
 * the end of the frame.
 */
#include "world/outings/FishingDiary.h"

#include "core/GameManagerSave.h"
#include "core/Item.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "core/TamrinTools.h"
#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/DateTime.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/UI.h"

#include <algorithm>
#include <utility>

NIBU_COMPONENT(FishingDiary);

namespace {

// The delays and kResetFinish are seconds; the rest are local y heights, except kGreyed, which is
// an alpha.
constexpr float kRaiseDelay = 0.1f;
constexpr float kResetDelay = 0.1f;
constexpr float kResetFinish = 0.5f;
constexpr float kCoverOpen = 0.015f;
constexpr float kPageRaised = 0.02f;
constexpr float kPageBelow = 0.018f;
// In a backward turn the returning page lies highest (0.2), the page being left under it (0.15)
// and the others lowest (0.1).
constexpr float kTurningBack = 0.15f;
constexpr float kReturned = 0.2f;
constexpr float kStacked = 0.1f;
constexpr float kCoverClosed = 0.021f;
constexpr float kGreyed = 0.2f;

void Trigger(const engine::Ref<engine::Animator>& animator, const char* name) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(name);
}

// The separator is written before a timing once there is text, so two timings read "A, B" and an
// empty list gives an empty text.
std::string HoursText(const std::vector<CubicleSleepTime::Timing>& timings) {
    std::string out;
    for (const CubicleSleepTime::Timing& t : timings) {
        if (!out.empty()) out += ", ";
        out += t.ToString();
    }
    return out;
}

} // namespace

// ---- entries ----

void FishingDiary::FishEntry::SetData(const FishData& fish) const {
    // The lookup goes by the English name that PullFishData stored. A name the catalogue lacks is
    // shown as it stands, without an icon and greyed.
    const Item* item = NibuItemData::FindItem(fish.fishName);
    if (engine::Image* icon = fishIcon.Get()) {
        icon->sprite = item != nullptr ? item->icon().path : std::string();
        // Grey is set first and lifted only when a record is found, so a widget that last showed a
        // caught fish does not stay bright.
        icon->color.a = kGreyed;
    }
    if (engine::Text* title = fishTitle.Get()) title->text = item != nullptr ? item->name.Get() : fish.fishName;
    std::string description;
    const auto& records = SaveManager::save.fishSave;
    if (item != nullptr && records) {
        const int num = item->GetNum();
        // CaughtFish appends its records, so the first match is the oldest of those for this fish.
        const auto first = std::find_if(records->begin(), records->end(), [&](const auto& r) { return r.item == num; });
        if (first != records->end()) {
            if (engine::Image* icon = fishIcon.Get()) icon->color.a = 1.f;
            // The device offers no culture: the short date is the invariant culture's.
            description = "Caught on " + engine::DateTime::FromOADate(first->caughtDate).Format("d") + "\n";
        }
    }
    description +=
        "Found in " + TamrinTools::Capitalise(engine::EnumName(fish.location), true) + " from " + HoursText(fish.timings);
    if (engine::Text* desc = fishDesc.Get()) desc->text = description;
}

void FishingDiary::FishEntry::Clear() const {
    if (engine::Image* icon = fishIcon.Get()) {
        icon->sprite.clear();
        // SetData sets the alpha again when the slot next holds a fish.
        icon->color.a = 0.f;
    }
    if (engine::Text* title = fishTitle.Get()) title->text.clear();
    if (engine::Text* desc = fishDesc.Get()) desc->text.clear();
}

// ---- the book ----

void FishingDiary::PullFishData() {
    // The list is built aside and replaces data as a whole, so pulling again does not add the fish
    // twice.
    std::vector<FishData> pulled;
    for (std::size_t s = 0; s < fishingScripts.size(); ++s) {
        const FishingScript* spot = fishingScripts[s].Get();
        if (spot == nullptr) {
            engine::Log::Error("FishingDiary on '" + gameObject().Path() + "': fishingScripts[" + std::to_string(s) +
                               "] is not set; its fish are left out");
            continue;
        }
        for (const FishingScript::Fishes& row : spot->_fishes) {
            FishData fish;
            const Item* item = row.ItemRef();
            // A row whose number is outside the catalogue still takes a place in the list, with no
            // name.
            fish.fishName = item != nullptr ? item->name.EN : std::string();
            fish.timings = row.timings;
            // The place follows from the slot index, not from the spot: index 1 is Yukiyama, every
            // other index MushroomVillage. An unset slot is skipped but still counted, so
            // reordering fishingScripts changes the locations.
            fish.location = s == 1 ? GameManager::Location::Yukiyama : GameManager::Location::MushroomVillage;
            pulled.push_back(std::move(fish));
        }
    }
    data = std::move(pulled);
}

void FishingDiary::FillEntries() {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // On page 2, entry 1 shows data[2 * 3 + 1], the eighth fish; with seven fish it is
        // cleared. The step is kEntriesPerPage, not entries.size(), so a different number of
        // widgets would skip or repeat fish.
        const std::size_t at = static_cast<std::size_t>(currentPage_) * kEntriesPerPage + i;
        if (at < data.size())
            entries[i].SetData(data[at]);
        else
            entries[i].Clear();
    }
}

// Reads the widgets, not data, so the result is what was last filled in. A missing widget gives an
// empty half, which keeps one line per entry.
std::vector<std::string> FishingDiary::LiveTexts() const {
    std::vector<std::string> texts;
    for (const FishEntry& entry : entries) {
        const engine::Text* title = entry.fishTitle.Get();
        const engine::Text* desc = entry.fishDesc.Get();
        texts.push_back((title ? title->text : std::string()) + " | " + (desc ? desc->text : std::string()));
    }
    return texts;
}

FishingDiary::Page* FishingDiary::PageAt(int bookPage) {
    if (pages.empty()) return nullptr;
    const int n = static_cast<int>(pages.size());
    // C++ keeps the sign of the dividend in %, hence the second step: with three pages, -1 gives
    // -1, then 2, a valid index.
    return &pages[static_cast<std::size_t>(((bookPage % n) + n) % n)];
}

void FishingDiary::SetHeight(const engine::Ref<engine::GameObject>& mesh, float height) {
    if (engine::GameObject* go = mesh.Get()) {
        const engine::Vector3 at = go->transform().localPosition();
        go->transform().SetLocalPosition({at.x, height, at.z});
    }
}

// Must run before FillEntries, or the copy would hold the texts of the page being turned to.
void FishingDiary::Freeze(Page& page) {
    page.picture.texture = kFrozenTexture;
    page.picture.frozen = LiveTexts();
}

// Takes an index and looks the page up after the wait, with a new bounds check, because a
// reference into pages could dangle if the vector changed meanwhile.
engine::Routine FishingDiary::RaiseLater(int pageIndex, float height) {
    co_await engine::Wait(kRaiseDelay);
    if (pageIndex < static_cast<int>(pages.size())) SetHeight(pages[static_cast<std::size_t>(pageIndex)].pageRenderer, height);
}

// The trigger is a string by value so that the routine owns it across the wait. Waiting for the
// end of the frame lets the calling turn finish its pictures, heights and entries before the page
// starts to move.
engine::Routine FishingDiary::TriggerAtEndOfFrame(int pageIndex, std::string trigger) {
    co_await engine::EndOfFrame();
    if (pageIndex < static_cast<int>(pages.size())) {
        if (engine::Animator* a = pages[static_cast<std::size_t>(pageIndex)].pageAnim.Get()) a->SetTrigger(trigger);
    }
}

void FishingDiary::OpenBook() {
    if (engine::Animator* cover = introPage.Get()) SetHeight(engine::Ref<engine::GameObject>(&cover->gameObject()), kCoverOpen);
    if (engine::Animator* book = anim.Get()) {
        book->gameObject().SetActive(true);
        book->SetTrigger("Open");
    }
    if (!pages.empty()) {
        SetHeight(pages[0].pageRenderer, 0.f);
        // Drops a frozen copy left on this page by an earlier turn.
        pages[0].picture = PagePicture{kLiveTexture, {}};
    }
    // Must come before FillEntries, which reads it to choose the rows.
    currentPage_ = 0;
    FillEntries();
}

void FishingDiary::FlipIntro() {
    Trigger(introPage, "Flip");
    if (!pages.empty()) StartRoutine(RaiseLater(0, kPageRaised));
}

void FishingDiary::ReverseFlipIntro() {
    Trigger(introPage, "ReverseFlip");
}

void FishingDiary::FlipPage() {
    if (pages.empty()) return;
    // The buttons keep the book within its list: a page with no fish on it is not turned to.
    if (static_cast<std::size_t>(currentPage_ + 1) * kEntriesPerPage >= data.size()) return;
    const int n = static_cast<int>(pages.size());
    // Book pages map to physical ones by remainder: with three, book page 4 is pages[1].
    const int turning = currentPage_ % n;
    Freeze(pages[static_cast<std::size_t>(turning)]);
    StartRoutine(TriggerAtEndOfFrame(turning, "Flip"));
    currentPage_ += 1;
    const int next = currentPage_ % n;
    Page& page = pages[static_cast<std::size_t>(next)];
    page.picture = PagePicture{kLiveTexture, {}};
    // The incoming mesh may have been turned earlier, or switched off by ResetRoutine, so it is
    // both reset and activated.
    if (engine::Animator* a = page.pageAnim.Get()) a->SetTrigger("Reset");
    if (engine::GameObject* mesh = page.pageRenderer.Get()) mesh->SetActive(true);
    // The incoming page is lowered here too, to 0.018, and RaiseLater lifts it to 0.02 after 0.1
    // seconds.
    for (int i = 0; i < n; ++i) {
        if (i != turning) SetHeight(pages[static_cast<std::size_t>(i)].pageRenderer, kPageBelow);
    }
    StartRoutine(RaiseLater(next, kPageRaised));
    FillEntries();
}

void FishingDiary::ReverseFlip() {
    if (pages.empty() || currentPage_ <= 0) return;
    const int n = static_cast<int>(pages.size());
    const int turning = currentPage_ % n;
    SetHeight(pages[static_cast<std::size_t>(turning)].pageRenderer, kTurningBack);
    Freeze(pages[static_cast<std::size_t>(turning)]);
    currentPage_ -= 1;
    const int now = currentPage_ % n;
    Page& page = pages[static_cast<std::size_t>(now)];
    page.picture = PagePicture{kLiveTexture, {}};
    if (engine::Animator* a = page.pageAnim.Get()) a->SetTrigger("ResetFlipped");
    // The book page before the returning one is already turned as well, so its mesh gets the same
    // trigger; page 0 has none before it.
    if (currentPage_ > 0) {
        if (Page* before = PageAt(currentPage_ - 1)) Trigger(before->pageAnim, "ResetFlipped");
    }
    SetHeight(page.pageRenderer, kReturned);
    StartRoutine(TriggerAtEndOfFrame(now, "ReverseFlip"));
    for (int i = 0; i < n; ++i) {
        if (i != now && i != turning) SetHeight(pages[static_cast<std::size_t>(i)].pageRenderer, kStacked);
    }
    FillEntries();
}

void FishingDiary::CloseBook() {
    // ReverseFlip lowers currentPage_ by one, and everything below works with the new value. From
    // book page 4 of three physical pages, the routine gets 0 (the page coming back) and 1 (the
    // page just left).
    if (currentPage_ != 0) ReverseFlip();
    if (!pages.empty()) {
        const int n = static_cast<int>(pages.size());
        // The indices are passed by value because currentPage_ is set to 0 before the routine
        // resumes.
        StartRoutine(ResetRoutine(currentPage_ % n, (currentPage_ + 1) % n));
    }
    Trigger(introPage, "ReverseFlip");
    if (Page* page = PageAt(currentPage_)) SetHeight(page->pageRenderer, kPageRaised);
    if (engine::Animator* cover = introPage.Get()) SetHeight(engine::Ref<engine::GameObject>(&cover->gameObject()), kCoverClosed);
    Trigger(anim, "Close");
    currentPage_ = 0;
}

// Page a is left out of the "Reset" trigger so that its own turn can play on, and page b keeps its
// height until the second wait ends, 0.6 seconds in all. Afterwards only the first mesh stays
// active; FlipPage switches the others on again.
engine::Routine FishingDiary::ResetRoutine(int a, int b) {
    co_await engine::Wait(kResetDelay);
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
        Page& page = pages[static_cast<std::size_t>(i)];
        if (i != b) SetHeight(page.pageRenderer, 0.f);
        if (i != a) Trigger(page.pageAnim, "Reset");
    }
    co_await engine::Wait(kResetFinish);
    for (int i = 0; i < static_cast<int>(pages.size()); ++i) {
        Page& page = pages[static_cast<std::size_t>(i)];
        if (i == b) SetHeight(page.pageRenderer, 0.f);
        if (i != 0) {
            if (engine::GameObject* mesh = page.pageRenderer.Get()) mesh->SetActive(false);
        }
    }
}
