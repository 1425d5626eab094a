#include "search/seasnake/seasnake_services.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/checks/white_checks.h"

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

namespace {

bool AttacksWhiteOfficer(const TChessboard& node, int pawn) {
    const int f = FileOf(pawn), r = RankOf(pawn);
    if (r == 0) return false;
    for (int side = -1; side <= 1; side += 2) {
        if (!OnBoard(f + side, r - 1)) continue;
        const uint8_t code = node.m_aBoard[SquareOf(f + side, r - 1)];
        const uint8_t kind = code & KIND_MASK;
        if (IsWhitePiece(code) && (kind == BISHOP || kind == ROOK || kind == QUEEN || kind == KNIGHT)) return true;
    }
    return false;
}

} // namespace

uint8_t IsBlackPawnMoveThreatening(TChessboard& node) {
    const int to = node.m_LastMove.to;
    if (to > 63 || (node.m_aBoard[to] & ~BLOCKED_PAWN_MARK) != BP) return 0;
    if (AttacksWhiteOfficer(node, to)) return 1;
    const int f = FileOf(to), r = RankOf(to);
    if (r <= 1 || node.m_aBoard[to - 8] != EMPTY) return 0;
    const int ahead = to - 8;
    if (KingDistance(node.WhiteKingSquare(), ahead) == 1) {
        // The pawn is defended there while the pawn itself stands on `ahead`.
        TMovedPiece step(node, to, ahead, 0);
        if (!IsSquareAttackedByBlack(node, f, r - 1)) return 0;
        return AttacksWhiteOfficer(node, ahead) ? 1 : 0;
    }
    TMovedPiece step(node, to, ahead, 0);
    return AttacksWhiteOfficer(node, ahead) ? 1 : 0;
}
