#include "chess/predicates/mobility/black_unit_mobility.h"

#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"

namespace {

// The unit on the square has a move that escapes on material or that gives no
// check and leaves White no mate in one.
bool HasSafeMove(TChessboard& node, int square) {
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        const int8_t made = MakeBlackMove(child, moves[i], 0);
        if (made == 0) continue;
        if (made < 0) return true;
        if (child.m_chWhiteCheck == -1 && !IsMateInOne(child)) return true;
    }
    return false;
}

} // namespace

uint8_t CountBlackPiecesWithSafeMove(TChessboard& node) {
    // Below two plies the pass and Black's move would run past the last stack record.
    if (node.m_nPlies < 2) return 0;
    if (node.WhiteToMove()) {
        TChessboard& passed = ChildOnNextRecord(node);
        MakeWhiteNullMove(passed);
        return CountBlackPiecesWithSafeMove(passed);
    }
    const TChessboard* parent = node.m_pPrev;
    const int checker = parent && node.m_LastMove.IsNull() && parent->m_chWhiteCheck >= 0 &&
                                parent->m_chWhiteCheck < 64
                            ? parent->m_chWhiteCheck
                            : -1;
    uint8_t count = 0;
    for (int s = 0; s < 64 && count < 2; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code)) continue;
        // The unit that checked before the pass counts whatever it is, a pawn too.
        if (s == checker || ((code & KIND_MASK) != PAWN && HasSafeMove(node, s))) ++count;
    }
    return count;
}

bool IsPawnPathBlocked(const TChessboard& board, int file, int rank) {
    if (rank == 0) return false;
    for (int k = rank - 1; k >= 0; --k) {
        for (int side = -1; side <= 1; side += 2) {
            const int f = file + side;
            if (f < 0 || f > 7) continue;
            const uint8_t code = board.At(f, k);
            if (IsWhitePiece(code) && code != WK && !IsPawnPathBlocked(board, f, k)) return false;
        }
        const uint8_t code = board.At(file, k);
        if ((IsBlackPiece(code) && code != BK) || code == WK) return true;
    }
    return false;
}
