#include "chess/predicates/catalogue_interim.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/queries/reach_tests.h"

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
    const bool takes =
        (KingDistance(SquareOf(file, rank), node.BlackKingSquare()) == 1 && !IsSquareAttackedByWhite(node, file, rank)) ||
        FindBlackCapturer(node, file, rank, found);
    node.m_aBoard[from] = code;
    return takes;
}
