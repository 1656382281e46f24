#pragma once
// The social SDK's start: initialised once when the interface's scene starts, never used further.
#include "engine/Component.h"
#include "engine/SceneSingleton.h"

namespace qm {

/// Stands for the social SDK. Initialize() writes one line to the engine log the first time it
/// is called on an instance and nothing afterwards; the game relies on nothing from it.
/// Instance() is the one registered by the current scene; when none has registered, a bare one is
/// made on a new object of eng::Scene::Current() (null when there is no scene).
class SocialSdk : public eng::Component, public eng::SceneSingleton<SocialSdk, eng::WhenMissing::MakeInScene> {
public:
    static constexpr const char* kObjectName = "SocialSdk";

    void OnSceneStart() override { Register(); }
    /// Starts the SDK (no callbacks, no authentication); later calls do nothing.
    void Initialize();
    /// True once Initialize() ran.
    bool Initialized() const { return m_Initialized; }

private:
    bool m_Initialized = false;
};

}  // namespace qm
