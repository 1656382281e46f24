/*
 * Writes a game as JSON lines, reads such lines back and replays them on the rules alone. Parse
 * checks only the form and the ranges of the text; whether a command is possible is judged later
 * by Apply, against the live game. PlayOnRules joins the two halves: SetUp puts the header's
 * counters, random state and position into a game, then Apply runs the commands in file order and
 * compares each recorded result through AfterOf and Difference. Each command starts from the state
 * the one before it left, so the first failure ends the replay.
 */
#include "replay/Replay.h"

#include <charconv>
#include <cmath>
#include <limits>

#include <fmt/format.h>

#include "rules/KeyString.h"

namespace qm::replay {

namespace {

using Json = nlohmann::json;
using Kind = Command::Kind;

struct KindName {
    Kind kind;
    const char* name;
};
// CommandLine writes these names and Parse looks them up, so the one table keeps both directions
// in step. Renaming an entry makes recordings with the old name fail as an unknown command.
constexpr KindName kKinds[] = {{Kind::Place, "place"},   {Kind::RotateMode, "rotateMode"}, {Kind::Rotate, "rotate"},
                               {Kind::Magic, "magic"},   {Kind::RotateReward, "rotateReward"},
                               {Kind::Continue, "continue"}, {Kind::QuestShape, "questShape"}, {Kind::End, "end"}};

const char* NameOf(Kind k) {
    for (const KindName& n : kKinds)
        if (n.kind == k) return n.name;
    return "?";
}

// Pads to 16 digits, so a mask has the same width whatever its value: 0xff00 becomes
// "000000000000ff00".
std::string Hex(std::uint64_t v) { return fmt::format("{:016x}", v); }

// Takes 1 to 16 digits, as more would not fit 64 bits. The last test demands that the whole text
// was used: "12g4" stops at the g and is refused, though `out` has been written by then.
bool ReadHex(const Json& v, std::uint64_t& out) {
    if (!v.is_string()) return false;
    const std::string& s = v.get_ref<const std::string&>();
    if (s.empty() || s.size() > 16) return false;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out, 16);
    return ec == std::errc() && p == s.data() + s.size();
}

// The presence test must come first, because indexing a const object with a key it lacks is
// undefined. The range is tested before narrowing, so 5000000000 is refused instead of being cut
// to an int. On failure `out` keeps its value.
bool ReadInt(const Json& o, const char* key, int& out, int lo, int hi) {
    if (!o.contains(key) || !o[key].is_number_integer()) return false;
    const long long v = o[key].get<long long>();
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

// One FNV-1a round for each of the value's eight bytes, lowest byte first, so the result does not
// depend on the machine's byte order. The hash depends on the order in which values are fed in.
std::uint64_t Fnv(std::uint64_t h, long long v) {
    for (int i = 0; i < 8; ++i) {
        h ^= static_cast<std::uint64_t>(v >> (8 * i)) & 0xffu;
        h *= 0x100000001b3ull;
    }
    return h;
}

// Undoes BitOf: bit 19 is column 19 / 8 = 2 and row 19 % 8 = 3, printed as (2,3).
std::string CellText(int bit) { return fmt::format("({},{})", bit / rules::kBoardHeight, bit % rules::kBoardHeight); }

std::string TrayText(const std::array<int, 3>& t) { return fmt::format("[{}, {}, {}]", t[0], t[1], t[2]); }

}  // namespace

After AfterOf(const rules::GameState& s) {
    After a;
    a.score = s.score;
    a.board = s.board.taken;
    // A star counts only on a taken cell, since the board gives star bits no meaning elsewhere. A
    // stray bit would otherwise show up as a difference.
    for (int x = 0; x < rules::kBoardWidth; ++x)
        for (int y = 0; y < rules::kBoardHeight; ++y)
            if (s.board.Taken(x, y) && s.board.Star(x, y)) a.stars |= rules::CellBit(x, y);
    // An emptied slot reports −1 whatever piece it still holds.
    for (std::size_t k = 0; k < 3; ++k) a.tray[k] = s.tray[k].empty ? -1 : s.tray[k].piece.id;
    a.rotateProgress = s.rotateProgress;
    a.rotateCount = s.rotateCount;
    return a;
}

// Reports a single difference, the first in a fixed order: score, taken cells, stars, tray,
// rotations in stock, meter. Cells are visited in bit order, so column by column from the left and
// each column from the bottom up.
std::string Difference(const After& got, const After& want) {
    if (got.score != want.score) return fmt::format("the score is {}, the recording says {}", got.score, want.score);
    for (int bit = 0; bit < 64; ++bit) {
        const std::uint64_t b = std::uint64_t{1} << bit;
        // Both sides are cut down to bit b, so unequal means exactly one of them has the cell;
        // testing `got` alone then picks the right message.
        if ((got.board & b) != (want.board & b))
            return (got.board & b) ? fmt::format("cell {} holds a block, the recording has it empty", CellText(bit))
                                   : fmt::format("cell {} is empty, the recording has a block there", CellText(bit));
    }
    for (int bit = 0; bit < 64; ++bit) {
        const std::uint64_t b = std::uint64_t{1} << bit;
        if ((got.stars & b) != (want.stars & b))
            return (got.stars & b) ? fmt::format("cell {} carries a star, the recording has none there", CellText(bit))
                                   : fmt::format("cell {} carries no star, the recording has one there", CellText(bit));
    }
    if (got.tray != want.tray) return fmt::format("the tray holds {}, the recording says {}", TrayText(got.tray), TrayText(want.tray));
    if (got.rotateCount != want.rotateCount)
        return fmt::format("{} rotations are in stock, the recording says {}", got.rotateCount, want.rotateCount);
    if (got.rotateProgress != want.rotateProgress)
        return fmt::format("the meter holds {} stars, the recording says {}", got.rotateProgress, want.rotateProgress);
    return "";
}

// Apply puts this text into its error messages. Slots are numbered from 0, as in the recording.
std::string Describe(const Command& c) {
    switch (c.kind) {
        case Kind::Place: return fmt::format("place slot {} at ({},{})", c.slot, c.col, c.row);
        case Kind::RotateMode: return "rotate mode";
        case Kind::Rotate: return fmt::format("rotate slot {}", c.slot);
        case Kind::Magic: return fmt::format("magic block in slot {}", c.slot);
        case Kind::RotateReward: return "the rotation video's reward";
        case Kind::Continue: return c.accepted ? "continue" : "continue declined";
        case Kind::QuestShape: return fmt::format("quest {}'s shape switched {}", c.quest, c.on ? "on" : "off");
        case Kind::End: return "the end";
    }
    return "?";
}

// Hashes the shape counts, then each shape's id, colour, size class and blocks, then the dealing
// counts. Changing the order of these steps changes the identity even when the shapes stay the
// same.
std::string RulesIdentity() {
    std::uint64_t h = 0xcbf29ce484222325ull;
    h = Fnv(h, rules::NormalCount());
    h = Fnv(h, rules::QuestShapeCount());
    auto shape = [&h](int id) {
        const rules::Piece p = rules::MakePiece(id);
        h = Fnv(h, id);
        h = Fnv(h, p.colour);
        h = Fnv(h, rules::IsLarge(id) ? 1 : 0);
        // Packs a block into one number: offset (2,1) gives 2010, and 2011 with a star. The order
        // of a piece's blocks counts too.
        for (const rules::Block& b : p.blocks) h = Fnv(h, b.x * 1000 + b.y * 10 + (b.star ? 1 : 0));
    };
    for (int id = 0; id < rules::NormalCount(); ++id) shape(id);
    // Quest shapes have ids from 100 up: quest 1 is id 100.
    for (int q = 1; q <= rules::QuestShapeCount(); ++q) shape(q + 99);
    // Samples the dealing at 0 and on both sides of 300, 500 and 800. Only the counts at these
    // scores enter the identity, so a band edge placed elsewhere needs its own samples.
    for (int score : {0, 300, 301, 500, 501, 800, 801}) h = Fnv(h, rules::Game::DealableCount(score));
    return fmt::format("shapes-{:016x}", h);
}

std::string HeaderLine(const Header& h) {
    Json j = Json::object();
    j["quillmere-replay"] = h.version;
    j["seed"] = h.seed;
    // Left out when no state was captured; SetUp then relies on the seed alone.
    if (h.hasRandom) j["random"] = h.random;
    j["build"] = h.build;
    j["rules"] = h.rules;
    j["start"] = h.start;
    // Parse refuses a "prefs" that is not an object, so anything else is written as an empty one.
    j["prefs"] = h.prefs.is_object() ? h.prefs : Json::object();
    // dump() without an indent stays on one line and escapes newlines inside strings, so the one
    // added here is the only line break.
    return j.dump() + "\n";
}

// Writes just the fields that the command's kind uses; Parse demands the same ones, so a new field
// has to be added in both places.
std::string CommandLine(const Command& c) {
    Json j = Json::object();
    // Game time to the millisecond: enough to pace a replay, and the lines stay short.
    j["t"] = std::round(c.t * 1000.0) / 1000.0;
    j["cmd"] = NameOf(c.kind);
    if (c.kind == Kind::Place || c.kind == Kind::Rotate || c.kind == Kind::Magic) j["slot"] = c.slot;
    if (c.kind == Kind::Place) {
        j["col"] = c.col;
        j["row"] = c.row;
    }
    if (c.kind == Kind::Continue) j["accepted"] = c.accepted;
    if (c.kind == Kind::QuestShape) {
        j["quest"] = c.quest;
        j["on"] = c.on;
    }
    // Written only when true, as Parse takes a missing "video" for false.
    if ((c.kind == Kind::Place || c.kind == Kind::Continue) && c.video) j["video"] = true;
    // "score" is the key by which Parse knows that a recorded state follows, and it then requires
    // the board, stars and tray as well.
    if (c.after) {
        j["score"] = c.after->score;
        j["board"] = Hex(c.after->board);
        j["stars"] = Hex(c.after->stars);
        j["tray"] = c.after->tray;
        // Order matters: stars on the meter first, rotations in stock second.
        j["meter"] = {c.after->rotateProgress, c.after->rotateCount};
    }
    if (c.kind == Kind::End) {
        j["why"] = c.why;
        j["save"] = c.save;
    }
    return j.dump() + "\n";
}

// `out` is reset at the start and filled along the way, so after a failure it holds whatever was
// read before the bad line. Use it only when the result is true.
bool Parse(const std::string& text, const std::string& name, Recording& out, std::string& error) {
    out = Recording{};
    // Only blank lines at the end are dropped. One in the middle stays, which keeps the line
    // numbers right, and is then refused as not JSON.
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string::npos) end = text.size();
        std::string l = text.substr(pos, end - pos);
        // Lets files with CRLF line ends read the same.
        if (!l.empty() && l.back() == '\r') l.pop_back();
        lines.push_back(std::move(l));
        pos = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    if (lines.empty()) {
        error = name + ": empty, there is no header line";
        return false;
    }
    auto fail = [&](std::size_t line, const std::string& what) {
        error = fmt::format("{} line {}: {}", name, line, what);
        return false;
    };
    // With exceptions switched off, bad text yields a discarded value instead of a throw. The type
    // tests before each get() serve the same end, since get() throws on a wrong type.
    const Json h = Json::parse(lines[0], nullptr, false);
    if (h.is_discarded() || !h.is_object()) return fail(1, "not JSON (the header line must be a JSON object)");
    if (!h.contains("quillmere-replay")) return fail(1, "not a replay (no \"quillmere-replay\" version in the header)");
    if (!ReadInt(h, "quillmere-replay", out.header.version, 0, std::numeric_limits<int>::max()))
        return fail(1, "the replay version is not a whole number");
    // Tested before the other fields, so a recording in another format is reported as that and not
    // as one with a missing field.
    if (out.header.version != kVersion)
        return fail(1, fmt::format("replay version {}; this build reads version {}", out.header.version, kVersion));
    if (!h.contains("seed") || !h["seed"].is_number_unsigned()) return fail(1, "the seed is missing or not a whole number");
    out.header.seed = h["seed"].get<std::uint64_t>();
    if (h.contains("random")) {
        const Json& r = h["random"];
        if (!r.is_array() || r.size() != 4) return fail(1, "\"random\" must be four whole numbers");
        for (std::size_t i = 0; i < 4; ++i) {
            // Compared at 64 bits before narrowing: 4294967296 is refused and does not turn into
            // 0.
            if (!r[i].is_number_unsigned() || r[i].get<std::uint64_t>() > 0xffffffffull)
                return fail(1, "\"random\" must be four whole numbers below 2^32");
            out.header.random[i] = static_cast<std::uint32_t>(r[i].get<std::uint64_t>());
        }
        out.header.hasRandom = true;
    }
    if (!h.contains("start") || !h["start"].is_string()) return fail(1, "the start position (\"start\", a saved-game text) is missing");
    out.header.start = h["start"].get<std::string>();
    if (h.contains("prefs")) {
        if (!h["prefs"].is_object()) return fail(1, "\"prefs\" must be an object");
        out.header.prefs = h["prefs"];
    }
    // Build and rules are informative here: a missing or mistyped one leaves the text empty and is
    // no error.
    if (h.contains("build") && h["build"].is_string()) out.header.build = h["build"].get<std::string>();
    if (h.contains("rules") && h["rules"].is_string()) out.header.rules = h["rules"].get<std::string>();

