/*
 * Places UI rectangles on the screen and runs the widgets on them. UILayout is the core: starting
 * from the root canvas it turns anchors, pivots and sizes into an origin, a scale and a local
 * rectangle, and the RectTransform and Graphic queries compute it afresh on each call. SyncLayout
 * does the same for the whole UI in one pass and keeps Transform positions and anchored positions
 * in agreement. CanvasGroup effects collected up the parent chain decide alpha, raycasts and
 * whether widgets react. Clicks arrive through OnPointerClick or by path through UI::Click, which
 * also checks whether something covers the button.
 */
#include "platform/UI.h"

#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Text.h"
#include "platform/Texture.h"
#include "platform/UIEvents.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory_resource>
#include <unordered_map>

namespace engine {

NIBU_COMPONENT(RectTransform);
NIBU_COMPONENT(Canvas);
NIBU_COMPONENT(CanvasScaler);
NIBU_COMPONENT(CanvasGroup);
NIBU_COMPONENT(Image);
NIBU_COMPONENT(VerticalLayoutGroup);
NIBU_COMPONENT(Text);
NIBU_COMPONENT(Button);
NIBU_COMPONENT(Slider);
NIBU_COMPONENT(RawImage);
NIBU_COMPONENT(Toggle);
NIBU_COMPONENT(Dropdown);
NIBU_COMPONENT(InputField);

namespace {

Vector2 Mul(Vector2 a, Vector2 b) {
    return {a.x * b.x, a.y * b.y};
}

float ScreenW() {
    return static_cast<float>(std::max(Device::ScreenWidth(), 1));
}
float ScreenH() {
    return static_cast<float>(std::max(Device::ScreenHeight(), 1));
}

bool IsRootCanvasObject(const GameObject& go) {
    if (go.GetComponent<Canvas>() == nullptr) return false;
    for (const GameObject* p = go.parent(); p; p = p->parent()) {
        if (p->GetComponent<Canvas>()) return false;
    }
    return true;
}

RectTransform* RectOf(const GameObject& go) {
    return dynamic_cast<RectTransform*>(&go.transform());
}

} // namespace

/// Where a UI object's rectangle lands on the screen: screen = origin + scale * local, where local
/// is relative to the object's pivot and `rect` is its rectangle in those units.
struct UILayout {
    Vector2 origin;
    Vector2 scale{1.f, 1.f};
    Rect rect;
    Vector2 pivotInParent; ///< the pivot in the parent's local units (the Transform's local position)
    // While false, origin, scale and rect are not a placement on the screen, and Screen returns an
    // empty rectangle.
    bool onCanvas = false;
    Canvas* root = nullptr;

    // Recurses up to the root canvas and builds the layout on the way back down. A plain Transform
    // below the canvas, or no canvas at all, gives a default layout with onCanvas false.
    static UILayout Of(const GameObject& go) {
        if (IsRootCanvasObject(go)) return OfRootCanvas(*go.GetComponent<Canvas>());
        const RectTransform* rt = RectOf(go);
        if (rt == nullptr || go.parent() == nullptr) return {};
        const UILayout parent = Of(*go.parent());
        if (!parent.onCanvas) return {};
        return Child(parent, *rt);
    }

    // The anchors are fractions of the parent's rectangle, and sizeDelta is added to the span
    // between them. Under a parent rectangle (-400, -300, 800, 600), anchors (0, 0) to (1, 0),
    // sizeDelta (-20, 50) and pivot (0.5, 0.5) give a size of 780 x 50, a pivot at (0, -300) plus
    // anchoredPosition, and the rect (-390, -25, 780, 50). Local rotation does not enter the
    // result.
    static UILayout Child(const UILayout& parent, const RectTransform& rt) {
        const Rect& pr = parent.rect;
        const Vector2 aMin = pr.min() + Mul(rt.anchorMin, pr.size());
        const Vector2 aMax = pr.min() + Mul(rt.anchorMax, pr.size());
        const Vector2 size = (aMax - aMin) + rt.sizeDelta;
        UILayout out;
        out.pivotInParent = aMin + Mul(aMax - aMin, rt.pivot) + rt.anchoredPosition;
        const Vector3 ls = rt.localScale();
        out.origin = parent.origin + Mul(parent.scale, out.pivotInParent);
        out.scale = Mul(parent.scale, {ls.x, ls.y});
        out.rect = Rect(-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y);
        out.onCanvas = true;
        out.root = parent.root;
        return out;
    }

