#include "chess/predicates/boardtests_interim.h"

#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/queries/square_finders.h"

bool CanWhitePawnPromoteNow(const TChessboard& cb) {
    TChessboard& b = const_cast<TChessboard&>(cb); // a pawn is lifted for the probe and put back
    const uint8_t* a = b.m_aBoard;
    const int check = b.m_chWhiteCheck, king = b.BlackKingSquare();
    for (int from = 48; from < 56; ++from) {
        if (a[from] != WP) continue;
        int f = from & 7;
        for (int side : {0, -1, 1}) {
            if (f + side < 0 || f + side > 7) continue;
            int to = from + 8 + side;
            if (side == 0 ? a[to] != 0 : (!IsBlackPiece(a[to]) || a[to] == BK)) continue;
            if (check != -1 && check != to) continue;
            if (MoveExposesWhiteKing(b, f, 6, to & 7, 7)) continue;
            TLiftedPiece pawn(b, from);
            uint8_t found;
            if (FindBlackCapturer(b, to & 7, 7, found)) continue;
            if (KingDistance(to, king) <= 1 && !FindWhiteAttacker(b, to & 7, 7, found)) continue;
            return true;
        }
    }
    return false;
}

uint8_t AddCheckingAndThreatMoves(TChessboard& b, uint8_t count, TMove* list) {
    TMove moves[248];
    const int n = GenerateMovesOfSideToMove(b, moves);
    for (int i = 0; i < n && count < 248; ++i) {
        bool listed = false;
        for (int j = 0; j < count && !listed; ++j)
            listed = IsSameMove(list[j], moves[i]);
        if (listed) continue;
        TChessboard* child = &ChildOnNextRecord(b);
        TMove move = moves[i];
        if (MakeWhiteMove(*child, move) && child->m_chBlackCheck != -1) list[count++] = moves[i];
    }
    return count;
}

uint8_t FindWhitePieceCoveringSquare(const TChessboard& node, int file, int rank, uint8_t& out) {
    if (KingDistance(node.WhiteKingSquare(), SquareOf(file, rank)) == 1) {
        out = uint8_t(node.WhiteKingSquare());
        return 1;
    }
    uint8_t found[16];
    if (!FindPiecesReachingSquare(node, file, rank, found)) return 0;
    out = found[0];
    return 1;
}

uint8_t FindBlackPieceCoveringSquare(const TChessboard& node, int file, int rank, uint8_t& out) {
    if (KingDistance(node.BlackKingSquare(), SquareOf(file, rank)) == 1) {
        out = uint8_t(node.BlackKingSquare());
        return 1;
    }
    return FindBlackCapturer(node, file, rank, out);
}

uint8_t ListBlackPiecesCoveringSquare(const TChessboard& node, int file, int rank, uint8_t* out) {
    return ListBlackAttackersOfSquare2(node, file, rank, out);
}

uint8_t IsBlackMovePossible(TChessboard& node, int from, int to, int) {
    if (!IsBlackPiece(node.m_aBoard[from])) return 0;
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, from, moves);
    uint8_t kept = 0;
    for (uint8_t i = 0; i < n; ++i)
        if (moves[i].to == to) moves[kept++] = moves[i];
    return FilterLegalBlackMoves(node, moves, kept) != 0;
}

uint8_t ListWhiteMovesStoppingStep(TChessboard&, int, int, int, int, TMove* out) {
    out[0] = TMove{0, 0, 0, 0};
    return 1;
}