    // Times may repeat but not fall. Equal times are normal, because CommandLine rounds to
    // milliseconds: 1.0001 and 1.0004 are both written as 1.0.
    double lastT = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::size_t n = i + 1;
        const Json j = Json::parse(lines[i], nullptr, false);
        if (j.is_discarded() || !j.is_object()) return fail(n, "not JSON (each line must be one JSON object)");
        if (!j.contains("cmd") || !j["cmd"].is_string()) return fail(n, "no \"cmd\"");
        const std::string cmd = j["cmd"].get<std::string>();
        Command c;
        c.line = static_cast<int>(n);
        bool known = false;
        for (const KindName& k : kKinds)
            if (cmd == k.name) c.kind = k.kind, known = true;
        if (!known) return fail(n, fmt::format("unknown command \"{}\"", cmd));
        if (!j.contains("t") || !j["t"].is_number() || !std::isfinite(j["t"].get<double>()) || j["t"].get<double>() < 0)
            return fail(n, "no game time \"t\" (seconds, 0 or more)");
        c.t = j["t"].get<double>();
        if (c.t < lastT) return fail(n, fmt::format("the time {} s goes back before the line above ({} s)", c.t, lastT));
        lastT = c.t;
        if (c.kind == Kind::Place || c.kind == Kind::Rotate || c.kind == Kind::Magic) {
            if (!ReadInt(j, "slot", c.slot, 0, 2)) return fail(n, fmt::format("{} needs a \"slot\" 0, 1 or 2", cmd));
        }
        if (c.kind == Kind::Place) {
            // The range is far wider than the board, and negative cells pass; whether the shape
            // fits is left to CanPlace in Apply.
            if (!ReadInt(j, "col", c.col, -1000, 1000) || !ReadInt(j, "row", c.row, -1000, 1000))
                return fail(n, "place needs a \"col\" and a \"row\"");
        }
        if (c.kind == Kind::Continue) {
            if (!j.contains("accepted") || !j["accepted"].is_boolean()) return fail(n, "continue needs \"accepted\" (true or false)");
            c.accepted = j["accepted"].get<bool>();
        }
        if (c.kind == Kind::QuestShape) {
            // Apply indexes questShapeOn with this number, so its range is settled here.
            if (!ReadInt(j, "quest", c.quest, 1, rules::kQuestCount) || !j.contains("on") || !j["on"].is_boolean())
                return fail(n, fmt::format("questShape needs a \"quest\" 1 to {} and \"on\" (true or false)", rules::kQuestCount));
            c.on = j["on"].get<bool>();
        }
        if (j.contains("video")) {
            if (!j["video"].is_boolean()) return fail(n, "\"video\" must be true or false");
            c.video = j["video"].get<bool>();
        }
        // Without a "score" the other state keys are ignored, and Apply compares nothing after
        // this command.
        if (j.contains("score")) {
            After a;
            if (!ReadInt(j, "score", a.score, 0, std::numeric_limits<int>::max())) return fail(n, "the score is not a whole number");
            if (!j.contains("board") || !ReadHex(j["board"], a.board)) return fail(n, "\"board\" must be 16 hex digits");
            if (!j.contains("stars") || !ReadHex(j["stars"], a.stars)) return fail(n, "\"stars\" must be 16 hex digits");
            if (!j.contains("tray") || !j["tray"].is_array() || j["tray"].size() != 3) return fail(n, "\"tray\" must hold three ids");
            for (std::size_t k = 0; k < 3; ++k) {
                const Json& v = j["tray"][k];
                if (!v.is_number_integer() || v.get<long long>() < -1 || v.get<long long>() > 999)
                    return fail(n, "\"tray\" must hold three ids");
                a.tray[k] = v.get<int>();
            }
            if (j.contains("meter")) {
                const Json& m = j["meter"];
                if (!m.is_array() || m.size() != 2 || !m[0].is_number_integer() || !m[1].is_number_integer())
                    return fail(n, "\"meter\" must hold the stars on the meter and the rotations in stock");
                a.rotateProgress = m[0].get<int>();
                a.rotateCount = m[1].get<int>();
            }
            c.after = a;
        }
        if (c.kind == Kind::End) {
            if (j.contains("why") && j["why"].is_string()) c.why = j["why"].get<std::string>();
            if (j.contains("save") && j["save"].is_string()) c.save = j["save"].get<std::string>();
            // The end must be the last line; the message names the line that follows it.
            if (i + 1 != lines.size()) return fail(n + 1, "a line after the end of the game");
        }
        out.commands.push_back(std::move(c));
    }
    return true;
}

