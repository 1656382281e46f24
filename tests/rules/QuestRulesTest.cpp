// The quests' rules that the rules' game and the quest panel both ask: the progress a counter
// gives and when a quest is done, the video counter, which quests are timed, and the timed
// quests' step.
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include <nlohmann/json.hpp>

#include "rules/Quests.h"

namespace {

using namespace qm::rules;

TEST(QuestRules, ProgressIsWholePercentAndDoneFromOneHundred) {
    struct Case {
        QuestDef quest;
        int counter;
        int progress;
    };
    const Case cases[] = {
        {{1, QuestKind::Point, 700}, 699, 99},         {{1, QuestKind::Point, 700}, 700, 100},
        {{1, QuestKind::Point, 700}, 1400, 200},       {{8, QuestKind::Point, 50000}, 1400, 2},
        {{19, QuestKind::Ads, 5}, 4, 80},              {{19, QuestKind::Ads, 5}, 5, 100},
        {{15, QuestKind::Rotate, 50}, -5, -10},        {{99, QuestKind::Star, 0}, 500, 0},
        {{20, QuestKind::Ads, 1}, INT_MAX, INT_MAX},   {{20, QuestKind::Ads, 1}, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(QuestProgress(c.quest, c.counter), c.progress) << c.quest.id << " at " << c.counter;
        EXPECT_EQ(QuestReached(c.quest, c.counter), c.progress >= 100) << c.quest.id << " at " << c.counter;
    }
    EXPECT_EQ(CountVideo(4), 5);
    EXPECT_EQ(CountVideo(INT_MAX), INT_MAX);
}

// Each quest reads the counter its kind names; the timed ones are exactly the video quests of one
// video, and every id outside the catalogue has no quest.
TEST(QuestRules, EachQuestReadsItsCounterAndTheTimedOnesAreTheOneVideoQuests) {
    ASSERT_EQ(QuestCatalogue().size(), static_cast<std::size_t>(kQuestCount));
    for (int id = 0; id <= kQuestCount + 1; ++id) {
        const QuestDef* q = FindQuestDef(id);
        if (id < 1 || id > kQuestCount) {
            EXPECT_EQ(q, nullptr) << id;
            EXPECT_FALSE(IsTimedQuest(id)) << id;
            continue;
        }
        ASSERT_NE(q, nullptr) << id;
        EXPECT_EQ(q->id, id);
        EXPECT_EQ(IsTimedQuest(id), q->kind == QuestKind::Ads && q->target == 1) << id;
        const char* fixed[] = {"key_high_score", "key_star_collect", "key_rotate"};
        const std::string key = q->kind == QuestKind::Ads ? "key_quest_progress_" + std::to_string(id)
                                                          : fixed[static_cast<int>(q->kind)];
        EXPECT_EQ(QuestCounterKey(*q), key) << id;
    }
}

// A spent timer is not open until its three hours have passed; the others are open at every step,
// in id order, and a missing timer is passed over.
TEST(QuestRules, TimedQuestsOpenWhileTheirTimerIsFull) {
    nlohmann::json keys = nlohmann::json::object();
    JsonPrefStore store(keys);
    const LocalDateTime start{2026, 1, 1, 10, 0, 0};
    RefillTimer t20 = TimedQuestTimer(20), t21 = TimedQuestTimer(21);
    t20.Load(store, start);
    t21.Load(store, start);
    t21.Consume(store, start);
    auto openAt = [&](long long seconds) {
        std::vector<int> open;
        TickTimedQuests({&t20, &t21, nullptr}, store, LocalDateTime::FromSeconds(start.ToSeconds() + seconds),
                        [&](int id) { open.push_back(id); });
        return open;
    };
    EXPECT_EQ(openAt(0), std::vector<int>{20});
    EXPECT_EQ(openAt(kTimedQuestRefill - 1), std::vector<int>{20});
    EXPECT_EQ(openAt(kTimedQuestRefill), (std::vector<int>{20, 21}));
    EXPECT_EQ(keys.value("TimeQuest21", -1), 1) << "the refill is stored";
}

TEST(QuestRules, RewardShapesAreDealtAbove300PointsInCatalogueOrder) {
    auto on = [](int id) { return id == 14 || id == 3 || id == 20; };
    EXPECT_TRUE(QuestCandidates(300, true, on).empty());
    EXPECT_EQ(QuestCandidates(301, true, on), (std::vector<int>{3, 14, 20}));
    EXPECT_TRUE(QuestCandidates(5000, true, [](int) { return false; }).empty());
    EXPECT_TRUE(QuestCandidates(5000, false, on).empty()) << "the daily challenge deals none";
}

}  // namespace
