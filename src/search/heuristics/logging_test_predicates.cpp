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
