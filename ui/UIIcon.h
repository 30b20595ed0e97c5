#pragma once
// A pooled world icon on the world-UI canvas: a backing shape, a symbol and an outline (children 0,
// 1 and 2) with a button. A marker (UIIndicator) binds it while its scene is current; a free icon
// (inUse false) is inactive and waits in its type's pool for the next marker. Show and Hide are the
// show and hide animation that the pinning element's onVisible and onNotVisible play: instant, on
// the icon's canvas group (a hidden icon takes no taps).

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

#include <functional>

namespace engine {
class Button;
class Image;
} // namespace engine

class UIWorldItem;

class UIIcon : public engine::Behaviour {
  public:
    bool inUse = false; ///< bound to a marker; a pooled icon with inUse false is free
    engine::Ref<engine::Image> backing;
    engine::Ref<engine::Image> icon; ///< the symbol
    engine::Ref<engine::Image> backingOutline;
    engine::Ref<engine::Button> button; ///< the tap target

    template <class V> void Reflect(V& v) {
        v.Field("inUse", inUse);
        v.Field("backing", backing);
        v.Field("icon", icon);
        v.Field("backingOutline", backingOutline);
        v.Field("button", button);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("GrabRef", &UIIcon::GrabRef);
        m.Method("Show", &UIIcon::Show);
        m.Method("Hide", &UIIcon::Hide);
    }

    /// The pinning element of the icon's object, looked up once; null when it has none.
    UIWorldItem* GetUIWorldItem();

    /// Backing and outline turn to `angle` degrees.
    virtual void SetAngle(float angle);
    /// A tap raises `onClick` (a copy of the marker's event) instead of what the button did; nothing
    /// changes when `onClick` is empty.
    virtual void SetEvent(const engine::Event& onClick);
    /// A tap runs `onClick` instead of what the button did.
    virtual void SetEvent(std::function<void()> onClick);
    /// Backing, symbol and outline from children 0, 1, 2; the button from the object (editor tool).
    void GrabRef();
    /// Shown: opaque and tappable.
    void Show();
    /// Hidden: transparent, and taps pass through.
    void Hide();

  private:
    engine::Ref<UIWorldItem> uiWorldItem_;
};

/// A plain action icon: the marker's event on a tap.
class BasicIcon : public UIIcon {
  public:
    static constexpr const char* kIconType = "BasicIcon"; ///< the registered type its template carries
};
