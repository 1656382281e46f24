/*
 * Turns a game in progress into JSON text and reads such text back with its structure and values
 * checked. ToJson writes the record as it stands, without checks. DecodeSaveGame fills a local
 * RestoredGame part by part (board, tray, counters, then the optional lists) and hands it over
 * only once the last check has passed. A wrong shape or type ends the read with a reason, while
 * counters are clamped and turns reduced instead.
 */
#include "rules/SaveGame.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <nlohmann/json.hpp>

namespace qm {

namespace {

using Json = nlohmann::ordered_json;

// Returns false so that a check can set the reason and leave in one statement; a null why drops
// the reason.
bool Fail(std::string* why, const std::string& reason) {
    if (why) *why = reason;
    return false;
}

// An integer member that fits in an int (JSON floats and booleans are not integers here).
bool ReadInt(const Json& j, int* out) {
    if (!j.is_number_integer()) return false;
    // An unsigned number may lie above the signed 64-bit range, where a signed read would turn it
    // negative and could slip past the limits below.
    if (j.is_number_unsigned()) {
        const std::uint64_t u = j.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
        *out = static_cast<int>(u);
        return true;
    }
    const std::int64_t v = j.get<std::int64_t>();
    if (v < INT_MIN || v > INT_MAX) return false;
    *out = static_cast<int>(v);
    return true;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One cell value: decimal digits with optional blanks around; at most 4 digits (the largest
// valid value is 109, so longer numbers are rejected before they could overflow).
bool ParseCell(const std::string& text, std::size_t begin, std::size_t end, int* out) {
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    // Blanks are already off, so " 105 " counts as three characters. An empty piece is refused,
    // which makes "3--5" an error, and leading zeros count towards the four: "0003" is 3 but
    // "00003" fails.
    if (begin == end || end - begin > 4) return false;
    int v = 0;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
    }
    *out = v;
    return true;
}

}  // namespace

// Values must not be negative, since a minus sign would read back as a separator. An empty list
// gives an empty text.
std::string EncodeColumn(const std::vector<int>& values) {
    std::string s;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) s += '-';
        s += std::to_string(values[i]);
    }
    return s;
}

std::string SaveGame::ToJson() const {
    // Json keeps members in the order they are inserted, so the order of these assignments is the
    // order in the text.
    Json j = Json::object();
    j["board"] = board;
    j["tray"] = tray;
    j["rotateProgress"] = rotateProgress;
    j["rotateCount"] = rotateCount;
    j["score"] = score;
    const bool turned = std::any_of(trayTurns.begin(), trayTurns.end(), [](int t) { return t != 0; });
    const bool magic = std::any_of(trayMagic.begin(), trayMagic.end(), [](bool m) { return m; });
    // Both lists are written together even when only one of them differs from its default.
    if (turned || magic) {
        j["trayTurns"] = trayTurns;
        j["trayMagic"] = trayMagic;
    }
    return j.dump();
}

