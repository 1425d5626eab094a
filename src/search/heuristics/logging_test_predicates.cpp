#include "search/heuristics/logging_test_predicates.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/checks/battery_lines.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mates/black_defences.h"
#include "chess/predicates/mates/mate_by_safe_checks.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/defence/move_list_scoring.h"

#include "search/heuristics/branches/position_test.h"

using board_geometry::Sign;

namespace {

// The white line piece that the move uncovers against the black king, or -1.
int DiscoveredChecker(TChessboard& node, const TMove& move) {
    const uint8_t piece = node.m_aBoard[move.from];
    if ((piece & KIND_MASK) == PAWN && FileOf(move.from) != FileOf(move.to) && node.m_aBoard[move.to] == EMPTY) {
        const uint8_t s = GetEnPassantDiscoveredChecker(node, move);
        return s & 0x80 ? -1 : s;
    }
    const int k = node.BlackKingSquare();
    const int from = move.from;
    const int df = FileOf(from) - FileOf(k), dr = RankOf(from) - RankOf(k);
    if ((df == 0 && dr == 0) || (df != 0 && dr != 0 && board_geometry::Abs(df) != board_geometry::Abs(dr))) return -1;
    if (!board_geometry::LineIsClear(node.m_aBoard, k, from)) return -1;
    const int sf = Sign(df), sr = Sign(dr);
    if (IsMoveOnLine(move, sf, sr)) return -1;
    const int s = board_geometry::FirstPieceOnRay(node.m_aBoard, from, sf, sr);
    if (s < 0) return -1;
    const uint8_t code = node.m_aBoard[s];
    const uint8_t mask = (sf == 0 || sr == 0) ? 0x48 : 0x44;
    return (code & mask) == mask ? s : -1;
}

// Black cannot take the moved piece on its arrival square, and next to the
// black king White still guards it.
bool MovedPieceStands(TChessboard& node, const TMove& move) {
    const int to = move.to;
    TLiftedPiece mover(node, move.from);
    uint8_t capturer;
    if (FindBlackCapturer(node, FileOf(to), RankOf(to), capturer)) return false;
    if (KingDistance(to, node.BlackKingSquare()) != 1) return true;
    TLiftedPiece king(node, node.BlackKingSquare());
    uint8_t guard;
    return FindWhiteAttacker(node, FileOf(to), RankOf(to), guard) != 0;
}

} // namespace

bool HasBlackReplyCutOrShortMate(TChessboard& node) {
    if (node.m_nPlies == 0) return false;
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = replies[i];
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0 || TestSpecialHeuristics(child, nullptr) != 0) return true;
        if (child.m_nPlies > 0 && FindShortMateUpTo(child, 2, 2, true) != 0) return true;
    }
    return false;
}

uint8_t ClassifyBlackMobility(TChessboard& node) {
    TMove legal[256];
    int count = 0;
    if (node.m_chBlackCheck != -1) {
        const uint8_t n = GenerateBlackEvasions(node, legal);
        count = n ? FilterLegalBlackMoves(node, legal, n) : 0;
    } else {
        for (int s = 0; s < 64; ++s) {
            if (!IsBlackPiece(node.m_aBoard[s])) continue;
            TMove moves[32];
            uint8_t n = GenerateBlackPieceMoves(node, s, moves);
            n = n ? FilterLegalBlackMoves(node, moves, n) : 0;
            for (int i = 0; i < n && count < 3; ++i) legal[count++] = moves[i];
            if (count > 2) return 0;
        }
    }
    if (count == 0) return node.m_chBlackCheck != -1 ? 1 : 0;
    if (count == 1) return 1;
    if (count == 2 && (node.m_nFlags114 & F114_EDGE_MASK) == 0 && (node.m_aBoard[legal[0].from] & KIND_MASK) == PAWN &&
        (node.m_aBoard[legal[1].from] & KIND_MASK) == PAWN)
        return BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank) ? 0 : 2;
    return 0;
}

bool FindMateWithSingleDefences(TChessboard& node, uint16_t budget) {
    if (!node.WhiteToMove() || node.m_nPlies == 0) return false;
    if (IsMateInOne(node)) return true;
    const int m = std::min<int>(node.m_nPlies, budget);
    if (m <= 1) return false;
    TMove moves[256];
    const uint8_t n = GenerateWhiteChecks(node, moves);
    for (int i = 0; i < n; ++i) {
        const TMove& mv = moves[i];
        const int checker = DiscoveredChecker(node, mv);
        bool tried = checker >= 0 ? !IsMoveSafeForPiece(node, FileOf(checker), RankOf(checker), mv)
                                  : MovedPieceStands(node, mv);
        bool sacrifice = false;
        if (!tried) {
            const uint8_t* counts = node.m_aPieceCounts;
            const bool capture = node.m_aBoard[mv.to] != EMPTY;
            if (!counts[CNT_WQ] || !capture || (counts[CNT_WQ] == 1 && node.m_aBoard[mv.from] == WQ)) continue;
            int flights;
            {
                TLiftedPiece king(node, node.BlackKingSquare());
                flights = CountBlackKingFlightSquares(node);
            }
            if (flights > 1) continue;
            sacrifice = true;
        }
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = mv;
        if (!MakeWhiteMove(child, move)) continue;
        TMove defence{};
        const uint8_t only = FindOnlyBlackDefence(child, &defence, -1);
        if (only == 0) continue;
        if (only == 2) return true;
        if (defence.to == mv.to && !sacrifice) continue;
        TChessboard& grandchild = ChildOnNextRecord(child);
        TMove reply = defence;
        if (MakeBlackMove(grandchild, reply, 0) > 0 && grandchild.m_nPlies > 0 &&
            FindMateWithSingleDefences(grandchild, uint16_t(m - 2)))
            return true;
    }
    return false;
}
