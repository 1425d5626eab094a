// Officers are queens, rooks, bishops and knights: the pieces that are
// neither king nor pawn. Many tests weigh a side's officers; one count serves
// them all, from the piece counts of a board or from a saved copy of them.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

inline int WhiteOfficers(const uint8_t* counts) {
    return counts[CNT_WQ] + counts[CNT_WR] + counts[CNT_WB] + counts[CNT_WN];
}
inline int BlackOfficers(const uint8_t* counts) {
    return counts[CNT_BQ] + counts[CNT_BR] + counts[CNT_BB] + counts[CNT_BN];
}
inline int WhiteOfficers(const TChessboard& board) { return WhiteOfficers(board.m_aPieceCounts); }
inline int BlackOfficers(const TChessboard& board) { return BlackOfficers(board.m_aPieceCounts); }
inline bool HasBlackOfficer(const TChessboard& board) { return BlackOfficers(board) != 0; }
