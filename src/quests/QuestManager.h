#pragma once
// The quest panel's side of the quests: the titles, the panel, the completion alert and the
// badges, and the stored counters, flags and timers they read. What a counter gives, when a quest
// is done, how a video counts and when a timed quest opens again are the rules' (rules/Quests.h).
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/SceneSingleton.h"
#include "quests/Quest.h"
#include "quests/QuestType.h"
#include "quests/TimeRefillUnit.h"

namespace qm {

class PanelQuest;
class PanelQuestArlert;

/// One instance in the play scene, reached through Instance() (and as m_QuestManager of
/// GameManager). The counters it reads are written by the game controller before it reports
/// them; the video counters, the completion flags and the timers are written here.
/// Instance() is the registered one; if none has registered, a bare one on a new object of the
/// current scene (it belongs to that scene and dies with it); null without a scene. Registered()
/// never makes one.
class QuestManager : public eng::Component, public eng::SceneSingleton<QuestManager, eng::WhenMissing::MakeInScene> {
public:
    static constexpr const char* kObjectName = "QuestManager";
    QuestManager();

    /// Seconds a timed video quest stays closed after its video paid out (three hours).
    static constexpr int kTimedQuestRefill = rules::kTimedQuestRefill;
    /// Ids of the three timed video quests.
    static constexpr int kFirstTimedQuest = rules::kFirstTimedQuest, kLastTimedQuest = rules::kLastTimedQuest;

    /// The catalogue, in id order (index = id − 1); filled when the component starts.
    std::vector<Quest> m_ListQuest;
    /// The quest panel (scene; may be null: then nothing is shown).
    PanelQuest* m_PanelQuest = nullptr;
    /// The completion alert (scene; may be null).
    PanelQuestArlert* m_QuestArlert = nullptr;

    /// Registers the instance and makes the three refill timers.
    void OnSceneStart() override;
    /// Builds the catalogue, loads the timers, then builds the quest panel (its Setup).
    void OnStart() override;
    /// The refill step of the timed video quests.
    void OnFrame() override;

    /// The 22 quests, in catalogue order (a fresh copy of the constant data).
    static std::vector<Quest> MakeCatalogue();
    /// The quest of `id`, or null for an id outside the catalogue.
    const Quest* FindQuest(int id) const;

    /// Re-evaluates every quest of `type` (after its counter was stored): refreshes its panel item
    /// and completes it, with the alert, when it has reached 100 %.
    void ReportQuest(QuestType type);
    /// Remembers `id` and asks the advertising controller for a rewarded video paying
    /// VIDEO_QUEST. Called by the panel's video buttons.
    void ReportVideoAdsQuest(int id);
    /// The payout of a VIDEO_QUEST video for the quest last passed to ReportVideoAdsQuest:
    /// one more video counted, the panel refreshed, a completed quest marked silently.
    void OnRewardQuest();
    /// Spends the refill timer of quest 20, 21 or 22 (its three hours start); other ids: nothing.
    void ConsumeTime(int id);
    /// For 20, 21 or 22 the time until the quest reopens ("HH:MM:SS"), or "End" while it is open;
    /// "" for other ids.
    std::string GetTimeEnd(int id) const;
    /// The refill timer of quest 20, 21 or 22, else null (for the panel, tools and tests).
    TimeRefillUnit* GetTimer(int id) const;
    /// The id of the quest whose video was asked for last (0: none yet).
    int CurrentVideoId() const { return currentVideoId; }

private:
    void OnQuestComplete(int id, bool showNoti);
    void EnsureTimers();
    std::unique_ptr<TimeRefillUnit> m_TimeQuest20, m_TimeQuest21, m_TimeQuest22;
    int currentVideoId = 0;
};

}  // namespace qm
