/*
 * Keeps the one registered play canvas and looks up popups among its children. Registration comes
 * at scene start; the popup list and the game controller follow in OnStart. The lookups here walk
 * the children directly, so they depend on neither step.
 */
#include "ui/PlayScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/GameManager.h"

namespace qm {

namespace {
PlayScene* g_Instance = nullptr;
}

PlayScene::PlayScene() = default;
PlayScene::~PlayScene() {
    // A later instance may have taken the slot, and its registration must survive the end of this
    // one.
    if (g_Instance == this) g_Instance = nullptr;
}

PlayScene* PlayScene::Registered() { return g_Instance; }

PlayScene* PlayScene::Instance() {
    if (g_Instance) return g_Instance;
    eng::Scene* scene = eng::Scene::Current();
    if (!scene) return nullptr;
    auto* made = scene->CreateObject("PlayScene")->AddComponent<PlayScene>();
    // Stored at once, so the next call finds it without relying on OnSceneStart.
    g_Instance = made;
    return made;
}

void PlayScene::OnSceneStart() { g_Instance = this; }

void PlayScene::OnStart() {
    Init();
    m_GM = GameManager::Instance();
}

UIPopup* PlayScene::FindPopup(PopupName popupName) const {
    if (!HasObject()) return nullptr;
    for (eng::Transform* child : transform().Children())
        if (auto* popup = child->gameObject().GetComponent<UIPopup>(); popup && popup->m_PopUpName == popupName) return popup;
    return nullptr;
}

eng::GameObject* PlayScene::PopupContent(PopupName popupName) const {
    UIPopup* p = FindPopup(popupName);
    return p ? p->m_Content : nullptr;
}

eng::GameObject* PlayScene::PopupPanel(PopupName popupName) const {
    UIPopup* p = FindPopup(popupName);
    return p ? p->m_Panel : nullptr;
}

}  // namespace qm
