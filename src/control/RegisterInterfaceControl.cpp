#include "control/ControlSession.h"
#include "ui/PlayScene.h"

namespace qm {

// The interface's share of `state`: the open popups, in opening order, the top one last.
// (`buttons` and `click` are generic: every UIButton names its button for them.)
void RegisterInterfaceControl(ControlSession& s) {
    s.AddStatePart([](ControlSession&, ControlSession::Json& state) {
        ControlSession::Json popups = ControlSession::Json::array();
        if (PlayScene* play = PlayScene::Registered())
            for (UIPopup* p : play->m_ListPopupOpening) popups.push_back(PopupNameText(p->m_PopUpName));
        state["popups"] = popups;
    });
}

}  // namespace qm
