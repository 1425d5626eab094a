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

// The stage's first tests, read by the scoring pipeline so that a reply the
// stage passes over costs no call: the slots hold the child's white queen,
// and either the moved man stands where a man of its kind attacks her (a
// rook on her rank or file, a bishop on her diagonal, a knight a jump away, a
// pawn diagonally below her), or White keeps the material to lose her and
// the from-square lies on one of her lines. False only for a reply the stage
// scores nothing for; the stage still makes every test itself.
inline bool QueenAttackStageApplies(const TChessboard& node, const TChessboard& child, const TDefenceReplyInfo& reply) {
    if (!(node.m_bSlotsComplete & child.m_aPieceCounts[CNT_WQ])) return false;
    const int queen = child.m_aWhitePieceSquares[SLOT_Q];
    if (queen > 63) return false;
    const int qf = FileOf(queen), qr = RankOf(queen);
    const int df = int(reply.m_chToFile) - qf, dr = int(reply.m_chToRank) - qr;
    const int adf = df < 0 ? -df : df, adr = dr < 0 ? -dr : dr;
    switch (uint8_t(reply.m_chMovedPiece & ~BLOCKED_PAWN_MARK)) {
    case BR:
        if (df == 0 || dr == 0) return true;
        break;
    case BB:
        if (adf == adr) return true;
        break;
    case BN:
        if (adf * adr == 2) return true;
        break;
    case BP:
        if (dr == 1 && adf == 1) return true;
        break;
    default:
        break;
    }
    const uint8_t* n = child.m_aPieceCounts;
    if (n[CNT_WR] != 0 || n[CNT_WB] + n[CNT_WN] > 1) return false;
    const int from = child.m_LastMove.from;
    if (from > 63 || from == queen) return false;
    const int ff = FileOf(from) - qf, fr = RankOf(from) - qr;
    return ff == 0 || fr == 0 || ff == fr || ff == -fr;
}

extern template void ScoreQueenAttackStage<false>(TDefenceFrame&, const TDefenceNodeFacts&,
                                                  const TDefenceReplyInfo&);
extern template void ScoreQueenAttackStage<true>(TDefenceFrame&, const TDefenceNodeFacts&,
                                                 const TDefenceReplyInfo&);
