#include "search/seasnake/seasnake_services_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "search/probes/white_checks.h"

uint8_t GenerateBlackMovesTowardSquare(TChessboard& node, int square, int target, TMove* out) {
    TMove moves[32];
    const uint8_t n = FilterLegalBlackMoves(node, moves, GenerateBlackPieceMoves(node, square, moves));
    uint8_t kept = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const TMove& m = moves[i];
        if (m.to == target) {
            out[kept++] = m;
            continue;
        }
        TMovedPiece moved(node, m.from, m.to, m.Kind());
        if (PieceAttacksSquare(node, target, m.to)) out[kept++] = m;
    }
    return kept;
}

bool FindCheckingMate(TChessboard& node, int budget) {
    const int plies = node.m_nPlies < budget ? node.m_nPlies : budget;
    if (plies < 1) return false;
    if (IsMateInOne(node)) return true;
    if (plies < 3) return false;
    TMove checks[248];
    const uint8_t n = GenerateWhiteChecks(node, checks);
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, checks[i]) || child.m_chBlackCheck == -1) continue;
        TMove replies[248];
        const int m = GenerateBlackReplies(child, replies);
        int made = 0;
        const bool all = EveryMadeBlackMove(
            child, replies, m,
            [&](TChessboard& reply, const TMove&) { return FindCheckingMate(reply, plies - 2); }, &made);
        if (all && (made > 0 || child.m_chBlackCheck != -1)) return true;
    }
    return false;
}
