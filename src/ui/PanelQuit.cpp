/*
 * Turns a press in the quit popup into a HidePopup call.
 */
#include "ui/PanelQuit.h"

#include "ui/UIManager.h"

namespace qm {

void PanelQuit::OnClosePress() { UIManager::Instance()->HidePopup(PopupName::PopupQuit); }

}  // namespace qm
