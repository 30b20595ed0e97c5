#pragma once
// A travel arrow's marker: its destinations, snap edge and sub-location go to the pooled arrow on
// every load, and the arrow snaps and refreshes at once.

#include "ui/TravelIcon.h"
#include "ui/UIIndicator.h"

#include <vector>

class TravelIndicator : public UIIndicatorT<TravelIcon> {
  public:
    std::vector<TravelIcon::TravelCondition> conditions;
    SnapToEdges snapSettings = SnapToEdges::NONE;
    GameManager::SubLocation location = GameManager::SubLocation::None;

    template <class V> void Reflect(V& v) {
        UIIndicatorT<TravelIcon>::Reflect(v);
        v.Field("conditions", conditions);
        v.Field("snapSettings", snapSettings);
        v.Field("location", location);
    }
    template <class M> static void ReflectMethods(M& m) { m.Method("Snap", &TravelIndicator::Snap); }

    /// The generic load, then symbol, angle, destinations, snap edge and sub-location to the arrow,
    /// which snaps and runs its visibility step.
    void Load() override;
    /// Editor tool: copies name, symbol, destinations, snap settings, location and angle from the
    /// bound arrow after snapping it, forgets the arrow, then snaps the marker itself.
    void GetData() override;
    /// Moves the marker object to its sub-location's snap edge (free-view margin 0.4); a
    /// sub-location without borders is logged, naming the marker, and the marker stays.
    void Snap();
};
