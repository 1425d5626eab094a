// Board tests that the White-move ordering asks while it sets up its facts and
// chooses its scorer. None changes the node it is given; some play a move or a
// pass on the next stack records and leave them behind.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"
#include "chess/predicates/forcing/move_trees.h"
#include "search/ordering/tablebase_moves.h"

// SH_KEYWHITEFIGURE: a white line piece behind one black blocker on the line
// from the black king towards the key square of the search data (a bishop
// behind a black rook or knight on a diagonal, a rook behind a black knight or
// bishop on a rank or file), or the key rook itself when a pass chain mates.
// out = {square, kind flag}; {0xFF, 0} when none.
void FindKeyWhiteFigure(const TChessboard& node, uint8_t* out);
// The key figure of the node (0xFF without SH_KEYWHITEFIGURE or when none
// stands); with a key square set up it is also kept in the search data beside
// it, where the searches below read the figure of their line.
uint8_t LocateKeyWhiteFigure(TChessboard& node);
// White's first bishop (its slot when the slots are complete); 0xFF none.
uint8_t FindWhiteBishopSquare(const TChessboard& node);
// Under SH_DONTLETFIGUREUNBLOCK: the figure-list square holding the most
// valuable man (the first of equals); 0xFF when none or the heuristic is off.
uint8_t FindMostValuableFigureSquare(const TChessboard& node);
// The pawn race of a lone black army: -1 when White has a runner but the
// black king has room and an advanced black pawn runs too, 1 when only Black
// runs, else 0.
int GetPawnCatchMode(TChessboard& node);
// Black's lone piece can be taken so that the pawn race is Black's.
bool CaptureLeadsToPawnRace(TChessboard& node);
// A white rook and pawn on the first rank against split, advanced black pawns.
bool IsRookAgainstSplitPawns(const TChessboard& node);
// A lone white queen stops every black pawn.
bool AreBlackPawnsHarmless(TChessboard& node);
// White cannot make progress with its pieces and Black is nearly stalemated.
bool IsLockedPosition(const TChessboard& node);
// A black pawn on its 5th-7th rank (from White's side: ranks 2-4) with a free
// path down its file; 0xFF none.
uint8_t FindAdvancedBlackPawn(const TChessboard& node);
// A black pawn on ranks 2-4 that the white king cannot catch; 0xFF none.
uint8_t FindRunawayBlackPawn(const TChessboard& node);
// The black pawn on `square` wins the race against every unstoppable white pawn.
bool BlackPawnWinsRace(TChessboard& node, int square);
// No white man below `rank` on the file or its neighbouring files can stop a
// black pawn running down from (file, rank): a white king or pawn there, a
// white man on the path, or a white king next to it stops it, and so does a
// white bishop, rook, queen or knight covering the path unless it is shut in.
bool IsBlackPawnPathClear(const TChessboard& node, int file, int rank);
// Black's moves (the king's included, pinned pieces left out, the piece on
// `skip` passed over; 255 none) that reach (file, rank) or, for a piece not
// yet bearing on it, after which the moved piece, or a black line piece
// behind it, attacks the square. `out`
// holds 64 records; the count is returned.
uint8_t ListBlackMovesTo(TChessboard& node, int file, int rank, TMove* out, uint8_t skip);
// Fills the search data's remote-king list: with 17 plies or more, a white
// queen and White not in check, White passes; when the black king then has a
// single move, a recorded queen manoeuvre mate from there names the squares
// the black pieces could use on the way.
void CollectRemoteKingSquares(TChessboard& node);
// Walks one level of a recorded move tree from `position`, adding to `list`
// the squares black pieces could use after each White move of the tree.
void CollectRemoteKingLineSquares(TChessboard& position, const TMoveVector& level, SquareList64& list);

struct TTablebaseAnswerCount {
    int nCount;       // moves left in the list
    int nMatingCount; // moves of the list that mate within the plies left
};
// Cuts the list to the moves the answer rates as winning (mate in time or won
// at an unknown distance) when there are such moves in the list, else removes
// the slow or drawn ones; mates in time come first when both kinds are there.
// Answer moves that are not in the list count for nothing.
TTablebaseAnswerCount AnswerCountFromTablebase(const TChessboard& node, TMove* moves, int count,
                                               const TTablebaseValueMap& answer);
