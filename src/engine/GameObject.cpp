/*
 * Keeps an object's cached hierarchy activity in step with its own flag and its ancestors, and
 * tells the scene about changes. SetActive first refreshes the cache for the whole subtree and
 * then reports the objects that changed, so callbacks read final values. Attaching and destroying
 * also go through the scene.
 */
#include "engine/GameObject.h"

#include <algorithm>

#include "engine/Scene.h"

namespace eng {

GameObject::GameObject(Scene& scene, std::string name) : m_Name(std::move(name)), m_Scene(scene), m_Transform(*this) {}

GameObject::~GameObject() {
    // Components go first, while the object (and its transform) still exists.
    m_Components.clear();
    // Takes this transform out of its parent's child list, which would otherwise keep a dangling
    // pointer.
    if (m_Transform.m_Parent) {
        auto& c = m_Transform.m_Parent->m_Children;
        c.erase(std::remove(c.begin(), c.end(), &m_Transform), c.end());
    }
    for (Transform* child : m_Transform.m_Children) child->m_Parent = nullptr;
}

void GameObject::RefreshHierarchy() {
    const Transform* parent = m_Transform.Parent();
    m_ActiveInHierarchy = m_Active && (!parent || parent->gameObject().m_ActiveInHierarchy);
    m_Scene.NoteAwake(*this);
    // Runs after this object's own flag is set, because each child reads its parent's cached
    // value.
    for (Transform* child : m_Transform.Children()) child->gameObject().RefreshHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active == m_Active) return;
    // Read before the flag changes. Under an inactive parent the state is false before and after,
    // so PropagateActive reports nothing.
    bool was = ActiveInHierarchy();
    m_Active = active;
    RefreshHierarchy();
    PropagateActive(was);
    m_Scene.MarkDirty();
}

void GameObject::PropagateActive(bool wasActive) {
    bool now = ActiveInHierarchy();
    if (now == wasActive) return;
    // Walk the subtree: every object whose hierarchy activity follows ours changes with us.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (o != this && !o->m_Active) continue;  // stays inactive either way
        m_Scene.ActivationChanged(*o, now);
        // The last child pushed is popped first, so later siblings are reported before earlier
        // ones.
        for (Transform* child : o->m_Transform.Children()) stack.push_back(&child->gameObject());
    }
}

void GameObject::Attach(std::unique_ptr<Component> c) {
    // The owner must be set before ComponentAdded, since the component reaches its scene through
    // it.
    c->m_GameObject = this;
    Component* raw = c.get();
    m_Components.push_back(std::move(c));
    m_Scene.ComponentAdded(raw);
}

void GameObject::Destroy() { m_Scene.ScheduleDestroy(this); }

GameObject* GameObject::FindChild(const std::string& name) const {
    for (Transform* child : m_Transform.Children()) {
        if (child->gameObject().Name() == name) return &child->gameObject();
        if (GameObject* g = child->gameObject().FindChild(name)) return g;
    }
    return nullptr;
}

}  // namespace eng
