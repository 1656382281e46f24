#pragma once
// The quests: what each one counts and its target, the progress a counter gives and when a quest
// is done, the video counters, the timed quests' refill timers, and which reward shapes may be
// dealt. The rules' game and the play screen's quest panel both ask these; each keeps the
// counters where it keeps them (the GameState, the preference store) and its own pictures.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "rules/LocalDateTime.h"
#include "rules/RefillTimer.h"

namespace qm::rules {

/// What counts toward a quest.
enum class QuestKind { Point, Star, Rotate, Ads };

struct QuestDef {
    int id = 0;
    QuestKind kind = QuestKind::Point;
    int target = 1;
};

/// The 22 quests, in id order (entry id − 1).
const std::vector<QuestDef>& QuestCatalogue();
constexpr int kQuestCount = 22;
/// The quest of `id`, or null outside 1 … kQuestCount.
const QuestDef* FindQuestDef(int id);

/// The preference key of the counter quest `q` reads: the best score ("key_high_score"), the
/// stars ever won ("key_star_collect"), the rotations ever used ("key_rotate"), or for a video
/// quest its own counter of videos watched ("key_quest_progress_<id>").
std::string QuestCounterKey(const QuestDef& q);

/// The progress `counter` gives toward `q`, in percent: counter / target in single precision,
/// × 100, cut towards zero, held inside int. Not capped above (1400 of 700 is 200); 0 for a target
/// below 1.
int QuestProgress(const QuestDef& q, int counter);
/// True when `counter` completes `q`: its progress has reached 100 %.
bool QuestReached(const QuestDef& q, int counter);

/// A video quest's counter after one more video watched (it stays at the largest int).
int CountVideo(int watched);

/// The timed video quests (one video switches the reward shape on, then the quest is closed for
/// three hours): ids 20, 21 and 22.
constexpr int kFirstTimedQuest = 20, kLastTimedQuest = 22;
constexpr int kTimedQuestRefill = 10800;
bool IsTimedQuest(int id);
/// The refill timer of timed quest `id`: three hours, full at 1 (the default), stored as
/// "TimeQuest<id>" and "LastTimeAddTimeQuest<id>".
RefillTimer TimedQuestTimer(int id);
/// The timed quests' step at `now`, `timers[k]` being quest kFirstTimedQuest + k's (null ones are
/// passed over): each timer refills, and `open(id)` is called for each one that is full. A quest
/// is open while its timer is full, and its video counter then reads 0 again: that is `open`'s
/// work.
void TickTimedQuests(const std::array<RefillTimer*, 3>& timers, PrefStore& store, const LocalDateTime& now,
                     const std::function<void(int id)>& open);

/// The quests whose reward shape may be dealt into a tray at `score`: none up to 300 points, and
/// none in a game on the side that keeps no records (the daily challenge); else each whose shape
/// the player has switched on (`shapeOn(id)`), in catalogue order.
std::vector<int> QuestCandidates(int score, bool keepsRecords, const std::function<bool(int id)>& shapeOn);

}  // namespace qm::rules
