#pragma once
// Behaviour attached to a GameObject: lifecycle hooks and the timed sequences it owns.
#include <functional>
#include <string>

#include "engine/Math.h"
#include "engine/Sequence.h"

namespace eng {

class GameObject;
class Transform;
class Scene;

/// Base of every behaviour. Lifecycle, in order:
///  OnSceneStart — once, when the scene starts (or when added/activated later): register, preload;
///  OnActivate   — each time the object becomes active in the hierarchy (also right after
///                 OnSceneStart);
///  OnStart      — once, before the component's first OnFrame (start of play);
///  OnFrame / OnLateFrame — every frame while active and enabled;
///  OnDeactivate — each time the object stops being active (its sequences are stopped);
///  OnDestroy    — once, at the end of the frame in which its object was destroyed (from the
///                 Destroy() call on, the object gets no more frame callbacks).
/// OnFocus and OnPause reach every active component when the app's focus or pause changes.
class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void OnSceneStart() {}
    virtual void OnStart() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    // The empty defaults note that they are empty: the scene then stops calling them (no
    // override calls them, so a note is only ever made by a component that has nothing to do).
    virtual void OnFrame() { m_NoFrame = true; }
    virtual void OnLateFrame() { m_NoLateFrame = true; }
    virtual void OnDestroy() {}
    virtual void OnFocus(bool /*focused*/) {}
    virtual void OnPause(bool /*paused*/) {}

    GameObject& gameObject() const { return *m_GameObject; }
    /// False only for a component not attached to an object yet.
    bool HasObject() const { return m_GameObject != nullptr; }
    Transform& transform() const;
    Scene& scene() const;

    /// A disabled component gets no OnFrame/OnLateFrame (its sequences keep running).
    bool enabled = true;
    /// True when enabled and its object is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    /// Starts a sequence under `name`, first stopping a running one of that name (restart). The
    /// sequence runs at once up to its first wait. Returns false when this component's object is
    /// inactive (nothing is started, as an inactive object runs no sequences).
    bool StartSequence(const std::string& name, Sequence seq);
    /// Stops the running sequence of that name, if any; its locals are destroyed.
    void StopSequence(const std::string& name);
    /// Stops every sequence this component started.
    void StopAllSequences();
    /// True while a sequence of that name runs.
    bool IsSequenceRunning(const std::string& name) const;
    /// Calls `fn` after `seconds` of game time (a named sequence, so it can be cancelled).
    void Invoke(const std::string& name, std::function<void()> fn, float seconds);

protected:
    Component() = default;

private:
    friend class GameObject;
    friend class Scene;
    GameObject* m_GameObject = nullptr;
    bool m_SceneStarted = false;
    bool m_Started = false;
    bool m_DestroyCalled = false;
    bool m_NoFrame = false;      // OnFrame is the empty default
    bool m_NoLateFrame = false;  // OnLateFrame is the empty default
};

}  // namespace eng
