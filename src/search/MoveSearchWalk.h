#pragma once
// The walk of the move search over orders and placements, built twice: once for any processor
// and once with the processor's bit-count instruction where it has one (MoveSearch.cpp picks).
// Orders that only differ by when two shapes went down reach the same boards when nothing was
// cleared on the way; those boards are weighed once, in the first such order.
#include <algorithm>
#include <utility>

#include "search/MoveSearch.h"

namespace qm::search {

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
QM_SEARCH_INLINE void MoveSearch::Branch(Mask taken, int depth, bool clearedBefore, int slot, const Piece& p, int corner, const LineCounts* counts,
                        Mask filling) {
    const Mask placed = taken | p.At(corner);
    const Lines l = filling >> corner & 1 ? FullLines(placed) : Lines{};
    const Mask after = placed & ~l.cells;
    const bool cleared = clearedBefore || l.count > 0;
    const int points = PlacementPoints(p.blocks, l.count);
    const int next = depth + 1;
    if (next + 1 != m_Count) {
        m_Path.placed[static_cast<std::size_t>(depth)] = {slot, corner, l.count};
        m_Path.points += points;
        Descend<Isa>(after, next, cleared);
        m_Path.points -= points;
        return;
    }
    // The last shape next. The first two swapped with nothing cleared reach the same board as
    // the order with them in place: that one is skipped.
    if (next == 2 && !cleared && !m_FirstTwoSorted) return;
    const int lastSlot = m_Order[static_cast<std::size_t>(next)];
    const Piece& last = m_Tray[static_cast<std::size_t>(lastSlot)];
    const LineCounts c = counts && l.count == 0 ? p.After(*counts, corner) : CountLines(after);
    // Nothing cleared in an order other than the first, with a plan as long known: only a
    // last placement that fills a line could be new, and none can.
    if (!cleared && !m_Canonical && m_Best.steps == next + 1 && !last.MayFill(c)) return;
    m_Path.placed[static_cast<std::size_t>(depth)] = {slot, corner, l.count};
    m_Path.points += points;
    Last<Isa>(after, c, next, cleared, lastSlot, last);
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
    const Piece& p = m_Tray[static_cast<std::size_t>(slot)];
    if (depth + 1 == m_Count) return Last<Isa>(taken, CountLines(taken), depth, clearedBefore, slot, p);
    Mask fits = p.Fits(taken);
    if (!fits) {
        Consider(taken, depth);
        return;
    }
    LineCounts counts;
    const bool beforeLast = depth + 2 == m_Count;
    if (beforeLast) counts = CountLines(taken);
    // Before the last shape, the placements that fill a line are found at once (the others
    // need no look for full lines). The first two swapped, nothing cleared yet: only those
    // lead anywhere new.
    Mask filling = ~Mask{0};
    if (beforeLast) {
        filling = fits & p.Filling(taken, counts);
        if (depth == 1 && !clearedBefore && !m_FirstTwoSorted) fits = filling;
        // The first two shapes equal, nothing cleared: the second on a corner the first took
        // earlier in this order, and filling no line, reaches a board weighed then already.
        if (depth == 1 && !clearedBefore && m_FirstTwoEqual) fits &= ~m_FirstDone | filling;
    }
    for (; fits; fits &= fits - 1)
        Branch<Isa>(taken, depth, clearedBefore, slot, p, LowestBit(fits), beforeLast ? &counts : nullptr, filling);
}

// The most promising first placements first: a good best found early drops more boards later.
template <int Isa>
void MoveSearch::Rank() {
    const std::size_t slot = static_cast<std::size_t>(m_Order[0]);
    const Piece& p = m_Tray[slot];
    std::array<std::pair<long, int>, kSide * kSide> ranked;
    int n = 0;
    for (Mask fits = p.Fits(m_Taken); fits; fits &= fits - 1) {
        const int corner = LowestBit(fits);
        const Mask placed = m_Taken | p.At(corner);
        const Lines l = FullLines(placed);
        ranked[static_cast<std::size_t>(n++)] = {
            -(static_cast<long>(PlacementPoints(p.blocks, l.count)) * m_Weights.point + Evaluate(placed & ~l.cells, m_Weights)),
            corner};
    }
    std::sort(ranked.begin(), ranked.begin() + n);
    for (int i = 0; i < n; ++i) m_First[slot][static_cast<std::size_t>(i)] = ranked[static_cast<std::size_t>(i)].second;
    m_Ranked[slot] = n;
}

template <int Isa>
void MoveSearch::Slice() {
    const int slot = m_Order[0];
    const Piece& p = m_Tray[static_cast<std::size_t>(slot)];
    if (m_Count == 1) {
        Last<Isa>(m_Taken, CountLines(m_Taken), 0, false, slot, p);
        m_InOrder = false;
        return;
    }
    if (m_FirstCount == 0) {
        m_InOrder = false;  // the first shape fits nowhere: this order places nothing
        return;
    }
    const LineCounts counts = CountLines(m_Taken);
    const int corner = m_First[static_cast<std::size_t>(slot)][static_cast<std::size_t>(m_FirstNext++)];
    Branch<Isa>(m_Taken, 0, false, slot, p, corner, m_Count == 2 ? &counts : nullptr, ~Mask{0});
    m_FirstDone |= Mask{1} << corner;
}

// The last shape: weigh each board here, and write the step only for a new best. Without a
// clear no line opens, and every part of the worth but the open lines only takes away, so a
// board is dropped as soon as what is left of it cannot beat the best; when no board without a
// clear can, and no line can be filled, the whole shape is.
template <int Isa>
void MoveSearch::Last(Mask taken, const LineCounts& counts, int depth, bool clearedBefore, int slot, const Piece& p) {
    ++m_Work;
    const int steps = depth + 1;
    if (steps < m_Best.steps) return;
    const Weights& w = m_Weights;
    // Nothing cleared yet in an order other than the first: boards without a clear were
    // weighed in the first order already (a plan that stops short here was not).
    const bool quiet = clearedBefore || m_Canonical;
    if (!quiet && m_Best.steps == steps) return LastFilling<Isa>(taken, counts, depth, slot, p);
    const long openBound = static_cast<long>(w.openLine) * counts.OpenLines();
    const long blocksAfter = counts.Blocks() + p.blocks;
    // Without a clear the edge shrinks by the shape's perimeter at most.
    const long quietBound = static_cast<long>(m_Path.points + p.blocks) * w.point - w.block * blocksAfter + openBound -
                            static_cast<long>(w.edge) * (Edges(taken) - p.perimeter);
    // No board without a clear can beat a plan as long: only a placement that fills a line
    // can. (Where the shape fits nowhere, a shorter plan would not count either.)
    if (quiet && steps == m_Best.steps && quietBound <= m_Best.value) return LastFilling<Isa>(taken, counts, depth, slot, p);
    Mask fits = p.Fits(taken);
    if (!fits) {
        Consider(taken, depth);
        return;
    }
    // The placements that fill a line; when only those count, the walk skips the rest.
    const Mask filling = p.MayFill(counts) ? fits & p.Filling(taken, counts) : 0;
    if (!quiet) fits = filling;
    // The loop reads locals only: the compiler need not fear that a write to the best plan
    // changes the shape or the weights under it.
    const Mask shape = p.mask;
    const int blocks = p.blocks, pathPoints = m_Path.points;
    const long wPoint = w.point, wBlock = w.block, wEdge = w.edge, wOpen = w.openLine;
    const Weights weights = w;
    bool contest = steps == m_Best.steps;
    long best = m_Best.value, leaves = 0;
    for (; fits; fits &= fits - 1) {
        const int corner = LowestBit(fits);
        const Mask placed = taken | (shape << corner);
        const Lines l = filling >> corner & 1 ? FullLines(placed) : Lines{};
        ++leaves;
        const int points = pathPoints + PlacementPoints(blocks, l.count);
        Mask after = placed;
        long value;
        if (l.count == 0) {
            if (contest && quietBound <= best) continue;
            long bound = points * wPoint - wBlock * blocksAfter - wEdge * Edges(placed) + openBound;
            if (contest && bound <= best) continue;
            bound -= WalledCost(placed, weights);
            if (contest && bound <= best) continue;
            value = bound - openBound + wOpen * FullLines(~placed).count - RoomCost(placed, weights);
        } else {
            after = placed & ~l.cells;
            if (!contest) {
                value = points * wPoint + Evaluate(after, weights);
            } else if (!WorthAbove(after, points * wPoint, weights, best, value)) {
                continue;
            }
        }
        if (contest && value <= best) continue;
        contest = true;
        best = value;
        NewBest(depth, {slot, corner, l.count}, points, value, after);
    }
    m_Leaves += leaves;
    m_Work += leaves;
}

// The last shape when a plan as long as this one is known and nothing was cleared on the way
// in an order other than the first: only a placement that fills a line can be new, so only
// those are looked at.
template <int Isa>
QM_SEARCH_INLINE void MoveSearch::LastFilling(Mask taken, const LineCounts& counts, int depth, int slot, const Piece& p) {
    const Mask shape = p.mask;
    const int blocks = p.blocks, pathPoints = m_Path.points;
    const long wPoint = m_Weights.point;
    const Weights& weights = m_Weights;
    long best = m_Best.value, leaves = 0;
    for (Mask at = p.Filling(taken, counts); at; at &= at - 1) {
        const int corner = LowestBit(at);
        if (taken & (shape << corner)) continue;
        ++leaves;
        const Mask placed = taken | (shape << corner);
        const Lines l = FullLines(placed);
        const int points = pathPoints + PlacementPoints(blocks, l.count);
        const Mask after = placed & ~l.cells;
        long value;
        if (!WorthAbove(after, points * wPoint, weights, best, value)) continue;
        best = value;
        NewBest(depth, {slot, corner, l.count}, points, value, after);
    }
    m_Leaves += leaves;
    m_Work += leaves;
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
