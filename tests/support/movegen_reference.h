// Slow, plain answers for the move generators and legality tests: a move is
// legal when, played on a copy, it leaves its own king unattacked (castling
// also needs the king's start and passed squares free of attack).
#pragma once
#include <string>
#include <vector>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// Sets a free-standing board from FEN with the side to move taken from the
// text: 21 plies left for White, 20 for Black, the root plies the same.
void SetUpFen(TStandaloneBoard& board, const std::string& fen);

// "e2e4", "b7a8q" (promotion letter q, r, b, n).
std::string MoveName(const TMove& move);
std::vector<std::string> MoveNames(const TMove* list, int count);

// The pseudo-legal list of the side to move as the searches build it:
// evasions in check, else piece by piece in square order.
std::vector<TMove> PseudoLegalMoves(const TChessboard& node);

// Plays the move on the node's next stack record (the rook of a castling and
// the pawn taken en passant too) and recomputes the derived fields from the
// squares; no legality test.
TChessboard& PlayReference(TChessboard& node, const TMove& move);
// The move leaves the mover's king unattacked; for castling the king is not in
// check and does not pass an attacked square. Uses the next stack record.
bool ReferenceIsLegal(TChessboard& node, const TMove& move);
