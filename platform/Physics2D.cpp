/*
 * Keeps lists of the existing 2D colliders and rigid bodies, answers overlap queries, and turns
 * contacts and taps into behaviour messages. Constructors and destructors maintain the lists, and
 * world shapes are rebuilt from the transforms whenever they are needed. At each fixed step the
 * bodies move first; then the touching pairs that involve a trigger are compared with those of the
 * previous step to choose enter, stay or exit. At the input stage a touch is remembered by finger
 * and reported when it lifts over the same collider. Layer names and masks are converted here as
 * well.
 */
#include "platform/Physics2D.h"

#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/ContentReader.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Project.h"
#include "platform/Statics.h"
#include "platform/Time.h"
#include "platform/Transform.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

namespace engine {

NIBU_COMPONENT(BoxCollider2D);
NIBU_COMPONENT(CircleCollider2D);
NIBU_COMPONENT(Rigidbody2D);

namespace {

// Every collider that exists, kept by its constructor and destructor, so in creation order.
std::vector<Collider2D*>& Colliders() {
    static std::vector<Collider2D*> colliders;
    return colliders;
}

// Every rigid body that exists, in creation order, like the colliders.
std::vector<Rigidbody2D*>& Bodies() {
    static std::vector<Rigidbody2D*> bodies;
    return bodies;
}

constexpr Vector2 kDefaultGravity{0.f, -9.81f};

Vector2& Gravity() {
    static Vector2 gravity = kDefaultGravity;
    return gravity;
}

// Counts up for every collider constructed, starting at 1, and is left out of the statics reset.
// An index is therefore not handed out twice, and a pair key cannot come to mean two other
// colliders.
std::uint64_t& NextCreationIndex() {
    static std::uint64_t next = 0;
    return next;
}

// Affects queries only: Step selects colliders by IsQueryable, so trigger messages continue when
// this is false.
bool& HitTriggers() {
    static bool hit = true;
    return hit;
}

// Held as handles because a pair outlives the step that found it, and either collider may be
// destroyed before the next one.
struct TriggerPair {
    Ref<Collider2D> a; // the older of the two
    Ref<Collider2D> b;
};
using PairKey = std::pair<std::uint64_t, std::uint64_t>;

// The pairs that touched in the last step, keyed by the creation indices with the smaller first.
// Step reads them to tell a new contact from a lasting one.
std::map<PairKey, TriggerPair>& TouchingPairs() {
    static std::map<PairKey, TriggerPair> pairs;
    return pairs;
}

constexpr std::pair<std::string_view, int> kBuiltinLayers[] = {
    {"Default", 0},
    {"UI", 5},
};

// Half the extent of a shape projected on a unit axis.
float ProjectedRadius(const Shape2D& s, Vector2 axis) {
    // A circle reaches equally far along any axis, while a box adds the shares of both its half
    // sides. Half sides 2 and 1 turned by 45 degrees reach about 1.41 + 0.71 = 2.12 along x.
    if (s.kind == Shape2D::Kind::Circle) return s.radius;
    return s.halfSize.x * std::fabs(Vector2::Dot(s.axisX, axis)) + s.halfSize.y * std::fabs(Vector2::Dot(s.axisY, axis));
}

// Separating-axis test: two rectangles are apart exactly when their projections leave a gap on one
// of the four side directions. The comparison is strict, so touching edges overlap: unrotated
// boxes of half width 1 still meet at a centre distance of 2.
bool BoxesOverlap(const Shape2D& a, const Shape2D& b) {
    const Vector2 d = b.center - a.center;
    for (Vector2 axis : {a.axisX, a.axisY, b.axisX, b.axisY}) {
        if (std::fabs(Vector2::Dot(d, axis)) > ProjectedRadius(a, axis) + ProjectedRadius(b, axis)) return false;
    }
    return true;
}

// Clamping the circle's centre in the box's own axes gives the nearest point of the box. For half
// sides of 1 at the origin and a circle of radius 2 at (3, 0), that point is (1, 0) and 4 <= 4 is
// a hit. A centre inside the box is its own nearest point, so the distance is 0.
bool BoxCircleOverlap(const Shape2D& box, const Shape2D& circle) {
    const Vector2 d = circle.center - box.center;
    const float lx = std::clamp(Vector2::Dot(d, box.axisX), -box.halfSize.x, box.halfSize.x);
    const float ly = std::clamp(Vector2::Dot(d, box.axisY), -box.halfSize.y, box.halfSize.y);
    const Vector2 closest = box.center + box.axisX * lx + box.axisY * ly;
    return (circle.center - closest).sqrMagnitude() <= circle.radius * circle.radius;
}

bool HasBody(const Collider2D& c) {
    return c.gameObject().GetComponentInParent<PhysicsBody2D>() != nullptr;
}

// The filter for queries. It runs before the shape is built, so rejected colliders cost no
// transform work.
bool Findable(const Collider2D& c, int layerMask) {
    if (!c.IsQueryable()) return false;
    if (c.isTrigger && !HitTriggers()) return false;
    return LayerMask(layerMask).Contains(c.gameObject().layer);
}

// Results come in creation order, not by distance or drawing order. With firstOnly the walk stops
// at the oldest match, which is what the single-result queries return.
template <class Hit> std::vector<Collider2D*> Collect(int layerMask, Hit hit, bool firstOnly) {
    std::vector<Collider2D*> out;
    for (Collider2D* c : Colliders()) {
        if (!Findable(*c, layerMask) || !hit(c->WorldShape())) continue;
        out.push_back(c);
        if (firstOnly) break;
    }
    return out;
}

Collider2D* First(const std::vector<Collider2D*>& v) {
    return v.empty() ? nullptr : v.front();
}

enum class TriggerMessage {
    Enter,
    Stay,
    Exit
};

// A handler may destroy the receiver, a sibling behaviour or the other collider. The targets are
// therefore gathered as handles first, and both ends are resolved again before each call. Nothing
// is sent once either collider no longer resolves. Disabled behaviours are not filtered out here.
void SendTrigger(TriggerMessage message, const Ref<Collider2D>& to, const Ref<Collider2D>& other) {
    Collider2D* receiver = to.Get();
    if (receiver == nullptr || other.Get() == nullptr) return;
    std::vector<Ref<Behaviour>> targets;
    for (Behaviour* b : receiver->gameObject().GetComponents<Behaviour>())
        targets.emplace_back(b);
    for (const Ref<Behaviour>& target : targets) {
        Behaviour* b = target.Get();
        Collider2D* o = other.Get();
        if (b == nullptr || o == nullptr) continue;
        switch (message) {
        case TriggerMessage::Enter:
            Guarded("OnTriggerEnter2D", b, [&] { b->OnTriggerEnter2D(o); });
            break;
        case TriggerMessage::Stay:
            Guarded("OnTriggerStay2D", b, [&] { b->OnTriggerStay2D(o); });
            break;
        case TriggerMessage::Exit:
            Guarded("OnTriggerExit2D", b, [&] { b->OnTriggerExit2D(o); });
            break;
        }
    }
}

// The collider each finger went down on, until it lifts.
std::map<int, Ref<Collider2D>>& PressedColliders() {
    static std::map<int, Ref<Collider2D>> pressed;
    return pressed;
}

/// The collider a tap at a screen point hits through the main camera, or null.
Collider2D* ColliderUnder(Vector2 screen) {
    const Camera* camera = Camera::main();
    if (camera == nullptr) return nullptr;
    const Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.f});
    // Where colliders lie on top of each other, OverlapPoint picks the one created first, so that
    // one takes the tap.
    return Physics2D::OverlapPoint({world.x, world.y});
}

