// Services that the candidate-move analyser and its private searches call
// before their owners build them: the checking mate tests, the sweeping-rook
// twins of the short mate searches, a few counts of the special heuristics
// and the mate-search core, and the single-defence search of the special
// heuristics.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// interim: the checking mate test is the mate in one; the deeper form (a check
// that Black cannot answer by taking the checker, after which every reply is
// mated in one) is missing.
bool GenerateWhiteMovesAgainstBlackKing(TChessboard& node);
// interim: the sweeping-rook twin is the plain checking mate test.
bool GenerateWhiteMovesAgainstBlackKing2(TChessboard& node);
// interim: the sweeping-rook twin of the mate in two is the plain one.
bool FindMateInTwoSweepingRook(TChessboard& node);

// The analysers' judgement of the check that Black's last move gave (their
// services call it GetLastMoveCheckKind; the board's routine of that name
// only reports the check state).
// interim: by its plain facts: false for a king move, a capture or no check;
// otherwise true when White cannot take the checking piece. The escape test
// of the king is missing.
bool JudgeLastMoveCheck(TChessboard& node);

// interim: the black pawn's run down its file as the analysers' stand-in walk
// (TestBlackPawnRun) judges it; pins of black pieces on the way and the pawn's
// captures are not looked at.
bool IsBlackPawnRunFree(TChessboard& node, int file, int rank);
// Complete, but owned by the position predicates: the black piece on the
// square has a legal move.
bool HasBlackPieceLegalMove(TChessboard& node, int file, int rank);
// Complete, but owned by the sea-snake heuristic: White's moves onto the
// square (the evasions in check), in generation order; returns the count.
uint8_t ListWhiteRecapturesOnSquare(TChessboard& node, int square, TMove* out);
// Complete, but owned by the position predicates: White can take a black
// queen, rook, bishop or knight (under one-colour play only on the playing
// colour's squares; a pawn reaching the eighth rank becomes a queen) after
// which Black cannot take any white queen, rook, bishop or knight.
bool HasSafeWhiteCaptureOfPiece(TChessboard& node);
// Complete, but owned by the position predicates: White's last move attacks
// a black queen, by the moved piece or by a white line piece behind the
// square it left, on a clear line.
bool DoesLastMoveAttackBlackQueen(const TChessboard& node);
// Complete, but owned by the position predicates: with the black king more
// than one file from `file` and White holding a queen or rook, the legal
// moves of the white queens and rooks onto a file strictly between the two
// whose target Black cannot take on; returns the count.
uint8_t ListWhiteCutOffMoves(TChessboard& node, int file, TMove* out);

// ---- Mobility tests of the special heuristics and the solving driver that
// the blocked-figure list asks.
// interim: the black line piece on (file, rank) is active when one of its
// legal moves takes a white bishop, rook, queen or knight or reaches a square
// White does not attack; the owner's further tests (a square from which the
// piece would be active, winning a piece its cheapest capturer takes, the
// visited list and attacker record) are missing.
bool IsBlackRookBlocked(TChessboard& node, int file, int rank);
bool IsBlackQueenBlocked(TChessboard& node, int file, int rank);
bool IsBlackBishopBlocked(TChessboard& node, int file, int rank);
// interim: false when a jump reaches the black king's square or an empty or
// white-held square that White does not attack; the owner's safe-square test
// of the special heuristics is replaced by that attack test.
bool IsBlackKnightTrapped(TChessboard& node, int file, int rank);
// interim: the directions in which the black queen has a legal move to a
// square White does not attack (a white piece taken there counts).
uint8_t CountSafeBlackQueenSteps(TChessboard& node, int square);
// Complete, but owned by the solving driver: a figure marked in `blocked`,
// other than the piece on the square and worth at least as much, stands next
// to the square and reaches it in one step (a knight a jump away).
bool IsCoveredByBlockedFigure(const TChessboard& node, int square, const uint8_t* blocked);
// interim: the white figure cannot move usefully: none of its legal moves
// reaches a square that Black does not attack.
bool IsWhiteFigureBlocked(TChessboard& node, int square);
// Complete for a plain list, but owned by the solving driver: removes the
// listed black knight farthest from the black king (the first of equals) and
// returns the new count; the search data's own list is not handled.
uint8_t ReleaseFarthestBlockedKnight(TChessboard& node, uint8_t* list, uint8_t count);
// interim: the white piece on the square has a legal checking move; the
// owner's tests of each check are missing.
bool BuildPieceMoveList(TChessboard& node, int square);
