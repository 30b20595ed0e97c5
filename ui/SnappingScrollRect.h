#pragma once
// A horizontal paged scroll view: the content slides to whole pages xSnapOffset wide. The page
// follows preferredX, the snapped target of the content's anchored x; a drag moves the content
// freely, and on release only a flick (horizontal velocity beyond snapVelocityModifier) turns one
// page, otherwise the view settles back. Previous/next buttons show only where there is a page to
// go to. The collection book pages with one; the inventory grid runs TryUpdate itself while it
// disables the view during an item drag.
//
// Page counts round halves away from zero, the same rule for both counts (width 350 with offset
// 100 is 4 pages; preferredX -250 is page 3). A view whose content width or xSnapOffset is 0 or
// less is one page: page 0, preferredX 0.

#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/ScrollRect.h"
#include "platform/UI.h"

#include <functional>

class SnappingScrollRect : public engine::ScrollRect {
  public:
    using OnNextPage = std::function<void()>; ///< a parameterless callback

    bool autoSizeChildren = false;    ///< every content child takes the viewport's size
    bool autoSnapOffset = false;      ///< xSnapOffset follows the first content child's width
    float xSnapOffset = 100.f;        ///< one page, canvas units
    float snapVelocityModifier = 1.f; ///< release speed (canvas units per second) that turns a page
    engine::Ref<engine::Button> buttonPrev;
    engine::Ref<engine::Button> buttonRight;
    OnNextPage onNextPage; ///< after NextPage, when set
    OnNextPage onPrevPage; ///< after PrevPage, when set

    template <class V> void Reflect(V& v) {
        ScrollRect::Reflect(v);
        v.Field("autoSizeChildren", autoSizeChildren);
        v.Field("autoSnapOffset", autoSnapOffset);
        v.Field("xSnapOffset", xSnapOffset);
        v.Field("snapVelocityModifier", snapVelocityModifier);
        v.Field("buttonPrev", buttonPrev);
        v.Field("buttonRight", buttonRight);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("NextPage", &SnappingScrollRect::NextPage);
        m.Method("PrevPage", &SnappingScrollRect::PrevPage);
        m.Method("FirstPage", &SnappingScrollRect::FirstPage);
    }

    /// The page preferredX stands on, in [0, TotalPages() - 1].
    int PageNumber() const;
    /// The content's width in pages, at least 1.
    int TotalPages() const;
    void NextPage();
    void PrevPage();
    void FirstPage();
    /// Brings preferredX back into the content: not right of 0, not a page past its end.
    void CheckOverextend();
    /// The per-frame step: page buttons, child sizes, the snap offset, the slide to preferredX.
    void TryUpdate();

    float preferredX() const { return preferredX_; }
    bool stoppedDragging() const { return stoppedDragging_; }
    /// The content's width in canvas units (0 without content).
    float ContentWidth() const;

    void OnBeginDrag(const engine::PointerEventData& event) override;
    void OnEndDrag(const engine::PointerEventData& event) override;
    void Update() override { TryUpdate(); }

  private:
    float preferredX_ = 0.f;
    bool stoppedDragging_ = false;
};
