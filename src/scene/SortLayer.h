#pragma once
// Drawing order of the world's sprites (sorting layers, back to front).

namespace qm {

struct SortLayer {
    static constexpr int Background = 0;
    static constexpr int BoardWell = 1;
    static constexpr int Cell = 2;
    static constexpr int Hover = 3;
    static constexpr int Block = 4;
    static constexpr int Star = 5;
    static constexpr int LineGlow = 6;
    static constexpr int Suggest = 7;
    static constexpr int Button = 8;
    static constexpr int Tray = 9;
    static constexpr int Effect = 10;
    static constexpr int Hand = 11;
    static constexpr int Flying = 12;
};

}  // namespace qm
