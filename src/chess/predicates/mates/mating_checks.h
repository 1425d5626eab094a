// Mating checks: a white check that mates at once or, with more than one ply
// left, after which every black reply allows a mate in one; the test of one
// such move, the test of all of Black's replies it rests on, and the searches
// over the candidate checks of a node.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// ---------------------------------------------------------------- one move
// The move is played with MakeWhiteMove on the node's next stack record; 1
// when it checks and mates at once, or, with more than one ply left, when the
// checker (unless it is a double check) cannot be taken and every black reply
// allows a mate in one. The node is not changed.
uint8_t IsMatingCheck(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank);
uint8_t IsMatingCheckSquares(TChessboard& node, int from, int to);
// `promotion` is the kind in bits 0-4 (0 for none).
uint8_t IsMatingCheckPromotion(TChessboard& node, int from, int to, int promotion);
// Castling from e1 to `target` (6 or 2).
uint8_t IsMatingCastlingCheck(TChessboard& node, int target);
// IsMatingCheck that also writes the move into m_MatingMove of the search data
// when it holds: the check leaves Black no way out of the mating net.
bool IsCheckingMoveWithoutEscape(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank);

// Black (to move) has at least one playable reply and White mates in one after
// each, or Black has none and is in check. A reply after which White can no
// longer win on material answers 0 at once.
uint8_t AllBlackRepliesAllowMateInOne(TChessboard& node);

// Black can take the white piece on the square: the black king when the square
// is next to it and White does not guard it, or another black piece that is
// free to capture (no en passant). Reads the board only.
uint8_t IsCheckerCapturable(const TChessboard& node, int file, int rank);

// ---------------------------------------------------------------- the searches
// White (to move) has a mating check. In check only the evasions are tried;
// otherwise the candidate checks of the mate-in-one search, with its pre-test.
uint8_t HasMatingCheck(TChessboard& node);
// The same; on 1 the first mating check found is in m_MatingMove of the search data.
uint8_t FindMatingCheck(TChessboard& node);
