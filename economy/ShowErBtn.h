#pragma once
// The fishing bait advert button, shown during the four fishing activities: a finished advert
// starts a 300-second bait boost (Save.fishSpeedUp from Save.fishLastDate), and the button counts
// it down once a second, ending the boost when it runs out.

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

#include <string>

namespace engine {
class Button;
class GameObject;
class Text;
} // namespace engine
enum class ShowResult : int;

class ShowErBtn : public engine::Behaviour {
  public:
    static constexpr int kBoostSeconds = 300;

    engine::Ref<engine::Button> btnBait;
    engine::Ref<engine::GameObject> videoFailedPanel; ///< notice: no advert could be shown
    engine::Ref<engine::GameObject> baitPanel;        ///< the offer, closed by any answer
    engine::DateTime carrotLastFarmed;                ///< the boost start as last read
    float frameTimer = 0.f;                           ///< seconds toward the next refresh
    engine::Ref<engine::Text> txtTimer;

    template <class V> void Reflect(V& v) {
        v.Field("btnBait", btnBait);
        v.Field("videoFailedPanel", videoFailedPanel);
        v.Field("baitPanel", baitPanel);
        v.Field("carrotLastFarmed", carrotLastFarmed);
        v.Field("frameTimer", frameTimer);
        v.Field("txtTimer", txtTimer);
    }
    template <class M> static void ReflectMethods(M& m) { m.Method("ShowReward", &ShowErBtn::ShowReward); }

    /// Whether the bait button belongs to this activity: 41, 172, 273 and 394.
    static bool FishingActivity(int activity);
    /// Seconds left of a boost started at `start`: 300 minus the whole seconds since, or -1 when
    /// the start lies after `now`.
    static int Remaining(engine::DateTime now, engine::DateTime start);
    /// The countdown for `r` seconds left: "" below 0, "4m 5s" from 60 on, else "59s".
    static std::string CountdownText(int r);

    /// The bait advert.
    void ShowReward();
    /// The once-a-second countdown refresh; ends a boost that ran out.
    void Refresh();

    void Update() override;

  private:
    void Answer(ShowResult result);
};
