// Recordings on the rules alone: a game recorded command by command plays back to the same end,
// and a doctored recording, or one that is not a recording, stops with a message naming the line
// and what differs.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>

#include "replay/Replay.h"
#include "rules/Bot.h"
#include "rules/KeyString.h"

namespace qmtest {
namespace {

using Json = nlohmann::json;
using namespace qm;
using Kind = replay::Command::Kind;

// A seeded game played to its end by the rules' bot, recorded a command a line: one place a
// second; when nothing fits, rotate mode and turns until a shape fits.
// With `quest`, that quest's reward shape is switched on first (its line before the first move).
std::vector<std::string> RecordGame(std::uint64_t seed, rules::GameState* end = nullptr, int quest = 0) {
    rules::Random random(seed);
    rules::Game game(random);
    // A stored tutorial step of 4 counts as finished. With no such entry the game would open in
    // the tutorial, where just one set move is accepted at each step.
    game.ReadPrefs(Json{{KeyString::KEY_TUTORIAL, 4}});
    game.Start("");
    replay::Header h;
    h.seed = seed;
    // The state of the random source is read after Start, at the same moment as the saved text
    // below. Playback sets out from that position, so it must draw from this point on; a state
    // taken before Start would deal other trays.
    h.random = random.State();
    h.hasRandom = true;
    h.rules = replay::RulesIdentity();
    h.start = game.SaveText();
    std::vector<std::string> lines{replay::HeaderLine(h)};
    double t = 0;
    auto add = [&](replay::Command c) {
        c.t = t += 1.0;
        lines.push_back(replay::CommandLine(c));
    };
    // A reference to the live state, not a copy: the loops below see the score, tray and rotations
    // as each command leaves them.
    const rules::GameState& s = game.state();
    if (quest > 0) {
        replay::Command q;
        q.kind = Kind::QuestShape;
        q.quest = quest;
        q.on = true;
        add(q);
        // Set straight on the state once the first tray has been dealt, so the switch can only
        // affect later deals, just as its line in the recording does.
        game.state().questShapeOn[static_cast<std::size_t>(quest)] = true;
    }
    while (s.playing) {
        std::vector<rules::BotMove> moves = rules::RankMoves(s);
        if (moves.empty()) {
            // The game can still be playing with no move left, because a rotation in stock keeps
            // it going. Without one there is nothing more to try.
            if (s.rotateCount < 1) break;
            replay::Command mode;
            mode.kind = Kind::RotateMode;
            add(mode);
            game.StartRotateMode();
            // Tries the slots in turn and ranks the moves again after each quarter turn, stopping
            // at the first turn that gives a move. Four turns bring a shape back to how it lay, so
            // a slot that never fits is left as it was. Each turn is written down, including those
            // that did not help, since playback has to repeat them.
            for (int slot = 0; slot < 3 && moves.empty(); ++slot)
                for (int turn = 0; turn < 4 && moves.empty() && !s.tray[static_cast<std::size_t>(slot)].empty; ++turn) {
                    replay::Command r;
                    r.kind = Kind::Rotate;
                    r.slot = slot;
                    add(r);
                    game.Rotate(slot);
                    moves = rules::RankMoves(s);
                }
            // Leaves the loop with the game still playing, which is why the end line can say
            // "stopped" instead of "over".
            if (moves.empty()) break;
        }
        replay::Command c;
        c.kind = Kind::Place;
        c.slot = moves.front().slot;
        c.col = moves.front().col;
        c.row = moves.front().row;
        // The move is played before it is written, because its line also carries the state it led
        // to: score, board and tray, with any new deal already in it. Playback compares against
        // that after the same move.
        game.Place(c.slot, c.col, c.row);
        c.after = replay::AfterOf(s);
        add(c);
    }
    replay::Command e;
    e.kind = Kind::End;
    e.why = s.playing ? "stopped" : "over";
    e.save = replay::PositionText(s);
    add(e);
    if (end) *end = s;
    return lines;
}

// Adds a line end only where one is lacking, so recorded lines and lines rewritten by Put can be
// mixed. No line may be empty, as back() needs at least one character.
std::string Join(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l.back() == '\n' ? l : l + "\n";
    return out;
}

Json At(const std::vector<std::string>& lines, std::size_t line) { return Json::parse(lines[line - 1]); }
void Put(std::vector<std::string>& lines, std::size_t line, const Json& j) { lines[line - 1] = j.dump(); }

// Parsing comes first and a failure there skips the playing, so the error comes from the stage
// that stopped. The end state is handed only to the playing and stays untouched when parsing
// fails.
bool Plays(const std::string& text, std::string& error, rules::GameState* end = nullptr) {
    replay::Recording r;
    return replay::Parse(text, "replay.jsonl", r, error) && replay::PlayOnRules(r, "replay.jsonl", error, end);
}

TEST(Replay, ARecordedGamePlaysBackToTheSameEnd) {
    rules::GameState played;
    const std::vector<std::string> lines = RecordGame(4, &played);
    // Guards the comparison below: a recording of a few lines would match without showing much
    // about later deals.
    ASSERT_GT(lines.size(), 50u);
    EXPECT_FALSE(played.playing);
    std::string error;
    rules::GameState replayed;
    ASSERT_TRUE(Plays(Join(lines), error, &replayed)) << error;
    EXPECT_EQ(replayed.score, played.score);
    EXPECT_EQ(replayed.board.taken, played.board.taken);
    EXPECT_EQ(replay::PositionText(replayed), replay::PositionText(played));
    EXPECT_EQ(replayed.rotationsUsed, played.rotationsUsed);
}

TEST(Replay, ADoctoredOrBrokenRecordingStopsAtItsLineWithWhatDiffers) {
    const std::vector<std::string> game = RecordGame(4);
    const Json first = At(game, 2);  // the first place
    const Json fourth = At(game, 4);
    // The first line after which a fresh tray was dealt: a changed random source differs there.
    std::size_t dealt = 0;
    for (std::size_t n = 2; n <= game.size() && !dealt; ++n) {
        const Json j = At(game, n);
        if (j["cmd"] == "place" && j["tray"][0] != -1 && j["tray"][1] != -1 && j["tray"][2] != -1) dealt = n;
    }
    ASSERT_GT(dealt, 2u);
    // Puts a line in front of the one now at that number and moves the rest down. At 0.5 s it
    // still comes before the first command at 1.0 s, so the command itself is refused, not its
    // time.
    auto insert = [](std::size_t at, const char* line) {
        return [at, line](std::vector<std::string>& l) { l.insert(l.begin() + static_cast<long>(at - 1), line); };
    };
    struct Case {
        const char* what;
        std::function<void(std::vector<std::string>&)> doctor;
        std::string says;  // the whole message from the line on, or its start
    };
    const Case cases[] = {
        {"a place on a taken cell",
         [&](auto& l) {
             Json j = At(l, 3);
             j["col"] = first["col"];
             j["row"] = first["row"];
             Put(l, 3, j);
         },
         fmt::format("line 3: place slot {} at ({},{}) does not fit the board", At(game, 3)["slot"].get<int>(),
                     first["col"].get<int>(), first["row"].get<int>())},
        {"a score that was never made",
         [&](auto& l) {
             Json j = fourth;
             j["score"] = fourth["score"].get<int>() + 20;
             Put(l, 4, j);
         },
         fmt::format("line 4: after place slot {} at ({},{}) the score is {}, the recording says {}", fourth["slot"].get<int>(),
                     fourth["col"].get<int>(), fourth["row"].get<int>(), fourth["score"].get<int>(),
                     fourth["score"].get<int>() + 20)},
        {"a board that differs",
         [&](auto& l) {
             Json j = fourth;
             // Flipping a bit makes exactly one cell differ, whether it was taken or free:
             // 0000000000000001 becomes 8000000000000001. The text keeps its 16 hex digits, so it
             // still parses and the comparison is what fails.
             j["board"] = fmt::format("{:016x}", std::stoull(fourth["board"].get<std::string>(), nullptr, 16) ^ (1ull << 63));
             Put(l, 4, j);
         },
         "line 4: after place slot"},
        {"a tray that differs",
         [&](auto& l) {
             Json j = fourth;
             j["tray"] = {-1, -1, -1};
             Put(l, 4, j);
         },
         "line 4: after place slot"},
        {"another random source deals other shapes",
         [&](auto& l) {
             Json h = At(l, 1);
             // XOR with a value other than zero is sure to change the word. The shapes of the
             // starting tray are in the start position, so the change stays hidden until the first
             // new deal.
             h["random"][0] = h["random"][0].get<std::uint32_t>() ^ 0x5a5a5a5au;
             Put(l, 1, h);
         },
         fmt::format("line {}: after place slot", dealt)},
        {"a turn outside rotate mode", insert(2, R"({"t":0.5,"cmd":"rotate","slot":0})"), "line 2: rotate slot 0 outside rotate mode"},
        {"rotate mode with no rotation", insert(2, R"({"t":0.5,"cmd":"rotateMode"})"),
         "line 2: rotate mode needs a rotation in stock, there is none"},
        {"a continue during play", insert(2, R"({"t":0.5,"cmd":"continue","accepted":true})"),
         "line 2: continue while the game is still going"},
        {"a line that is not JSON", [](auto& l) { l[2] = "{\"t\":3,\"cmd\":"; }, "line 3: not JSON"},
        {"an unknown command", [](auto& l) { l[2] = R"({"t":3,"cmd":"jump"})"; }, "line 3: unknown command \"jump\""},
        {"time going back", [](auto& l) { l[2] = R"({"t":0.5,"cmd":"rotateMode"})"; }, "line 3: the time 0.5 s goes back"},
        {"a slot that does not exist", [](auto& l) { l[2] = R"({"t":3,"cmd":"rotate","slot":3})"; },
         "line 3: rotate needs a \"slot\" 0, 1 or 2"},
        {"a newer format", [](auto& l) { l[0] = R"({"quillmere-replay":2,"seed":1,"start":""})"; },
         "line 1: replay version 2; this build reads version 1"},
        {"not a recording", [](auto& l) { l[0] = R"({"board":[]})"; }, "line 1: not a replay"},
        {"a start that does not read",
         [](auto& l) {
             Json h = At(l, 1);
             h["start"] = "{\"board\":[]}";
             Put(l, 1, h);
         },
         "line 1: the start position does not read"},
        {"an end that differs",
         [&](auto& l) {
             Json e = At(l, l.size());
             e["save"] = "{}";
             Put(l, l.size(), e);
         },
         fmt::format("line {}: the game ends at", game.size())},
        {"a line after the end", [](auto& l) { l.push_back(R"({"t":99999,"cmd":"rotateMode"})"); },
         fmt::format("line {}: a line after the end of the game", game.size() + 1)},
        {"nothing at all", [](auto& l) { l.clear(); }, ": empty, there is no header line"},
    };
    // Each case doctors its own copy, so no change carries over into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> lines = game;
        c.doctor(lines);
        std::string error;
        EXPECT_FALSE(Plays(lines.empty() ? "" : Join(lines), error));
        // rfind from position 0 can match only at the very start, so this checks that the message
        // begins with the file's name.
        EXPECT_EQ(error.rfind("replay.jsonl", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(Replay, AQuestShapeSwitchedOnIsDealtFromItsLineOn) {
    // Reward shapes become candidates only above 300 points, so the game has to get past that
    // before the shape can turn up.
    const std::vector<std::string> game = RecordGame(4, nullptr, 14);
    bool dealt = false;
    for (std::size_t n = 2; n <= game.size(); ++n) {
        const Json j = At(game, n);
        // The header and the turns have no tray to look at. In a tray, the shape of quest 14 has
        // the id 14 + 99 = 113.
        if (j.contains("tray"))
            for (const Json& id : j["tray"]) dealt = dealt || id == 14 + 99;
    }
    EXPECT_TRUE(dealt) << "quest 14's shape is among the shapes dealt";
    std::string error;
    EXPECT_TRUE(Plays(Join(game), error)) << error;
    std::vector<std::string> without = game;
    without.erase(without.begin() + 1);  // the switch left out: other shapes are dealt
    EXPECT_FALSE(Plays(Join(without), error));
    EXPECT_NE(error.find("the tray holds"), std::string::npos) << error;
}

TEST(Replay, AfterStatesNameTheFirstDifference) {
    replay::After a;
    a.score = 140;
    a.board = rules::CellBit(3, 4);
    a.tray = {1, -1, 5};
    // b is set back to a before each change, so a single field differs at a time. The first
    // argument is what the game has, the second what the recording says.
    replay::After b = a;
    EXPECT_EQ(replay::Difference(a, b), "");
    b.score = 120;
    EXPECT_EQ(replay::Difference(b, a), "the score is 120, the recording says 140");
    b = a;
    b.board = 0;
    EXPECT_EQ(replay::Difference(b, a), "cell (3,4) is empty, the recording has a block there");
    b = a;
    b.stars = rules::CellBit(3, 4);
    EXPECT_EQ(replay::Difference(b, a), "cell (3,4) carries a star, the recording has none there");
    b = a;
    b.tray = {1, -1, 6};
    EXPECT_EQ(replay::Difference(b, a), "the tray holds [1, -1, 6], the recording says [1, -1, 5]");
}

}  // namespace
}  // namespace qmtest
