#pragma once
// Keyboard focus in popups, the colour-blind switch of the settings popup, and the re-fitting of
// the layout when the window changes size.
#include "engine/Sprite.h"
#include "platform/Renderer.h"
#include "scene/SceneContext.h"

namespace qm {

/// Adds, after the interface and the gameplay are built: the popups' keyboard focus (with its
/// frame art), the `ButtonColorBlind` toggle in the top-right corner of PopupSetting's panel
/// (it flips "key_setting_colorblind" between 0 and 1 and shows its state), and the screen
/// re-fitting. A missing settings popup leaves the toggle out.
void AddAccessAndDesktop(SceneContext& ctx);

/// Colour c's glyph (1..9) on its small dark disc, half a cell (0.3 world units) across, drawn at
/// `ppu` pixels per world unit: the centre of a block-break burst in the colour-blind look.
eng::SpriteRef GlyphSprite(plat::Renderer& renderer, int c, float ppu);

}  // namespace qm
