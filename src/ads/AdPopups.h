#pragma once
// The popups the ads open and close, named by what they are for, behind one seam: the ads never
// reach for the screen's popup controller themselves.

namespace qm {

/// The waiting popup while a video loads, the message that none could be had, and the continue
/// offer (PanelPlayOn is its content). The scene builder hands the play screen's
/// (scene/ScreenAdPopups) to the advertising controller and the continue panel; until then they
/// hold NoAdPopups. Main loop only.
class AdPopups {
public:
    virtual ~AdPopups() = default;
    virtual void ShowWaiting() = 0;
    virtual void HideWaiting() = 0;
    virtual void ShowMessage() = 0;
    /// True when the screen has a waiting popup and it is closed (the player closed it early).
    virtual bool WaitingClosed() = 0;
    /// True while the continue offer is open.
    virtual bool ContinueOpen() = 0;
    virtual void HideContinue() = 0;
};

/// No screen: nothing opens, and nothing is open.
class NoAdPopups : public AdPopups {
public:
    void ShowWaiting() override {}
    void HideWaiting() override {}
    void ShowMessage() override {}
    bool WaitingClosed() override { return false; }
    bool ContinueOpen() override { return false; }
    void HideContinue() override {}
};

}  // namespace qm