bool DecodeSaveGame(const std::string& text, int width, int height, const std::function<bool(int)>& trayIdOk,
                    RestoredGame* out, std::string* why) {
    // With exceptions switched off, bad text gives a discarded value instead of throwing.
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return Fail(why, "not JSON");
    if (!j.is_object()) return Fail(why, "not a JSON object");
    // All five are checked before any is read, because operator[] on a const object must not be
    // given a missing key.
    for (const char* member : {"board", "tray", "rotateProgress", "rotateCount", "score"})
        if (!j.contains(member)) return Fail(why, std::string("no member ") + member);

    RestoredGame r;
    SaveGame& g = r.record;

    const Json& board = j["board"];
    if (!board.is_array()) return Fail(why, "board is not a list");
    if (static_cast<int>(board.size()) != width)
        return Fail(why, "board has " + std::to_string(board.size()) + " columns, not " + std::to_string(width));
    r.cells.assign(static_cast<std::size_t>(width), std::vector<int>(static_cast<std::size_t>(height), 0));
    r.stars.assign(static_cast<std::size_t>(width), std::vector<bool>(static_cast<std::size_t>(height), false));
    for (int x = 0; x < width; ++x) {
        const Json& col = board[static_cast<std::size_t>(x)];
        if (!col.is_string()) return Fail(why, "column " + std::to_string(x) + " is not a text");
        const std::string& s = col.get_ref<const std::string&>();
        // The record keeps the column text as read, blanks included, beside the decoded cells.
        g.board.push_back(s);
        int y = 0;
        std::size_t begin = 0;
        // Each pass takes one value up to the next "-" or the end. With height 3, "3-105-0" gives
        // colour 3, colour 5 with a star, and empty. A text ending in "-" gets one more pass and
        // fails there.
        for (;;) {
            std::size_t end = s.find('-', begin);
            if (end == std::string::npos) end = s.size();
            // Tested before the writes below, so y never indexes past the column.
            if (y >= height) return Fail(why, "column " + std::to_string(x) + " has too many values");
            int v = 0;
            if (!ParseCell(s, begin, end, &v)) return Fail(why, "column " + std::to_string(x) + " holds a value that is no number");
            // 105 is colour 5 with a star. 100 is not above 100, so it stays colour 100 and is
            // refused, as is 110, which gives colour 10.
            const bool star = v > 100;
            const int colour = star ? v - 100 : v;
            if (colour < 0 || colour > 9 || (star && colour == 0) || v == 100)
                return Fail(why, "column " + std::to_string(x) + " holds " + std::to_string(v) + ", which is no cell value");
            r.cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = colour;
            r.stars[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)] = star;
            ++y;
            if (end == s.size()) break;
            begin = end + 1;
        }
        // Too many values were refused inside the loop, so this catches a column that ends early.
        if (y != height) return Fail(why, "column " + std::to_string(x) + " has " + std::to_string(y) + " values, not " + std::to_string(height));
    }

    const Json& tray = j["tray"];
    if (!tray.is_array() || tray.size() != 3) return Fail(why, "tray is not a list of three");
    for (std::size_t i = 0; i < 3; ++i) {
        int t = 0;
        if (!ReadInt(tray[i], &t)) return Fail(why, "tray slot " + std::to_string(i) + " is not an integer");
        // An empty trayIdOk refuses the slot, where calling it would throw.
        if (!trayIdOk || !trayIdOk(t)) return Fail(why, "tray slot " + std::to_string(i) + " names no template (" + std::to_string(t) + ")");
        g.tray[i] = t;
    }

    int progress = 0, count = 0, score = 0;
    if (!ReadInt(j["rotateProgress"], &progress)) return Fail(why, "rotateProgress is not an integer");
    if (!ReadInt(j["rotateCount"], &count)) return Fail(why, "rotateCount is not an integer");
    if (!ReadInt(j["score"], &score)) return Fail(why, "score is not an integer");
    // Clamping works only on what ReadInt let through: a score of 2000000000 becomes 999999999,
    // but 3000000000 does not fit an int and fails the whole read.
    g.rotateProgress = std::clamp(progress, 0, 5);
    g.rotateCount = std::clamp(count, 0, 999999);
    g.score = std::clamp(score, 0, 999999999);

    // When the member is absent, the record keeps its default of no turns.
    if (j.contains("trayTurns")) {
        const Json& turns = j["trayTurns"];
        if (!turns.is_array() || turns.size() != 3) return Fail(why, "trayTurns is not a list of three");
        for (std::size_t i = 0; i < 3; ++i) {
            int t = 0;
            if (!ReadInt(turns[i], &t)) return Fail(why, "trayTurns holds a value that is not an integer");
            // The remainder takes the sign of t, so 4 is added and the result reduced again: −1
            // gives 3, and 5 gives 1.
            g.trayTurns[i] = ((t % 4) + 4) % 4;
        }
    }
    // Checked apart from trayTurns, so a text with just one of the two still loads.
    if (j.contains("trayMagic")) {
        const Json& magic = j["trayMagic"];
        if (!magic.is_array() || magic.size() != 3) return Fail(why, "trayMagic is not a list of three");
        for (std::size_t i = 0; i < 3; ++i) {
            if (!magic[i].is_boolean()) return Fail(why, "trayMagic holds a value that is not true or false");
            g.trayMagic[i] = magic[i].get<bool>();
        }
    }
    // The first write to out, so a failed read leaves the caller's game untouched; with a null out
    // the call only checks the text.
    if (out) *out = std::move(r);
    return true;
}

}  // namespace qm
