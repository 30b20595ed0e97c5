#pragma once
// UI widgets as state: rectangles laid out on a canvas, with colours, sprites and texts, canvas
// groups, and buttons. Nothing is drawn; every widget has a screen rectangle (pixels, origin
// bottom-left) that the pointer tests, the host's screen and the read-back use.
//
// Layout. A RectTransform (the Transform of a UI object) is placed in its parent's rectangle: its
// anchors are fractions of the parent's rectangle, its pivot a fraction of its own, and
// anchoredPosition moves the pivot away from the anchors' reference point; its size is the anchors'
// span plus sizeDelta. The chain ends at a root Canvas (one without a canvas above it), whose
// rectangle is the screen divided by the canvas's scale factor (from its CanvasScaler). Local
// scales along the chain scale a widget around its pivot; rotation is not applied to rectangles.
// A widget with no root canvas above it has an empty screen rectangle.
//
// The Transform positions of UI objects follow the layout: each frame (Input and AfterUpdate
// stages, and on SyncLayout) every RectTransform's local position is set to its pivot in the parent's
// rectangle, and a root overlay canvas sits at the screen centre with its scale factor as local
// scale, so world positions of UI objects are screen pixels. Code that moves a UI object through
// its Transform moves its anchoredPosition by the same amount at the next sync.

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Reflect.h"
#include "platform/Transform.h"
#include "platform/UIEvents.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Canvas;
class Camera;
class Sprite;
class Texture;

class RectTransform : public Transform {
  public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.f, 100.f};
    Vector2 pivot{0.5f, 0.5f};

    template <class V> void Reflect(V& v) {
        v.Field("anchorMin", anchorMin);
        v.Field("anchorMax", anchorMax);
        v.Field("anchoredPosition", anchoredPosition);
        v.Field("sizeDelta", sizeDelta);
        v.Field("pivot", pivot);
    }

    enum class Axis {
        Horizontal,
        Vertical
    };

    /// The rectangle in its own units, relative to the pivot (x, y is the bottom-left corner).
    Rect rect() const;
    /// The rectangle on the screen, pixels; empty when no root canvas is above.
    Rect ScreenRect() const;
    /// Under a root canvas (directly or through RectTransforms).
    bool IsOnCanvas() const;
    /// The root canvas above (or on) this object, or null.
    Canvas* rootCanvas() const;

    /// A screen point in this rectangle's own units, relative to the pivot (the inverse of
    /// LocalToScreenPoint); (0, 0) when not on a canvas.
    Vector2 ScreenToLocalPoint(Vector2 screen) const;
    Vector2 LocalToScreenPoint(Vector2 local) const;
    /// The rectangle's four corners in the world: bottom-left, top-left, top-right, bottom-right.
    /// Under an overlay canvas world positions are screen pixels (z 0); under a camera or
    /// world-space canvas the screen corners are taken into the world through the canvas's camera
    /// at its plane distance. All four are (0, 0, 0) when not on a canvas.
    void GetWorldCorners(Vector3 (&corners)[4]) const;
    /// Sets the size along one axis keeping the anchors (changes sizeDelta).
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    /// Starts from a plain Transform's scale and rotation; the rect fields keep their values and
    /// the next layout sync places the object by them.
    void CopyPlacementFrom(const Transform& other) override;

    /// Brings every UI object's Transform in line with the layout (see the banner).
    static void SyncLayout();

  private:
    friend struct UILayout;
    Vector3 syncedLocalPosition_{};
    bool synced_ = false;
};

/// The root of a UI tree. A root canvas covers the screen; nested canvases only lay out.
class Canvas : public Behaviour {
  public:
    enum class RenderMode {
        ScreenSpaceOverlay,
        ScreenSpaceCamera,
        WorldSpace
    };
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;         ///< higher draws (and takes the pointer) in front
    bool overrideSorting = false; ///< a nested canvas with its own sortingOrder
    Ref<Camera> worldCamera;      ///< screen-space-camera and world-space canvases; main camera when unset
    float planeDistance = 100.f;

    template <class V> void Reflect(V& v) {
        v.Field("renderMode", renderMode);
        v.Field("sortingOrder", sortingOrder);
        v.Field("overrideSorting", overrideSorting);
        v.Field("worldCamera", worldCamera);
        v.Field("planeDistance", planeDistance);
    }

    /// No canvas above it.
    bool isRootCanvas() const;
    Canvas* rootCanvas();
    /// Pixels per canvas unit, from the root's CanvasScaler (1 without one).
    float scaleFactor() const;
    /// The sorting order that applies to widgets under this canvas.
    int effectiveSortingOrder() const;
    /// The camera used by camera and world-space canvases (worldCamera, else the main camera).
    Camera* EffectiveCamera() const;
};

