// The daily challenge's rules: the seed of a date, one attempt a day, days in a row across gaps,
// and the stored form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rules/DailyRecord.h"

namespace {

using qm::rules::DailyRecord;

// Year, month and day fill four, two and two digits: 1 January 2027 gives 2027 * 10000 + 1 * 100 +
// 1 = 20270101. The zeros keep different dates from sharing a seed.
TEST(DailySeed, IsTheDateWrittenAsANumber) {
    struct Case {
        int y, m, d;
        std::uint64_t seed;
    };
    for (const Case& c : {Case{2026, 12, 31, 20261231u}, Case{2027, 1, 1, 20270101u}, Case{2028, 2, 29, 20280229u},
                          Case{1970, 1, 1, 19700101u}, Case{9999, 12, 31, 99991231u}})
        EXPECT_EQ(qm::rules::DailySeed(c.y, c.m, c.d), c.seed) << c.y << "-" << c.m << "-" << c.d;
}

// One attempt a day, worked step by step: what Begin answers and what is recorded after each step.
TEST(DailyRecord, OneAttemptADay) {
    struct Step {
        const char* what;
        char op;  // 'b' Begin(day), 'p' Progress(score), 'f' Finish(score), 'c' Close(day)
        long long arg;
        bool began;               // for 'b'
        std::string days;         // the record after the step: "day:score[u]" each, u = unfinished
        long long attemptDay;     // -1: none open
    };
    // The steps build on each other, so a new one in the middle changes what the later ones must
    // expect. Day 103 shows it: the refused day 102 leaves it open, and beginning 105 records it
    // as 103:0u, since no progress was reported on it.
    const Step steps[] = {
        {"the first game of a day is its attempt", 'b', 100, true, "", 100},
        {"its score so far is kept", 'p', 120, false, "", 100},
        {"coming back the same day resumes it", 'b', 100, true, "", 100},
        {"finished: recorded on its date", 'f', 480, false, "100:480", -1},
        {"no second game that day", 'b', 100, false, "100:480", -1},
        {"a finish without an attempt changes nothing", 'f', 9000, false, "100:480", -1},
        {"the next day has its own attempt", 'b', 101, true, "100:480", 101},
        {"progress on it", 'p', 300, false, "100:480", 101},
        {"left open, closed once its date has passed", 'c', 102, false, "100:480 101:300u", -1},
        {"an unfinished day is played: no new game of it", 'b', 101, false, "100:480 101:300u", -1},
        {"a later day begins", 'b', 103, true, "100:480 101:300u", 103},
        {"the clock moved back a day: no attempt for that day", 'b', 102, false, "100:480 101:300u", 103},
        {"closing on its own date keeps it open", 'c', 103, false, "100:480 101:300u", 103},
        {"beginning a later day closes the open one first", 'b', 105, true, "100:480 101:300u 103:0u", 105},
        {"finished at zero still counts", 'f', 0, false, "100:480 101:300u 103:0u 105:0", -1},
    };
    // One record goes through all the steps; a new one for each would lose the open attempt and
    // the days already played.
    DailyRecord r;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        switch (s.op) {
            case 'b': EXPECT_EQ(r.Begin(s.arg), s.began); break;
            case 'p': r.Progress(static_cast<int>(s.arg), {}); break;
            case 'f': r.Finish(static_cast<int>(s.arg)); break;
            case 'c': r.Close(s.arg); break;
        }
        std::string days;
        for (const auto& [day, e] : r.days())
            days += (days.empty() ? "" : " ") + std::to_string(day) + ":" + std::to_string(e.score) + (e.finished ? "" : "u");
        EXPECT_EQ(days, s.days);
        // -1 stands for no open attempt, so no step may use it as a real day.
        EXPECT_EQ(r.attempt() ? r.attempt()->day : -1, s.attemptDay);
    }
    // The 9000 came without an open attempt and was never recorded, which leaves 480 as the
    // highest of 480, 300, 0 and 0.
    EXPECT_EQ(r.Best(), 480);
}

