/*
 * Holds the quest table and the arithmetic over it: finding a quest, turning a counter into
 * percent and choosing which reward shapes may be dealt. No counter is kept here; a caller looks
 * one up under the key from QuestCounterKey and passes the number in. TickTimedQuests is the one
 * step that can change stored data, through the timers and the store it is given.
 */
#include "rules/Quests.h"

#include <climits>

#include "rules/KeyString.h"

namespace qm::rules {

const std::vector<QuestDef>& QuestCatalogue() {
    using K = QuestKind;
    // FindQuestDef indexes by id − 1, so ids must run from 1 without gaps and the row count must
    // equal kQuestCount.
    static const std::vector<QuestDef> k{
        {1, K::Point, 700},   {2, K::Point, 1000},  {3, K::Point, 2000},    {4, K::Point, 3000},
        {5, K::Point, 5000},  {6, K::Point, 10000}, {7, K::Point, 30000},   {8, K::Point, 50000},
        {9, K::Star, 300},    {10, K::Star, 500},   {11, K::Star, 1000},    {12, K::Star, 3000},
        {13, K::Star, 5000},  {14, K::Star, 10000}, {15, K::Rotate, 50},    {16, K::Rotate, 100},
        {17, K::Rotate, 300}, {18, K::Rotate, 500}, {19, K::Ads, 5},        {20, K::Ads, 1},
        {21, K::Ads, 1},      {22, K::Ads, 1},
    };
    return k;
}

const QuestDef* FindQuestDef(int id) {
    if (id < 1 || id > kQuestCount) return nullptr;
    return &QuestCatalogue()[static_cast<std::size_t>(id - 1)];
}

std::string QuestCounterKey(const QuestDef& q) {
    switch (q.kind) {
        case QuestKind::Point: return KeyString::KEY_HIGH_SCORE;
        case QuestKind::Star: return KeyString::KEY_STAR_COLLECT;
        case QuestKind::Rotate: return KeyString::KEY_ROTATE;
        case QuestKind::Ads: break;
    }
    return KeyString::ForQuest(KeyString::KEY_QUEST_PROGRESS, q.id);
}

int QuestProgress(const QuestDef& q, int counter) {
    if (q.target < 1) return 0;
    const float p = static_cast<float>(counter) / static_cast<float>(q.target) * 100.0f;
    // A damaged counter must not overflow the cast.
    if (p >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (p <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(p);
}

// The percent is cut, not rounded, so 699 of 700 gives 99 and is not reached.
bool QuestReached(const QuestDef& q, int counter) { return QuestProgress(q, counter) >= 100; }

int CountVideo(int watched) { return watched == INT_MAX ? watched : watched + 1; }

bool IsTimedQuest(int id) { return id >= kFirstTimedQuest && id <= kLastTimedQuest; }

// Load or InitNew must run before use: the value starts at 5, which Full() does not count as full
// at maximum 1 and Update does not refill.
RefillTimer TimedQuestTimer(int id) { return RefillTimer(kTimedQuestRefill, 1, 1, "TimeQuest" + std::to_string(id)); }

void TickTimedQuests(const std::array<RefillTimer*, 3>& timers, PrefStore& store, const LocalDateTime& now,
                     const std::function<void(int id)>& open) {
    for (int id = kFirstTimedQuest; id <= kLastTimedQuest; ++id) {
        RefillTimer* t = timers[static_cast<std::size_t>(id - kFirstTimedQuest)];
        if (!t) continue;
        // Updating first lets a timer whose wait has just ended open its quest in the same tick.
        // The call to open repeats on every tick while the timer stays full.
        t->Update(store, now);
        if (t->Full()) open(id);
    }
}

std::vector<int> QuestCandidates(int score, bool keepsRecords, const std::function<bool(int id)>& shapeOn) {
    std::vector<int> q;
    // A score of exactly 300 still gives none, and shapeOn is not called then.
    if (score <= 300 || !keepsRecords) return q;
    for (const QuestDef& d : QuestCatalogue())
        if (shapeOn(d.id)) q.push_back(d.id);
    return q;
}

}  // namespace qm::rules
