#pragma once
// A world-icon marker: a point in a location scene where a pooled icon (a travel arrow, a visitor's
// bubble) is shown while the scene's registry is current. The registry loads its markers after the
// sleep-time rolls, refreshes them every UI tick and unloads them when it stops being current.
// Stand-in: the marker and its tap event; it binds no icon, so load, unload and the refresh do
// nothing.

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Reflect.h"

class UIIndicator : public engine::Behaviour {
  public:
    engine::Event onClick; ///< run when its icon is tapped

    template <class V> void Reflect(V& v) { v.Field("onClick", onClick); }

    /// Every UI tick while its registry is current: moves the bound icon with the marker.
    virtual void UpdateCache();
    /// Binds an icon from the pool (its registry has finished rolling).
    virtual void Load();
    /// Returns the bound icon to its pool.
    virtual void Unload();
};
