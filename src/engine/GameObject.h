#pragma once
// A named thing in the scene: a transform, an active flag and a list of components.
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Transform.h"

namespace eng {

class Scene;

/// A scene object. Created and owned by its Scene (Scene::CreateObject); destroyed at the end of
/// the frame in which Destroy() was called, together with its children.
class GameObject {
public:
    GameObject(Scene& scene, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string n) { m_Name = std::move(n); }
    Transform& transform() { return m_Transform; }
    const Transform& transform() const { return m_Transform; }
    Scene& GetScene() const { return m_Scene; }

    /// The object's own active flag.
    bool ActiveSelf() const { return m_Active; }
    /// Active and every ancestor active: only then do its components run and draw. Kept up to
    /// date on every activation and reparenting, so asking costs nothing.
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    /// Recomputes the cached hierarchy activity of this object and its descendants (the
    /// transform calls this after a reparenting).
    void RefreshHierarchy();
    /// Sets the own active flag; components below that change state get OnActivate/OnDeactivate
    /// (deactivation also stops their sequences).
    void SetActive(bool active);

    /// Adds a component constructed from `args`; when the scene has started and the object is
    /// active, its OnSceneStart and OnActivate run at once. The object owns it.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    /// The first component of type T (or derived), or null.
    template <class T>
    T* GetComponent() const {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    /// The first T on this object or, depth first, on its descendants (inactive ones included).
    template <class T>
    T* GetComponentInChildren() const {
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : m_Transform.Children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    /// Every T on this object and its descendants, depth first.
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out) const {
        for (auto& c : m_Components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (Transform* child : m_Transform.Children()) child->gameObject().GetComponentsInChildren<T>(out);
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

    /// Marks the object (and its children) for destruction at the end of this frame.
    void Destroy();
    /// True once Destroy() was called.
    bool IsDestroyed() const { return m_Destroyed; }
    /// Finds a descendant by name (depth first, inactive ones included), or null.
    GameObject* FindChild(const std::string& name) const;

private:
    friend class Scene;
    void Attach(std::unique_ptr<Component> c);
    void PropagateActive(bool wasActive);
    std::string m_Name;
    Scene& m_Scene;
    Transform m_Transform;
    bool m_Active = true;
    bool m_ActiveInHierarchy = true;
    bool m_Destroyed = false;
    std::size_t m_Index = 0;  // its place among the scene's objects
    std::vector<std::unique_ptr<Component>> m_Components;
};

}  // namespace eng
