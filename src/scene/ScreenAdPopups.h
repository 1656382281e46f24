#pragma once
// The ads' popups on the play screen: by name, through the popup controller.
#include "ads/AdPopups.h"

namespace qm {

/// PopupWaiting, PopupMessage and PopupPlayOn of the registered UIManager's current canvas.
class ScreenAdPopups : public AdPopups {
public:
    void ShowWaiting() override;
    void HideWaiting() override;
    void ShowMessage() override;
    /// The current canvas has PopupWaiting and it is not open.
    bool WaitingClosed() override;
    bool ContinueOpen() override;
    void HideContinue() override;
};

}  // namespace qm
