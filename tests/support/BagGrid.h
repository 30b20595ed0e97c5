#pragma once
// The bag menu's grid on the sample templates, built as the main scene lays it out: a 990 x 800
// panel, an 880-wide paged view and the dragged-item image. Shared by the grid tests and the drag
// benchmark.

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "ui/ItemScroll.h"
#include "ui/ItemsMenu.h"
#include "ui/SnappingScrollRect.h"

#include <string>

namespace bagtest {

inline engine::GameObject& Child(engine::GameObject& parent, const std::string& name, engine::Vector2 size) {
    engine::GameObject& go = engine::GameObject::Create(name, &parent);
    go.AddComponent<engine::RectTransform>()->sizeDelta = size;
    return go;
}

/// A canvas holding the bag menu and its grid, closed and not refreshed.
inline ItemsMenu& BuildBagGrid() {
    engine::GameObject& canvas = engine::GameObject::Create("Canvas");
    canvas.AddComponent<engine::RectTransform>();
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject& bagObject = Child(canvas, "ItemsMenu", {0, 0});
    ItemsMenu& bag = *bagObject.AddComponent<ItemsMenu>();
    engine::GameObject& panel = Child(bagObject, "Panel", {990, 800});
    panel.AddComponent<engine::Image>()->raycastTarget = false;
    engine::GameObject& view = Child(panel, "PagesView", {880, 660});
    auto* scroll = view.AddComponent<SnappingScrollRect>();
    scroll->vertical = false;
    scroll->xSnapOffset = 880;
    engine::GameObject& content = Child(view, "Content", {880, 660});
    scroll->content = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&content.transform()));
    engine::GameObject& draggable = Child(panel, "Draggable", {160, 160});
    draggable.AddComponent<engine::Image>()->raycastTarget = false;
    draggable.SetActive(false);

    ItemScroll& grid = bag.itemScroll;
    grid.inventorySlotTemplate = {"InventoryUI/InvSlot"};
    grid.inventoryPageTemplate = {"InventoryUI/InvPage"};
    grid.inventoryTransform = engine::Ref<SnappingScrollRect>(scroll);
    grid.draggable = engine::Ref<engine::Image>(draggable.GetComponent<engine::Image>());
    bag.itemsMenu = engine::Ref<engine::Image>(panel.GetComponent<engine::Image>());
    return bag;
}

} // namespace bagtest
