// --autoplay's report: the progress line and the JSON line say how fast the bot's games went,
// and, through the scene (which plays in game time), how much faster than real time.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "e2e/GameProcess.h"

TEST(AutoplayLine, ReportsGamesPerSecondAndTimesRealTime) {
    std::string out, err;
    ASSERT_EQ(qmtest::RunToEnd({"--autoplay", "2", "--scene", "--seed", "3"}, &out, &err), 0) << err;
    const auto json = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << out;
    ASSERT_TRUE(json.contains("realTimeFactor") && json["realTimeFactor"].is_number()) << out;
    const double wall = json["wallSeconds"].get<double>(), played = json["virtualSeconds"].get<double>();
    ASSERT_GT(wall, 0);
    EXPECT_NEAR(json["realTimeFactor"].get<double>(), played / wall, 1e-6 * played / wall);
    EXPECT_GT(json["realTimeFactor"].get<double>(), 1.0) << "a bot's game runs faster than it would be played";
    EXPECT_NE(err.find("x real time"), std::string::npos) << err;
    EXPECT_NE(err.find("games/s"), std::string::npos) << err;
}

TEST(AutoplayLine, OnTheRulesAloneGamesPerSecondButNoGameTime) {
    std::string out, err;
    ASSERT_EQ(qmtest::RunToEnd({"--autoplay", "2", "--seed", "3"}, &out, &err), 0) << err;
    const auto json = nlohmann::json::parse(out, nullptr, false);
    ASSERT_FALSE(json.is_discarded()) << out;
    EXPECT_GT(json["gamesPerSecond"].get<double>(), 0);
    EXPECT_FALSE(json.contains("realTimeFactor")) << "the rules alone keep no game time";
    EXPECT_NE(err.find("games/s"), std::string::npos) << err;
}
