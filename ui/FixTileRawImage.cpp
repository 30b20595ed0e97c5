#include "ui/FixTileRawImage.h"

#include "platform/ComponentRegistry.h"

NIBU_COMPONENT(FixTileRawImage);

void FixTileRawImage::RemoveTexture() {
    texture.clear();
    color.a = 0.f;
}
