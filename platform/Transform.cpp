/*
 * Composes world position, rotation and scale from local values by walking up the parent chain,
 * and turns world values back into local ones. World values are not cached: the getters recurse to
 * the root, so a change to a parent shows at once in its descendants, and deep chains cost more
 * per call. The hierarchy itself is read from GameObject and changed through World, with SetParent
 * repairing the local values after the move.
 */
#include "platform/Transform.h"

#include "platform/GameObject.h"
#include "platform/World.h"

#include <cmath>

namespace engine {

namespace {
Vector3 RotateZ(Vector3 v, float degrees) {
    if (degrees == 0.f) return v;
    const float r = degrees * Mathf::Deg2Rad;
    const float c = std::cos(r);
    const float s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
// A zero scale has no inverse; the axis collapses to 0 instead of giving infinity or NaN.
float SafeDiv(float a, float b) {
    return b != 0.f ? a / b : 0.f;
}
} // namespace

Transform* Transform::parent() const {
    GameObject* p = gameObject().parent();
    return p ? &p->transform() : nullptr;
}

Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Vector3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

float Transform::rotationZ() const {
    const Transform* p = parent();
    return p ? p->rotationZ() + localRotationZ_ : localRotationZ_;
}

void Transform::SetRotationZ(float degrees) {
    const Transform* p = parent();
    localRotationZ_ = p ? degrees - p->rotationZ() : degrees;
}

// With position (10, 0), rotation 90 and scale 2, local (1, 0) scales to (2, 0), turns to (0, 2)
// and lands at (10, 2).
Vector3 Transform::TransformPoint(Vector3 local) const {
    return position() + RotateZ(Vector3::Scale(lossyScale(), local), rotationZ());
}

// Undoes TransformPoint in reverse order: translation, rotation, then scale. On an axis of zero
// scale the original value is lost and 0 comes back.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    const Vector3 d = RotateZ(world - position(), -rotationZ());
    const Vector3 s = lossyScale();
    return {SafeDiv(d.x, s.x), SafeDiv(d.y, s.y), SafeDiv(d.z, s.z)};
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& go = gameObject();
    GameObject* target = newParent ? &newParent->gameObject() : nullptr;
    if (target == go.parent()) return;
    // The world values must be read before Reparent, since afterwards they would be composed
    // through the new parent.
    const Vector3 worldPos = position();
    const float worldRot = rotationZ();
    const Vector3 worldScale = lossyScale();
    if (!World::Get().Reparent(go, target, -1)) return;
    if (worldPositionStays) {
        // The transform may have been replaced by a callback during re-parenting; use the live one.
        Transform& t = go.transform();
        t.SetPosition(worldPos);
        t.SetRotationZ(worldRot);
        // The local scale is the ratio: world scale 2 under a parent of scale 4 needs 0.5.
        const Vector3 ps = target ? target->transform().lossyScale() : Vector3::one();
        t.localScale_ = {SafeDiv(worldScale.x, ps.x), SafeDiv(worldScale.y, ps.y), SafeDiv(worldScale.z, ps.z)};
    }
}

Transform& Transform::root() const {
    GameObject* g = &gameObject();
    while (g->parent())
        g = g->parent();
    return g->transform();
}

int Transform::childCount() const {
    return static_cast<int>(gameObject().children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& c = gameObject().children();
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return &c[static_cast<std::size_t>(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    GameObject& go = gameObject();
    const auto& list = World::Get().Siblings(go);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i] == &go) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    World::Get().SetSiblingIndex(gameObject(), index);
}

void Transform::SetAsLastSibling() {
    World& w = World::Get();
    w.SetSiblingIndex(gameObject(), static_cast<int>(w.Siblings(gameObject()).size()));
}

Transform* Transform::Find(std::string_view path) const {
    const GameObject* at = &gameObject();
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        // The first child of that name is followed for good; a second one of the same name is not
        // tried when the first lacks the rest of the path.
        for (GameObject* c : at->children()) {
            if (c->name() == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves this object and yields null, not the object itself.
    return at == &gameObject() ? nullptr : &at->transform();
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // The walk starts at the object itself, so a transform counts as its own child.
    for (const GameObject* g = &gameObject(); g; g = g->parent()) {
        if (g == &ancestor.gameObject()) return true;
    }
    return false;
}

void Transform::DetachChildren() {
    // A copy, because each successful SetParent takes a child out of the list being walked.
    const std::vector<GameObject*> children = gameObject().children();
    for (GameObject* c : children)
        c->transform().SetParent(nullptr, true);
}

void Transform::CopyPlacementFrom(const Transform& other) {
    localPosition_ = other.localPosition_;
    localScale_ = other.localScale_;
    localRotationZ_ = other.localRotationZ_;
}

} // namespace engine
