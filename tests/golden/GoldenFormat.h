#pragma once
// The golden records' text, shared by the runs through the scene and through the rules alone:
//   games.txt  one line per seeded game: "seed S score N moves M board C0 C1 … C7", each column
//              the colours of rows 0 … 7 joined by "-" (0 empty), as the board stood at the end;
//   saves.jsonl one JSON object per seeded game after 50 moves with every star landed:
//              {"seed":S,"save":"<saved-game text>","prefs":<the preference file's object>}.
// The files are made once and never change: a rule that moves one byte of them has changed.
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace golden {

/// Seeds of the game records (each game starts a fresh store) and of the saved-game records.
constexpr std::uint64_t kFirstGameSeed = 1;
constexpr int kGames = 1000;
constexpr std::uint64_t kFirstSaveSeed = 5001;
constexpr int kSaves = 20;
constexpr long kSaveMoves = 50;

inline std::string GameLine(std::uint64_t seed, long score, long moves, const std::vector<std::vector<int>>& colours) {
    std::string s = "seed " + std::to_string(seed) + " score " + std::to_string(score) + " moves " + std::to_string(moves) + " board";
    for (const auto& col : colours) {
        s += ' ';
        for (std::size_t y = 0; y < col.size(); ++y) {
            if (y) s += '-';
            s += std::to_string(col[y]);
        }
    }
    return s;
}

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

inline bool WriteLines(const std::string& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const std::string& l : lines) out << l << '\n';
    return static_cast<bool>(out);
}

}  // namespace golden

#include <nlohmann/json.hpp>

namespace golden {

/// The preference file held against its golden: every key the golden holds must be there with
/// the same value, written the same way; keys added since the golden was made are let be (new
/// settings and statistics add keys of their own). Empty when they agree, else the first
/// difference in words.
inline std::string PrefsDiffer(const std::string& goldenText, const std::string& text) {
    const nlohmann::json g = nlohmann::json::parse(goldenText, nullptr, false);
    const nlohmann::json t = nlohmann::json::parse(text, nullptr, false);
    if (g.is_discarded() || !g.is_object()) return "the golden preferences are no JSON object";
    if (t.is_discarded() || !t.is_object()) return "the preferences are no JSON object: " + text;
    for (auto it = g.begin(); it != g.end(); ++it) {
        if (!t.contains(it.key())) return "no key " + it.key();
        if (t[it.key()].dump() != it.value().dump())
            return it.key() + " is " + t[it.key()].dump() + ", the golden holds " + it.value().dump();
    }
    return {};
}

}  // namespace golden
