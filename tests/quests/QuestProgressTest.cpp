// Quest progress from the stored counters, completion with its alert and badges, and the video
// quests, in a whole game.
#include "QuestFixture.h"

#include "engine/Animator.h"
#include "game/GameManager.h"
#include "quests/PanelGetBlock.h"
#include "quests/PanelQuestArlert.h"
#include "rules/Game.h"

namespace qmtest {
namespace {

using qm::QuestType;

// Ids run without gaps from 1, so quest id sits at index id - 1, which is why list[18] below is
// quest 19. The numeric value of a quest's type indexes counts, so the enum has to keep its values
// 0 to 3 in the order points, stars, rotations, videos.
TEST_F(QuestGame, CatalogueIsBuiltInIdOrderWithItsRewards) {
    Start();
    const auto& list = quests().m_ListQuest;
    ASSERT_EQ(list.size(), 22u);
    int counts[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].id, static_cast<int>(i) + 1);
        EXPECT_EQ(list[i].reward, list[i].id);
        ++counts[static_cast<int>(list[i].type)];
    }
    EXPECT_EQ(counts[0], 8);  // points: 1..8
    EXPECT_EQ(counts[1], 6);  // stars: 9..14
    EXPECT_EQ(counts[2], 4);  // rotations: 15..18
    EXPECT_EQ(counts[3], 4);  // videos: 19..22
    EXPECT_EQ(list[0].name, "Rookie");
    EXPECT_EQ(list[18].requid, "Watch videos 5 time");
    EXPECT_EQ(list[21].requid, "Watch a video to use");
}

// The percentage is cut off, not rounded, and isn't capped. With the goal of 700 for quest 1, 699
// gives 99, 700 gives 100 and 1400 gives 200.
TEST_F(QuestGame, ProgressIsTheStoredCounterInWholePercent) {
    struct Case {
        const char* key;
        int value, id, percent;
    };
    const Case cases[] = {{"key_high_score", 699, 1, 99},     {"key_high_score", 700, 1, 100},
                          {"key_high_score", 1400, 1, 200},   {"key_high_score", 1400, 8, 2},
                          {"key_star_collect", 150, 9, 50},   {"key_rotate", 499, 18, 99},
                          {"key_quest_progress_19", 2, 19, 40}, {"key_quest_progress_20", 1, 20, 100}};
    Start();
    EXPECT_EQ(quests().FindQuest(12)->GetProgress(prefs()), 0) << "a missing counter reads 0";
    for (const Case& c : cases) {
        // The counter is written straight to the store with no report in between, so this also
        // shows that GetProgress reads the live value on each call.
        prefs().SetInt(c.key, c.value);
        EXPECT_EQ(quests().FindQuest(c.id)->GetProgress(prefs()), c.percent) << c.key << "=" << c.value;
    }
}

// The best score goes from 700 to 950, between the goals of quests 1 and 2 (700 and 1000). The
// first report therefore completes exactly one quest, and the second can only move quest 2 from
// 70% to 95%.
TEST_F(QuestGame, BestScoreOf700CompletesRookieOnceWithItsAlertAndBadges) {
    Start({{"key_high_score", 700}});
    eng::GameObject* badge = app->scene().CreateObject("Badge");
    // The badge starts hidden, so finding it active later proves that the report switched it on.
    badge->SetActive(false);
    qm::GameManager::Registered()->m_NotiNewQuest.push_back(badge);
    qm::PanelQuestArlert& alert = *quests().m_QuestArlert;

    quests().ReportQuest(QuestType::POINT);
    EXPECT_EQ(Pref("key_quest_", 1), 1);
    EXPECT_EQ(Pref("key_quest_", 2), 0);
    EXPECT_EQ(alert.ShownId(), 1);
    EXPECT_EQ(Text(alert.m_LabelName), "Rookie");
    EXPECT_TRUE(badge->ActiveSelf());
    EXPECT_TRUE(item(1).ShowsCompleted());
    EXPECT_EQ(Text(item(1).m_TextPercent), "100%");
    EXPECT_EQ(Text(item(2).m_TextPercent), "70%");
    Frames(1);
    EXPECT_EQ(alert.m_Anim->CurrentStateName(), "Show");
    // Long enough for the alert to play out and return to Hidden. Without this wait the check
    // after the second report couldn't tell a new alert from the first one still showing.
    Frames(4 * 60);
    EXPECT_EQ(alert.m_Anim->CurrentStateName(), "Hidden");

    // A later best score reports again; the quest stays complete without a second alert.
    prefs().SetInt("key_high_score", 950);
    // The score is still past quest 1's goal here. What keeps the alert from showing again is that
    // the quest was already recorded as complete.
    quests().ReportQuest(QuestType::POINT);
    Frames(1);
    EXPECT_EQ(alert.m_Anim->CurrentStateName(), "Hidden");
    EXPECT_EQ(Text(item(2).m_TextPercent), "95%");

    // Showing the panel hides the badges again.
    OpenPanel();
    // The badge is hidden by showing the panel, not by the second report.
    EXPECT_FALSE(badge->ActiveSelf());
}

