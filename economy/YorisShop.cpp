/*
 * Switches a shop page between held and usable through two canvas groups and a mask, keeping no
 * flag of its own: the page group's interactable value is the state.
 */
#include "economy/YorisShop.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

NIBU_COMPONENT(YorisShop);

void YorisShop::lockInteractable() {
    if (engine::CanvasGroup* parent = parentGroup.Get()) parent->interactable = false;
    // The item group ignores its parent groups in the scene, so the stalls stay usable.
    if (engine::CanvasGroup* items = itemGroup.Get()) items->interactable = true;
    if (engine::GameObject* mask = imgMaskGo.Get()) mask->SetActive(true);
}

void YorisShop::unLockInteractable() {
    if (engine::CanvasGroup* parent = parentGroup.Get()) parent->interactable = true;
    if (engine::CanvasGroup* items = itemGroup.Get()) items->interactable = true;
    if (engine::GameObject* mask = imgMaskGo.Get()) mask->SetActive(false);
}

// Read back from the group, so it is true after lockInteractable, and false when no parent group
// is set.
bool YorisShop::Locked() const {
    const engine::CanvasGroup* parent = parentGroup.Get();
    return parent && !parent->interactable;
}
