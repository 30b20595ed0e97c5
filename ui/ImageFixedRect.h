#pragma once
// An image that keeps itself square inside stretched anchors: with alwaysSquareH its width grows
// by its height, with alwaysSquareV its height by its width, on every physics step.

#include "platform/Reflect.h"
#include "platform/UI.h"

class ImageFixedRect : public engine::Image {
  public:
    bool alwaysSquareH = false;
    bool alwaysSquareV = false;

    template <class V> void Reflect(V& v) {
        Image::Reflect(v);
        v.Field("alwaysSquareH", alwaysSquareH);
        v.Field("alwaysSquareV", alwaysSquareV);
    }

    void FixedUpdate() override;
};
