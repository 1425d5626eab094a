// The list of moves made so far in the right panel: the moves played from
// the problem's start to the shown position, then the moves that can be
// redone, two cells a row (White's move left), cut at the top to fit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "chess/notation/move.h"

struct TChessboard;
class TChessProblem;

namespace shell {

enum class TMoveCellKind : uint8_t { Played, Redo };

struct TMoveCell {
    int m_nRow = 0, m_nColumn = 0; // row in the panel, column 0 White, 1 Black
    std::string m_sText;
    TMoveCellKind m_Kind = TMoveCellKind::Played;
    bool m_bMainVariant = false; // within the plies that agree with the main variant
    bool m_bOtherVariant = false;
};

struct TMovesPanel {
    int m_nRowHeight = 25;
    std::vector<TMoveCell> m_Cells;
    // (row, move number) for the rows that begin with White's cell.
    std::vector<std::pair<int, int>> m_Numbers;
    // Half the plies played up to where drawing stopped (the scroll offset).
    int m_nFirstRow = 0;
    int m_nLastRow = -1, m_nLastColumn = -1;
    int m_nRedoShown = 0;
};

// Lays the panel out; empty in set-up mode or when nothing was played and nothing can be redone.
TMovesPanel LayoutMovesPanel(TChessProblem& problem, const TChessboard& shown, bool setupMode,
                             const std::vector<TMove>& redo);

} // namespace shell
