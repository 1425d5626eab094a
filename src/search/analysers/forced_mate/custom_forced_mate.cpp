#include "search/analysers/forced_mate/custom_forced_mate.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "chess/queries/square_finders.h"

namespace {

constexpr uint32_t kPromotedPieceBits = SH_DONTLETPROMOTEDQUEENMOVE | SH_DONTLETPROMOTEDFIGUREMOVE;

bool Pinned(const TChessboard& b, int from, int to) {
    return MoveExposesWhiteKing(b, FileOf(from), RankOf(from), FileOf(to), RankOf(to));
}

void MakeCustom(TSearchData& sd) {
    sd.m_bFFMCustom = 1;
    sd.m_nFFMCustomRelaxations = sd.m_nFFMRelaxations;
}

// Black cannot take on the promotion square `t` once the pawn from `from` stands there.
bool PromotionSquareHolds(TChessboard& b, int from, int t) {
    TRawSquareLift pawn(b, from);
    uint8_t capturer = 0;
    if (FindBlackCapturer(b, FileOf(t), RankOf(t), capturer)) return false;
    if (KingDistance(t, b.BlackKingSquare()) == 1 && !IsSquareAttackedByWhite(b, FileOf(t), RankOf(t))) return false;
    return true;
}

// The set-up's own seventh-rank rule: a capture of the checker counts, and
// only Black's capturers and king guard the promotion square. Its own name,
// so that it never hides the board's promotion test of the same role.
bool SeventhRankPawnPromotesSafely(TChessboard& b) {
    const int checker = b.m_chWhiteCheck;
    for (int s = 48; s < 56; ++s) {
        if (b.m_aBoard[s] != WP) continue;
        const int f = FileOf(s);
        for (int df = -1; df <= 1; ++df) {
            if (!OnBoard(f + df, 7)) continue;
            const int t = SquareOf(f + df, 7);
            if (df == 0 ? b.m_aBoard[t] != EMPTY : !IsBlackPiece(b.m_aBoard[t]) || b.m_aBoard[t] == BK) continue;
            if (checker >= 0 && checker != t) continue;
            if (Pinned(b, s, t)) continue;
            if (PromotionSquareHolds(b, s, t)) return true;
        }
    }
    return false;
}

bool HasSixthRankPawnBreak(TChessboard& b) {
    for (int s = 40; s < 48; ++s) {
        if (b.m_aBoard[s] != WP) continue;
        const int f = FileOf(s);
        if (b.m_chBlackKingRank == 7 && (b.m_chBlackKingFile == f - 1 || b.m_chBlackKingFile == f + 1)) {
            TRawSquareLift pawn(b, s);
            const bool held = IsSquareAttackedByWhite(b, f, 6) && IsSquareAttackedByWhite(b, f, 7) &&
                              !IsSquareAttackedByBlack2(b, f, 6) && !IsSquareAttackedByBlack2(b, f, 7);
            pawn.Restore();
            if (held && !Pinned(b, s, s + 8)) return true;
        }
        int targets[3], count = 0;
        for (int df = -1; df <= 1; df += 2) {
            const int tf = f + df;
            if (OnBoard(tf, 6) && IsBlackPiece(b.m_aBoard[SquareOf(tf, 6)]) && b.m_aBoard[SquareOf(tf, 6)] != BK &&
                !b.m_aBoard[SquareOf(tf, 7)])
                targets[count++] = SquareOf(tf, 6);
        }
        if (!b.m_aBoard[s + 8] && !b.m_aBoard[s + 16]) targets[count++] = s + 8;
        for (int i = 0; i < count; ++i) {
            const int t = targets[i];
            if (IsSquareAttackedByBlack(b, FileOf(t), RankOf(t))) continue;
            TChessboard& child = ChildOnNextRecord(b);
            TMove move = MakeMove4(s, t);
            if (!MakeWhiteMove(child, move)) continue;
            const int pf = FileOf(t);
            if (!IsSquareAttackedByBlack(child, pf, 7) && !CanOtherBlackPieceCoverSquare(child, pf, 7) &&
                !BlackHasCheckingMove(child))
                return true;
        }
    }
    return false;
}

// With Black to move: every reply of the list is legal and leaves White's
// promotion lines intact (a reply after which White cannot win fails too).
bool EveryReplyKeepsPromotionLines(TChessboard& b) {
    TMove replies[256];
    uint8_t count;
    if (b.m_chBlackCheck < 0) {
        count = GenerateAllBlackMoves(b, replies);
        if (b.m_nColorPlay & 3) replies[count++] = MakeMove4(b.BlackKingSquare(), b.BlackKingSquare());
    } else {
        count = GenerateBlackEvasions(b, replies);
    }
    for (uint8_t i = 0; i < count; ++i) {
        TChessboard& reply = ChildOnNextRecord(b);
        const int8_t made = MakeBlackMove(reply, replies[i], 0);
        if (made != 1 || !TestWhitePromotionLines(reply)) return false;
    }
    return true;
}

uint8_t LeastValue(const TChessboard& b, const uint8_t* list, uint8_t count, int fallbackSquare) {
    int least = 255;
    for (uint8_t i = 0; i < count; ++i) {
        if (list[i] & (FOUND_PINNED | FOUND_XRAY)) continue;
        const int v = PieceValue(b.m_aBoard[list[i] & FOUND_SQUARE_MASK]);
        if (v < least) least = v;
    }
    if (least == 255 && fallbackSquare >= 0) least = PieceValue(b.m_aBoard[fallbackSquare]);
    return uint8_t(least);
}

// The moving piece (value v, from `from`) is not lost on `t`, where it takes a piece of value w.
bool IsTargetSafe(TChessboard& b, int from, int t, int v, int w) {
    const int tf = FileOf(t), tr = RankOf(t), bk = b.BlackKingSquare(), wk = b.WhiteKingSquare();
    uint8_t black[kMaxMenPerSide * 2];
    const bool kingNear = KingDistance(t, bk) == 1;
    // A pawn is weighed off its square from the start; another piece only
    // once White's cover is asked.
    const bool pawn = b.m_aBoard[from] == WP;
    if (!pawn && !ListBlackAttackersOfSquare2(b, tf, tr, black) && !kingNear) return true;
    TLiftedPiece mover(b, from);
    // Black's takers are listed again with the mover gone: a rook or queen
    // behind it on the line now reaches the target as well.
    const uint8_t capturers = ListBlackAttackersOfSquare2(b, tf, tr, black);
    if (pawn && !capturers && !kingNear) return true;
    uint8_t white[kMaxMenPerSide];
    const uint8_t defenders = FindWhiteDefendersOfSquare(b, tf, tr, white);
    const bool whiteKingNear = KingDistance(t, wk) == 1;
    if (!defenders && !whiteKingNear) return false;
    // The black king alone could take, and White covers the square.
    if (capturers == 1 && (black[0] & FOUND_SQUARE_MASK) == bk) return true;
    const int leastBlack = LeastValue(b, black, capturers, kingNear ? bk : -1);
    const int leastWhite = LeastValue(b, white, defenders, whiteKingNear ? wk : -1);
    return leastWhite + v < leastBlack + w;
}

bool CanBlackPawnTakeOn(const TChessboard& b, int t) {
    const int tf = FileOf(t), tr = RankOf(t);
    for (int df = -1; df <= 1; df += 2) {
        const int f = tf + df, r = tr + 1;
        if (!OnBoard(f, r) || (b.m_aBoard[SquareOf(f, r)] & ~BLOCKED_PAWN_MARK) != BP) continue;
        if (!MoveExposesBlackKing(b, f, r, tf, tr)) return true;
    }
    return false;
}

// A knight or line-piece move to `t`: decided (true) or not.
bool IsPieceMoveSafe(TChessboard& b, int s, int t) {
    const uint8_t target = b.m_aBoard[t];
    if (IsWhitePiece(target) || Pinned(b, s, t)) return false;
    if (target == BB || target == BR || target == BQ || target == BN) return true;
    if (RankOf(t) < 6 && CanBlackPawnTakeOn(b, t)) return false;
    return IsTargetSafe(b, s, t, PieceValue(b.m_aBoard[s]), PieceValue(target));
}

} // namespace

