/*
 * Converts the statistics to compact JSON texts and reads them back under strict checks. Each
 * decoder parses without exceptions, tests the version and then each value's type and range, so
 * damaged text ends in a false result. Totals and tally are read into local values and handed over
 * only when complete, whereas a history is judged record by record and keeps its good ones.
 * Encoders and decoders must agree on key names and, for games, on array positions.
 */
#include "rules/StatsCodec.h"

#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace qm {

namespace {

using Json = nlohmann::json;

// By default the library throws when a string holds invalid UTF-8; the replace handler writes a
// substitute character instead.
std::string Dump(const Json& j) { return j.dump(-1, ' ', false, Json::error_handler_t::replace); }

// The parser stores non-negative integers as unsigned, so these are checked first:
// 9223372036854775808 would otherwise wrap to a negative number. Fractions and numbers written
// like 3.0 are refused, being floating point.
bool Int64(const Json& j, std::int64_t& out) {
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (!j.is_number_integer()) return false;
    out = j.get<std::int64_t>();
    return true;
}

// A count: a JSON integer from 0 to `max`.
template <class T>
bool Count(const Json& j, T& out, std::int64_t max = INT_MAX) {
    // Reading into a wide local first means the range is checked before narrowing, and `out` keeps
    // its old value on failure.
    std::int64_t v = 0;
    if (!Int64(j, v) || v < 0 || v > max) return false;
    out = static_cast<T>(v);
    return true;
}

// A missing key fails in the same way as a wrong type or a value out of range, so there are no
// silent defaults.
template <class T>
bool Field(const Json& o, const char* name, T& out, std::int64_t max = INT_MAX) {
    const auto it = o.find(name);
    return it != o.end() && Count(*it, out, max);
}

// A zone offset in minutes (null: unknown); real ones lie within ±18 hours.
bool Zone(const Json& j, std::optional<int>& out) {
    if (j.is_null()) {
        out.reset();
        return true;
    }
    std::int64_t v = 0;
    // The limits are ±1080 minutes, both included.
    if (!Int64(j, v) || v < -18 * 60 || v > 18 * 60) return false;
    out = static_cast<int>(v);
    return true;
}

// Local seconds within years 0 to 9999 either side of 1970, so day arithmetic stays exact.
constexpr std::int64_t kLocalLimit = 400000000000LL;

// `out` may already hold the refused value when this answers false, so callers decode into a
// record they can throw away.
bool Local(const Json& j, std::int64_t& out) { return Int64(j, out) && out > -kLocalLimit && out < kLocalLimit; }

// Tested before any other key is read, so a text of another version is refused whole. A version
// written as 1.0 does not pass, since it is not a JSON integer.
bool Versioned(const Json& j) {
    if (!j.is_object()) return false;
    const auto v = j.find("v");
    return v != j.end() && v->is_number_integer() && v->get<std::int64_t>() == StatsCodec::kVersion;
}

// An unknown zone is written as null, which Zone reads back as an empty optional, so it stays
// distinct from an offset of 0.
Json ZoneJson(const std::optional<int>& z) { return z ? Json(*z) : Json(nullptr); }

// The positions mirror the array written by EncodeHistory; a change to one needs the same change
// in the other. The chain stops at the first bad value and leaves `r` partly filled. The day must
// lie strictly between −4629629 and 4629629, which is the local-seconds limit divided by 86400.
bool DecodeGame(const Json& g, GameRecord& r) {
    if (!g.is_array() || g.size() != 9) return false;
    return Count(g[0], r.score) && Count(g[1], r.lines) && Count(g[2], r.biggest) && Count(g[3], r.stars) &&
           Count(g[4], r.rotations) && Count(g[5], r.quests) && Local(g[6], r.at.local) && Zone(g[7], r.at.zoneMinutes) &&
           Int64(g[8], r.day) && r.day > -kLocalLimit / 86400 && r.day < kLocalLimit / 86400;
}

}  // namespace

