#include "chess/predicates/pawns/sea_snake_pawns.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"
#include "chess/predicates/mobility/black_mobility_tests.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/queries/covering_finders.h"
#include "chess/queries/square_finders.h"
#include "chess/queries/square_geometry.h"
#include "chess/board/piece_kinds.h"

namespace {

} // namespace

bool IsFileAboveSquareContested(const TChessboard& node, int file, int rank, int excluded) {
    const SquareList64* frozen = node.m_pSearchData ? &node.m_pSearchData->m_aSeaSnakeFrozenPieces : nullptr;
    for (int r = rank + 1; r <= 7; ++r) {
        if (r >= rank + 2 && IsBlackPiece(node.At(file, r))) return true;
        uint8_t found[kMaxMenPerSide + 1];
        const uint8_t n = IsAttackedByWhite(node, file, r) ? ListBlackCapturersOfSquare(node, file, r, found)
                                                           : FindBlackCapturersOfSquare(node, file, r, found);
        for (uint8_t i = 0; i < n; ++i) {
            const uint8_t s = found[i] & FOUND_SQUARE_MASK;
            if (s != excluded && !(frozen && frozen->Contains(s))) return true;
        }
    }
    return false;
}

bool DoesMovedBlackPawnThreatenPiece(TChessboard& node) {
    const int p = node.m_LastMove.to, f = FileOf(p), r = RankOf(p);
    if ((node.m_aBoard[p] & ~BLOCKED_PAWN_MARK) != BP || r == 0) return false;
    if (f > 0 && IsWhiteOfficer(node.At(f - 1, r - 1))) return true;
    if (f < 7 && IsWhiteOfficer(node.At(f + 1, r - 1))) return true;
    if (r <= 1 || node.m_aBoard[p - 8]) return false;
    const int below = p - 8, wk = node.WhiteKingSquare();
    if (!IsSquareAttackedByBlack(node, f, r - 1) && KingDistance(wk, below) <= 2) {
        if (KingDistance(wk, below) == 1) return false;
        SquareList23 common;
        ListCommonNeighbourSquares(below, wk, common);
        for (int i = 0; i < common.Count(); ++i) {
            uint8_t out;
            if (FindBlackPieceCoveringSquare(node, FileOf(common[i]), RankOf(common[i]), out)) continue;
            if (CountOtherMobileBlackPawns(node, p)) return false;
            break;
        }
    }
    if (f > 0 && IsWhiteOfficer(node.At(f - 1, r - 2))) return true;
    return f < 7 && IsWhiteOfficer(node.At(f + 1, r - 2));
}