    static UILayout OfRootCanvas(Canvas& canvas) {
        UILayout out;
        out.root = &canvas;
        const float s = canvas.scaleFactor();
        if (canvas.renderMode != Canvas::RenderMode::WorldSpace) {
            // On a 1920 x 1080 screen with factor 2 the canvas is 960 x 540 units, its origin is
            // the pixel (960, 540), and rect.min (-480, -270) maps back to pixel (0, 0).
            const Vector2 size{ScreenW() / s, ScreenH() / s};
            out.origin = {ScreenW() / 2.f, ScreenH() / 2.f};
            out.scale = {s, s};
            out.rect = Rect(-size.x / 2.f, -size.y / 2.f, size.x, size.y);
            out.onCanvas = true;
            return out;
        }
        // A world-space canvas is a rectangle in the world, seen through its camera.
        const Camera* camera = canvas.EffectiveCamera();
        if (camera == nullptr) return out;
        const RectTransform* rt = RectOf(canvas.gameObject());
        const Vector2 size = rt ? rt->sizeDelta : Vector2{100.f, 100.f};
        const Vector2 pivot = rt ? rt->pivot : Vector2{0.5f, 0.5f};
        const Vector3 world = canvas.transform().position();
        const Vector3 ls = canvas.transform().lossyScale();
        // An orthographic camera shows 2 * orthographicSize units over the screen height: 1000
        // pixels and size 5 give 100 pixels per unit. The lower bound avoids a division by zero.
        const float pixelsPerUnit = ScreenH() / (2.f * std::max(camera->orthographicSize, 1e-6f));
        out.origin = Vector2(camera->WorldToScreenPoint(world));
        out.scale = {ls.x * pixelsPerUnit, ls.y * pixelsPerUnit};
        out.rect = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);
        out.onCanvas = true;
        return out;
    }

    Rect Screen() const {
        if (!onCanvas) return {};
        const Vector2 a = origin + Mul(scale, rect.min());
        const Vector2 b = origin + Mul(scale, rect.max());
        // A negative scale swaps the two corners, so they are sorted to keep width and height from
        // going negative.
        const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
        return Rect(x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0);
    }
};

// ---- RectTransform ----

Rect RectTransform::rect() const {
    const UILayout layout = UILayout::Of(gameObject());
    if (layout.onCanvas) return layout.rect;
    // Off a canvas there is no parent rectangle to stretch over, so sizeDelta alone is the size.
    return Rect(-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y);
}

Rect RectTransform::ScreenRect() const {
    return UILayout::Of(gameObject()).Screen();
}
bool RectTransform::IsOnCanvas() const {
    return UILayout::Of(gameObject()).onCanvas;
}
Canvas* RectTransform::rootCanvas() const {
    return UILayout::Of(gameObject()).root;
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screen) const {
    const UILayout l = UILayout::Of(gameObject());
    if (!l.onCanvas || l.scale.x == 0.f || l.scale.y == 0.f) return {};
    return {(screen.x - l.origin.x) / l.scale.x, (screen.y - l.origin.y) / l.scale.y};
}

Vector2 RectTransform::LocalToScreenPoint(Vector2 local) const {
    const UILayout l = UILayout::Of(gameObject());
    return l.onCanvas ? l.origin + Mul(l.scale, local) : Vector2{};
}

void RectTransform::GetWorldCorners(Vector3 (&corners)[4]) const {
    const UILayout l = UILayout::Of(gameObject());
    if (!l.onCanvas) {
        for (Vector3& c : corners)
            c = Vector3{};
        return;
    }
    const Rect r = rect();
    const Vector2 local[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    const Canvas* root = l.root;
    // An overlay canvas uses no camera and its corners are returned as screen pixels with z 0; the
    // same happens when no camera is found.
    const Camera* camera = root && root->renderMode != Canvas::RenderMode::ScreenSpaceOverlay ? root->EffectiveCamera() : nullptr;
    for (int i = 0; i < 4; ++i) {
        const Vector2 screen = l.origin + Mul(l.scale, local[i]);
        corners[i] = camera ? camera->ScreenToWorldPoint(Vector3{screen.x, screen.y, root->planeDistance})
                            : Vector3{screen.x, screen.y, 0.f};
    }
}

// Inverts the size rule of UILayout::Child, where size is the anchor span plus sizeDelta. Anchors
// 0 to 1 in a parent 800 wide need sizeDelta.x = 300 - 800 = -500 for a width of 300; with
// coinciding anchors sizeDelta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Vector2 parentSize;
    if (GameObject* p = gameObject().parent()) {
        const UILayout pl = UILayout::Of(*p);
        if (pl.onCanvas) parentSize = pl.rect.size();
    }
    if (axis == Axis::Horizontal)
        sizeDelta.x = size - parentSize.x * (anchorMax.x - anchorMin.x);
    else
        sizeDelta.y = size - parentSize.y * (anchorMax.y - anchorMin.y);
}