bool CanWhitePieceMoveSafely(TChessboard& node, int square) {
    if (unsigned(square) > 63) return false;
    const uint8_t code = node.m_aBoard[square];
    const int f = FileOf(square), r = RankOf(square);
    switch (code) {
    case WP: {
        if (r >= 7) return false;
        for (int df = -1; df <= 1; df += 2) {
            if (!OnBoard(f + df, r + 1)) continue;
            const int t = SquareOf(f + df, r + 1);
            if (IsBlackPiece(node.m_aBoard[t]) && node.m_aBoard[t] != BK && !Pinned(node, square, t)) return true;
        }
        const int ahead = square + 8;
        if (!node.m_aBoard[ahead] && !Pinned(node, square, ahead) && IsTargetSafe(node, square, ahead, 1, 0))
            return true;
        if (r == 4 && node.m_pPrev) {
            const TMove& last = node.m_LastMove;
            if ((node.m_aBoard[last.to] & ~BLOCKED_PAWN_MARK) == BP && last.from == last.to + 16 &&
                RankOf(last.to) == 4 && (FileOf(last.to) == f - 1 || FileOf(last.to) == f + 1)) {
                const TMove ep = MakeMove4(square, last.to + 8);
                if (!EnPassantExposesWhiteKing(node, ep)) return true;
            }
        }
        return false;
    }
    case WN: {
        const int8_t* jumps = KnightJumps(square);
        for (int i = 0; i < KnightJumpCount(square); ++i)
            if (IsPieceMoveSafe(node, square, square + jumps[i])) return true;
        return false;
    }
    case WB:
    case WR:
    case WQ: {
        static constexpr int kDirs[8][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        const int first = code == WR ? 4 : 0, last = code == WB ? 4 : 8;
        for (int d = first; d < last; ++d) {
            for (int tf = f + kDirs[d][0], tr = r + kDirs[d][1]; OnBoard(tf, tr); tf += kDirs[d][0], tr += kDirs[d][1]) {
                const int t = SquareOf(tf, tr);
                if (IsWhitePiece(node.m_aBoard[t])) break;
                if (IsPieceMoveSafe(node, square, t)) return true;
                if (node.m_aBoard[t]) break;
            }
        }
        return false;
    }
    default:
        return false;
    }
}

void DecideCustomForcedMate(TChessboard& node) {
    TSearchData& sd = *node.m_pSearchData;
    const uint32_t h = node.m_nHeuristics;
    const uint8_t* n = node.m_aPieceCounts;
    const int whiteOfficers = n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN];
    const bool onEdge = (node.m_nFlags114 & F114_EDGE_MASK) == 0;
    if ((h & SH_KEEPKINGONTHEEDGE) && onEdge && whiteOfficers <= 2 &&
        KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) <= 3) {
        MakeCustom(sd);
        if (sd.m_nFFMCustomRelaxations < 3 && (h & kPromotedPieceBits) && sd.m_nBlackMaterial > 24 &&
            CountAdvancedBlackPawns(node, true) > 2)
            sd.m_nFFMCustomRelaxations = 3;
        return;
    }
    if (!(h & SH_DONTLETBLACKQUEENCHECKTWICE) || !(h & kPromotedPieceBits)) return;
    if (CountAdvancedBlackPawns(node, false) <= 2) return;

    if (node.WhiteToMove()) {
        if (SeventhRankPawnPromotesSafely(node)) return;
        if (node.m_chWhiteCheck < 0) {
            if (HasSixthRankPawnBreak(node)) return;
        } else if (HasUnstoppableWhitePawn(node)) {
            return;
        }
    } else if (n[CNT_WP] && EveryReplyKeepsPromotionLines(node)) {
        return;
    }
    if (FlightsWithKingSquareEmptied(node) > 1) return;
    if (n[CNT_WQ] >= 2) return;
    if (n[CNT_WQ] == 1) {
        int queen = node.m_bSlotsComplete ? node.m_aWhitePieceSquares[SLOT_Q] : -1;
        for (int s = 0; s < 64 && (queen < 0 || queen > 63); ++s)
            if (node.m_aBoard[s] == WQ) queen = s;
        if (queen >= 0 && queen < 64 &&
            (!IsSquareAttackedByBlack2(node, FileOf(queen), RankOf(queen)) || CanWhitePieceMoveSafely(node, queen)))
            return;
    }
    MakeCustom(sd);
}
