#include "search/heuristics/kings/king_edge_helpers.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/safe_checks.h"
#include "chess/predicates/mobility/free_piece_moves.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/black_pieces_to_square.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "search/heuristics/branches/material_cutoffs.h"
#include "search/heuristics/relaxation_predicates.h" // WhiteOfficers, BlackOfficers
#include "search/probes/analyser_board_tests.h"
#include "search/probes/short_move_tests.h"
#include "search/probes/two_ply_node_tests.h"
#include "search/probes/uncapturable_checks.h"
#include "search/seasnake/king_trap.h"
#include "chess/board/piece_kinds.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;


// The black king's flight squares with the king lifted (a line through its
// square does not shelter it): on the board, no black man, not attacked by
// White. Returns the count, the squares in `out` (room for 8).
int ListBlackKingFlights(TChessboard& node, uint8_t* out) {
    const int king = node.BlackKingSquare();
    TRawSquareLift lifted(node, king);
    int n = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = FileOf(king) + df, r = RankOf(king) + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            const int s = SquareOf(f, r);
            if (IsBlackPiece(node.m_aBoard[s]) || IsAttackedByWhite(node, f, r)) continue;
            out[n++] = uint8_t(s);
        }
    return n;
}

// The checker of a single check by a bishop, rook or queen, or -1.
int LineChecker(const TChessboard& node) {
    const int checker = node.m_chBlackCheck;
    if (checker < 0 || checker > 63) return -1;
    const uint8_t kind = node.m_aBoard[checker] & KIND_MASK;
    return (kind == BISHOP || kind == ROOK || kind == QUEEN) ? checker : -1;
}

// The squares strictly between two squares on one line, from `a` towards `b`.
int SquaresBetween(int a, int b, uint8_t* out) {
    const int df = Sign(FileOf(b) - FileOf(a)), dr = Sign(RankOf(b) - RankOf(a));
    const int fd = Abs(FileOf(b) - FileOf(a)), rd = Abs(RankOf(b) - RankOf(a));
    if (fd != 0 && rd != 0 && fd != rd) return 0;
    int n = 0;
    for (int f = FileOf(a) + df, r = RankOf(a) + dr; SquareOf(f, r) != b; f += df, r += dr)
        out[n++] = uint8_t(SquareOf(f, r));
    return n;
}

// Core of the back-rank test on (file, rank).
bool BackRankSquareUnguarded(TChessboard& node, int file, int rank) {
    uint8_t found[16];
    const uint8_t n = FindBlackPiecesThatCanGoTo(node, file, rank, found);
    int direct = 0, only = -1;
    for (uint8_t i = 0; i < n; ++i) {
        if (found[i] & XRAY_ENTRY) continue;
        ++direct;
        only = found[i] & 63;
    }
    if (direct == 0) return true;
    return direct == 1 && CanWhiteTakePieceOn(node, only);
}

// The push or capture of the white pawn on `pawn` to `target` lands safely:
// the black king cannot take there and no other black man can.
bool PromotionSquareSafe(TChessboard& node, int target) {
    const int tf = FileOf(target), tr = RankOf(target);
    if (KingDistance(target, node.BlackKingSquare()) == 1 && !IsAttackedByWhite(node, tf, tr)) return false;
    uint8_t capturer = 0;
    return FindBlackCapturer(node, tf, tr, capturer) == 0;
}

uint8_t PawnPromotionSquares(TChessboard& node, int pawn, uint8_t* out) {
    const int pf = FileOf(pawn), pr = RankOf(pawn);
    // A pawn on a line with its own king may be screening it: a move that
    // leaves the line opens it, one that takes the pinning piece does not.
    bool legal[3];
    for (int side = -1; side <= 1; ++side)
        legal[side + 1] = OnBoard(pf + side, 7) && !MoveExposesWhiteKing(node, pf, pr, pf + side, 7);
    const int8_t check = node.m_chWhiteCheck;
    TLiftedPiece lifted(node, pawn);
    const int ahead = pawn + 8;
    uint8_t n = 0;
    if (check == -1 && legal[1] && node.m_aBoard[ahead] == EMPTY && PromotionSquareSafe(node, ahead))
        out[n++] = uint8_t(ahead);
    if (check == 64) return n;
    for (int side = -1; side <= 1; side += 2) {
        if (!legal[side + 1]) continue;
        const int target = ahead + side;
        if (!IsBlackPiece(node.m_aBoard[target]) || node.m_aBoard[target] == BK) continue;
        if (check != -1 && check != target) continue;
        uint8_t attackers[32];
        // A guarded square still falls to two pawns against a single defender.
        if (PromotionSquareSafe(node, target) ||
            (CanWhitePawnCaptureOnSquare(node, FileOf(target), 7) &&
             ListBlackAttackersOfSquare2(node, FileOf(target), 7, attackers) < 2))
            out[n++] = uint8_t(target);
    }
    return n;
}