void RectTransform::CopyPlacementFrom(const Transform& other) {
    // The rect fields stay as they are: the content loader sets them before the RectTransform
    // takes the place of the plain Transform, and they are what places a UI object.
    Transform::CopyPlacementFrom(other);
    // The copied local position did not come from SyncLayout; with the flag left set, the next
    // pass would add the difference to anchoredPosition.
    synced_ = false;
}

void RectTransform::SyncLayout() {
    // Parents come before their children in hierarchy order, so each child is placed under a
    // parent whose layout is already known; the cache keeps the pass linear in the UI's size. It
    // lives in a stack buffer (the heap only past that): the pass runs twice a frame.
    alignas(std::max_align_t) std::byte buffer[16384];
    std::pmr::monotonic_buffer_resource arena(buffer, sizeof buffer);
    std::pmr::unordered_map<const GameObject*, UILayout> layouts(&arena);
    layouts.reserve(64);
    for (RectTransform* rt : FindObjectsOfType<RectTransform>(true)) {
        if (rt->IsPendingDestroy()) continue;
        GameObject& go = rt->gameObject();
        const GameObject* parentObject = go.parent();
        const auto cached = parentObject ? layouts.find(parentObject) : layouts.end();
        if (Canvas* canvas = go.GetComponent<Canvas>()) {
            const bool underCanvas = cached != layouts.end() && cached->second.onCanvas;
            if (!underCanvas && IsRootCanvasObject(go)) {
                layouts[&go] = UILayout::OfRootCanvas(*canvas);
                // OfRootCanvas reads a world-space canvas's position and scale from its Transform,
                // so the pass must not overwrite them.
                if (canvas->renderMode == Canvas::RenderMode::WorldSpace) continue;
                const float s = canvas->scaleFactor();
                const Vector3 p = rt->position();
                // With the canvas at the screen centre and scaled by s, unrotated UI gets world
                // positions in pixels: on a 1920 x 1080 screen at s = 2, a child at local (100, 0)
                // lies at (1160, 540).
                rt->SetPosition({ScreenW() / 2.f, ScreenH() / 2.f, p.z});
                rt->SetLocalScale({s, s, 1.f});
                continue;
            }
        }
        if (parentObject == nullptr) continue;
        // Taken as a copy because the insertion below may rehash the map and invalidate `cached`.
        // A parent missing from the cache is worked out by walking up.
        const UILayout parent = cached != layouts.end() ? cached->second : UILayout::Of(*parentObject);
        if (!parent.onCanvas) continue;
        // Code moved the Transform since the last sync: that move is a move of the anchored position.
        const Vector3 local = rt->localPosition();
        // With unchanged anchors, a script moving the object from the synced (0, 0) to (30, 0)
        // adds 30 to anchoredPosition.x, and the layout then puts it at 30 again. Before the first
        // sync there is nothing to compare with, and the rect fields alone decide.
        if (rt->synced_ && !(local == rt->syncedLocalPosition_)) {
            rt->anchoredPosition += Vector2(local - rt->syncedLocalPosition_);
        }
        const UILayout self = UILayout::Child(parent, *rt);
        layouts[&go] = self;
        const Vector3 placed{self.pivotInParent.x, self.pivotInParent.y, local.z};
        rt->SetLocalPosition(placed);
        // Must equal what was just written, or the next pass would take its own placement for a
        // move by code.
        rt->syncedLocalPosition_ = placed;
        rt->synced_ = true;
    }
}

// ---- Canvas, CanvasScaler ----

bool Canvas::isRootCanvas() const {
    return IsRootCanvasObject(gameObject());
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
        if (Canvas* c = p->GetComponent<Canvas>()) root = c;
    }
    return root;
}

