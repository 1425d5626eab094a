#include "search/seasnake/generator/board_routines.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "search/forcing/forcing_moves.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "chess/queries/square_geometry.h"
#include "search/probes/probe_helpers.h"
// Calls up: the mate-search core's reply test with the white king on a square.

namespace {

using board_geometry::LineIsClear;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;

constexpr uint8_t kPromotionOrder[4] = {PROMO_QUEEN, PROMO_ROOK, PROMO_BISHOP, PROMO_KNIGHT};

void Put(TMove* list, uint8_t& n, int from, int to, int promo = 0) { list[n++] = MakeMove4(from, to, promo); }

// A pawn move onto `to`: on the eighth rank one record per promotion kind.
void PutPawnMove(TMove* list, uint8_t& n, int from, int to) {
    if (RankOf(to) == 7) {
        for (uint8_t kind : kPromotionOrder) Put(list, n, from, to, kind);
    } else {
        Put(list, n, from, to);
    }
}

// The white line piece on `from` reaches `to` along a clear line of its kind.
bool LineReaches(const TChessboard& node, int from, int to, bool diagonal) {
    if (from > 63 || from == to) return false;
    const bool onLine = diagonal ? OnSameDiagonal(from, to) : OnSameRankOrFile(from, to);
    return onLine && LineIsClear(node.m_aBoard, from, to);
}

uint8_t GenerateLineMovesBySlots(const TChessboard& node, int s, TMove* list, uint8_t n) {
    const uint8_t* slots = node.m_aWhitePieceSquares;
    const uint8_t* counts = node.m_aPieceCounts;
    if (counts[CNT_WQ] != 0) {
        const int q = slots[SLOT_Q];
        if (LineReaches(node, q, s, true) || LineReaches(node, q, s, false)) Put(list, n, q, s);
    }
    for (int i = 0; i < counts[CNT_WB] && i < 2; ++i)
        if (LineReaches(node, slots[SLOT_B0 + i], s, true)) Put(list, n, slots[SLOT_B0 + i], s);
    for (int i = 0; i < counts[CNT_WR] && i < 2; ++i)
        if (LineReaches(node, slots[SLOT_R0 + i], s, false)) Put(list, n, slots[SLOT_R0 + i], s);
    return n;
}

uint8_t GenerateLineMovesByScan(const TChessboard& node, int s, TMove* list, uint8_t n) {
    const uint8_t* a = node.m_aBoard;
    const uint8_t* counts = node.m_aPieceCounts;
    auto scan = [&](int df, int dr, uint8_t piece) {
        const int from = board_geometry::FirstPieceOnRay(a, s, df, dr);
        if (from >= 0 && (a[from] == piece || a[from] == WQ)) Put(list, n, from, s);
    };
    if (counts[CNT_WB] + counts[CNT_WQ] != 0) {
        scan(1, 1, WB);
        scan(-1, 1, WB);
        scan(1, -1, WB);
        scan(-1, -1, WB);
    }
    if (counts[CNT_WR] + counts[CNT_WQ] != 0) {
        scan(1, 0, WR);
        scan(-1, 0, WR);
        scan(0, 1, WR);
        scan(0, -1, WR);
    }
    return n;
}

uint8_t GeneratePawnMovesTo(const TChessboard& node, int s, TMove* list, uint8_t n) {
    const uint8_t* a = node.m_aBoard;
    const int file = FileOf(s), rank = RankOf(s);
    if (rank < 2 || node.m_aPieceCounts[CNT_WP] == 0) return n;
    if (a[s] == EMPTY) {
        if (a[s - 8] == WP) PutPawnMove(list, n, s - 8, s);
        if (a[s - 8] == EMPTY && rank == 3 && a[s - 16] == WP) Put(list, n, s - 16, s);
        const TMove& last = node.m_LastMove;
        if (rank == 5 && last.from == s + 8 && last.to == s - 8 && IsBlackPawnCode(a[s - 8])) {
            if (file > 0 && a[s - 9] == WP) Put(list, n, s - 9, s);
            if (file < 7 && a[s - 7] == WP) Put(list, n, s - 7, s);
        }
    } else if (IsBlackPiece(a[s])) {
        if (file > 0 && a[s - 9] == WP) PutPawnMove(list, n, s - 9, s);
        if (file < 7 && a[s - 7] == WP) PutPawnMove(list, n, s - 7, s);
    }
    return n;
}

} // namespace

