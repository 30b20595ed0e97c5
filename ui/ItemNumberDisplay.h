#pragma once
// A small label with how many of one item the player owns, as on the capsule machine's icon: the
// count of `itemNumber`, plus the super tickets (item 406) when it counts capsule tickets (37).
// It refreshes on every physics step and on each tap of the icon that carries it. Only the label;
// the inventory screens' grids, drag and sorting are not part of it.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

namespace engine {
class Text;
}

class ItemNumberDisplay : public engine::Behaviour {
  public:
    engine::Ref<engine::Text> textComponent;
    int itemNumber = 37; ///< the capsule ticket by default
    engine::Color zeroColor{0.5f, 0.5f, 0.5f, 1.f};
    engine::Color normalColor = engine::Color::white();

    template <class V> void Reflect(V& v) {
        v.Field("textComponent", textComponent);
        v.Field("itemNumber", itemNumber);
        v.Field("zeroColor", zeroColor);
        v.Field("normalColor", normalColor);
    }
    template <class M> static void ReflectMethods(M& m) { m.Method("SetData", &ItemNumberDisplay::SetData); }

    /// The owned count in the label, in zeroColor at 0 and normalColor otherwise.
    void SetData();
    /// The count SetData shows.
    int Count() const;

    void FixedUpdate() override { SetData(); }
};
