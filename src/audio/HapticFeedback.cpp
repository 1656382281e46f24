/*
 * Turns two game moments into vibration patterns, both passing one gate that asks the device first
 * and the stored preference second, so the preference goes unread where the device cannot vibrate.
 */
#include "audio/HapticFeedback.h"

#include "engine/GameObject.h"
#include "engine/Graphic.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "rules/KeyString.h"

namespace qm {

// A tap you feel rather than hear; a clear is two beats, the second longer.
const std::vector<int> HapticFeedback::kPlacePattern{12};
const std::vector<int> HapticFeedback::kClearPattern{30, 40, 60};

void HapticFeedback::OnSceneStart() { Register(); }

bool HapticFeedback::Available() const { return HasObject() && scene().services().haptics().Available(); }

bool HapticFeedback::Enabled() const {
    return Available() && scene().prefs().GetInt(KeyString::KEY_SETTING_HAPTICS, 1) == 1;
}

void HapticFeedback::ToggleSetting(eng::Image* img) {
    if (!Available()) return;
    // Enabled() is evaluated before the write: a stored 1 or an absent key becomes 0, and a stray
    // value such as 5 becomes 1.
    scene().prefs().SetInt(KeyString::KEY_SETTING_HAPTICS, Enabled() ? 0 : 1);
    ShowIcon(img);
}

void HapticFeedback::ShowIcon(eng::Image* img) const {
    if (!img) return;
    eng::SpriteRef s = Enabled() ? m_IconOn : m_IconOff;
    // A picture that was not set leaves the image's present sprite in place.
    if (s) img->SetSprite(s);
}

void HapticFeedback::Placed() { Buzz("place", kPlacePattern); }

void HapticFeedback::Cleared() { Buzz("clear", kClearPattern); }

void HapticFeedback::Buzz(const char* what, const std::vector<int>& pattern) {
    if (!Enabled()) return;
    scene().services().haptics().Vibrate(pattern);
    scene().PushEvent("haptic", {{"name", what}, {"pattern", pattern}});
}

}  // namespace qm
