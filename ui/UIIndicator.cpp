/*
 * Binds markers to pooled icons. Load takes a free icon of the marker's type, or clones a template
 * listed by the UIController, then marks it inUse, places it and sets its tap; Unload hands it
 * back. Each icon type has one static pool shared by its markers, and the derived Load methods add
 * symbol, angle and travel data after the base has bound an icon. GetData runs the other way,
 * copying an already placed icon's settings into the marker.
 */
#include "ui/UIIndicator.h"

#include "economy/GachaIcon.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Statics.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "ui/TravelIcon.h"
#include "ui/TravelIndicator.h"
#include "ui/UIController.h"
#include "ui/UIIcon.h"
#include "ui/UIWorldItem.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>

NIBU_COMPONENT(UIIndicator);
NIBU_COMPONENT(BasicIndicator);
NIBU_COMPONENT(TravelIndicator);

// The base marker binds nothing.
void UIIndicator::UpdateCache() {}

void UIIndicator::Load() {}

void UIIndicator::Unload() {}

// ---- pools ----

namespace {

/// Whether a template's root carries a component of `iconType`.
bool TemplateCarries(const engine::Template& source, std::string_view iconType) {
    // The template's JSON is read directly, so no clone is needed to learn its type. Content that
    // is missing or has another shape counts as no match, and the search moves on to the next
    // template.
    const std::shared_ptr<const engine::ContentJson> json = engine::Resources::LoadJson(source.path);
    if (!json || !json->is_object()) return false;
    const auto root = json->find("template");
    if (root == json->end() || !root->is_object()) return false;
    const auto components = root->find("components");
    if (components == root->end() || !components->is_array()) return false;
    // Only the root object's components are compared, by exact type name; a type found only on a
    // child does not match.
    for (const engine::ContentJson& component : *components) {
        if (!component.is_object()) continue;
        const auto type = component.find("type");
        if (type != component.end() && type->is_string() && type->get<std::string>() == iconType) return true;
    }
    return false;
}

} // namespace

// Returns the earliest usable entry without claiming it. The caller must set inUse, or the next
// call returns the same icon.
template <class T> T* indicator_detail::FirstFree(const Pool& pool) {
    for (const engine::Ref<UIIcon>& entry : pool) {
        // An icon destroyed with its scene reads as null, or is still waiting for the end of the frame.
        UIIcon* pooled = entry.Get();
        if (!pooled || pooled->IsPendingDestroy() || pooled->gameObject().IsPendingDestroy()) continue;
        T* typed = dynamic_cast<T*>(pooled);
        if (typed && !typed->inUse) return typed;
    }
    return nullptr;
}

// The template body lives in this source file, so each icon type used from elsewhere needs its
// explicit instantiation here.
template BasicIcon* indicator_detail::FirstFree<BasicIcon>(const indicator_detail::Pool&);
template TravelIcon* indicator_detail::FirstFree<TravelIcon>(const indicator_detail::Pool&);
template GachaIcon* indicator_detail::FirstFree<GachaIcon>(const indicator_detail::Pool&);

UIIcon* indicator_detail::Clone(Pool& pool, const engine::Template& source, const std::string& who) {
    // Stays null when there is no controller or no worldUI canvas; the clone is then made without
    // a parent.
    engine::Ref<engine::GameObject> parent;
    if (const UIController* ui = UIController::instance)
        if (engine::Canvas* worldUI = ui->worldUI.Get()) parent = &worldUI->gameObject();
    const engine::Ref<engine::GameObject> clone = engine::Instantiate(source, parent);
    engine::GameObject* made = clone.Get();
    UIIcon* icon = made ? made->GetComponent<UIIcon>() : nullptr;
    // A clone without a UIIcon is destroyed here, as it never enters the pool and nothing else
    // would keep track of it.
    if (!icon) {
        engine::Log::Error(who + ": the template '" + source.path + "' did not make an icon");
        if (made) engine::Object::Destroy(made);
        return nullptr;
    }
    pool.emplace_back(icon);
    return icon;
}

