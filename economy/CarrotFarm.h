#pragma once
// The home carrot crop in the main scene's garden (GameManager.farm). It grows in real time from
// Save.CarrotStartTime through five pictures over 120 minutes; the ready crop's collider takes the
// tap, which harvests it (GameManager::CollectCarrot) or offers a doubled harvest for an advert. A
// growing crop offers to cut its wait by 60 minutes for an advert, once per crop.
// The game manager reloads it (UpdateCarrot), refreshes it once a second (UpdateTime) and routes
// taps on the tag "carrot" here. The grow particles play when a redraw changes the growth stage.

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"

#include <string>
#include <vector>

namespace engine {
class BoxCollider2D;
class CanvasGroup;
class GameObject;
class Image;
class ParticleSystem;
class SpriteRenderer;
class Text;
} // namespace engine
class UIWorldItem;
enum class ShowResult : int;

class CarrotFarm : public engine::Behaviour {
  public:
    /// Minutes from the start until the crop is ready.
    static constexpr double kGrowMinutes = 120.0;

    engine::Ref<engine::GameObject> NoVideo;         ///< notice: no advert could be shown
    engine::Ref<engine::GameObject> NoCutDown;       ///< notice: this crop's wait was cut already
    engine::Ref<engine::GameObject> CutDownTime;     ///< offer: cut the wait by an advert
    engine::Ref<engine::GameObject> GetReward;       ///< choice: a single or a doubled harvest
    engine::DateTime carrotLastFarmed;               ///< the start time as last read from the save
    engine::Ref<engine::SpriteRenderer> bigCarrot;   ///< the crop picture
    engine::Ref<engine::BoxCollider2D> carrotColl;   ///< enabled only while harvestable
    std::vector<engine::ResourcePath> carrotSprites; ///< growth pictures 0..4
    engine::Ref<UIWorldItem> carrotUIBar;            ///< timer and stars bar above the crop
    std::vector<engine::Ref<engine::Image>> stars;   ///< one per fertiliser level
    engine::Ref<engine::CanvasGroup> starsGroup;     ///< the star row
    engine::Ref<engine::Text> carrotTimer;           ///< the countdown label
    bool timerShown = false;
    engine::Ref<engine::ParticleSystem> starParticles;      ///< set in content; the crop itself does not play it
    engine::Ref<engine::ParticleSystem> superStarParticles; ///< set in content; the crop itself does not play it
    engine::Ref<engine::ParticleSystem> superFireWork;      ///< set in content; the crop itself does not play it
    engine::Ref<engine::ParticleSystem> farmGrowParticles;  ///< played when the growth picture changes
    int carrotSize = 0;                                     ///< lit stars: the crop's fertiliser level, 0..5
    engine::Color starColor = engine::Color::white();       ///< lit star tint
    engine::Color starIdleColor{0.3f, 0.3f, 0.3f, 1.f};     ///< unlit star tint
    bool forceReady = false;                                ///< harvestable at once; the harvest clears it
    bool carrotBlock = false;                               ///< keeps the collider off during a fertilise animation
    engine::Ref<engine::GameObject> superStar;              ///< the super-fertiliser badge
    std::vector<engine::ResourcePath> superCarrotSprites;   ///< ready pictures (3 and 4) with super fertiliser

    template <class V> void Reflect(V& v) {
        v.Field("NoVideo", NoVideo);
        v.Field("NoCutDown", NoCutDown);
        v.Field("CutDownTime", CutDownTime);
        v.Field("GetReward", GetReward);
        v.Field("carrotLastFarmed", carrotLastFarmed);
        v.Field("bigCarrot", bigCarrot);
        v.Field("carrotColl", carrotColl);
        v.Field("carrotSprites", carrotSprites);
        v.Field("carrotUIBar", carrotUIBar);
        v.Field("stars", stars);
        v.Field("starsGroup", starsGroup);
        v.Field("carrotTimer", carrotTimer);
        v.Field("timerShown", timerShown);
        v.Field("starParticles", starParticles);
        v.Field("superStarParticles", superStarParticles);
        v.Field("superFireWork", superFireWork);
        v.Field("farmGrowParticles", farmGrowParticles);
        v.Field("carrotSize", carrotSize);
        v.Field("starColor", starColor);
        v.Field("starIdleColor", starIdleColor);
        v.Field("forceReady", forceReady);
        v.Field("carrotBlock", carrotBlock);
        v.Field("superStar", superStar);
        v.Field("superCarrotSprites", superCarrotSprites);
        v.Field("preUseFertilizer", preUseFertilizer_);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("CollectCarrot", &CarrotFarm::CollectCarrotVoid);
        m.Method("UpdateCarrot", &CarrotFarm::UpdateCarrotVoid);
        m.Method("GetDoubleReward", &CarrotFarm::GetDoubleReward);
        m.Method("GetOnceReward", &CarrotFarm::GetOnceReward);
        m.Method("CutRimeDownVideo", &CarrotFarm::CutRimeDownVideo);
    }

    /// At least 120 minutes since carrotLastFarmed, or forceReady.
    bool Ready() const;
    /// Whether a tap harvests: the collider is enabled (a crop without one reads Ready()).
    bool Harvestable() const;
    /// The tap on the crop: a harvestable crop is harvested (or offers the doubled harvest once
    /// "DoubleReward" exists); a growing one offers the cut, or says it was cut already.
    virtual void CollectCarrot();
    /// The once-per-second refresh of the stage and the countdown text, at home only.
    virtual void UpdateTime();
    /// Reloads the crop from the save and redraws it.
    virtual void UpdateCarrot();
    /// Redraws the growth stage for `elapsed` since the start.
    void CheckCarrot(engine::TimeSpan elapsed);

    void GetOnceReward();
    void GetDoubleReward();
    void GetDoubleRewardCB(ShowResult result);
    void CutRimeDownVideo();
    void CutTimeCB(ShowResult result);

    /// The countdown text for `elapsed` on a crop that is not ready.
    static std::string TimerText(engine::TimeSpan elapsed);

  private:
    void CollectCarrotVoid() { CollectCarrot(); }
    void UpdateCarrotVoid() { UpdateCarrot(); }
    bool SuperApplied() const;
    /// Shows `picture` on the crop; true when the renderer was hidden or showed another one.
    bool ShowPicture(const engine::ResourcePath& picture);
    void SetBarHeight(float y);

    bool preUseFertilizer_ = false; ///< the super-fertiliser state seen at the last redraw
};
