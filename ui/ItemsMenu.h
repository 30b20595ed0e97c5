#pragma once
// The bag quick menu beside the HUD items button: a panel with the same paged grid as the
// inventory page. ToggleItems (the items button) opens and closes it; each frame the panel grows
// or shrinks on the UI controller's bounce curve, the items button shows the open or closed bag,
// and while open the grid's drag step runs. The side menu closes it whenever it is closed, and
// opening the inventory page closes it.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "ui/ItemScroll.h"

#include <string>

class ItemsMenu : public engine::Behaviour {
  public:
    static constexpr engine::Vector2 kClosedSize{250.f, 250.f};
    static constexpr engine::Vector2 kOpenSize{990.f, 800.f};

    engine::Ref<engine::Image> itemsMenu;             ///< the panel
    engine::Ref<engine::GameObject> itemsPage;        ///< scene reference; nothing reads it
    engine::Ref<engine::GameObject> itemSlotTemplate; ///< scene reference; nothing reads it
    bool itemsOpened = false;                         ///< the quick menu is out
    float itemsMenuProgress = 0.f;                    ///< 0 closed .. 1 open
    int totalPages = 0;                               ///< nothing reads it
    std::string openBag;                              ///< the items button's sprite while open
    std::string closedBag;                            ///< and while closed
    ItemScroll itemScroll;

    template <class V> void Reflect(V& v) {
        v.Field("itemsMenu", itemsMenu);
        v.Field("itemsPage", itemsPage);
        v.Field("itemSlotTemplate", itemSlotTemplate);
        v.Field("itemsOpened", itemsOpened);
        v.Field("itemsMenuProgress", itemsMenuProgress);
        v.Field("totalPages", totalPages);
        v.Field("openBag", openBag);
        v.Field("closedBag", closedBag);
        v.Field("itemScroll", itemScroll);
    }
    template <class M> static void ReflectMethods(M& m) { m.Method("ToggleItems", &ItemsMenu::ToggleItems); }

    /// Flips itemsOpened; opening rebuilds the grid.
    void ToggleItems();

    void Awake() override { itemScroll.SetOwner(*this); }
    void Update() override;
};
