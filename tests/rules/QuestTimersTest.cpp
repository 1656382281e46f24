// The timed video quests' timers on the rules: their stored form (the value, and the local time it
// last changed as en-US text) read and written by the rules themselves, with the time handed in.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "rules/Game.h"
#include "rules/LocalDateTime.h"

namespace {

using nlohmann::json;
using qm::rules::Event;
using qm::rules::Events;
using qm::rules::Game;
using qm::rules::LocalDateTime;

long long At(int hour, int minute = 0, int year = 2026, int day = 1) {
    return LocalDateTime{year, 1, day, hour, minute, 0}.ToSeconds();
}

// The timers' keys of what the rules would store now.
json TimerKeys(const Game& g) {
    json all = json::object();
    g.WritePrefs(all);
    json out = json::object();
    for (auto it = all.begin(); it != all.end(); ++it)
        if (it.key().rfind("TimeQuest", 0) == 0 || it.key().rfind("LastTimeAdd", 0) == 0) out[it.key()] = it.value();
    return out;
}

bool Reopened(const Events& ev, int id) {
    for (const Event& e : ev)
        if (e.kind == Event::Kind::QuestReopened && e.value == id) return true;
    return false;
}

struct Fixture {
    qm::rules::Random random{1};
    Game game{random};
    explicit Fixture(json prefs = json::object()) {
        prefs["key_tutorial"] = 4;
        game.ReadPrefs(prefs);
    }
};

TEST(QuestTimers, NothingIsStoredUntilAQuestIsSpentThenItsTwoKeys) {
    Fixture f;
    f.game.TickQuests(At(10));
    EXPECT_EQ(TimerKeys(f.game), json::object()) << "full timers that were never stored stay unstored";
    f.game.ConsumeQuestTime(21, At(10));
    EXPECT_EQ(TimerKeys(f.game), (json{{"TimeQuest21", 0}, {"LastTimeAddTimeQuest21", "1/1/2026 10:00:00 AM"}}));
    f.game.ConsumeQuestTime(19, At(10));  // not a timed quest
    f.game.ConsumeQuestTime(23, At(10));
    EXPECT_EQ(TimerKeys(f.game).size(), 2u);
}

TEST(QuestTimers, ASpentQuestOpensThreeHoursAfterItsVideoAcrossARestart) {
    Fixture f;
    f.game.TickQuests(At(10));
    f.game.QuestVideo(20);
    f.game.ConsumeQuestTime(20, At(10));
    json stored = json::object();
    f.game.WritePrefs(stored);

    Fixture again(stored);  // the next start
    EXPECT_FALSE(Reopened(again.game.TickQuests(At(11)), 20));
    EXPECT_EQ(again.game.state().questVideos[20], 1);
    EXPECT_EQ(again.game.state().questTimers[0].GetTimeToNextAdd(3, "End"), "02:00:00");
    EXPECT_TRUE(Reopened(again.game.TickQuests(At(14, 30)), 20));
    EXPECT_EQ(again.game.state().questVideos[20], 0);
    // The new stamp counts from the spend, not from the tick that saw it.
    EXPECT_EQ(TimerKeys(again.game), (json{{"TimeQuest20", 1}, {"LastTimeAddTimeQuest20", "1/1/2026 1:00:00 PM"}}));
}

// Stored timers that cannot be taken as they are; `now` is 10:00 on 1 January 2026.
TEST(QuestTimers, WhatIsMendedOnReadingAndWhatIsLeftAsStored) {
    struct Case {
        const char* what;
        json value, stamp;
        int valueAfter;
        json storedAfter;  // the two keys once read
    };
    const Case cases[] = {
        {"an unreadable stamp: afresh, full", 0, "garbage", 1,
         json{{"TimeQuest22", 1}, {"LastTimeAddTimeQuest22", "1/1/2026 10:00:00 AM"}}},
        {"a stamp that is no text", 0, 42, 1,
         json{{"TimeQuest22", 1}, {"LastTimeAddTimeQuest22", "1/1/2026 10:00:00 AM"}}},
        {"a stamp in the future: from now", 0, "6/1/2027 9:00:00 AM", 0,
         json{{"TimeQuest22", 0}, {"LastTimeAddTimeQuest22", "1/1/2026 10:00:00 AM"}}},
        {"a value above the maximum: read as full, left stored", 7, "1/1/2026 9:00:00 AM", 1,
         json{{"TimeQuest22", 7}, {"LastTimeAddTimeQuest22", "1/1/2026 9:00:00 AM"}}},
        {"a value below 0: read as spent, left stored", -5, "1/1/2026 9:00:00 AM", 0,
         json{{"TimeQuest22", -5}, {"LastTimeAddTimeQuest22", "1/1/2026 9:00:00 AM"}}},
    };
    for (const Case& c : cases) {
        Fixture f(json{{"TimeQuest22", c.value}, {"LastTimeAddTimeQuest22", c.stamp}});
        f.game.TickQuests(At(10));
        EXPECT_EQ(f.game.state().questTimers[2].GetCurrentValue(), c.valueAfter) << c.what;
        EXPECT_EQ(TimerKeys(f.game), c.storedAfter) << c.what;
    }
}

TEST(QuestTimers, StampsStayInsideTheYearsThatReadBack) {
    Fixture f;
    f.game.ConsumeQuestTime(20, LocalDateTime{1969, 12, 31, 23, 0, 0}.ToSeconds());
    f.game.ConsumeQuestTime(21, LocalDateTime{9999, 12, 31, 23, 59, 59}.ToSeconds() + 20);
    const json keys = TimerKeys(f.game);
    EXPECT_EQ(keys["LastTimeAddTimeQuest20"], "1/1/1970 12:00:00 AM");
    EXPECT_EQ(keys["LastTimeAddTimeQuest21"], "12/31/9999 11:59:59 PM");
}

}  // namespace
