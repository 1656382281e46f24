#pragma once
// One entry of the quest panel's catalogue: the rules' quest (what it counts, its target) with its
// texts and its reward shape.
#include <string>

#include "quests/QuestType.h"
#include "rules/Quests.h"

namespace eng {
class Prefs;
}

namespace qm {

/// A catalogue entry, immutable after creation. Its progress is read back from the counters in
/// the preference store each time it is asked for (counters are stored before they are reported);
/// what the counter gives is the rules' (rules::QuestProgress).
class Quest {
public:
    Quest(const rules::QuestDef& def_, std::string name_, std::string requid_)
        : def(def_), id(def_.id), type(QuestTypeOf(def_.kind)), name(std::move(name_)), requid(std::move(requid_)),
          target(def_.target), reward(def_.id) {}

    const rules::QuestDef def;  ///< the rules' quest
    const int id;            ///< 1..22; the catalogue index is id − 1
    const QuestType type;    ///< what it counts
    const std::string name;  ///< title shown to the player
    const std::string requid;  ///< requirement line shown under the title
    const int target;        ///< counter value at which the quest is complete
    const int reward;        ///< number of the reward shape (equal to id)

    /// The preference key of the counter this quest reads ("key_high_score", ...,
    /// "key_quest_progress_<id>" for a video quest).
    std::string CounterKey() const { return rules::QuestCounterKey(def); }
    /// The counter now (0 when nothing is stored).
    int Counter(const eng::Prefs& prefs) const;
    /// Progress in percent: counter / target in single precision, × 100, cut towards zero. Not
    /// capped above (1400 of 700 gives 200); 0 for a target below 1.
    int GetProgress(const eng::Prefs& prefs) const { return rules::QuestProgress(def, Counter(prefs)); }
    /// True when the stored counter completes the quest (its progress has reached 100 %).
    bool Reached(const eng::Prefs& prefs) const { return rules::QuestReached(def, Counter(prefs)); }
    /// Counts one more video in the stored counter "key_quest_progress_<id>" and tells whether it
    /// has reached the target. Meant for video quests.
    bool CountVideo(eng::Prefs& prefs) const;

    /// True for a timed video quest: one video switches its shape on, then it cools down.
    bool IsTimedVideo() const { return rules::IsTimedQuest(id); }
};

}  // namespace qm
