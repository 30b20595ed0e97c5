#pragma once
// The capsule machine's page. It shows and hides, and holds the canvas group of the roll
// animation, which blocks world input while it is visible (alpha above 0.1); no capsules, rolls
// or collection book.

#include "platform/Ref.h"
#include "platform/UI.h"
#include "ui/UIPage.h"

class GachaponManager : public UIPage {
  public:
    engine::Ref<engine::CanvasGroup> rollGroup; ///< the roll animation's canvas group

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("rollGroup", rollGroup);
    }
};
