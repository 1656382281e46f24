/*
 * Turns a popup's enum value into its name through a table that must keep the enum's order; a
 * value outside it gives an empty string.
 */
#include "ui/PopupName.h"

namespace qm {

const char* PopupNameText(PopupName p) {
    static const char* const kNames[kPopupCount] = {
        "PopupSetting", "PopupMainMenu", "PopupResult",  "PopupIngame",  "PopupStats",
        "PopupMessage", "PopupWaiting",  "PopupRateUs",  "PopupQuest",   "PopupPlayOn",
        "PopupNewBest", "PopupQuit",     "PopupMagicBlock", "PopupGetBlock", "PopupNativeAd",
        "PopupLeaderboard", "PopupDaily"};
    int i = static_cast<int>(p);
    return i >= 0 && i < kPopupCount ? kNames[i] : "";
}

}  // namespace qm
