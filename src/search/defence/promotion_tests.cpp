#include "search/defence/promotion_tests.h"

#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/predicates/checks/check_answers.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/reach_tests.h"

namespace {
constexpr int8_t kDoubleCheckKind = 64;

bool FreeOfPin(const TChessboard& node, int from, int to) {
    return IsWhiteMoveFreeOfPin(node, FileOf(from), RankOf(from), FileOf(to), RankOf(to));
}

// The square has an open line to the black king (the lifted pawn's square is empty already).
bool SeesBlackKing(const TChessboard& node, int square) {
    const int bf = node.m_chBlackKingFile, br = node.m_chBlackKingRank, f = FileOf(square),
              r = RankOf(square);
    const int df = bf - f, dr = br - r;
    if ((!df && !dr) || (df && dr && std::abs(df) != std::abs(dr))) return false;
    const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
    for (int x = f + sf, y = r + sr; x != bf || y != br; x += sf, y += sr)
        if (node.m_aBoard[y * 8 + x]) return false;
    return true;
}

// With the pawn on s lifted, Black can take on u (diagonally in front of s):
// a second seventh-rank pawn takes back there, and with it lifted as well
// fewer than two black men attack u.
bool SecondPawnRetakes(TChessboard& node, int s, int u) {
    if (!CanWhitePawnCaptureOnSquare(node, FileOf(u), RankOf(u))) return false;
    TRawSquareLift second(node, s + 2 * (FileOf(u) - FileOf(s)));
    uint8_t attackers[64];
    return ListBlackAttackersOfSquare2(node, FileOf(u), RankOf(u), attackers) < 2;
}

enum class EScan { Secure, SecureAnsweringCheck, Checking };

// The tries of one seventh-rank pawn; Checking asks for an open line to the
// black king first and drops the second-pawn rule, which only
// SecureAnsweringCheck keeps for the capture of an eighth-rank checker.
bool PawnPromotes(TChessboard& node, int s, EScan scan) {
    const bool checking = scan == EScan::Checking;
    const int f = FileOf(s), q = node.m_chWhiteCheck;
    if (q >= 0) {
        if (q == kDoubleCheckKind || q < 56 || !((q == s + 7 && f != 0) || (q == s + 9 && f != 7))) return false;
        TRawSquareLift pawn(node, s);
        if (checking && !SeesBlackKing(node, q)) return false;
        if (CanBlackTakeOnSquare(node, FileOf(q), RankOf(q)))
            return scan == EScan::SecureAnsweringCheck && SecondPawnRetakes(node, s, q);
        pawn.Restore();
        return FreeOfPin(node, s, q);
    }
    TRawSquareLift pawn(node, s);
    // One promotion square: true when it is secure (and legal), else the lift stays for the next try.
    auto secure = [&](int u) {
        if (checking && !SeesBlackKing(node, u)) return false;
        if (CanBlackTakeOnSquare(node, FileOf(u), RankOf(u))) return false;
        pawn.Restore();
        const bool free = FreeOfPin(node, s, u);
        pawn.Lift();
        return free;
    };
    if (!node.m_aBoard[s + 8] && secure(s + 8)) return true;
    for (const int side : {-1, 1}) {
        if (f + side < 0 || f + side > 7) continue;
        const int u = s + 8 + side;
        if (!IsBlackPiece(node.m_aBoard[u])) continue;
        if (secure(u)) return true;
        if (checking || !CanBlackTakeOnSquare(node, FileOf(u), RankOf(u))) continue;
        if (SecondPawnRetakes(node, s, u)) return true;
    }
    return false;
}

bool AnyPawnPromotes(TChessboard& node, EScan scan) {
    // Only the seventh rank: a pawn code on the last rank would promote off the board.
    for (int s = 48; s < 56; ++s)
        if (node.m_aBoard[s] == WP && PawnPromotes(node, s, scan)) return true;
    return false;
}
} // namespace

bool CanWhiteTakeOnSquare(TChessboard& node, int file, int rank) {
    const int t = rank * 8 + file, check = node.m_chWhiteCheck, king = node.WhiteKingSquare();
    const bool kingTakes = [&] {
        if (KingDistance(king, t) > 1) return false;
        return !IsSquareAttackedByBlackWithout(node, file, rank, king);
    }();
    if (check >= 0 && check != t) return KingDistance(king, t) == 1 && kingTakes;
    if (kingTakes) return true;
    uint8_t taker;
    if (CanWhiteCaptureOnSquare(node, file, rank, taker)) return true;
    const TMove last = node.m_LastMove;
    if (node.m_aBoard[t] != BP || rank != 4 || !node.m_pPrev || last.to != t || last.from != t + 16 ||
        !node.WhiteToMove())
        return false;
    for (const int side : {-1, 1})
        if (file + side >= 0 && file + side <= 7 && node.m_aBoard[t + side] == WP &&
            !TestWhiteMovePin(node, MakeMove4(t + side, t + 8)))
            return true;
    return false;
}

bool HasSecureWhitePromotion(TChessboard& node) {
    return AnyPawnPromotes(node, EScan::Secure);
}

bool HasSafeSeventhRankPromotion(TChessboard& node) {
    return AnyPawnPromotes(node, EScan::SecureAnsweringCheck);
}

bool IsWhitePawnPromotionSecure(TChessboard& node, int square) {
    return square >= 48 && square < 56 && node.m_aBoard[square] == WP && PawnPromotes(node, square, EScan::Secure);
}

bool HasCheckingWhitePromotion(TChessboard& node) {
    return AnyPawnPromotes(node, EScan::Checking);
}
