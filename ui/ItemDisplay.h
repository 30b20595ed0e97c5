#pragma once
// The inventory page (GameManager.inventory, object "ItemDisplay"): the carrot count and the
// paged grid of the save's items. Opening it closes the bag menu and rebuilds the grid; while it
// is shown, the grid's drag step runs each UI tick. The item popup refreshes its carrot label
// after a purchase or a sale.

#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "ui/ItemScroll.h"
#include "ui/UIPage.h"

class ItemDisplay : public UIPage {
  public:
    engine::Ref<engine::Text> carrotsDisplay;
    bool allowSell = false; ///< scene value; nothing reads it
    bool init = false;      ///< scene value; nothing reads it
    ItemScroll itemScroll;

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("carrotsDisplay", carrotsDisplay);
        v.Field("allowSell", allowSell);
        v.Field("init", init);
        v.Field("itemScroll", itemScroll);
    }
    template <class M> static void ReflectMethods(M& m) {
        UIPage::ReflectMethods(m);
        m.Method("UpdateCarrots", &ItemDisplay::UpdateCarrots);
    }

    /// Shows the page, its carrots and a rebuilt grid; the bag menu closes.
    void Open() override;
    /// While shown, the grid's drag step.
    void UIUpdate() override;
    /// The carrot label from Save.carrots.
    void UpdateCarrots();

    void Awake() override { itemScroll.SetOwner(*this); }
};
