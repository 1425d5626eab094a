// The questions the ordering of Black's replies asks most often: can either
// side take a piece on a square, and has White a seventh-rank pawn that
// promotes without losing the new piece at once (or with check)? Pieces are
// lifted for a moment (the square alone is emptied) and always put back.
#pragma once
#include "chess/board/board.h"
#include "chess/predicates/captures/captures.h" // CanBlackTakeOnSquare, Black's side of the question

// White can take a black piece standing on (file, rank): the king, another
// white piece, or a pawn en passant; in check from another square only the
// king can, by taking an unguarded piece next to it. Black's side is
// CanBlackTakeOnSquare.
bool CanWhiteTakeOnSquare(TChessboard& node, int file, int rank);

// Some white pawn on the seventh rank promotes onto a square Black cannot
// take at once (or a second pawn retakes against a single black attacker).
bool HasSecureWhitePromotion(TChessboard& node);
// The same, where the capture of an eighth-rank checker that Black can take
// back still counts when a second pawn retakes against a single attacker.
bool HasSafeSeventhRankPromotion(TChessboard& node);
// The same for the one pawn on the square.
bool IsWhitePawnPromotionSecure(TChessboard& node, int square);
// Some white pawn on the seventh rank promotes legally onto a square with an
// open line to the black king where Black cannot take the new piece.
bool HasCheckingWhitePromotion(TChessboard& node);