// The white move `move` was a pawn move or a capture on the board `before`.
bool IsIrreversible(const TChessboard& before, const TMove& move) {
    if (move.from > 63 || move.to > 63 || move.IsNull()) return false;
    return (before.m_aBoard[move.from] & KIND_MASK) == PAWN || before.m_aBoard[move.to] != EMPTY;
}

// The white stopper on the pawn's file ahead, or a white pawn that takes on
// the file: it holds when Black has no other pawn that could take it, or the
// square it stands on (or takes on) is not guarded by a black pawn.
bool BlackPawnCanTake(const TChessboard& node, int square) {
    const int f = FileOf(square), r = RankOf(square);
    if (r >= 7) return false;
    for (int side = -1; side <= 1; side += 2)
        if (OnBoard(f + side, r + 1) && IsBlackPawnCode(node.m_aBoard[SquareOf(f + side, r + 1)])) return true;
    return false;
}

// White stops the black pawn on (f, r) on its way down the file.
bool WhiteStopsPawn(TChessboard& node, int f, int r) {
    const bool otherPawns = node.m_aPieceCounts[CNT_BP] > 1;
    for (int i = r - 1; i >= 0; --i) {
        const int s = SquareOf(f, i);
        const uint8_t code = node.m_aBoard[s];
        if (IsBlackPawnCode(code)) return true;
        if (IsWhitePiece(code) && code != WK) {
            // A blocker holds when Black cannot win it away.
            if (!IsSquareAttackedByBlack(node, f, i) || IsAttackedByWhite(node, f, i)) return true;
        }
        if (i >= 1)
            for (int side = -1; side <= 1; side += 2) {
                const int pf = f + side;
                if (!OnBoard(pf, i - 1) || node.m_aBoard[SquareOf(pf, i - 1)] != WP) continue;
                if (TestWhiteMovePin(node, MakeMove4(SquareOf(pf, i - 1), s))) continue;
                if (!otherPawns || !BlackPawnCanTake(node, s)) return true;
            }
    }
    // The white king reaches the promotion square in time over safe squares.
    const int promotion = SquareOf(f, 0);
    const int king = node.WhiteKingSquare();
    if (KingDistance(king, promotion) > r + 1) return false;
    int8_t map[64];
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        map[s] = (IsWhitePiece(code) && code != WK) || IsSquareAttackedByBlack(node, FileOf(s), RankOf(s)) ? 0 : 1;
    }
    const uint8_t steps = CountKingStepsOnMap(node, FileOf(king), RankOf(king), f, 0, map);
    return steps != 255 && steps <= r + 1;
}

} // namespace

bool CanWhiteTakePieceOn(TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    const int f = FileOf(square), r = RankOf(square);
    const int king = node.WhiteKingSquare();
    const bool kingTakes = KingDistance(king, square) == 1 && !IsSquareAttackedByBlackWithout(node, f, r, king);
    const int8_t check = node.m_chWhiteCheck;
    if (check != -1 && check != square) return kingTakes;
    if (kingTakes) return true;
    uint8_t taker = 0;
    if (CanWhiteCaptureOnSquare(node, f, r, taker)) return true;
    // A black pawn that has just made its double step to the fifth rank.
    const TMove& last = node.m_LastMove;
    if (r == 4 && IsBlackPawnCode(node.m_aBoard[square]) && last.to == square && last.from == square + 16) {
        for (int side = -1; side <= 1; side += 2) {
            if (!OnBoard(f + side, r) || node.m_aBoard[square + side] != WP) continue;
            if (TestWhiteMovePin(node, MakeMove4(square + side, square + 8)) == 0) return true;
        }
    }
    return false;
}