// Plays and finishes each day with its own number as the score. The days must rise: Begin refuses
// a day before one already recorded, and the Finish after it would then change nothing.
DailyRecord Played(const std::vector<long long>& days) {
    DailyRecord r;
    for (long long d : days) {
        r.Begin(d);
        r.Finish(static_cast<int>(d));
    }
    return r;
}

TEST(DailyRecord, DaysInARowEndTodayOrYesterday) {
    struct Case {
        const char* what;
        std::vector<long long> played;
        long long today;
        int streak;
    };
    // The run is counted back from today, or from yesterday while today is unplayed. For 10, 11,
    // 13, 14 on day 14, days 14 and 13 count and the missing 12 ends it at 2. On day 14 after 10,
    // 11, 12, day 13 is missing too, so the run is 0.
    const Case cases[] = {
        {"nothing played", {}, 50, 0},
        {"three days up to today", {10, 11, 12}, 12, 3},
        {"up to yesterday: today is still open", {10, 11, 12}, 13, 3},
        {"a whole day missed", {10, 11, 12}, 14, 0},
        {"a gap breaks the run", {10, 11, 13}, 13, 1},
        {"a new run after a gap", {10, 11, 13, 14}, 14, 2},
        {"played today only", {20}, 20, 1},
        {"a day played after today (clock moved back) is not counted", {30, 31}, 29, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Played(c.played).Streak(c.today), c.streak) << c.what;
}

TEST(DailyRecord, StoredFormReadsBackAndBadTextsAreRefused) {
    DailyRecord r = Played({7, 8});
    r.Begin(9);
    // The last number is above the largest signed 32-bit value, so it comes back whole only if it
    // is stored and read as unsigned.
    r.Progress(42, {1u, 2u, 3u, 4000000000u});
    const std::string text = r.Encode();
    // Each day is stored as its number, score and whether it was finished. The keys stand in
    // alphabetical order, so equal records give equal text and can be compared as strings.
    EXPECT_EQ(text, R"({"attempt":{"day":9,"random":[1,2,3,4000000000],"score":42},"days":[[7,7,true],[8,8,true]],"v":1})");
    DailyRecord back;
    ASSERT_TRUE(back.Decode(text));
    EXPECT_EQ(back.Encode(), text);
    ASSERT_TRUE(back.attempt());
    EXPECT_EQ(back.attempt()->random, (std::vector<std::uint32_t>{1u, 2u, 3u, 4000000000u}));

    for (const char* bad : {"", "not json", "[]", R"({"v":2,"days":[]})", R"({"v":1})", R"({"v":1,"days":{}})"}) {
        // The record holds a day before the bad text is read, to show that a refused Decode leaves
        // what was there.
        DailyRecord kept = Played({3});
        EXPECT_FALSE(kept.Decode(bad)) << bad;
        EXPECT_TRUE(kept.Find(3)) << bad;
    }
    // Bad entries are skipped, a bad dealing state is dropped (the game deals on afresh).
    DailyRecord mixed;
    ASSERT_TRUE(mixed.Decode(
        R"({"v":1,"days":[[1,10,true],[2,-5,true],["3",1,true],[4,1],[5,7,false]],"attempt":{"day":6,"score":3,"random":[1,2,-3,4]}})"));
    // Days 1 and 5 remain. Day 2 has a negative score, "3" is a text instead of a number, and the
    // entry for 4 lacks its finished mark.
    EXPECT_EQ(mixed.days().size(), 2u);
    EXPECT_TRUE(mixed.Find(1) && mixed.Find(5) && !mixed.Find(5)->finished);
    ASSERT_TRUE(mixed.attempt());
    EXPECT_EQ(mixed.attempt()->score, 3);
    // One negative number drops the whole dealing state, while the attempt keeps its day and its
    // score of 3.
    EXPECT_TRUE(mixed.attempt()->random.empty());
}

}  // namespace
