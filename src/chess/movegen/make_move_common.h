// Small pieces the two move-makers share.
#pragma once
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "chess/board/board.h"
#include "chess/board/castling.h"
#include "chess/board/check_state.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move_material.h"

namespace make_move_detail {

constexpr std::array<int8_t, 32> BuildCountIndexByKind(bool white) {
    std::array<int8_t, 32> t{};
    for (auto& v : t) v = -1;
    t[PAWN] = int8_t(white ? CNT_WP : CNT_BP);
    t[BISHOP] = int8_t(white ? CNT_WB : CNT_BB);
    t[ROOK] = int8_t(white ? CNT_WR : CNT_BR);
    t[QUEEN] = int8_t(white ? CNT_WQ : CNT_BQ);
    t[KNIGHT] = int8_t(white ? CNT_WN : CNT_BN);
    return t;
}
// Count index of a piece by its kind (marks on the code do not matter).
inline constexpr std::array<int8_t, 32> kWhiteCountByKind = BuildCountIndexByKind(true);
inline constexpr std::array<int8_t, 32> kBlackCountByKind = BuildCountIndexByKind(false);

// The rook of a castling may still castle: the parent and the root board hold
// the same code on the corner, and no move of the chain from the parent up
// (the top node's own move excluded) ended on the corner.
inline bool CastlingCornerKept(const TChessboard& node, int corner) {
    const TChessboard& parent = node.m_pPrev ? *node.m_pPrev : node;
    return RootNodeOf(node)->m_aBoard[corner] == parent.m_aBoard[corner] && !ChainMoveEndedOn(parent, corner);
}

// After a move of a piece other than the king of side `White`: the own king is
// attacked. In check, the full attack test; otherwise only the lines through
// the vacated squares (the captured en-passant pawn's square first) can open.
// `occupied` gives the occupied squares of the board after the move.
template <bool White>
[[gnu::always_inline]] inline bool OwnKingExposed(const TChessboard& b, TLazyOccupied& occupied, int from,
                                                  int enPassantSquare) {
    int kf = White ? b.m_chWhiteKingFile : b.m_chBlackKingFile;
    int kr = White ? b.m_chWhiteKingRank : b.m_chBlackKingRank;
    if ((White ? b.m_chWhiteCheck : b.m_chBlackCheck) >= 0)
        return White ? IsSquareAttackedByBlack(b, occupied(), kf, kr) != 0
                     : IsAttackedByWhite(b, occupied(), kf, kr) != 0;
    const int king = kr * 8 + kf;
    const board_geometry::TLineTables& t = board_geometry::kLineTables;
    if (t.direction[king][from] < 0 && (enPassantSquare < 0 || t.direction[king][enPassantSquare] < 0)) return false;
    const uint8_t* n = b.m_aPieceCounts;
    constexpr uint8_t kOrth = White ? 0x88 : 0x48;
    constexpr uint8_t kDiag = White ? 0x84 : 0x44;
    bool haveOrth = White ? (n[CNT_BR] | n[CNT_BQ]) != 0 : (n[CNT_WR] | n[CNT_WQ]) != 0;
    bool haveDiag = White ? (n[CNT_BB] | n[CNT_BQ]) != 0 : (n[CNT_WB] | n[CNT_WQ]) != 0;
    using check_state_detail::LinePieceThrough;
    if (!haveOrth && !haveDiag) return false;
    if (enPassantSquare >= 0 &&
        LinePieceThrough(b.m_aBoard, occupied, king, enPassantSquare, kOrth, kDiag, haveOrth, haveDiag, -1) >= 0)
        return true;
    return LinePieceThrough(b.m_aBoard, occupied, king, from, kOrth, kDiag, haveOrth, haveDiag, -1) >= 0;
}
// The same with the occupied squares known.
template <bool White>
[[gnu::always_inline]] inline bool OwnKingExposed(const TChessboard& b, uint64_t occupied, int from,
                                                  int enPassantSquare) {
    TLazyOccupied known(occupied);
    return OwnKingExposed<White>(b, known, from, enPassantSquare);
}

// Counts and slots after Black took a white piece.
inline void RemoveCapturedWhitePiece(TChessboard& b, uint8_t captured, int square) {
    uint8_t* n = b.m_aPieceCounts;
    --n[kWhiteCountByKind[captured & KIND_MASK]];
    int base;
    switch (captured) {
    case WB: base = SLOT_B0; break;
    case WR: base = SLOT_R0; break;
    case WN: base = SLOT_N0; break;
    case WQ: base = -1; break;
    default: return; // a pawn
    }
    if (!b.m_bSlotsComplete) {
        if (n[CNT_WQ] < 2 && n[CNT_WR] <= 2 && n[CNT_WB] <= 2 && n[CNT_WN] <= 2 && !AreWhiteBishopsOnSameColour(b))
            RefillWhitePieceSquares(b);
    } else if (base >= 0 && n[kWhiteCountByKind[captured & KIND_MASK]] && b.m_aWhitePieceSquares[base] == square) {
        b.m_aWhitePieceSquares[base] = b.m_aWhitePieceSquares[base + 1];
    }
}

// Puts a counting entry's child record back to the copy of `node` it was
// (its m_pPrev the node) before a man's plain move or capture from `from` to
// `to` was made on it: such a move writes its two squares, the watched
// figures and the fields from the last move on, nothing else of the record.
// Cheaper than a copy of the whole record for each of a node's moves.
[[gnu::always_inline]] inline void RestoreAfterManMove(TChessboard& child, const TChessboard& node, int from, int to) {
    constexpr std::size_t kFields = offsetof(TChessboard, m_LastMove);
    static_assert(offsetof(TChessboard, m_aFigureSquares) + sizeof node.m_aFigureSquares <=
                  offsetof(TChessboard, m_pPrev));
    child.m_aBoard[from] = node.m_aBoard[from];
    child.m_aBoard[to] = node.m_aBoard[to];
    std::memcpy(child.m_aFigureSquares, node.m_aFigureSquares, sizeof child.m_aFigureSquares);
    std::memcpy(reinterpret_cast<unsigned char*>(&child) + kFields, reinterpret_cast<const unsigned char*>(&node) + kFields,
                sizeof(TChessboard) - kFields);
#ifndef NDEBUG
    // Every field equals the node's (the record's tail padding aside).
    const TChessboard* parent = &node;
    constexpr std::size_t kUsed = offsetof(TChessboard, m_bSlotsComplete) + 1;
    assert(std::memcmp(&child, &node, offsetof(TChessboard, m_pPrev)) == 0 && child.m_pPrev == parent &&
           std::memcmp(&child.m_pSearchData, &node.m_pSearchData, kUsed - offsetof(TChessboard, m_pSearchData)) == 0);
#endif
}

} // namespace make_move_detail
