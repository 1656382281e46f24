#pragma once
// The names of every stored preference key. Keys that belong to one quest are the text followed
// by the quest number in decimal.
#include <string>

namespace qm {

struct KeyString {
    static constexpr const char* KEY_SETTING_SOUND = "key_setting_sound";
    static constexpr const char* KEY_SETTING_MUSIC = "key_setting_music";
    static constexpr const char* KEY_SETTING_VIBRATE = "key_setting_vibrate";  ///< the reminders
    static constexpr const char* KEY_SETTING_HAPTICS = "key_setting_haptics";  ///< buzz on a placement and a clear
    static constexpr const char* KEY_SETTING_COLORBLIND = "key_setting_colorblind";
    static constexpr const char* KEY_RATE_US = "key_rate_us";
    static constexpr const char* KEY_TUTORIAL = "key_tutorial";
    static constexpr const char* KEY_HIGH_SCORE = "key_high_score";
    static constexpr const char* KEY_STAR_COLLECT = "key_star_collect";
    static constexpr const char* KEY_ROTATE = "key_rotate";
    static constexpr const char* KEY_QUEST = "key_quest_";
    static constexpr const char* KEY_QUEST_PROGRESS = "key_quest_progress_";
    static constexpr const char* KEY_USING_QUEST = "key_using_quest_";
    static constexpr const char* KEY_FIRST_USING_QUEST = "key_first_using_quest";
    static constexpr const char* KEY_MAGIC_BLOCK = "key_magic_block";
    static constexpr const char* KEY_SAVE_GAME = "key_save_game";
    static constexpr const char* KEY_FIRST_TIME = "key_first_time";

    /// A per-quest key: the key text followed by the quest number ("key_using_quest_14").
    static std::string ForQuest(const char* key, int id) { return std::string(key) + std::to_string(id); }
};

}  // namespace qm