// One report has to complete every point quest whose goal has been passed, not just the next one.
// The alert holds a single quest at a time, so after eight completions it is left showing id 8.
TEST_F(QuestGame, BestScoreOf50000CompletesTheEightPointQuestsInOrder) {
    Start({{"key_high_score", 50000}, {"key_star_collect", 299}});
    quests().ReportQuest(QuestType::POINT);
    for (int id = 1; id <= 8; ++id) EXPECT_EQ(Pref("key_quest_", id), 1) << id;
    EXPECT_EQ(Pref("key_quest_", 9), 0) << "stars were not reported";
    EXPECT_EQ(quests().m_QuestArlert->ShownId(), 8) << "the last alert is the last quest's";
    EXPECT_EQ(Text(quests().m_QuestArlert->m_LabelName), "God of Puzzle");
}

// Each counter starts one short of its first goal: 299 of 300 stars reads 99%, and 49 of 50
// rotations reads 98%. Adding the last one and reporting that type completes just that quest.
TEST_F(QuestGame, StarAndRotationQuestsCompleteFromTheirCounters) {
    Start({{"key_star_collect", 299}, {"key_rotate", 49}});
    quests().ReportQuest(QuestType::STAR);
    quests().ReportQuest(QuestType::ROTATE);
    EXPECT_EQ(Pref("key_quest_", 9), 0);
    EXPECT_EQ(Pref("key_quest_", 15), 0);
    EXPECT_EQ(Text(item(9).m_TextPercent), "99%");
    EXPECT_EQ(Text(item(15).m_TextPercent), "98%");

    prefs().SetInt("key_star_collect", 300);
    quests().ReportQuest(QuestType::STAR);
    EXPECT_EQ(Pref("key_quest_", 9), 1);
    EXPECT_EQ(Pref("key_quest_", 10), 0);
    EXPECT_EQ(quests().m_QuestArlert->ShownId(), 9);
    EXPECT_TRUE(item(9).ShowsCompleted());
    // Quest 15 must stay open here, as only the star counter has reached a goal so far.
    EXPECT_FALSE(item(15).ShowsCompleted());

    prefs().SetInt("key_rotate", 50);
    quests().ReportQuest(QuestType::ROTATE);
    EXPECT_EQ(Pref("key_quest_", 15), 1);
    EXPECT_EQ(quests().m_QuestArlert->ShownId(), 15);
    EXPECT_TRUE(item(15).ShowsCompleted());
    // A completed quest offers its shape in the get look (never switched on yet).
    EXPECT_TRUE(ShownSelf(item(15).m_ButtonUse));
    EXPECT_FALSE(ShownSelf(item(15).m_ButtonUsed));
    // A completed quest that has never been switched on shows the get sprite. The use sprite
    // belongs to shapes that have been used before.
    EXPECT_EQ(item(15).m_ImageUse->sprite(), item(15).m_GetSPrite);
}

