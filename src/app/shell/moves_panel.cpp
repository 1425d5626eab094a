#include "app/shell/moves_panel.h"

#include <algorithm>

#include "chess/board/board.h"
#include "problems/problem.h"

namespace shell {

namespace {

// The text of the move that led to a node: its notation and a check mark.
std::string PlayedMoveText(const TChessboard& node) {
    const TChessboard& parent = *node.m_pPrev;
    const TMove& m = node.m_LastMove;
    const uint8_t piece = m.to < 64 ? uint8_t(node.m_aBoard[m.to] & 0x3F) : 0;
    bool capture = false;
    if (m.to < 64 && m.from < 64 && !m.IsNull()) {
        const bool pawnSideStep = (piece & KIND_MASK) == PAWN && (m.from % 8) != (m.to % 8);
        capture = parent.m_aBoard[m.to] != EMPTY || pawnSideStep;
    }
    std::string text = MoveToString(m, piece, capture);
    const int8_t check = node.WhiteToMove() ? node.m_chWhiteCheck : node.m_chBlackCheck;
    if (check == 64)
        text += "++";
    else if (check >= 0)
        text += "+";
    return text;
}

} // namespace

TMovesPanel LayoutMovesPanel(TChessProblem& problem, const TChessboard& shown, bool setupMode,
                             const std::vector<TMove>& redo) {
    TMovesPanel panel;
    const TChessboard* start = problem.GetStartBoard();
    // The played moves, oldest first.
    std::vector<const TChessboard*> played;
    for (const TChessboard* n = &shown; n && n != start && n->m_pPrev; n = n->m_pPrev) played.push_back(n);
    std::reverse(played.begin(), played.end());
    if (setupMode || (played.empty() && redo.empty())) return panel;

    const int leading = start->WhiteToMove() ? 0 : 1; // Black starts: White's first cell stays empty
    const int totalPlayed = int(played.size());
    int redoCount = int(redo.size());
    const int total = leading + totalPlayed + redoCount;
    panel.m_nRowHeight = total - leading < 25 ? 25 : 16;
    int capacity = (total % 2) ? 41 : 42;
    bool cutRedo = false;
    // Too many moves to redo: the farthest ones go, two at a time.
    while (leading + totalPlayed + redoCount > capacity && redoCount > capacity - 20) {
        redoCount -= 2;
        cutRedo = true;
    }
    if (cutRedo && capacity == 41) {
        ++redoCount;
        capacity = 42;
    }
    const int shownTotal = leading + totalPlayed + redoCount;
    const int first = std::max(0, shownTotal - capacity);

    uint16_t mainPlies = 0;
    try {
        mainPlies = problem.GetMainVariantAgreement(&shown, redo);
    } catch (...) {
    }
    // The redo moves are named from the position they are played in.
    uint8_t scratch[64];
    std::copy(std::begin(shown.m_aBoard), std::end(shown.m_aBoard), scratch);
    for (int k = 0; k < first - leading - totalPlayed && k < redoCount; ++k) {
        const TMove& m = redo[size_t(k)];
        if (m.from < 64 && m.to < 64) {
            scratch[m.to] = scratch[m.from];
            scratch[m.from] = EMPTY;
        }
    }
    for (int cell = first; cell < shownTotal; ++cell) {
        if (cell < leading) continue;
        const int ply = cell - leading; // 0 = the first ply from the start
        TMoveCell out;
        out.m_nRow = (cell - first) / 2;
        out.m_nColumn = cell % 2;
        if (ply < totalPlayed) {
            out.m_sText = PlayedMoveText(*played[size_t(ply)]);
        } else {
            const TMove& m = redo[size_t(ply - totalPlayed)];
            out.m_sText = MoveToString(m, m.from < 64 ? uint8_t(scratch[m.from] & 0x3F) : 0,
                                       m.to < 64 && scratch[m.to] != EMPTY);
            out.m_Kind = TMoveCellKind::Redo;
            if (m.from < 64 && m.to < 64) {
                scratch[m.to] = scratch[m.from];
                scratch[m.from] = EMPTY;
            }
            ++panel.m_nRedoShown;
        }
        out.m_bMainVariant = ply < mainPlies;
        if (cell + 1 == shownTotal && cutRedo) out.m_sText += "...";
        panel.m_Cells.push_back(out);
        panel.m_nLastRow = out.m_nRow;
        panel.m_nLastColumn = out.m_nColumn;
    }
    for (int cell = first; cell < shownTotal; cell += 2) {
        if (cell % 2) continue;
        panel.m_Numbers.push_back({(cell - first) / 2, cell / 2 + 1});
    }
    // The scroll offset: half the plies before the earliest shown played move.
    const int earliestPlayed = std::max(0, first - leading);
    panel.m_nFirstRow = (earliestPlayed < totalPlayed ? earliestPlayed : totalPlayed) / 2;
    return panel;
}

} // namespace shell
