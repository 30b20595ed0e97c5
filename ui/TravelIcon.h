#pragma once
// A travel arrow: a world icon at a location's edge whose tap starts the first viable destination's
// activity (with a fade), unless a page or popup is up. It snaps to the left or right view edge of
// its sub-location before its first frame and whenever its marker loads it.

#include "core/CustomDialogueCondition.h"
#include "core/GameManager.h"
#include "platform/Reflect.h"
#include "ui/SnapToEdges.h"
#include "ui/UIIcon.h"

#include <vector>

class TravelIcon : public UIIcon {
  public:
    using SnapToEdges = ::SnapToEdges;
    static constexpr const char* kIconType = "TravelIcon"; ///< the registered type its template carries

    /// A candidate destination; the first viable one wins.
    class TravelCondition {
      public:
        static constexpr engine::RecordInfo kRecord{"TravelIcon+TravelCondition"};
        bool alwaysViable = false;                             ///< ignores cycle and conditions
        GameManager::Cycle cycle = GameManager::Cycle::AllDay; ///< AllDay matches day and night
        std::vector<CustomDialogueCondition> conditions;       ///< all must pass
        int activity = 0;                                      ///< the activity number it starts

        bool Viable() const;

        template <class V> void Reflect(V& v) {
            v.Field("alwaysViable", alwaysViable);
            v.Field("cycle", cycle);
            v.Field("conditions", conditions);
            v.Field("activity", activity);
        }
    };

    int switchTimes = 0; ///< taps since the icon was made; logged
    std::vector<TravelCondition> travelConditions;
    SnapToEdges snapSettings = SnapToEdges::NONE;
    GameManager::SubLocation location = GameManager::SubLocation::None; ///< whose view edges it snaps to

    template <class V> void Reflect(V& v) {
        UIIcon::Reflect(v);
        v.Field("switchTimes", switchTimes);
        v.Field("travelConditions", travelConditions);
        v.Field("snapSettings", snapSettings);
        v.Field("location", location);
    }
    template <class M> static void ReflectMethods(M& m) {
        UIIcon::ReflectMethods(m);
        m.Method("Travel", &TravelIcon::Travel);
        m.Method("Snap", &TravelIcon::Snap);
    }

    /// A tap runs the marker's event, then Travel, once each.
    void SetEvent(const engine::Event& onClick) override;
    using UIIcon::SetEvent;
    /// One tap: counts it, then starts the first viable destination unless the UI is up.
    void Travel();
    /// Moves to the sub-location's snap edge (free-view margin 0.36), turning backing and outline
    /// to 0 (LEFT) or 180 (RIGHT) degrees. A sub-location without borders is logged, naming the
    /// icon, and leaves it where it is.
    void Snap();
    bool SnapActive() const { return snapSettings != SnapToEdges::NONE; }
    /// The activity a tap would start now; -1 for none (or while the UI is up, when `ignoreUI` is false).
    int TravelTarget(bool ignoreUI = true) const;

    void Start() override { Snap(); }
};
