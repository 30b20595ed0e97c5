#include "ui/UIController.h"

#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"
#include "story/DialogueManager.h"
#include "ui/UIPage.h"
#include "ui/UIWorldItem.h"
#include "world/SceneData.h"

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

bool UIController::UIActive() const {
    if (openPages > 0) return true;
    const SceneData* location = SceneData::currentScene.Get();
    return location && location->PagesActive();
}

void UIController::UIUpdate() {
    ++uiUpdates;
    if (SceneData* location = SceneData::currentScene.Get()) location->UpdateUI();
}

void UIController::LateUIUpdate() {
    ++lateUiUpdates;
    if (SceneData* location = SceneData::currentScene.Get()) {
        for (const engine::Ref<UIPage>& page : location->extraPages)
            if (UIPage* shown = page.Get()) shown->LateUIUpdate();
    }
}

void UIController::TurnOffPages(bool instant, bool onFocus) {
    (void)instant;
    ++turnOffPagesCalls;
    openPages = 0;
    if (SceneData* location = SceneData::currentScene.Get()) location->ClosePages(onFocus);
}

void UIController::Awake() {
    instance = this;
}

void UIController::OnDestroy() {
    if (instance == this) instance = nullptr;
}
