/*
 * Maps a button value to its enumerator's spelling with a plain switch. The results are string
 * literals, so a caller may keep the pointer and must not free it.
 */
#include "ui/ButtonName.h"

namespace qm {

const char* ButtonNameText(ButtonName b) {
    // Matching is by enumerator, so the order of cases is free: ButtonHints (24) stands before
    // ButtonMessage (18). Without a default, a compiler that warns about unhandled enumerators can
    // point out a missing case.
    switch (b) {
        case ButtonName::ButtonSound: return "ButtonSound";
        case ButtonName::ButtonMusic: return "ButtonMusic";
        case ButtonName::ButtonSetting: return "ButtonSetting";
        case ButtonName::ButtonClose: return "ButtonClose";
        case ButtonName::ButtonStart: return "ButtonStart";
        case ButtonName::ButtonRetry: return "ButtonRetry";
        case ButtonName::ButtonLeaderboard: return "ButtonLeaderboard";
        case ButtonName::ButtonResume: return "ButtonResume";
        case ButtonName::ButtonShare: return "ButtonShare";
        case ButtonName::ButtonRate: return "ButtonRate";
        case ButtonName::ButtonQuit: return "ButtonQuit";
        case ButtonName::ButtonQuest: return "ButtonQuest";
        case ButtonName::ButtonPlayOn: return "ButtonPlayOn";
        case ButtonName::ButtonNoThanks: return "ButtonNoThanks";
        case ButtonName::ButtonTryMagicBlock: return "ButtonTryMagicBlock";
        case ButtonName::ButtonVibrate: return "ButtonVibrate";
        case ButtonName::ButtonHints: return "ButtonHints";
        case ButtonName::ButtonHaptics: return "ButtonHaptics";
        case ButtonName::ButtonMessage: return "ButtonMessage";
        case ButtonName::Button5Star: return "Button5Star";
        case ButtonName::Button4Star: return "Button4Star";
        case ButtonName::ButtonCloseRate: return "ButtonCloseRate";
        case ButtonName::ButtonRetrySetting: return "ButtonRetrySetting";
        case ButtonName::ButtonStats: return "ButtonStats";
        case ButtonName::ButtonDaily: return "ButtonDaily";
        case ButtonName::ButtonDailyPlay: return "ButtonDailyPlay";
        case ButtonName::ButtonDailyLeave: return "ButtonDailyLeave";
    }
    // Reached by a number without an enumerator, such as 7 or 8, cast to the type. The text is
    // empty rather than null, so it can be used as a string unchecked.
    return "";
}

}  // namespace qm
