/*
 * Reads a quest's counter from the preferences, taking a missing one as 0, and stores a new video
 * count before judging it.
 */
#include "quests/Quest.h"

#include "engine/Prefs.h"
#include "rules/KeyString.h"

namespace qm {

int Quest::Counter(const eng::Prefs& prefs) const { return prefs.GetInt(CounterKey(), 0); }

bool Quest::CountVideo(eng::Prefs& prefs) const {
    const std::string key = KeyString::ForQuest(KeyString::KEY_QUEST_PROGRESS, id);
    const int v = rules::CountVideo(prefs.GetInt(key, 0));
    prefs.SetInt(key, v);
    return rules::QuestReached(def, v);
}

}  // namespace qm
