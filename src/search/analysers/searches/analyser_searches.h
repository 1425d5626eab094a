// Four small questions the candidate-move analysers ask of a position: can a
// given white piece win a black figure, is there a forcing line of single
// defences that ends in mate, how many white rooks bear on the black king's
// zone, and is there a mate in two (the mating move reported, the verdict
// stored in the temporary register). The node is left as it was; the two
// searches use the following records of the node stack.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The white piece on `square` can take a black bishop, rook, queen or knight
// with gain: a more valuable figure, or one that no black piece but the king
// can take back and that the black king does not stand next to. Under
// SH_SWEEPINGWHITEROOK only the king, pawns and rooks qualify.
bool CanWhitePieceCaptureBlackFigure(TChessboard& node, int square);
// White (to move) has a line of moves, each leaving Black at most one saving
// reply, that ends in mate; checks whose checker can be taken are skipped and
// lines that repeat a position are dropped. `excluded` goes to the single
// defence search unchanged.
bool SearchWhiteMovesRecursive(TChessboard& node, int excluded);
// The white rooks that bear on the black king's zone: near it on a file or a
// rank, or with an open file or rank up to the line next to the king.
uint8_t CountRooksBearingOnKingZone(const TChessboard& node);
// Mate in two moves by exhaustive trial; the mating move goes to the search
// data's m_MatingMove and the verdict (mate or no mate within 3 plies) to the
// temporary register when the node may store.
bool FindMateInTwoStoringMove(TChessboard& node);
