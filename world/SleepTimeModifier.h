#pragma once
// An extra test of a sleep time's roll, listed in its `modifiers` and evaluated in order after the
// flag handling and before the hour windows and chance; the first that fails sends the object away.
// One modifier may serve several sleep times (a group), so Check gets the sleep time being rolled.
// The base passes everything; subclasses are in world/*Modifier.h, CubicleSleepGroup.h and
// CubicleSleepToggle.h.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "world/CubicleSleepTime.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <vector>

class SleepTimeModifier : public engine::Behaviour {
  public:
    template <class V> void Reflect(V& v) { v.Field("sleepTime", sleepTime); }

    /// Whether `rolled` may show. Random draws here come from the generator the roll was seeded with.
    virtual bool Check(CubicleSleepTime* rolled);

    /// What adding the modifier in a scene tool does: with no owner yet, takes the sleep time on the
    /// same object and appends itself to its list (unless already there).
    void AttachToOwner();
    /// The owner, or null.
    CubicleSleepTime* owner() const { return sleepTime.Get(); }

    /// Leaves the owner's list.
    void OnDestroy() override;

  protected:
    engine::Ref<CubicleSleepTime> sleepTime; ///< the owning sleep time
};

/// A copy of a modifier list to walk while the members' side effects may edit the list itself; a
/// short list is copied onto the stack, since a roll walks one every pass.
class ModifierSnapshot {
  public:
    explicit ModifierSnapshot(const std::vector<engine::Ref<SleepTimeModifier>>& modifiers) {
        if (modifiers.size() <= kInline) {
            std::copy(modifiers.begin(), modifiers.end(), inline_.begin());
            list_ = std::span<const engine::Ref<SleepTimeModifier>>(inline_.data(), modifiers.size());
        } else {
            heap_ = modifiers;
            list_ = heap_;
        }
    }
    ModifierSnapshot(const ModifierSnapshot&) = delete;
    ModifierSnapshot& operator=(const ModifierSnapshot&) = delete;

    std::span<const engine::Ref<SleepTimeModifier>> list() const { return list_; }

  private:
    static constexpr std::size_t kInline = 8;
    std::array<engine::Ref<SleepTimeModifier>, kInline> inline_;
    std::vector<engine::Ref<SleepTimeModifier>> heap_;
    std::span<const engine::Ref<SleepTimeModifier>> list_;
};
