// Moves that a user types, pastes or stores as text: checked against a node,
// rewritten from the short form, and played on the node's next stack record.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "chess/board/board.h"

// Receives the move and -1 after a successful MakeMove.
using TMoveTextCallback = void (*)(const TMove& move, int value);

// The window's redo lists as a played move list sees them: `save` keeps a copy
// of every problem's list before the list is played, `consume` receives each
// move played. The application installs them at start-up; without them (the
// console runner) nothing is kept.
using TRedoListSaveHook = void (*)();
void SetRedoListHooks(TRedoListSaveHook save, TMoveTextCallback consume);

// A long-form move text ("e2-e4", "Ng1:f3", "e7-e8Q") checked against the node
// (White to move when m_nPlies is odd) and, with plies left, played on its
// next stack record. Throws ChessException: "Empty string", "Improper move
// description", "Short notation not supported.", "Illegal move", or those of
// ParseFullMoveDescription and FigureFromLetter. Castling texts are refused
// ("Improper move description").
TMove ParseMoveText(TChessboard& node, TMove& move, const std::string& text);

// The move is one of the moves generated for the piece of the side to move
// on its from square.
bool IsGeneratedPieceMove(TChessboard& node, const TMove& move);
// Plays the move on the node's next stack record (replay form) when
// IsGeneratedPieceMove holds for it.
bool PlayMoveIfValid(TChessboard& node, const TMove& move);

// Plays one move written in long or short form ("e2-e4", "Nf3", "0-0") on the
// node's next stack record and returns that child, or null when the move
// cannot be made (nothing thrown). The callback, when given, gets the move and -1.
TChessboard* MakeMove(TChessboard* node, const std::string& text, TMoveTextCallback callback);

// Plays a numbered move list ("1. e4 e5 2. Nf3") move by move and returns the
// last child, or null when a move fails or the text holds none.
TChessboard* PlayMoveList(TChessboard* node, const std::string& text);

// The from square of a short-form move: `piece` is a kind (the side to move's
// colour is added) or a code; `disambiguation` a file letter, a rank digit or
// ' '. Throws NotationError "Error in FindPosFrom()" unless exactly one
// candidate remains. Pins and checks are not looked at.
uint8_t FindPosFrom(const TChessboard& node, uint8_t piece, int to, char disambiguation);

// The long form of a short-form move text ("Nbd2" -> "Nb1-d2", "ed" -> "e4-d5");
// none when the text is not in short form or names no square of the board.
// Throws what FindPosFrom and FigureFromLetter throw.
std::optional<std::string> ShortToLongMoveText(const TChessboard& node, const std::string& text);

// A stored move of a variant (the move and its text as written) fits the
// position: the piece its text names (a bishop or rook letter also fits a
// queen) stands on the from square for the side to move, is not pinned off its
// line, the target holds no piece of its own and the way there is free.
bool IsPlausibleVariantMove(const TChessboard& node, const TMove& move, const std::string& text);
