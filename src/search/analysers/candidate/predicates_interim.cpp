#include "search/analysers/candidate/predicates_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "search/analysers/candidate/safe_white_move.h"
#include "search/findmate/findmate_services_interim.h"

bool DoesBlackMoveLetWhitePawnPromote(TChessboard& node, const TMove& move, int pawn) {
    TMovedPiece played(node, move.from, move.to, move.Kind());
    const uint8_t* a = node.m_aBoard;
    if (pawn < 48 || pawn > 55 || a[pawn] != WP) return false;
    const int f = FileOf(pawn);
    for (int side : {0, -1, 1}) {
        if (f + side < 0 || f + side > 7) continue;
        const int t = pawn + 8 + side;
        if (side == 0 ? a[t] != EMPTY : (!IsBlackPiece(a[t]) || a[t] == BK)) continue;
        if (MoveExposesWhiteKing(node, f, 6, FileOf(t), 7)) continue;
        TLiftedPiece lifted(node, pawn);
        uint8_t capturer;
        if (FindBlackCapturer(node, FileOf(t), 7, capturer)) continue;
        if (KingDistance(t, node.BlackKingSquare()) > 1 || IsAttackedByWhite(node, FileOf(t), 7)) return true;
    }
    return false;
}
