#pragma once
// A mover: moves or fades a scene object procedurally, so authored scenes animate without code of
// their own. Its options run in list order each step: blinking alpha, bobbing up and down,
// following waypoints (an arrival can run an event and end the current activity) or pacing back
// and forth between two points. An activity's mover steps itself every frame; the others are
// stepped by their scene registry's UI update.
//
// Waypoints: every leg glides, from the waypoint just reached to the next over that waypoint's
// `timeBetween`. A `oneTime` waypoint is where the walk ends: its arrival (event, new activity)
// runs once and the object stays there for the rest of its life.

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"

#include <vector>

class AnimHelper : public engine::Behaviour {
  public:
    enum class OPTIONS : int {
        BLINK = 0,
        BOBBING = 1,
        WAYPOINT = 2,
        BACKNFORTH = 3
    };

    struct AnimationOption {
        static constexpr engine::RecordInfo kRecord{"AnimHelper+AnimationOption", engine::RecordKind::Struct};
        OPTIONS animOption = OPTIONS::BLINK;
        float minValue = 0.f;
        float maxValue = 1.f;
        float interval = 1.f;  ///< phase units per unit of timer
        bool isRandom = false; ///< keep the drawn phase offset; otherwise it becomes 0
        bool doHermite = false;

        template <class V> void Reflect(V& v) {
            v.Field("animOption", animOption);
            v.Field("minValue", minValue);
            v.Field("maxValue", maxValue);
            v.Field("interval", interval);
            v.Field("isRandom", isRandom);
            v.Field("doHermite", doHermite);
        }
    };

    struct Waypoint {
        static constexpr engine::RecordInfo kRecord{"AnimHelper+Waypoint", engine::RecordKind::Struct};
        engine::Ref<engine::Transform> wp; ///< its world position is the waypoint's
        bool oneTime = false;              ///< the walk ends here
        float timeBetween = 1.f;           ///< seconds to reach this waypoint
        bool flipX = false;                ///< face the other way once this waypoint is the target
        bool NewActivity = false;          ///< an arrival draws a new activity
        engine::Event OnReachDestination;

        template <class V> void Reflect(V& v) {
            v.Field("wp", wp);
            v.Field("oneTime", oneTime);
            v.Field("timeBetween", timeBetween);
            v.Field("flipX", flipX);
            v.Field("NewActivity", NewActivity);
            v.Field("OnReachDestination", OnReachDestination);
        }
    };

    bool isActivity = false; ///< steps itself every frame (an activity's object)
    std::vector<AnimationOption> animationOptions;
    int rand = 0; ///< phase offset, drawn from -3 to 2 before the first frame
    std::vector<Waypoint> _Waypoints;

    template <class V> void Reflect(V& v) {
        v.Field("isActivity", isActivity);
        v.Field("animationOptions", animationOptions);
        v.Field("rand", rand);
        v.Field("_Waypoints", _Waypoints);
    }

    /// min + P(a, max - min), P(t, L) = L - |(t mod 2L) - L| with a floored modulo, so negative
    /// phases bounce like positive ones. min when max <= min.
    static float PingPong(float a, float min, float max);
    /// 3t² - 2t³ when on, else t.
    static float Hermite(float t, bool on) { return on ? t * t * (3.f - 2.f * t) : t; }

    /// One step, called by the scene registry's UI update.
    virtual void UpdateBySceneData();

    /// The waypoint being approached, and the progress of the current movement.
    int waypoint() const { return waypointNum; }
    float progress() const { return timer; }
    /// A `oneTime` waypoint was reached: the object stays where it is.
    bool finished() const { return held_; }

    void Start() override;
    void Update() override;

  private:
    void Step(float dt);
    /// True when this step's arrival ended the walk.
    bool StepWaypoint();
    void StepBackAndForth(const AnimationOption& option);
    void Arrive();

    engine::Vector3 startPos;
    engine::Ref<engine::SpriteRenderer> _sr;
    int waypointNum = 0;
    float timer = 0.f;
    float multiplier = 1.f; ///< seconds per unit of timer
    bool held_ = false;
    bool reportedShortPath_ = false;
};

NIBU_REFLECT_ENUM(AnimHelper::OPTIONS, "AnimHelper+OPTIONS", {"BLINK", AnimHelper::OPTIONS::BLINK},
                  {"BOBBING", AnimHelper::OPTIONS::BOBBING}, {"WAYPOINT", AnimHelper::OPTIONS::WAYPOINT},
                  {"BACKNFORTH", AnimHelper::OPTIONS::BACKNFORTH});
