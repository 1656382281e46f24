/*
 * Keeps a screen's popups in two lists: those that exist, gathered by Init, and those open now, in
 * opening order. ShowPopup and HidePopup look a name up in the first and update the second, which
 * the back key then reads from its end. Init must run before any popup can be found by name.
 */
#include "ui/UICanvas.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "ui/UIManager.h"

namespace qm {

void UICanvas::Init() {
    UIManager* ui = UIManager::Instance();
    ui->m_UIState = m_UIState;
    ui->m_CurrentCanvas = this;
    m_ListUIPopup.clear();
    // GetPopup returns the first match, so child order at this moment decides between popups
    // sharing a name; later reordering by ShowPopup doesn't affect it.
    for (eng::Transform* child : transform().Children())
        if (auto* popup = child->gameObject().GetComponent<UIPopup>()) m_ListUIPopup.push_back(popup);
}

UIPopup* UICanvas::GetPopup(PopupName popupName) const {
    for (UIPopup* p : m_ListUIPopup)
        if (p->m_PopUpName == popupName) return p;
    return nullptr;
}

bool UICanvas::IsOpen(PopupName popupName) const {
    for (UIPopup* p : m_ListPopupOpening)
        if (p->m_PopUpName == popupName) return true;
    return false;
}

void UICanvas::ShowPopup(PopupName popupName) {
    UIPopup* popup = GetPopup(popupName);
    if (!popup) return;
    if (std::find(m_ListPopupOpening.begin(), m_ListPopupOpening.end(), popup) != m_ListPopupOpening.end()) return;
    m_ListPopupOpening.push_back(popup);
    // The popup opened last is drawn over the others (and over the rest of the screen).
    popup->transform().SetAsLastSibling();
    popup->OnShow();
    scene().PushEvent("popup", {{"name", PopupNameText(popupName)}, {"action", "show"}});
}

void UICanvas::HidePopup(PopupName popupName) {
    UIPopup* popup = GetPopup(popupName);
    if (!popup) return;
    if (!popup->gameObject().ActiveInHierarchy()) return;
    // Leaves the list before any hide animation ends, so the back key already acts on the popup
    // below, and UIPopup's end check, finding it gone, pushes no second "hide" event.
    RemoveFromOpening(popup);
    popup->OnHide();
    scene().PushEvent("popup", {{"name", PopupNameText(popupName)}, {"action", "hide"}});
}

void UICanvas::RemoveFromOpening(UIPopup* popup) {
    auto it = std::find(m_ListPopupOpening.begin(), m_ListPopupOpening.end(), popup);
    if (it != m_ListPopupOpening.end()) m_ListPopupOpening.erase(it);
}

bool UICanvas::CanBack(PopupName popupName) {
    switch (popupName) {
        case PopupName::PopupMainMenu:
        case PopupName::PopupResult:
        case PopupName::PopupIngame:
        case PopupName::PopupPlayOn:
        case PopupName::PopupNewBest:
        case PopupName::PopupMagicBlock:
            return false;
        default:
            return true;
    }
}

void UICanvas::OnLateFrame() {
    if (!scene().input().BackKeyUp()) return;
    if (m_ListPopupOpening.empty()) {
        if (onBackWithNoPopup && onBackWithNoPopup()) return;
        // Each press starts its own wait; a second opening finds the popup open.
        StartSequence("coShowQuit#" + std::to_string(++m_QuitWaits), coShowQuit());
        return;
    }
    // Only the top popup is considered: with PopupSetting over PopupPlayOn, one press closes the
    // settings and the next does nothing.
    UIPopup* top = m_ListPopupOpening.back();
    if (CanBack(top->m_PopUpName)) HidePopup(top->m_PopUpName);
}

eng::Sequence UICanvas::coShowQuit() {
    co_await eng::WaitSeconds(0.1f);
    ShowPopup(PopupName::PopupQuit);
}

}  // namespace qm
