#pragma once
// A whole-cell offset pair, as a block offset after a turn.

namespace qm {

/// Column and row offsets in cells.
struct MyAxis {
    int X = 0;
    int Y = 0;
    MyAxis() = default;
    /// The pair (x, y).
    MyAxis(int x, int y) : X(x), Y(y) {}
    friend bool operator==(MyAxis a, MyAxis b) { return a.X == b.X && a.Y == b.Y; }
};

}  // namespace qm
