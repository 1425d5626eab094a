// The list of moves made so far in the right panel: the moves played from
// the problem's start to the shown position, then the moves that can be
// redone, two cells a row (White's move left), cut at the top to fit.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "chess/notation/move.h"
#include "problems/variants.h"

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
    int m_nPly = 0;          // counted from the start position (0 = White's first move)
    std::wstring m_sComment; // the comment of the variant's entry at this ply
    // Variants branch at the position the cell's move is played from: the
    // marker beside the cell, with those variants and that position.
    bool m_bBranch = false;
    TVariantSet m_BranchVariants;
    const TChessboard* m_pBranchNode = nullptr;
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
    // The moves played are the main variant already (the marker's picture).
    bool m_bPlayedIsMainVariant = false;
    int m_nLastPlayedRow = -1; // the row of the last played move shown, -1 none
};

// Lays the panel out; empty in set-up mode, or when nothing was played,
// nothing can be redone and fewer than two variants go on from the shown
// position. `redo` holds the moves to redo in the order they are replayed.
TMovesPanel LayoutMovesPanel(TChessProblem& problem, const TChessboard& shown, bool setupMode,
                             const std::vector<TMove>& redo);

} // namespace shell
