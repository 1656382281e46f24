/*
 * Passes the ads' popup requests to the UIManager by name and answers the two queries from its
 * current canvas. When there is no manager, requests do nothing and queries answer false.
 */
#include "scene/ScreenAdPopups.h"

#include "game/PopupName.h"
#include "ui/UICanvas.h"
#include "ui/UIManager.h"

namespace qm {

namespace {
void Show(PopupName name) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowPopup(name);
}
void Hide(PopupName name) {
    if (UIManager* ui = UIManager::Instance()) ui->HidePopup(name);
}
UICanvas* Canvas() {
    UIManager* ui = UIManager::Registered();
    return ui ? ui->m_CurrentCanvas : nullptr;
}
}  // namespace

void ScreenAdPopups::ShowWaiting() { Show(PopupName::PopupWaiting); }
void ScreenAdPopups::HideWaiting() { Hide(PopupName::PopupWaiting); }
void ScreenAdPopups::ShowMessage() { Show(PopupName::PopupMessage); }

// A missing canvas, or one without PopupWaiting, also answers false, so false does not prove that
// the popup is open.
bool ScreenAdPopups::WaitingClosed() {
    UICanvas* canvas = Canvas();
    return canvas && canvas->GetPopup(PopupName::PopupWaiting) && !canvas->IsOpen(PopupName::PopupWaiting);
}

bool ScreenAdPopups::ContinueOpen() {
    UICanvas* canvas = Canvas();
    return canvas && canvas->IsOpen(PopupName::PopupPlayOn);
}

void ScreenAdPopups::HideContinue() { Hide(PopupName::PopupPlayOn); }

}  // namespace qm
