#pragma once
// The pictures of the sound, music, reminder and vibration toggles: a round face with a stroked icon,
// dimmed and struck through when the setting is off.
#include "platform/Types.h"

namespace qm {

class SettingIcons {
public:
    /// Diameter of a toggle in reference (canvas) units.
    static constexpr float kReferenceSize = 150.f;
    /// Icon stroke in reference units: the 3 px of a 96 px icon, at the toggle's size.
    static constexpr float kStrokeReference = 3.f * kReferenceSize / 96.f;

    /// Picture `type` as a `sizePx` square (transparent outside the face), the types of
    /// SoundManager::SetSprite: 1 speaker with waves, 3 beamed notes, 5 bell, and 7 a phone with
    /// buzz marks (the vibration setting) (the setting on: a #3A4677 face, white strokes);
    /// 2, 4, 6, 8 the same icons off: a darker face, grey-blue
    /// strokes and a red diagonal strike. Another type, or a size
    /// below 8, gives a transparent picture (at least 1 × 1).
    static plat::Bitmap Draw(int type, int sizePx);
};

}  // namespace qm