// Unlike SendTrigger, this skips disabled behaviours. The check comes right before each call, so
// one handler can switch off a later one.
void SendPressed(Collider2D& pressed) {
    std::vector<Ref<Behaviour>> targets;
    for (Behaviour* b : pressed.gameObject().GetComponents<Behaviour>())
        targets.emplace_back(b);
    for (const Ref<Behaviour>& target : targets) {
        Behaviour* b = target.Get();
        if (b == nullptr || !b->isActiveAndEnabled()) continue;
        Guarded("OnMouseDown", b, [&] { b->OnMouseDown(); });
    }
}

// Runs Install during static initialisation; the comma expression merely gives the constant a
// value.
[[maybe_unused]] const bool kInstalled = (Physics2D::Install(), true);

} // namespace

// ---- layers ----

int LayerMask::NameToLayer(std::string_view name) {
    // Names are tried in order: the project's layers, the built-in ones, then a plain number. If
    // no layer bears such a name, "12" gives 12, while "32", "-1" and "3a" give -1, because the
    // whole text must be a number from 0 to 31.
    const int fromProject = Project::Current().NameToLayer(name);
    if (fromProject >= 0) return fromProject;
    for (const auto& [n, layer] : kBuiltinLayers) {
        if (n == name) return layer;
    }
    int number = -1;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (ec == std::errc() && end == name.data() + name.size() && number >= 0 && number < 32) return number;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    // The project's name wins over the built-in one, matching the order in NameToLayer. A layer
    // without either gives an empty string.
    std::string name = Project::Current().LayerToName(layer);
    if (!name.empty()) return name;
    for (const auto& [n, l] : kBuiltinLayers) {
        if (l == layer) return std::string(n);
    }
    return {};
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    int mask = 0;
    for (std::string_view name : names) {
        const int layer = NameToLayer(name);
        if (layer < 0) {
            Log::Warning("LayerMask::GetMask: no layer named '" + std::string(name) + "'; it adds nothing to the mask");
            continue;
        }
        // The shift is done unsigned because layer 31 lands on the sign bit. Layers 0 and 5
        // together give 1 | 32 = 33.
        mask |= static_cast<int>(1u << layer);
    }
    return mask;
}