// Here the game itself sends the reports, unlike the tests that call ReportQuest by hand. A report
// made before its counter was stored would read the old number and miss the goal by one step.
TEST_F(QuestGame, GameControllerReportsEachCounterAfterStoringIt) {
    Start({{"key_high_score", 690}, {"key_star_collect", 299}, {"key_rotate", 49}});
    qm::GameManager& gm = *qm::GameManager::Registered();
    // 695 beats the stored best of 690 but falls short of 700, and 695 of 700 is cut to 99%. The
    // next 5 points add to the same score and bring the best to exactly 700.
    gm.AddScore(695);
    EXPECT_EQ(Pref("key_quest_", 1), 0);
    EXPECT_EQ(Text(item(1).m_TextPercent), "99%");
    gm.AddScore(5);
    EXPECT_EQ(Pref("key_quest_", 1), 1) << "a best score of 700";
    EXPECT_EQ(quests().m_QuestArlert->ShownId(), 1);

    gm.AddStar(false);  // a star bought with a video is counted, not reported
    EXPECT_EQ(Pref("key_star_collect"), 300);
    EXPECT_EQ(Pref("key_quest_", 9), 0);
    // The count already stood at 300, so it is the report that completes quest 9 here, not the
    // extra star.
    gm.AddStar(true);
    EXPECT_EQ(Pref("key_quest_", 9), 1);
    EXPECT_EQ(quests().m_QuestArlert->ShownId(), 9);

    // Gives the game one rotation to spend. Spending it takes the stored count from 49 to 50, the
    // goal of quest 15.
    gm.m_RotateCount = 1;
    gm.StartRotateMode();  // the rules count the rotation spent
    EXPECT_EQ(Pref("key_rotate"), 50);
    EXPECT_EQ(Pref("key_quest_", 15), 1);
    EXPECT_EQ(quests().m_QuestArlert->ShownId(), 15);
}

// The digit on the button is the number of videos still needed, 5 minus the stored progress, and
// it picks the sprite at that index. Progress 1 shows digits[4] and progress 2 shows digits[3].
TEST_F(QuestGame, FiveVideoQuestCountsEachVideoAndCompletesSilently) {
    Start({{"key_quest_progress_19", 1}});
    const auto& digits = qm::GameManager::Registered()->m_NumberSprites;
    // An assertion rather than an expectation, because the checks below index into the sprites and
    // must not run on a shorter list.
    ASSERT_GE(digits.size(), 6u);
    EXPECT_EQ(item(19).m_X5Text->sprite(), digits[4]) << "four videos still needed, from the start";
    EXPECT_TRUE(ShownSelf(item(19).m_ButtonX5));
    EXPECT_FALSE(ShownSelf(item(19).m_ButtonTry));

    // Order matters: ReportVideoAdsQuest records which quest the video is for, and OnRewardQuest
    // takes no id, so it pays out to the recorded one.
    auto watch = [&] {
        quests().ReportVideoAdsQuest(19);
        EXPECT_EQ(quests().CurrentVideoId(), 19);
        quests().OnRewardQuest();  // the advertising controller's payout
    };
    watch();
    EXPECT_EQ(Pref("key_quest_progress_", 19), 2);
    EXPECT_EQ(item(19).m_X5Text->sprite(), digits[3]) << "after two of five videos the digit shows 3";
    EXPECT_EQ(Text(item(19).m_TextPercent), "40%");
    watch();
    watch();
    EXPECT_EQ(Text(item(19).m_TextPercent), "80%");
    // Four of five videos make 80%, so the quest is still open. The next call brings progress to 5
    // and completes it.
    EXPECT_EQ(Pref("key_quest_", 19), 0);
    watch();
    EXPECT_EQ(Pref("key_quest_progress_", 19), 5);
    EXPECT_EQ(Pref("key_quest_", 19), 1);
    // Id 0 means that the alert hasn't shown any quest since the start.
    EXPECT_EQ(quests().m_QuestArlert->ShownId(), 0) << "video quests complete without the alert";
    EXPECT_TRUE(item(19).ShowsCompleted());
    EXPECT_TRUE(ShownSelf(item(19).m_ButtonUse));
}

