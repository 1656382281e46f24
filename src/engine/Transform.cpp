/*
 * Composes local position, scale and z-rotation along the parent chain each time a world value is
 * asked for, so no stored world value can go stale. Setters compare first and mark the scene only
 * for a real change. Writes in world space run the other way: the parent's inverse mapping turns
 * the world point into a local one, which is then stored.
 */
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.f;
// Positive degrees turn counter-clockwise and z passes through: (1, 0) turned by 90 gives (0, 1).
Vec3 RotateZ(Vec3 v, float degrees) {
    if (degrees == 0) return v;
    float c = std::cos(degrees * kDegToRad), s = std::sin(degrees * kDegToRad);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}
}  // namespace

void Transform::Changed() { m_Owner.GetScene().MarkDirty(); }

void Transform::SetLocalPosition(Vec3 p) {
    if (p == m_LocalPosition) return;
    m_LocalPosition = p;
    Changed();
}

void Transform::SetLocalScale(Vec3 s) {
    if (s == m_LocalScale) return;
    m_LocalScale = s;
    Changed();
}

void Transform::SetLocalRotation(float degrees) {
    if (degrees == m_LocalRotation) return;
    m_LocalRotation = degrees;
    Changed();
}

// The order is scale, rotate, move, then the parent's mapping. Local (1, 0) with scale 2, rotation
// 90 and position (5, 0) becomes (5, 2) in the parent.
Vec3 Transform::TransformPoint(Vec3 local) const {
    Vec3 scaled{local.x * m_LocalScale.x, local.y * m_LocalScale.y, local.z * m_LocalScale.z};
    Vec3 inParent = RotateZ(scaled, m_LocalRotation) + m_LocalPosition;
    return m_Parent ? m_Parent->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in reverse order, starting at the root, so each level receives a point
// already in its parent's space.
Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    Vec3 inParent = m_Parent ? m_Parent->InverseTransformPoint(world) : world;
    Vec3 v = RotateZ(inParent - m_LocalPosition, -m_LocalRotation);
    // An axis scaled to 0 cannot be inverted; it yields 0 instead of an infinite or undefined
    // coordinate.
    auto div = [](float a, float b) { return b == 0 ? 0.f : a / b; };
    return {div(v.x, m_LocalScale.x), div(v.y, m_LocalScale.y), div(v.z, m_LocalScale.z)};
}

Vec3 Transform::Position() const { return m_Parent ? m_Parent->TransformPoint(m_LocalPosition) : m_LocalPosition; }

void Transform::SetPosition(Vec3 p) { SetLocalPosition(m_Parent ? m_Parent->InverseTransformPoint(p) : p); }

Vec3 Transform::LossyScale() const {
    Vec3 s = m_LocalScale;
    for (Transform* t = m_Parent; t; t = t->m_Parent) s = {s.x * t->m_LocalScale.x, s.y * t->m_LocalScale.y, s.z * t->m_LocalScale.z};
    return s;
}

float Transform::Rotation() const {
    float r = m_LocalRotation;
    for (Transform* t = m_Parent; t; t = t->m_Parent) r += t->m_LocalRotation;
    return r;
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == m_Parent) return;
    // Starting at the new parent itself also refuses an object as its own parent. A cycle would
    // make the walks up the chain endless.
    for (Transform* t = parent; t; t = t->m_Parent)
        if (t == this) return;  // would make a cycle
    // Read before the parent changes, because Position() goes through m_Parent.
    Vec3 world = Position();
    if (m_Parent) {
        auto& c = m_Parent->m_Children;
        c.erase(std::remove(c.begin(), c.end(), this), c.end());
    }
    m_Parent = parent;
    if (parent) parent->m_Children.push_back(this);
    if (keepWorld) m_LocalPosition = parent ? parent->InverseTransformPoint(world) : world;
    m_Owner.RefreshHierarchy();
    Changed();
}

int Transform::SiblingIndex() const {
    if (!m_Parent) return 0;
    const auto& c = m_Parent->m_Children;
    return static_cast<int>(std::find(c.begin(), c.end(), this) - c.begin());
}

void Transform::SetAsLastSibling() {
    if (!m_Parent) return;
    auto& c = m_Parent->m_Children;
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
    c.push_back(this);
    Changed();
}

}  // namespace eng
