#include "search/analysers/searches/short_search_wrappers.h"

#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/white_checking_play.h"
#include "search/analysers/candidate/analyser_predicates.h"
#include "search/forcing/short_forcing_searches.h"

namespace {

bool HasMarkedSquare(const TChessboard& node) {
    const TSearchData* sd = node.m_pSearchData;
    return sd && sd->m_nMarkedSquare <= 63;
}

template <typename Search> uint8_t ShallowestWin(TChessboard& node, TMove& out, int first, int last, Search search) {
    for (int budget = first; budget <= last; ++budget)
        if (search(node, budget)) {
            out = node.m_pSearchData->m_TrapMove;
            return uint8_t(budget);
        }
    return 0;
}

// The reply on the next stack record; null when it cannot be played or White
// can no longer win after it.
TChessboard* PlayRecordedReply(TChessboard& node, const TMove& blackMove) {
    if (!node.m_pSearchData || node.WhiteToMove() || node.m_nPlies < 1) return nullptr;
    if (blackMove.from > 63 || blackMove.to > 63) return nullptr;
    TChessboard& child = ChildOnNextRecord(node);
    TMove move = blackMove;
    return MakeBlackMove(child, move, 1) > 0 ? &child : nullptr;
}

} // namespace

uint8_t FindShortestTargetWin(TChessboard& node, TMove& out) {
    if (!HasMarkedSquare(node)) return 0;
    return ShallowestWin(node, out, 1, 7, FindQueenTrapMove);
}

uint8_t FindShortestTargetWinB(TChessboard& node, TMove& out) {
    if (!HasMarkedSquare(node)) return 0;
    return ShallowestWin(node, out, 1, 7, FindQueenTrapMove2);
}

uint8_t FindShortestTargetWinMixed(TChessboard& node, TMove& out) {
    if (!HasMarkedSquare(node)) return 0;
    if (const uint8_t budget = ShallowestWin(node, out, 1, 3, FindQueenTrapMove)) return budget;
    return ShallowestWin(node, out, 4, 4, FindBestQueenTrapMove);
}

bool DoesPieceKeepMovesAfterReply(TChessboard& node, int square, const TMove& blackMove) {
    if (unsigned(square) > 63) return false;
    TChessboard* child = PlayRecordedReply(node, blackMove);
    if (!child || !IsWhitePiece(child->m_aBoard[square])) return false;
    return HasSafeCheckingMove(*child, square);
}

bool CanWinAfterReply(TChessboard& node, const TMove& blackMove) {
    TChessboard* child = PlayRecordedReply(node, blackMove);
    return child && FindShortMateWithoutRepetition(*child, 3);
}