// One payout does several things at once: it stores the progress, switches the shape on, marks it
// as used before, completes the quest and spends the timer's single unit. When the timer refills,
// the progress is cleared but the shape stays on.
TEST_F(QuestGame, TimedVideoQuestSwitchesItsShapeOnAndCoolsDownThreeHours) {
    Start();
    // Drops the sounds recorded during the start, so the later check can demand exactly one
    // NewBest.
    Sounds();
    // "End" is the text of a timer that is full and not waiting. An id without a timer, such as
    // 19, gives an empty text instead.
    EXPECT_EQ(quests().GetTimeEnd(20), "End");
    EXPECT_EQ(quests().GetTimeEnd(19), "");
    EXPECT_FALSE(item(20).ShowsCompleted());
    EXPECT_TRUE(ShownSelf(item(20).m_ButtonTry));

    quests().ReportVideoAdsQuest(20);
    quests().OnRewardQuest();
    EXPECT_EQ(Pref("key_quest_progress_", 20), 1);
    EXPECT_EQ(Pref("key_using_quest_", 20), 1);
    EXPECT_EQ(Pref("key_first_using_quest", 20), 1);
    EXPECT_EQ(Pref("key_quest_", 20), 1);
    EXPECT_EQ(quests().m_QuestArlert->ShownId(), 0);
    EXPECT_EQ(quests().GetTimer(20)->GetCurrentValue(), 0);
    EXPECT_TRUE(item(20).ShowsCompleted());
    // While the quest cools down the shape can't be switched by hand, so neither the use nor the
    // used button is shown.
    EXPECT_FALSE(ShownSelf(item(20).m_ButtonUse));
    EXPECT_FALSE(ShownSelf(item(20).m_ButtonUsed));

    // The first use presents the shape.
    Frames(1);
    EXPECT_TRUE(IsOpen(qm::PopupName::PopupGetBlock));
    qm::PanelGetBlock* getBlock = qm::PlayScene::Registered()->m_PanelGetBlock;
    ASSERT_NE(getBlock, nullptr);
    EXPECT_EQ(getBlock->ShownId(), 20);
    EXPECT_EQ(Text(getBlock->m_TextName), "God Of Puzzle");
    ASSERT_NE(getBlock->CurrentObject(), nullptr);
    EXPECT_EQ(getBlock->CurrentObject()->transform().LocalScale().x, 1.f);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"NewBest"});

    // The time left, as the item shows it (the panel counts while it is shown): closing one
    // popup and opening the other took a second.
    EXPECT_EQ(quests().GetTimeEnd(20), "03:00:00");
    ClosePopup(qm::PopupName::PopupGetBlock);
    OpenPanel();
    EXPECT_EQ(Text(item(20).m_Time), "02:59:59");
    clock->Advance(1);
    Frames(1);
    EXPECT_EQ(Text(item(20).m_Time), "02:59:58");
    // Two seconds have gone by since the payout. Another 7198 make 7200, which leaves 3600 of the
    // 10800 and reads 01:00:00.
    clock->Advance(2 * 3600 - 2);
    Frames(1);
    EXPECT_EQ(Text(item(20).m_Time), "01:00:00");
    EXPECT_TRUE(item(20).ShowsCompleted());

    // Three hours after the payout the quest opens again; its shape stays on.
    clock->Advance(3600);
    Frames(1);
    EXPECT_FALSE(item(20).ShowsCompleted()) << "open at the second the three hours end";
    Frames(1);
    // The refill sets the stored progress back to 0, and that is what makes the item read 0%. The
    // using key is a separate entry and keeps its 1.
    EXPECT_EQ(Pref("key_quest_progress_", 20), 0);
    EXPECT_EQ(quests().GetTimeEnd(20), "End");
    EXPECT_FALSE(item(20).ShowsCompleted());
    EXPECT_EQ(Text(item(20).m_TextPercent), "0%");
    EXPECT_EQ(Pref("key_using_quest_", 20), 1);

    // A second video does not present the shape again.
    Sounds();
    quests().ReportVideoAdsQuest(20);
    quests().OnRewardQuest();
    Frames(1);
    // The first payout set key_first_using_quest for this quest, so the second one skips both the
    // popup and the sound.
    EXPECT_FALSE(IsOpen(qm::PopupName::PopupGetBlock));
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Text(item(20).m_Time), "03:00:00");
}

