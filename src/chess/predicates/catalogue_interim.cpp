#include "chess/predicates/catalogue_interim.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/black_checking_moves.h"
#include "chess/queries/king_route_squares.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"

void SortMovesByScore(TMove* begin, TMove* end) {
    std::sort(begin, end, [](const TMove& a, const TMove& b) { return a.SignedScore() < b.SignedScore(); });
}

bool CanWhitePawnTakeOnSquare(const TChessboard& node, int square) {
    return square > 15 && CanWhitePawnCaptureOnSquare(node, FileOf(square), RankOf(square));
}

bool FindWhiteAttackerExceptKing(const TChessboard& node, int file, int rank, uint8_t& out) {
    return FindWhiteCapturer(node, file, rank, out) != 0;
}

uint8_t FindWhiteMovesAttackingSquare(TChessboard& node, int file, int rank, TMove* out) {
    const int target = SquareOf(file, rank);
    TMove moves[248];
    const uint8_t n = FilterLegalWhiteMoves(node, moves, uint8_t(GenerateWhiteSearchMoves(node, moves)));
    const bool before = IsSquareAttackedByWhite(node, file, rank) != 0;
    uint8_t kept = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const TMove& m = moves[i];
        if (m.from == target) continue;
        TMovedPiece moved(node, m.from, m.to, m.Kind());
        if (PieceAttacksSquare(node, target, m.to) || (!before && IsSquareAttackedByWhite(node, file, rank)))
            out[kept++] = m;
    }
    return kept;
}

bool CanBlackCaptureOnSquare(TChessboard& node, int file, int rank, int from) {
    const uint8_t code = node.m_aBoard[from];
    node.m_aBoard[from] = EMPTY;
    uint8_t found = 0;
    const bool takes = (KingDistance(SquareOf(file, rank), node.BlackKingSquare()) == 1 &&
                        !IsSquareAttackedByWhite(node, file, rank)) ||
                       FindBlackCapturer(node, file, rank, found);
    node.m_aBoard[from] = code;
    return takes;
}

bool IsMovedBlackPieceEnPrise(TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    const int s = node.m_LastMove.to;
    if (!parent || s >= 64 || node.m_LastMove.IsNull()) return false;
    const uint8_t moved = node.m_aBoard[s];
    if (moved == BK || !IsBlackPiece(moved)) return false;
    if (PieceValue(parent->m_aBoard[s]) >= PieceValue(moved)) return false;
    uint8_t takers[32];
    const uint8_t n = FindWhiteAttackersOfSquare(node, FileOf(s), RankOf(s), takers);
    if (n == 0) return false;
    for (uint8_t i = 0; i < n; ++i)
        if (PieceValue(node.m_aBoard[takers[i]]) < PieceValue(moved)) return true;
    uint8_t found = 0;
    if (n == 1 && node.m_aBoard[takers[0]] == WK)
        return !FindBlackAttacker(node, FileOf(s), RankOf(s), found);
    return !FindBlackCapturer(node, FileOf(s), RankOf(s), found);
}

bool CanWhiteCaptureBlackQueen(const TChessboard& node) {
    if (node.m_aPieceCounts[CNT_BQ] != 1) return false;
    int queen = 0;
    while (queen < 64 && node.m_aBoard[queen] != BQ)
        ++queen;
    const int from = node.m_LastMove.from;
    if (queen == 64 || from >= 64 || queen == from) return false;
    if (std::abs(FileOf(queen) - FileOf(from)) != std::abs(RankOf(queen) - RankOf(from))) return false;
    uint8_t found = 0;
    return CanWhiteCaptureOnSquare(node, FileOf(queen), RankOf(queen), found) != 0;
}

bool IsSquareAttackedByBlackAfterMove(TChessboard& node, int file, int rank, const TMove& move) {
    uint8_t saved[64];
    std::memcpy(saved, node.m_aBoard, 64);
    uint8_t* a = node.m_aBoard;
    const int from = move.from, to = move.to;
    const uint8_t piece = a[from];
    a[from] = EMPTY;
    if ((piece & KIND_MASK) == KING && std::abs(FileOf(to) - FileOf(from)) == 2) {
        const int rank0 = RankOf(from) * 8;
        const bool kingSide = FileOf(to) == 6;
        const int corner = rank0 + (kingSide ? 7 : 0), rookTo = rank0 + (kingSide ? 5 : 3);
        a[rookTo] = a[corner];
        a[corner] = EMPTY;
    }
    if ((piece & KIND_MASK) == PAWN && FileOf(to) != FileOf(from) && a[to] == EMPTY)
        a[SquareOf(FileOf(to), RankOf(from))] = EMPTY;
    a[to] = move.Kind() ? uint8_t((piece & COLOUR_MASK) | move.Kind()) : piece;
    const bool attacked = IsSquareAttackedByBlack2(node, file, rank) != 0;
    std::memcpy(node.m_aBoard, saved, 64);
    return attacked;
}

bool CanBlackCheckAfterMove(TChessboard& node, const TMove& move) {
    if (node.m_nPlies < 2) return false;
    TChessboard& child = ChildOnNextRecord(node);
    TMove played = move;
    if (node.WhiteToMove()) {
        if (!MakeWhiteMove(child, played)) return false;
        return BlackPieceCanGiveCheck(child);
    }
    const int8_t made = MakeBlackMove(child, played, 0);
    if (made == 0) return false;
    if (made < 0 || child.m_chWhiteCheck != -1) return true;
    TChessboard& pass = ChildOnNextRecord(child);
    MakeWhiteNullMove(pass);
    return BlackPieceCanGiveCheck(pass);
}

bool CanWhiteAnswerBlackMove(TChessboard&, const TMove&, SquareList23*, const SeaSnakeRecord&) {
    return true;
}

template <int Form>
bool TestWhiteKingPlacement(TChessboard& node, int file, int rank, const SeaSnakeRecord& route,
                            SquareList23& list, uint8_t mode, uint8_t* out) {
    const bool answer = TestBlackRepliesToKingPlacement(node, file, rank, route, list);
    if (mode == 0) return answer;
    if (answer && out) *out = 1;
    return false;
}

template bool TestWhiteKingPlacement<2>(TChessboard&, int, int, const SeaSnakeRecord&, SquareList23&, uint8_t,
                                        uint8_t*);
template bool TestWhiteKingPlacement<3>(TChessboard&, int, int, const SeaSnakeRecord&, SquareList23&, uint8_t,
                                        uint8_t*);
template bool TestWhiteKingPlacement<4>(TChessboard&, int, int, const SeaSnakeRecord&, SquareList23&, uint8_t,
                                        uint8_t*);
