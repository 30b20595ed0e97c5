/*
 * Keeps the capsule machine's icon in step with the tickets in the inventory, and copies a placed
 * world item into a marker. The icon polls the inventory on a timer, while its count label is
 * refreshed by taps.
 */
#include "economy/GachaIcon.h"

#include "core/ItemNumbers.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "ui/ItemNumberDisplay.h"
#include "ui/UIWorldItem.h"

NIBU_COMPONENT(GachaIcon);
NIBU_COMPONENT(GachaIndicator);

std::string GachaIcon::TicketSprite() const {
    const bool normal = SaveManager::HasInventoryItem(ItemNumbers::kCapsuleTicket);
    const bool super = SaveManager::HasInventoryItem(ItemNumbers::kSuperCapsuleTicket);
    if (normal && super) return doubleTicketSprite;
    if (super) return superTicketSprite;
    // Also the fallback when no ticket is held.
    return normalTicketSprite;
}

void GachaIcon::Update() {
    timerFrame += engine::Time::deltaTime();
    if (timerFrame <= 1.f) return;
    // Subtracting the second instead of zeroing the timer keeps the remainder: 1.02 leaves 0.02,
    // so the refresh does not drift.
    timerFrame -= 1.f;
    if (engine::Image* symbol = icon.Get()) symbol->sprite = TicketSprite();
}

void GachaIcon::SetEvent(const engine::Event& onClick) {
    UIIcon::SetEvent(onClick);
}

void GachaIcon::SetEvent(std::function<void()> onClick) {
    UIIcon::SetEvent(std::move(onClick));
    engine::Button* tap = button.Get();
    if (!tap) return;
    // The listener holds its own reference to the label and resolves it at each tap, so a label
    // destroyed meanwhile is skipped.
    const engine::Ref<ItemNumberDisplay> label = numDisplay;
    tap->onClick.AddListener([label] {
        if (ItemNumberDisplay* display = label.Get()) display->SetData();
    });
}

void GachaIndicator::GetData() {
    UIWorldItem* placed = worldItem.Get();
    if (!placed) return;
    engine::GameObject& source = placed->gameObject();
    gameObject().SetName(source.name());
    transform().SetPosition(placed->worldPos);
    // Only direct children are searched, and the first one with a button supplies the event.
    for (engine::GameObject* child : source.children()) {
        if (const engine::Button* tap = child->GetComponent<engine::Button>()) {
            onClick = tap->onClick;
            break;
        }
    }
    // Cleared last, so a second run does nothing until another item is assigned.
    worldItem.Reset();
}