// Works on a copy marked as playing, so a finished game yields a position text too and the
// caller's state is untouched. The random source is there only because a Game needs one.
std::string PositionText(const rules::GameState& s) {
    rules::Random unused;
    rules::Game g(unused);
    g.state() = s;
    g.state().playing = true;
    return g.SaveText();
}

bool SetUp(const Header& h, rules::Random& random, rules::Game& game, std::string& error) {
    // The seed goes first, then the captured state replaces it. The other way round, seeding would
    // wipe out the captured state.
    random.Seed(h.seed);
    if (h.hasRandom) random.SetState(h.random);
    Json prefs = h.prefs.is_object() ? h.prefs : Json::object();
    prefs[KeyString::KEY_TUTORIAL] = 4;  // a recording starts after the tutorial
    game.ReadPrefs(prefs);
    std::string why;
    // Reads the position once to find out whether it is valid and why not; Start below then takes
    // the same text.
    if (!game.LoadSave(h.start, &why)) {
        error = "the start position does not read: " + why;
        return false;
    }
    // Started as the play screen starts a restored game: a tray with no place left gets the
    // move's end at once (a suggestion, or the game over).
    game.Start(h.start);
    return true;
}

bool Apply(const Command& c, rules::Game& game, const std::string& name, std::string& error) {
    // A reference to the live state: the checks before the switch see the position before the
    // command, and AfterOf further down sees the one after it.
    const rules::GameState& s = game.state();
    auto fail = [&](const std::string& what) {
        error = fmt::format("{} line {}: {}", name, c.line, what);
        return false;
    };
    const std::string what = Describe(c);
    auto slotProblem = [&]() -> std::string {
        if (c.slot < 0 || c.slot > 2) return fmt::format("{}: there is no slot {}", what, c.slot);
        if (s.tray[static_cast<std::size_t>(c.slot)].empty) return fmt::format("{}: the slot holds no shape (it was placed)", what);
        return "";
    };
    // Continue is exempt because it needs a finished game, End because it can come in either
    // state, and QuestShape because it only sets a flag.
    if (c.kind != Kind::Continue && c.kind != Kind::End && c.kind != Kind::QuestShape && !s.playing)
        return fail(fmt::format("{}: the game is already over", what));
    switch (c.kind) {
        case Kind::Place: {
            if (std::string p = slotProblem(); !p.empty()) return fail(p);
            if (!game.CanPlace(c.slot, c.col, c.row)) return fail(what + " does not fit the board");
            game.Place(c.slot, c.col, c.row, c.video);
            break;
        }
        case Kind::RotateMode:
            if (s.rotating) return fail(what + ": rotate mode is already on");
            if (s.rotateCount < 1) return fail(what + " needs a rotation in stock, there is none");
            game.StartRotateMode();
            break;
        case Kind::Rotate:
            if (std::string p = slotProblem(); !p.empty()) return fail(p);
            if (!s.rotating) return fail(what + " outside rotate mode");
            game.Rotate(c.slot);
            break;
        case Kind::Magic:
            if (std::string p = slotProblem(); !p.empty()) return fail(p);
            if (s.tray[static_cast<std::size_t>(c.slot)].piece.magic) return fail(what + ": it is a magic block already");
            game.UseMagic(c.slot);
            break;
        case Kind::RotateReward: game.RotateReward(); break;
        case Kind::Continue:
            if (s.playing) return fail(what + " while the game is still going");
            // Only a second accepted continue is refused; a declined one is still passed on.
            if (c.accepted && s.playOn) return fail(what + ": this game's continue was used already");
            game.Continue(c.accepted, c.video);
            break;
        case Kind::QuestShape: game.state().questShapeOn[static_cast<std::size_t>(c.quest)] = c.on; break;
        // Only "over" is checked against the game's state. An empty save skips the position check,
        // and the return here bypasses the comparison below.
        case Kind::End: {
            if (c.why == "over" && s.playing) return fail("the recording ends with the game over, the replayed game goes on");
            if (!c.save.empty()) {
                const std::string got = PositionText(s);
                if (got != c.save) return fail(fmt::format("the game ends at {}, the recording ends at {}", got, c.save));
            }
            return true;
        }
    }
    // Commands without a recorded state pass unchecked here, so a divergence they cause is
    // reported at a later line that has one.
    if (c.after) {
        const std::string d = Difference(AfterOf(s), *c.after);
        if (!d.empty()) return fail(fmt::format("after {} {}", what, d));
    }
    return true;
}

// `end` is written only when every command matched; on failure it keeps its old contents.
bool PlayOnRules(const Recording& r, const std::string& name, std::string& error, rules::GameState* end) {
    rules::Random random;
    rules::Game game(random);
    std::string why;
    if (!SetUp(r.header, random, game, why)) {
        error = fmt::format("{} line 1: {}", name, why);
        return false;
    }
    for (const Command& c : r.commands)
        if (!Apply(c, game, name, error)) return false;
    if (end) *end = game.state();
    return true;
}

}  // namespace qm::replay