void ContentField<LayerMask>::Read(const ContentJson& value, LayerMask& out, const std::string& path,
                                   ContentReadContext& context) {
    // The range spans signed and unsigned 32-bit values, so a mask with all bits set may be
    // written as -1 or as 4294967295; both end up as the same int. If the read fails, out keeps
    // its earlier value.
    if (value.is_number_integer()) {
        long long v = 0;
        if (content_detail::ReadInteger(value, std::numeric_limits<std::int32_t>::min(),
                                        std::numeric_limits<std::uint32_t>::max(), v, path, context)) {
            out.value = static_cast<int>(static_cast<std::uint32_t>(v));
        }
        return;
    }
    if (!value.is_array()) {
        context.Error(path,
                      "expected a layer mask (an integer, or a list of layer names and numbers), found " + DescribeJson(value));
        return;
    }
    // A bad entry is reported and skipped while the others still count: [3, 40] reports the second
    // entry and stores 8. An empty list stores 0.
    int mask = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const ContentJson& item = value[i];
        int layer = -1;
        if (item.is_string()) {
            // Names come from the project the file belongs to: check-content reads files of a
            // project that is not the running one.
            const std::string& name = item.get_ref<const std::string&>();
            layer = context.project != nullptr ? context.project->NameToLayer(name) : -1;
            // The fallback also brings in the built-in names and numbers written as strings.
            if (layer < 0) layer = LayerMask::NameToLayer(name);
        } else if (item.is_number_integer() && item.get<long long>() >= 0 && item.get<long long>() < 32) {
            layer = static_cast<int>(item.get<long long>());
        }
        if (layer < 0) {
            context.Error(JsonPointerIndex(path, i),
                          "expected a layer name of the project or a layer number 0..31, found " + item.dump());
            continue;
        }
        mask |= static_cast<int>(1u << layer);
    }
    out.value = mask;
}

// ---- shapes ----

Shape2D Shape2D::Box(Vector2 center, Vector2 size, float angleDegrees) {
    Shape2D s;
    s.kind = Kind::Box;
    s.center = center;
    // The axes are unit vectors at right angles, which the projections in the overlap tests rely
    // on; 90 degrees gives axisX (0, 1) and axisY (-1, 0).
    const float r = angleDegrees * Mathf::Deg2Rad;
    s.axisX = {std::cos(r), std::sin(r)};
    s.axisY = {-std::sin(r), std::cos(r)};
    // A mirrored transform passes a negative size. The half sides must not be negative, since
    // BoxCircleOverlap clamps between -halfSize and halfSize.
    s.halfSize = {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f};
    return s;
}

