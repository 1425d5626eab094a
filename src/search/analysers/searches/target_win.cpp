#include "search/analysers/searches/target_win.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mates/control_requests.h"
#include "chess/queries/square_geometry.h"

namespace {

// A white man on the square attacks the target after the move (the moved
// piece itself or a line piece it uncovered).
bool WhiteAttacksTarget(const TChessboard& child, int target) {
    return IsSquareAttackedByWhite(child, FileOf(target), RankOf(target)) != 0;
}

bool WinsTargetWithin(TChessboard& node, int depth, int target, TMove* first) {
    if (depth < 1 || node.m_nPlies < 1 || ControlRequestForThread(node)) return false;
    const uint8_t code = node.m_aBoard[target];
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < count; ++i) {
        const bool capture = moves[i].to == target;
        if (!capture && (depth < 3 || node.m_nPlies < 3)) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        bool wins = false;
        if (capture) {
            wins = true;
        } else if (WhiteAttacksTarget(child, target)) {
            TMove replies[256];
            const int n = GenerateBlackReplies(child, replies);
            int made = 0;
            wins = EveryMadeBlackMove(
                child, replies, n,
                [&](TChessboard& after, const TMove&) {
                    return after.m_aBoard[target] == code && WinsTargetWithin(after, depth - 2, target, nullptr);
                },
                &made);
            // Black without a reply is mated or stalemated: no piece is won.
            wins = wins && made > 0;
        }
        if (!wins) continue;
        if (first) *first = moves[i];
        return true;
    }
    return false;
}

} // namespace

bool CanWhiteWinTarget(TChessboard& node, int depth) {
    TSearchData* sd = node.m_pSearchData;
    if (!sd || sd->m_chTargetSquare < 0 || sd->m_chTargetSquare > 63 || !node.WhiteToMove()) return false;
    const int target = sd->m_chTargetSquare;
    const uint8_t code = node.m_aBoard[target];
    if (!IsBlackPiece(code) || code == BK) return false;
    TMove first{};
    if (!WinsTargetWithin(node, depth, target, &first)) return false;
    sd->m_TargetWinMove = first;
    return true;
}
