/*
 * Opens the inventory page with a fresh carrot label and grid, clears the bag menu's open flag,
 * and steps itemScroll while the page is visible.
 */
#include "ui/ItemDisplay.h"

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/UI.h"
#include "ui/ItemsMenu.h"
#include "ui/UIController.h"

#include <string>

NIBU_COMPONENT(ItemDisplay);

void ItemDisplay::Open() {
    UIPage::Open();
    UpdateCarrots();
    if (const UIController* ui = UIController::instance) {
        if (ItemsMenu* bag = ui->itemsMenu.Get()) bag->itemsOpened = false;
    }
    itemScroll.Check();
}

void ItemDisplay::UIUpdate() {
    // A drag cut off by closing the page waits here for the next visible tick.
    if (IsVisible()) itemScroll.ItemUpdate();
}

void ItemDisplay::UpdateCarrots() {
    if (engine::Text* label = carrotsDisplay.Get()) label->text = std::to_string(SaveManager::save.carrots);
}