Shape2D Shape2D::Circle(Vector2 center, float radius) {
    Shape2D s;
    s.kind = Kind::Circle;
    s.center = center;
    s.radius = std::fabs(radius);
    return s;
}

// Points on the border count as inside. For a box the offset is measured along its own axes, so
// rotation needs no special case.
bool Shape2D::ContainsPoint(Vector2 p) const {
    const Vector2 d = p - center;
    if (kind == Kind::Circle) return d.sqrMagnitude() <= radius * radius;
    return std::fabs(Vector2::Dot(d, axisX)) <= halfSize.x && std::fabs(Vector2::Dot(d, axisY)) <= halfSize.y;
}

bool Shape2D::Overlaps(const Shape2D& other) const {
    if (kind == Kind::Circle && other.kind == Kind::Circle) {
        const float r = radius + other.radius;
        return (other.center - center).sqrMagnitude() <= r * r;
    }
    if (kind == Kind::Box && other.kind == Kind::Box) return BoxesOverlap(*this, other);
    // BoxCircleOverlap expects the box first, so a circle testing against a box swaps the two.
    return kind == Kind::Box ? BoxCircleOverlap(*this, other) : BoxCircleOverlap(other, *this);
}

// The smallest upright rectangle around the shape. A unit square turned by 45 degrees reaches
// about 0.71 each way, so its bounds are about 1.41 wide and high.
Rect Shape2D::Bounds() const {
    const float ex = ProjectedRadius(*this, {1.f, 0.f});
    const float ey = ProjectedRadius(*this, {0.f, 1.f});
    return Rect(center.x - ex, center.y - ey, 2.f * ex, 2.f * ey);
}

// ---- colliders ----

Collider2D::Collider2D() : creationIndex_(++NextCreationIndex()) {
    Colliders().push_back(this);
}

Collider2D::~Collider2D() {
    // std::erase keeps the remaining entries in order, which the oldest-first query results depend
    // on.
    std::erase(Colliders(), this);
}

bool Collider2D::IsQueryable() const {
    // Not yet on an object (made by the registry, not added): nothing to place it by.
    if (id().IsNull()) return false;
    // A collider pending destruction is still in the list until it is freed; this check hides it
    // from queries and from Step.
    return isActiveAndEnabled() && !IsPendingDestroy();
}

Shape2D BoxCollider2D::WorldShape() const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const Vector2 center = t.TransformPoint(Vector3(offset));
    // Size takes the transform's scale, and the box turns only about z. Size (1, 2) under scale
    // (-2, 1) gives half sides of 1 and 1.
    return Shape2D::Box(center, {size.x * scale.x, size.y * scale.y}, t.rotationZ());
}

Shape2D CircleCollider2D::WorldShape() const {
    const Transform& t = transform();
    const Vector3 scale = t.lossyScale();
    const Vector2 center = t.TransformPoint(Vector3(offset));
    // The shape stays a circle under uneven scale, sized by the larger factor: radius 0.5 under
    // scale (2, -3) becomes 1.5.
    return Shape2D::Circle(center, radius * std::max(std::fabs(scale.x), std::fabs(scale.y)));
}

GameObject* Collision2D::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

// ---- rigid bodies ----

Rigidbody2D::Rigidbody2D() {
    Bodies().push_back(this);
}

Rigidbody2D::~Rigidbody2D() {
    std::erase(Bodies(), this);
}

Vector2 Rigidbody2D::position() const {
    return Vector2(transform().position());
}

// Only records the target; the transform changes in the next Integrate. Of several calls before
// that, the last one wins.
void Rigidbody2D::MovePosition(Vector2 target) {
    moveQueued_ = true;
    moveTarget_ = target;
}

