/*
 * Closes the popup, then asks the Android activity to move its task to the back, turning a Java
 * exception into a warning.
 */
#include "ui/ExitPopup.h"

#include "platform/AndroidBridge.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

NIBU_COMPONENT(ExitPopup);

void ExitPopup::Exit() {
    Close();
    try {
        const engine::AndroidJavaClass player(engine::AndroidBridge::kPlayerClass);
        const engine::AndroidJavaObject activity = player.GetStatic<engine::AndroidJavaObject>("currentActivity");
        // True lets the call work even when the activity is not its task's root.
        activity.Call<bool>("moveTaskToBack", true);
    } catch (const engine::AndroidJavaException& e) {
        engine::Log::Warning("ExitPopup '" + gameObject().Path() + "': moveTaskToBack failed (" + e.what() +
                             "); the app stays in front");
    }
}
