#include "chess/predicates/mobility/unblocked_figures.h"
#include "chess/board/officer_counts.h"
#include "chess/predicates/mobility/black_mobility_tests.h"

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"
#include "chess/predicates/checks/line_capture_predicates.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/board/piece_kinds.h"

namespace {

constexpr int kMaxFigures = 8;

} // namespace

uint8_t AddUnblockedFigureSquare(TChessboard& node, int square) {
    TSearchData& sd = *node.m_pSearchData;
    const bool root = node.m_nPlies == node.m_nRootPlies;
    const bool pawnDerived =
        (node.m_aBoard[square] & ~BLOCKED_PAWN_MARK) == BP || CameFromBlackPawn(node, square);
    if (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) {
        for (uint8_t listed : node.m_aFigureSquares)
            if (listed == square) return 255;
    } else {
        node.m_nHeuristics |= SH_DONTLETFIGUREUNBLOCK;
        if (!root) {
            sd.m_nUnblockPlies = node.m_nPlies;
            sd.m_bUnblockAtRoot = 0;
            if (pawnDerived) sd.m_nUnblockReleased = 1;
        }
    }
    if (root && !sd.m_nUnblockReleased && pawnDerived) sd.m_nUnblockReleased = 1;
    if (pawnDerived && !sd.m_nUnblockReleased) return 255;
    // The lists hold eight figures; a count past that (never written here)
    // refuses as well.
    if (sd.m_nUnblockFigures >= kMaxFigures) return 255;
    const uint8_t i = sd.m_nUnblockFigures++;
    sd.m_aUnblockSquares[i] = uint8_t(square);
    sd.m_aUnblockOrigins[i] = TraceSquareBackThroughMoves(node, square);
    node.m_aFigureSquares[i] = uint8_t(square);
    // The key names the listed figures: a node with a longer list is another sub-problem.
    node.m_nSubproblemKey = GetSubproblemKey(node);
    return i;
}

bool AreBlackPiecesBlockedAfterCapture(TChessboard& node) {
    if (!node.m_pPrev || !IsBlackOfficer(node.m_pPrev->m_aBoard[node.m_LastMove.to])) return false;
    if (BlackOfficers(node) == 0) return true;
    return AreBlackPiecesBlocked(node);
}

bool CanSomeBlackPieceMove(TChessboard& node) {
    if (BlackOfficers(node) == 0) return false;
    for (int s = 0; s < 64; ++s)
        if (IsBlackOfficer(node.m_aBoard[s]) && CanPieceOnSquareMove(node, FileOf(s), RankOf(s))) return true;
    return false;
}

uint8_t CountUnlistedBlackPieces(TChessboard& node) {
    SquareList64 inner{};
    for (uint8_t code : {BQ, BR, BB, BN})
        ListInteriorSquaresOfPiece(node.m_aBoard, inner, code);
    int count = inner.Count();
    const int listed = node.m_pSearchData->m_nUnblockFigures;
    for (int i = 0; i < listed && i < kMaxFigures; ++i)
        if (inner.Contains(node.m_aFigureSquares[i])) --count;
    return uint8_t(count > 0 ? count : 0);
}