float Canvas::scaleFactor() const {
    const Canvas* root = const_cast<Canvas*>(this)->rootCanvas();
    const CanvasScaler* scaler = root->GetComponent<CanvasScaler>();
    if (scaler == nullptr || !scaler->enabled()) return 1.f;
    // A zero or negative factor would fold the canvas to nothing or flip it; keep it usable.
    return std::max(scaler->ScaleFor(ScreenW(), ScreenH()), 1e-4f);
}

int Canvas::effectiveSortingOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    // The nearest canvas above that overrides sorting or is the root decides; nested canvases in
    // between without an override are passed over.
    for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
        if (const Canvas* c = p->GetComponent<Canvas>()) {
            if (c->overrideSorting || c->isRootCanvas()) return c->sortingOrder;
        }
    }
    return sortingOrder;
}

Camera* Canvas::EffectiveCamera() const {
    if (Camera* c = worldCamera.Get()) return c;
    return Camera::main();
}

float CanvasScaler::ScaleFor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    if (referenceResolution.x <= 0.f || referenceResolution.y <= 0.f) return 1.f;
    // Blending the logarithms keeps the scale symmetric: halfway between a 2x and a 0.5x fit is 1x.
    const float logW = std::log2(screenWidth / referenceResolution.x);
    const float logH = std::log2(screenHeight / referenceResolution.y);
    // matchWidthOrHeight 0 follows the width and 1 the height. A 1600 x 600 screen against 800 x
    // 600 gives logarithms 1 and 0, so 0.5 yields 2^0.5, about 1.41.
    return std::exp2(Mathf::Lerp(logW, logH, matchWidthOrHeight));
}

// ---- CanvasGroup ----

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject& object) {
    // Walks from the object to the top. Alphas multiply, so two groups of 0.5 contribute a factor
    // of 0.25; one group can switch a flag off and none above can switch it back on.
    // notInteractable and notBlocking keep the nearest group responsible.
    Effect e;
    for (const GameObject* go = &object; go; go = go->parent()) {
        bool stop = false;
        for (const CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            e.alpha *= g->alpha;
            if (!g->interactable) {
                e.interactable = false;
                if (!e.notInteractable) e.notInteractable = g;
            }
            if (!g->blocksRaycasts) {
                e.blocksRaycasts = false;
                if (!e.notBlocking) e.notBlocking = g;
            }
            // The walk stops only after the groups on this object have been counted, so
            // ignoreParentGroups cuts off the ancestors and not its neighbours on the same object.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return e;
}

// ---- Graphic ----

bool Graphic::IsRaycastable() const {
    if (!raycastTarget || id().IsNull() || !isActiveAndEnabled() || IsPendingDestroy()) return false;
    // Every canvas on the way up must be switched on; the top one must be a root canvas.
    bool sawCanvas = false;
    for (const GameObject* go = &gameObject(); go; go = go->parent()) {
        if (const Canvas* c = go->GetComponent<Canvas>()) {
            if (!c->enabled()) return false;
            sawCanvas = true;
        }
    }
    if (!sawCanvas || !CanvasGroup::EffectOn(gameObject()).blocksRaycasts) return false;
    const Rect r = ScreenRect();
    return r.width > 0.f && r.height > 0.f;
}

Rect Graphic::ScreenRect() const {
    return UILayout::Of(gameObject()).Screen();
}

bool RawImage::HasTextureObject() const {
    return textureObject && !textureObject->IsDestroyed();
}

float Graphic::EffectiveAlpha() const {
    return color.a * CanvasGroup::EffectOn(gameObject()).alpha;
}

// ---- Text ----

int Text::LineCountIn(std::string_view text, int fontSize, float width) {
    const float narrow = 0.5f * static_cast<float>(fontSize);
    const float wide = static_cast<float>(fontSize);
    // A hair of slack so a line that fits exactly is not pushed over by rounding.
    const float limit = width + 1e-3f;
    const bool wraps = width > 0.f;
    int lines = 1;
    float x = 0.f;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\n') {
            ++lines;
            x = 0.f;
            ++i;
            continue;
        }
        if (c == '\r') {
            ++i;
            continue;
        }
        if (c == ' ') {
            x += narrow;
            ++i;
            continue;
        }
        // The next unbreakable piece: a run of characters below U+0800 up to a space or line
        // break, or one code point from U+0800 up.
        float pieceWidth = 0.f;
        std::size_t end = i;
        const text::CodePoint first = text::DecodeAt(text, i);
        if (first.valid && first.value >= 0x800) {
            pieceWidth = wide;
            end = i + first.bytes;
        } else {
            while (end < text.size() && text[end] != ' ' && text[end] != '\n' && text[end] != '\r') {
                const text::CodePoint cp = text::DecodeAt(text, end);
                if (cp.valid && cp.value >= 0x800) break;
                pieceWidth += cp.value < 0x80 ? narrow : wide;
                end += cp.bytes;
            }
        }
        if (wraps && x > 0.f && x + pieceWidth > limit) {
            ++lines;
            x = 0.f;
        }
        if (!wraps || pieceWidth <= limit) {
            x += pieceWidth;
        } else {
            // A piece wider than a whole line is broken between characters. At fontSize 20 and
            // width 30, "abcdefg" splits into 3, 3 and 1 characters, three lines. The x > 0 test
            // lets a line take at least one character however narrow it is.
            for (std::size_t at = i; at < end;) {
                const text::CodePoint cp = text::DecodeAt(text, at);
                const float w = cp.valid && cp.value >= 0x80 ? wide : narrow;
                if (x > 0.f && x + w > limit) {
                    ++lines;
                    x = 0.f;
                }
                x += w;
                at += cp.bytes;
            }
        }
        i = end;
    }
    return lines;
}

