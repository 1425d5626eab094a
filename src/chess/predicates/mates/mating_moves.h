// Does one white move mate at once? The move is played with the restricted
// move-maker on the node's next stack record; quiet rook, bishop, knight and
// queen checks are tested in place on the node instead, without the copy.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The move from (ff, fr) to (tf, tr) mates.
bool IsMatingMove(TChessboard& node, int ff, int fr, int tf, int tr);
// The same by squares.
bool IsMatingMove(TChessboard& node, int from, int to);
// The same with a promotion kind (4, 8, 12 or 16).
bool IsMatingMove(TChessboard& node, int from, int to, int kind);
// A white rook, bishop or knight move that the caller knows to check from the
// target; a quiet one is tested in place (no one-colour or king restriction)
// and the node is restored. With mayUncover false the caller knows that the
// man screens no white line to the black king, so no line is read for a
// second check.
bool IsMatingRookCheck(TChessboard& node, int ff, int fr, int tf, int tr, bool mayUncover = true);
bool IsMatingBishopCheck(TChessboard& node, int ff, int fr, int tf, int tr, bool mayUncover = true);
bool IsMatingKnightCheck(TChessboard& node, int ff, int fr, int tf, int tr, bool mayUncover = true);
// A white queen's move from `from` to `to`: a quiet one is tested in place,
// as the restricted move-maker would play it, and the node is restored.
bool IsMatingQueenMove(TChessboard& node, int from, int to);
// Castling from e1 to `target` (6 or 2) mates; the caller has made sure that
// it is allowed and that the rook checks.
bool IsMatingCastling(TChessboard& node, int target);

// The same test with the move made by MakeWhiteMove, whose special-heuristic
// filters then decide which moves may mate; every check is made, a quiet
// one as well. By squares with a promotion kind, or by coordinates: a move
// that gives no check is no mate, even when Black is left without a move.
bool IsMatingWhiteMove(TChessboard& node, int from, int to, int kind);
bool IsCheckmatingMove(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank);

// The storing forms: the same tests, and on a mate the move goes to the
// search data's m_MatingMove (a move made in the child slot as it was made,
// with byte 3 the en-passant flag; a quiet check judged in place as from, to
// and promotion 0, byte 3 left as it was). By squares with a promotion kind,
// or by coordinates.
bool StoreIfMatingMove(TChessboard& node, int from, int to, int kind);
bool StoreIfMatingMove(TChessboard& node, int ff, int fr, int tf, int tr);
bool StoreIfMatingRookMove(TChessboard& node, int ff, int fr, int tf, int tr, bool mayUncover = true);
bool StoreIfMatingBishopMove(TChessboard& node, int ff, int fr, int tf, int tr, bool mayUncover = true);
bool StoreIfMatingKnightMove(TChessboard& node, int ff, int fr, int tf, int tr, bool mayUncover = true);
// The queen's form stores a quiet mate as from, to, promotion 0 and byte 3 0,
// as the move-maker leaves a quiet move.
bool StoreIfMatingQueenMove(TChessboard& node, int from, int to);
