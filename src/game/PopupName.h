#pragma once
// The popups of the play screen and the kinds of screen, by their stored values. Header only:
// the game controller asks for popups by these names and the screen's popups answer to them.

namespace qm {

enum class PopupName {
    PopupSetting = 0,
    PopupMainMenu = 1,
    PopupResult = 2,
    PopupIngame = 3,
    PopupStats = 4,
    PopupMessage = 5,
    PopupWaiting = 6,
    PopupRateUs = 7,
    PopupQuest = 8,
    PopupPlayOn = 9,
    PopupNewBest = 10,
    PopupQuit = 11,
    PopupMagicBlock = 12,
    PopupGetBlock = 13,
    PopupNativeAd = 14,
    PopupLeaderboard = 15,  ///< the local top ten (the leaderboard facade shows it)
    PopupDaily = 16,        ///< the daily challenge: today, days in a row, the last days' scores
};
constexpr int kPopupCount = 17;

/// The popup's name as the automation interface shows it ("PopupSetting"); "" when out of range.
inline const char* PopupNameText(PopupName p) {
    static const char* const kNames[kPopupCount] = {
        "PopupSetting", "PopupMainMenu", "PopupResult",  "PopupIngame",  "PopupStats",
        "PopupMessage", "PopupWaiting",  "PopupRateUs",  "PopupQuest",   "PopupPlayOn",
        "PopupNewBest", "PopupQuit",     "PopupMagicBlock", "PopupGetBlock", "PopupNativeAd",
        "PopupLeaderboard", "PopupDaily"};
    const int i = static_cast<int>(p);
    return i >= 0 && i < kPopupCount ? kNames[i] : "";
}

enum class UIState { Intro = 0, Play = 1 };

}  // namespace qm
