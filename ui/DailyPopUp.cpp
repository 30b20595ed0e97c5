/*
 * Keeps DailyPopIndisplay in step with the popup's shown state and hands the bool to an Animator
 * that has the parameter; otherwise hiding falls to the object itself.
 */
#include "ui/DailyPopUp.h"

#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

NIBU_COMPONENT(DailyPopUp);

void DailyPopUp::SetBool(const std::string& name, bool value) {
    if (name != "DailyPopIndisplay") {
        engine::Log::Warning("DailyPopUp at " + gameObject().Path() + ": no animator bool \"" + name +
                             "\" (expected DailyPopIndisplay); ignored");
        return;
    }
    DailyPopIndisplay = value;
    // An animator that lacks the parameter counts as none, so a false value still reaches the
    // direct hide below.
    if (engine::Animator* animator = GetComponent<engine::Animator>(); animator && animator->HasParameter(name)) {
        animator->SetBool(name, value);
        return;
    }
    // Nothing would play a hide clip, so the popup goes at once.
    if (!value) gameObject().SetActive(false);
}

void DailyPopUp::Close() {
    DailyPopIndisplay = false;
    gameObject().SetActive(false);
}

void DailyPopUp::OnDisable() {
    DailyPopIndisplay = false;
}
