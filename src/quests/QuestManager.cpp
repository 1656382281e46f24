#include "quests/QuestManager.h"

#include "ads/AdController.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "game/GameManager.h"
#include "rules/KeyString.h"
#include "quests/PanelQuest.h"
#include "quests/PanelQuestArlert.h"

namespace qm {

namespace {
QuestManager* g_Instance = nullptr;
}

QuestManager::QuestManager() = default;

QuestManager::~QuestManager() {
    if (g_Instance == this) g_Instance = nullptr;
}

QuestManager* QuestManager::Registered() { return g_Instance; }

QuestManager* QuestManager::Instance() {
    if (g_Instance) return g_Instance;
    eng::Scene* s = eng::Scene::Current();
    if (!s) return nullptr;
    g_Instance = s->CreateObject("QuestManager")->AddComponent<QuestManager>();
    return g_Instance;
}

std::vector<Quest> QuestManager::MakeCatalogue() {
    using T = QuestType;
    std::vector<Quest> q;
    q.reserve(22);
    q.emplace_back(1, T::POINT, "Rookie", "Get 700 points", 700, 1);
    q.emplace_back(2, T::POINT, "Raising Star", "Get 1000 points", 1000, 2);
    q.emplace_back(3, T::POINT, "Mania", "Get 2000 points", 2000, 3);
    q.emplace_back(4, T::POINT, "Super Star", "Get 3000 points", 3000, 4);
    q.emplace_back(5, T::POINT, "Expert", "Get 5000 points", 5000, 5);
    q.emplace_back(6, T::POINT, "Master", "Get 10000 points", 10000, 6);
    q.emplace_back(7, T::POINT, "World Record", "Get 30000 points", 30000, 7);
    q.emplace_back(8, T::POINT, "God of Puzzle", "Get 50000 points", 50000, 8);
    q.emplace_back(9, T::STAR, "Twinkle Star", "Collect 300 stars", 300, 9);
    q.emplace_back(10, T::STAR, "Shooting Star", "Collect 500 stars", 500, 10);
    q.emplace_back(11, T::STAR, "Starlight Eyes", "Collect 1000 stars", 1000, 11);
    q.emplace_back(12, T::STAR, "Star Collector", "Collect 3000 stars", 3000, 12);
    q.emplace_back(13, T::STAR, "Glintseeker", "Collect 5000 stars", 5000, 13);
    q.emplace_back(14, T::STAR, "Starry Night", "Collect 10000 stars", 10000, 14);
    q.emplace_back(15, T::ROTATE, "Baby Spinner", "Rotate blocks 50 times", 50, 15);
    q.emplace_back(16, T::ROTATE, "Pinwheel", "Rotate blocks 100 times", 100, 16);
    q.emplace_back(17, T::ROTATE, "Windmill", "Rotate blocks 300 times", 300, 17);
    q.emplace_back(18, T::ROTATE, "Merry-go-round", "Rotate blocks 500 times", 500, 18);
    q.emplace_back(19, T::ADS, "Breaking News", "Watch videos 5 time", 5, 19);
    q.emplace_back(20, T::ADS, "God Of Puzzle", "Watch a video to use", 1, 20);
    q.emplace_back(21, T::ADS, "Starry Night", "Watch a video to use", 1, 21);
    q.emplace_back(22, T::ADS, "Merry-go-round", "Watch a video to use", 1, 22);
    return q;
}

const Quest* QuestManager::FindQuest(int id) const {
    if (id < 1 || id > static_cast<int>(m_ListQuest.size())) return nullptr;
    const Quest& q = m_ListQuest[static_cast<std::size_t>(id - 1)];
    return q.id == id ? &q : nullptr;
}

void QuestManager::EnsureTimers() {
    if (m_TimeQuest20 || !HasObject()) return;
    eng::Prefs& prefs = scene().prefs();
    const plat::WallClock& clock = scene().services().wallClock();
    m_TimeQuest20 = std::make_unique<TimeRefillUnit>(prefs, clock, kTimedQuestRefill, 1, 1, "TimeQuest20");
    m_TimeQuest21 = std::make_unique<TimeRefillUnit>(prefs, clock, kTimedQuestRefill, 1, 1, "TimeQuest21");
    m_TimeQuest22 = std::make_unique<TimeRefillUnit>(prefs, clock, kTimedQuestRefill, 1, 1, "TimeQuest22");
}

void QuestManager::OnSceneStart() {
    g_Instance = this;
    EnsureTimers();
}

void QuestManager::OnStart() {
    m_ListQuest = MakeCatalogue();
    EnsureTimers();
    for (int id = kFirstTimedQuest; id <= kLastTimedQuest; ++id) GetTimer(id)->Load();
    if (m_PanelQuest) m_PanelQuest->Setup();
}

void QuestManager::OnFrame() {
    if (!m_TimeQuest20) return;
    for (int id = kFirstTimedQuest; id <= kLastTimedQuest; ++id) GetTimer(id)->Update();
    for (int id = kFirstTimedQuest; id <= kLastTimedQuest; ++id) {
        TimeRefillUnit* t = GetTimer(id);
        const Quest* q = FindQuest(id);
        if (!q || t->m_CurrentValue != t->m_MaxVlue) continue;
        // Open again: the quest waits for its next video.
        scene().prefs().SetInt(KeyString::ForQuest(KeyString::KEY_QUEST_PROGRESS, id), 0);
        if (m_PanelQuest) m_PanelQuest->UpdateProgressVideoAds(id, q->GetProgress(scene().prefs()));
    }
}

void QuestManager::ReportQuest(QuestType type) {
    if (!HasObject()) return;
    for (std::size_t i = 0; i < m_ListQuest.size(); ++i) {
        const Quest& q = m_ListQuest[i];
        if (q.type != type) continue;
        int p = q.GetProgress(scene().prefs());
        if (m_PanelQuest) m_PanelQuest->UpdateProgress(static_cast<int>(i), p);
        if (p >= 100) OnQuestComplete(q.id, true);
    }
}

void QuestManager::OnQuestComplete(int id, bool showNoti) {
    eng::Prefs& prefs = scene().prefs();
    std::string key = KeyString::ForQuest(KeyString::KEY_QUEST, id);
    if (prefs.GetInt(key, 0) != 0) return;
    prefs.SetInt(key, 1);
    eng::Log::Debug("quest complete: " + std::to_string(id));
    if (!showNoti) return;
    const Quest* q = FindQuest(id);
    if (m_QuestArlert && q) m_QuestArlert->Show(*q);
    if (GameManager* gm = GameManager::Registered())
        for (eng::GameObject* badge : gm->m_NotiNewQuest)
            if (badge) badge->SetActive(true);
}

void QuestManager::ReportVideoAdsQuest(int id) {
    currentVideoId = id;
    if (AdController* ads = AdController::Instance()) ads->ShowRewardVideo(RewardVideoType::VIDEO_QUEST);
}

void QuestManager::OnRewardQuest() {
    const Quest* q = FindQuest(currentVideoId);
    if (!q || !HasObject()) return;
    eng::Prefs& prefs = scene().prefs();
    bool done = q->ReportProgress(prefs, 1);
    if (m_PanelQuest) m_PanelQuest->UpdateProgressVideoAds(q->id, q->GetProgress(prefs));
    if (done) OnQuestComplete(q->id, false);
}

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
    if (!t) return (id >= kFirstTimedQuest && id <= kLastTimedQuest) ? "End" : "";
    return t->GetTimeToNextAdd(3, "End");
}

}  // namespace qm
