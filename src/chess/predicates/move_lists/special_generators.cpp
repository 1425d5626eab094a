#include "chess/predicates/move_lists/special_generators.h"

#include "chess/board/lines.h"
#include "chess/movegen/movegen_common.h"
#include "chess/queries/square_geometry.h"

using namespace movegen_detail;

uint8_t GenerateWhitePawnQueenPromotions(const TChessboard& b, TMove* out, int s) {
    const uint8_t* a = b.m_aBoard;
    const int check = b.m_chWhiteCheck, file = s & 7, rank = s >> 3;
    uint8_t n = 0;
    const int ahead = s + 8;
    if (!a[ahead] && (check < 0 || (check < 64 && IsSquareBetween(ahead, b.WhiteKingSquare(), check))) &&
        !MoveExposesWhiteKing(b, file, rank, file, rank + 1))
        Put(out, n, s, ahead, PROMO_QUEEN);
    for (int side : {-1, 1}) {
        const int f = file + side, t = ahead + side;
        if (f < 0 || f > 7 || !IsBlackPiece(a[t])) continue;
        if (check >= 0 && check != t) continue;
        if (!MoveExposesWhiteKing(b, file, rank, f, rank + 1)) Put(out, n, s, t, PROMO_QUEEN);
    }
    return n;
}
