// The king-move stage of the ordering of Black's replies. A black king move
// is weighed by what it does for the defence: its distance to a white pawn
// it must stop, the edge and corner the special heuristics want it kept on,
// its flight squares, the lone white pawn of a bare ending, how far it leaves
// the edge (the edge value), what it finds next to its new square (undefended
// white pieces, black pawns it escorts, unpins or leaves exposed) and the
// officers it leaves behind, how near it comes to the black pawns when White
// is down to light material, and, under SH_SAVEQUEEN/ROOK and
// SH_FINDFORCEDMATE, whether White keeps a way to go on with the attack.
//
// The stage runs for a king reply that no earlier stage has marked
// (m_bKingStageDone); the count of king replies belongs to the promotion
// stage's gate. The small shapes run only the cheap terms: no flight term,
// no neighbourhood survey and no closing terms.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/defence/ordering/defence_frame.h"
#include "search/defence/ordering/node_analysis.h"
#include "search/defence/ordering/reply_head.h"

// The attackers of a marked list (FOUND_PINNED, FOUND_XRAY) that are free to
// take, as the defence ordering counts them: a pinned piece does not count,
// and when it stands itself behind another piece, the FOUND_XRAY entries that
// follow it do not count either, up to the first entry without the mark.
// The game mode's engine move counts its lists this way too.
int CountAttackersLeftFree(const uint8_t* list, int count);

// The parts of the stage, in their order; each adds to frame.m_shCoarse /
// m_shFine. `edgeGain` is what the edge-value term added to the fine score
// (0 when it added nothing); the neighbourhood survey takes it back for a
// pawn the king abandons.
//
// The tracked white pawn, the edge heuristics, the flights under
// SH_ASSERTBLACKKINGSURROUNDED (large shapes), the lone white pawn and the
// edge value. Answers whether the neighbourhood survey follows.
template <bool bSmall>
bool ScoreKingEdgeTerms(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply,
                        int8_t& edgeGain);
// The squares around the new king square (undefended white pieces, black
// pawns) and around the old one (black officers left behind).
void ScoreKingNeighbourhood(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply,
                            int8_t& edgeGain);
// The king's race to the listed black pawns (White with light material).
void ScoreKingPawnDistances(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);
// SH_SAVEQUEEN/ROOK and SH_FINDFORCEDMATE: whether White keeps a way to go on.
void ScoreKingRescueTerms(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

// Adds the king-move terms of the reply (a black king move) to
// frame.m_shCoarse / m_shFine. Under SH_FINDFORCEDMATE it uses the search
// data's hand-over list for White's checks and restores it before it returns.
template <bool bSmall>
void ScoreKingMoveStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply);

extern template bool ScoreKingEdgeTerms<false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&,
                                               int8_t&);
extern template bool ScoreKingEdgeTerms<true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&,
                                              int8_t&);
extern template void ScoreKingMoveStage<false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
extern template void ScoreKingMoveStage<true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
