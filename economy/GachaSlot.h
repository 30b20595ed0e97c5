#pragma once
// One slot of the collection book: a picture, a silhouette and a name. The book keeps 27 of them
// (the current, previous and next page) and moves them between pages, so a slot shows whichever
// catalogue entry its place asks for. A collected entry shows its picture in white with its name;
// an uncollected one a dark-tinted picture under its silhouette, without a name.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

namespace engine {
class RawImage;
class Image;
class ParticleSystem;
class Text;
} // namespace engine

class GachaItem;

class GachaSlot : public engine::Behaviour {
  public:
    engine::Ref<engine::Image> gachaArt;
    engine::Ref<engine::RawImage> silhouette; ///< over the picture while uncollected
    engine::Ref<engine::Text> name;
    engine::Ref<engine::ParticleSystem> newGacha; ///< the "new" sparkle

    template <class V> void Reflect(V& v) {
        v.Field("gachaArt", gachaArt);
        v.Field("silhouette", silhouette);
        v.Field("name", name);
        v.Field("newGacha", newGacha);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Display", &GachaSlot::Display);
        m.Method("Collected", &GachaSlot::Collected);
    }

    /// Shows `item` (an entry of the book's catalogue): picture, name, collected or silhouette;
    /// the item's taggedTemplate becomes this slot.
    void LoadGachaItem(const GachaItem& item);
    /// The slot's button: a collected slot opens its item in the capsule view; a silhouette does
    /// nothing.
    void Display();
    /// Shows the picture collected; a number not yet saved is saved, with the "new" sparkle.
    void Collected();

    /// The entry shown, or null before the first load. Catalogue entries are content, which
    /// outlives every scene object.
    const GachaItem* loadedItem() const { return loadedItem_; }
    /// Its capsule number, -1 before the first load.
    int loadedNumber() const { return loadedNumber_; }
    /// The silhouette is shown.
    bool ShowsSilhouette() const;

  private:
    const GachaItem* loadedItem_ = nullptr;
    int loadedNumber_ = -1;
};
