#include "search/heuristics/relaxation_board_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/kings/king_zone_measures.h"
#include "chess/predicates/mobility/pass_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/board/square_tests.h"

using board_geometry::Abs;

namespace {

bool IsFreeForBlackKing(const TChessboard& node, int f, int r) {
    return !IsBlackPiece(node.m_aBoard[r * 8 + f]) && !IsAttackedByWhite(node, f, r);
}

int BlackMenNextTo(const TChessboard& node, int kf, int kr) {
    int men = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((df || dr) && OnBoard(f, r) && IsBlackPiece(node.m_aBoard[r * 8 + f])) ++men;
        }
    return men;
}

// The walk of the flank test from the piece on p along its file (alongFile)
// or rank towards the square one beyond the black king (the king's own line
// when beyond is off the board); a piece already level with the king is there.
bool FlankLineReached(const TChessboard& node, int pf, int pr, bool alongFile) {
    const int from = alongFile ? pr : pf;
    const int king = alongFile ? node.m_chBlackKingRank : node.m_chBlackKingFile;
    if (from == king) return true;
    const int step = king > from ? 1 : -1;
    const int goal = (king + step < 0 || king + step > 7) ? king : king + step;
    for (int c = from + step; c >= 0 && c <= 7; c += step) {
        if (c == goal) return true;
        if (node.m_aBoard[alongFile ? c * 8 + pf : pr * 8 + c]) return false;
    }
    return false;
}

// The piece on p (a file or rank next to the black king's) holds the line
// beside the king and Black cannot simply take it.
bool FlankingPieceHolds(TChessboard& node, int p, bool alongFile) {
    const int pf = FileOf(p), pr = RankOf(p);
    const int bk = node.BlackKingSquare();
    if (KingDistance(p, bk) == 1 && !IsAttackedByWhite(node, pf, pr)) return false;
    if (!FlankLineReached(node, pf, pr, alongFile)) return false;
    const int check = node.m_chBlackCheck;
    if (check != -1 && check != p) {
        if (KingDistance(p, bk) > 1) return true;
        if (alongFile) return IsAttackedByWhiteWithout(node, pf, pr, bk) != 0;
        TLiftedPiece king(node, bk);
        return IsSquareAttackedByWhite(node, pf, pr) != 0;
    }
    uint8_t capturer = 0;
    return !FindBlackCapturer(node, pf, pr, capturer);
}

} // namespace

bool CanBlackKingEscapeTwoSteps(TChessboard& node) {
    const int bk = node.BlackKingSquare();
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    TLiftedPiece king(node, bk);
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int ff = kf + df, fr = kr + dr;
            if ((!df && !dr) || !OnBoard(ff, fr) || !IsFreeForBlackKing(node, ff, fr)) continue;
            for (int sf = ff - 1; sf <= ff + 1; ++sf)
                for (int sr = fr - 1; sr <= fr + 1; ++sr)
                    if (OnBoard(sf, sr) && KingDistance(sr * 8 + sf, bk) >= 2 &&
                        IsFreeForBlackKing(node, sf, sr))
                        return true;
        }
    return false;
}

bool IsProtectedBlackPawnMobile(const TChessboard& node) {
    const uint8_t* a = node.m_aBoard;
    for (int s = 0; s < 64; ++s) {
        if ((a[s] & ~BLOCKED_PAWN_MARK) != BP) continue;
        uint8_t protectors[32];
        const uint8_t n = ListBlackCapturersOfSquare(node, FileOf(s), RankOf(s), protectors);
        bool allPawns = true;
        for (int i = 0; i < n && allPawns; ++i)
            allPawns = (a[protectors[i] & 63] & KIND_MASK) == PAWN;
        if (allPawns || s < 8) continue;
        const int f = FileOf(s);
        if (a[s - 8] == EMPTY || a[s - 8] == BK) return true;
        if (s >= 9 && f > 0 && IsWhitePiece(a[s - 9])) return true;
        if (f < 7 && IsWhitePiece(a[s - 7])) return true;
    }
    return false;
}

