#include "search/heuristics/mobility/safe_black_moves.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/captures/capture_predicates.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
// The king-escape judge plays White's answers with the analysers' own tests
// of the black king's moves and of the moved white man's loss.
#include "search/analysers/kings/blocked_figures.h"
#include "search/probes/moved_piece_loss.h"

bool HasGoodBlackMoveFromSquare(TChessboard& node, int square, bool pawn) {
    if (node.m_nPlies == 0) return false;
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    const bool isPawn = IsBlackPawnCode(node.m_aBoard[square]);
    for (uint8_t i = 0; i < n; ++i) {
        const TMove move = moves[i];
        const bool diagonal = FileOf(move.from) != FileOf(move.to);
        if (pawn && !diagonal && !node.m_aBoard[move.to]) continue;
        TChessboard& q = ChildOnNextRecord(node);
        TMove played = move;
        const int8_t made = MakeBlackMove(q, played, 0);
        if (made == 0) continue;
        if (made < 0) return true;
        // A check or an exposed queen is bad only when White has a strong
        // answer to it; the same for a man White can simply take. White's
        // answers are tried once for all three.
        const bool forcing = q.m_chWhiteCheck >= 0 || CanWhiteCaptureBlackQueen(q);
        if ((forcing || IsMovedBlackPieceEnPrise(q)) && !AllWhiteMovesLeaveKingEscape(q)) continue;
        if (IsMateInOne(q)) continue;
        if (!isPawn) return true;
        const int tf = FileOf(move.to), tr = RankOf(move.to);
        if (diagonal || !CanWhitePawnCaptureOnSquare(node, tf, tr)) return true;
        uint8_t defenders[kMaxMenPerSide + 1];
        if (FindWhiteDefendersOfSquare(q, tf, tr, defenders) < 2 || IsSquareAttackedByBlack2(q, tf, tr))
            return true;
    }
    return false;
}

bool AllWhiteMovesLeaveKingEscape(TChessboard& q) {
    // The king's escapes are tried on the records below White's answer.
    if (q.m_nPlies < 2) return true;
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(q, moves);
    const int king = q.BlackKingSquare();
    for (int i = 0; i < n; ++i) {
        TChessboard& r = ChildOnNextRecord(q);
        TMove move = moves[i];
        if (!MakeWhiteMove(r, move)) continue;
        uint8_t flights;
        {
            TLiftedPiece lifted(r, r.BlackKingSquare());
            flights = CountBlackKingFlightSquares(r);
        }
        const bool cornered = flights == 0 || !TestPieceOnSquareMoves(r, king);
        if (cornered && GetLossOfLastMovedWhitePiece(r, 1) == 0) return false;
    }
    return true;
}