/// Scales a root canvas to the screen.
class CanvasScaler : public Behaviour {
  public:
    enum class ScaleMode {
        ConstantPixelSize,
        ScaleWithScreenSize
    };
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.f;                   ///< constant pixel size
    Vector2 referenceResolution{800.f, 600.f}; ///< scale with screen size
    float matchWidthOrHeight = 0.f;            ///< 0 matches the width, 1 the height (geometric blend between)

    template <class V> void Reflect(V& v) {
        v.Field("uiScaleMode", uiScaleMode);
        v.Field("scaleFactor", scaleFactor);
        v.Field("referenceResolution", referenceResolution);
        v.Field("matchWidthOrHeight", matchWidthOrHeight);
    }

    /// The scale for a screen of this size.
    float ScaleFor(float screenWidth, float screenHeight) const;
};

/// Fades and gates a subtree: alpha, interactable and blocksRaycasts multiply (and, and) down the
/// hierarchy until a group that ignores its parents.
class CanvasGroup : public Behaviour {
  public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    template <class V> void Reflect(V& v) {
        v.Field("alpha", alpha);
        v.Field("interactable", interactable);
        v.Field("blocksRaycasts", blocksRaycasts);
        v.Field("ignoreParentGroups", ignoreParentGroups);
    }

    /// What the groups above (and on) an object add up to.
    struct Effect {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
        const CanvasGroup* notInteractable = nullptr; ///< the nearest group that turns interaction off
        const CanvasGroup* notBlocking = nullptr;     ///< the nearest group that lets the pointer through
    };
    static Effect EffectOn(const GameObject& object);
};

/// Something drawn in a rectangle; the pointer hits it when raycastTarget is set.
class Graphic : public Behaviour {
  public:
    Color color = Color::white();
    bool raycastTarget = true;
    bool maskable = true; ///< whether masks may clip it; state only, nothing clips in this engine

    /// Active and enabled, raycastTarget, under an enabled root canvas, and every canvas group
    /// above blocks raycasts.
    bool IsRaycastable() const;
    Rect ScreenRect() const;
    /// The colour's alpha times the canvas groups' alpha.
    float EffectiveAlpha() const;
};

class Image : public Graphic {
  public:
    std::string sprite; ///< resource path of the sprite ("" = none, a plain coloured rectangle)
    float fillAmount = 1.f;
    bool preserveAspect = false;
    /// A sprite made at run time (a loaded photo); shown instead of `sprite` when set.
    std::shared_ptr<Sprite> spriteObject;
    /// Shown instead of both when set.
    std::shared_ptr<Sprite> overrideSprite;

    template <class V> void Reflect(V& v) {
        v.Field("color", color);
        v.Field("raycastTarget", raycastTarget);
        v.Field("sprite", sprite);
        v.Field("fillAmount", fillAmount);
        v.Field("preserveAspect", preserveAspect);
    }
};

/// A texture shown in a rectangle: the part of it inside uvRect (fractions of the texture, (0, 0)
/// bottom-left) stretched over the widget's rect. Content names a texture by resource path; code
/// shows one made at run time (a photo, a render texture) through textureObject, which wins.
class RawImage : public Graphic {
  public:
    std::string texture;                    ///< resource path of the texture ("" = none)
    Rect uvRect{0.f, 0.f, 1.f, 1.f};        ///< the part of the texture shown
    std::shared_ptr<Texture> textureObject; ///< a texture made at run time; shown instead of `texture`

    template <class V> void Reflect(V& v) {
        v.Field("color", color);
        v.Field("raycastTarget", raycastTarget);
        v.Field("texture", texture);
        v.Field("uvRect", uvRect);
    }

    /// A run-time texture is set and not destroyed.
    bool HasTextureObject() const;
};

/// A text label. Its line count is measured with a fixed per-character width, not a font: an ASCII
/// character is fontSize x 0.5 wide, any other code point fontSize. A line ends at each "\n" and
/// wraps where the next word would pass the rect's width; a line may break at a space and before or
/// after a code point from U+0800 up (kana, CJK, Hangul), and a word wider than the rect breaks
/// between its characters. Spaces at a line's end never start a new line. Markup such as "<size>"
/// is measured as plain characters. lineSpacing is kept as state; it changes no count.
class Text : public Graphic {
  public:
    std::string text;
    std::string font; ///< font name ("" = the default font)
    int fontSize = 14;
    float lineSpacing = 1.f;

