/*
 * Drives an intro page frame by frame. While inactive it only fades out. Once active it may first
 * hold on the language picker, then fades in its text and graphic, and after a delay starts the
 * game load. Both stages share activeTimer.
 */
#include "world/IntroPage.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Time.h"
#include "story/LocalisationHelper.h"
#include "world/LoadingScreenController.h"

NIBU_COMPONENT(IntroPage);

namespace {

void Fade(engine::CanvasGroup* group, float target, float t) {
    // Each call covers a share t of the remaining distance, so the fade slows as it nears the
    // target: from 0 to 1 with t 0.1, alpha goes 0.1, then 0.19.
    if (group) group->alpha = engine::Mathf::Lerp(group->alpha, target, t);
}

void Show(engine::Text* label, const StringT& text) {
    if (!label) return;
    label->text = text.Get();
    if (const LocalisationHelper::FontSwitch* fonts = LocalisationHelper::CurrentFontSwitch()) label->font = fonts->altFont;
}

} // namespace

void IntroPage::Update() {
    const float dt = engine::Time::deltaTime();
    if (!active) {
        Fade(group.Get(), 0.f, kFadeRate * dt);
        return;
    }
    engine::CanvasGroup* picker = languagePicker.Get();
    if (runLanguageCheck) {
        if (LocalisationHelper::startLanguageCheck) {
            // The page's own second starts once the pick is made.
            runLanguageCheck = false;
            // Without this reset, time spent at the picker would count towards kLoadAfter, which
            // is tested later in this same frame.
            activeTimer = 0.f;
        } else {
            activeTimer += dt;
            Fade(picker, 1.f, kFadeRate * dt);
            if (picker) {
                // The picker fades in at once but takes no input until the grace time has passed.
                const bool open = activeTimer > kPickerGrace;
                picker->blocksRaycasts = open;
                picker->interactable = open;
            }
        }
    } else {
        Fade(picker, 0.f, kFadeRate * dt);
        if (picker) {
            picker->blocksRaycasts = false;
            picker->interactable = false;
        }
        activeTimer += dt;
        if (engine::Image* image = graphic.Get()) {
            engine::Transform& t = image->gameObject().transform();
            // About one axis the spherical interpolation is a linear one of the angle.
            t.SetLocalRotationZ(engine::Mathf::Lerp(t.localRotationZ(), kGraphicAngle, 10.f * dt));
        }
        Fade(group.Get(), 1.f, kFadeRate * dt);
        // Texts are fetched again each frame.
        Show(title.Get(), titleText);
        Show(body.Get(), bodyText);
    }
    if (!runLanguageCheck && activeTimer > kLoadAfter && !loaded) {
        if (LoadingScreenController* controller = loadController.Get()) {
            controller->LoadGame();
            controller->load = true;
        }
        // Set even when no controller is found, so later frames do not try again while it stays
        // set.
        loaded = true;
    }
}
