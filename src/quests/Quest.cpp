#include "quests/Quest.h"

#include <climits>

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "rules/KeyString.h"

namespace qm {

std::string Quest::CounterKey() const {
    switch (type) {
        case QuestType::POINT: return KeyString::KEY_HIGH_SCORE;
        case QuestType::STAR: return KeyString::KEY_STAR_COLLECT;
        case QuestType::ROTATE: return KeyString::KEY_ROTATE;
        case QuestType::ADS: return KeyString::ForQuest(KeyString::KEY_QUEST_PROGRESS, id);
    }
    return KeyString::ForQuest(KeyString::KEY_QUEST_PROGRESS, id);
}

int Quest::Counter(const eng::Prefs& prefs) const { return prefs.GetInt(CounterKey(), 0); }

int Quest::GetProgress(const eng::Prefs& prefs) const {
    if (target < 1) return 0;
    float p = static_cast<float>(Counter(prefs)) / static_cast<float>(target) * 100.0f;
    // A damaged counter must not overflow the cast.
    if (p >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (p <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(p);
}

int Quest::GetProgress() const {
    eng::Scene* s = eng::Scene::Current();
    return s ? GetProgress(s->prefs()) : 0;
}

bool Quest::ReportProgress(eng::Prefs& prefs, int add) const {
    std::string key = KeyString::ForQuest(KeyString::KEY_QUEST_PROGRESS, id);
    long long v = static_cast<long long>(prefs.GetInt(key, 0)) + add;
    if (v > INT_MAX) v = INT_MAX;
    if (v < INT_MIN) v = INT_MIN;
    prefs.SetInt(key, static_cast<int>(v));
    return v >= target;
}

bool Quest::ReportProgress(int add) const {
    eng::Scene* s = eng::Scene::Current();
    return s ? ReportProgress(s->prefs(), add) : false;
}

}  // namespace qm
