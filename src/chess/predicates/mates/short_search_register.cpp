#include "chess/predicates/mates/short_search_register.h"

#include "chess/board/castling.h"
#include "chess/board/search_data.h"

// Calls up: the problem's temporary register.
#include "problems/problem.h"
#include "registers/aggregated_register.h"

namespace {

TAggregatedTemporaryChessboardRegister* RegisterOf(const TChessboard& node) {
    return node.m_pProblem ? &node.m_pProblem->m_TempRegister : nullptr;
}

} // namespace

bool IsRegisterSafeNode(const TChessboard& node) {
    return IsPositionDeterminedByBoard(node);
}

TOneColourMarker::TOneColourMarker(TChessboard& node) : m_Node(node) {
    int mode = node.m_nColorPlay & 3;
    if (mode != 1 && mode != 2) return;
    for (int s = mode & 1; s < 64; s += 2) {
        if (!node.m_aBoard[s]) {
            node.m_aBoard[s] = BB;
            m_nSquare = s;
            return;
        }
    }
}

TOneColourMarker::~TOneColourMarker() {
    if (m_nSquare >= 0) m_Node.m_aBoard[m_nSquare] = 0;
}

bool LookUpShortResult(TChessboard& node, TShortResult& result) {
    TAggregatedTemporaryChessboardRegister* reg = RegisterOf(node);
    if (!reg) return false;
    TOneColourMarker marker(node);
    TMateCounts counts{};
    if (!reg->GetCounts(node.m_aBoard, counts)) return false;
    result.m_nMate = counts.m_nMate;
    result.m_nNoMate = counts.m_nNoMate;
    return true;
}

bool IsShortRegisterGateOpen(const TChessboard& node, TQuickerMateGate gate) {
    if (node.m_nRootPlies <= 9) return false;
    if (node.m_nPlies >= 3) return true;
    const TSearchData* sd = node.m_pSearchData;
    if (!sd || !sd->m_nQuickerMateNesting) return false;
    return (gate == TQuickerMateGate::SavedMoves ? sd->m_shQuickerMateSavedMoves : sd->m_shAdditionalMoves) > 0;
}

uint8_t FindInTemporaryRegister(TChessboard& node, uint16_t plies) {
    TAggregatedTemporaryChessboardRegister* reg = RegisterOf(node);
    if (!reg) return 0xFE;
    TOneColourMarker marker(node);
    return reg->Find(plies, node.m_aBoard, node.m_nHeuristics, node.m_nSubproblemKey);
}

bool MayStoreShortResult(const TChessboard& node) {
    const TChessProblem* problem = node.m_pProblem;
    const TSearchData* sd = node.m_pSearchData;
    if (!problem || !sd) return false;
    if (problem->m_nControl.load(std::memory_order_relaxed) >= 2) {
        int16_t target = problem->m_shControlThreadNo.load(std::memory_order_relaxed);
        if (target == -1 || target == sd->m_shThreadNo) return false;
    }
    return sd->m_nSuspendState.load(std::memory_order_relaxed) < 2 &&
           sd->m_nAbandonCount.load(std::memory_order_relaxed) == 0;
}

void StoreShortResult(TChessboard& node, uint16_t plies, bool isMate) {
    TAggregatedTemporaryChessboardRegister* reg = RegisterOf(node);
    if (!reg) return;
    TOneColourMarker marker(node);
    reg->Add(plies, node, isMate);
}
