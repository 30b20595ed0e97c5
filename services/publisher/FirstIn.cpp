/*
 * Connects the SDK back end's callbacks to the launch flow. Awake claims the single instance,
 * binds the handlers and then asks for the splash; a later login answer runs OnLoginSuccess, which
 * starts the scene loader and submits a role record. The other answers only write to the log.
 */
#include "services/publisher/FirstIn.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "services/maker/SplashSceneLoader.h"
#include "services/publisher/ZELUserExtraData.h"
#include "services/publisher/ZelSDKInterface.h"
#include "services/publisher/ZelSDKManager.h"

namespace ZelSDK {

engine::InstanceSlot<FirstIn> FirstIn::Instance{"FirstIn"};

NIBU_COMPONENT(FirstIn);

void FirstIn::Awake() {
    // Returning before the binding below leaves the back end's handlers on the first instance.
    if (Instance) {
        engine::Object::Destroy(gameObject());
        return;
    }
    Instance.Claim(this);
    engine::Object::DontDestroyOnLoad(gameObject());

    // The back end exists before the facade: reaching it reads the launch scene's GameSetting.
    ZelSDKInterface& backEnd = ZelSDKManager::_zelSDKInterface();
    // The handler holds a reference instead of a bare this and looks it up on each call, so a
    // login answer that arrives after this component is gone does nothing.
    engine::Ref<FirstIn> self(this);
    backEnd.OnLoginSuccess = [self] {
        if (FirstIn* handler = self.Get()) handler->OnLoginSuccess();
    };
    backEnd.OnLoginFail = [] { engine::Log::Error("登录失败！"); };
    backEnd.OnLoginOut = [] { engine::Log::Info("用户账号登出！"); };
    backEnd.OnInitSDKSuccessful = [] { engine::Log::Info("初始化成功，登录游戏"); };
    backEnd.OnInitSDKFail = [] { engine::Log::Info("SDK初始化失败！"); };
    // Asked only while nobody is logged in, and after the login and initialisation handlers are
    // bound, so their answers find a handler.
    if (!ZelSDKManager::IsLogin) ZelSDKManager::Instance().ShowSplash();
    backEnd.OnSwitchAccount = [] {
        engine::Log::Error("切换账号成功！");
        engine::Log::Error("Account switching succeeded");
    };
}

void FirstIn::OnDestroy() {
    Instance.Release(this);
}

void FirstIn::OnLoginSuccess() {
    engine::Log::Info("登录成功,进入游戏...");
    // Fixed sample values, the same on every login; they are sent only at the end, once a loader
    // has been found.
    ZELUserExtraDataBuilder builder;
    builder.dataType = 2;
    builder.roleID = "nibu-role";
    builder.roleName = "Nibu";
    builder.roleLevel = "1";
    builder.serverID = 12345;
    builder.serverName = "Nibu Trails";
    builder.moneyNum = 100;
    builder.vip = "1";
    builder.roleGender = 1;
    builder.professionID = "1";
    builder.professionName = "gardener";
    builder.power = "1";
    builder.partyID = "1";
    builder.partyName = "trails";
    Vornbeak::SplashSceneLoader* loader = splashSceneLoader.Get();
    if (!loader) {
        // The launch stops here: no loader to move on, and no role data sent.
        engine::Log::Error("FirstIn '" + gameObject().Path() + "': no splashSceneLoader set; the launch stops");
        return;
    }
    loader->StartSplash();
    ZelSDKManager::Instance().submitExtraData(builder.builder());
}

} // namespace ZelSDK
