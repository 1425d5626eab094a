#include "chess/kernel_interim.h"

#include <cstring>
#include <vector>

#include "chess/board.h"
#include "problems/problem.h"
#include "solver/search_data.h"

void SetStartPosition(TChessboard* node, uint16_t plies, uint8_t flag, const uint8_t* board) {
    node->m_nPlies = node->m_nRootPlies = plies;
    const uint8_t* squares = board ? board : node->m_aBoard;
    TChessProblem* problem = node->m_pProblem;
    if (!problem) return;
    problem->m_fProgressPercent.store(0.0f, std::memory_order_relaxed);
    problem->m_nNodes.store(0, std::memory_order_relaxed);
    problem->m_nNodes2.store(0, std::memory_order_relaxed);
    uint8_t officers = 0, pawns = 0, whiteOfficers = 0, whitePawns = 0, blackQueens = 0;
    for (int sq = 0; sq < 64; ++sq) {
        uint8_t code = squares[sq];
        if (!code) continue;
        bool pawn = (code & KIND_MASK) == PAWN;
        (pawn ? pawns : officers)++;
        if (IsWhitePiece(code)) (pawn ? whitePawns : whiteOfficers)++;
        if (code == BQ) ++blackQueens;
    }
    uint8_t* m = problem->m_aStartMaterial;
    m[SM_OFFICERS] = officers;
    m[SM_PAWNS] = pawns;
    m[SM_WHITE_OFFICERS] = whiteOfficers;
    m[SM_WHITE_PAWNS] = whitePawns;
    m[SM_BLACK_OFFICERS] = uint8_t(officers - whiteOfficers);
    m[SM_BLACK_PAWNS] = uint8_t(pawns - whitePawns);
    m[SM_PIECES] = uint8_t(officers + pawns);
    m[SM_WHITE_PIECES] = uint8_t(whiteOfficers + whitePawns);
    m[SM_BLACK_PIECES] = uint8_t(officers + pawns - whiteOfficers - whitePawns);
    m[SM_BLACK_QUEENS] = blackQueens;
}

bool RecountPosition(TChessboard* b, bool clearFlags) {
    uint8_t squares[64];
    std::memcpy(squares, b->m_aBoard, 64);
    std::memset(b->m_aBoard, 0, 64);
    std::memset(b->m_aPieceCounts, 0, sizeof b->m_aPieceCounts);
    std::memset(b->m_aWhitePieceSquares, 0xFF, sizeof b->m_aWhitePieceSquares);
    b->m_bSlotsComplete = 1;
    b->m_chWhiteKingFile = b->m_chWhiteKingRank = b->m_chBlackKingFile = b->m_chBlackKingRank = -1;
    int kings = 0;
    for (int sq = 0; sq < 64; ++sq)
        if (squares[sq]) {
            if ((squares[sq] & KIND_MASK) == KING) ++kings;
            PutPiece(*b, sq, squares[sq]);
        }
    b->m_chWhiteCheck = b->m_chBlackCheck = -1;
    if (clearFlags) {
        b->m_nHeuristics = 0;
        b->m_nFlags112 = 0;
        b->m_nFlags114 = 0;
    }
    return kings == 2;
}

uint8_t MakeWhiteMove(TChessboard* child, const TMove& move) {
    uint8_t moved = child->m_aBoard[move.from];
    uint8_t captured = child->m_aBoard[move.to];
    if (captured) {
        child->m_aBoard[move.to] = 0;
        RemoveFromCounts(*child, move.to, captured);
    }
    child->m_aBoard[move.from] = 0;
    if (!(moved & KING)) RemoveFromCounts(*child, move.from, moved);
    uint8_t placed = moved;
    if (moved == WP && move.to >= 56) placed = uint8_t(WHITE | (move.Kind() ? move.Kind() : uint8_t(QUEEN)));
    PutPiece(*child, move.to, placed);
    child->m_LastMove = move;
    child->m_LastMove.score = 0;
    --child->m_nPlies;
    return 1;
}

void SetDontLetFigureUnblockSquares(TChessboard* node) {
    const TSearchData* sd = node->m_pSearchData;
    std::memset(node->m_aFigureSquares, 0xFF, sizeof node->m_aFigureSquares);
    if (!sd) return;
    int n = sd->m_nUnblockFigures < 8 ? sd->m_nUnblockFigures : 8;
    for (int i = 0; i < n; ++i)
        node->m_aFigureSquares[i] = sd->m_aUnblockSquares[i];
}

uint8_t TraceRootPieceSquare(const TChessboard* node, uint8_t square) {
    std::vector<TMove> line;
    for (const TChessboard* n = node; n && n->m_pPrev; n = n->m_pPrev)
        line.push_back(n->m_LastMove);
    for (auto it = line.rbegin(); it != line.rend() && square < 64; ++it) {
        if (it->IsNull()) continue;
        if (it->to == square) return NO_SQUARE;
        if (it->from == square) square = it->to;
    }
    return square;
}

TKingRouteRecord* FindKingRouteTimed(int form, TChessboard* node, TKingRouteRecord* out,
                                     SeaSnakeRecord* route, uint8_t* flag, KingRouteOutputMap* outputMap) {
    std::memset(out->m_aSquareMap, 0xFF, sizeof out->m_aSquareMap);
    if (route) route->m_chTurnBackSquare = 255;
    return out;
}
