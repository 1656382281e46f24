#pragma once
// One row of the sound table: which effect, its clip and its volume.
#include <string>

#include "audio/SoundName.h"
#include "platform/Types.h"

namespace qm {

/// A row of SoundManager's table, filled when the scene is built.
struct SoundModel {
    std::string strName;                      ///< a label for the row; the code never reads it
    SoundName soundName = SoundName::ButtonClick;
    plat::ClipId clip = 0;                    ///< 0 when the row has no clip
    float volume = 1.f;                       ///< volume scale of the one-shot playback
    /// True: `clip` is 0 until it is synthesised from `soundName` away from the first frame (the
    /// sound controller's background batch, or else the row's first play) and uploaded on the
    /// main thread.
    bool synthOnFirstPlay = false;
};

}  // namespace qm