    template <class V> void Reflect(V& v) {
        v.Field("color", color);
        v.Field("raycastTarget", raycastTarget);
        v.Field("text", text);
        v.Field("font", font);
        v.Field("fontSize", fontSize);
        v.Field("lineSpacing", lineSpacing);
    }

    /// The lines the text takes in the label's rect width (see the banner); an empty text is one
    /// line. Without a RectTransform, or with a width of 0 or less, only "\n" breaks lines.
    int LineCount() const;
    /// The same measure for any text, font size and width.
    static int LineCountIn(std::string_view text, int fontSize, float width);
};

/// A value between minValue and maxValue as UI state. The value reads clamped to the range (and
/// rounded with wholeNumbers) whatever content or code stored; SetValue raises onValueChanged when
/// the value changes. The handle is not dragged: the host and code set the value.
class Slider : public Behaviour {
  public:
    float minValue = 0.f;
    float maxValue = 1.f;
    bool wholeNumbers = false;
    bool interactable = true;
    Event onValueChanged;

    template <class V> void Reflect(V& v) {
        v.Field("interactable", interactable);
        v.Field("minValue", minValue);
        v.Field("maxValue", maxValue);
        v.Field("wholeNumbers", wholeNumbers);
        v.Field("value", value_);
        v.Field("onValueChanged", onValueChanged);
    }
    template <class M> static void ReflectMethods(M& m) { m.Method("SetValue", &Slider::SetValue); }

    float value() const { return Constrain(value_); }
    /// Stores `v` clamped (and rounded); raises onValueChanged when that changes the value.
    void SetValue(float v);
    /// Stores `v` clamped (and rounded) without raising onValueChanged.
    void SetValueWithoutNotify(float v) { value_ = Constrain(v); }
    /// The value as a fraction of the range (0 for an empty range).
    float normalizedValue() const;
    /// interactable and no canvas group above turns interaction off.
    bool IsInteractable() const;

  private:
    float Constrain(float v) const;
    float value_ = 0.f;
};

// Value widgets (Slider, Toggle, Dropdown, InputField) share one rule: the plain setter is what
// the player does and raises onValueChanged when the value changes; the ...WithoutNotify setter is
// what code does to show a stored value (a page's Open) and raises nothing.

/// An on/off switch. A click flips it (the player's change).
class Toggle : public Behaviour, public PointerClickHandler {
  public:
    bool interactable = true;
    Event onValueChanged;

    template <class V> void Reflect(V& v) {
        v.Field("interactable", interactable);
        v.Field("isOn", isOn_);
        v.Field("onValueChanged", onValueChanged);
    }
    template <class M> static void ReflectMethods(M& m) { m.Method("SetIsOn", &Toggle::SetIsOn); }

    bool isOn() const { return isOn_; }
    /// Stores the state; raises onValueChanged when it changes.
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on) { isOn_ = on; }
    /// interactable and no canvas group above turns interaction off.
    bool IsInteractable() const;
    /// Flips the state when active and interactable.
    void OnPointerClick(const PointerEventData& event) override;

  private:
    bool isOn_ = false;
};

/// A choice among option texts. The value reads clamped to the options (0 with none); the caption
/// label shows the chosen option after RefreshShownValue (and after every SetValue). The list is
/// not drawn: the host and code choose.
class Dropdown : public Behaviour {
  public:
    bool interactable = true;
    std::vector<std::string> options;
    Ref<Text> captionText; ///< shows the chosen option
    Event onValueChanged;

    template <class V> void Reflect(V& v) {
        v.Field("interactable", interactable);
        v.Field("options", options);
        v.Field("value", value_);
        v.Field("captionText", captionText);
        v.Field("onValueChanged", onValueChanged);
    }
    template <class M> static void ReflectMethods(M& m) { m.Method("SetValue", &Dropdown::SetValue); }

    int value() const;
    /// Stores the choice clamped to the options; raises onValueChanged when that changes it.
    void SetValue(int value);
    void SetValueWithoutNotify(int value);
    /// Writes the chosen option into the caption label.
    void RefreshShownValue();

  private:
    int value_ = 0;
};

/// A line of editable text, shown through its text label. Typing is not simulated: the host and
/// code set the text. onEndEdit is raised by EndEdit (the player leaving the field).
class InputField : public Behaviour {
  public:
    bool interactable = true;
    Ref<Text> textComponent; ///< shows the text
    Event onValueChanged;
    Event onEndEdit;

