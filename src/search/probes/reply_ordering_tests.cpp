#include "search/probes/reply_ordering_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/candidate/safe_white_move.h"
#include "search/probes/probe_helpers.h"

namespace {

bool WhitePawnOn(const TChessboard& b, int f, int r) {
    return OnBoard(f, r) && b.At(f, r) == WP;
}

bool PinSafe(const TChessboard& b, int f, int r, int t) {
    return !probes::WhiteMoveLeavesPin(b, SquareOf(f, r), t);
}

// One side of the king: q is the square diagonally in front of it on file qf.
bool PawnChecksOnSide(const TChessboard& b, int kf, int kr, int qf, int farFile) {
    const int q = SquareOf(qf, kr - 1);
    const uint8_t content = b.m_aBoard[q];
    if (IsBlackPiece(content)) {
        if (WhitePawnOn(b, kf, kr - 2) && PinSafe(b, kf, kr - 2, q)) return true;
        if (farFile >= 0 && farFile <= 7 && WhitePawnOn(b, farFile, kr - 2) && PinSafe(b, farFile, kr - 2, q))
            return true;
        return false;
    }
    if (content) return false;
    if (WhitePawnOn(b, qf, kr - 2) && PinSafe(b, qf, kr - 2, q)) return true;
    return kr == 4 && WhitePawnOn(b, qf, 1) && !b.At(qf, 2) && !b.At(qf, 3) && PinSafe(b, qf, 1, q);
}

// Black can take the white piece that gives check from t in the child.
bool CheckerCanBeTaken(TChessboard& c, int t) {
    return probes::BlackCanTakeOn(c, t) || probes::BlackTakesEnPassant(c, t);
}

} // namespace

bool CanWhitePawnCheckBlackKing(const TChessboard& b) {
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    if (kr <= 2) return false;
    if (kf > 0 && PawnChecksOnSide(b, kf, kr, kf - 1, kf > 1 ? kf - 2 : -1)) return true;
    return kf < 7 && PawnChecksOnSide(b, kf, kr, kf + 1, kf < 6 ? kf + 2 : -1);
}

bool CanBlackEscapeMate(TChessboard& node, uint8_t plies) {
    if (!node.WhiteToMove()) {
        // Without a ply left the count would wrap and the search never end.
        if (plies == 0) return true;
        TMove moves[256];
        const int n = GenerateBlackReplies(node, moves);
        bool played = false;
        for (int i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            const int8_t made = MakeBlackMove(child, moves[i], 0);
            if (made == 0) continue;
            if (made < 0) return true;
            played = true;
            if (CanBlackEscapeMate(child, uint8_t(plies - 1))) return true;
        }
        return !played && node.m_chBlackCheck == -1;
    }
    if (plies <= 1) return !TestWhiteKingMoveLines(node, 255, 0);
    TMove checks[256];
    const int n = GenerateWhiteChecks(node, checks);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, checks[i])) continue;
        const int t = checks[i].to, check = child.m_chBlackCheck;
        if (check == t) {
            if (CheckerCanBeTaken(child, t)) continue;
        } else if (check >= 0 && check < 64) {
            if (probes::BlackCanTakeOn(child, check)) continue;
            const int king = child.BlackKingSquare();
            if (KingDistance(king, t) == 1) {
                TLiftedPiece lifted(child, king);
                if (!IsSquareAttackedByWhite(child, FileOf(t), RankOf(t))) continue;
            }
        }
        if (!CanBlackEscapeMate(child, uint8_t(plies - 1))) return false;
    }
    return true;
}

bool MoveKeepsPromotionGuard(TChessboard& node, int from, int to) {
    for (int s = 8; s < 16; ++s) {
        if (node.m_aBoard[s] != BP || s == to) continue;
        const int promo = s - 8, f = FileOf(promo);
        if (node.m_aBoard[promo]) continue;
        uint8_t guards[kMaxMenPerSide + 1];
        if (FindWhiteAttackersOfSquare(node, f, 0, guards) != 1 || (guards[0] & FOUND_SQUARE_MASK) != from) continue;
        bool held;
        {
            probes::TNodeRestore restore(node);
            probes::ShiftMan(node, from, to);
            held = FindWhiteAttackersOfSquare(node, f, 0, guards) != 0 ||
                   IsAttackedByWhite(node, node.m_chBlackKingFile, node.m_chBlackKingRank);
        }
        if (!held) return false;
    }
    return true;
}
