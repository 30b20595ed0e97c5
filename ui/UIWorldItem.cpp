#include "ui/UIWorldItem.h"

#include "platform/ComponentRegistry.h"
#include "platform/Transform.h"

NIBU_COMPONENT(UIWorldItem);

void UIWorldItem::SetTrigger(const std::string& trigger) {
    pending_ = trigger;
}

void UIWorldItem::LateUpdate() {
    // The scale changes after the frame's Update, as the open and close clips would move it.
    if (pending_ == "Open")
        transform().SetLocalScale({1.f, 1.f, 1.f});
    else if (pending_ == "Close")
        transform().SetLocalScale({0.f, 0.f, 0.f});
    pending_.clear();
}
