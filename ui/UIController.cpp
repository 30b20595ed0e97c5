#include "ui/UIController.h"

#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"
#include "story/DialogueManager.h"
#include "ui/UIWorldItem.h"

UIController* UIController::instance = nullptr;
bool UIController::dontClosePopups = false;

NIBU_COMPONENT(UIController);
[[maybe_unused]] static const int kUIControllerStatics = engine::Statics::Register(
    [] {
        UIController::instance = nullptr;
        UIController::dontClosePopups = false;
    },
    "UIController");

void UIController::AddDebugText(const std::string& text) {
    debugText += text;
    debugText += '\n';
}

void UIController::TurnOffPages(bool instant, bool onFocus) {
    (void)instant;
    (void)onFocus;
    ++turnOffPagesCalls;
    openPages = 0;
}

void UIController::Awake() {
    instance = this;
}

void UIController::OnDestroy() {
    if (instance == this) instance = nullptr;
}
