// --replay from the command line: a game the bot played through the scene is recorded into the
// data folder and plays back headless; a file that is missing, is not a recording or was edited
// stops with a message naming the line and exit status 6.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "e2e/GameProcess.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

TEST(ReplayCommandLine, ARecordedGamePlaysBackAndAnEditedOneStopsAtItsLine) {
    qmtest::TempDir dir;
    std::string out, err;
    ASSERT_EQ(qmtest::RunToEnd({"--autoplay", "1", "--scene", "--bot", "greedy", "--seed", "2", "--data-dir", dir.path()}, &out, &err),
              0)
        << err;
    const std::string recorded = dir.path() + "/replays/game-000001.jsonl";
    const std::string text = ReadFile(recorded);
    ASSERT_FALSE(text.empty());
    ASSERT_EQ(qmtest::RunToEnd({"--headless", "--replay", recorded}, &out, &err), 0) << err;
    EXPECT_NE(out.find("played as recorded"), std::string::npos) << out;

    // Line 5 (the fourth command) says another score.
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_GT(lines.size(), 5u);
    nlohmann::json fifth = nlohmann::json::parse(lines[4]);
    ASSERT_EQ(fifth["cmd"], "place");
    const int score = fifth["score"].get<int>();
    fifth["score"] = score + 7;
    lines[4] = fifth.dump();
    std::string doctored;
    for (const std::string& l : lines) doctored += l + "\n";

    struct Case {
        const char* what;
        std::string content;  // empty: no file at all
        std::string says;
    } cases[] = {
        {"an edited score", doctored,
         "line 5: after place slot " + std::to_string(fifth["slot"].get<int>()) + " at (" + std::to_string(fifth["col"].get<int>()) +
             "," + std::to_string(fifth["row"].get<int>()) + ") the score is " + std::to_string(score) + ", the recording says " +
             std::to_string(score + 7)},
        {"no such file", "", "cannot be read"},
        {"not JSON", "this is no recording\n", "line 1: not JSON"},
        {"another version", "{\"quillmere-replay\":9,\"seed\":1,\"start\":\"\"}\n", "line 1: replay version 9; this build reads version 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.path() + "/case.jsonl";
        std::remove(path.c_str());
        if (!c.content.empty()) WriteFile(path, c.content);
        EXPECT_EQ(qmtest::RunToEnd({"--headless", "--replay", path}, &out, &err), 6);
        EXPECT_NE(err.find(path), std::string::npos) << err;
        EXPECT_NE(err.find(c.says), std::string::npos) << err;
    }
    EXPECT_EQ(ReadFile(recorded), text) << "a replay leaves the recording alone";
}

}  // namespace