uint8_t IsQueenPawnLockZugzwang(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const uint8_t* a = node.m_aBoard;
    if (n[CNT_WQ] != 1 || n[CNT_WR] || n[CNT_WB] || n[CNT_WN]) return 0;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int shield = 0;
    for (int f = kf - 1; f <= kf + 1; ++f)
        for (int r = kr - 1; r <= kr + 1; ++r)
            if (OnBoard(f, r) && (a[r * 8 + f] & ~BLOCKED_PAWN_MARK) == BP) ++shield;
    if (shield != 3) return 0;
    if (((node.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT) != 1) return 0;
    if (!n[CNT_WP] || kr < 3) return 0;
    if (a[(kr - 2) * 8 + kf] != WP || (a[(kr - 1) * 8 + kf] & ~BLOCKED_PAWN_MARK) != BP) return 0;
    if (kf > 0 && a[(kr - 1) * 8 + kf - 1]) return 0;
    if (kf < 7 && a[(kr - 1) * 8 + kf + 1]) return 0;
    const int wf = node.m_chWhiteKingFile;
    if (node.m_chWhiteKingRank != 0 || (a[8 + wf] & ~BLOCKED_PAWN_MARK) != BP) return 0;
    if (!IsSquareAttackedByBlack2(node, wf, 1)) return 0;
    if (CanBlackOfficerMoveAfterPass(node)) return 0;
    for (int s = 0; s < 64; ++s)
        if (a[s] == WP && CanWhitePawnPromoteSafely(node, s)) return 0;
    return kr == 3 ? 255 : 1;
}

bool IsBlackKingSurroundedByOwnMen(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int men = BlackMenNextTo(node, kf, kr);
    if (IsCornerSquare(kf, kr)) return men == 3;
    if (node.m_nFlags114 & F114_EDGE_MASK) return men == 8;
    return men == 5;
}

uint8_t CountBlackKingSecondRingSquares(const TChessboard& node) {
    return uint8_t(CountFreeSecondRingSquaresUnlifted(node));
}

bool IsBlackKingFlankedByHeavyPiece(TChessboard& node) {
    uint8_t pieces[12];
    int n = 0;
    const uint8_t* counts = node.m_aPieceCounts;
    if (node.m_bSlotsComplete) {
        for (int k = 0; k < counts[CNT_WR] && k < 2; ++k)
            pieces[n++] = node.m_aWhitePieceSquares[SLOT_R0 + k];
        if (counts[CNT_WQ]) pieces[n++] = node.m_aWhitePieceSquares[SLOT_Q];
    } else {
        for (int s = 0; s < 64 && n < 10; ++s)
            if (node.m_aBoard[s] == WR) pieces[n++] = uint8_t(s);
        for (int s = 0; s < 64 && n < 12; ++s)
            if (node.m_aBoard[s] == WQ) {
                pieces[n++] = uint8_t(s);
                break;
            }
    }
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int i = 0; i < n; ++i) {
        const int p = pieces[i];
        if (Abs(FileOf(p) - kf) == 1 && FlankingPieceHolds(node, p, true)) return true;
        if (Abs(RankOf(p) - kr) == 1 && FlankingPieceHolds(node, p, false)) return true;
    }
    return false;
}

uint8_t CountWhiteFiguresNearBlackKing(const TChessboard& node) {
    return CountWhitePiecesNearBlackKing(node, 4);
}

bool HasMateThreatMove(TChessboard& node) {
    TMove moves[256];
    int count = 0;
    if (node.m_chWhiteCheck != -1) {
        count = GenerateWhiteEvasions(node, moves);
    } else {
        for (int s = 0; s < 64 && count < 200; ++s)
            if (IsWhitePiece(node.m_aBoard[s])) count += GenerateWhitePieceMoves(node, s, moves + count);
    }
    // The search's own move-maker: a move that its filters refuse is never
    // played, so it threatens nothing.
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (MakeWhiteMove(child, move) && PassAndTestMateInOneIfStuck(child)) return true;
    }
    return false;
}
