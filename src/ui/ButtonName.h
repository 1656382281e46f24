#pragma once
// What a button does and what a label shows, by their stored values.

namespace qm {

enum class ButtonName {
    ButtonSound = 0,
    ButtonMusic = 1,
    ButtonSetting = 2,
    ButtonClose = 3,
    ButtonStart = 4,
    ButtonRetry = 5,
    ButtonLeaderboard = 6,
    ButtonResume = 9,
    ButtonShare = 10,
    ButtonRate = 11,
    ButtonQuit = 12,
    ButtonQuest = 13,
    ButtonPlayOn = 14,
    ButtonNoThanks = 15,
    ButtonTryMagicBlock = 16,
    ButtonVibrate = 17,
    ButtonMessage = 18,
    Button5Star = 19,
    Button4Star = 20,
    ButtonCloseRate = 21,
    ButtonRetrySetting = 22,
    ButtonStats = 23,  ///< opens PopupStats
    ButtonHints = 24,  ///< switches the hint after ten idle seconds
    ButtonHaptics = 25,  ///< switches the buzz on a placement and a clear
    ButtonDaily = 26,       ///< on the top bar: the daily challenge's popup; in a daily game, home
    ButtonDailyPlay = 27,   ///< in PopupDaily: plays (or resumes) today's game, or goes back to it
    ButtonDailyLeave = 28,  ///< in PopupDaily, during a daily game: back to the normal game
};

/// The button's name as the automation interface shows it ("ButtonRetry"); "" for other values.
const char* ButtonNameText(ButtonName b);

enum class LabelName { LabelScore = 0, LabelHighScore = 1, LabelAllGold = 2 };

}  // namespace qm