UIIcon* indicator_detail::AddGeneric(Pool& pool, std::string_view iconType, const UIIndicator& marker) {
    const UIController* ui = UIController::instance;
    const std::string who = "Marker '" + marker.gameObject().Path() + "'";
    if (!ui) {
        engine::Log::Error(who + ": no UIController to take a " + std::string(iconType) + " template from; no icon is shown");
        return nullptr;
    }
    // The first matching template decides: if its clone fails, null is returned and later
    // templates are not tried.
    for (const engine::Template& source : ui->genericIcons)
        if (TemplateCarries(source, iconType)) return Clone(pool, source, who);
    engine::Log::Error(who + ": UIController.genericIcons has no " + std::string(iconType) +
                       " template; the marker shows no icon");
    return nullptr;
}

void indicator_detail::RegisterPoolReset(Pool& pool, std::string_view iconType) {
    // The pool is captured by reference, which holds because the pools passed in are
    // function-local statics.
    engine::Statics::Register([&pool] { pool.clear(); }, "UIIndicator pool " + std::string(iconType));
}

// ---- the generic marker ----

template <class T> indicator_detail::Pool& UIIndicatorT<T>::indicatorPool() {
    static indicator_detail::Pool pool;
    // The comma expression registers the reset once, on the first call for this T, and yields true
    // merely to initialise the static.
    [[maybe_unused]] static const bool registered = (indicator_detail::RegisterPoolReset(pool, T::kIconType), true);
    return pool;
}

template <class T> T* UIIndicatorT<T>::GetItem() const {
    if (T* free = indicator_detail::FirstFree<T>(indicatorPool())) return free;
    return AddGeneric();
}

template <class T> T* UIIndicatorT<T>::GetGeneric() {
    // Ignores inUse, so the icon returned may be bound to a marker.
    for (const engine::Ref<UIIcon>& entry : indicatorPool())
        if (T* typed = dynamic_cast<T*>(entry.Get())) return typed;
    return nullptr;
}

template <class T> T* UIIndicatorT<T>::AddGeneric() const {
    return dynamic_cast<T*>(indicator_detail::AddGeneric(indicatorPool(), T::kIconType, *this));
}

template <class T> void UIIndicatorT<T>::Load() {
    // Loading an inactive marker releases its icon, so Load can also be called to bring the
    // binding in line with the active state.
    if (!gameObject().activeInHierarchy()) {
        Unload();
        return;
    }
    // A marker that is already bound keeps its icon, so repeated calls do not take a second one
    // from the pool.
    if (cache) return;
    T* item = GetItem();
    if (!item) return;
    cache = item;
    item->inUse = true;
    item->gameObject().SetName(gameObject().name());
    item->gameObject().SetActive(true);
    if (UIWorldItem* pin = item->GetUIWorldItem()) {
        // worldPos must be set before UpdatePosition, since a reused pin still holds the previous
        // marker's point.
        pin->worldPos = transform().position();
        pin->UpdatePosition();
    }
    // An empty event adds no listener; the icon then has no tap action, because Unload cleared the
    // old one.
    item->SetEvent(onClick);
}

template <class T> void UIIndicatorT<T>::Unload() {
    T* item = cache.Get();
    // Reset comes before the null check so that a reference to a destroyed icon is dropped too. A
    // second Unload finds nothing and returns.
    cache.Reset();
    if (!item) return;
    item->inUse = false;
    // A reused icon must not keep this marker's tap: the next marker may bind no event of its own.
    if (engine::Button* tap = item->button.Get()) tap->onClick.RemoveAllListeners();
    item->gameObject().SetActive(false);
}

template <class T> void UIIndicatorT<T>::UpdateCache() {
    // Only the pin is refreshed. The marker's position was copied in Load and is not copied again
    // here.
    if (T* item = cache.Get())
        if (UIWorldItem* pin = item->GetUIWorldItem()) pin->UpdateTransform();
}

