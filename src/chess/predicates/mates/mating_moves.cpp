#include "chess/predicates/mates/mating_moves.h"

#include "chess/board/check_state.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"

namespace {

// Line kinds a quiet check of the piece can uncover behind its from-square.
enum UncoverKinds { kDiagonalOnly, kOrthogonalOnly, kEither };

// The move, made in the child slot with the restricted move-maker (or with
// the search's own move-maker, filters of the special heuristics included),
// checks and leaves Black no legal move; with Store the move as made goes to
// m_MatingMove.
template <bool Store, bool SearchMoveMaker = false> bool MakesMate(TChessboard& node, int from, int to, int kind) {
    TChessboard& child = ChildOnNextRecord(node);
    TMove move = MakeMove4(from, to, kind);
    const uint8_t made = SearchMoveMaker ? MakeWhiteMove(child, move) : MakeMoveWithRestrictions(child, move);
    bool mate = made && child.m_chBlackCheck >= 0 && !BlackHasLegalMove(child);
    if (Store && mate) node.m_pSearchData->m_MatingMove = move;
    return mate;
}

// A quiet check is judged in place on the node; a capture by MakesMate.
template <UncoverKinds Uncovers, bool Store>
bool QuietCheckMates(TChessboard& b, int ff, int fr, int tf, int tr, bool mayUncover) {
    int from = fr * 8 + ff, to = tr * 8 + tf;
    if (b.m_aBoard[to]) return MakesMate<Store>(b, from, to, 0);
    if (MoveExposesWhiteKing(b, ff, fr, tf, tr)) return false;
    uint8_t code = b.m_aBoard[from];
    int base = code == WR ? SLOT_R0 : code == WB ? SLOT_B0 : SLOT_N0;
    uint8_t* slots = b.m_aWhitePieceSquares;
    int slot = slots[base] == from ? base : base + 1;
    uint8_t savedSlot = slots[slot];
    b.m_aBoard[from] = 0;
    b.m_aBoard[to] = code;
    slots[slot] = uint8_t(to);
    const uint8_t* n = b.m_aPieceCounts;
    bool orth = mayUncover && Uncovers != kDiagonalOnly && (n[CNT_WR] | n[CNT_WQ]);
    bool diag = mayUncover && Uncovers != kOrthogonalOnly && (n[CNT_WB] | n[CNT_WQ]);
    int uncovered = check_state_detail::LinePieceThrough(b.m_aBoard, b.BlackKingSquare(), from, 0x48, 0x44,
                                                         orth, diag, to);
    b.m_chBlackCheck = int8_t(uncovered >= 0 ? 64 : to);
    bool mate = !BlackHasLegalMove(b);
    b.m_chBlackCheck = -1;
    slots[slot] = savedSlot;
    b.m_aBoard[to] = 0;
    b.m_aBoard[from] = code;
    if (Store && mate) {
        TMove& found = b.m_pSearchData->m_MatingMove;
        found.from = uint8_t(from);
        found.to = uint8_t(to);
        found.promo = 0;
    }
    return mate;
}

// A quiet queen move, judged in place on the node as the restricted
// move-maker plays it: the queen's slot follows it, the lines through the
// square it leaves must not expose the white king, and the check state is
// the move-maker's. A capture, one-colour play, a node without plies and
// White in check take the move-maker's path.
template <bool Store> bool QueenMoveMates(TChessboard& b, int from, int to) {
    uint8_t* a = b.m_aBoard;
    if (a[to] || (b.m_nColorPlay & 3) || b.m_nPlies == 0 || b.m_chWhiteCheck >= 0)
        return MakesMate<Store>(b, from, to, 0);
    uint8_t* slots = b.m_aWhitePieceSquares;
    const uint8_t savedSlot = slots[SLOT_Q];
    const int8_t savedCheck = b.m_chBlackCheck;
    a[from] = 0;
    a[to] = WQ;
    slots[SLOT_Q] = uint8_t(to);
    const uint8_t* n = b.m_aPieceCounts;
    const bool exposed = check_state_detail::LinePieceThrough(a, b.WhiteKingSquare(), from, 0x88, 0x84,
                                                              (n[CNT_BR] | n[CNT_BQ]) != 0,
                                                              (n[CNT_BB] | n[CNT_BQ]) != 0, -1) >= 0;
    bool mate = false;
    if (!exposed) {
        b.m_chBlackCheck = CheckStateAfterMove<true>(b, from, to, false);
        mate = b.m_chBlackCheck >= 0 && !BlackHasLegalMove(b);
    }
    b.m_chBlackCheck = savedCheck;
    slots[SLOT_Q] = savedSlot;
    a[to] = 0;
    a[from] = WQ;
    if (Store && mate) b.m_pSearchData->m_MatingMove = MakeMove4(from, to);
    return mate;
}

} // namespace

