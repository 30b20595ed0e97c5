#pragma once
// An image that masks never clip: it turns its maskable flag off when it is created.

#include "platform/Reflect.h"
#include "platform/UI.h"

class UnmaskableImage : public engine::Image {
  public:
    template <class V> void Reflect(V& v) { Image::Reflect(v); }

    void Awake() override { maskable = false; }
};
