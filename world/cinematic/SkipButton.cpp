/*
 * Turns a held pointer into a skip. The pointer handlers only flip `buttonPressed`; Update reads
 * it each frame to scale the button, run the hold timer and fill the images, and fires the
 * triggers once the hold is long enough.
 */
#include "world/cinematic/SkipButton.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Prefs.h"
#include "platform/Time.h"
#include "world/cinematic/Manager.h"

#include <algorithm>

NIBU_COMPONENT(SkipButton);

void SkipButton::Start() {
    const std::string text = skipString.Get();
    if (engine::Text* l = skipText1.Get()) l->text = text;
    if (engine::Text* l = skipText2.Get()) l->text = text;
}

void SkipButton::Update() {
    const float dt = engine::Time::deltaTime();
    engine::Transform& t = gameObject().transform();
    const float target = buttonPressed ? 1.5f : 1.f;
    // Starts from the current scale, so an early release eases back without a jump. With dt 0.02
    // the share is 0.08, taking 1 to 1.04.
    const float scale = engine::Mathf::Lerp(t.localScale().x, target, kScaleRate * dt);
    t.SetLocalScale({scale, scale, t.localScale().z});
    if (buttonPressed) {
        buttonTimer += dt;
    } else {
        buttonTimer = std::max(0.f, buttonTimer - 2.f * dt);
    }
    for (engine::Image* fill : {skipFill.Get(), skipFill2.Get()})
        if (fill) fill->fillAmount = buttonTimer;
    if (buttonPressed && buttonTimer > kHoldToSkip) {
        if (Manager* m = manager.Get()) {
            if (engine::Animator* story = m->scene.Get()) story->SetTrigger("Skip");
            m->Skip();
        }
        if (engine::Animator* spark = sparkAnim.Get()) spark->SetTrigger("Spark");
        buttonTimer = 0.f;
        // Makes one hold skip once: the pointer must go down again before the timer can refill.
        buttonPressed = false;
        engine::Prefs::SetInt("_CinematicSkipped", 1);
        engine::Prefs::Save();
    }
}
