/*
 * Fills a book slot from a catalogue entry and switches it between silhouette and picture.
 * LoadGachaItem reads the save to choose the look, and keeps the entry and its number for Display
 * and Collected, which do their full work only after it. The silhouette's active flag doubles as
 * the slot's uncollected state.
 */
#include "economy/GachaSlot.h"

#include "core/NibuGachaItemData.h"
#include "core/SaveManager.h"
#include "economy/GachaItem.h"
#include "economy/GachaponManager.h"
#include "economy/GachaponRoll.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Particles.h"
#include "platform/UI.h"

#include <stdexcept>

NIBU_COMPONENT(GachaSlot);

namespace {

constexpr engine::Color kUncollectedTint{0.1f, 0.13f, 0.245f, 1.f};

void Show(engine::Component* c, bool shown) {
    if (c) c->gameObject().SetActive(shown);
}

} // namespace

bool GachaSlot::ShowsSilhouette() const {
    const engine::RawImage* shadow = silhouette.Get();
    return shadow && shadow->gameObject().activeSelf();
}

void GachaSlot::LoadGachaItem(const GachaItem& item) {
    GachaponManager* book = GachaponManager::Current();
    const NibuGachaItemData* catalogue = book ? book->Catalogue() : NibuGachaItemData::Instance();
    int number = -1;
    try {
        if (catalogue) number = item.GetGachaNum(*catalogue);
    } catch (const std::out_of_range&) {
        // An entry outside the catalogue counts as uncollected: -1 skips the HasGacha lookup below
        // and the save in Collected.
        number = -1;
    }
    if (engine::Image* art = gachaArt.Get()) art->sprite = book ? book->GetSprite(item.resource) : std::string();
    if (engine::Text* label = name.Get()) label->text = item.name.Get();
    Show(newGacha.Get(), false);
    const bool have = number >= 0 && SaveManager::HasGacha(number);
    if (engine::Image* art = gachaArt.Get()) art->color = have ? engine::Color::white() : kUncollectedTint;
    Show(silhouette.Get(), !have);
    Show(name.Get(), have);
    // Lets GachaponRoll::Open find the slot to refresh. Slots are reused for other entries, so
    // that code also compares loadedItem() before it trusts the tag.
    item.taggedTemplate = engine::Ref<GachaSlot>(this);
    loadedItem_ = &item;
    loadedNumber_ = number;
}

void GachaSlot::Display() {
    if (!loadedItem_ || ShowsSilhouette()) return;
    GachaponManager* book = GachaponManager::Current();
    if (GachaponRoll* view = book ? book->roll.Get() : nullptr) view->DisplayGachaItem(*loadedItem_);
}

void GachaSlot::Collected() {
    if (engine::Image* art = gachaArt.Get()) art->color = engine::Color::white();
    Show(silhouette.Get(), false);
    if (loadedNumber_ < 0) return;
    // SaveGacha makes the list when missing and arms the delayed save.
    if (SaveManager::SaveGacha(loadedNumber_)) {
        // Reached only when SaveGacha returns true; LoadGachaItem hides the sparkle again when the
        // slot is next filled.
        if (engine::ParticleSystem* sparkle = newGacha.Get()) {
            sparkle->gameObject().SetActive(true);
            sparkle->Play();
        }
    }
}
