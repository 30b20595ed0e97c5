/*
 * Reports the capsule machines, the collection book and the capsule in view as text, and logs
 * draws and captures. The section needs a book or a machine to say anything, and the book's parts
 * follow the machines. The watch keeps two marks between looks: the capsule last seen untouched in
 * the view, for draws, and the length of the saved collection, for captures. A draw is thus read
 * from the scene and a capture from the save, so the two are found independently.
 */
#include "host/ScreenGacha.h"

#include "core/GameManagerSave.h"
#include "core/NibuGachaItemData.h"
#include "core/SaveManager.h"
#include "economy/GachaMachine.h"
#include "economy/GachaSlot.h"
#include "economy/GachaponManager.h"
#include "economy/GachaponRoll.h"
#include "platform/GameObject.h"
#include "platform/Object.h"

#include <sstream>

namespace host {

namespace {

// A number outside the catalogue still gets a printable name: with 40 entries, 0 to 39 are looked
// up and 40 gives "capsule 40 (not in the catalogue)". A null catalogue gives the same form.
std::string EntryName(const NibuGachaItemData* catalogue, int number) {
    if (!catalogue || number < 0 || number >= static_cast<int>(catalogue->gachaItems.size()))
        return "capsule " + std::to_string(number) + " (not in the catalogue)";
    return catalogue->gachaItems[static_cast<std::size_t>(number)].name.EN;
}

std::string Rarity(const GachaItem& item) {
    return std::string(engine::EnumName(item.rarity)) + (item.chinaOnly ? ", edition-only" : "");
}

} // namespace

std::string GachaSection() {
    const GachaponManager* book = GachaponManager::Current();
    const std::vector<GachaMachine*> machines = engine::Object::FindObjectsOfType<GachaMachine>(false);
    if (!book && machines.empty()) return {};
    std::ostringstream s;
    for (const GachaMachine* machine : machines) {
        int balls = 0;
        // Empty references in the list are skipped, so the count can be lower than the list's
        // size.
        for (const auto& ball : machine->createdBalls)
            if (ball) ++balls;
        s << "  machine " << machine->gameObject().Path() << ": " << balls << " balls\n";
    }
    if (!book) return s.str();
    const engine::GameObject* badge = book->gachaNotification.Get();
    s << "  badge: " << (badge && badge->activeSelf() ? "shown" : "hidden") << "\n";
    if (book->IsVisible()) {
        s << "  book page " << book->CurrentPage() + 1 << "/" << book->pages.size() << ", sheets held " << book->SheetsHeld()
          << "\n";
        // Bounded by both the slot list and the page size, so a shorter list is not read past its
        // end.
        const std::size_t shown = std::min<std::size_t>(book->gachaSlots.size(), GachaponManager::kSlotsPerPage);
        for (std::size_t i = 0; i < shown; ++i) {
            const GachaSlot* slot = book->gachaSlots[i].Get();
            // Slots that are switched off or have no item loaded are left out, so a partly filled
            // page prints fewer lines.
            if (!slot || !slot->gameObject().activeSelf() || !slot->loadedItem()) continue;
            s << "  slot " << slot->loadedNumber() << ": "
              << (slot->ShowsSilhouette() ? std::string("(silhouette)") : slot->loadedItem()->name.EN) << "\n";
        }
    }
    // Not tied to the book page being open: a loaded capsule is listed while the page is closed
    // too.
    if (const GachaponRoll* roll = book->roll.Get(); roll && roll->loaded && roll->loadedGacha()) {
        s << "  capsule: " << roll->loadedGacha()->name.EN << " (" << Rarity(*roll->loadedGacha()) << "), "
          << (roll->opened ? "opened" : "closed, " + std::to_string(roll->wriggles) + " wriggles left") << "\n";
    }
    return s.str();
}

namespace {

// Holds the state between looks. The capsule pointer is compared for identity and not read
// through, while the collection is remembered by its length alone.
class Watch {
  public:
    void operator()(std::vector<std::string>& lines) {
        const GachaponManager* book = GachaponManager::Current();
        const NibuGachaItemData* catalogue = book ? book->Catalogue() : NibuGachaItemData::Instance();
        // A draw: the view took a capsule, closed with both wriggles to go.
        const GachaponRoll* roll = book ? book->roll.Get() : nullptr;
        const bool fresh = roll && roll->loaded && !roll->opened && roll->wriggles == 2 && roll->loadedGacha();
        const GachaItem* item = fresh ? roll->loadedGacha() : nullptr;
        // An untouched capsule stays equal to drawn_ and is logged once. When it is opened or
        // loses a wriggle, item becomes null and clears the mark, so a later draw of the same
        // entry is logged again if a look fell in between.
        if (item && item != drawn_)
            lines.push_back("gacha draw " + std::to_string(roll->loadedNumber()) + " " + item->name.EN + " (" + Rarity(*item) +
                            ")");
        drawn_ = item;
        // Stands in for a missing list. It is a named variable because the reference below may
        // bind to it and needs it to stay alive.
        const engine::List<int> none;
        const engine::List<int>& collected = SaveManager::save.gachaCollected ? *SaveManager::save.gachaCollected : none;
        // New captures are expected at the end of the list: growth from 3 to 5 logs positions 3
        // and 4. A shorter list logs nothing and just lowers the mark.
        if (have_ && collected.size() > seen_)
            for (std::size_t i = seen_; i < collected.size(); ++i)
                lines.push_back("gacha captured " + std::to_string(collected[i]) + " " + EntryName(catalogue, collected[i]));
        seen_ = collected.size();
        // Set after the first look, which only takes the length, so captures already in the save
        // are not logged as new.
        have_ = true;
    }

  private:
    bool have_ = false;
    std::size_t seen_ = 0;
    const GachaItem* drawn_ = nullptr;
};

} // namespace

EventWatch GachaWatch() {
    return EventWatch(Watch());
}

} // namespace host
