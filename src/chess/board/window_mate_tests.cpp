#include "chess/board/window_mate_tests.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"

bool IsMateInTwoByMoves(TChessboard& node) {
    if (node.m_nPlies < 1) return false;
    TMove moves[248];
    const int count = GenerateWhiteSearchMoves(node, moves);
    return FirstMadeWhiteMove(node, moves, count, [](TChessboard& child, const TMove&) {
               // No ply left for a reply: only a mate at once counts.
               if (child.m_nPlies == 0) return child.m_chBlackCheck != -1 && !BlackHasLegalMove(child);
               TMove replies[248];
               const int n = GenerateBlackReplies(child, replies);
               int made = 0;
               const bool all = EveryMadeBlackMove(
                   child, replies, n,
                   [](TChessboard& reply, const TMove&) { return IsMateInOneRecording(reply); }, &made);
               return all && (made > 0 || child.m_chBlackCheck != -1);
           }) >= 0;
}
