#pragma once
// One entry of the quest catalogue: what it counts, its texts, its target and its reward shape.
#include <string>

#include "quests/QuestType.h"

namespace eng {
class Prefs;
}

namespace qm {

/// A catalogue entry, immutable after creation. Its progress is read back from the counters in
/// the preference store each time it is asked for (counters are stored before they are reported).
class Quest {
public:
    Quest(int id_, QuestType type_, std::string name_, std::string requid_, int target_, int reward_)
        : id(id_), type(type_), name(std::move(name_)), requid(std::move(requid_)), target(target_), reward(reward_) {}

    const int id;            ///< 1..22; the catalogue index is id − 1
    const QuestType type;    ///< what it counts
    const std::string name;  ///< title shown to the player
    const std::string requid;  ///< requirement line shown under the title
    const int target;        ///< counter value at which the quest is complete
    const int reward;        ///< number of the reward shape (equal to id)

    /// The preference key of the counter this quest reads ("key_high_score", ...,
    /// "key_quest_progress_<id>" for a video quest).
    std::string CounterKey() const;
    /// The counter now (0 when nothing is stored).
    int Counter(const eng::Prefs& prefs) const;
    /// Progress in percent: counter / target in single precision, × 100, cut towards zero. Not
    /// capped above (1400 of 700 gives 200); 0 for a target below 1.
    int GetProgress(const eng::Prefs& prefs) const;
    /// The same, read from the current scene's preference store (0 without a scene).
    int GetProgress() const;
    /// Adds `add` to the stored video counter "key_quest_progress_<id>" and tells whether it has
    /// reached the target. Meant for video quests; other types only compare their own counter.
    bool ReportProgress(eng::Prefs& prefs, int add) const;
    /// The same on the current scene's store (false without a scene).
    bool ReportProgress(int add) const;

    /// True for a video quest of target 1: one video switches its shape on, then it cools down.
    bool IsTimedVideo() const { return type == QuestType::ADS && target <= 1; }
};

}  // namespace qm
