#include "search/heuristics/heuristics_services_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/trace.h"
#include "problems/problem.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/move_direction.h"
#include "chess/queries/piece_mobility.h"
#include "search/findmate/move_generation.h"

uint8_t GetSuggestedQueenMoves(TChessboard&, TMove*) {
    return 0;
}

const uint8_t* GenerateSeaSnakeWhiteMoves(TChessboard& node, uint8_t* result, TMove* out) {
    result[0] = findmate::GenerateAllWhiteMoves(node, out);
    result[1] = 0;
    return result;
}

uint8_t IsOnLineToBlackKing(TChessboard& node, int ff, int fr, int tf, int tr, int liftedSquare) {
    uint8_t* a = node.m_aBoard;
    const int from = SquareOf(ff, fr), to = SquareOf(tf, tr);
    const uint8_t moving = a[from], target = a[to], lifted = a[liftedSquare];
    a[liftedSquare] = EMPTY;
    a[from] = EMPTY;
    a[to] = moving;
    const int king = moving == BK ? to : node.BlackKingSquare();
    const uint8_t exposed = IsSquareAttackedByWhite(node, FileOf(king), RankOf(king));
    a[to] = target;
    a[from] = moving;
    a[liftedSquare] = lifted;
    return exposed;
}

uint8_t HasBlackMoveOffLine(TChessboard& node, int file, int rank, int df, int dr) {
    const int square = SquareOf(file, rank);
    if (!IsBlackPiece(node.m_aBoard[square])) return 0;
    TMove moves[32];
    uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    uint8_t kept = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const TMove& m = moves[i];
        const bool castling = node.m_aBoard[square] == BK && board_geometry::Abs(FileOf(m.to) - file) > 1;
        if (!castling && !IsMoveOnLine(m, df, dr)) moves[kept++] = m;
    }
    return FilterLegalBlackMoves(node, moves, kept) != 0;
}

uint8_t FindKingRouteStep(TChessboard&, int, uint8_t, const TPositionCacheEntry*, SquareList64& out, uint8_t) {
    out.Clear();
    return NO_SQUARE;
}

bool CanBlackQueenMoveFrom(const TChessboard& node, int file, int rank) {
    return CanBlackRookMove(node, file, rank) || CanBlackBishopMove(node, file, rank);
}

bool CanBlackRookMoveFrom(const TChessboard& node, int file, int rank) {
    return CanBlackRookMove(node, file, rank);
}

bool CanBlackBishopMoveFrom(const TChessboard& node, int file, int rank, int) {
    return CanBlackBishopMove(node, file, rank);
}

uint8_t TestSpecialHeuristics(TChessboard&, const TMove*) { return 0; }

bool IsPawnPairBesideBlackKingPattern(const TChessboard& node) {
    const uint8_t* c = node.m_aPieceCounts;
    if (c[CNT_WQ] || c[CNT_WR] || c[CNT_WB] || c[CNT_WN]) return false;
    const int kf = node.m_chBlackKingFile;
    if (node.m_chBlackKingRank != 7 || kf == 0 || kf == 7) return false;
    for (int f = kf - 1; f <= kf + 1; f += 2) {
        if (node.At(f, 5) != WP || node.At(f, 6) != EMPTY || node.At(f, 7) != EMPTY) return false;
        if (IsSquareAttackedByBlack(node, f, 6) || IsSquareAttackedByBlack(node, f, 7)) return false;
    }
    return true;
}

void ListSeaSnakeActivationSquares(const TChessboard& node, SquareList23& list) {
    if (!node.m_pProblem) return;
    for (uint8_t root : node.m_pProblem->m_TrackedRootSquares) {
        const uint8_t now = TraceRootPieceSquare(node, root);
        if (now < 64 && list.Count() < 23) list.Add(now);
    }
}
