#pragma once
// Where an object is: local position, scale and rotation about z under a parent.
#include <vector>

#include "engine/Math.h"

namespace eng {

class GameObject;

/// Position, scale and z-rotation of a GameObject relative to its parent. Every change marks the
/// scene for drawing. World values are computed on demand (scale and rotation compose; rotation
/// is in degrees, counter-clockwise in world space).
class Transform {
public:
    explicit Transform(GameObject& owner) : m_Owner(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return m_Owner; }

    /// Local position (world units relative to the parent's position, scale and rotation).
    Vec3 LocalPosition() const { return m_LocalPosition; }
    void SetLocalPosition(Vec3 p);
    /// Local scale per axis (1 = unchanged).
    Vec3 LocalScale() const { return m_LocalScale; }
    void SetLocalScale(Vec3 s);
    /// Local rotation about z in degrees.
    float LocalRotation() const { return m_LocalRotation; }
    void SetLocalRotation(float degrees);

    /// World position of the origin.
    Vec3 Position() const;
    /// Moves the object so its world position is `p` (the local position is solved for).
    void SetPosition(Vec3 p);
    /// World scale (product of the scales up the chain, x and y; rotation is ignored).
    Vec3 LossyScale() const;
    /// World rotation about z in degrees.
    float Rotation() const;
    /// Maps a point from this transform's local space into world space.
    Vec3 TransformPoint(Vec3 local) const;
    /// Maps a world point into this transform's local space.
    Vec3 InverseTransformPoint(Vec3 world) const;

    Transform* Parent() const { return m_Parent; }
    /// Reparents; with `keepWorld` the world position is kept (scale and rotation are not).
    /// A null parent makes it a root object. Cycles are refused (no change).
    void SetParent(Transform* parent, bool keepWorld = true);
    const std::vector<Transform*>& Children() const { return m_Children; }
    int ChildCount() const { return static_cast<int>(m_Children.size()); }
    Transform* GetChild(int i) const { return m_Children.at(static_cast<std::size_t>(i)); }
    /// Index among the parent's children (drawing order of UI siblings), 0 for roots.
    int SiblingIndex() const;
    /// Moves this object to the end of its parent's children (drawn last, on top).
    void SetAsLastSibling();

private:
    friend class GameObject;
    void Changed();
    GameObject& m_Owner;
    Vec3 m_LocalPosition;
    Vec3 m_LocalScale{1, 1, 1};
    float m_LocalRotation = 0;
    Transform* m_Parent = nullptr;
    std::vector<Transform*> m_Children;
};

}  // namespace eng