// The payout is at 10:00:00, so at 11:00 two of the three hours remain. The time left is worked
// out from the stored stamp, which lets it carry on while the app is closed.
TEST_F(QuestGame, TimedQuestKeepsCoolingAcrossARestart) {
    Start();
    quests().ReportVideoAdsQuest(21);
    quests().OnRewardQuest();
    Frames(1);
    clock->Set(plat::LocalDateTime{2026, 1, 1, 11, 0, 0});
    Restart();
    OpenPanel();
    EXPECT_TRUE(item(21).ShowsCompleted());
    EXPECT_EQ(Text(item(21).m_TextPercent), "100%");
    EXPECT_EQ(Text(item(21).m_Time), "02:00:00");
    EXPECT_EQ(prefs().GetString("LastTimeAddTimeQuest21"), "1/1/2026 10:00:00 AM");

    // Five seconds past the end of the wait. The stamp checked below is 1:00:00 PM, the old stamp
    // plus one refill time, not the moment of the restart.
    clock->Set(plat::LocalDateTime{2026, 1, 1, 13, 0, 5});
    Restart();
    Frames(1);
    EXPECT_EQ(Pref("key_quest_progress_", 21), 0);
    EXPECT_FALSE(item(21).ShowsCompleted());
    EXPECT_EQ(Text(item(21).m_TextPercent), "0%") << "a quest that reopens reads 0 %, not its old 100 %";
    EXPECT_EQ(Pref("key_using_quest_", 21), 1);
    EXPECT_EQ(prefs().GetString("LastTimeAddTimeQuest21"), "1/1/2026 1:00:00 PM");
}

// A stamp that lies in the future is moved to the current time, so a clock set back costs one wait
// at most. A clock set far forward gives one refill, because the timer holds no more than one
// unit.
TEST_F(QuestGame, TimedQuestWithTheClockMovedBackAndForwardAYear) {
    Start();
    quests().ReportVideoAdsQuest(22);
    quests().OnRewardQuest();
    // The payout opened this popup. It is closed so that the quest panel, which updates the time
    // text while it is shown, can be opened.
    ClosePopup(qm::PopupName::PopupGetBlock);
    OpenPanel();
    clock->Set(plat::LocalDateTime{2025, 1, 1, 10, 0, 0});
    Frames(1);
    EXPECT_EQ(Text(item(22).m_Time), "03:00:00") << "the wait is one refill, not a year and three hours";
    EXPECT_EQ(prefs().GetString("LastTimeAddTimeQuest22"), "1/1/2025 10:00:00 AM");

    // The corrected stamp is 10:00 AM in 2025, so this ends the wait at 1:00 PM, and the second
    // video below is paid out at that time.
    clock->Advance(3 * 3600);
    Frames(1);
    EXPECT_EQ(quests().GetTimeEnd(22), "End") << "three hours after the correction it is open again";
    EXPECT_FALSE(item(22).ShowsCompleted());

    // Watched again, then the clock jumps a year ahead: open again at once, one refill only.
    quests().ReportVideoAdsQuest(22);
    quests().OnRewardQuest();
    Frames(1);
    EXPECT_TRUE(item(22).ShowsCompleted());
    clock->Advance(365.0 * 24 * 3600);
    Frames(1);
    EXPECT_EQ(quests().GetTimeEnd(22), "End");
    EXPECT_EQ(Pref("key_quest_progress_", 22), 0);
    EXPECT_FALSE(item(22).ShowsCompleted());
    EXPECT_EQ(quests().GetTimer(22)->GetCurrentValue(), 1);
    // Spent at 1:00 PM plus one refill time of three hours. The year that passed doesn't enter
    // into the stamp.
    EXPECT_EQ(prefs().GetString("LastTimeAddTimeQuest22"), "1/1/2025 4:00:00 PM");
}

// Only quests 20 to 22 have timers. Ids on either side must be ignored, not mapped onto a
// neighbouring timer.
TEST_F(QuestGame, OtherIdsHaveNoTimer) {
    Start();
    quests().ConsumeTime(19);
    quests().ConsumeTime(0);
    EXPECT_EQ(quests().GetTimeEnd(1), "");
    EXPECT_EQ(quests().GetTimeEnd(23), "");
    // TimeQuest20 is checked too, since it would appear if 19 or 0 were taken for the first timer.
    // An untouched timer stores nothing, so the key must be missing.
    for (const char* key : {"TimeQuest19", "TimeQuest20"}) EXPECT_FALSE(prefs().HasKey(key)) << key;
}

