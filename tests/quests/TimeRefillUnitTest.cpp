// The refill timer: stored form, refill steps, formatting, restarts, and a clock that jumps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "platform/Services.h"
#include "platform/WallClock.h"
#include "quests/TimeRefillUnit.h"

namespace qmtest {
namespace {

using plat::LocalDateTime;

constexpr int kThreeHours = 10800;

// The members are built in the order they are declared, and each needs the ones above it: the path
// comes from services, and the store is loaded from that path. A unit works on the store it was
// made with, so one made before Restart must not be used after it.
class TimeRefillUnitTest : public ::testing::Test {
protected:
    plat::Services services;  // its file system is in memory and survives a "restart" of the store
    std::string path = services.files().DataDir() + "/prefs.json";
    std::unique_ptr<eng::Prefs> prefs = MakePrefs();
    plat::VirtualWallClock clock{LocalDateTime{2026, 1, 1, 10, 0, 0}};

    // Loads whatever the file holds. Before the first Save there is nothing to read, and the store
    // starts empty.
    std::unique_ptr<eng::Prefs> MakePrefs() {
        auto p = std::make_unique<eng::Prefs>(services.files(), path);
        p->Load();
        return p;
    }
    // The arguments after the store and clock are the refill time in seconds, the maximum, the
    // starting value and the key. With a maximum of 1 the unit is either ready or waiting.
    qm::TimeRefillUnit QuestTimer() { return qm::TimeRefillUnit(*prefs, clock, kThreeHours, 1, 1, "TimeQuest20"); }
    void At(int h, int m, int s, int year = 2026, int month = 1, int day = 1) {
        clock.Set(LocalDateTime{year, month, day, h, m, s});
    }
    /// Flushes the store and reads it back as a new store, as the next start of the app does.
    void Restart() {
        // Save has to come first, because the new store sees only what has reached the file.
        prefs->Save();
        prefs = MakePrefs();
    }
    // The fallback text tells a missing stamp from one stored as an empty text.
    std::string StoredStamp() const { return prefs->GetString("LastTimeAddTimeQuest20", "<none>"); }
};

TEST_F(TimeRefillUnitTest, KeyedUnitTakesItsKeysAndKeepsTheStartingValueUntilLoaded) {
    qm::TimeRefillUnit u = QuestTimer();
    EXPECT_EQ(u.m_KeyValue, "TimeQuest20");
    EXPECT_EQ(u.m_KeyTime, "LastTimeAddTimeQuest20");
    // This 5 is just the value held before loading. InitNew replaces it with the starting value
    // given to the constructor.
    EXPECT_EQ(u.m_CurrentValue, 5);
    u.InitNew();
    EXPECT_EQ(u.m_CurrentValue, 1);
    EXPECT_TRUE(prefs->Snapshot().empty()) << "nothing is stored by making or InitNew";
}

TEST_F(TimeRefillUnitTest, FreshUnitIsFullAndLoadStoresNothing) {
    qm::TimeRefillUnit u = QuestTimer();
    u.Load();
    EXPECT_EQ(u.GetCurrentValue(), 1);
    EXPECT_EQ(u.GetTimeToNextAdd(3, "End"), "End");
    EXPECT_EQ(u.GetTimeToNextAdd(2, "End"), "End");
    EXPECT_TRUE(prefs->Snapshot().empty());
}

// Spending from full starts the wait at the current time and stores both keys at once. The text
// then counts down from the three hours as Update follows the clock.
TEST_F(TimeRefillUnitTest, ConsumeStoresValueAndEnUsStampAndCountsDown) {
    qm::TimeRefillUnit u = QuestTimer();
    u.Load();
    u.Consume();
    // The fallback of -1 makes a stored 0 different from a key that was never written.
    EXPECT_EQ(prefs->GetInt("TimeQuest20", -1), 0);
    EXPECT_EQ(StoredStamp(), "1/1/2026 10:00:00 AM");
    EXPECT_EQ(u.GetTimeToNextAdd(3, "End"), "03:00:00") << "shown whole before the first update";
    At(10, 0, 1);
    u.Update();
    EXPECT_EQ(u.m_TimeToNextAdd, 10799);
    EXPECT_EQ(u.GetTimeToNextAdd(3, "End"), "02:59:59");
    // Format 2 has no hours, so the minutes run past 59: 10799 seconds are 179 minutes and 59
    // seconds. A format other than 2 or 3, such as the 1 below, gives an empty text.
    EXPECT_EQ(u.GetTimeToNextAdd(2, "End"), "179:59");
    EXPECT_EQ(u.GetTimeToNextAdd(1, "End"), "");
    At(12, 59, 59);
    u.Update();
    EXPECT_EQ(u.GetTimeToNextAdd(3, "End"), "00:00:01");
    EXPECT_EQ(u.GetCurrentValue(), 0);
}

// Update may run late, but the stamp moves by whole refill times from the last one. Spent at
// 10:00:00, it becomes 13:00:00 whether Update runs at 13:00:00, 13:00:05 or 20:30:00.
TEST_F(TimeRefillUnitTest, RefillStampCountsFromTheConsumeNotFromTheUpdate) {
    struct Case {
        int h, m, s;
    };
    for (Case c : {Case{13, 0, 0}, Case{13, 0, 5}, Case{20, 30, 0}}) {
        // Clears what the case before stored, so each case begins with a full unit.
        prefs->DeleteAll();
        At(10, 0, 0);
        qm::TimeRefillUnit u = QuestTimer();
        u.Load();
        u.Consume();
        At(c.h, c.m, c.s);
        u.Update();
        EXPECT_EQ(u.GetCurrentValue(), 1) << c.h << ":" << c.m;
        EXPECT_EQ(u.m_TimeToNextAdd, 0);
        EXPECT_EQ(u.m_LastTimeChange.ToIso(), "2026-01-01T13:00:00");
        EXPECT_EQ(StoredStamp(), "1/1/2026 1:00:00 PM");
        EXPECT_EQ(prefs->GetInt("TimeQuest20", -1), 1);
    }
}

TEST_F(TimeRefillUnitTest, LongAbsenceRefillsStepByStepEachSaved) {
    // Maximum 3 at 0, stamp 2.5 refill times (of 100 s) ago.
    prefs->SetInt("Lives", 0);
    prefs->SetString("LastTimeAddLives", "1/1/2026 9:55:50 AM");
    qm::TimeRefillUnit u(*prefs, clock, 100, 3, 3, "Lives");
    // From 9:55:50 to 10:00:00 is 250 seconds. Two refills of 100 raise the value from 0 to 2, and
    // the 50 seconds left over count towards the third.
    u.Load();  // the catch-up of Load is the same step
    std::vector<int> storedAtEachStep;
    // Set after Load, so the steps of that catch-up are not recorded. The list checked below holds
    // only those of the second unit.
    u.SetRefillCallback([&] { storedAtEachStep.push_back(prefs->GetInt("Lives", -1)); });
    ASSERT_EQ(u.GetCurrentValue(), 2) << "Load caught up already";
    EXPECT_EQ(u.m_TimeToNextAdd, 50);

    // The same through Update, from a unit that loaded before the time passed.
    prefs->SetInt("Lives", 0);
    prefs->SetString("LastTimeAddLives", "1/1/2026 10:00:00 AM");
    qm::TimeRefillUnit v(*prefs, clock, 100, 3, 3, "Lives");
    v.Load();
    v.SetRefillCallback([&] { storedAtEachStep.push_back(prefs->GetInt("Lives", -1)); });
    At(10, 4, 10);
    v.Update();
    EXPECT_EQ(v.GetCurrentValue(), 2);
    EXPECT_EQ(storedAtEachStep, (std::vector<int>{1, 2})) << "each step is saved before it is reported";
    EXPECT_EQ(v.m_TimeToNextAdd, 50);
    // Two steps of 100 seconds after 10:00:00. The stamp stops there and not at 10:04:10, which
    // keeps the 50 seconds already waited.
    EXPECT_EQ(prefs->GetString("LastTimeAddLives"), "1/1/2026 10:03:20 AM");
}

TEST_F(TimeRefillUnitTest, FormatsHoursMinutesSeconds) {
    struct Case {
        int left;
        const char* type3;
        const char* type2;
    };
    const Case cases[] = {{10800, "03:00:00", "180:00"}, {10799, "02:59:59", "179:59"}, {3600, "01:00:00", "60:00"},
                          {61, "00:01:01", "01:01"},    {9, "00:00:09", "00:09"}};
    qm::TimeRefillUnit u = QuestTimer();
    // Below the maximum, so that the time is formatted. A full unit would answer "End" whatever
    // the time left is.
    u.m_CurrentValue = 0;
    for (const Case& c : cases) {
        u.m_TimeToNextAdd = c.left;
        EXPECT_EQ(u.GetTimeToNextAdd(3, "End"), c.type3);
        EXPECT_EQ(u.GetTimeToNextAdd(2, "End"), c.type2);
    }
}

// The units live in inner blocks so that each is gone before Restart replaces the store it works
// on. The wait is rebuilt from the stored stamp: 10:00 to 11:00 leaves two hours, and 14:30 is
// past the end.
TEST_F(TimeRefillUnitTest, RefillsAcrossARestart) {
    {
        qm::TimeRefillUnit u = QuestTimer();
        u.Load();
        u.Consume();
    }
    Restart();
    At(11, 0, 0);  // an hour later the app starts again
    {
        qm::TimeRefillUnit u = QuestTimer();
        u.Load();
        EXPECT_EQ(u.GetCurrentValue(), 0);
        EXPECT_EQ(u.GetTimeToNextAdd(3, "End"), "02:00:00");
    }
    Restart();
    At(14, 30, 0);  // the app was closed past the three hours
    qm::TimeRefillUnit u = QuestTimer();
    u.Load();
    EXPECT_EQ(u.GetCurrentValue(), 1);
    EXPECT_EQ(u.GetTimeToNextAdd(3, "End"), "End");
    EXPECT_EQ(StoredStamp(), "1/1/2026 1:00:00 PM");
}

// The stored stamp is suddenly a year ahead of the clock. Counting from it would mean a wait of a
// year and three hours, so Update moves it to the current time and starts one full wait.
TEST_F(TimeRefillUnitTest, ClockSetBackAYearWaitsOneRefillNotAYear) {
    qm::TimeRefillUnit u = QuestTimer();
    u.Load();
    u.Consume();  // 2026-01-01 10:00:00
    At(10, 0, 0, 2025);
    u.Update();
    EXPECT_EQ(u.GetCurrentValue(), 0);
    EXPECT_EQ(u.m_TimeToNextAdd, kThreeHours);
    EXPECT_EQ(u.GetTimeToNextAdd(3, "End"), "03:00:00");
    EXPECT_EQ(StoredStamp(), "1/1/2025 10:00:00 AM") << "the stamp moved to now and was saved";

    // The same after a restart: the saved stamp is the corrected one.
    Restart();
    // An hour and a half after the corrected stamp of 10:00 in 2025, so half of the wait is left.
    // With the old stamp still stored this would read 03:00:00 again.
    At(11, 30, 0, 2025);
    qm::TimeRefillUnit again = QuestTimer();
    again.Load();
    EXPECT_EQ(again.GetTimeToNextAdd(3, "End"), "01:30:00");
    At(13, 0, 0, 2025);
    again.Update();
    EXPECT_EQ(again.GetCurrentValue(), 1);
    EXPECT_EQ(again.GetTimeToNextAdd(3, "End"), "End");
}

// Load makes the same correction by itself, and saves it, without waiting for the first Update.
TEST_F(TimeRefillUnitTest, ClockSetBackWhileClosedIsCorrectedOnLoad) {
    prefs->SetInt("TimeQuest20", 0);
    prefs->SetString("LastTimeAddTimeQuest20", "6/1/2027 9:00:00 AM");
    qm::TimeRefillUnit u = QuestTimer();
    u.Load();
    EXPECT_EQ(u.m_TimeToNextAdd, kThreeHours);
    EXPECT_EQ(StoredStamp(), "1/1/2026 10:00:00 AM");
}

// A year holds 2920 waits of three hours, yet the steps stop as soon as the maximum of 1 is
// reached. The stamp therefore moves by one refill only, to 1:00 PM on the day of the spend.
TEST_F(TimeRefillUnitTest, ClockSetForwardAYearRefillsOnceAtOnce) {
    qm::TimeRefillUnit u = QuestTimer();
    u.Load();
    int refills = 0;
    u.SetRefillCallback([&] { ++refills; });
    u.Consume();
    At(10, 0, 0, 2027);
    u.Update();
    EXPECT_EQ(refills, 1);
    EXPECT_EQ(u.GetCurrentValue(), 1);
    EXPECT_EQ(u.m_TimeToNextAdd, 0);
    EXPECT_EQ(StoredStamp(), "1/1/2026 1:00:00 PM");
    u.Update();
    EXPECT_EQ(refills, 1) << "a full unit does not refill again";
    u.Consume();  // spending it again starts the clock at the new now
    EXPECT_EQ(StoredStamp(), "1/1/2027 10:00:00 AM");
    At(10, 0, 30, 2027);
    u.Update();
    EXPECT_EQ(u.GetTimeToNextAdd(3, "End"), "02:59:30");
}

// A value without a readable stamp gives no way to tell how long the wait has run. The unit starts
// full, with the current time as its stamp, and stores both, so the bad text is gone by the next
// start.
TEST_F(TimeRefillUnitTest, UnreadableStampStartsAfreshFull) {
    // In turn: no date at all, an empty text, a month and day out of range, the ISO form, and the
    // right form without AM or PM.
    const char* bad[] = {"garbage", "", "13/45/2026 8:00:00 AM", "2026-01-01T09:00:00", "1/1/2026 8:00:00"};
    for (const char* text : bad) {
        prefs->DeleteAll();
        prefs->SetInt("TimeQuest20", 0);
        prefs->SetString("LastTimeAddTimeQuest20", text);
        qm::TimeRefillUnit u = QuestTimer();
        u.Load();
        EXPECT_EQ(u.GetCurrentValue(), 1) << text;
        EXPECT_EQ(u.GetTimeToNextAdd(3, "End"), "End") << text;
        EXPECT_EQ(prefs->GetInt("TimeQuest20", -1), 1) << text;
        EXPECT_EQ(StoredStamp(), "1/1/2026 10:00:00 AM") << text;
    }
    // A stamp of the wrong type is unreadable too.
    prefs->DeleteAll();
    prefs->SetInt("TimeQuest20", 0);
    prefs->SetInt("LastTimeAddTimeQuest20", 42);
    qm::TimeRefillUnit u = QuestTimer();
    u.Load();
    EXPECT_EQ(u.GetCurrentValue(), 1);
}

// The stamp is one hour old, so no refill is due and the result shows the limits alone: a negative
// value becomes 0, and 7 becomes the maximum of 1.
TEST_F(TimeRefillUnitTest, StoredValueOutsideItsRangeIsBroughtInside) {
    struct Case {
        int stored, expected;
    };
    for (Case c : {Case{-2000000000, 0}, Case{7, 1}}) {
        prefs->SetInt("TimeQuest20", c.stored);
        prefs->SetString("LastTimeAddTimeQuest20", "1/1/2026 9:00:00 AM");
        qm::TimeRefillUnit u = QuestTimer();
        u.Load();
        EXPECT_EQ(u.GetCurrentValue(), c.expected) << c.stored;
    }
}

// Spending at zero must not restart a wait that is already running. The stamp stays at 10:00
// although the clock says 11:00.
TEST_F(TimeRefillUnitTest, ConsumeAtZeroStaysAtZeroKeepsItsClockAndSaves) {
    qm::TimeRefillUnit u = QuestTimer();
    u.Load();
    u.Consume();
    At(11, 0, 0);
    // Removed so that the check below proves the second Consume writes the value even when it
    // hasn't changed.
    prefs->DeleteKey("TimeQuest20");
    u.Consume();
    EXPECT_EQ(u.GetCurrentValue(), 0);
    EXPECT_EQ(prefs->GetInt("TimeQuest20", -1), 0);
    EXPECT_EQ(StoredStamp(), "1/1/2026 10:00:00 AM");
}

// Reset ends the wait early: the unit gets its starting value back and the stamp becomes the
// current time, not the time of the spend.
TEST_F(TimeRefillUnitTest, ResetStoresTheDefaultAndNow) {
    qm::TimeRefillUnit u = QuestTimer();
    u.Load();
    u.Consume();
    At(11, 15, 0);
    u.Reset();
    EXPECT_EQ(u.GetCurrentValue(), 1);
    EXPECT_EQ(StoredStamp(), "1/1/2026 11:15:00 AM");
    EXPECT_EQ(u.m_LastTimeChange.ToIso(), "2026-01-01T11:15:00");
}

// Add returns true if it could add anything, even when part is cut off: 2 plus 5 stops at 3 and
// still counts. Only a full unit returns false. The value changes in memory alone, so the store
// stays empty.
TEST_F(TimeRefillUnitTest, AddCapsAtTheMaximumAndTouchesNothingStored) {
    qm::TimeRefillUnit u(*prefs, clock, 100, 3, 0, "Lives");
    u.Load();
    EXPECT_TRUE(u.Add(2));
    EXPECT_EQ(u.GetCurrentValue(), 2);
    EXPECT_TRUE(u.Add(5));
    EXPECT_EQ(u.GetCurrentValue(), 3);
    EXPECT_FALSE(u.Add(1));
    EXPECT_TRUE(prefs->Snapshot().empty());
}

// A clock moved 1e11 s back (year -1143) or run past 9999-12-31 stores a stamp that reads back:
// the spent quest stays spent after a restart instead of coming back full.
TEST_F(TimeRefillUnitTest, ClocksOutOfRangeStoreStampsThatReadBack) {
    struct Case {
        const char* what;
        LocalDateTime start;
        double move;  // seconds the clock moves before the quest is spent
        const char* stored;
    };
    const Case cases[] = {
        {"1e11 s back", LocalDateTime{2026, 1, 1, 10, 0, 0}, -1e11, "1/1/1970 12:00:00 AM"},
        {"into year 10000", LocalDateTime{9999, 12, 31, 23, 59, 50}, 20, "12/31/9999 11:59:59 PM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The file goes before the store is made again, or the new store would load what the case
        // before saved.
        services.files().Remove(path);
        prefs = MakePrefs();
        clock.Set(c.start);
        {
            qm::TimeRefillUnit u = QuestTimer();
            u.Load();
            // The clock moves after Load, so it is Consume that has to stamp a time outside the
            // range that can be stored.
            clock.Advance(c.move);
            u.Consume();  // spent now: the wait starts at the clock's time
            EXPECT_EQ(u.m_CurrentValue, 0);
        }
        // Times out of range are stored as the nearest limit: the start of 1970 for the clock set
        // far back, and the last second of 9999 for the one that ran ten seconds into year 10000.
        EXPECT_EQ(StoredStamp(), c.stored);
        EXPECT_TRUE(LocalDateTime::ParseLocaleText(StoredStamp()).has_value());
        Restart();
        qm::TimeRefillUnit again = QuestTimer();
        again.Load();
        again.Update();
        EXPECT_EQ(again.m_CurrentValue, 0) << "the spent quest came back full";
        // The clock still stands out of range while the stamp is at the limit, so the check asks
        // for a wait between nothing and one full refill, not for an exact number.
        EXPECT_GE(again.m_TimeToNextAdd, 0);
        EXPECT_LE(again.m_TimeToNextAdd, kThreeHours);
    }
}

}  // namespace
}  // namespace qmtest
