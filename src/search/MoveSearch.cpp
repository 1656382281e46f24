// The search's entry points; the walk itself is in MoveSearchWalk.h.
#include "search/MoveSearch.h"

#include <algorithm>

#include "search/MoveSearchWalk.h"

namespace qm::search {

// The processor is asked once and the answer kept, since every slice checks it before choosing a
// build.
bool MoveSearch::HasBitCount() {
#if QM_SEARCH_BIT_COUNT
    static const bool has = __builtin_cpu_supports("popcnt");
    return has;
#else
    return false;
#endif
}

Plan MoveSearch::Best(Mask taken, const std::array<Piece, 3>& pieces) {
    Start(taken, pieces);
    while (!Resume(1 << 20)) {
    }
    return m_Best;
}

void MoveSearch::Start(Mask taken, const std::array<Piece, 3>& pieces) {
    m_Taken = taken;
    m_Tray = pieces;
    m_Best = Plan{};
    m_Leaves = 0;
    m_Count = 0;
    // Packs the filled slots in ascending order: with slot 1 empty, m_Live begins 0, 2 and m_Count
    // is 2. NextOrder needs this ascending start to reach every permutation.
    for (int k = 0; k < 3; ++k)
        if (!pieces[static_cast<std::size_t>(k)].Empty()) m_Live[static_cast<std::size_t>(m_Count++)] = k;
    m_Order = m_Live;
    m_Ranked.fill(-1);
    m_Started = false;
    m_InOrder = false;
    m_Done = m_Count == 0;
}

bool MoveSearch::NextOrder() {
    for (;;) {
        if (m_Started && !std::next_permutation(m_Order.begin(), m_Order.begin() + m_Count)) return false;
        m_Started = true;
        // Two equal shapes in swapped places give the same plans: keep them in slot order.
        bool repeat = false;
        for (int i = 0; i < m_Count && !repeat; ++i)
            for (int j = i + 1; j < m_Count; ++j) {
                const int a = m_Order[static_cast<std::size_t>(i)], b = m_Order[static_cast<std::size_t>(j)];
                // With equal shapes in slots 0 and 2, the orders 0-1-2, 0-2-1 and 1-0-2 stay; the
                // three that put 2 before 0 are skipped.
                if (a > b && m_Tray[static_cast<std::size_t>(a)].mask == m_Tray[static_cast<std::size_t>(b)].mask) {
                    repeat = true;
                    break;
                }
            }
        if (!repeat) break;
    }
    // Entries past m_Count may be left from an earlier search, but m_Order copied them and the
    // permutations leave them alone, so comparing whole arrays is sound.
    m_Canonical = m_Order == m_Live;
    m_FirstTwoSorted = m_Count < 2 || m_Order[0] < m_Order[1];
    m_FirstTwoEqual = m_Count == 3 && m_Tray[static_cast<std::size_t>(m_Order[0])].mask == m_Tray[static_cast<std::size_t>(m_Order[1])].mask;
    m_FirstDone = 0;
    m_Path = Path{};
    m_FirstNext = 0;
    if (m_Count == 1) return true;  // one slice: the last shape's walk
    // Orders that start with the same shape share its ranked first placements.
    const int first = m_Order[0];
    if (m_Ranked[static_cast<std::size_t>(first)] < 0) {
        if (HasBitCount()) {
            RankWithBitCount();
        } else {
            Rank<0>();
        }
    }
    m_FirstCount = m_Ranked[static_cast<std::size_t>(first)];
    return true;
}

#if !QM_SEARCH_BIT_COUNT
// HasBitCount is false in this build, but the guarded call in NextOrder still needs a definition
// to link.
void MoveSearch::RankWithBitCount() { Rank<0>(); }
#endif

bool MoveSearch::Resume(int slices) { return Resume(slices, -1); }

bool MoveSearch::Resume(int slices, long work) {
    // m_Work keeps counting across calls and Start does not reset it, so the limit is relative to
    // its present value. A negative `work` means no limit.
    const long until = m_Work + work;
    while (!m_Done && slices > 0 && (work < 0 || m_Work < until)) {
        if (!m_InOrder) {
            if (!NextOrder()) {
                m_Done = true;
                break;
            }
            m_InOrder = true;
        }
        // Moving on from a used-up order costs no slice.
        if (m_Count > 1 && m_FirstNext >= m_FirstCount) {
            m_InOrder = false;
            continue;
        }
        if (HasBitCount()) {
            SliceWithBitCount();
        } else {
            Slice<0>();
        }
        --slices;
    }
    return m_Done;
}

#if !QM_SEARCH_BIT_COUNT
void MoveSearch::SliceWithBitCount() { Slice<0>(); }
#endif

void MoveSearch::Consider(Mask taken, int depth) {
    ++m_Leaves;
    const long value = static_cast<long>(m_Path.points) * m_Weights.point + Evaluate(taken, m_Weights);
    // More steps beat any value; with equal steps only a strictly higher value replaces the best.
    // Against a two-step plan worth 50, three steps worth -10 win, while two steps worth 50 lose.
    if (depth < m_Best.steps || (depth == m_Best.steps && m_Best.steps > 0 && value <= m_Best.value)) return;
    if (depth == 0) return;
    TakePath(depth);
    m_Best.points = m_Path.points;
    m_Best.value = value;
    m_Best.board = taken;
}

// Compares nothing: the caller must already know that this plan wins. `points` is the total for
// the whole path.
void MoveSearch::NewBest(int depth, Placed last, int points, long value, Mask board) {
    m_Path.placed[static_cast<std::size_t>(depth)] = last;
    TakePath(depth + 1);
    m_Best.points = points;
    m_Best.value = value;
    m_Best.board = board;
}

// Steps past the end are blanked without reading their path entry, whose slot may still be -1 and
// would index outside m_Tray.
void MoveSearch::TakePath(int steps) {
    m_Best.steps = steps;
    for (int i = 0; i < 3; ++i) {
        const Placed& p = m_Path.placed[static_cast<std::size_t>(i)];
        m_Best.step[static_cast<std::size_t>(i)] =
            i < steps ? MakeStep(p.slot, m_Tray[static_cast<std::size_t>(p.slot)], p.corner, p.lines) : Step{};
    }
}

// Leaves the members untouched, so it can be called between slices of a running search.
Plan MoveSearch::Greedy(Mask taken, const std::array<Piece, 3>& pieces) const {
    return HasBitCount() ? GreedyWithBitCount(taken, pieces) : Pick<0>(taken, pieces);
}

#if !QM_SEARCH_BIT_COUNT
Plan MoveSearch::GreedyWithBitCount(Mask taken, const std::array<Piece, 3>& pieces) const { return Pick<0>(taken, pieces); }
#endif

}  // namespace qm::search
