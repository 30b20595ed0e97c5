#pragma once
// One page of the collection book: three shelves of three slots, made from the page template
// into the paged view's content. At start the page takes the size of the UI canvas's rectangle,
// so each page fills one snap of the view.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"

#include <vector>

namespace engine {
class RectTransform;
class Transform;
} // namespace engine

class GachaPage : public engine::Behaviour {
  public:
    engine::Ref<engine::RectTransform> pageTransform;
    std::vector<engine::Ref<engine::Transform>> shelves; ///< rows 0..2, top first

    template <class V> void Reflect(V& v) {
        v.Field("pageTransform", pageTransform);
        v.Field("shelves", shelves);
    }

    /// The page's size becomes the UI canvas's (UIController.uiCanvas, else the page's root canvas).
    void Start() override;
};
