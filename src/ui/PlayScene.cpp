/*
 * Registers the play canvas as the scene's instance before start, takes the game controller at
 * start, and finds popups by walking the canvas object's direct children.
 */
#include "ui/PlayScene.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "game/GameManager.h"

namespace qm {

PlayScene::PlayScene() = default;

void PlayScene::OnSceneStart() { Register(); }

void PlayScene::OnStart() {
    Init();
    m_GM = GameManager::Instance();
}

UIPopup* PlayScene::FindPopup(PopupName popupName) const {
    // Without an object there is no transform whose children could be searched.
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
