#include "search/analysers/pawns/pawn_breakthrough.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/pawns/promotion_gain.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/queries/reach_tests.h"

namespace {

// The pawn on (pf, pr) may go to (tf, tr) without exposing the white king.
bool PawnMoveIsLegal(const TChessboard& g, int pf, int pr, int tf, int tr) {
    return !MoveExposesWhiteKing(g, pf, pr, tf, tr);
}

// Test A: a seventh-rank pawn promotes where Black cannot take the new piece.
bool SeventhRankPromotes(TChessboard& g) {
    const int check = g.m_chWhiteCheck;
    if (check == 64) return false;
    for (int p = 48; p < 56; ++p) {
        if (g.m_aBoard[p] != WP) continue;
        const int f = FileOf(p);
        if (check != -1) {
            for (int dx = -1; dx <= 1; dx += 2) {
                const int target = p + 8 + dx;
                if (f + dx < 0 || f + dx > 7 || target != check) continue;
                if (!PawnMoveIsLegal(g, f, 6, f + dx, 7)) continue;
                // The pawn leaves its square by the capture, so no black line piece behind it is screened.
                TLiftedPiece pawn(g, p);
                if (!CanBlackTakeOnSquare(g, f + dx, 7)) return true;
            }
            continue;
        }
        const bool pushLegal = PawnMoveIsLegal(g, f, 6, f, 7);
        const bool leftLegal = f > 0 && PawnMoveIsLegal(g, f, 6, f - 1, 7);
        const bool rightLegal = f < 7 && PawnMoveIsLegal(g, f, 6, f + 1, 7);
        // A capture onto a square Black attacks at most once, with a second
        // pawn two files away, counts when it stays legal with that pawn gone.
        int retake[2], retakes = 0;
        {
            TLiftedPiece pawn(g, p);
            if (g.m_aBoard[p + 8] == EMPTY && !CanBlackTakeOnSquare(g, f, 7) && pushLegal) return true;
            for (int dx = -1; dx <= 1; dx += 2) {
                const int x = f + dx;
                if (x < 0 || x > 7 || !IsBlackPiece(g.At(x, 7)) || !(dx < 0 ? leftLegal : rightLegal)) continue;
                if (!CanBlackTakeOnSquare(g, x, 7)) return true;
                const int second = x + dx;
                if (second < 0 || second > 7 || g.At(second, 6) != WP) continue;
                uint8_t attackers[32];
                if (ListBlackAttackersOfSquare2(g, x, 7, attackers) < 2) retake[retakes++] = dx;
            }
        }
        // Asked with this pawn back and the second one lifted.
        for (int k = 0; k < retakes; ++k) {
            const int x = f + retake[k];
            TLiftedPiece twin(g, SquareOf(x + retake[k], 6));
            if (CanWhitePawnCaptureOnSquare(g, x, 7)) return true;
        }
    }
    return false;
}

// Test B: a sixth-rank pawn breaks through.
bool SixthRankBreaksThrough(TChessboard& g) {
    if (g.m_chWhiteCheck != -1) return false;
    for (int p = 40; p < 48 && g.m_nPlies > 1; ++p) {
        if (g.m_aBoard[p] != WP) continue;
        const int f = FileOf(p);
        if (g.m_chBlackKingRank == 7 && board_geometry::Abs(g.m_chBlackKingFile - f) == 1) {
            const bool legal = PawnMoveIsLegal(g, f, 5, f, 6);
            TLiftedPiece pawn(g, p);
            uint8_t a7, a8;
            if (legal && IsAttackedByWhite(g, f, 6) && IsAttackedByWhite(g, f, 7) &&
                !FindBlackAttacker(g, f, 6, a7) && !FindBlackAttacker(g, f, 7, a8))
                return true;
            continue;
        }
        const int advances[3][2] = {{-1, 1}, {1, 1}, {0, 0}};
        for (const auto& a : advances) {
            const int x = f + a[0];
            if (x < 0 || x > 7) continue;
            if (a[1] ? !IsBlackPiece(g.At(x, 6)) || g.At(x, 7) != EMPTY
                     : g.At(f, 6) != EMPTY || g.At(f, 7) != EMPTY)
                continue;
            if (IsSquareAttackedByBlack(g, x, 6)) continue;
            TChessboard& w = ChildOnNextRecord(g);
            TMove move = MakeMove4(p, 6 * 8 + x);
            if (!MakeWhiteMove(w, move)) continue;
            if (!IsSquareAttackedByBlack(w, x, 7) && !CanOtherBlackPieceCoverSquare(w, x, 7) &&
                !BlackHasCheckingMove(w))
                return true;
        }
    }
    return false;
}

} // namespace

bool IsBreakthroughAfterCapture(TChessboard& child, int square) {
    TMove replies[256];
    const int count = GenerateBlackReplies(child, replies);
    for (int i = 0; i < count; ++i) {
        if (replies[i].to != square) continue;
        TChessboard& g = ChildOnNextRecord(child);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(g, reply, 0);
        if (made == 0) continue;
        if (made < 0) return false;
        if (SeventhRankPromotes(g) || SixthRankBreaksThrough(g)) continue;
        if (g.m_chWhiteCheck != -1 && HasUnstoppableWhitePawn(g)) continue;
        if (CanWhitePawnPromoteInTime(g)) continue;
        return false;
    }
    return true;
}