    template <class V> void Reflect(V& v) {
        v.Field("interactable", interactable);
        v.Field("text", text_);
        v.Field("textComponent", textComponent);
        v.Field("onValueChanged", onValueChanged);
        v.Field("onEndEdit", onEndEdit);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("SetText", &InputField::SetText);
        m.Method("EndEdit", &InputField::EndEdit);
    }

    const std::string& text() const { return text_; }
    /// Stores the text and shows it; raises onValueChanged when it changes.
    void SetText(const std::string& text);
    void SetTextWithoutNotify(const std::string& text);
    void EndEdit() { onEndEdit.Invoke(); }

  private:
    std::string text_;
};

/// A clickable widget. Its hit area is its target graphic (by default the Graphic on its object).
class Button : public Behaviour, public PointerClickHandler {
  public:
    bool interactable = true;
    Ref<Graphic> targetGraphic; ///< null: the Graphic on the same object
    Event onClick;

    template <class V> void Reflect(V& v) {
        v.Field("interactable", interactable);
        v.Field("targetGraphic", targetGraphic);
        v.Field("onClick", onClick);
    }
    template <class M> static void ReflectMethods(M& m) { m.Method("Click", &Button::ClickVoid); }

    /// interactable, enabled and no canvas group above turns interaction off.
    bool IsInteractable() const;
    /// "" when a click would run onClick; otherwise why not ("'Shop/Buy' is not interactable").
    std::string WhyNotClickable() const;
    /// Runs onClick when active in the hierarchy, interactable and not blocked by a canvas group;
    /// returns whether it ran.
    bool Click();
    Graphic* graphic() const;
    /// A pointer click: the same as Click().
    void OnPointerClick(const PointerEventData& event) override;

  private:
    void ClickVoid() { Click(); }
};

/// Insets of a layout group's content, in canvas units.
struct RectOffset {
    static constexpr RecordInfo kRecord{"RectOffset", RecordKind::Struct};
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;

    template <class V> void Reflect(V& v) {
        v.Field("left", left);
        v.Field("right", right);
        v.Field("top", top);
        v.Field("bottom", bottom);
    }
};

/// Stacks the active children of its object in a column, top down: the first child's top edge
/// stands padding.top below the group's top, each next one `spacing` below the one above (a
/// negative spacing overlaps them), horizontally centred between the left and right insets. Each
/// child is anchored and pivoted at its top centre; its own height (sizeDelta.y) is kept. The
/// column is laid out at every LateUpdate and on ApplyLayout; children's scale does not change
/// the step. No child size control, no alignment other than top centre.
class VerticalLayoutGroup : public Behaviour {
  public:
    RectOffset padding;
    float spacing = 0.f;

    template <class V> void Reflect(V& v) {
        v.Field("padding", padding);
        v.Field("spacing", spacing);
    }

    /// Places the active children now.
    void ApplyLayout();
    /// The number of children active in the hierarchy.
    int ActiveChildCount() const;

    void LateUpdate() override { ApplyLayout(); }
};

/// What UI::Click reports.
struct ClickResult {
    bool ok = false;
    std::string message; ///< what happened, or why nothing did
};

class UI {
  public:
    /// Clicks the Button of the object at `path` (as GameObject::FindByPath reads it, inactive
    /// objects included so the message can say so). A button whose centre is covered by a
    /// raycastable graphic that is not part of the button (the fade overlay, a page above it) is
    /// refused, naming what covers it.
    static ClickResult Click(std::string_view path);
    /// "" when the front raycast hit at the centre of the button's hit area is the button's own
    /// graphic or one of its children (or nothing is hit at all, for a button with no graphic on a
    /// canvas); otherwise "'<button>' is covered by '<object>'".
    static std::string CoveredBy(const Button& button);
};

} // namespace engine

NIBU_REFLECT_ENUM(engine::Canvas::RenderMode, "Canvas+RenderMode",
                  {"ScreenSpaceOverlay", engine::Canvas::RenderMode::ScreenSpaceOverlay},
                  {"ScreenSpaceCamera", engine::Canvas::RenderMode::ScreenSpaceCamera},
                  {"WorldSpace", engine::Canvas::RenderMode::WorldSpace});
NIBU_REFLECT_ENUM(engine::CanvasScaler::ScaleMode, "CanvasScaler+ScaleMode",
                  {"ConstantPixelSize", engine::CanvasScaler::ScaleMode::ConstantPixelSize},
                  {"ScaleWithScreenSize", engine::CanvasScaler::ScaleMode::ScaleWithScreenSize});
