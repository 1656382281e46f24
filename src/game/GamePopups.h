#pragma once
// The popups the game controller and the daily challenge open and close, behind one seam: the
// game never reaches for the screen's popup controller or its canvas itself.
#include "game/PopupName.h"

namespace qm {

/// The play screen's popups by name. The scene builder hands the screen's (scene/
/// ScreenGamePopups) to the game controller and the daily challenge; until then they hold
/// NoGamePopups. Main loop only.
class GamePopups {
public:
    virtual ~GamePopups() = default;
    virtual void Show(PopupName name) = 0;
    virtual void Hide(PopupName name) = 0;
    /// True while any popup of the screen is open (the board then takes no pointer input).
    virtual bool AnyOpen() const = 0;
};

/// No screen: nothing opens, and nothing is open.
class NoGamePopups : public GamePopups {
public:
    void Show(PopupName) override {}
    void Hide(PopupName) override {}
    bool AnyOpen() const override { return false; }
};

}  // namespace qm
