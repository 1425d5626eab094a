// Board tests that other parts of the kernel provide, called here before they
// have landed.
// interim: each routine is a stand-in under its owner's name and signature;
// the owners' files (the en-passant pin tests, the legality filters) replace
// this file.
#pragma once
#include <cstdint>

#include "chess/board.h"

// interim: the en-passant pin tests. The move (from, to) of a pawn of the
// mover's colour would leave its own king in check: the pawn is pinned, or an
// en-passant capture opens a diagonal through the captured pawn's square or
// the rank of the two pawns. The node is unchanged afterwards.
uint8_t TestBlackMovePin(const TChessboard& node, const TMove& move);
uint8_t TestWhiteMovePin(const TChessboard& node, const TMove& move);

// interim: the first black piece other than the king that can legally move onto
// the empty square (file, rank): pawn push or double step, knights (knight
// row), bishops and queens (north-east, south-east, north-west, south-west),
// rooks and queens (south, north, west, east). 1 with its file and rank in out[0], out[1].
uint8_t FindBlackInterposer(const TChessboard& board, int file, int rank, uint8_t* out);

// interim: the per-piece generators and the black evasions. Pseudo-legal moves
// of the piece on the square (king steps, knight jumps, slider rays, pawn
// pushes, double steps, captures and en passant; promotions as queen, rook,
// bishop, knight); no castling, and the evasions are every black move, left
// to the move-maker to refuse.
uint8_t GenerateWhitePieceMoves(const TChessboard& board, int square, TMove* list);
uint8_t GenerateBlackPieceMoves(const TChessboard& board, int square, TMove* list);
uint8_t GenerateBlackEvasions(const TChessboard& board, TMove* list);
// interim: the moves of the white piece on the square that take a black piece.
uint8_t GenerateCapturesOfPiece(const TChessboard& board, int square, TMove* list);

// interim: the move-makers play the move on the node (promotion, en passant,
// the castling rook), rebuild the check states and refuse a move that leaves
// the mover's king attacked; no heuristic filters, material verdicts (Black's
// 255) or register probes. Byte 3 of the move becomes 1 after en passant.
uint8_t MakeWhiteMove(TChessboard& node, TMove& move);
int8_t MakeBlackMove(TChessboard& node, TMove& move, uint8_t bLegalityKnown);

// interim: some white pawn on the seventh rank promotes at once (push, then the
// captures towards file - 1 and file + 1), White not in check or taking the
// checker, not pinned, with no black piece but the king able to take on the
// promotion square, which White must defend when it is next to the black king.
bool CanWhitePawnPromoteNow(const TChessboard& board);
// interim: appends (without duplicates) the white moves that the move-maker
// accepts and that give check; the threats (mate in one or two after a black
// pass, a single black reply, the material chances) are missing.
uint8_t AddCheckingAndThreatMoves(TChessboard& board, uint8_t count, TMove* list);
