#include "rules/ShapeTemplates.h"

#include <algorithm>

namespace qm {

const std::vector<ShapeTemplates::Template>& ShapeTemplates::Normal() {
    static const std::vector<Template> k{
        {"#", 4},            // 0  single block: the fallback and tutorial step 0
        {"##", 2},           // 1  two side by side
        {"*/#", 3},          // 2  two upright
        {"###/#*#/###", 5},  // 3  large: 3 × 3 square
        {"####*", 6},        // 4  large: five in a row
        {"##/##", 1},        // 5  2 × 2 square
        {"#*#", 7},          // 6  three side by side
        {"#/#/#", 8},        // 7  three upright
        {".#/##", 9},        // 8  small L (turns once into the tutorial's corner)
        {"#./*#", 2},        // 9  small L
        {"##/#.", 3},        // 10 small L
        {"##/.#", 1},        // 11 small L
        {"###/.#.", 5},      // 12 T
        {"####", 6},         // 13 four side by side
        {"#/*/#/#", 7},      // 14 four upright
        {"#./#./##", 9},     // 15 L of four
        {"###", 2},          // 16 three side by side (tutorial step 2)
        {"##./.*#", 3},      // 17 Z
        {"#/#", 8},          // 18 two upright (tutorial step 1)
        {".##/##.", 1},      // 19 S
        {".#/.#/##", 4},     // 20 J of four
        {".#./###", 5},      // 21 T, point up
        {"###/#../#..", 6},  // 22 big corner
        {"#/#/*/#/#", 9},    // 23 five upright
    };
    return k;
}

const std::vector<ShapeTemplates::Template>& ShapeTemplates::Quest() {
    static const std::vector<Template> k{
        {"*", 4},            // 1  Rookie
        {"*/#", 2},          // 2  Raising Star
        {"#*#", 7},          // 3  Mania
        {".#./#*#/.#.", 9},  // 4  Super Star: a plus with a star at its heart
        {"*#/#*", 1},        // 5  Expert
        {"#*##", 6},         // 6  Master
        {"*/#/#/*", 5},      // 7  World Record
        {"**/**", 9},        // 8  God of Puzzle
        {"*./##", 4},        // 9  Twinkle Star
        {"**", 2},           // 10 Shooting Star
        {"*.*/###", 7},      // 11 Starlight Eyes
        {"***", 4},          // 12 Star Collector
        {"#*#/.#.", 3},      // 13 Glintseeker
        {"*#*/###/*#*", 5},  // 14 Starry Night (large)
        {"##./.*#", 8},      // 15 Baby Spinner
        {"#./**/.#", 1},     // 16 Pinwheel
        {".#/*#/#.", 6},     // 17 Windmill
        {"###/#*#/###", 2},  // 18 Merry-go-round: a ring
        {"*#*", 9},          // 19 Breaking News
        {"**/**", 9},        // 20 God Of Puzzle
        {"*#*/###/*#*", 5},  // 21 Starry Night (large)
        {"###/#*#/###", 2},  // 22 Merry-go-round
    };
    return k;
}

std::vector<ShapeTemplates::Block> ShapeTemplates::Parse(const std::string& picture, int* width, int* height) {
    std::vector<std::string> rows;
    std::string cur;
    for (char c : picture) {
        if (c == '/') {
            rows.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    rows.push_back(cur);
    int h = static_cast<int>(rows.size()), w = 0;
    for (const auto& r : rows) w = std::max(w, static_cast<int>(r.size()));
    std::vector<Block> blocks;
    for (int row = 0; row < h; ++row) {
        const std::string& r = rows[static_cast<std::size_t>(row)];
        for (int col = 0; col < static_cast<int>(r.size()); ++col) {
            char c = r[static_cast<std::size_t>(col)];
            if (c != '#' && c != '*') continue;
            blocks.push_back({col, h - 1 - row, c == '*'});
        }
    }
    if (width) *width = w;
    if (height) *height = h;
    return blocks;
}

}  // namespace qm
