// The move search's walk built with the bit-count instruction (this file alone is compiled for
// it); run only where the processor has one.
#if QM_SEARCH_BIT_COUNT
#include "search/MoveSearchWalk.h"

namespace qm::search {

void MoveSearch::SliceWithBitCount() { Slice<1>(); }
void MoveSearch::RankWithBitCount() { Rank<1>(); }
Plan MoveSearch::GreedyWithBitCount(Mask taken, const std::array<Piece, 3>& pieces) const { return Pick<1>(taken, pieces); }

}  // namespace qm::search
#endif