int Text::LineCount() const {
    const auto* rt = dynamic_cast<const RectTransform*>(&transform());
    return LineCountIn(text, fontSize, rt ? rt->rect().width : 0.f);
}

// ---- Slider ----

float Slider::Constrain(float v) const {
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    // std::clamp would hand NaN back, since its comparisons are false, so NaN becomes the lower
    // bound first.
    if (std::isnan(v)) v = lo;
    v = std::clamp(v, lo, hi);
    // Rounding may leave the range: in 0.5 to 3.7 the value 3.7 rounds to 4, and the second clamp,
    // between 1 and 3, brings it to 3. The inner max keeps the upper bound from falling below the
    // lower one, which std::clamp requires.
    return wholeNumbers ? std::clamp(std::round(v), std::ceil(lo), std::max(std::ceil(lo), std::floor(hi))) : v;
}

void Slider::SetValue(float v) {
    const float before = value();
    value_ = Constrain(v);
    if (value_ != before) onValueChanged.Invoke();
}

float Slider::normalizedValue() const {
    // With minValue above maxValue the span and the numerator are both negative, so the result
    // still runs from 0 at minValue to 1 at maxValue: 10 to 0 at value 8 gives -2 / -10 = 0.2.
    const float span = maxValue - minValue;
    if (span == 0.f) return 0.f;
    return (value() - minValue) / span;
}

bool Slider::IsInteractable() const {
    return interactable && CanvasGroup::EffectOn(gameObject()).interactable;
}

// ---- Toggle, Dropdown, InputField ----

void Toggle::SetIsOn(bool on) {
    if (isOn_ == on) return;
    // Stored before the event, so listeners read the new state, and one that sets the same value
    // again stops at the check above.
    isOn_ = on;
    onValueChanged.Invoke();
}

bool Toggle::IsInteractable() const {
    return interactable && CanvasGroup::EffectOn(gameObject()).interactable;
}

void Toggle::OnPointerClick(const PointerEventData& event) {
    (void)event;
    if (gameObject().activeInHierarchy() && isActiveAndEnabled() && IsInteractable()) SetIsOn(!isOn_);
}

