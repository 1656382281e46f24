#pragma once
// The one live instance of a scene's controller (the board, the game, the popups, the sounds, the
// ads, ...), reached from anywhere as T::Instance() or T::Registered().
#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace eng {

/// What T::Instance() does when no instance has registered.
enum class WhenMissing {
    GiveNull,     ///< it returns nullptr, like Registered()
    MakeInScene,  ///< it makes a bare one on a new object named T::kObjectName in the current
                  ///< scene (nullptr when there is no scene); that instance dies with the scene
};

/// Base of a component the scene holds one of: `class Board : public eng::Component, public
/// eng::SceneSingleton<Board, eng::WhenMissing::MakeInScene>`.
///
/// An instance becomes the live one by calling Register() (in its OnSceneStart, so each scene's
/// own instance takes over when that scene starts); the last to register wins. Its destructor
/// empties the slot when it still holds that instance, so no pointer outlives its scene and a
/// test's fresh scene starts with none (an older instance that dies later leaves the newer one
/// alone). Main thread only.
template <class T, WhenMissing Missing = WhenMissing::GiveNull>
class SceneSingleton {
public:
    /// The live instance, or nullptr; never makes one.
    static T* Registered() { return s_Live ? static_cast<T*>(s_Live) : nullptr; }

    /// The live instance; when there is none, see WhenMissing.
    static T* Instance() {
        if constexpr (Missing == WhenMissing::MakeInScene) {
            if (!s_Live) {
                Scene* scene = Scene::Current();
                if (!scene) return nullptr;
                T* made = scene->CreateObject(T::kObjectName)->template AddComponent<T>();
                SceneSingleton* base = made;
                base->m_MadeWhenMissing = true;
                s_Live = base;
            }
        }
        return Registered();
    }

    SceneSingleton(const SceneSingleton&) = delete;
    SceneSingleton& operator=(const SceneSingleton&) = delete;

protected:
    SceneSingleton() = default;
    ~SceneSingleton() {
        if (s_Live == this) s_Live = nullptr;
    }

    /// Makes this the live instance.
    void Register() { s_Live = this; }
    /// True for the bare instance Instance() made because none had registered (the scene's
    /// builder never wired it: no pictures, no sounds).
    bool MadeWhenMissing() const { return m_MadeWhenMissing; }

private:
    static inline SceneSingleton* s_Live = nullptr;
    bool m_MadeWhenMissing = false;
};

}  // namespace eng
