/*
 * Converts points between world, viewport and screen space for an orthographic camera, and draws a
 * simple picture of the scene on the CPU. Viewport space is the hub: the conversions between world
 * and screen go through it, and drawing uses its fractions of the view, so a target may have
 * another size than the screen. Sprites are filtered by the camera's mask, sorted and filled as
 * plain rectangles. A screenshot clears once with the lowest camera, adds the sprites of the
 * others and puts the UI graphics on top.
 */
#include "platform/Camera.h"

#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/Transform.h"
#include "platform/UI.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

NIBU_COMPONENT(Camera);

namespace {

// A zero or negative size would make every conversion divide by zero; the view shrinks to a
// point instead, which keeps the numbers finite.
float HalfHeight(const Camera& camera) {
    return std::max(camera.orthographicSize, 1e-6f);
}

} // namespace

Camera* Camera::main() {
    for (Camera* camera : FindObjectsOfType<Camera>(false)) {
        // The first active match in search order wins when several cameras carry the tag; callers
        // must handle null when there is none.
        if (camera->isActiveAndEnabled() && camera->CompareTag("MainCamera")) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* camera : FindObjectsOfType<Camera>(false)) {
        if (camera->isActiveAndEnabled()) out.push_back(camera);
    }
    return out;
}

int Camera::pixelWidth() const {
    // At least 1, so that ScreenToViewportPoint can divide by it even when the device reports no
    // size.
    return std::max(Device::ScreenWidth(), 1);
}
int Camera::pixelHeight() const {
    return std::max(Device::ScreenHeight(), 1);
}

// Ignores the camera's rotation. At the origin with orthographicSize 5 and an aspect of 2, the
// result starts at (-10, -5) and is 20 wide and 10 high.
Rect Camera::WorldViewRect() const {
    const Vector3 c = transform().position();
    const float h = HalfHeight(*this);
    const float w = h * aspect();
    return Rect(c.x - w, c.y - h, 2.f * w, 2.f * h);
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 c = transform().position();
    const float r = transform().rotationZ() * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    const float dx = world.x - c.x, dy = world.y - c.y;
    // Into the camera's frame: rotate by the inverse of its rotation.
    const float lx = dx * cs + dy * sn;
    const float ly = -dx * sn + dy * cs;
    const float h = HalfHeight(*this);
    // The camera's centre maps to 0.5 and the edges of the view to 0 and 1. Unrotated at the
    // origin, with size 5 and aspect 2, the point (10, 5) gives (1, 1). The z is the offset from
    // the camera, which ViewportToWorldPoint adds back.
    return {0.5f + lx / (2.f * h * aspect()), 0.5f + ly / (2.f * h), world.z - c.z};
}

