/*
 * Finds a world icon's parts, sets what a tap does and switches its visibility. Both SetEvent
 * forms end in the same step, which empties the button's listeners before adding one, so an icon
 * handed from marker to marker never stacks up handlers.
 */
#include "ui/UIIcon.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "ui/UIWorldItem.h"

NIBU_COMPONENT(UIIcon);
NIBU_COMPONENT(BasicIcon);

// An empty result is not remembered as final: the lookup runs again on the next call until a
// component is found.
UIWorldItem* UIIcon::GetUIWorldItem() {
    if (!uiWorldItem_) uiWorldItem_ = gameObject().GetComponent<UIWorldItem>();
    return uiWorldItem_.Get();
}

// The symbol is left out, so it keeps its own rotation while the shape around it turns.
void UIIcon::SetAngle(float angle) {
    if (engine::Image* shape = backing.Get()) shape->transform().SetLocalRotationZ(angle);
    if (engine::Image* outline = backingOutline.Get()) outline->transform().SetLocalRotationZ(angle);
}

void UIIcon::SetEvent(const engine::Event& onClick) {
    if (onClick.empty()) return;
    // The event is captured by value, so the listener holds no reference to the caller's object.
    SetEvent([onClick] { onClick.Invoke(); });
}

void UIIcon::SetEvent(std::function<void()> onClick) {
    engine::Button* tap = button.Get();
    if (!tap) return;
    tap->onClick.RemoveAllListeners();
    tap->onClick.AddListener(std::move(onClick));
}

void UIIcon::GrabRef() {
    const std::vector<engine::GameObject*> children = gameObject().children();
    const auto imageAt = [&children](std::size_t i) {
        return i < children.size() ? engine::Ref<engine::Image>(children[i]->GetComponent<engine::Image>())
                                   : engine::Ref<engine::Image>();
    };
    backing = imageAt(0);
    icon = imageAt(1);
    backingOutline = imageAt(2);
    button = gameObject().GetComponent<engine::Button>();
}

void UIIcon::Show() {
    engine::CanvasGroup* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject().AddComponent<engine::CanvasGroup>();
    group->alpha = 1.f;
    group->interactable = true;
    group->blocksRaycasts = true;
}

void UIIcon::Hide() {
    engine::CanvasGroup* group = gameObject().GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject().AddComponent<engine::CanvasGroup>();
    group->alpha = 0.f;
    group->interactable = false;
    group->blocksRaycasts = false;
}
