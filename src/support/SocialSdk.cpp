/*
 * Hands out one shared instance, made on demand when a scene exists, whose start is logged once.
 */
#include "support/SocialSdk.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace qm {

namespace {
SocialSdk* s_Instance = nullptr;
}

SocialSdk::~SocialSdk() {
    if (s_Instance == this) s_Instance = nullptr;
}

SocialSdk* SocialSdk::Instance() {
    if (s_Instance) return s_Instance;
    eng::Scene* scene = eng::Scene::Current();
    if (!scene) return nullptr;
    SocialSdk* sdk = scene->CreateObject("SocialSdk")->AddComponent<SocialSdk>();
    // Registering here lets the next call find this object without relying on OnSceneStart having
    // run, so no second one is made.
    s_Instance = sdk;
    return sdk;
}

void SocialSdk::OnSceneStart() { s_Instance = this; }

void SocialSdk::Initialize() {
    if (m_Initialized) return;
    m_Initialized = true;
    eng::Log::Info("social: initialised");
}

}  // namespace qm