uint8_t GenerateWhiteMovesToSquare(const TChessboard& node, int s, TMove* list) {
    // A square off the board, or one White already holds, takes no move.
    if (s < 0 || s > 63 || IsWhitePiece(node.m_aBoard[s])) return 0;
    uint8_t n = 0;
    const int king = node.WhiteKingSquare();
    const bool kingNear = KingDistance(king, s) == 1;
    const int checker = node.m_chWhiteCheck;
    if (checker != -1 && checker != s) {
        // Only the king's own step helps unless the square blocks a single check.
        if (checker > 63 || !IsSquareBetween(s, king, checker)) {
            if (kingNear) Put(list, n, king, s);
            return n;
        }
    }
    if (node.m_aPieceCounts[CNT_WN] != 0) {
        const int8_t* jumps = KnightJumps(s);
        for (int i = 0, k = KnightJumpCount(s); i < k; ++i)
            if (node.m_aBoard[s + jumps[i]] == WN) Put(list, n, s + jumps[i], s);
    }
    n = node.m_bSlotsComplete ? GenerateLineMovesBySlots(node, s, list, n) : GenerateLineMovesByScan(node, s, list, n);
    n = GeneratePawnMovesTo(node, s, list, n);
    if (kingNear) Put(list, n, king, s);
    return n;
}

uint8_t AppendThreatMovesOfPiece(TChessboard& node, int square, uint8_t count, TMove* list) {
    if (square < 0 || square > 63) return count;
    TMove moves[32];
    const uint8_t n = GenerateWhitePieceMoves(node, square, moves);
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move) || child.m_chBlackCheck != -1) continue;
        if (probes::BlackCanTakeOn(child, move.to) || probes::BlackTakesEnPassant(child, move.to)) continue;
        TChessboard& passed = ChildOnNextRecord(child);
        if (!MakeBlackNullMove(passed) || passed.m_nPlies == 0) continue;
        if (!IsMateInOne(passed) && !(passed.m_nPlies > 1 && FindMateWithinThreePlies(passed))) continue;
        bool listed = false;
        for (uint8_t j = 0; j < count && !listed; ++j) listed = IsSameMove(list[j], moves[i]);
        if (!listed) list[count++] = MakeMove4(moves[i].from, moves[i].to, moves[i].promo);
    }
    return count;
}

uint8_t HasWhiteKingMoveForcingQuickerMate(TChessboard& node) {
    // The key is left as it was: the quicker-mate probes run under the node's key.
    const uint32_t heuristics = node.m_nHeuristics;
    const uint32_t key = node.m_nSubproblemKey;
    node.m_nHeuristics &= ~uint32_t(SH_SEASNAKE);
    TMove moves[16];
    const uint8_t n = WhiteKingMoves(node, node.m_chWhiteKingFile, node.m_chWhiteKingRank, moves);
    uint8_t found = 0;
    for (uint8_t i = 0; i < n && !found; ++i)
        if (RankOf(moves[i].to) != 0 && AllBlackRepliesPass(node, moves[i])) found = 1;
    node.m_nHeuristics = heuristics;
    node.m_nSubproblemKey = key;
    return found;
}

uint8_t CountPromotableBlackPawns(const TChessboard& board) {
    const uint8_t* a = board.m_aBoard;
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s) {
        if (!IsBlackPawnCode(a[s])) continue;
        if (s > 15) break;
        if (RankOf(s) != 1) continue;
        const int file = FileOf(s);
        if (a[s - 8] == EMPTY || (file > 0 && IsWhitePiece(a[s - 9])) || (file < 7 && IsWhitePiece(a[s - 7]))) ++count;
    }
    return count;
}

uint8_t HasNoFixedWhiteGuardBelow(TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank)) return 0;
    if (rank == 0) return KingDistance(node.WhiteKingSquare(), SquareOf(file, 0)) > 1 ? 1 : 0;
    for (int r = rank - 1; r >= 0; --r) {
        for (int f = file - 1; f <= file + 1; ++f) {
            if (f < 0 || f > 7) continue;
            const int s = SquareOf(f, r);
            const uint8_t code = node.m_aBoard[s];
            if (!IsWhitePiece(code)) continue;
            const uint8_t kind = code & KIND_MASK;
            if (kind == KING || kind == PAWN) return 0;
            if (f != file) {
                bool guards = false;
                for (int below = rank - 1; below >= 0 && !guards; --below)
                    guards = PieceAttacksSquare(node, SquareOf(file, below), s) != 0;
                if (!guards) continue;
            }
            bool held = false;
            switch (kind) {
            case BISHOP: held = IsWhiteBishopShutIn(node, s); break;
            case ROOK: held = IsWhiteRookShutInByBlackPawns(node, s); break;
            case QUEEN: held = HasLineToSquareHeldByBlackPawn(node, s); break;
            case KNIGHT: held = AllKnightSquaresHeldByBlackPawns(node, s); break;
            default: break;
            }
            if (held) return 0;
        }
    }
    return 1;
}
