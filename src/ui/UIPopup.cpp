#include "ui/UIPopup.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "ui/PlayScene.h"

namespace qm {

namespace {
bool Animates(const UIPopup& p) {
    return p.m_Anim && p.m_Anim->enabled && p.m_PopUpName != PopupName::PopupMainMenu;
}
}  // namespace

void UIPopup::OnSceneStart() { m_Anim = gameObject().GetComponent<eng::Animator>(); }

void UIPopup::OnShow() {
    gameObject().SetActive(true);
    if (!m_Anim) m_Anim = gameObject().GetComponent<eng::Animator>();
    if (Animates(*this)) {
        m_Anim->SetTrigger(kTriggerShow);
        // The trigger takes effect at the controller's next advance; until then the controller
        // may still sit in "End" from an earlier closing, which must not close the popup again.
        m_ShowPending = m_Anim->IsName(kStateEnd);
    }
}

void UIPopup::OnHide() {
    if (!m_Anim) m_Anim = gameObject().GetComponent<eng::Animator>();
    m_ShowPending = false;
    if (Animates(*this)) {
        m_Anim->SetTrigger(kTriggerHide);
        return;
    }
    gameObject().SetActive(false);
}

void UIPopup::OnLateFrame() {
    if (!m_Anim) return;
    if (!m_Anim->IsName(kStateEnd)) {
        m_ShowPending = false;
        return;
    }
    if (m_ShowPending) return;
    if (PlayScene* play = PlayScene::Registered()) {
        auto& open = play->m_ListPopupOpening;
        bool wasOpen = std::find(open.begin(), open.end(), this) != open.end();
        play->RemoveFromOpening(this);
        // A popup whose own animation ended it closes as if hidden by name.
        if (wasOpen) scene().PushEvent("popup", {{"name", PopupNameText(m_PopUpName)}, {"action", "hide"}});
    }
    gameObject().SetActive(false);
}

}  // namespace qm
