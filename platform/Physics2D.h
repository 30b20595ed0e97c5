#pragma once
// 2D colliders and the queries on them. A collider is a box or a circle on a game object, placed
// by the object's transform: its world position, lossy scale (a circle takes the larger of |x| and
// |y|) and z rotation. Queries look at colliders that are enabled and active in the hierarchy, not
// marked for destruction, on a layer of the mask; they return colliders in creation order (the
// order of the scene file for loaded content), so OverlapPoint's single answer is the oldest
// collider under the point. Returned pointers are valid for the length of one call.
//
// Trigger messages: every fixed step (FrameStage::FixedStep) the module pairs each trigger
// collider with the colliders it overlaps, where at least one of the two objects carries a body
// (a PhysicsBody2D component), and sends OnTriggerEnter2D on the first
// step of an overlap, OnTriggerStay2D on the following ones and OnTriggerExit2D when it ends or one
// side is disabled, to every Behaviour of both objects.
//
// Rigid bodies: in the same fixed step, before the trigger pairing, every simulated Rigidbody2D
// (enabled, active in the hierarchy, not marked for destruction) takes gravity and the forces
// added since the last step into its velocity, then moves its object by the velocity, or to the
// position MovePosition asked for. Bodies do not collide: collision messages are declared and
// never sent, and bodies pass through colliders.
//
// Presses: in the Input stage, a touch that begins and ends on the same collider sends
// OnMouseDown to that object's Behaviours (see DispatchPresses).

#include "platform/Component.h"
#include "platform/ContentFwd.h"
#include "platform/Math.h"
#include "platform/Reflect.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A set of layers (bit n = layer n). Content writes it as an integer or as a list of layer names
/// and numbers (["Default", "Carrot", 9]).
struct LayerMask {
    static constexpr RecordInfo kRecord{"LayerMask", RecordKind::Struct};
    int value = 0;

    template <class V> void Reflect(V& v) { v.Field("value", value); }

    constexpr LayerMask() = default;
    constexpr LayerMask(int bits) : value(bits) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const { return layer >= 0 && layer < 32 && ((value >> layer) & 1) != 0; }

    /// The mask of these layers: names from the project (then the built-in names "Default" and
    /// "UI"), or decimal layer numbers. An unknown name
    /// adds nothing and logs a warning.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <class... N> static int GetMask(N... names) { return GetMask({std::string_view(names)...}); }
    /// Layer number of a name (project, then built-in, then a decimal number), -1 when unknown.
    static int NameToLayer(std::string_view name);
    /// Name of a layer (project, then built-in), "" when unnamed.
    static std::string LayerToName(int layer);
    static constexpr int kAll = -1;
};

/// Content reading of a LayerMask field; defined in platform/Physics2D.cpp.
template <> struct ContentField<LayerMask> {
    static void Read(const ContentJson& value, LayerMask& out, const std::string& path, ContentReadContext& context);
};

/// Marks a component that makes its object a moving body for trigger pairing (rigid bodies).
class PhysicsBody2D {
  public:
    virtual ~PhysicsBody2D() = default;
};

enum class RigidbodyType2D {
    Dynamic,   ///< gravity, forces and velocity
    Kinematic, ///< velocity and MovePosition only
    Static     ///< never moves
};
enum class ForceMode2D {
    Force,  ///< spread over the next fixed step (mass x acceleration)
    Impulse ///< a change of momentum at once
};

/// A 2D rigid body: velocity, gravity and impulses, stepped in the fixed step (see the banner).
class Rigidbody2D : public Behaviour, public PhysicsBody2D {
  public:
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    float mass = 1.f;         ///< at or below 0 the body moves as if its mass were 1
    float gravityScale = 1.f; ///< times Physics2D::gravity()
    float drag = 0.f;         ///< linear damping per second
    Vector2 velocity;         ///< world units per second

    Rigidbody2D();
    ~Rigidbody2D() override;

    template <class V> void Reflect(V& v) {
        v.Field("bodyType", bodyType);
        v.Field("mass", mass);
        v.Field("gravityScale", gravityScale);
        v.Field("drag", drag);
        v.Field("velocity", velocity);
    }

    /// The object's world position in the plane.
    Vector2 position() const;
    /// Places the body at `target` at the next physics step (instead of moving it by its velocity
    /// that step); the velocity is kept. A later call in the same step wins.
    void MovePosition(Vector2 target);
    /// A Force is applied over the next step; an Impulse changes the velocity at once by
    /// impulse / mass. Static bodies ignore both, kinematic bodies too.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    /// Simulated this step: enabled, active in the hierarchy, not marked for destruction.
    bool IsSimulated() const;

