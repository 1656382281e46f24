// The search's entry points; the walk itself is in MoveSearchWalk.h.
#include "search/MoveSearch.h"

#include <algorithm>

#include "search/MoveSearchWalk.h"

namespace qm::search {

bool MoveSearch::HasBitCount() {
#if QM_SEARCH_BIT_COUNT
    static const bool has = __builtin_cpu_supports("popcnt");
    return has;
#else
    return false;
#endif
}

#if !QM_SEARCH_BIT_COUNT
void MoveSearch::DescendWithBitCount(Mask taken) { Descend<0>(taken, 0, false); }
#endif

Plan MoveSearch::Best(Mask taken, const std::array<Piece, 3>& pieces) {
    m_Best = Plan{};
    m_Best.value = 0;
    m_Leaves = 0;
    m_Pieces = &pieces;
    std::array<int, 3> live{};
    m_Count = 0;
    for (int k = 0; k < 3; ++k)
        if (!pieces[static_cast<std::size_t>(k)].Empty()) live[static_cast<std::size_t>(m_Count++)] = k;
    if (m_Count == 0) return m_Best;
    std::array<int, 3> order = live;
    do {
        // Two equal shapes in swapped places give the same plans: keep them in slot order.
        bool repeat = false;
        for (int i = 0; i < m_Count && !repeat; ++i)
            for (int j = i + 1; j < m_Count; ++j) {
                int a = order[static_cast<std::size_t>(i)], b = order[static_cast<std::size_t>(j)];
                if (a > b && pieces[static_cast<std::size_t>(a)].mask == pieces[static_cast<std::size_t>(b)].mask) {
                    repeat = true;
                    break;
                }
            }
        if (repeat) continue;
        m_Order = order;
        m_Canonical = order == live;
        m_FirstTwoSorted = m_Count < 2 || order[0] < order[1];
        m_Path = Path{};
        if (HasBitCount()) {
            DescendWithBitCount(taken);
        } else {
            Descend<0>(taken, 0, false);
        }
    } while (std::next_permutation(order.begin(), order.begin() + m_Count));
    return m_Best;
}

void MoveSearch::Consider(Mask taken, int depth) {
    ++m_Leaves;
    const long value = static_cast<long>(m_Path.points) * m_Weights.point + Evaluate(taken, m_Weights);
    if (depth < m_Best.steps || (depth == m_Best.steps && m_Best.steps > 0 && value <= m_Best.value)) return;
    if (depth == 0) return;
    m_Best.steps = depth;
    m_Best.step = m_Path.step;
    m_Best.points = m_Path.points;
    m_Best.value = value;
    m_Best.board = taken;
}

Plan MoveSearch::Greedy(Mask taken, const std::array<Piece, 3>& pieces) const {
    return HasBitCount() ? GreedyWithBitCount(taken, pieces) : Pick<0>(taken, pieces);
}

#if !QM_SEARCH_BIT_COUNT
Plan MoveSearch::GreedyWithBitCount(Mask taken, const std::array<Piece, 3>& pieces) const { return Pick<0>(taken, pieces); }
#endif

}  // namespace qm::search
