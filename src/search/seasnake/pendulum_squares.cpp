#include "search/seasnake/pendulum_squares.h"

#include "chess/board/attacks.h"
#include "chess/board/nullmove.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "search/seasnake/detection_services.h" // AddSquareBounded

namespace {

// A white man other than those on the tied list attacks `target`, with the
// piece on `mover` lifted (board byte only).
bool IsAttackedByUntiedWhite(TChessboard& node, int target, int mover, const SquareList23& tied) {
    TRawSquareLift lift(node, mover);
    for (int s = 0; s < 64; ++s) {
        if (!IsWhitePiece(node.m_aBoard[s]) || tied.Contains(uint8_t(s))) continue;
        if (s != target && PieceAttacksSquare(node, target, s)) return true;
    }
    return false;
}

// The legal moves of the black piece on `square` to squares where it is not
// won: untouched by untied white men, or defended by Black.
template <class Visit> void ForEachSafePendulumStep(TChessboard& node, int square, const SquareList23& tied, Visit visit) {
    TMove moves[32];
    uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    n = n ? FilterLegalBlackMoves(node, moves, n) : 0;
    for (uint8_t i = 0; i < n; ++i) {
        const int to = moves[i].to;
        if (to > 63) continue;
        if (!IsAttackedByUntiedWhite(node, to, square, tied) ||
            IsSquareAttackedByBlackWithout(node, FileOf(to), RankOf(to), square))
            visit(to);
    }
}

// White, to move or after a black pass, mates within three plies.
bool WhiteMatesWithinThreePliesForPendulum(TChessboard& node) {
    if (!node.m_pSearchData || node.m_nPlies == 0) return false;
    TChessboard* white = &node;
    if (!node.WhiteToMove()) {
        if (node.m_chBlackCheck != -1) return false;
        TChessboard& passed = ChildOnNextRecord(node);
        if (!MakeBlackNullMove(passed)) return false;
        white = &passed;
    }
    return FindMateWithinThreePlies(*white) != 0;
}

// The empty (or white-king) square not attacked by Black and accepted by
// `fits`, nearest to the white king, first in square order among equals.
template <class Fits> uint8_t NearestSafeSquareToWhiteKing(TChessboard& node, Fits fits) {
    const int king = node.WhiteKingSquare();
    uint8_t best = NO_SQUARE;
    int bestDistance = 99;
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != EMPTY && s != king) continue;
        if (!fits(s) || IsSquareAttackedByBlack(node, FileOf(s), RankOf(s))) continue;
        const int d = KingDistance(s, king);
        if (d < bestDistance) bestDistance = d, best = uint8_t(s);
    }
    return best;
}

} // namespace

bool ListBishopPendulumSquares(TChessboard& node, int file, int rank, SquareList23& squares,
                               const SquareList23& tied, uint8_t*, SquareList23&, const SquareList64&) {
    const int square = SquareOf(file, rank);
    AddSquareBounded(squares, uint8_t(square));
    ForEachSafePendulumStep(node, square, tied, [&](int to) { AddSquareBounded(squares, uint8_t(to)); });
    const uint32_t heuristics = node.m_nHeuristics, key = node.m_nSubproblemKey;
    node.m_nHeuristics = 0;
    node.m_nSubproblemKey = 0;
    const bool mates = WhiteMatesWithinThreePliesForPendulum(node);
    node.m_nHeuristics = heuristics;
    node.m_nSubproblemKey = key;
    return !mates;
}

uint8_t FindPendulumPartner(TChessboard& node, int pendulum2, const SquareList23& tied,
                            const SquareList23& captureMate) {
    if (pendulum2 < 0 || pendulum2 > 63 || !IsBlackPiece(node.m_aBoard[pendulum2]) ||
        node.m_aBoard[pendulum2] == BK || node.m_aBoard[pendulum2] == BP)
        return NO_SQUARE;
    uint8_t partner = NO_SQUARE;
    int found = 0;
    ForEachSafePendulumStep(node, pendulum2, tied, [&](int to) {
        if (captureMate.Contains(uint8_t(to))) return;
        partner = uint8_t(to);
        ++found;
    });
    return found == 1 ? partner : uint8_t(NO_SQUARE);
}

uint8_t FindApproachSquareByPawns(TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_BP]) return NO_SQUARE;
    return NearestSafeSquareToWhiteKing(node, [&](int s) {
        for (int p = 0; p < 64; ++p) {
            if (node.m_aBoard[p] != BP || KingDistance(s, p) != 1) continue;
            if (!IsSquareAttackedByBlack(node, FileOf(p), RankOf(p))) return true;
        }
        return false;
    });
}

uint8_t FindApproachSquareByPieces(TChessboard& node, const SeaSnakeRecord& record) {
    const uint8_t a = record.m_chPendulumSquare2, b = record.m_chPendulumSquare1;
    if (a > 63 && b > 63) return NO_SQUARE;
    return NearestSafeSquareToWhiteKing(node, [&](int s) {
        return (a < 64 && KingDistance(s, a) == 1) || (b < 64 && KingDistance(s, b) == 1);
    });
}
