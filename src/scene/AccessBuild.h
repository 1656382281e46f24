#pragma once
// Keyboard focus in popups, the colour-blind switch of the settings popup, and the re-fitting of
// the layout when the window changes size.
#include "scene/SceneContext.h"

namespace qm {

/// Adds, after the interface and the gameplay are built: the popups' keyboard focus (with its
/// frame art), the `ButtonColorBlind` toggle in the top-right corner of PopupSetting's panel
/// (it flips "key_setting_colorblind" between 0 and 1 and shows its state), and the screen
/// re-fitting. A missing settings popup leaves the toggle out.
void AddAccessAndDesktop(SceneContext& ctx);

}  // namespace qm
