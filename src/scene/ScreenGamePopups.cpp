/*
 * Sends show and hide requests to the registered UIManager, while AnyOpen reads the registered
 * PlayScene's list, so either can work without the other.
 */
#include "scene/ScreenGamePopups.h"

#include "ui/PlayScene.h"
#include "ui/UIManager.h"

namespace qm {

void ScreenGamePopups::Show(PopupName name) {
    if (UIManager* ui = UIManager::Registered()) ui->ShowPopup(name);
}

void ScreenGamePopups::Hide(PopupName name) {
    if (UIManager* ui = UIManager::Registered()) ui->HidePopup(name);
}

bool ScreenGamePopups::AnyOpen() const {
    const PlayScene* play = PlayScene::Registered();
    return play && !play->m_ListPopupOpening.empty();
}

}  // namespace qm
