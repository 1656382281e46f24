#pragma once
// The walk of the move search over orders and placements, built twice: once for any processor
// and once with the processor's bit-count instruction where it has one (MoveSearch.cpp picks).
// Orders that only differ by when two shapes went down reach the same boards when nothing was
// cleared on the way; those boards are weighed once, in the first such order.
#include <algorithm>

#include "search/MoveSearch.h"

namespace qm::search {

QM_SEARCH_INLINE int LowestBit(Mask m) { return __builtin_ctzll(m); }

QM_SEARCH_INLINE Step MakeStep(int slot, const Piece& p, int corner, int lines) {
    Step s;
    s.slot = slot;
    s.col = ColOf(corner);
    s.row = RowOf(corner);
    s.firstCol = s.col + p.firstX;
    s.firstRow = s.row + p.firstY;
    s.lines = lines;
    s.points = PlacementPoints(p.blocks, lines);
    return s;
}

template <int Isa>
void MoveSearch::Branch(Mask taken, int depth, bool clearedBefore, int slot, const Piece& p, int corner) {
    const Mask placed = taken | p.At(corner);
    const Lines l = FullLines(placed);
    m_Path.step[static_cast<std::size_t>(depth)] = MakeStep(slot, p, corner, l.count);
    const int points = PlacementPoints(p.blocks, l.count);
    m_Path.points += points;
    Descend<Isa>(placed & ~l.cells, depth + 1, clearedBefore || l.count > 0);
    m_Path.points -= points;
}

template <int Isa>
void MoveSearch::Descend(Mask taken, int depth, bool clearedBefore) {
    if (depth == m_Count) {
        Consider(taken, depth);
        return;
    }
    // The first two swapped, nothing cleared: the same board as the order with them in place.
    if (depth == 2 && !clearedBefore && !m_FirstTwoSorted) return;
    const int slot = m_Order[static_cast<std::size_t>(depth)];
    const Piece& p = (*m_Pieces)[static_cast<std::size_t>(slot)];
    if (depth + 1 == m_Count) return Last<Isa>(taken, depth, clearedBefore, slot, p);
    Mask fits = p.Fits(taken);
    if (!fits) {
        Consider(taken, depth);
        return;
    }
    if (depth > 0) {
        for (; fits; fits &= fits - 1) Branch<Isa>(taken, depth, clearedBefore, slot, p, LowestBit(fits));
        return;
    }
    // The most promising first placements first: a good best found early drops more boards
    // later.
    std::array<std::pair<long, int>, kSide * kSide> order;
    int n = 0;
    for (; fits; fits &= fits - 1) {
        const int corner = LowestBit(fits);
        const Mask placed = taken | p.At(corner);
        const Lines l = FullLines(placed);
        order[static_cast<std::size_t>(n++)] = {
            -(static_cast<long>(PlacementPoints(p.blocks, l.count)) * m_Weights.point + Evaluate(placed & ~l.cells, m_Weights)),
            corner};
    }
    std::sort(order.begin(), order.begin() + n);
    for (int i = 0; i < n; ++i) Branch<Isa>(taken, depth, clearedBefore, slot, p, order[static_cast<std::size_t>(i)].second);
}

// The last shape: weigh each board here, and write the step only for a new best. Without a
// clear no line opens, and every part of the worth but the open lines only takes away, so a
// board is dropped as soon as what is left of it cannot beat the best; when no board without a
// clear can, and no line can be filled, the whole shape is.
template <int Isa>
void MoveSearch::Last(Mask taken, int depth, bool clearedBefore, int slot, const Piece& p) {
    const int steps = depth + 1;
    if (steps < m_Best.steps) return;
    const Weights& w = m_Weights;
    // Nothing cleared yet in an order other than the first: boards without a clear were
    // weighed in the first order already (a plan that stops short here was not).
    bool quiet = clearedBefore || m_Canonical;
    if (!quiet && m_Best.steps == steps && !p.MayFill(taken)) return;
    Mask fits = p.Fits(taken);
    if (!fits) {
        Consider(taken, depth);
        return;
    }
    const long openBound = static_cast<long>(w.openLine) * FullLines(~taken).count;
    const long blocksAfter = Count(taken) + p.blocks;
    // Without a clear the edge shrinks by the shape's perimeter at most.
    const long quietBound = static_cast<long>(m_Path.points + p.blocks) * w.point - w.block * blocksAfter + openBound -
                            static_cast<long>(w.edge) * (Edges(taken) - p.perimeter);
    if (quiet && steps == m_Best.steps && quietBound <= m_Best.value) {
        if (!p.MayFill(taken)) return;
        quiet = false;
    }
    for (; fits; fits &= fits - 1) {
        const int corner = LowestBit(fits);
        const Mask placed = taken | p.At(corner);
        const Lines l = FullLines(placed);
        if (!quiet && l.count == 0) continue;
        ++m_Leaves;
        const bool contest = steps == m_Best.steps;
        const int points = m_Path.points + PlacementPoints(p.blocks, l.count);
        Mask after = placed;
        long value;
        if (l.count == 0) {
            if (contest && quietBound <= m_Best.value) continue;
            long bound = static_cast<long>(points) * w.point - w.block * blocksAfter - w.edge * Edges(placed) + openBound;
            if (contest && bound <= m_Best.value) continue;
            bound -= WalledCost(placed, w);
            if (contest && bound <= m_Best.value) continue;
            value = bound - openBound + static_cast<long>(w.openLine) * FullLines(~placed).count - RoomCost(placed, w);
        } else {
            after = placed & ~l.cells;
            value = static_cast<long>(points) * w.point + Evaluate(after, w);
        }
        if (contest && value <= m_Best.value) continue;
        m_Path.step[static_cast<std::size_t>(depth)] = MakeStep(slot, p, corner, l.count);
        m_Best.steps = steps;
        m_Best.step = m_Path.step;
        m_Best.points = points;
        m_Best.value = value;
        m_Best.board = after;
    }
}

template <int Isa>
Plan MoveSearch::Pick(Mask taken, const std::array<Piece, 3>& pieces) const {
    Plan best;
    for (int slot = 0; slot < 3; ++slot) {
        const Piece& p = pieces[static_cast<std::size_t>(slot)];
        if (p.Empty()) continue;
        for (Mask fits = p.Fits(taken); fits; fits &= fits - 1) {
            const int corner = LowestBit(fits);
            const Mask placed = taken | p.At(corner);
            const Lines l = FullLines(placed);
            const Mask after = placed & ~l.cells;
            const int points = PlacementPoints(p.blocks, l.count);
            const long value = static_cast<long>(points) * m_Weights.point + Evaluate(after, m_Weights);
            if (best.steps == 1 && value <= best.value) continue;
            best.steps = 1;
            best.step[0] = MakeStep(slot, p, corner, l.count);
            best.points = points;
            best.value = value;
            best.board = after;
        }
    }
    return best;
}

}  // namespace qm::search
