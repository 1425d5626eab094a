#include "search/findmate/findmate_services_interim.h"

#include "chess/predicates/pawns/unstoppable_pawns.h"

uint8_t FindMobileBlackPawn(const TChessboard& node) {
    for (int s = 8; s < 32; ++s)
        if ((node.m_aBoard[s] & ~BLOCKED_PAWN_MARK) == BP && CanBlackPawnMoveFrom(node, s)) return uint8_t(s);
    return NO_SQUARE;
}
