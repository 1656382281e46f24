/*
 * Connects the stored quest counters to the panel, the alert and the badges, and runs the cooldown
 * of the timed video quests. For counter quests, ReportQuest reads back what was stored and
 * completes those that reached their target. Video quests take two steps: ReportVideoAdsQuest
 * remembers the id and asks for a video, and OnRewardQuest later counts the video for that id. A
 * finished timed quest has its timer spent through ConsumeTime, and OnFrame clears its counter
 * once the quest reopens.
 */
#include "quests/QuestManager.h"

#include <fmt/format.h>

#include "ads/AdController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "game/GameManager.h"
#include "rules/Game.h"
#include "rules/KeyString.h"
#include "quests/PanelQuest.h"
#include "quests/PanelQuestArlert.h"

namespace qm {

QuestManager::QuestManager() = default;

// What each quest counts and its target are the rules' (rules::QuestCatalogue); its title and
// the line under it are the panel's.
std::vector<Quest> QuestManager::MakeCatalogue() {
    // Ordered by quest id, so id 20 takes entry 19, "God Of Puzzle". The assert below catches a
    // missing title but not a wrong order.
    static const char* const kTitles[] = {
        "Rookie",        "Raising Star",   "Mania",          "Super Star",     "Expert",      "Master",
        "World Record",  "God of Puzzle",  "Twinkle Star",   "Shooting Star",  "Starlight Eyes",
        "Star Collector", "Glintseeker",   "Starry Night",   "Baby Spinner",   "Pinwheel",    "Windmill",
        "Merry-go-round", "Breaking News", "God Of Puzzle",  "Starry Night",   "Merry-go-round",
    };
    static_assert(sizeof kTitles / sizeof kTitles[0] == rules::kQuestCount);
    std::vector<Quest> q;
    q.reserve(rules::QuestCatalogue().size());
    for (const rules::QuestDef& d : rules::QuestCatalogue()) {
        std::string line;
        switch (d.kind) {
            case rules::QuestKind::Point: line = fmt::format("Get {} points", d.target); break;
            case rules::QuestKind::Star: line = fmt::format("Collect {} stars", d.target); break;
            case rules::QuestKind::Rotate: line = fmt::format("Rotate blocks {} times", d.target); break;
            case rules::QuestKind::Ads: line = d.target > 1 ? fmt::format("Watch videos {} time", d.target) : "Watch a video to use"; break;
        }
        q.emplace_back(d, kTitles[d.id - 1], line);
    }
    return q;
}

// Id 20 is looked up at index 19, and the id found there is compared again, so a list out of order
// gives null and not the wrong quest. Until OnStart has filled the list, every id gives null.
const Quest* QuestManager::FindQuest(int id) const {
    if (id < 1 || id > static_cast<int>(m_ListQuest.size())) return nullptr;
    const Quest& q = m_ListQuest[static_cast<std::size_t>(id - 1)];
    return q.id == id ? &q : nullptr;
}

void QuestManager::EnsureTimers() {
    // Called from both OnSceneStart and OnStart. The three timers are made together, so the first
    // one stands for all of them, and a second call keeps the existing ones.
    if (m_TimeQuest20 || !HasObject()) return;
    eng::Prefs& prefs = scene().prefs();
    const plat::WallClock& clock = scene().services().wallClock();
    m_TimeQuest20 = std::make_unique<TimeRefillUnit>(prefs, clock, rules::TimedQuestTimer(20));
    m_TimeQuest21 = std::make_unique<TimeRefillUnit>(prefs, clock, rules::TimedQuestTimer(21));
    m_TimeQuest22 = std::make_unique<TimeRefillUnit>(prefs, clock, rules::TimedQuestTimer(22));
}

void QuestManager::OnSceneStart() {
    Register();
    EnsureTimers();
}

void QuestManager::OnStart() {
    // The catalogue and the loaded timers come before the panel's Setup, because quest items look
    // up their quest and time left through this manager.
    m_ListQuest = MakeCatalogue();
    EnsureTimers();
    // Each id in this range needs a case in GetTimer, which returns null for other ids.
    for (int id = kFirstTimedQuest; id <= kLastTimedQuest; ++id) GetTimer(id)->Load();
    if (m_PanelQuest) m_PanelQuest->Setup();
}

void QuestManager::OnFrame() {
    if (!m_TimeQuest20) return;
    eng::Prefs& prefs = scene().prefs();
    // The time is read once, from the first timer, so all three quests are judged at the same
    // moment.
    rules::TickTimedQuests({m_TimeQuest20.get(), m_TimeQuest21.get(), m_TimeQuest22.get()}, m_TimeQuest20->Keys(),
                           m_TimeQuest20->Now(), [&](int id) {
                               const Quest* q = FindQuest(id);
                               if (!q) return;
                               // Open: the quest waits for its next video.
                               prefs.SetInt(q->CounterKey(), 0);
                               // Progress is read after the reset, so the item receives the
                               // reopened value and goes back to its in-progress face.
                               if (m_PanelQuest) m_PanelQuest->UpdateProgressVideoAds(id, q->GetProgress(prefs));
                           });
}

void QuestManager::ReportQuest(QuestType type) {
    if (!HasObject()) return;
    const eng::Prefs& prefs = scene().prefs();
    for (std::size_t i = 0; i < m_ListQuest.size(); ++i) {
        const Quest& q = m_ListQuest[i];
        if (q.type != type) continue;
        // The panel takes a list index here (id 1 is index 0), while UpdateProgressVideoAds takes
        // the quest id.
        if (m_PanelQuest) m_PanelQuest->UpdateProgress(static_cast<int>(i), q.GetProgress(prefs));
        // Stays true on later reports too; OnQuestComplete ignores the repeats.
        if (q.Reached(prefs)) OnQuestComplete(q.id, true);
    }
}

void QuestManager::OnQuestComplete(int id, bool showNoti) {
    eng::Prefs& prefs = scene().prefs();
    std::string key = KeyString::ForQuest(KeyString::KEY_QUEST, id);
    // The stored flag makes completion happen once per quest, so the alert and the badges do not
    // come back with every later report.
    if (prefs.GetInt(key, 0) != 0) return;
    prefs.SetInt(key, 1);
    eng::Log::Debug("quest complete: " + std::to_string(id));
    // A silent completion still stores the flag above and leaves out only the alert and the
    // badges.
    if (!showNoti) return;
    const Quest* q = FindQuest(id);
    if (m_QuestArlert && q) m_QuestArlert->Show(*q);
    if (GameManager* gm = GameManager::Registered())
        for (eng::GameObject* badge : gm->m_NotiNewQuest)
            if (badge) badge->SetActive(true);
}

void QuestManager::ReportVideoAdsQuest(int id) {
    // Only one id is remembered: a second request before the first pays out replaces it, and the
    // payout then counts for the newer quest.
    currentVideoId = id;
    if (AdController* ads = AdController::Instance()) ads->ShowRewardVideo(RewardVideoType::VIDEO_QUEST);
}

void QuestManager::OnRewardQuest() {
    // The id is 0 until a video has been requested, which finds no quest, so such a payout is
    // ignored.
    const Quest* q = FindQuest(currentVideoId);
    if (!q || !HasObject()) return;
    eng::Prefs& prefs = scene().prefs();
    // Counting comes first, so the panel is refreshed with this video included.
    const bool done = q->CountVideo(prefs);
    if (m_PanelQuest) m_PanelQuest->UpdateProgressVideoAds(q->id, q->GetProgress(prefs));
    if (done) OnQuestComplete(q->id, false);
}

// The manager keeps ownership of the timer. The result is also null for 20 to 22 until
// EnsureTimers has run.
TimeRefillUnit* QuestManager::GetTimer(int id) const {
    switch (id) {
        case 20: return m_TimeQuest20.get();
        case 21: return m_TimeQuest21.get();
        case 22: return m_TimeQuest22.get();
        default: return nullptr;
    }
}

void QuestManager::ConsumeTime(int id) {
    if (TimeRefillUnit* t = GetTimer(id)) t->Consume();
}

std::string QuestManager::GetTimeEnd(int id) const {
    TimeRefillUnit* t = GetTimer(id);
    // A timed quest whose timer does not exist yet reads as open.
    if (!t) return rules::IsTimedQuest(id) ? "End" : "";
    return t->GetTimeToNextAdd(3, "End");
}

}  // namespace qm
