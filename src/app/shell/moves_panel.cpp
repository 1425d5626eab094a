#include "app/shell/moves_panel.h"

#include <algorithm>

#include "app/shell/editing/variant_commands.h"
#include "chess/board/board.h"
#include "chess/movegen/make_move.h"
#include "chess/notation/move_text.h"
#include "chess/predicates/mates/checkmate.h"
#include "chess/predicates/mates/stalemate.h"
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
    if (setupMode) return panel;
    // The played moves, oldest first.
    std::vector<const TChessboard*> played;
    for (const TChessboard* n = &shown; n && n != start && n->m_pPrev; n = n->m_pPrev) played.push_back(n);
    std::reverse(played.begin(), played.end());

    // The variants along the line: how far the main variant and the best one
    // agree (the redo moves count, the next one last), where variants branch.
    const std::vector<TMove> stored(redo.rbegin(), redo.rend());
    uint16_t mainPlies = 0, bestPlies = 0;
    TProblemVariant* best = nullptr;
    const TProblemVariant* main = nullptr;
    TVariantsByNode divergingAt, aliveAt;
    TVariantsByText byNextMove;
    try {
        main = problem.FindMainVariant();
        mainPlies = problem.GetMainVariantAgreement(&shown, stored);
        bestPlies = problem.FindBestAgreeingVariant(&shown, stored, &best);
        problem.GroupVariantsAlongLine(&shown, divergingAt, aliveAt, byNextMove);
        panel.m_bPlayedIsMainVariant = !played.empty() && problem.IsMainVariantShown();
    } catch (...) {
        mainPlies = bestPlies = 0;
        main = best = nullptr;
        divergingAt.clear();
        aliveAt.clear();
        byNextMove.clear();
        panel.m_bPlayedIsMainVariant = false;
    }
    const bool branchCell = redo.empty() && byNextMove.size() >= 2;
    if (played.empty() && redo.empty() && !branchCell) return panel;

    const int leading = start->WhiteToMove() ? 0 : 1; // Black starts: White's first cell stays empty
    const int totalPlayed = int(played.size());
    int redoCount = int(redo.size());
    const int extra = branchCell ? 1 : 0;
    const int total = leading + totalPlayed + redoCount + extra;
    // The leading empty cell and the branch cell take room like moves do.
    panel.m_nRowHeight = total < 25 ? 25 : 16;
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
    const int shownTotal = leading + totalPlayed + redoCount + extra;
    const int first = std::max(0, shownTotal - capacity);

    // The comment of the variant entry that a ply of the line belongs to.
    auto commentAt = [&](int ply) -> std::wstring {
        const TProblemVariant* v = ply < mainPlies ? main : ply < bestPlies ? best : nullptr;
        std::wstring comment;
        if (v) GetVariantComment(GetVariantMoves(*v), shown.m_nRootPlies, shown.m_nRootPlies - ply, comment);
        return comment;
    };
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
        out.m_nPly = ply;
        if (ply < totalPlayed) {
            out.m_sText = PlayedMoveText(*played[size_t(ply)]);
            const TChessboard* before = played[size_t(ply)]->m_pPrev;
            auto branch = divergingAt.find(before);
            if (branch != divergingAt.end()) {
                out.m_bBranch = true;
                auto all = aliveAt.find(before);
                out.m_BranchVariants = all != aliveAt.end() ? all->second : branch->second;
                out.m_pBranchNode = before;
            }
            panel.m_nLastPlayedRow = out.m_nRow;
        } else if (ply < totalPlayed + redoCount) {
            const TMove& m = redo[size_t(ply - totalPlayed)];
            out.m_sText = MoveToString(m, m.from < 64 ? uint8_t(scratch[m.from] & 0x3F) : 0,
                                       m.to < 64 && scratch[m.to] != EMPTY);
            out.m_Kind = TMoveCellKind::Redo;
            if (m.from < 64 && m.to < 64) {
                scratch[m.to] = scratch[m.from];
                scratch[m.from] = EMPTY;
            }
            ++panel.m_nRedoShown;
        } else {
            // The cell after the last move: the variants that go on from here.
            out.m_bBranch = true;
            for (const auto& [text, set] : byNextMove) out.m_BranchVariants.insert(set.begin(), set.end());
            out.m_pBranchNode = &shown;
        }
        out.m_bMainVariant = ply < mainPlies;
        out.m_bOtherVariant = !out.m_bMainVariant && ply < bestPlies;
        out.m_sComment = out.m_sText.empty() ? std::wstring() : commentAt(ply);
        if (cell + 1 == shownTotal && cutRedo) out.m_sText += "...";
        panel.m_Cells.push_back(out);
        panel.m_nLastRow = out.m_nRow;
        panel.m_nLastColumn = out.m_nColumn;
    }
    // The last move of the list says whether it mates or stalemates; a redo
    // move is judged on the position it would reach. A list cut short goes on
    // beyond its last cell, which is therefore not judged.
    const TChessboard* last = nullptr;
    std::vector<TChessboard> line;
    if (redoCount == 0 && !played.empty()) {
        last = played.back();
    } else if (redoCount > 0 && !cutRedo && shown.m_pSearchData && shown.m_chWhiteKingFile >= 0 &&
               shown.m_chBlackKingFile >= 0) {
        line.resize(size_t(redoCount) + 1); // sized once: the records link to each other
        line[0] = shown;
        int made = 0;
        for (; made < redoCount; ++made) {
            TChessboard& parent = line[size_t(made)];
            TMove move = redo[size_t(made)];
            if (parent.m_nPlies == 0 || !IsGeneratedPieceMove(parent, move)) break;
            TChessboard& child = line[size_t(made) + 1];
            child = parent;
            child.m_pPrev = &parent;
            if ((parent.WhiteToMove() ? MakeWindowWhiteMove(child, move) : MakeWindowBlackMove(child, move)) != 1)
                break;
        }
        if (made == redoCount) last = &line.back();
    }
    if (last) {
        TChessboard* node = const_cast<TChessboard*>(last);
        const int lastPly = totalPlayed + redoCount - 1;
        for (TMoveCell& cell : panel.m_Cells)
            if (cell.m_nPly == lastPly && !cell.m_sText.empty()) {
                if (IsCheckmate(node, true) != 0) {
                    while (!cell.m_sText.empty() && cell.m_sText.back() == '+') cell.m_sText.pop_back();
                    cell.m_sText += "x";
                } else if (!node->WhiteToMove() && node->m_chBlackKingFile >= 0 &&
                           node->m_aBoard[node->BlackKingSquare()] == (BLACK | KING) && IsBlackStalemated(node)) {
                    cell.m_sText += "=";
                }
            }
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
