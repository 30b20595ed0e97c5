#pragma once
// The launch scene's login handler: at creation it binds the SDK back end's login, logout,
// initialisation and account-switch handlers and asks for the splash advert; on a successful login
// it submits the sample role and has the loader move on to "LoadingScene". The first one is kept
// across scene loads; a later copy destroys its object at once.

#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

namespace Vornbeak {
class SplashSceneLoader;
}

namespace ZelSDK {

class FirstIn : public engine::Behaviour {
  public:
    static engine::InstanceSlot<FirstIn> Instance; ///< the first login handler

    engine::Ref<Vornbeak::SplashSceneLoader> splashSceneLoader;

    template <class V> void Reflect(V& v) { v.Field("splashSceneLoader", splashSceneLoader); }

    void Awake() override;
    void OnDestroy() override;

  private:
    void OnLoginSuccess();
};

} // namespace ZelSDK
