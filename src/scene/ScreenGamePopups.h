#pragma once
// The game's popups on the play screen: by name, through the popup controller.
#include "game/GamePopups.h"

namespace qm {

/// The registered UIManager's current canvas opens and closes them; the registered PlayScene's
/// open list tells whether one is open. Nothing happens, and nothing is open, while neither is
/// registered.
class ScreenGamePopups : public GamePopups {
public:
    void Show(PopupName name) override;
    void Hide(PopupName name) override;
    bool AnyOpen() const override;
};

}  // namespace qm
