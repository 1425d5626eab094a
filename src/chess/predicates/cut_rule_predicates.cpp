#include "chess/predicates/cut_rule_predicates.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/queries/square_finders.h"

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

namespace {

// The side that did not move can simply win the piece that did: the rules
// both colours share once the takers of the square are listed.
template <bool WhiteMoved> bool IsMovedPieceEnPrise(const TChessboard& node) {
    if (!node.m_pPrev) return false;
    const int s = node.m_LastMove.to, f = FileOf(s), r = RankOf(s);
    const uint8_t piece = node.m_aBoard[s];
    if ((piece & KIND_MASK) == KING) return false;
    const int value = PieceValue(piece), taken = PieceValue(node.m_pPrev->m_aBoard[s]);
    // A capture of something worth more never counts; for Black an even trade neither.
    if (WhiteMoved ? taken > value : taken >= value) return false;
    uint8_t takers[kMaxMenPerSide + 1];
    const uint8_t n = WhiteMoved ? FindBlackCapturersOfSquare(node, f, r, takers)
                                 : FindWhiteAttackersOfSquare(node, f, r, takers);
    if (n == 0) return false;
    for (uint8_t i = 0; i < n; ++i)
        if (PieceValue(node.m_aBoard[takers[i] & FOUND_SQUARE_MASK]) < value) return true;
    uint8_t out = 0;
    if (WhiteMoved) {
        if (n == 1) {
            if (KingDistance(s, node.WhiteKingSquare()) == 1) return false;
            if (node.m_aBoard[takers[0]] == BK) return FindWhiteCapturer(node, f, r, out) == 0;
        }
        return CanWhiteCaptureOnSquare(node, f, r, out) == 0;
    }
    // Black's king does not defend here; a lone white king as taker needs no
    // black attacker at all (a pinned one counts).
    if (n == 1 && node.m_aBoard[takers[0]] == WK) return FindBlackAttacker(node, f, r, out) == 0;
    return FindBlackCapturer(node, f, r, out) == 0;
}

} // namespace

bool IsMovedWhitePieceEnPrise(const TChessboard& node) {
    return IsMovedPieceEnPrise<true>(node);
}

bool IsMovedBlackPieceEnPrise(const TChessboard& node) {
    return IsMovedPieceEnPrise<false>(node);
}

bool HasSafeWhitePromotion(TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WP]) return false;
    const int bk = node.BlackKingSquare();
    for (int s = 48; s < 56; ++s) {
        if (node.m_aBoard[s] != WP) continue;
        const int f = FileOf(s);
        TLiftedPiece pawn(node, s);
        auto safe = [&](int t) {
            return KingDistance(t, bk) > 1 && !IsSquareAttackedByBlack2(node, FileOf(t), 7);
        };
        if (!node.m_aBoard[s + 8] && safe(s + 8)) return true;
        if (f > 0 && IsBlackPiece(node.m_aBoard[s + 7]) && safe(s + 7)) return true;
        if (f < 7 && IsBlackPiece(node.m_aBoard[s + 9]) && safe(s + 9)) return true;
    }
    return false;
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