// Undoes WorldToViewportPoint step by step: fractions become offsets in the camera's frame, then
// those are rotated forward and moved to its position. The two must change together, or a round
// trip no longer returns the same point.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Vector3 c = transform().position();
    const float r = transform().rotationZ() * Mathf::Deg2Rad;
    const float cs = std::cos(r), sn = std::sin(r);
    const float h = HalfHeight(*this);
    const float lx = (viewport.x - 0.5f) * 2.f * h * aspect();
    const float ly = (viewport.y - 0.5f) * 2.f * h;
    return {c.x + lx * cs - ly * sn, c.y + lx * sn + ly * cs, c.z + viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(pixelWidth()), screen.y / static_cast<float>(pixelHeight()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(pixelWidth()), viewport.y * static_cast<float>(pixelHeight()), viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

// ---- rendering ----

namespace {

bool OnMask(int mask, int layer) {
    // A shift by a layer outside 0 to 31 would be undefined, so such layers are not drawn. The
    // unsigned cast keeps bit 31 usable; a mask of 5 shows layers 0 and 2.
    return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

/// Pixels [x0, x1) x [y0, y1) of a target covering `view` (fractions of the target).
RectInt ToPixels(float vx0, float vy0, float vx1, float vy1, const Texture& target) {
    const float w = static_cast<float>(target.width()), h = static_cast<float>(target.height());
    // Clamp before converting: a sprite far outside the view must not overflow an int.
    auto px = [](float v, float size) { return static_cast<int>(std::lround(std::clamp(v * size, -1.f, size + 1.f))); };
    // The edges are rounded, not the width, so rectangles that share an edge leave no gap. On a
    // target 100 pixels wide, 0.25 to 0.5 covers 25 up to 50, while a span wholly to the right,
    // such as 5 to 6, becomes 101 to 101 and has no width.
    const int x0 = px(vx0, w), x1 = px(vx1, w), y0 = px(vy0, h), y1 = px(vy1, h);
    return RectInt{x0, y0, x1 - x0, y1 - y0};
}

/// Copies `source` (the part `uv` of it, fractions) stretched over `dest`, nearest pixel, each
/// pixel tinted and blended over the target by its alpha.
void DrawTexture(Texture& target, const Texture& source, Rect uv, RectInt dest, Color tint) {
    if (source.IsDestroyed() || source.width() <= 0 || dest.width <= 0 || dest.height <= 0) return;
    // Only the loop is cut to the target. The sampling below still measures from the uncut dest,
    // so a picture partly outside shows its proper part instead of being squeezed.
    const int x0 = std::max(dest.x, 0), y0 = std::max(dest.y, 0);
    const int x1 = std::min(dest.x + dest.width, target.width()), y1 = std::min(dest.y + dest.height, target.height());
    for (int y = y0; y < y1; ++y) {
        // Samples at pixel centres. For 2 source rows over 4 target rows, row 1 gives 1.5 / 4 * 2
        // = 0.75 and reads row 0, and row 2 gives 1.25 and reads row 1. The clamp repeats the
        // border row when the uv range leaves the texture.
        const float fy = uv.y + uv.height * ((static_cast<float>(y - dest.y) + 0.5f) / static_cast<float>(dest.height));
        const int sy = std::clamp(static_cast<int>(std::floor(fy * static_cast<float>(source.height()))), 0, source.height() - 1);
        for (int x = x0; x < x1; ++x) {
            const float fx = uv.x + uv.width * ((static_cast<float>(x - dest.x) + 0.5f) / static_cast<float>(dest.width));
            const int sx =
                std::clamp(static_cast<int>(std::floor(fx * static_cast<float>(source.width()))), 0, source.width() - 1);
            const Color c = source.GetPixel(sx, sy).ToColor() * tint;
            if (c.a <= 0.f) continue;
            target.BlendRect(RectInt{x, y, 1, 1}, c);
        }
    }
}

void DrawSprites(const Camera& camera, Texture& target) {
    std::vector<SpriteRenderer*> drawn;
    for (SpriteRenderer* r : Object::FindObjectsOfType<SpriteRenderer>(false)) {
        if (r->isActiveAndEnabled() && !r->sprite.empty() && OnMask(camera.cullingMask, r->gameObject().layer))
            drawn.push_back(r);
    }
    // Higher orders are drawn later and so cover lower ones. The stable sort keeps equal orders in
    // the sequence in which they were found.
    std::stable_sort(drawn.begin(), drawn.end(),
                     [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
    for (const SpriteRenderer* r : drawn) {
        const Rect bounds = Camera::SpriteBounds(r->gameObject());
        // The limits start inverted so that the first corner replaces them. All four corners are
        // needed because a rotated camera turns the bounds; what gets filled is the upright box
        // around them, so at 45 degrees a unit square fills a box about 1.41 units wide.
        float vx0 = 1e9f, vy0 = 1e9f, vx1 = -1e9f, vy1 = -1e9f;
        for (const Vector2 corner :
             {bounds.min(), bounds.max(), Vector2{bounds.x, bounds.yMax()}, Vector2{bounds.xMax(), bounds.y}}) {
            const Vector3 v = camera.WorldToViewportPoint(Vector3{corner.x, corner.y, 0.f});
            vx0 = std::min(vx0, v.x), vy0 = std::min(vy0, v.y), vx1 = std::max(vx1, v.x), vy1 = std::max(vy1, v.y);
        }
        target.BlendRect(ToPixels(vx0, vy0, vx1, vy1, target), r->TintedColor());
    }
}

void DrawGraphic(const Graphic& graphic, Texture& target) {
    const Rect rect = graphic.ScreenRect();
    if (rect.width <= 0.f || rect.height <= 0.f) return;
    Color tint = graphic.color;
    // The effective alpha replaces the colour's own, and a graphic that ends up fully transparent
    // is skipped before any pixel work.
    tint.a = graphic.EffectiveAlpha();
    if (tint.a <= 0.f) return;
    const float sw = static_cast<float>(std::max(Device::ScreenWidth(), 1));
    const float sh = static_cast<float>(std::max(Device::ScreenHeight(), 1));
    // The rectangle is in screen pixels; dividing by the screen size gives the fractions that
    // ToPixels expects.
    const RectInt dest = ToPixels(rect.x / sw, rect.y / sh, rect.xMax() / sw, rect.yMax() / sh, target);
    if (const auto* image = dynamic_cast<const Image*>(&graphic)) {
        // An override sprite takes precedence over the regular one. If the chosen sprite has no
        // usable texture, the image falls back to a plain tinted rectangle.
        const std::shared_ptr<Sprite>& sprite = image->overrideSprite ? image->overrideSprite : image->spriteObject;
        if (sprite && sprite->texture() && !sprite->texture()->IsDestroyed() && sprite->texture()->width() > 0) {
            const Texture& t = *sprite->texture();
            const float tw = static_cast<float>(t.width()), th = static_cast<float>(t.height());
            const Rect r = sprite->rect();
            // The sprite's rectangle is in texture pixels and becomes fractions: x 32 and width 16
            // in a texture 64 wide give 0.5 and 0.25.
            DrawTexture(target, t, Rect(r.x / tw, r.y / th, r.width / tw, r.height / th), dest, tint);
            return;
        }
        target.BlendRect(dest, tint);
        return;
    }
    if (const auto* raw = dynamic_cast<const RawImage*>(&graphic)) {
        if (raw->textureObject && !raw->textureObject->IsDestroyed()) {
            DrawTexture(target, *raw->textureObject, raw->uvRect, dest, tint);
            return;
        }
        target.BlendRect(dest, tint);
        return;
    }
    // Texts have no font to draw with; other graphics are their coloured rectangles.
    if (dynamic_cast<const Text*>(&graphic)) return;
    target.BlendRect(dest, tint);
}

} // namespace

// Treats a sprite as a unit square scaled around its position, whatever its texture or rotation.
// The absolute value keeps mirrored objects visible: a scale of -2 is 2 wide.
Rect Camera::SpriteBounds(const GameObject& object) {
    const Vector3 p = object.transform().position();
    const Vector3 s = object.transform().lossyScale();
    const float w = std::fabs(s.x), h = std::fabs(s.y);
    return Rect(p.x - w / 2.f, p.y - h / 2.f, w, h);
}

bool Camera::Render() const {
    if (!targetTexture) return false;
    return RenderInto(*targetTexture);
}

bool Camera::RenderInto(Texture& target) const {
    if (target.IsDestroyed()) return false;
    // Filling comes first and wipes what the target held, which is why the screenshot calls this
    // for its first camera only.
    target.Fill(Color32::From(backgroundColor));
    DrawSprites(*this, target);
    return true;
}

std::shared_ptr<Texture> CaptureScreenshotAsTexture(std::string name, std::string* error) {
    auto screen =
        Texture::Create(std::max(Device::ScreenWidth(), 1), std::max(Device::ScreenHeight(), 1), std::move(name), error);
    // The texture can fail to be created; the caller then gets null, and the reason through the
    // error argument.
    if (!screen) return nullptr;
    std::vector<Camera*> cameras = Camera::allCameras();
    // Sorts by depth, with equal depths left in the order found, so the first entry is the one
    // whose background shows.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // The lowest camera clears the screen; the ones above draw their sprites over it.
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        if (i == 0)
            cameras[i]->RenderInto(*screen);
        else
            DrawSprites(*cameras[i], *screen);
    }
    // Graphics come after all cameras, so they cover sprites whatever the camera depth or sorting
    // order.
    for (const Graphic* graphic : Object::FindObjectsOfType<Graphic>(false)) {
        if (graphic->isActiveAndEnabled()) DrawGraphic(*graphic, *screen);
    }
    return screen;
}

} // namespace engine
