#pragma once
// What a rewarded video pays out.

namespace qm {

enum class RewardVideoType { NONE = 0, ROTATE = 1, GOLDEN_BLOCK = 2, VIDEO_QUEST = 3, PLAY_ON = 4 };

}  // namespace qm
