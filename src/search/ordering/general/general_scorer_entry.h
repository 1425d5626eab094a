// The general White-move scorer's tests of the node that feed its facts on
// entry: the white king's walk towards the black king, the two-rooks corner
// net, the sweeping rook's target and the slow-mate mode, with the two small
// tests of Black's replies that the sweeping rook asks.
// CollectGeneralScorerFacts itself is declared in general_scorer_stages.h.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/ordering/general/general_scorer_state.h"

// The white king's shortest walk to the black king over the squares it may
// use (no white piece, not attacked by Black, not forbidden to the king unless
// next to the black king; one-colour play keeps the king on its colour and may
// bar the squares where it would give the black king a flight beside a
// bishop). Named apart from the route queries of the king-path module, which
// answer another question. `steps` gets the number of steps minus one;
// both are 0xFF when there is no walk of at least one step.
struct TWhiteKingRoute {
    uint8_t chFirstStep = 0xFF;
    uint8_t nSteps = 0xFF; // steps - 1
};
TWhiteKingRoute FindWhiteKingRouteToNet(TChessboard& node);

// Two white rooks with one minor piece and no queen against a lone black
// minor piece (no black rook or queen), the black king on an edge within one
// line of a corner, neither side in check.
bool HasTwoRooksCornerNetShape(const TChessboard& node);
// That shape, with the rooks able to close the net.
bool IsTwoRooksCornerNet(TChessboard& node);

// The two-rooks net of the node as the scorer keeps it, given the answer of
// IsTwoRooksCornerNet: sets or clears bit 0x200 of m_nFlags114 and fills
// bTwoRooksNet, chCutRank, chCutFile and nNetMeasure of `g`. The net is on
// only when both cut lines run along an edge.
void SetUpTwoRooksNet(TChessboard& node, TGeneralScorerFacts& g, bool cornerNet);

// SH_SWEEPINGWHITEROOK: what the white rook should go for. Minus the square
// of a black pawn it can take, a positive value of a rook square that aims at
// a pawn's file, minus the value of the rook's own square when it already
// aims at one, or 0. May write the first rook slot when the slots are
// incomplete.
int8_t FindSweepingRookTarget(TChessboard& node);


// Some black move (of a piece not on `square`) attacks `square` afterwards
// in a position where White has no check and no move against the black king.
bool CanBlackAttackSquareAfterMove(TChessboard& node, int square);

// The slow-mate mode of the analyser, from the material and
// chSafePromotionPawn already in `g`.
bool ComputeSlowMateMode(const TChessboard& node, const TGeneralScorerFacts& g);

// The move limit of the queen's winning line against a rook: half of what
// the plies left allow beyond 11, less 4 plies for each black pawn in excess,
// kept within 0..9.
int QueenLineLimit(int pliesLeft, int blackPawns, int whitePawns);

