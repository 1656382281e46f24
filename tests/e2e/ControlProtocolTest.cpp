// The automation interface as scripts see it: the real binary, headless, in control mode.
#include <gtest/gtest.h>

#include <fstream>

#include "e2e/GameProcess.h"
#include "e2e/Png.h"

using nlohmann::json;
using qmtest::GameProcess;
using qmtest::TempDir;

namespace {

// The extra options go after the fixed ones. Every caller declares its TempDir before its
// GameProcess, and since locals are destroyed in reverse order, the folder outlives the process
// that uses it.
std::vector<std::string> ControlArgs(const TempDir& dir, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--headless", "--control", "--data-dir", dir.path()};
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

}  // namespace

// A state request runs no frame, so the answer shows the game before its first one. The 540 by 960
// screen is what the binary picks when no --size is given.
TEST(ControlProtocol, StateAnswersOneLineAtFrameZero) {
    TempDir dir;
    GameProcess game(ControlArgs(dir));
    ASSERT_TRUE(game.Started());
    json s = game.Send({{"cmd", "state"}});
    EXPECT_EQ(s["ok"], true);
    EXPECT_EQ(s["frame"], 0);
    EXPECT_EQ(s["screen"]["w"], 540);
    EXPECT_EQ(s["screen"]["h"], 960);
    EXPECT_EQ(s["camera"]["size"], 5.0);
    EXPECT_TRUE(s["buttons"].is_array());
    EXPECT_EQ(game.CloseAndWait(), 0);  // end of input is an orderly quit
}

// One process takes all the steps, so the expected frames are running totals: a step added or
// moved shifts every number after it.
TEST(ControlProtocol, EachCommandRunsItsFrames) {
    TempDir dir;
    GameProcess game(ControlArgs(dir));
    struct Step {
        json request;
        int frame;  // the frame the answer must end on
    };
    // Half a second is 30 frames, taking 5 to 35, and 0.01 s is 0.6 of a frame, taking 35 to 36.
    // Input, focus, pause and resize requests each run one frame; state, events and prefs only
    // read, which is why 42 stands four times in a row.
    const Step steps[] = {
        {{{"cmd", "advance"}, {"frames", 5}}, 5},
        {{{"cmd", "advance"}, {"seconds", 0.5}}, 35},     // ceil(0.5 × 60)
        {{{"cmd", "advance"}, {"seconds", 0.01}}, 36},    // ceil rounds up to one frame
        {{{"cmd", "pointer"}, {"action", "move"}, {"x", 10}, {"y", 10}}, 37},
        {{{"cmd", "key"}, {"key", "left"}}, 38},
        {{{"cmd", "focus"}, {"focused", false}}, 39},
        {{{"cmd", "focus"}, {"focused", true}}, 40},
        {{{"cmd", "pause"}, {"paused", true}}, 41},
        {{{"cmd", "pause"}, {"paused", false}}, 42},
        {{{"cmd", "state"}}, 42},
        {{{"cmd", "events"}}, 42},
        {{{"cmd", "prefs"}}, 42},
        {{{"cmd", "resize"}, {"w", 600}, {"h", 1000}}, 43},
    };
    for (const auto& step : steps) {
        json a = game.Send(step.request);
        EXPECT_EQ(a["ok"], true) << step.request.dump() << " -> " << a.dump();
        EXPECT_EQ(a["frame"], step.frame) << step.request.dump();
    }
    // The loop checks only the frame of the resize answer, so the new size is read back here.
    json s = game.Send({{"cmd", "state"}});
    EXPECT_EQ(s["screen"]["w"], 600);
    EXPECT_EQ(s["screen"]["h"], 1000);
}

// All the lines go to the same process, so each case also shows that the refusals before it left
// the game answering.
TEST(ControlProtocol, BadInputIsRefusedAndTheGameGoesOn) {
    TempDir dir;
    GameProcess game(ControlArgs(dir));
    struct Bad {
        std::string line;
        std::string mentions;  // the error must name the problem
    };
    // The NUL cases are joined as std::string because a plain C string would end at the NUL and
    // the rest would never be sent. The large seconds values straddle integer limits once
    // multiplied by 60: 1e17 gives 6e18, which still fits a signed 64-bit count, 1.54e17 gives
    // 9.24e18, just over it, and 1e18 gives 6e19, past the unsigned one too. The last, 166667,
    // gives only 10,000,020 frames and is refused as well.
    const Bad cases[] = {
        {"this is not json", "JSON"},
        {"[1,2,3]", "object"},
        {R"({"nocmd":1})", "cmd"},
        {R"({"cmd":7})", "cmd"},
        {R"({"cmd":"fly"})", "fly"},
        {R"({"cmd":"advance"})", "frames"},
        {R"({"cmd":"advance","frames":"ten"})", "frames"},
        {R"({"cmd":"advance","frames":-1})", "frames"},
        {R"({"cmd":"pointer","action":"down","x":1})", "y"},
        {R"({"cmd":"pointer","action":"wiggle","x":1,"y":2})", "action"},
        {R"({"cmd":"key","key":"f13"})", "f13"},
        {R"({"cmd":"focus","focused":"yes"})", "focused"},
        {R"({"cmd":"click","button":"ButtonNowhere"})", "ButtonNowhere"},
        {R"({"cmd":"clock","set":"yesterday"})", "set"},
        {R"({"cmd":"resize","w":10,"h":10})", "w"},
        {R"({"cmd":"screenshot"})", "path"},
        // A client waiting for one answer a line must get one for every line.
        {"", "empty"},
        {"  \t ", "empty"},
        // Nothing after a NUL byte may be ignored, nor the line cut short there.
        {std::string(R"({"cmd":"state"})") + '\0' + "garbage", "NUL"},
        {std::string(R"({"cmd":"adv)") + '\0' + R"(ance","frames":1})", "NUL"},
        // One field given twice is refused, not taken from its last copy.
        {R"({"cmd":"advance","frames":1,"frames":2})", "duplicate field: frames"},
        {R"({"cmd":"state","cmd":"quit"})", "duplicate field: cmd"},
        {R"({"cmd":"ads","fill":{"banner":true,"banner":false}})", "duplicate field: banner"},
        // Every count of frames past the limit is refused alike, however far past.
        {R"({"cmd":"advance","seconds":1e17})", "frames"},
        {R"({"cmd":"advance","seconds":1.54e17})", "frames"},
        {R"({"cmd":"advance","seconds":1e18})", "frames"},
        {R"({"cmd":"advance","seconds":1e300})", "frames"},
        {R"({"cmd":"advance","seconds":166667})", "frames"},
    };
    for (const auto& c : cases) {
        // SendRaw passes the line as it stands, since a json value could not hold the malformed
        // ones. Parsing with exceptions off turns a bad answer into a discarded value, so the next
        // check can name the line that caused it.
        json a = json::parse(game.SendRaw(c.line), nullptr, false);
        ASSERT_FALSE(a.is_discarded()) << c.line;
        EXPECT_EQ(a["ok"], false) << c.line;
        // Must stop the test on failure: get<std::string>() on anything but a string throws.
        ASSERT_TRUE(a["error"].is_string()) << c.line;
        EXPECT_NE(a["error"].get<std::string>().find(c.mentions), std::string::npos) << c.line << " -> " << a.dump();
        EXPECT_EQ(a["frame"], 0) << "a refused command runs no frame: " << c.line;
    }
    EXPECT_EQ(game.Send({{"cmd", "state"}})["ok"], true);
}

TEST(ControlProtocol, ClockMovesOnlyWhenTold) {
    TempDir dir;
    GameProcess game(ControlArgs(dir, {"--clock", "2026-12-18T08:40:00"}));
    // Advancing by zero reads the clock without moving it.
    EXPECT_EQ(game.Send({{"cmd", "clock"}, {"advance", 0}})["now"], "2026-12-18T08:40:00");
    game.Send({{"cmd", "advance"}, {"frames", 60}});  // one second of frames is one second of wall time
    // The 60 frames added one second and this request adds 30, hence 08:40:31.
    EXPECT_EQ(game.Send({{"cmd", "clock"}, {"advance", 30}})["now"], "2026-12-18T08:40:31");
    EXPECT_EQ(game.Send({{"cmd", "clock"}, {"set", "2027-01-01T00:00:00"}})["now"], "2027-01-01T00:00:00");
}

TEST(ControlProtocol, QuitExitsCleanly) {
    TempDir dir;
    GameProcess game(ControlArgs(dir));
    EXPECT_EQ(game.Send({{"cmd", "quit"}})["ok"], true);
    // The input is not closed first, so the quit command alone has to end the process.
    EXPECT_EQ(game.Wait(), 0);
}

TEST(CommandLine, FlagsAndErrors) {
    std::string out, err;
    EXPECT_EQ(qmtest::RunToEnd({"--version"}, &out), 0);
    EXPECT_NE(out.find("quillmere"), std::string::npos);
    EXPECT_EQ(qmtest::RunToEnd({"--help"}, &out), 0);
    EXPECT_NE(out.find("--control"), std::string::npos);
    // The newline and two spaces tie each key to the start of a help line, so a mention elsewhere
    // in the text does not count. The space in "R " keeps a longer word beginning with R from
    // matching.
    for (const char* key : {"1, 2, 3", "arrows", "Enter, Space", "R ", "Tab", "Escape"})
        EXPECT_NE(out.find(std::string("\n  ") + key), std::string::npos) << "--help lists the key " << key;
    // A wrong command line exits with 2, apart from the 0 of a normal run.
    EXPECT_EQ(qmtest::RunToEnd({"--bogus"}, &out, &err), 2);
    EXPECT_NE(err.find("unknown option: --bogus"), std::string::npos);
    EXPECT_NE(err.find("usage:"), std::string::npos);
    EXPECT_EQ(qmtest::RunToEnd({"--size", "big"}, nullptr, &err), 2);
    TempDir dir;
    // With no control mode there is no quit command; the run ends by itself after its 30 frames.
    EXPECT_EQ(qmtest::RunToEnd({"--headless", "--frames", "30", "--data-dir", dir.path()}), 0);
}

TEST(HeadlessScreenshot, WritesThePictureOfTheFrame) {
    TempDir dir;
    // A size other than the default 540 by 960 shows that the picture follows the option.
    GameProcess game(ControlArgs(dir, {"--size", "360x640"}));
    std::string path = dir.path() + "/shot.png";
    json a = game.Send({{"cmd", "screenshot"}, {"path", path}});
    ASSERT_EQ(a["ok"], true) << a.dump();
    EXPECT_EQ(a["w"], 360);
    EXPECT_EQ(a["h"], 640);
    auto png = qmtest::LoadPng(path);
    // Stops here if the file is missing or unreadable, as the lines below dereference the result.
    ASSERT_TRUE(png);
    EXPECT_EQ(png->width, 360);
    EXPECT_EQ(png->height, 640);
    // The top-left corner shows the background's top colour.
    EXPECT_LE(qmtest::ColorDistance(*png, 2, 2, 0x1B2340), 12);
}
