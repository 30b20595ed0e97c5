#pragma once
// The launch scene's loader: before the first frame it asks the SDK facade to log in; once the
// login handler (ZelSDK::FirstIn) hears of a successful login it calls StartSplash, which loads
// "LoadingScene" 0.1 s later. Its buttons may call the other operations.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"

#include <string>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
} // namespace engine

namespace Vornbeak {

class SplashSceneLoader : public engine::Behaviour {
  public:
    static constexpr const char* kLoadingScene = "LoadingScene";
    static constexpr float kLoadDelay = 0.1f;

    engine::Ref<engine::Image> colorScreen;
    engine::Ref<engine::CanvasGroup> permissionsDialog;
    engine::Ref<engine::GameObject> deniedPermissionDialog;
    engine::Ref<engine::GameObject> DenyText;
    engine::Ref<engine::GameObject> PermText;
    engine::Ref<engine::Text> log;                 ///< the launch label
    engine::Ref<engine::GameObject> loginFailedGo; ///< shown by loginFailed

    template <class V> void Reflect(V& v) {
        v.Field("colorScreen", colorScreen);
        v.Field("permissionsDialog", permissionsDialog);
        v.Field("deniedPermissionDialog", deniedPermissionDialog);
        v.Field("DenyText", DenyText);
        v.Field("PermText", PermText);
        v.Field("log", log);
        v.Field("loginFailedGo", loginFailedGo);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("login", &SplashSceneLoader::login);
        m.Method("StartSplash", &SplashSceneLoader::StartSplash);
        m.Method("LoadGame", &SplashSceneLoader::LoadGame);
        m.Method("loginSuccess", &SplashSceneLoader::loginSuccess);
        m.Method("loginFailed", &SplashSceneLoader::loginFailed);
        m.Method("logoutSuccess", &SplashSceneLoader::logoutSuccess);
        m.Method("exitGame", &SplashSceneLoader::exitGame);
        m.Method("Gotosettings", &SplashSceneLoader::Gotosettings);
        m.Method("RequestPermission", &SplashSceneLoader::RequestPermission);
    }

    void login();
    void StartSplash();
    void LoadGame();
    void loginSuccess(std::string data);
    void loginFailed(std::string data);
    void logoutSuccess();
    void exitGame();
    void Gotosettings() {}
    void RequestPermission() {}

    void Start() override;

  private:
    /// Waits 0.1 s, then loads "LoadingScene"; in quit mode it quits instead (the launch never asks).
    engine::Routine LoadRoutine(bool quit);
};

} // namespace Vornbeak
