#pragma once
// The move search: every order of the tray's shapes, every placement of each, with the lines
// they fill cleared in between, scored by the points on the way and the worth of the board left.
// It works on masks alone and allocates nothing while it searches.
#include <array>

#include "search/Evaluation.h"
#include "search/Piece.h"

namespace qm::search {

/// One placement of a plan: the tray slot, the cell of the shape's box corner (bottom-left) and
/// of its first block, the lines it fills and the points it scores.
struct Step {
    int slot = -1;
    int col = 0, row = 0;
    int firstCol = 0, firstRow = 0;
    int lines = 0, points = 0;
};

/// The best way found to place the tray: `steps` placements in order (fewer than the shapes
/// given when not all of them can go), the board after them, and its value.
struct Plan {
    std::array<Step, 3> step{};
    int steps = 0;
    int points = 0;
    long value = 0;
    Mask board = 0;
    bool Found() const { return steps > 0; }
};

class MoveSearch {
public:
    explicit MoveSearch(Weights w = {}) : m_Weights(w) {}

    /// The best plan for the tray `pieces` (slot k at entry k; an empty piece is a placed or
    /// missing slot) on the board `taken`. Plans that place more shapes always win; among equal
    /// ones the first found wins, so the answer is repeatable.
    Plan Best(Mask taken, const std::array<Piece, 3>& pieces);

    /// The same search run in slices (a few at a frame): Start copies the board and the tray,
    /// each Resume runs up to `slices` more first placements (a first placement of three shapes
    /// on an empty board is some thousands of boards, one that cannot lead anywhere new a few
    /// steps) and answers true once the search is done;
    /// Result is then what Best answers.
    void Start(Mask taken, const std::array<Piece, 3>& pieces);
    bool Resume(int slices);
    /// As Resume(slices), stopping early too once about `work` boards and positions were
    /// looked at in this call (a slice is not cut).
    bool Resume(int slices, long work);
    bool Done() const { return m_Done; }
    const Plan& Result() const { return m_Best; }

    /// The plain one-shape pick: the single placement of any slot with the best points and
    /// board value right after it (no look at the other shapes).
    Plan Greedy(Mask taken, const std::array<Piece, 3>& pieces) const;

    /// Boards weighed since the last Start (for benchmarks).
    long Leaves() const { return m_Leaves; }
    const Weights& weights() const { return m_Weights; }

private:
    /// A placement on the way: the slot, its box corner's bit, the lines it fills (the plan's
    /// steps are only written out for a new best).
    struct Placed {
        int slot = -1, corner = 0, lines = 0;
    };
    struct Path {
        std::array<Placed, 3> placed{};
        int points = 0;
    };
    /// Sets up the next order of the shapes worth trying and its first placements, best
    /// first; false when none is left.
    bool NextOrder();
    // The walk, in two builds: Isa 0 for any processor, 1 with the bit-count instruction.
    template <int Isa>
    void Descend(Mask taken, int depth, bool clearedBefore);
    template <int Isa>
    void Last(Mask taken, const LineCounts& counts, int depth, bool clearedBefore, int slot, const Piece& p);
    template <int Isa>
    void LastFilling(Mask taken, const LineCounts& counts, int depth, int slot, const Piece& p);
    /// Places the shape of `slot` with its box corner on bit `corner` and searches on; `counts`
    /// are the line counts of `taken` when the next shape is the last (else null); a corner
    /// not in `filling` is known to fill no line.
    template <int Isa>
    void Branch(Mask taken, int depth, bool clearedBefore, int slot, const Piece& p, int corner, const LineCounts* counts,
                Mask filling);
    /// Ranks the first placements of the current order's first shape, best first.
    template <int Isa>
    void Rank();
    void RankWithBitCount();
    /// One slice: the next first placement of the current order (the whole order for one shape).
    template <int Isa>
    void Slice();
    void SliceWithBitCount();
    template <int Isa>
    Plan Pick(Mask taken, const std::array<Piece, 3>& pieces) const;
    Plan GreedyWithBitCount(Mask taken, const std::array<Piece, 3>& pieces) const;
    static bool HasBitCount();
    void Consider(Mask taken, int depth);
    /// A new best plan: the path so far and `last` as its placement at `depth`.
    void NewBest(int depth, Placed last, int points, long value, Mask board);
    /// The best plan's steps from the first `steps` placements of the path.
    void TakePath(int steps);

    Weights m_Weights;
    // The search in progress: the board and tray, the order being tried, its first
    // placements (best first) and the path so far.
    Mask m_Taken = 0;
    std::array<Piece, 3> m_Tray{};
    std::array<int, 3> m_Live{}, m_Order{};
    int m_Count = 0;
    bool m_Started = false, m_Done = true, m_InOrder = false;
    bool m_Canonical = false, m_FirstTwoSorted = false, m_FirstTwoEqual = false;
    Mask m_FirstDone = 0;  ///< first placements of the current order walked already
    /// Each slot's first placements, best first, and how many (-1 before they are ranked).
    std::array<std::array<int, kSide * kSide>, 3> m_First{};
    std::array<int, 3> m_Ranked{};
    int m_FirstCount = 0, m_FirstNext = 0;
    Path m_Path;
    Plan m_Best;
    long m_Leaves = 0;
    long m_Work = 0;  ///< boards weighed and positions of the last shape looked at
};

}  // namespace qm::search
