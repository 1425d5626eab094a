#include "chess/predicates/checks/check_moves.h"

#include "chess/board/lines.h"
#include "chess/movegen/movegen_common.h"
#include "chess/queries/square_geometry.h"

using namespace movegen_detail;

namespace {

// Records in the order capture of the checker, push or double step, en
// passant. The taken pawn need not be lifted for the en-passant pin test: it
// stands beside the capturing pawn, so it never lies between that pawn and
// the king it checks.
template <bool CapturesOnly> uint8_t PawnMovesInCheck(const TChessboard& b, int file, int rank, TMove* list) {
    uint8_t n = 0;
    const int check = b.m_chWhiteCheck;
    if (check < 0 || check >= 64) return 0;
    const uint8_t* a = b.m_aBoard;
    const int from = rank * 8 + file, king = b.WhiteKingSquare();
    const int cf = check & 7, cr = check >> 3;
    auto free = [&](int to) { return !MoveExposesWhiteKing(b, file, rank, to & 7, to >> 3); };

    if (cr == rank + 1 && (cf == file - 1 || cf == file + 1) && free(check)) {
        if (rank == 6)
            PutPromotions(list, n, from, check);
        else
            Put(list, n, from, check);
    }
    if constexpr (!CapturesOnly) {
        if (IsLinePiece(a[check]) && a[from + 8] == 0) {
            if (IsSquareBetween(from + 8, king, check) && free(from + 8)) {
                if (rank == 6)
                    PutPromotions(list, n, from, from + 8);
                else
                    Put(list, n, from, from + 8);
            } else if (rank == 1 && a[from + 16] == 0 && IsSquareBetween(from + 16, king, check) &&
                       free(from + 16)) {
                Put(list, n, from, from + 16);
            }
        }
    }
    if (rank == 4 && cr == 4 && (cf == file - 1 || cf == file + 1) && a[check] == BP && b.m_pPrev &&
        b.m_LastMove.from == check + 16 && b.m_LastMove.to == check && free(check + 8))
        Put(list, n, from, check + 8);
    return n;
}

} // namespace

uint8_t GenerateWhitePawnMovesInCheck(const TChessboard& b, int file, int rank, TMove* list) {
    return PawnMovesInCheck<false>(b, file, rank, list);
}

uint8_t GenerateWhitePawnCapturesInCheck(const TChessboard& b, int file, int rank, TMove* list) {
    return PawnMovesInCheck<true>(b, file, rank, list);
}

bool IsDiscoveredCheckLineAtSquare(const TChessboard& b, int square) {
    return IsDiscoveredCheckLine(b, square & 7, square >> 3);
}
