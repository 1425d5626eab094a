// FEN: written from a node (castling and en passant derived from the root node
// and the move chain), read into a board with the set-up check.
#pragma once
#include <cstdint>
#include <string>

#include "chess/board/board.h"

// Room for any text ToFEN writes.
constexpr int kFenBufferSize = 128;

// Writes the FEN of the node into `buffer` (kFenBufferSize bytes) and returns
// it; with bPlacementOnly only the placement. A non-zero moveNumber replaces
// the fullmove number derived from the plies.
char* ToFEN(const TChessboard& node, char* buffer, bool bPlacementOnly, int moveNumber = 0);
std::string GetFENString(const TChessboard& node, bool bPlacementOnly);

// Sets the board from a FEN text (the placement alone grants all castling
// letters) and runs the set-up check. False on any error, and then the board
// is left as it was. bCastlingDiffers: the board allows a castling whose letter
// the text did not give; bEnPassantGiven: the text names an en-passant square.
// The side to move and the clocks are not read; the caller sets the plies.
// A placement that cannot be read (ranks, squares of a rank, a character
// that is no piece letter or count) says which fault in `fault`, in the
// user's language, and one the set-up check refuses (kings, men per side,
// pawns on the edge ranks, checks) gives the check's text there.
bool SetFromFEN(TChessboard& board, const std::string& text, bool& bCastlingDiffers, bool& bEnPassantGiven,
                std::string* fault = nullptr);
// The error of a FEN that cannot be set: "Improper FEN code", and after it
// the set-up check's reason when there is one.
std::string ImproperFenText(const std::string& fault);
bool IsValidFEN(const std::string& text);
// Reads a FEN placement into 64 squares; false on anything that is not a
// placement of eight ranks of eight files, and then `fault`, when given,
// says what is wrong in the user's language. Without `fault` a letter that
// names no piece throws NotationError.
bool ReadPlacement(const std::string& placement, uint8_t* squares, std::string* fault = nullptr);

// The number of characters of a FEN placement that are neither digits nor '/'.
uint8_t CountPlacementPieces(const std::string& text);
