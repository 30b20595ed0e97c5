/*
 * Forwards a parameterless call to the referenced sleep-time object.
 */
#include "world/AnimFunctionCaller.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "world/CubicleSleepTime.h"

NIBU_COMPONENT(AnimFunctionCaller);

void AnimFunctionCaller::Poof() {
    // Resolved on each call, because the target may be destroyed before the event arrives.
    CubicleSleepTime* target = targetSleepObject.Get();
    if (!target) {
        engine::Log::Error("AnimFunctionCaller '" + gameObject().Path() + "': Poof needs targetSleepObject (unset or destroyed)");
        return;
    }
    target->Poof();
}
