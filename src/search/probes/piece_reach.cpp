#include "search/probes/piece_reach.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/queries/square_finders.h"

namespace {

// The black man on `from` could step to the empty square `to` by its kind.
bool BlackManReaches(const TChessboard& node, int from, int to) {
    const uint8_t code = node.m_aBoard[from];
    const int adf = board_geometry::Abs(FileOf(to) - FileOf(from)), adr = board_geometry::Abs(RankOf(to) - RankOf(from));
    switch (code & KIND_MASK) {
    case KNIGHT: return adf * adr == 2;
    case KING: return adf <= 1 && adr <= 1;
    case PAWN:
        if (to == from - 8) return true;
        return RankOf(from) == 6 && to == from - 16 && node.m_aBoard[from - 8] == EMPTY;
    case BISHOP: return adf == adr && board_geometry::LineIsClear(node.m_aBoard, from, to);
    case ROOK: return (adf == 0 || adr == 0) && board_geometry::LineIsClear(node.m_aBoard, from, to);
    case QUEEN: return (adf == adr || adf == 0 || adr == 0) && board_geometry::LineIsClear(node.m_aBoard, from, to);
    default: return false;
    }
}

} // namespace

uint8_t RookEscapeSteps(TChessboard& child, int file, int rank) {
    if (!OnBoard(file, rank)) return 0;
    uint8_t capturers[2 * kMaxMenPerSide + 3];
    const uint8_t n = FindBlackCapturersOfSquare(child, file, rank, capturers);
    for (uint8_t i = 0; i < n; ++i) {
        const int s = capturers[i] & FOUND_SQUARE_MASK;
        if (child.m_aBoard[s] != BK) return 0;
        // The king takes only where White does not guard the rook.
        TRawSquareLift king(child, s);
        if (!IsSquareAttackedByWhite(child, file, rank)) return 0;
    }
    return 5;
}

uint8_t IsFigureFreedThrough(const TChessboard& node, int j, int i) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd || unsigned(i) > 7 || unsigned(j) > 7 || i == j) return 0;
    const int from = node.m_aFigureSquares[j];
    if (from > 63 || !IsBlackPiece(node.m_aBoard[from])) return 0;
    const int left[2] = {node.m_LastMove.from, sd->m_aUnblockSquares[i]};
    for (int v : left) {
        if (v > 63 || v == from || node.m_aBoard[v] != EMPTY) continue;
        if (BlackManReaches(node, from, v)) return 1;
    }
    return 0;
}