// The score is left in place while the progress and using keys go. Quest 3 therefore stays
// complete and offers its use button again, whereas the video quests, whose progress lives in the
// removed keys, fall back to 0.
TEST_F(QuestGame, RemovingTheQuestKeysTurnsVideoQuestsAndShapesBackOff) {
    Start({{"key_quest_progress_19", 3}, {"key_quest_progress_20", 1}, {"key_using_quest_20", 1}, {"key_using_quest_3", 1},
           {"key_high_score", 2500}});
    EXPECT_EQ(quests().FindQuest(19)->GetProgress(prefs()), 60);
    for (int id = 1; id <= 22; ++id) {
        prefs().DeleteKey("key_quest_progress_" + std::to_string(id));
        prefs().DeleteKey("key_using_quest_" + std::to_string(id));
    }
    Restart();
    for (int id = 19; id <= 22; ++id) EXPECT_EQ(quests().FindQuest(id)->GetProgress(prefs()), 0) << id;
    EXPECT_TRUE(ShownSelf(item(3).m_ButtonUse));
    EXPECT_FALSE(ShownSelf(item(3).m_ButtonUsed));
    // 1000 points is high enough for quest shapes to be offered, so the empty list comes from the
    // removed using keys and not from the score.
    EXPECT_TRUE(qm::GameManager::Registered()->QuestCandidates(1000).empty());
}

// The rules read and write the timed quests' two keys themselves: after the same videos at the
// same times, with the clock set back and run on, both leave the same text in the store.
TEST_F(QuestGame, TheRulesStoreTheTimedQuestsAsThePanelDoes) {
    Start();
    // Keeps only the keys of the timers. rfind with position 0 looks at the start of the text
    // alone, so comparing its result with 0 is a prefix test.
    auto timerKeys = [](const Json& all) {
        Json out = Json::object();
        for (auto it = all.begin(); it != all.end(); ++it)
            if (it.key().rfind("TimeQuest", 0) == 0 || it.key().rfind("LastTimeAdd", 0) == 0) out[it.key()] = it.value();
        return out;
    };
    auto now = [&] { return clock->Now().ToSeconds(); };
    qm::rules::Random random{1};
    // The rules get a copy of the store once and then keep their own state. They write into a
    // separate object, so equal texts below mean that both sides worked them out independently.
    auto core = std::make_unique<qm::rules::Game>(random);
    core->ReadPrefs(prefs().Snapshot());
    auto coreKeys = [&] {
        Json p = Json::object();
        core->WritePrefs(p);
        return timerKeys(p);
    };
    core->TickQuests(now());
    EXPECT_EQ(coreKeys(), timerKeys(prefs().Snapshot()));

    struct Step {
        const char* what;
        int spend;       // the timed quest whose video pays out first (0: none)
        double advance;  // then the clock moves, and a frame runs
    };
    // The clock starts at 10:00. Quest 20 is spent then and quest 22 at 11:00, and the clock
    // reaches 11:30. Setting it back two hours gives 9:30, earlier than both spends, so both
    // stamps lie in the future and have to be corrected.
    const Step steps[] = {{"20 spent", 20, 3600},  {"22 spent an hour later", 22, 1800},
                          {"set back", 0, -7200},  {"20 refills", 0, 3 * 3600 + 30},
                          {"22 refills", 0, 3600}, {"20 again, a year on", 20, 365.0 * 24 * 3600}};
    for (const Step& s : steps) {
        if (s.spend) {
            // Both sides spend before the clock moves, so they stamp the same second.
            quests().ConsumeTime(s.spend);
            core->ConsumeQuestTime(s.spend, now());
        }
        clock->Advance(s.advance);
        // The frame updates the panel's timers, and the rules then tick with the time on the same
        // clock. Ticking them before the clock moved would leave their stamps a step behind.
        Frames(1);
        core->TickQuests(now());
        EXPECT_EQ(coreKeys(), timerKeys(prefs().Snapshot())) << s.what;
    }

    // And what one stored, the other reads back the same at the next start.
    quests().ConsumeTime(21);
    core->ConsumeQuestTime(21, now());
    Restart();
    clock->Advance(600);
    Frames(1);
    // A new rules object stands for the next start. It reads the store that the panel's side
    // wrote, so this checks the stored form in the other direction.
    core = std::make_unique<qm::rules::Game>(random);
    core->ReadPrefs(prefs().Snapshot());
    core->TickQuests(now());
    EXPECT_EQ(coreKeys(), timerKeys(prefs().Snapshot()));
    // The timers are held in id order from quest 20, so index 1 is quest 21. Format 3 is the
    // hours, minutes and seconds text that GetTimeEnd returns.
    EXPECT_EQ(core->state().questTimers[1].GetTimeToNextAdd(3, "End"), quests().GetTimeEnd(21));
}

}  // namespace
}  // namespace qmtest
