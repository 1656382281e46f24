#pragma once
// The buzz under the finger: a short pulse when a shape lands on the board and a stronger one
// when lines clear, through the device's vibration (plat::Haptics). The "Vibration" setting
// turns it off; where the device cannot vibrate it is off and its toggle takes no press.
#include <vector>

#include "engine/Component.h"
#include "engine/SceneSingleton.h"
#include "engine/Sprite.h"

namespace eng {
class Image;
}

namespace qm {

/// Registered() is the feedback of the current scene, or null.
class HapticFeedback : public eng::Component, public eng::SceneSingleton<HapticFeedback> {
public:
    /// A placement's pulse and a clear's pattern, in milliseconds on and off in turn.
    static const std::vector<int> kPlacePattern;
    static const std::vector<int> kClearPattern;

    /// The settings toggle's pictures, on and off (set by the scene builder).
    eng::SpriteRef m_IconOn, m_IconOff;

    void OnSceneStart() override;

    /// True when the device can vibrate.
    bool Available() const;
    /// The stored setting (KeyString::KEY_SETTING_HAPTICS: 1, the default, on; any other value
    /// off) on a device that can vibrate; false where it cannot.
    bool Enabled() const;
    /// Flips the stored setting and shows its picture on `img` (may be null). Nothing where the
    /// device cannot vibrate.
    void ToggleSetting(eng::Image* img);
    /// Shows the setting's picture on `img` (may be null).
    void ShowIcon(eng::Image* img) const;

    /// A shape has landed on the board: the short pulse, when enabled.
    void Placed();
    /// Lines have cleared: the stronger pattern, when enabled.
    void Cleared();

private:
    /// Hands `pattern` to the device and tells scripts (a "haptic" event), when enabled.
    void Buzz(const char* what, const std::vector<int>& pattern);
};

}  // namespace qm