// An impulse changes velocity at once, so 6 on a mass of 2 adds 3. Other forces add up until the
// next Integrate uses and clears them. A mass of 0 or less counts as 1, here and in Integrate.
void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (bodyType != RigidbodyType2D::Dynamic) return;
    if (mode == ForceMode2D::Impulse)
        velocity = velocity + force * (1.f / (mass > 0.f ? mass : 1.f));
    else
        force_ = force_ + force;
}

bool Rigidbody2D::IsSimulated() const {
    if (id().IsNull()) return false;
    return isActiveAndEnabled() && !IsPendingDestroy();
}

void Rigidbody2D::Integrate(float dt, Vector2 gravity) {
    if (bodyType == RigidbodyType2D::Static) {
        // Dropping queued input here keeps it from taking effect later if the body type changes.
        moveQueued_ = false;
        force_ = {};
        return;
    }
    if (bodyType == RigidbodyType2D::Dynamic) {
        const float inverseMass = 1.f / (mass > 0.f ? mass : 1.f);
        // Velocity is updated before position, so the new speed already moves the body in this
        // step. From rest, with gravity -9.81, scale 1 and a dt of 0.02, velocity becomes -0.1962
        // and the body drops by about 0.0039.
        velocity = velocity + (gravity * gravityScale + force_ * inverseMass) * dt;
        // Dividing by 1 + drag * dt keeps the factor between 0 and 1, so even strong drag cannot
        // reverse the motion.
        if (drag > 0.f) velocity = velocity * (1.f / (1.f + drag * dt));
    }
    force_ = {};
    Transform& t = transform();
    const Vector3 at = t.position();
    // A queued move replaces the velocity movement for this one step and leaves velocity itself
    // unchanged. Both branches preserve z.
    if (moveQueued_) {
        moveQueued_ = false;
        t.SetPosition({moveTarget_.x, moveTarget_.y, at.z});
    } else {
        t.SetPosition({at.x + velocity.x * dt, at.y + velocity.y * dt, at.z});
    }
}

// ---- queries ----

bool Physics2D::queriesHitTriggers() {
    return HitTriggers();
}
void Physics2D::SetQueriesHitTriggers(bool hit) {
    HitTriggers() = hit;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
    return First(Collect(
        layerMask, [&](const Shape2D& s) { return s.ContainsPoint(point); }, true));
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
    return Collect(
        layerMask, [&](const Shape2D& s) { return s.ContainsPoint(point); }, false);
}

Collider2D* Physics2D::OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask) {
    const Shape2D box = Shape2D::Box(center, size, angle);
    return First(Collect(
        layerMask, [&](const Shape2D& s) { return s.Overlaps(box); }, true));
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask) {
    return OverlapShapeAll(Shape2D::Box(center, size, angle), layerMask);
}

