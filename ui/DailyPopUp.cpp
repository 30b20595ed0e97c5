#include "ui/DailyPopUp.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

NIBU_COMPONENT(DailyPopUp);

void DailyPopUp::SetBool(const std::string& name, bool value) {
    if (name == "DailyPopIndisplay") {
        DailyPopIndisplay = value;
        return;
    }
    engine::Log::Warning("DailyPopUp at " + gameObject().Path() + ": no animator bool \"" + name +
                         "\" (expected DailyPopIndisplay); ignored");
}

void DailyPopUp::Close() {
    DailyPopIndisplay = false;
    gameObject().SetActive(false);
}
