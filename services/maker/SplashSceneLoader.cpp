/*
 * Drives the launch from login to the loading scene. Start asks the SDK manager to log in, and the
 * outcome comes back through loginSuccess or loginFailed. Success leads through StartSplash to
 * LoadRoutine, while failure shows an object, if one is assigned, and loads nothing.
 */
#include "services/maker/SplashSceneLoader.h"

#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SceneManager.h"
#include "platform/UI.h"
#include "services/publisher/ZelSDKManager.h"

namespace Vornbeak {

NIBU_COMPONENT(SplashSceneLoader);

void SplashSceneLoader::Start() {
    if (engine::Text* label = log.Get()) label->text.clear();
    // Only the alpha changes; the dialog's object stays active.
    if (engine::CanvasGroup* dialog = permissionsDialog.Get()) dialog->alpha = 0.f;
    login();
}

void SplashSceneLoader::login() {
    ZelSDK::ZelSDKManager::Instance().Login();
}

void SplashSceneLoader::StartSplash() {
    StartRoutine(LoadRoutine(false));
}

void SplashSceneLoader::LoadGame() {
    StartRoutine(LoadRoutine(false));
}

engine::Routine SplashSceneLoader::LoadRoutine(bool quit) {
    // Suspends only this routine, so frames keep running during the wait.
    co_await engine::Wait(kLoadDelay);
    if (quit) {
        engine::Device::Quit();
        co_return;
    }
    engine::SceneManager::LoadScene(kLoadingScene, engine::LoadSceneMode::Single);
}

void SplashSceneLoader::loginSuccess(std::string data) {
    engine::Log::Info("login success :" + data);
    StartSplash();
}

void SplashSceneLoader::loginFailed(std::string data) {
    engine::Log::Info("login failed : " + data);
    if (engine::GameObject* shown = loginFailedGo.Get()) shown->SetActive(true);
}

void SplashSceneLoader::logoutSuccess() {
    engine::Log::Info("logout success");
}

void SplashSceneLoader::exitGame() {
    ZelSDK::ZelSDKManager::Instance().Exit();
}

} // namespace Vornbeak
