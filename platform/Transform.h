#pragma once
// Transform: where a game object is and where it hangs in the hierarchy. Every game object has
// exactly one, as its first component (RectTransform replaces it on UI objects). The hierarchy
// itself (parent, ordered children) is kept by the game object; the Transform is its public face.
// Rotation is about z only, in degrees; world values are composed through the parent chain
// (scale, then rotation, then translation).

#include "platform/Component.h"
#include "platform/Math.h"

#include <string_view>

namespace engine {

class Transform : public Component {
  public:
    // position
    Vector3 position() const;
    void SetPosition(Vector3 world);
    Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 local) { localPosition_ = local; }
    void Translate(Vector3 worldDelta) { SetPosition(position() + worldDelta); }

    // scale and rotation
    Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 scale) { localScale_ = scale; }
    /// The product of the local scales up the chain.
    Vector3 lossyScale() const;
    /// Local rotation about z, degrees.
    float localRotationZ() const { return localRotationZ_; }
    void SetLocalRotationZ(float degrees) { localRotationZ_ = degrees; }
    /// World rotation about z, degrees (the sum up the chain).
    float rotationZ() const;
    void SetRotationZ(float degrees);
    Vector3 eulerAngles() const { return {0.f, 0.f, rotationZ()}; }
    Vector3 localEulerAngles() const { return {0.f, 0.f, localRotationZ_}; }

    /// Local point of this transform to world space, and back.
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;

    // hierarchy
    /// Null for a root.
    Transform* parent() const;
    /// Re-parents (null makes it a root of its scene). With worldPositionStays the world position,
    /// rotation and scale are kept by adjusting the local values. The child moves to the parent's
    /// scene. A parent inside the child's own subtree is refused (error logged).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform& root() const;
    int childCount() const;
    /// Null when out of range.
    Transform* GetChild(int index) const;
    int GetSiblingIndex() const;
    /// Clamped to the valid range.
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    /// Descendant by relative path "Child/Leaf", inactive ones included; null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    void DetachChildren();

    /// Copies the local placement (not the hierarchy) from another transform; a RectTransform
    /// replacing a Transform starts from it.
    virtual void CopyPlacementFrom(const Transform& other);

  private:
    Vector3 localPosition_{};
    Vector3 localScale_{1.f, 1.f, 1.f};
    float localRotationZ_ = 0.f;
};

} // namespace engine
