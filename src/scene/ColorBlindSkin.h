#pragma once
// The colour-blind look: every block also shows its colour's glyph while the setting is on.
#include <vector>

#include "engine/Component.h"
#include "engine/Sprite.h"

namespace qm {

/// Watches the stored setting "key_setting_colorblind" (1 on). When it changes, the game
/// controller's block sprites switch between the plain and the glyph look, the board's blocks are
/// redrawn with them, and from then on every tray shape's blocks follow (shapes dealt later too).
class ColorBlindSkin : public eng::Component {
public:
    /// Colour c at entry c − 1 in each list; the star lists are the shapes' starred blocks.
    std::vector<eng::SpriteRef> plain, glyph, plainStar, glyphStar;
    void OnFrame() override;
    /// True while the glyph look is on.
    bool On() const { return m_On == 1; }

private:
    void SkinShapes(bool on);
    int m_On = -1;
};

}  // namespace qm