bool IsMatingQueenMove(TChessboard& node, int from, int to) {
    return QueenMoveMates<false>(node, from, to);
}

bool StoreIfMatingQueenMove(TChessboard& node, int from, int to) {
    return QueenMoveMates<true>(node, from, to);
}

bool IsMatingMove(TChessboard& node, int from, int to, int kind) {
    return MakesMate<false>(node, from, to, kind);
}

bool IsMatingMove(TChessboard& node, int from, int to) {
    return IsMatingMove(node, from, to, 0);
}

bool IsMatingMove(TChessboard& node, int ff, int fr, int tf, int tr) {
    return IsMatingMove(node, fr * 8 + ff, tr * 8 + tf, 0);
}

bool IsMatingRookCheck(TChessboard& node, int ff, int fr, int tf, int tr, bool mayUncover) {
    return QuietCheckMates<kDiagonalOnly, false>(node, ff, fr, tf, tr, mayUncover);
}

bool IsMatingBishopCheck(TChessboard& node, int ff, int fr, int tf, int tr, bool mayUncover) {
    return QuietCheckMates<kOrthogonalOnly, false>(node, ff, fr, tf, tr, mayUncover);
}

bool IsMatingKnightCheck(TChessboard& node, int ff, int fr, int tf, int tr, bool mayUncover) {
    return QuietCheckMates<kEither, false>(node, ff, fr, tf, tr, mayUncover);
}

bool IsMatingCastling(TChessboard& node, int target) {
    return IsMatingMove(node, 4, target, 0);
}

bool IsMatingWhiteMove(TChessboard& node, int from, int to, int kind) {
    return MakesMate<false, true>(node, from, to, kind);
}

bool IsCheckmatingMove(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank) {
    return IsMatingWhiteMove(node, SquareOf(fromFile, fromRank), SquareOf(toFile, toRank), 0);
}

bool StoreIfMatingMove(TChessboard& node, int from, int to, int kind) {
    return MakesMate<true>(node, from, to, kind);
}

bool StoreIfMatingMove(TChessboard& node, int ff, int fr, int tf, int tr) {
    return MakesMate<true>(node, fr * 8 + ff, tr * 8 + tf, 0);
}

bool StoreIfMatingRookMove(TChessboard& node, int ff, int fr, int tf, int tr, bool mayUncover) {
    return QuietCheckMates<kDiagonalOnly, true>(node, ff, fr, tf, tr, mayUncover);
}

bool StoreIfMatingBishopMove(TChessboard& node, int ff, int fr, int tf, int tr, bool mayUncover) {
    return QuietCheckMates<kOrthogonalOnly, true>(node, ff, fr, tf, tr, mayUncover);
}

bool StoreIfMatingKnightMove(TChessboard& node, int ff, int fr, int tf, int tr, bool mayUncover) {
    return QuietCheckMates<kEither, true>(node, ff, fr, tf, tr, mayUncover);
}