uint8_t ListPawnPromotionSquares(TChessboard& node, int pawn, uint8_t* out) {
    return PawnPromotionSquares(node, pawn, out);
}

bool CanWhitePawnPromoteUnhindered(TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WP]) return false;
    for (int s = 48; s < 56; ++s)
        if (uint8_t squares[3]; node.m_aBoard[s] == WP && PawnPromotionSquares(node, s, squares)) return true;
    return false;
}

bool IsBackRankSquareUnguardedWithout(TChessboard& node, int file, int rank, int square) {
    if (!OnBoard(file, rank)) return false;
    if (square < 0 || square > 63 || node.m_aBoard[square] == EMPTY) return BackRankSquareUnguarded(node, file, rank);
    TLiftedPiece lifted(node, square);
    return BackRankSquareUnguarded(node, file, rank);
}

bool FindWhiteMoveLeavingSingleReply(TChessboard& node, TMove& out) {
    if (node.m_nPlies == 0) return false;
    // Only a check Black cannot take leaves it no defence beyond the king's
    // flights and the interpositions counted below.
    TMove candidates[3];
    if (CollectSafeWhiteChecks(node, candidates) != 1) return false;
    TChessboard& child = ChildOnNextRecord(node);
    TMove move = candidates[0];
    if (!MakeWhiteMove(child, move)) return false;
    uint8_t flights[8];
    const int nFlights = ListBlackKingFlights(child, flights);
    if (nFlights > 1) return false;
    if (nFlights == 1 && IsWhitePiece(child.m_aBoard[flights[0]])) return false;
    int replies = nFlights;
    const int checker = LineChecker(child);
    if (checker >= 0) {
        uint8_t between[8], blockers[32];
        const int n = SquaresBetween(checker, child.BlackKingSquare(), between);
        for (int i = 0; i < n && replies <= 1; ++i)
            replies += FindBlackBlockersOfSquare(child, FileOf(between[i]), RankOf(between[i]), blockers);
    }
    if (replies > 1) return false;
    out = candidates[0];
    return true;
}

uint8_t ListBlackInterpositions(TChessboard& node, int checker, int king, TMove* out) {
    if (checker < 0 || checker > 63 || king < 0 || king > 63) return 0;
    uint8_t between[8];
    const int nBetween = SquaresBetween(checker, king, between);
    uint8_t count = 0;
    for (int i = 0; i < nBetween; ++i) {
        const int target = between[i];
        for (int s = 0; s < 64; ++s) {
            const uint8_t code = node.m_aBoard[s];
            if (!IsBlackPiece(code) || code == BK) continue;
            TMove moves[32];
            uint8_t n = GenerateBlackPieceMoves(node, s, moves);
            uint8_t kept = 0;
            for (uint8_t k = 0; k < n; ++k)
                if (moves[k].to == target) moves[kept++] = moves[k];
            kept = FilterLegalBlackMoves(node, moves, kept);
            if (kept == 0) continue;
            if (IsBlackPawnCode(code) && RankOf(target) == 0) {
                static constexpr uint8_t kKinds[4] = {PROMO_QUEEN, PROMO_ROOK, PROMO_BISHOP, PROMO_KNIGHT};
                for (uint8_t kind : kKinds)
                    if (count < 128) out[count++] = MakeMove4(s, target, kind);
                continue;
            }
            for (uint8_t k = 0; k < kept && count < 128; ++k) out[count++] = moves[k];
        }
    }
    return count;
}

