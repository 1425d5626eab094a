#include "chess/predicates/cut_rule_predicates.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/mate_in_one.h"

namespace {

bool OnBorderRing(int f, int r) {
    return f == 0 || f == 7 || r == 0 || r == 7;
}

} // namespace

bool HasMoreBlackKingFlightSquares(TChessboard& node, int n) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    TLiftedPiece king(node, SquareOf(kf, kr));
    int count = 0;
    bool borderCounted = false;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            if (IsBlackPiece(node.m_aBoard[SquareOf(f, r)]) || IsAttackedByWhite(node, f, r)) continue;
            if (OnBorderRing(f, r)) {
                if (borderCounted) continue;
                borderCounted = true;
            }
            if (++count > n) return true;
        }
    return false;
}

uint8_t HasBlackKingStepIntoCentre(TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    TLiftedPiece king(node, SquareOf(kf, kr));
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || f < 2 || f > 5 || r < 2 || r > 5) continue;
            if (!IsSquareAttackedByWhite(node, f, r)) return 1;
        }
    return 0;
}

bool IsMovedWhitePieceEnPrise(const TChessboard& node) {
    if (!node.m_pPrev) return false;
    const int s = node.m_LastMove.to, f = FileOf(s), r = RankOf(s);
    const uint8_t piece = node.m_aBoard[s];
    if ((piece & KIND_MASK) == KING) return false;
    const int value = PieceValue(piece);
    if (PieceValue(node.m_pPrev->m_aBoard[s]) > value) return false;
    uint8_t capturers[kMaxMenPerSide + 1];
    int n = ListBlackCapturersOfSquare(node, f, r, capturers);
    const bool kingNext = KingDistance(s, node.BlackKingSquare()) == 1;
    const bool kingTakes = kingNext && !IsAttackedByWhite(node, f, r);
    if (n == 0 && !kingTakes) return false;
    for (int i = 0; i < n; ++i)
        if (PieceValue(node.m_aBoard[capturers[i] & FOUND_SQUARE_MASK]) < value) return true;
    uint8_t out = 0;
    if (n + (kingTakes ? 1 : 0) == 1) {
        if (KingDistance(s, node.WhiteKingSquare()) == 1) return false;
        if (kingTakes) return FindWhiteCapturer(node, f, r, out) == 0;
    }
    return CanWhiteCaptureOnSquare(node, f, r, out) == 0;
}

bool MoveListContains(const uint8_t* list, const TMove& move) {
    if (!list) return false;
    const uint8_t count = list[1];
    for (uint8_t i = 0; i < count; ++i) {
        TMove m;
        std::memcpy(&m, list + 4 + 4 * size_t(i), sizeof m);
        if (IsSameMove(m, move)) return true;
    }
    return false;
}

bool MoveVectorContains(const std::vector<TMove>& moves, int from, int to, uint8_t promo) {
    const TMove wanted = MakeMove4(from, to, promo);
    for (const TMove& m : moves)
        if (IsSameMove(m, wanted)) return true;
    return false;
}

uint8_t CountBlackKingMoves(TChessboard&, int, int) {
    return 0;
}
uint8_t CountBlackKingMovesHalvingEdges(TChessboard&, int, int) {
    return 0;
}
bool HasDefendedBlackNeighbour(TChessboard&) {
    return false;
}
bool IsPromotedBlackPiece(const TChessboard&, int) {
    return false;
}
