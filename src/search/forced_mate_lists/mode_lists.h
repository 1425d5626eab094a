// White's candidate moves per forced-mate threat mode: the steps that build
// a mode's list, the lists of modes 1-9 (two members each: <true> the first,
// which also admits moves leaving Black a single legal move, <false> the
// second), and the dispatch from the search data's mode or a move kind.
// Lists are caller-owned arrays of 256 records; counts never exceed 255.
// Steps append behind `count`, never remove or reorder earlier records, and
// play their trial moves on the node's next stack record.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// ---- Steps (list forms <false>, first-move forms <true> stop after one).
// With two plies or more: captures not listed that leave Black out of check,
// land on a square Black does not attack (or with a pawn) and threaten mate in
// one after a black pass.
template <bool FirstMove> uint8_t AddSafeWhiteCaptures(TChessboard& node, uint8_t count, TMove* moves);
// With two plies or more: pawn moves to empty squares that threaten mate in one.
template <bool FirstMove> uint8_t AddPawnThreatMoves(TChessboard& node, uint8_t count, TMove* moves);
// With two plies or more: bishop moves to empty squares Black does not attack
// that threaten mate in one (no comparison with the list).
template <bool FirstMove> uint8_t AddQuietBishopMoves(TChessboard& node, uint8_t count, TMove* moves);
// With two plies or more: captures not listed of the black queen or of the
// piece checking the White king that leave Black out of check.
template <bool FirstMove> uint8_t AddCapturesOfQueenOrChecker(TChessboard& node, uint8_t count, TMove* moves);
// With one black queen and no black rook: every White move onto the queen's
// square not listed yet (pseudo-legal, no trial move).
uint8_t AddMovesAgainstBlackQueen(TChessboard& node, uint8_t count, TMove* moves);
// White moves onto unprotected black rooks and queens within three files and
// ranks of the black king, or other officers within two, whose piece reaches
// the king's zone; on the square of the piece Black just moved only with five
// plies or more and only moves that are legal and threaten mate in two plus.
uint8_t AddCapturesNearBlackKing(TChessboard& node, uint8_t count, TMove* moves);
// Black not in check: the legal moves of a White piece that stands alone
// between the black king and a White line piece of the line's kind and leave
// that line, not listed yet.
uint8_t GenerateWhiteDiscoveredChecks(TChessboard& node, uint8_t count, TMove* moves);

// White's previous move (parent's last move, seen on the grandparent) took a queen.
bool PreviousMoveTookQueen(const TChessboard& node);
// White is in check and the quiet forced-mate moves may answer it: at the
// root or its child, after a move in which White was not in check, or when
// the checker just moved there, is no pawn, stands en prise and not every
// White move onto it stalemates.
bool MayAnswerCheckQuietly(TChessboard& node);
// Mode 5 near the root of a long problem (at least 23 root plies, at most 5
// plies played) uses the wider "#2+" threat step.
bool UsesWideThreatStepInModeFive(const TChessboard& node);

// ---- The lists of modes 1-9 (`flag`, the knight-cycle flag, is read by
// modes 1 and 2 only).
template <int Mode, bool First> uint8_t GenerateFFMModeMoves(TChessboard& node, TMove* moves, uint8_t flag);
// The same list with `insert` run on it (when given) right before the closing
// steps (the captures of the queen or checker with two White queens, the
// captures near the black king, the promotions): the roots' first-move lists
// add their own steps there.
using TFFMListInsert = uint8_t (*)(TChessboard& node, uint8_t count, TMove* moves, void* context);
template <int Mode, bool First>
uint8_t GenerateFFMModeMovesWith(TChessboard& node, TMove* moves, uint8_t flag, TFFMListInsert insert, void* context);

// ---- Dispatch.
// The first member is used when heuristics verification is on or "-Custom" is set.
bool UsesFirstMembers(const TChessboard& node);
// The list of the search data's mode (0: the checks list; above 9: none).
uint8_t GenerateFFMMovesOfCurrentMode(TChessboard& node, TMove* moves, uint8_t flag);
// The list of a move kind (0 the checks list, 1-8 that mode, 9-12 mode 9,
// 13 and above none): first members, and second members.
uint8_t GenerateFFMAttackerMoves(TChessboard& node, uint8_t kind, TMove* moves, uint8_t flag);
uint8_t GenerateMovesOfKind(TChessboard& node, uint8_t kind, TMove* moves, uint8_t flag);
