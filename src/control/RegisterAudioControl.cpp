#include "audio/HapticFeedback.h"
#include "audio/SoundManager.h"
#include "control/ControlSession.h"
#include "engine/AudioSource.h"

namespace qm {

// The sound controller's part of `state`: the three settings as stored now and whether the music
// plays; and the vibration's: whether the device can vibrate and whether the setting lets it.
// Sounds played and music started or stopped show in `events` ("sound", "music"), buzzes in
// "haptic" events, the reminders in "notification" events; there are no commands of their own
// (the setting buttons are clicked like any other).
void RegisterAudioControl(ControlSession& s) {
    s.AddStatePart([](ControlSession& session, ControlSession::Json& state) {
        eng::GameObject* obj = session.app().scene().Find("SoundManager");
        SoundManager* sound = obj ? obj->GetComponent<SoundManager>() : nullptr;
        if (!sound) return;
        state["audio"] = {{"sound", sound->SoundSetting()},
                          {"music", sound->MusicSetting()},
                          {"vibrate", sound->VibrateSetting()},
                          {"musicPlaying", sound->MusicPlaying()}};
    });
    s.AddStatePart([](ControlSession&, ControlSession::Json& state) {
        HapticFeedback* haptics = HapticFeedback::Registered();
        if (!haptics) return;
        state["haptics"] = {{"enabled", haptics->Enabled()}, {"available", haptics->Available()}};
    });
}

}  // namespace qm