int Dropdown::value() const {
    if (options.empty()) return 0;
    // Clamped on reading too, as options may have shrunk since: a stored 4 with two options left
    // reads as 1.
    return std::clamp(value_, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::SetValue(int v) {
    const int before = value();
    SetValueWithoutNotify(v);
    if (value() != before) onValueChanged.Invoke();
}

void Dropdown::SetValueWithoutNotify(int v) {
    value_ = options.empty() ? 0 : std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    RefreshShownValue();
}

// Editing `options` directly does not touch the caption, so this has to be called afterwards.
void Dropdown::RefreshShownValue() {
    Text* caption = captionText.Get();
    if (!caption) return;
    caption->text = options.empty() ? std::string() : options[static_cast<std::size_t>(value())];
}

void InputField::SetText(const std::string& text) {
    const bool changed = text != text_;
    SetTextWithoutNotify(text);
    if (changed) onValueChanged.Invoke();
}

void InputField::SetTextWithoutNotify(const std::string& text) {
    text_ = text;
    if (Text* label = textComponent.Get()) label->text = text_;
}

// ---- Button ----

Graphic* Button::graphic() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

bool Button::IsInteractable() const {
    return interactable && CanvasGroup::EffectOn(gameObject()).interactable;
}

// An empty text means clickable, and Click and UI::Click rely on that. The first reason found
// wins, the button's own state before the canvas groups around it.
std::string Button::WhyNotClickable() const {
    const std::string path = "'" + gameObject().Path() + "'";
    if (!gameObject().activeInHierarchy()) return path + " is not active";
    if (!enabled()) return path + " has its Button disabled";
    if (!interactable) return path + " is not interactable";
    const CanvasGroup::Effect groups = CanvasGroup::EffectOn(gameObject());
    if (!groups.interactable) {
        return path + " is not interactable (canvas group on '" + groups.notInteractable->gameObject().Path() + "')";
    }
    if (!groups.blocksRaycasts) {
        return path + " is blocked by the canvas group on '" + groups.notBlocking->gameObject().Path() + "'";
    }
    return {};
}

bool Button::Click() {
    if (!WhyNotClickable().empty()) return false;
    onClick.Invoke();
    return true;
}

void Button::OnPointerClick(const PointerEventData& event) {
    (void)event;
    Click();
}

// ---- VerticalLayoutGroup ----

int VerticalLayoutGroup::ActiveChildCount() const {
    int n = 0;
    const Transform& own = transform();
    for (int i = 0; i < own.childCount(); ++i)
        if (own.GetChild(i)->gameObject().activeInHierarchy()) ++n;
    return n;
}

void VerticalLayoutGroup::ApplyLayout() {
    const Transform& own = transform();
    float y = static_cast<float>(padding.top);
    // The children hang from the parent's top centre, so unequal side paddings shift them by half
    // their difference: left 20 and right 0 give 10.
    const float x = 0.5f * static_cast<float>(padding.left - padding.right);
    for (int i = 0; i < own.childCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(own.GetChild(i));
        if (!child || !child->gameObject().activeInHierarchy()) continue;
        child->anchorMin = Vector2{0.5f, 1.f};
        child->anchorMax = Vector2{0.5f, 1.f};
        child->pivot = Vector2{0.5f, 1.f};
        // y counts down from the top edge, hence the minus. With padding.top 10, spacing 5 and
        // heights 40 and 30, the children sit at -10 and -55.
        child->anchoredPosition = Vector2{x, -y};
        y += child->sizeDelta.y + spacing;
    }
}

// ---- UI ----

std::string UI::CoveredBy(const Button& button) {
    const Graphic* own = button.graphic();
    // Without a raycastable graphic of its own the front hit may lie behind the button.
    if (!own || !own->IsRaycastable()) return {};
    const Rect area = own->ScreenRect();
    if (area.width <= 0.f || area.height <= 0.f) return {};
    const Vector2 centre{area.x + 0.5f * area.width, area.y + 0.5f * area.height};
    GameObject* front = EventSystem::FrontObjectAt(centre);
    if (!front) return {};
    // A hit on the button or on a descendant, such as its label, counts as the button itself.
    for (const GameObject* at = front; at; at = at->parent())
        if (at == &button.gameObject()) return {};
    return "'" + button.gameObject().Path() + "' is covered by '" + front->Path() + "'";
}

ClickResult UI::Click(std::string_view path) {
    const std::string quoted = "'" + std::string(path) + "'";
    GameObject* go = GameObject::FindByPath(path, true);
    if (go == nullptr) return {false, "no object " + quoted};
    Button* button = go->GetComponent<Button>();
    if (button == nullptr) return {false, quoted + " has no Button"};
    std::string why = button->WhyNotClickable();
    if (!why.empty()) return {false, why};
    why = CoveredBy(*button);
    if (!why.empty()) return {false, why};
    // Listeners may destroy the button, so after this call only `quoted` is used.
    button->Click();
    return {true, "clicked " + quoted};
}

} // namespace engine