bool IsMateAfterSingleReply(TChessboard& node) {
    if (node.m_nPlies < 3) return false;
    TMove white;
    if (!FindWhiteMoveLeavingSingleReply(node, white)) return false;
    TChessboard& child = ChildOnNextRecord(node);
    if (!MakeWhiteMove(child, white)) return false;
    if (child.m_chBlackCheck != -1 && !BlackHasLegalMove(child)) return true;
    uint8_t flights[8];
    const int nFlights = ListBlackKingFlights(child, flights);
    TMove reply;
    const int checker = LineChecker(child);
    if (nFlights == 0 && checker >= 0) {
        TMove blocks[128];
        if (ListBlackInterpositions(child, checker, child.BlackKingSquare(), blocks) != 1) return false;
        reply = blocks[0];
    } else if (nFlights == 1) {
        if (checker >= 0) {
            TMove blocks[128];
            if (ListBlackInterpositions(child, checker, child.BlackKingSquare(), blocks) != 0) return false;
        }
        reply = MakeMove4(child.BlackKingSquare(), flights[0]);
    } else {
        return false;
    }
    TChessboard& grand = ChildOnNextRecord(child);
    if (MakeBlackMove(grand, reply, 0) <= 0) return false;
    uint8_t after[8];
    if (ListBlackKingFlights(grand, after) > 1) return false;
    return IsMateWithinPlies(grand, 3, [](TChessboard& n) { return IsMateInTwoBySelectedMoves(n); });
}

bool IsBlackPawnPushTolerated(TChessboard& node) {
    const TMove& last = node.m_LastMove;
    if (last.from > 63 || last.to > 63 || last.IsNull() || FileOf(last.from) != FileOf(last.to)) return false;
    if (!IsBlackPawnCode(node.m_aBoard[last.to])) return false;
    const int f = FileOf(last.to), r = RankOf(last.to);
    if (WhiteStopsPawn(node, f, r)) return true;
    bool reachable = false;
    for (int side = -1; side <= 1 && !reachable; side += 2)
        reachable = OnBoard(f + side, r) && CanWhitePieceTakeOnSquare(node, f + side, r);
    if (!reachable) return false;
    if (IsMateInOne(node)) return true;
    uint8_t flights[8];
    if (ListBlackKingFlights(node, flights) > 1) return false;
    TMove moves[256];
    const int n = GenerateAllWhiteMoves(node, moves);
    return FirstMadeWhiteMove(node, moves, n, [](TChessboard& child, const TMove&) {
               return AreAllBlackRepliesPlayable(child);
           }) >= 0;
}

bool WhiteJustTookBlackOfficer(const TChessboard& parent) {
    const TChessboard* grand = parent.m_pPrev;
    const TMove& move = parent.m_LastMove;
    if (!grand || move.to > 63 || move.IsNull()) return false;
    const uint8_t taken = grand->m_aBoard[move.to];
    if (!IsBlackPiece(taken) || !IsOfficerKind(taken)) return false;
    return BlackOfficers(parent) == 0 || AreBlackOfficersBoxedIn(parent);
}

uint8_t FindTempoMoveForcingReturn(TChessboard& node, TMove* out) {
    if (node.m_nPlies < 2) return 0;
    const TMove last = node.m_LastMove;
    if (last.from > 63 || last.to > 63 || last.IsNull()) return 0;
    const TChessboard* parent = node.m_pPrev;
    // Black's last move and White's before it decide, with each new pair,
    // whether a return can repeat anything at all.
    const bool earlierIrreversible =
        !parent || IsIrreversible(*parent, last) || !parent->m_pPrev || IsIrreversible(*parent->m_pPrev, parent->m_LastMove);
    TMove moves[256];
    const int n = GenerateAllWhiteMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        const bool whiteIrreversible = IsIrreversible(node, moves[i]);
        TMove replies[256];
        const int nReplies = GenerateBlackReplies(child, replies);
        int made = 0;
        const bool forced = EveryMadeBlackMove(
            child, replies, nReplies,
            [&](TChessboard& after, const TMove& reply) {
                if (reply.from == last.to && reply.to == last.from) {
                    if (earlierIrreversible || whiteIrreversible || IsIrreversible(child, reply)) return true;
                    return !RepeatsEarlierPositionOfLine(after);
                }
                if (reply.to != last.from || after.m_nPlies <= 1) return false;
                const int free = (after.m_nHeuristics & SH_SEASNAKE) ? HasBlackPieceMoveWithoutQuickMate(after)
                                                                     : HasBlackPieceMoveWithoutMateInOne(after);
                return free <= 0;
            },
            &made);
        if (forced && made > 0) {
            out[0] = moves[i];
            return 1;
        }
    }
    return 0;
}
