/*
 * Times a held press frame by frame and raises the long-press event once the limit is passed.
 */
#include "ui/ButtonX.h"

#include "platform/ComponentRegistry.h"
#include "platform/Input.h"
#include "platform/Time.h"

NIBU_COMPONENT(ButtonX);

void ButtonX::OnPointerDown(const engine::PointerEventData& event) {
    (void)event;
    tapped = true;
    pressTimer = 0.f;
}

void ButtonX::OnPointerUp(const engine::PointerEventData& event) {
    (void)event;
    tapped = false;
    pressTimer = 0.f;
}

void ButtonX::Update() {
    if (!tapped || !engine::Input::GetMouseButton(0)) return;
    pressTimer += engine::Time::deltaTime();
    if (pressTimer <= kLongPress) return;
    pressTimer = 0.f;
    // Cleared before the event runs, so this hold cannot fire again.
    tapped = false;
    onLongPress.Invoke();
}
