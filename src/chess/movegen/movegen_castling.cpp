// Castling as the generators write it: only when fully legal.
#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/movegen/movegen_common.h"

namespace movegen_detail {

template <bool White> uint8_t AppendCastlings(const TChessboard& b, TMove* list, uint8_t n) {
    const int king = White ? 4 : 60;
    const uint8_t rook = White ? WR : BR;
    const int8_t check = White ? b.m_chWhiteCheck : b.m_chBlackCheck;
    const uint8_t* a = b.m_aBoard;
    uint64_t occupied = 0;
    bool occupiedRead = false;
    auto attacked = [&](int square) {
        if (!occupiedRead) occupied = board_geometry::OccupiedSquares(a), occupiedRead = true;
        if constexpr (White)
            return IsSquareAttackedByBlack(b, occupied, square & 7, square >> 3) != 0;
        else
            return IsAttackedByWhite(b, occupied, square & 7, square >> 3) != 0;
    };
    // King side: f and g empty, the rook on h; the king passes f and lands on g.
    if (a[king + 3] == rook && a[king + 1] == 0 && a[king + 2] == 0 && check < 0 &&
        CastlingRightKept(b, king, king + 3) && !attacked(king + 1) && !attacked(king + 2))
        Put(list, n, king, king + 2);
    // Queen side: d, c and b empty, the rook on a; d and c must be safe, b need not be.
    if (a[king - 4] == rook && a[king - 1] == 0 && a[king - 2] == 0 && a[king - 3] == 0 && check < 0 &&
        CastlingRightKept(b, king, king - 4) && !attacked(king - 1) && !attacked(king - 2))
        Put(list, n, king, king - 2);
    return n;
}

template uint8_t AppendCastlings<true>(const TChessboard&, TMove*, uint8_t);
template uint8_t AppendCastlings<false>(const TChessboard&, TMove*, uint8_t);

} // namespace movegen_detail
