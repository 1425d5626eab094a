// The queen stages of the ordering of Black's replies. A reply whose piece
// attacks the white queen from a square where Black keeps it (a protected
// rook, bishop or pawn, a knight White cannot take), or that opens the line
// of a protected black queen, rook or bishop onto the white queen, threatens
// to win the queen and is pulled forward; much further when White, once
// the queen is gone, keeps no rook, at most one minor piece and no promotion
// (the queen-loss test). A rook or knight attacker that also checks is
// pulled forward further.
#pragma once
#include "chess/board/board.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"

// The queen-loss test on the child (White to move) with the white queen on
// `queen`: White has no rook, at most one bishop or knight, the queen has no
// safe move (HasSafeWhiteQueenMove) and no white pawn promotion line holds
// (TestWhitePromotionLines). The gates are asked in that order and the
// costly ones only when the cheap ones pass. True: the queen counts as lost.
bool IsWhiteQueenLost(TChessboard& child, int queen);

// Runs when the node's piece slots are complete and the child still holds
// the white queen: the direct attack of the moved rook, bishop, knight or
// pawn on the queen, then the discovered attack. Adds to frame.m_shCoarse /
// m_shFine. The small shapes (and nodes under m_bMinimalAnalysis) take the
// attacker as protected and the knight's square as safe without asking.
template <bool bSmall>
void ScoreQueenAttackStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

extern template void ScoreQueenAttackStage<false>(TDefenceFrame&, const TDefenceNodeFacts&,
                                                  const TDefenceReplyInfo&);
extern template void ScoreQueenAttackStage<true>(TDefenceFrame&, const TDefenceNodeFacts&,
                                                 const TDefenceReplyInfo&);