std::string StatsCodec::EncodeTotals(const StatsBook& book) {
    const StatsBook::Totals& t = book.totals;
    const DayStreak::State& s = book.streak.state;
    Json streak = {{"any", s.any},        {"lastDay", s.lastDay}, {"lastLocal", s.lastLocal}, {"lastZone", ZoneJson(s.lastZone)},
                   {"run", s.run},        {"longest", s.longest}, {"days", s.days}};
    Json j = {{"v", kVersion},        {"started", t.started}, {"finished", t.finished},   {"lines", t.lines},
              {"stars", t.stars},     {"rotations", t.rotations}, {"quests", t.quests}, {"biggest", t.biggest},
              {"best", t.best},       {"streak", streak}};
    return Dump(j);
}

bool StatsCodec::DecodeTotals(const std::string& text, StatsBook& book) {
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !Versioned(j)) return false;
    StatsBook::Totals t;
    // A quarter of the 64-bit range leaves room for later games to add to a counter that was read
    // back.
    constexpr std::int64_t kLong = INT64_MAX / 4;
    if (!Field(j, "started", t.started, kLong) || !Field(j, "finished", t.finished, kLong) || !Field(j, "lines", t.lines, kLong) ||
        !Field(j, "stars", t.stars, kLong) || !Field(j, "rotations", t.rotations, kLong) || !Field(j, "quests", t.quests, kLong) ||
        !Field(j, "biggest", t.biggest) || !Field(j, "best", t.best))
        return false;
    // The streak is as necessary as the totals: without a complete one the whole text is refused,
    // so the two cannot come from different records.
    const auto st = j.find("streak");
    if (st == j.end() || !st->is_object()) return false;
    DayStreak::State s;
    const auto any = st->find("any");
    const auto lastDay = st->find("lastDay"), lastLocal = st->find("lastLocal"), lastZone = st->find("lastZone");
    if (any == st->end() || !any->is_boolean() || lastDay == st->end() || lastLocal == st->end() || lastZone == st->end())
        return false;
    s.any = any->get<bool>();
    if (!Int64(*lastDay, s.lastDay) || !Local(*lastLocal, s.lastLocal) || !Zone(*lastZone, s.lastZone) ||
        !Field(*st, "run", s.run) || !Field(*st, "longest", s.longest) || !Field(*st, "days", s.days))
        return false;
    // Both parts are assigned only after the last check has passed. The book's history is not
    // touched here, as it has its own text.
    book.totals = t;
    book.streak.state = s;
    return true;
}

std::string StatsCodec::EncodeHistory(const std::deque<GameRecord>& games) {
    Json list = Json::array();
    for (const GameRecord& r : games)
        list.push_back(Json::array({r.score, r.lines, r.biggest, r.stars, r.rotations, r.quests, r.at.local, ZoneJson(r.at.zoneMinutes), r.day}));
    return Dump(Json{{"v", kVersion}, {"games", list}});
}

StatsCodec::HistoryRead StatsCodec::DecodeHistory(const std::string& text) {
    HistoryRead out;
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !Versioned(j)) return out;
    const auto games = j.find("games");
    if (games == j.end() || !games->is_array()) return out;
    // Set before the records are looked at: an empty list, or one where every record is bad, still
    // counts as a readable history.
    out.readable = true;
    for (const Json& g : *games) {
        GameRecord r;
        if (DecodeGame(g, r))
            out.games.push_back(r);
        else
            out.bad.push_back(Dump(g));
    }
    while (out.games.size() > StatsBook::kHistoryLimit) out.games.pop_front();
    return out;
}

std::string StatsCodec::EncodeTally(const GameTally& t) {
    return Dump(Json{{"v", kVersion},     {"open", t.open},   {"counted", t.counted}, {"stars0", t.stars0},  {"rotations0", t.rotations0},
                     {"quests0", t.quests0}, {"lines", t.lines}, {"biggest", t.biggest}});
}

bool StatsCodec::DecodeTally(const std::string& text, GameTally& t) {
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !Versioned(j)) return false;
    // Filled on the side, so the caller's tally stays as it was when a later field fails.
    GameTally r;
    const auto open = j.find("open"), counted = j.find("counted");
    if (open == j.end() || !open->is_boolean() || counted == j.end() || !counted->is_boolean()) return false;
    r.open = open->get<bool>();
    r.counted = counted->get<bool>();
    if (!Field(j, "stars0", r.stars0) || !Field(j, "rotations0", r.rotations0) || !Field(j, "quests0", r.quests0) ||
        !Field(j, "lines", r.lines) || !Field(j, "biggest", r.biggest))
        return false;
    t = r;
    return true;
}

}  // namespace qm