Collider2D* Physics2D::OverlapCircle(Vector2 center, float radius, int layerMask) {
    const Shape2D circle = Shape2D::Circle(center, radius);
    return First(Collect(
        layerMask, [&](const Shape2D& s) { return s.Overlaps(circle); }, true));
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 center, float radius, int layerMask) {
    return OverlapShapeAll(Shape2D::Circle(center, radius), layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapShapeAll(const Shape2D& shape, int layerMask) {
    return Collect(
        layerMask, [&](const Shape2D& s) { return s.Overlaps(shape); }, false);
}

// ---- trigger messages ----

Vector2 Physics2D::gravity() {
    return Gravity();
}
void Physics2D::SetGravity(Vector2 gravity) {
    Gravity() = gravity;
}

void Physics2D::Install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    // The press hook reads the touches of this frame, so Input's own hook has to come first.
    Input::Install();
    Engine::AddHook(FrameStage::Input, [] { DispatchPresses(); });
    Engine::AddHook(FrameStage::FixedStep, [] { Step(); });
    // The reset leaves Colliders() and Bodies() alone: they mirror objects that exist, and only
    // constructors and destructors may change them.
    Statics::Register(
        [] {
            PressedColliders().clear();
            TouchingPairs().clear();
            HitTriggers() = true;
            Gravity() = kDefaultGravity;
        },
        "Physics2D");
}

void Physics2D::Step() {
    // Bodies made or destroyed by a body's step wait for the next: iterate a copy by handle.
    std::vector<Ref<Rigidbody2D>> bodies(Bodies().begin(), Bodies().end());
    const float dt = Time::fixedDeltaTime();
    for (const Ref<Rigidbody2D>& ref : bodies) {
        Rigidbody2D* body = ref.Get();
        if (body != nullptr && body->IsSimulated()) body->Integrate(dt, Gravity());
    }

    // Collected after the bodies have moved, so the shapes show this step's positions. Plain
    // pointers are enough, as no message handler runs until the pairs have been stored as handles.
    std::vector<Collider2D*> live;
    for (Collider2D* c : Colliders()) {
        if (c->IsQueryable()) live.push_back(c);
    }
    std::map<PairKey, TriggerPair> now;
    // The outer loop takes only triggers, so two solid colliders never form a pair.
    for (Collider2D* trigger : live) {
        if (!trigger->isTrigger) continue;
        const Shape2D triggerShape = trigger->WorldShape();
        const bool triggerHasBody = HasBody(*trigger);
        for (Collider2D* other : live) {
            if (other == trigger || &other->gameObject() == &trigger->gameObject()) continue;
            // Two triggers meet once, seen from the older.
            if (other->isTrigger && other->creationIndex() < trigger->creationIndex()) continue;
            // At least one side needs a body; two colliders without one send no messages even when
            // they overlap.
            if (!triggerHasBody && !HasBody(*other)) continue;
            if (!triggerShape.Overlaps(other->WorldShape())) continue;
            // Ordering by age gives a pair the same key in every step, whichever side is the
            // trigger: trigger 7 and collider 3 are stored under {3, 7}.
            Collider2D* a = trigger->creationIndex() < other->creationIndex() ? trigger : other;
            Collider2D* b = a == trigger ? other : trigger;
            now[{a->creationIndex(), b->creationIndex()}] = TriggerPair{a, b};
        }
    }
    // Decide every message before sending any, so handlers that move or disable colliders act on
    // the next step.
    std::vector<std::pair<TriggerMessage, TriggerPair>> messages;
    // A pair in both maps stays, one only in now enters, and one only in before exits. Exits are
    // queued after all the others.
    auto& before = TouchingPairs();
    for (const auto& [key, pair] : now) {
        messages.emplace_back(before.count(key) ? TriggerMessage::Stay : TriggerMessage::Enter, pair);
    }
    for (const auto& [key, pair] : before) {
        if (!now.count(key)) messages.emplace_back(TriggerMessage::Exit, pair);
    }
    // The new state is stored before any handler runs, and the sending loop reads only its local
    // list, so handlers that change the stored pairs do not disturb it.
    before = std::move(now);
    for (const auto& [message, pair] : messages) {
        SendTrigger(message, pair.a, pair.b);
        SendTrigger(message, pair.b, pair.a);
    }
}

// ---- the collider-pressed message ----

void Physics2D::DispatchPresses() {
    // OnMouseDown goes out when the finger lifts, not when it lands. The map carries the collider
    // from one event to the other, across frames.
    auto& pressed = PressedColliders();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch touch = Input::GetTouch(i);
        if (touch.phase == TouchPhase::Began) {
            // A touch that begins over nothing clears the finger's entry, so an older press under
            // the same finger id cannot be completed by this touch.
            if (Collider2D* hit = ColliderUnder(touch.position))
                pressed[touch.fingerId] = Ref<Collider2D>(hit);
            else
                pressed.erase(touch.fingerId);
            continue;
        }
        if (touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled) continue;
        const auto it = pressed.find(touch.fingerId);
        if (it == pressed.end()) continue;
        Collider2D* down = it->second.Get();
        // Removed before any handler runs, and for cancelled touches too, so each recorded press
        // is used at most once.
        pressed.erase(it);
        if (touch.phase == TouchPhase::Canceled || down == nullptr) continue;
        // The release has to land on the collider the finger went down on, still pressable.
        if (ColliderUnder(touch.position) == down) SendPressed(*down);
    }
}

} // namespace engine
