// The statistics worked by hand: figures of known histories, the day rule across midnight, zone
// changes and a clock moved back, the bound on the history, the stored form and the top ten.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "rules/StatsBook.h"
#include "rules/StatsCodec.h"
#include "rules/TopTen.h"

namespace {

using qm::GameRecord;
using qm::StatsBook;
using qm::StatsMoment;

// Local calendar seconds of "YYYY-MM-DDTHH:MM:SS" (days from the civil date, proleptic Gregorian).
std::int64_t LocalSeconds(const char* iso) {
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0;
    EXPECT_EQ(std::sscanf(iso, "%d-%d-%dT%d:%d:%d", &y, &mo, &d, &h, &mi, &sec), 6) << iso;
    y -= mo <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (mo + (mo > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = era * 146097 + doe - 719468;
    return days * 86400 + h * 3600 + mi * 60 + sec;
}

StatsMoment At(const char* iso, std::optional<int> zone = 0) { return StatsMoment{LocalSeconds(iso), zone}; }

GameRecord Game(int score, const char* iso, std::optional<int> zone = 0) {
    GameRecord r;
    r.score = score;
    r.at = At(iso, zone);
    return r;
}

std::int64_t Day(const char* isoDate) { return At((std::string(isoDate) + "T12:00:00").c_str()).Day(); }

// ---- figures --------------------------------------------------------------------------------------

TEST(StatsFigures, DatesAreLocalCalendarDays) {
    EXPECT_EQ(At("1970-01-01T00:00:00").local, 0);
    EXPECT_EQ(At("2026-03-01T12:00:00").local, 1772366400);
    EXPECT_EQ(At("2026-03-01T23:59:59").Day(), At("2026-03-01T00:00:00").Day());
    EXPECT_EQ(StatsMoment::DayOf(-1), -1);
}

TEST(StatsFigures, NoGameShowsNothingButTheStoredBest) {
    StatsBook book;
    book.Started();
    const qm::StatsFigures f = book.Figures(At("2026-03-01T10:00:00"), 250);
    EXPECT_EQ(f.started, 1);
    EXPECT_EQ(f.finished, 0);
    EXPECT_EQ(f.best, 250);  // a best from before the statistics
    EXPECT_EQ(f.mean, 0);
    EXPECT_EQ(f.median, 0);
    EXPECT_TRUE(f.chart.empty());
    EXPECT_EQ(f.chartBest, -1);
    EXPECT_EQ(f.days, 0);
    EXPECT_EQ(f.currentStreak, 0);
    EXPECT_EQ(f.longestStreak, 0);
}

TEST(StatsFigures, OneGame) {
    StatsBook book;
    book.Started();
    GameRecord g = Game(120, "2026-03-01T10:00:00");
    g.lines = 6;
    g.biggest = 2;
    g.stars = 3;
    g.rotations = 1;
    g.quests = 1;
    book.Finish(g);
    const qm::StatsFigures f = book.Figures(At("2026-03-01T22:00:00"), 100);
    EXPECT_EQ(f.started, 1);
    EXPECT_EQ(f.finished, 1);
    EXPECT_EQ(f.best, 120);
    EXPECT_EQ(f.mean, 120);
    EXPECT_EQ(f.median, 120);
    EXPECT_EQ(f.lines, 6);
    EXPECT_EQ(f.biggest, 2);
    EXPECT_EQ(f.stars, 3);
    EXPECT_EQ(f.rotations, 1);
    EXPECT_EQ(f.quests, 1);
    EXPECT_EQ(f.days, 1);
    EXPECT_EQ(f.currentStreak, 1);
    EXPECT_EQ(f.longestStreak, 1);
    EXPECT_EQ(f.chart, std::vector<int>{120});
    EXPECT_EQ(f.chartBest, 0);
}

// Sixty games on one day, game i scoring i²: the last fifty are 11² … 60².
// Mean: (Σ₁⁶⁰ i² − Σ₁¹⁰ i²) / 50 = (73810 − 385) / 50 = 1468.5.
// Median: the 25th and 26th of them, (35² + 36²) / 2 = (1225 + 1296) / 2 = 1260.5.
TEST(StatsFigures, SixtyGamesMeanAndMedianOfTheLastFifty) {
    StatsBook book;
    for (int i = 1; i <= 60; ++i) {
        book.Started();
        GameRecord g = Game(i * i, "2026-03-01T09:00:00");
        g.at.local += i * 60;
        g.lines = 2;
        g.biggest = i == 30 ? 3 : 1;
        book.Finish(g);
    }
    const qm::StatsFigures f = book.Figures(At("2026-03-01T23:00:00"), 0);
    EXPECT_EQ(f.finished, 60);
    EXPECT_DOUBLE_EQ(f.mean, 1468.5);
    EXPECT_DOUBLE_EQ(f.median, 1260.5);
    ASSERT_EQ(f.chart.size(), 50u);
    EXPECT_EQ(f.chart.front(), 121);
    EXPECT_EQ(f.chart.back(), 3600);
    EXPECT_EQ(f.chartBest, 49);
    EXPECT_EQ(f.best, 3600);
    EXPECT_EQ(f.lines, 120);
    EXPECT_EQ(f.biggest, 3);
    EXPECT_EQ(f.days, 1);
}

TEST(StatsFigures, HistoryIsBoundedAndTheTotalsKeepEveryGame) {
    StatsBook book;
    for (int i = 0; i < 620; ++i) {
        GameRecord g = Game(i == 3 ? 9999 : 10, "2026-03-01T09:00:00");
        g.lines = 1;
        book.Finish(g);
    }
    EXPECT_EQ(book.history.size(), StatsBook::kHistoryLimit);
    const qm::StatsFigures f = book.Figures(At("2026-03-01T10:00:00"), 0);
    EXPECT_EQ(f.finished, 620);
    EXPECT_EQ(f.started, 620);  // games finished without a start seen count as started
    EXPECT_EQ(f.lines, 620);
    EXPECT_EQ(f.best, 9999);  // its record is long gone; the totals keep it
    EXPECT_EQ(f.mean, 10);
}

// ---- the day rule -----------------------------------------------------------------------------------

struct StreakCase {
    const char* name;
    std::vector<std::pair<const char*, std::optional<int>>> games;  // finish moments, zone in minutes
    std::pair<const char*, std::optional<int>> now;
    int days, current, longest;
    std::vector<const char*> countedOn;  // the day each game counted on
};

class DayRule : public testing::TestWithParam<StreakCase> {};

TEST_P(DayRule, CountsDaysAndStreaks) {
    const StreakCase& c = GetParam();
    StatsBook book;
    for (const auto& [iso, zone] : c.games) book.Finish(Game(10, iso, zone));
    const qm::StatsFigures f = book.Figures(At(c.now.first, c.now.second), 0);
    EXPECT_EQ(f.days, c.days);
    EXPECT_EQ(f.currentStreak, c.current);
    EXPECT_EQ(f.longestStreak, c.longest);
    ASSERT_EQ(book.history.size(), c.countedOn.size());
    for (std::size_t i = 0; i < c.countedOn.size(); ++i) EXPECT_EQ(book.history[i].day, Day(c.countedOn[i])) << "game " << i;
}

const std::optional<int> kUnknown = std::nullopt;

INSTANTIATE_TEST_SUITE_P(
    HandWorked, DayRule,
    testing::Values(
        StreakCase{"AcrossMidnight",
                   {{"2026-03-01T23:50:00", 0}, {"2026-03-02T00:10:00", 0}},
                   {"2026-03-03T08:00:00", 0}, 2, 2, 2, {"2026-03-01", "2026-03-02"}},
        StreakCase{"TwoGamesOneDay",
                   {{"2026-03-01T00:00:00", 0}, {"2026-03-01T23:59:59", 0}},
                   {"2026-03-01T23:59:59", 0}, 1, 1, 1, {"2026-03-01", "2026-03-01"}},
        StreakCase{"SkippedDayBreaks",
                   {{"2026-03-01T12:00:00", 0}, {"2026-03-02T12:00:00", 0}, {"2026-03-04T12:00:00", 0}},
                   {"2026-03-04T13:00:00", 0}, 3, 1, 2, {"2026-03-01", "2026-03-02", "2026-03-04"}},
        StreakCase{"StreakLapsesAfterAWholeDayAway",
                   {{"2026-03-01T12:00:00", 0}, {"2026-03-02T12:00:00", 0}},
                   {"2026-03-04T00:00:01", 0}, 2, 0, 2, {"2026-03-01", "2026-03-02"}},
        // The clock is put back two days: those games count on the day already counted, and the
        // next real day goes on with the streak.
        StreakCase{"ClockMovedBack",
                   {{"2026-03-01T10:00:00", 0}, {"2026-03-02T10:00:00", 0}, {"2026-03-03T10:00:00", 0},
                    {"2026-03-01T15:00:00", 0}, {"2026-03-02T15:00:00", 0}, {"2026-03-04T09:00:00", 0}},
                   {"2026-03-04T10:00:00", 0}, 4, 4, 4,
                   {"2026-03-01", "2026-03-02", "2026-03-03", "2026-03-03", "2026-03-03", "2026-03-04"}},
        // Still behind: "today" on the clock is before the last counted day; the streak stays alive.
        StreakCase{"ClockBehindKeepsTheStreakAlive",
                   {{"2026-03-05T10:00:00", 0}, {"2026-03-06T10:00:00", 0}},
                   {"2026-03-02T10:00:00", 0}, 2, 2, 2, {"2026-03-05", "2026-03-06"}},
        // West by six hours: the clock reads the same date again; it is not a second day.
        StreakCase{"ZoneWest",
                   {{"2026-03-01T23:30:00", 60}, {"2026-03-01T18:00:00", -300}, {"2026-03-02T09:00:00", -300}},
                   {"2026-03-02T10:00:00", -300}, 2, 2, 2, {"2026-03-01", "2026-03-01", "2026-03-02"}},
        // East over the date line: the clock skips 2 March; the streak is not broken.
        StreakCase{"ZoneEastOverTheDateLine",
                   {{"2026-03-01T23:00:00", -480}, {"2026-03-03T03:00:00", 540}},
                   {"2026-03-03T12:00:00", 540}, 2, 2, 2, {"2026-03-01", "2026-03-03"}},
        // East by three hours just after midnight: on the old clock it is still 1 March, so it is
        // not a new day; the next night goes on with the streak.
        StreakCase{"ZoneEastPastMidnight",
                   {{"2026-03-01T22:00:00", 0}, {"2026-03-02T01:00:00", 180}, {"2026-03-03T00:30:00", 180}},
                   {"2026-03-03T01:00:00", 180}, 2, 2, 2, {"2026-03-01", "2026-03-01", "2026-03-03"}},
        // East and back again within the evening: one day, then the next, never a third.
        StreakCase{"ZoneEastAndBack",
                   {{"2026-03-01T08:00:00", 0}, {"2026-03-02T01:00:00", 180}, {"2026-03-02T00:30:00", 0},
                    {"2026-03-02T02:00:00", 180}},
                   {"2026-03-02T03:00:00", 180}, 2, 2, 2, {"2026-03-01", "2026-03-01", "2026-03-02", "2026-03-02"}},
        // A device that does not tell its zone: dates as shown, the clock moved back still held.
        StreakCase{"ZoneUnknown",
                   {{"2026-03-01T10:00:00", kUnknown}, {"2026-03-02T10:00:00", kUnknown}, {"2026-02-27T10:00:00", kUnknown},
                    {"2026-03-03T10:00:00", kUnknown}},
                   {"2026-03-03T11:00:00", kUnknown}, 3, 3, 3, {"2026-03-01", "2026-03-02", "2026-03-02", "2026-03-03"}}),
    [](const testing::TestParamInfo<StreakCase>& i) { return std::string(i.param.name); });

// ---- the stored form ----------------------------------------------------------------------------------

TEST(StatsCodec, RoundTripsTotalsStreakAndHistory) {
    StatsBook book;
    book.Started();
    book.Started();
    GameRecord g = Game(321, "2026-03-01T23:00:00", -480);
    g.lines = 7;
    g.biggest = 3;
    g.stars = 2;
    g.rotations = 1;
    g.quests = 1;
    book.Finish(g);
    book.Finish(Game(45, "2026-03-03T03:00:00", std::nullopt));

    StatsBook back;
    ASSERT_TRUE(qm::StatsCodec::DecodeTotals(qm::StatsCodec::EncodeTotals(book), back));
    const qm::StatsCodec::HistoryRead read = qm::StatsCodec::DecodeHistory(qm::StatsCodec::EncodeHistory(book.history));
    ASSERT_TRUE(read.readable);
    EXPECT_TRUE(read.bad.empty());
    back.history = read.games;
    EXPECT_EQ(qm::StatsCodec::EncodeTotals(back), qm::StatsCodec::EncodeTotals(book));
    EXPECT_EQ(qm::StatsCodec::EncodeHistory(back.history), qm::StatsCodec::EncodeHistory(book.history));
    EXPECT_EQ(back.history[1].at.zoneMinutes, std::nullopt);
    const StatsMoment now = At("2026-03-03T04:00:00", 540);
    EXPECT_EQ(back.Figures(now, 0).currentStreak, book.Figures(now, 0).currentStreak);

    qm::GameTally t;
    t.open = true;
    t.stars0 = 40;
    t.lines = 9;
    qm::GameTally t2;
    ASSERT_TRUE(qm::StatsCodec::DecodeTally(qm::StatsCodec::EncodeTally(t), t2));
    EXPECT_EQ(qm::StatsCodec::EncodeTally(t2), qm::StatsCodec::EncodeTally(t));
}

TEST(StatsCodec, BadRecordsAreSetApartAndTheRestKept) {
    const std::string text =
        R"({"v":1,"games":[[10,1,1,0,0,0,1772366400,0,20513],[1,2],"x",[20,-1,1,0,0,0,1772366400,0,20513],)"
        R"([30,2,1,1,0,0,1772452800,null,20514]]})";
    const qm::StatsCodec::HistoryRead read = qm::StatsCodec::DecodeHistory(text);
    ASSERT_TRUE(read.readable);
    ASSERT_EQ(read.games.size(), 2u);
    EXPECT_EQ(read.games[0].score, 10);
    EXPECT_EQ(read.games[1].score, 30);
    EXPECT_EQ(read.bad, (std::vector<std::string>{"[1,2]", "\"x\"", "[20,-1,1,0,0,0,1772366400,0,20513]"}));

    for (const char* unreadable : {"", "{", "[]", R"({"v":2,"games":[]})", R"({"v":1,"games":{}})", "null"})
        EXPECT_FALSE(qm::StatsCodec::DecodeHistory(unreadable).readable) << unreadable;

    StatsBook book;
    book.Finish(Game(5, "2026-03-01T10:00:00"));
    const std::string before = qm::StatsCodec::EncodeTotals(book);
    for (const char* unreadable : {"", R"({"v":1})", R"({"v":1,"started":-1})", "{\"v\":1,\"started\":1,\"finished\":1}"})
        EXPECT_FALSE(qm::StatsCodec::DecodeTotals(unreadable, book)) << unreadable;
    EXPECT_EQ(qm::StatsCodec::EncodeTotals(book), before);  // untouched by a failed read
}

TEST(StatsBook, TotalsRebuiltFromTheHistory) {
    StatsBook book;
    book.Finish(Game(5, "2026-03-01T10:00:00"));
    book.Finish(Game(9, "2026-03-02T10:00:00"));
    StatsBook again;
    again.history = book.history;
    again.RebuildFromHistory();
    EXPECT_EQ(qm::StatsCodec::EncodeTotals(again), qm::StatsCodec::EncodeTotals(book));
}

// ---- the top ten ------------------------------------------------------------------------------------------

TEST(TopTen, KeepsTheTenBestWithTheNewestKnown) {
    qm::TopTen top;
    EXPECT_EQ(top.NewestIndex(), -1);
    for (int s : {50, 80, 20, 80}) top.Offer(s, 1000 + s);
    // The later 80 sits below the earlier one.
    ASSERT_EQ(top.Entries().size(), 4u);
    EXPECT_EQ(top.Entries()[0].serial, 2);
    EXPECT_EQ(top.Entries()[1].serial, 4);
    EXPECT_EQ(top.NewestIndex(), 1);
    for (int s = 100; s < 107; ++s) top.Offer(s, s);
    ASSERT_EQ(top.Entries().size(), 10u);
    EXPECT_EQ(top.Entries().back().score, 50);  // 20 fell out
    EXPECT_EQ(top.Offer(50, 1), -1);             // equals the last: stays out
    EXPECT_EQ(top.NewestIndex(), -1);
    EXPECT_EQ(top.Offer(-3, 1), -1);
    EXPECT_EQ(top.Offer(1000, 7), 0);

    qm::TopTen back;
    ASSERT_TRUE(back.Decode(top.Encode()));
    EXPECT_EQ(back.Encode(), top.Encode());
    EXPECT_EQ(back.NewestIndex(), 0);
    int bad = 0;
    ASSERT_TRUE(back.Decode(R"({"v":1,"serial":3,"top":[[5,1,1],[7,"x",2],[9,1,3]]})", &bad));
    EXPECT_EQ(bad, 1);
    ASSERT_EQ(back.Entries().size(), 2u);
    EXPECT_EQ(back.Entries()[0].score, 9);
    EXPECT_FALSE(back.Decode("nope"));
    EXPECT_TRUE(back.Entries().empty());
}

}  // namespace
