#pragma once
// A world-icon marker: an invisible point in a location scene where a pooled icon (a travel arrow,
// an action icon) is shown while the scene's registry is current. The registry loads its markers
// after the sleep-time rolls, refreshes them every UI tick and unloads them when it stops being
// current. UIIndicator is the base the registry lists (its operations do nothing);
// UIIndicatorT<T> is the generic marker for one icon type T, drawing from T's pool.
//
// Pools live for the process (reset with the process statics) and never shrink: an icon freed by
// one scene is handed to the next scene's marker. Icons are clones of the type's template in
// UIController.genericIcons, parented to UIController.worldUI; an icon destroyed with its scene
// is skipped, never handed out.

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

#include <string>
#include <string_view>
#include <vector>

class UIIcon;
class BasicIcon;
class UIWorldItem;

namespace engine {
struct Template;
}

class UIIndicator : public engine::Behaviour {
  public:
    engine::Event onClick; ///< run when its icon is tapped

    template <class V> void Reflect(V& v) { v.Field("onClick", onClick); }

    /// Every UI tick while its registry is current: the bound icon's visibility step.
    virtual void UpdateCache();
    /// Binds an icon from the pool (its registry has finished rolling).
    virtual void Load();
    /// Returns the bound icon to its pool.
    virtual void Unload();
    /// The bound icon, or null.
    virtual UIIcon* BoundIcon() const { return nullptr; }
};

namespace indicator_detail {
/// A list of pooled icons: the markers' per-type pools and UIController's travel arrows.
using Pool = std::vector<engine::Ref<UIIcon>>;
/// The first icon of `pool`, in creation order, that is a T, alive and not in use; null when none.
template <class T> T* FirstFree(const Pool& pool);
/// A new clone of `source` under UIController.worldUI, appended to `pool`. Null, with an error
/// starting with `who`, when the clone has no UIIcon.
UIIcon* Clone(Pool& pool, const engine::Template& source, const std::string& who);
/// A new clone of the first template in UIController.genericIcons whose root carries `iconType`,
/// appended to `pool`. Null, with an error naming `marker`, when there is no controller or no such
/// template.
UIIcon* AddGeneric(Pool& pool, std::string_view iconType, const UIIndicator& marker);
/// Registers a reset of `pool` with the process statics, once per pool.
void RegisterPoolReset(Pool& pool, std::string_view iconType);
} // namespace indicator_detail

template <class T> class UIIndicatorT : public UIIndicator {
  public:
    std::string icon;     ///< symbol sprite to show (resource path)
    float angle = 0.f;    ///< rotation of backing and outline, degrees
    engine::Ref<T> cache; ///< the bound icon, or null

    template <class V> void Reflect(V& v) {
        UIIndicator::Reflect(v);
        v.Field("icon", icon);
        v.Field("angle", angle);
        v.Field("cache", cache);
    }

    void UpdateCache() override;
    void Load() override;
    void Unload() override;
    UIIcon* BoundIcon() const override;
    /// Editor tool: copies a placed icon's data into the marker; nothing here.
    virtual void GetData() {}

    /// The first free icon of T's pool, in creation order; else a new one (AddGeneric). Null when
    /// there is no template for T.
    T* GetItem() const;
    /// The first icon of T's pool that is alive, or null.
    static T* GetGeneric();
    /// A new icon of T cloned from its template, appended to the pool.
    T* AddGeneric() const;
    /// Every icon of T made so far, for the process.
    static indicator_detail::Pool& indicatorPool();
};

/// A plain action icon's marker.
class BasicIndicator : public UIIndicatorT<BasicIcon> {
  public:
    engine::Ref<UIWorldItem> worldItem; ///< editor tool input only (GetData)

    template <class V> void Reflect(V& v) {
        UIIndicatorT<BasicIcon>::Reflect(v);
        v.Field("worldItem", worldItem);
    }

    /// The generic load, then the symbol and the angle.
    void Load() override;
    /// Editor tool: copies name, position, the child button's event, the symbol and the angle from
    /// a placed worldItem, then forgets it.
    void GetData() override;
};
