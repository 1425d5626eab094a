// SH_SAVEQUEEN/ROOK in the position test: a line in which Black has just won
// White's queen or a rook. The reduced form cuts at once unless White has a
// direct attack or a known win; the full form grants White a deadline by
// which the piece must come back by promotion, and cuts when it passes.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "search/heuristics/branches/position_test.h"

TBranchVerdict RunSaveQueenRookBranch(TChessboard& node, TMove* reply, bool& undecided);

// The deadline lives in the search data's heavy-loss word, which the black
// move-maker reads as zero or not: the low 14 bits hold the deadline (a value
// of m_nPlies, 0 none), bit 14 that the lost piece was a rook.
constexpr uint16_t kSaveQueenLostRookBit = 0x4000;
inline int SaveQueenDeadline(const TSearchData& sd) {
    return uint16_t(sd.m_shHeavyLossMarkSelect) & (kSaveQueenLostRookBit - 1);
}
inline bool SaveQueenLostRook(const TSearchData& sd) {
    return (uint16_t(sd.m_shHeavyLossMarkSelect) & kSaveQueenLostRookBit) != 0;
}

// The temporary register holds the node as a mate. Only with 10 plies or
// more at the root and, below 3 plies, inside a quicker-mate search that
// grants extra moves; never for a node whose board alone does not identify
// it (en passant, castling rights).
bool IsKnownMateInTemporaryRegister(TChessboard& node);

// White to move after Black's capture: 1 or 2 when Black is (nearly) out of
// moves: after White's recapture of the lost rook or queen, after a White
// pass, or after White's evasion (see ClassifyBlackMobility); 0 otherwise.
uint8_t IsBlackShortOfMoves(TChessboard& node);

