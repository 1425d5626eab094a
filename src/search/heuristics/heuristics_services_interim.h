// Services of the special heuristics, the sea-snake heuristic and the
// white-move analysers that the FindMate levels and the kernel's checking-move
// tests call, before those exist.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/position_cache.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"

// interim: the queen moves of the zugzwang triangle are not built; none is suggested.
uint8_t GetSuggestedQueenMoves(TChessboard& node, TMove* out);
// interim: the sea-snake generator is not built; every White move is listed
// (in the plain generation order) and no mate is reported. Returns `result`,
// whose byte 0 is the count and byte 1 the mate-found flag.
const uint8_t* GenerateSeaSnakeWhiteMoves(TChessboard& node, uint8_t* result, TMove* out);

// interim: the black man on (file, rank) has a legal move that leaves the line
// of direction (df, dr) through its square; found among its generated moves
// (castling left out) with the legality filter instead of per kind.
uint8_t HasBlackMoveOffLine(TChessboard& node, int file, int rank, int df, int dr);


// interim: the black queen, rook or bishop on (file, rank) has a one-square
// step that is neither blocked nor illegal through a line to its king (the
// step tests of the piece mobility); the scratch lists and the deeper
// mobility rules of the heuristics are missing.
bool CanBlackQueenMoveFrom(const TChessboard& node, int file, int rank);
bool CanBlackRookMoveFrom(const TChessboard& node, int file, int rank);
bool CanBlackBishopMoveFrom(const TChessboard& node, int file, int rank, int flag);

// interim: the hashed short-mate search is missing; the short mate test of
// the node's budget (IsShortMate, at most five plies) answers, so a mate it
// reports is real.
bool FindShortMateHashed(TChessboard& node);

// interim: complete by their service lines, owned by the sea-snake reply
// tests. White passes on its plies (not out of check); on Black's ply a
// positive value as soon as a black piece other than a pawn has a legal move
// after which White has no mate in one (the quick-mate form: nor a mate
// within three plies); 0 otherwise.
int8_t HasBlackPieceMoveWithoutMateInOne(TChessboard& node);
int8_t HasBlackPieceMoveWithoutQuickMate(TChessboard& node);

// interim: the special-heuristics position test is missing; every position
// passes (0). `move` is the reply record the test may mark, or null.
uint8_t TestSpecialHeuristics(TChessboard& node, TMove* move);

// interim: complete by its service line, owned by the black defence
// counters. Black to move: 0 when the lifted black king has more flight
// squares than allowed (1, or 2 with an excluded square), when a reply ends
// White's win on material, or when Black has two or more real defences; 1
// with the only real defence in `defence`; 2 when Black has none (mated, or
// every reply to a check allows a mate in one). Replies onto `excluded` are
// not looked at; a reply to a check that allows a mate in one, neither takes
// the checker nor is a king move, is no real defence.
uint8_t FindOnlyBlackDefence(TChessboard& node, TMove& defence, uint8_t excluded);
