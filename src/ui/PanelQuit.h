#pragma once
// The quit popup's panel: its "stay" control closes the popup.
#include "engine/Component.h"

namespace qm {

/// Scene component of the quit popup; no fields.
class PanelQuit : public eng::Component {
public:
    /// Closes PopupQuit through UIManager (bound to the popup's stay control).
    void OnClosePress();
};

}  // namespace qm
