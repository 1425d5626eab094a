#include "search/forcing/queen_rook_search.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/board/square_tests.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/capture_predicates.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/check_answers.h"
#include "chess/predicates/checks/safe_checks.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/mates/control_requests.h"
#include "search/defence/move_list_scoring.h"
#include "search/defence/black_reply_tests.h"
#include "search/defence/ordering/defence_ordering_tests.h"

namespace {

// The white king takes on the square: it stands next to it and, lifted,
// leaves it unguarded by Black.
bool WhiteKingTakes(TChessboard& node, int square) {
    if (KingDistance(square, node.WhiteKingSquare()) != 1) return false;
    return !IsSquareAttackedByBlackWithout(node, FileOf(square), RankOf(square), node.WhiteKingSquare());
}

// The black man on `square` gives check or stands where White, in check,
// could take it at once.
bool WhiteWinsCheckingPiece(TChessboard& node, int square) {
    uint8_t found = 0;
    return WhiteKingTakes(node, square) ||
           CanWhiteCaptureOnSquare(node, FileOf(square), RankOf(square), found);
}

// White wins the black heavy piece on `square` at once. When another piece
// checks the white king, only the king can take it.
bool WhiteWinsHeavyPiece(TChessboard& node, int square) {
    const int check = node.m_chWhiteCheck;
    if (check != -1 && check != square) return WhiteKingTakes(node, square);
    return WhiteWinsCheckingPiece(node, square);
}

// The black man that just moved onto `to` stands next to the white king and
// is unguarded by Black with the king lifted.
bool RefutesWithRookCheck(TChessboard& child, int to) {
    if (child.m_chWhiteCheck == to) return !WhiteWinsCheckingPiece(child, to);
    // The rook uncovered a check from another piece.
    if (KingDistance(to, child.WhiteKingSquare()) != 1) return true;
    return IsSquareAttackedByBlackWithout(child, FileOf(to), RankOf(to), child.WhiteKingSquare()) != 0;
}

template <bool StoreMove> bool QueenWinsRook(TChessboard& node, int n) {
    const uint8_t* counts = node.m_aPieceCounts;
    if (counts[CNT_WQ] == 0) return false;
    if (ControlRequestForThread(node)) return false;
    if (n <= 1) {
        if (counts[CNT_BQ] || counts[CNT_BR] >= 2) return false;
        if (counts[CNT_BR] == 0) return true;
        const int rook = FirstSquareHolding(node, BR);
        if (rook >= 0 && CanWhiteCaptureOn(node, FileOf(rook), RankOf(rook))) return true;
        return IsMateInOne(node) != 0;
    }
    // A move and a reply need two plies of the stack.
    if (node.m_nPlies < 2) return false;
    TMove moves[248];
    int count = GenerateWhiteSearchMoves(node, moves);
    if (n > 3) count = ClassifyAndSortWhiteMoves(node, moves, count);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const bool takesRook = node.m_aBoard[move.to] == BR;
        if (!MakeWhiteMove(child, move)) continue;
        bool success = false;
        if (takesRook && child.m_aPieceCounts[CNT_WQ] >= 2) {
            success = true;
        } else if (takesRook && child.m_aPieceCounts[CNT_WQ] == 1 &&
                   !CanBlackTakeLandedWhitePiece(child, FirstSquareHolding(child, WQ))) {
            success = true;
        } else if (child.m_chBlackCheck != -1 || PassAndTestMateInOneIfStuck(child)) {
            success = AllBlackRepliesLoseWithin(child, n);
        }
        if (success) {
            if constexpr (StoreMove) node.m_pSearchData->m_QueenWinMove = moves[i];
            return true;
        }
    }
    return false;
}

template <bool Marked> bool IsRefuting(TChessboard& node) {
    const TSearchData* sd = node.m_pSearchData;
    const TMove& last = node.m_LastMove;
    const int to = last.to;
    const uint8_t arrived = to < 64 ? node.m_aBoard[to] : uint8_t(EMPTY);
    if ((node.m_nHeuristics & SH_KEEPKINGONTHEEDGE) && sd && sd->m_bEdgeStrict && arrived == BK &&
        !IsMateInOne(node))
        return true;
    if (last.Kind() == QUEEN && !CanBlackInterposeOrCapture(node, FileOf(to), RankOf(to), nullptr) &&
        !IsMateInOne(node))
        return true;
    if (node.m_chWhiteCheck != -1) {
        if (node.m_chWhiteCheck == 64) return true;
        if (arrived == BR && RefutesWithRookCheck(node, to)) return true;
    }
    const uint8_t* counts = node.m_aPieceCounts;
    if (counts[CNT_WQ] == 0) return true;
    if (KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()) > 3) {
        const int heavy = counts[CNT_BQ] + counts[CNT_BR];
        if (heavy >= 2) return true;
        if (heavy == 1) {
            int piece = FirstSquareHolding(node, BR);
            if (piece < 0) piece = FirstSquareHolding(node, BQ);
            if (piece >= 0 && !WhiteWinsHeavyPiece(node, piece)) return true;
        }
    }
    // The marked search keeps the lone pawn that guards the marked square in
    // place: a reply that moves it ends the attempt unless it walks into mate.
    if constexpr (Marked) {
        const int defender = sd ? sd->m_chQueenHuntDefender : -1;
        if (defender > 0 && last.from == defender && !IsMateInOne(node)) return true;
    }
    return RepeatsEarlierPositionOfLine(node);
}

template <bool Marked> uint8_t ScoreReplies(TChessboard& node, uint8_t count, TMove* moves) {
    uint8_t legal = 0;
    const int edgeBefore = BlackKingEdgeDistance(node);
    for (uint8_t i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = moves[i];
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) {
            moves[i].SetScore(127);
            continue;
        }
        if (made < 0) return 255;
        ++legal;
        if (IsRefuting<Marked>(child)) return 255;
        const int to = moves[i].to;
        const uint8_t mover = node.m_aBoard[moves[i].from];
        int s = 0, d = 0;
        if (child.m_chWhiteCheck != -1) {
            if (!CanWhiteParryCheck(child)) {
                moves[i].SetScore(-128);
                continue;
            }
            s = -1;
        }
        s -= PieceValue(node.m_aBoard[to]);
        if (const int kind = moves[i].Kind()) s -= kind == QUEEN ? 2 : 1;
        if (mover == BK) {
            d = (edgeBefore - BlackKingEdgeDistance(child)) * 2;
        } else if (IsBlackPiece(mover) && (mover & KIND_MASK) != PAWN) {
            if (CanWhitePawnTakeOnSquare(child, to) ||
                CanBlackInterposeOrCapture(child, FileOf(to), RankOf(to), nullptr))
                s += 1;
        }
        moves[i].SetScore(d * 4 + s);
    }
    SortMovesByScore(moves, moves + count);
    return legal;
}

} // namespace

uint8_t ScoreBlackRepliesForOrdering(TChessboard& node, uint8_t count, TMove* moves) {
    return ScoreReplies<false>(node, count, moves);
}

uint8_t ScoreBlackRepliesForOrdering2(TChessboard& node, uint8_t count, TMove* moves) {
    return ScoreReplies<true>(node, count, moves);
}

bool IsRefutingBlackReply(TChessboard& node) {
    return IsRefuting<false>(node);
}

bool IsRefutingBlackReply2(TChessboard& node) {
    return IsRefuting<true>(node);
}

bool CanQueenWinRook(TChessboard& node, int n) {
    return QueenWinsRook<false>(node, n);
}

bool CanQueenWinRookFirstMove(TChessboard& node, int n) {
    return QueenWinsRook<true>(node, n);
}
