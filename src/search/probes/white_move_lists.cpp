#include "search/probes/white_move_lists.h"

#include "chess/board/attacks.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/probes/black_units.h"
#include "search/probes/probe_helpers.h"

namespace {

// The pawn move just made on `child` gives nothing away: no promotion, no
// en-passant capture for Black, and the pawn is not left for Black to take.
bool IsQuietPawnWait(TChessboard& child, const TMove& move) {
    if (RankOf(move.to) == 7) return false;
    if (probes::BlackTakesEnPassant(child, move.to)) return false;
    return !(probes::BlackCanTakeOn(child, move.to) && !IsSquareAttackedByWhite(child, FileOf(move.to), RankOf(move.to)));
}

uint8_t ListWaitingWhiteUnits(TChessboard& node, bool withPawns, SquareList64& out) {
    out.Clear();
    int flights;
    {
        TLiftedPiece king(node, node.BlackKingSquare());
        flights = CountBlackKingFlightSquares(node);
    }
    TMove moves[32];
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsWhitePiece(code) || (!withPawns && code == WP)) continue;
        const uint8_t n = GenerateWhitePieceMoves(node, s, moves);
        for (uint8_t i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            if (!MakeWhiteMove(child, moves[i])) continue;
            if (code == WP && !IsQuietPawnWait(child, moves[i])) continue;
            TLiftedPiece king(child, child.BlackKingSquare());
            if (CountBlackKingFlightSquares(child) <= flights) {
                out.Add(uint8_t(s));
                break;
            }
        }
    }
    return uint8_t(out.Count());
}

} // namespace

uint8_t ListWhiteWaitingUnits(TChessboard& node, int withPawns, SquareList64& out) {
    return ListWaitingWhiteUnits(node, withPawns != 0, out);
}

uint8_t ListWhiteWaitingPieces(TChessboard& node, int, SquareList64& out) {
    return ListWaitingWhiteUnits(node, false, out);
}

uint8_t MinBlackMobilityAfterWhiteMove(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int men = 1 + n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] + n[CNT_BP];
    uint8_t least = uint8_t(men + 1);
    if (node.m_nPlies == 0 || !node.WhiteToMove()) return least;
    SquareList23 mobileNow{};
    ListMobileBlackUnits(node, 0, mobileNow);
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < count && least > 0; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, moves[i]) || child.m_chBlackCheck != -1) continue;
        SquareList23 mobileAfter{};
        ListMobileBlackUnits(child, 0, mobileAfter);
        uint8_t freed = 0;
        for (int k = 0; k < mobileAfter.Count(); ++k)
            if (!mobileNow.Contains(mobileAfter[k])) ++freed;
        if (freed < least) least = freed;
    }
    return least;
}

uint8_t ListWhiteCandidateMoves(TChessboard& node, int, TMove* out) {
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    uint8_t kept = 0;
    for (int i = 0; i < n; ++i) {
        const int t = moves[i].to;
        const uint8_t taken = t < 64 ? node.m_aBoard[t] : EMPTY;
        const uint8_t mover = node.m_aBoard[moves[i].from];
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, moves[i])) continue;
        const bool forNothing = t < 64 && node.m_chWhiteCheck == -1 && child.m_chBlackCheck == -1 && PieceValue(taken) < PieceValue(mover) &&
                                probes::BlackCanTakeOn(child, t) && !IsSquareAttackedByWhite(child, FileOf(t), RankOf(t));
        if (!forNothing) out[kept++] = moves[i];
    }
    return kept;
}
