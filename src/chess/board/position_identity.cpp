#include "chess/board/position_identity.h"

#include "chess/board/castling.h"

namespace {

// The node's last move was a double step of the side that is not to move,
// and a pawn of the side to move stands beside its target, while the side to
// move is not in check or is in check by that very pawn.
bool EnPassantPossible(const TChessboard& node) {
    const TMove& m = node.m_LastMove;
    const bool white = node.WhiteToMove();
    const int t = m.to;
    if (white) {
        if (m.from != t + 16 || t < 32 || t > 39 || node.m_aBoard[t] != BP) return false;
        if (node.m_chWhiteCheck != -1 && node.m_chWhiteCheck != t) return false;
    } else {
        if (m.to != m.from + 16 || t < 24 || t > 31 || node.m_aBoard[t] != WP) return false;
        if (node.m_chBlackCheck != -1 && node.m_chBlackCheck != t) return false;
    }
    const uint8_t own = white ? WP : BP;
    const int file = t & 7;
    return (file > 0 && node.m_aBoard[t - 1] == own) || (file < 7 && node.m_aBoard[t + 1] == own);
}

// The board suggests a right per rook in a corner next to the home king; the
// rights kept count the same rooks only when the root had them there and no
// move of the line landed on the king's or the rook's square.
bool CastlingMasksAgree(const TChessboard& node, int king, uint8_t kingCode, uint8_t rookCode) {
    if (node.m_aBoard[king] != kingCode) return true;
    const int queenCorner = king - 4, kingCorner = king + 3;
    const bool a = node.m_aBoard[queenCorner] == rookCode, h = node.m_aBoard[kingCorner] == rookCode;
    if (!a && !h) return true;
    const int boardMask = (a ? 2 : 0) + (h ? 1 : 0);
    const int kept = (a && CastlingRightKept(node, king, queenCorner) ? 2 : 0) +
                     (h && CastlingRightKept(node, king, kingCorner) ? 1 : 0);
    return boardMask == kept;
}

} // namespace

bool IsPositionDeterminedByBoard(const TChessboard& node) {
    if (node.m_pPrev && EnPassantPossible(node)) return false;
    return CastlingMasksAgree(node, 4, WK, WR) && CastlingMasksAgree(node, 60, BK, BR);
}
