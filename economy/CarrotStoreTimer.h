#pragma once
// The free-carrots advert button (GameManager.carrotStore): it stays non-interactable, with a
// countdown, until `minutes` have passed since Save.FreeCarrotsShopTime. The advert that restarts
// the cooldown is bound in the scene. Lives on the button's object.

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

#include <string>

namespace engine {
class GameObject;
class Text;
} // namespace engine

class CarrotStoreTimer : public engine::Behaviour {
  public:
    engine::Ref<engine::GameObject> timer;      ///< the countdown group
    engine::Ref<engine::Text> timerCarrotsText; ///< the countdown label
    int minutes = 60;                           ///< cooldown length
    bool disableOnReady = false;                ///< hide the countdown group once ready

    template <class V> void Reflect(V& v) {
        v.Field("timer", timer);
        v.Field("timerCarrotsText", timerCarrotsText);
        v.Field("minutes", minutes);
        v.Field("disableOnReady", disableOnReady);
        v.Field("carrotLastFarmed", carrotLastFarmed_);
    }
    template <class M> static void ReflectMethods(M& m) { m.Method("UpdateCarrot", &CarrotStoreTimer::UpdateCarrot); }

    /// The label of the ready button.
    static constexpr const char* kReadyText = "观看视频";

    /// Reloads the cooldown start from the save (a start in the future becomes now, in the save
    /// too) and makes the button non-interactable until the next refresh finds it ready.
    void UpdateCarrot();
    /// At least `minutes` since the cooldown start.
    bool Ready() const;
    /// The countdown text for `elapsed` on a cooldown that is not over.
    static std::string TimerText(int minutes, engine::TimeSpan elapsed);

    void Start() override;
    void OnEnable() override;
    void LateUpdate() override;

  private:
    engine::DateTime carrotLastFarmed_; ///< the cooldown start read from the save
};
