#pragma once
// The game's sound effects, by their stored values.

namespace qm {

enum class SoundName {
    ButtonClick = 0,
    StarCollect = 1,
    Place = 2,
    TileBreak = 3,
    GetRotate = 4,
    Rotate = 5,
    UseRotate = 6,
    Lose = 7,
    NewBest = 8,
    StartGame = 9,
    NewBestIngame = 10,
};
constexpr int kSoundCount = 11;

/// The effect's name as the events of the automation interface show it ("Place").
inline const char* SoundNameText(SoundName s) {
    static const char* const kNames[kSoundCount] = {"ButtonClick", "StarCollect", "Place",   "TileBreak",
                                                    "GetRotate",   "Rotate",      "UseRotate", "Lose",
                                                    "NewBest",     "StartGame",   "NewBestIngame"};
    int i = static_cast<int>(s);
    return i >= 0 && i < kSoundCount ? kNames[i] : "";
}

}  // namespace qm
