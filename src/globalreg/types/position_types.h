// Position types of the global register: the material on the board written
// as a short text ("RPp": white king, rook and pawn against black king and
// pawn) and condensed into a 64-bit key, the even plain key of a material
// signature or the odd custom key of a blockade position whose fixed men are
// part of the type.
#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// The letters of the plain texts, one per key digit 1..12.
inline constexpr char kPosTypeLetters[] = "QRBNPqrbnpXx";

// The plain key: one hexadecimal digit per man besides the kings (white queen,
// rook, bishop, knight, pawn 1 to 5, the black ones 6 to 10, in that order),
// doubled; 0 for bare kings and for more than five men besides the kings.
uint64_t GetPosTypeKey(const TChessboard& board);
// The letters Q R B N P q r b n p, each as often as the board has that man.
std::string GetPosTypeText(const TChessboard& board);
// The text of a plain key: its digits (of key >> 1) as letters, at most seven.
std::string PosTypeTextFromKey(uint64_t key);

// The key of the register that serves the node: the plain key for up to
// five men besides the kings; with more, the custom key of a single-queen
// blockade (filling both lists), else 0. Only the root with more than 7
// plies may get a custom key, unless the single-queen form is known. The
// board is changed only for the time of the call.
uint64_t GetGlobalRegisterKey(TChessboard& board, SquareList64& fixed, SquareList64& held);
// The same without the root and ply conditions (window side).
uint64_t GetGlobalRegisterKeyAnyPly(TChessboard& board, SquareList64& fixed, SquareList64& held);
// The odd key of the blockade position, or 0 when more than seven men are free.
uint64_t GetCustomPosTypeKey(const TChessboard& board, const SquareList64& fixed, const SquareList64& held);
// The custom type text (free men, free black pawns with their start squares,
// then "+" groups of fixed men); plainPawns writes free black pawns as "p".
std::string GetPosTypeName(const TChessboard& board, const SquareList64& fixed, bool plainPawns);
// The name under which the node's register is known.
std::string GetGlobalRegisterTypeName(TChessboard& board);
// The key of a position with exactly one pawn on its promotion square;
// throws ChessException.
uint64_t GetPromotionPosTypeKey(const TChessboard& board);

// Sets the piece counts of a work board from a plain type text; throws
// NotationError for a letter that is no man of a plain text.
void InitForGenerator(TChessboard& board, const std::string& typeText);
// The text without the first occurrence of the letter; throws
// std::runtime_error when it does not occur.
std::string RemoveFromPosType(const std::string& typeText, char letter);
// The position of the letter whose removal turns the text into the other,
// or -1; throws std::runtime_error unless the text is one letter longer.
int64_t GetIndexToRemoveToObtainOtherPosType(const std::string& typeText, const std::string& other);
// A black man (not marked pinned or x-ray) that can capture on the square
// stands on a fixed square.
bool IsFixedSquareAttacker(const TChessboard& board, uint8_t square, const std::set<uint8_t>& fixedSquares);

// Start rank (0..6) of a free black pawn of a custom type: walking up its
// file from its square, the highest square it could have come from; the
// start list is shared by the pawns of one call so no two share a start.
uint8_t GetBlackPawnStartRank(uint8_t square, const TChessboard& board, const SquareList64& fixed,
                              SquareList64& starts);