template <class T> UIIcon* UIIndicatorT<T>::BoundIcon() const {
    return cache.Get();
}

template class UIIndicatorT<BasicIcon>;
template class UIIndicatorT<TravelIcon>;
template class UIIndicatorT<GachaIcon>;

// ---- BasicIndicator ----

void BasicIndicator::Load() {
    // The base may leave cache empty when no icon could be made. Otherwise symbol and angle are
    // written on each Load, as a reused icon still shows the last marker's.
    UIIndicatorT<BasicIcon>::Load();
    BasicIcon* item = cache.Get();
    if (!item) return;
    if (engine::Image* symbol = item->icon.Get()) symbol->sprite = icon;
    item->SetAngle(angle);
}

void BasicIndicator::GetData() {
    UIWorldItem* placed = worldItem.Get();
    if (!placed) return;
    engine::GameObject& source = placed->gameObject();
    gameObject().SetName(source.name());
    transform().SetPosition(placed->worldPos);
    const std::vector<engine::GameObject*>& children = source.children();
    // The first child with a button supplies the event; later buttons are ignored.
    for (engine::GameObject* child : children) {
        if (const engine::Button* tap = child->GetComponent<engine::Button>()) {
            onClick = tap->onClick;
            break;
        }
    }
    // Child 1 is the symbol and child 0 the backing, the same order UIIcon::GrabRef relies on.
    if (children.size() > 1)
        if (const engine::Image* symbol = children[1]->GetComponent<engine::Image>()) icon = symbol->sprite;
    // nearbyint rounds halves to even in the default rounding mode.
    if (!children.empty()) angle = static_cast<float>(std::nearbyint(children[0]->transform().localRotationZ()));
    // Dropping the reference makes a second run return early, so later edits to the marker are not
    // overwritten.
    worldItem.Reset();
}

// ---- TravelIndicator ----

void TravelIndicator::Load() {
    UIIndicatorT<TravelIcon>::Load();
    TravelIcon* item = cache.Get();
    if (!item) return;
    if (engine::Image* symbol = item->icon.Get()) symbol->sprite = icon;
    item->SetAngle(angle);
    // Travel data goes onto the icon before its Snap, so a reused arrow does not snap with the
    // previous marker's edge and location.
    item->travelConditions = conditions;
    item->snapSettings = snapSettings;
    item->location = location;
    item->Snap();
    // The base Load placed the pin before the snap, so it is refreshed once more afterwards.
    if (UIWorldItem* pin = item->GetUIWorldItem()) pin->UpdateTransform();
}

void TravelIndicator::GetData() {
    // Here cache is the source to copy from, not an icon taken by Load. The event and the position
    // are not copied.
    TravelIcon* item = cache.Get();
    if (!item) return;
    item->Snap();
    gameObject().SetName(item->gameObject().name());
    if (const engine::Image* symbol = item->icon.Get()) icon = symbol->sprite;
    conditions = item->travelConditions;
    snapSettings = item->snapSettings;
    location = item->location;
    if (const engine::Image* shape = item->backing.Get()) angle = shape->transform().localRotationZ();
    // Only the reference is dropped; unlike Unload, this leaves the icon active and its listeners
    // in place.
    cache.Reset();
    // Must come last, as it uses the snap edge and location just copied.
    Snap();
}

void TravelIndicator::Snap() {
    if (snapSettings == SnapToEdges::NONE) return;
    engine::Vector3 position = transform().position();
    try {
        // Only x is replaced; y and z are written back as read. If the edge lookup throws, the
        // transform has not been touched yet.
        position.x = SnapEdgeX(snapSettings, static_cast<int>(location), 0.4f, position.x);
    } catch (const std::runtime_error& error) {
        engine::Log::Error("TravelIndicator '" + gameObject().Path() + "' at " + std::string(engine::EnumName(location)) + ": " +
                           error.what() + "; the marker stays where it is");
        return;
    }
    transform().SetPosition(position);
}
