#include "ui/UIController.h"

#include "platform/ComponentRegistry.h"
#include "platform/Statics.h"
#include "story/DialogueManager.h"
#include "ui/UIPage.h"
#include "ui/UIWorldItem.h"
#include "world/SceneData.h"

engine::InstanceSlot<UIController> UIController::instance{"UIController"};
bool UIController::dontClosePopups = false;

NIBU_COMPONENT(UIController);
[[maybe_unused]] static const int kUIControllerStatics =
    engine::Statics::Register([] { UIController::dontClosePopups = false; }, "UIController::dontClosePopups");

void UIController::AddDebugText(const std::string& text) {
    debugText += text;
    debugText += '\n';
}

bool UIController::UIActive() const {
    if (openPages > 0) return true;
    if (const DialogueManager* talk = dialogueManager.Get()) {
        if (talk->_dialoguePage && talk->_dialoguePage->activeInHierarchy()) return true;
    }
    const SceneData* location = SceneData::currentScene.Get();
    return location && location->PagesActive();
}

void UIController::UIUpdate() {
    if (SceneData* location = SceneData::currentScene.Get()) location->UpdateUI();
}

void UIController::LateUIUpdate() {
    if (SceneData* location = SceneData::currentScene.Get()) {
        for (const engine::Ref<UIPage>& page : location->extraPages)
            if (UIPage* shown = page.Get()) shown->LateUIUpdate();
    }
}

void UIController::TurnOffPages(bool instant, bool onFocus) {
    (void)instant;
    openPages = 0;
    if (SceneData* location = SceneData::currentScene.Get()) location->ClosePages(onFocus);
}

void UIController::Awake() {
    instance.Claim(this);
}

void UIController::OnDestroy() {
    instance.Release(this);
}
