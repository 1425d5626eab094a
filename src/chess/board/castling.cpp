#include "chess/board/castling.h"

#include "chess/board/search_data.h"

namespace {

constexpr int E1 = 4, A1 = 0, H1 = 7, E8 = 60, A8 = 56, H8 = 63;


// One walk up the chain: bit k of the result is set when a chain move ended on
// square k of the six castling squares.
uint8_t ChainEndings(const TChessboard& node) {
    static constexpr uint8_t kSquares[6] = {E1, A1, H1, E8, A8, H8};
    uint8_t endings = 0;
    for (const TChessboard* n = &node; n->m_pPrev; n = n->m_pPrev)
        for (int k = 0; k < 6; ++k)
            if (n->m_LastMove.to == kSquares[k]) endings |= uint8_t(1u << k);
    return endings;
}

} // namespace

const TChessboard* RootNodeOf(const TChessboard& node) {
    if (node.m_pSearchData && node.m_pSearchData->m_pRootBoard) return node.m_pSearchData->m_pRootBoard;
    const TChessboard* top = &node;
    while (top->m_pPrev) top = top->m_pPrev;
    return top;
}

bool ChainMoveEndedOn(const TChessboard& node, int square) {
    for (const TChessboard* n = &node; n->m_pPrev; n = n->m_pPrev)
        if (n->m_LastMove.to == square) return true;
    return false;
}

bool CastlingRightKept(const TChessboard& node, int kingSquare, int corner) {
    const uint8_t wanted = corner == kingSquare + 3 ? 1 : corner == kingSquare - 4 ? 2 : 0;
    return CastlingCornersKept(node, kingSquare, wanted) != 0;
}

uint8_t CastlingCornersKept(const TChessboard& node, int kingSquare, uint8_t wanted) {
    const TChessboard* root = RootNodeOf(node);
    const uint8_t rook = kingSquare == E1 ? WR : BR;
    if (!wanted || root->m_aBoard[kingSquare] != node.m_aBoard[kingSquare]) return 0;
    const int kingCorner = kingSquare + 3, queenCorner = kingSquare - 4;
    uint8_t kept = wanted & uint8_t((root->m_aBoard[kingCorner] == rook ? 1 : 0) | (root->m_aBoard[queenCorner] == rook ? 2 : 0));
    for (const TChessboard* n = &node; kept && n->m_pPrev; n = n->m_pPrev) {
        const int to = n->m_LastMove.to;
        if (to == kingSquare) return 0;
        if (to == kingCorner) kept &= uint8_t(~1u);
        else if (to == queenCorner) kept &= uint8_t(~2u);
    }
    return kept;
}

uint8_t CastlingRights(const TChessboard& node) {
    const uint8_t* a = node.m_aBoard;
    bool white = a[E1] == WK && (a[A1] == WR || a[H1] == WR);
    bool black = a[E8] == BK && (a[A8] == BR || a[H8] == BR);
    if (!white && !black) return 0;
    const TChessboard* root = RootNodeOf(node);
    const uint8_t* r = root->m_aBoard;
    uint8_t endings = ChainEndings(node);
    auto ended = [&](int k) { return (endings >> k) & 1; };
    uint8_t rights = 0;
    if (white && r[E1] == WK && !ended(0)) {
        if (a[A1] == WR && r[A1] == WR && !ended(1)) rights |= CASTLE_WHITE_QUEENSIDE;
        if (a[H1] == WR && r[H1] == WR && !ended(2)) rights |= CASTLE_WHITE_KINGSIDE;
    }
    if (black && r[E8] == BK && !ended(3)) {
        if (a[A8] == BR && r[A8] == BR && !ended(4)) rights |= CASTLE_BLACK_QUEENSIDE;
        if (a[H8] == BR && r[H8] == BR && !ended(5)) rights |= CASTLE_BLACK_KINGSIDE;
    }
    return rights;
}

uint8_t DoubleStepPassedSquare(const TChessboard& node) {
    if (!node.m_pPrev) return NO_SQUARE;
    const TMove& m = node.m_LastMove;
    if (m.to > 63 || (m.from & 7) != (m.to & 7)) return NO_SQUARE;
    if (node.WhiteToMove()) { // Black has just moved
        if (RankOf(m.from) == 6 && RankOf(m.to) == 4 && IsBlackPawnCode(node.m_aBoard[m.to])) return uint8_t(m.to + 8);
    } else if (RankOf(m.from) == 1 && RankOf(m.to) == 3 && node.m_aBoard[m.to] == WP) {
        return uint8_t(m.to - 8);
    }
    return NO_SQUARE;
}

bool HasNoCastlingOrEnPassant(const TChessboard& b) {
    if (b.m_nColorPlay & 3) return false;
    if (CastlingRights(b)) return false;
    if (!b.m_pPrev) return true;
    const TMove& m = b.m_LastMove;
    if (m.to > 63) return true;
    const uint8_t* a = b.m_aBoard;
    int to = m.to, file = to & 7;
    if (b.WhiteToMove()) {
        if (RankOf(to) == 4 && m.from == to + 16 && IsBlackPawnCode(a[to]) &&
            (b.m_chWhiteCheck == -1 || b.m_chWhiteCheck == to) &&
            ((file > 0 && a[to - 1] == WP) || (file < 7 && a[to + 1] == WP)))
            return false;
    } else if (RankOf(to) == 3 && m.from + 16 == to && a[to] == WP &&
               (b.m_chBlackCheck == -1 || b.m_chBlackCheck == to) &&
               ((file > 0 && IsBlackPawnCode(a[to - 1])) || (file < 7 && IsBlackPawnCode(a[to + 1])))) {
        return false;
    }
    return true;
}

namespace {

// The node's last move was a double step of the side that is not to move,
// and a pawn of the side to move stands beside its target, while the side to
// move is not in check or is in check by that very pawn.
bool EnPassantCaptureOpen(const TChessboard& node) {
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
    // A black pawn marked as blocked takes en passant like any other: the
    // exact-code reading would call the board alone the whole position here.
    auto own = [&](int s) { return white ? node.m_aBoard[s] == WP : IsBlackPawnCode(node.m_aBoard[s]); };
    const int file = t & 7;
    return (file > 0 && own(t - 1)) || (file < 7 && own(t + 1));
}

// The board suggests a right per rook in a corner next to the home king; the
// rights kept count the same rooks only when the root had them there and no
// move of the line landed on the king's or the rook's square.
bool BoardCastlingMasksAgree(const TChessboard& node, int king, uint8_t kingCode, uint8_t rookCode) {
    if (node.m_aBoard[king] != kingCode) return true;
    const int queenCorner = king - 4, kingCorner = king + 3;
    const bool a = node.m_aBoard[queenCorner] == rookCode, h = node.m_aBoard[kingCorner] == rookCode;
    if (!a && !h) return true;
    const int boardMask = (a ? 2 : 0) + (h ? 1 : 0);
    return boardMask == CastlingCornersKept(node, king, uint8_t(boardMask));
}

} // namespace

bool IsPositionDeterminedByBoard(const TChessboard& node) {
    // The top of a chain is the position as given: its squares are all there is.
    if (!node.m_pPrev) return true;
    if (EnPassantCaptureOpen(node)) return false;
    return BoardCastlingMasksAgree(node, 4, WK, WR) && BoardCastlingMasksAgree(node, 60, BK, BR);
}
