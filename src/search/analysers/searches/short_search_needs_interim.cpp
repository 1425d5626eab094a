#include "search/analysers/searches/short_search_needs_interim.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mates/control_requests.h"

namespace {

bool WinsTargetAtOnce(TChessboard& node, int depth) {
    TSearchData* sd = node.m_pSearchData;
    if (!sd || sd->m_chTargetSquare < 0 || sd->m_chTargetSquare > 63 || ControlRequestForThread(node)) return false;
    if (depth < 1 || !node.WhiteToMove() || node.m_nPlies < 1) return false;
    const int target = sd->m_chTargetSquare;
    const uint8_t code = node.m_aBoard[target];
    if (!IsBlackPiece(code) || (code & KING)) return false;
    TMove moves[248];
    const int count = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < count; ++i) {
        if (moves[i].to != target) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        sd->m_TargetWinMove = moves[i];
        return true;
    }
    return false;
}

} // namespace

bool CanWhiteWinTarget(TChessboard& node, int depth) { return WinsTargetAtOnce(node, depth); }
bool CanWhiteWinTargetB(TChessboard& node, int depth) { return WinsTargetAtOnce(node, depth); }
bool CanWhiteWinTargetFinal(TChessboard& node, int depth) { return WinsTargetAtOnce(node, depth); }

bool SearchForcedWin(TChessboard& node, int depth) {
    if (depth <= 0 || !node.m_pSearchData || !node.WhiteToMove() || node.m_nPlies < 1) return false;
    return IsMateInOne(node) != 0;
}