    /// One step of dt seconds (Physics2D::Step calls it for every simulated body).
    void Integrate(float dt, Vector2 gravity);

  private:
    Vector2 force_;
    bool moveQueued_ = false;
    Vector2 moveTarget_;
};

/// A collider's placement in the world: an oriented box or a circle.
struct Shape2D {
    enum class Kind {
        Box,
        Circle
    } kind = Kind::Box;
    Vector2 center;
    Vector2 axisX{1.f, 0.f}; ///< box: unit x axis
    Vector2 axisY{0.f, 1.f}; ///< box: unit y axis
    Vector2 halfSize;        ///< box: half extents along its axes
    float radius = 0.f;      ///< circle

    static Shape2D Box(Vector2 center, Vector2 size, float angleDegrees);
    static Shape2D Circle(Vector2 center, float radius);

    bool ContainsPoint(Vector2 p) const;
    /// Boundaries touch count as overlap.
    bool Overlaps(const Shape2D& other) const;
    /// The axis-aligned bounds.
    Rect Bounds() const;
};

class Collider2D : public Behaviour {
  public:
    Vector2 offset;         ///< local centre of the shape
    bool isTrigger = false; ///< sends trigger messages (queries find triggers as well, see Physics2D)

    Collider2D();
    ~Collider2D() override;

    /// The world shape from the transform as it is now.
    virtual Shape2D WorldShape() const = 0;
    Rect bounds() const { return WorldShape().Bounds(); }
    bool OverlapPoint(Vector2 point) const { return WorldShape().ContainsPoint(point); }
    /// Enabled, active in the hierarchy and not marked for destruction: what queries look at.
    bool IsQueryable() const;
    /// Creation order among colliders (smaller is older).
    std::uint64_t creationIndex() const { return creationIndex_; }

  private:
    std::uint64_t creationIndex_;
};

/// A box of `size` around `offset`.
class BoxCollider2D : public Collider2D {
  public:
    Vector2 size{1.f, 1.f};

    template <class V> void Reflect(V& v) {
        v.Field("isTrigger", isTrigger);
        v.Field("offset", offset);
        v.Field("size", size);
    }
    Shape2D WorldShape() const override;
};

/// A circle of `radius` around `offset`.
class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;

    template <class V> void Reflect(V& v) {
        v.Field("isTrigger", isTrigger);
        v.Field("offset", offset);
        v.Field("radius", radius);
    }
    Shape2D WorldShape() const override;
};

/// What a collision message carries (rigid bodies will fill it).
class Collision2D {
  public:
    Collider2D* collider = nullptr;      ///< the other object's collider
    Collider2D* otherCollider = nullptr; ///< the receiving object's collider
    Vector2 relativeVelocity;
    GameObject* gameObject() const; ///< the other object
};

class Physics2D {
  public:
    static constexpr int kAllLayers = -1;

    /// Whether queries find trigger colliders (true, as usual).
    static bool queriesHitTriggers();
    static void SetQueriesHitTriggers(bool hit);

    /// The oldest collider containing the point, or null.
    static Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = kAllLayers);
    /// Colliders overlapping a box of `size` centred at `center`, turned by `angle` degrees.
    static Collider2D* OverlapBox(Vector2 center, Vector2 size, float angle, int layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapBoxAll(Vector2 center, Vector2 size, float angle, int layerMask = kAllLayers);
    static Collider2D* OverlapCircle(Vector2 center, float radius, int layerMask = kAllLayers);
    static std::vector<Collider2D*> OverlapCircleAll(Vector2 center, float radius, int layerMask = kAllLayers);
    /// Any collider shape against the world.
    static std::vector<Collider2D*> OverlapShapeAll(const Shape2D& shape, int layerMask = kAllLayers);

    /// Gravity for rigid bodies, (0, -9.81) unless set.
    static Vector2 gravity();
    static void SetGravity(Vector2 gravity);

    /// Registers the fixed-step hook once (done by a static initialiser of Physics2D.cpp).
    static void Install();
    /// One fixed step of the module: the rigid bodies, then the trigger messages. The hook calls it.
    static void Step();
    /// The collider-pressed message: a touch that began and ended on the same queryable collider
    /// (the oldest under the point, seen through the main camera) sends OnMouseDown to the
    /// active and enabled Behaviours of its object. The Input-stage hook calls it each frame.
    static void DispatchPresses();
};

} // namespace engine

NIBU_REFLECT_ENUM(engine::RigidbodyType2D, "RigidbodyType2D", {"Dynamic", engine::RigidbodyType2D::Dynamic},
                  {"Kinematic", engine::RigidbodyType2D::Kinematic}, {"Static", engine::RigidbodyType2D::Static});
