// Pawn and promotion pattern tests of White's move ordering: free and safe
// promotions, loose pawns of both sides in pawn endings, the black king's
// reach of its pawns, and the history of a promoted black piece.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/square_lists.h"

// 16 x king distance + (file distance + rank distance) of two squares.
uint8_t PackedSquareDistance(int a, int b);

// A white pawn on the seventh rank, on the black king's file or one beside
// it, with its promotion square empty.
bool HasFreeSeventhRankPawnNearBlackKing(const TChessboard& node);

// Some black pawn can push to an empty square that White does not attack
// (the pawn lifted) or that Black defends, without uncovering its king (a
// push along the king's file always may), or can legally take a white piece
// diagonally below it.
bool HasBlackPawnSafeMove(TChessboard& node);

// With the piece on `square` taken off (counts and slots too), some white
// pawn promotes in time. The node is restored exactly. A square above 63 or
// an empty one lifts nothing; a king's square answers false.
bool HasPromotionWithoutPiece(TChessboard& node, int square);

// A white pawn on the seventh rank with the square ahead empty that the black
// king cannot stop: three or more squares away, two away unless the king
// stands next to an undefended pawn, next to the square only with the pawn
// defended and the square covered twice or by a defended piece.
bool HasPromotingSeventhRankPawn(const TChessboard& node);

// The black pawns that no black pawn defends from behind (pawns on the
// seventh rank have no such defender) and that do not stand next to their
// king go into `list`; the answer is the smallest packed distance from the
// white king to one of them (127 when none), and `blackKingDistance` the
// black king's packed distance to that pawn (127 when none).
uint8_t RateNearestLooseBlackPawn(const TChessboard& node, SquareList64& list, uint8_t& blackKingDistance);
// The white pawns that no white pawn defends go into `list`; the answer is
// the largest packed distance from the white king to one of them, 255 when none.
uint8_t RateFarthestLooseWhitePawn(const TChessboard& node, SquareList64& list);

// Room for one black-king route: the start, up to 63 steps and the target.
constexpr int kBlackKingRouteBytes = 66;
// How badly the black king reaches the listed black pawns when White has one
// officer at most (lifted for the test) and Black none: 1 when a listed pawn
// cannot be reached or no listed square holds a black pawn; 255 when the
// route lengths average above 5, or above 4 with the longest above 7; else 0.
// Black with an officer, or White with two, answers 0. The node is restored exactly.
uint8_t RateBlackKingReachOfPawns(TChessboard& node, const SquareList23& pawns);
// The same; the route to the pawn of list entry i is copied to routes[i]
// (entries for squares without a black pawn are left alone).
uint8_t RateBlackKingReachOfPawnsWithRoute(TChessboard& node, const SquareList23& pawns,
                                           uint8_t (*routes)[kBlackKingRouteBytes]);

// With the white king exactly two squares from `target`: for a square next to
// both that Black does not attack, the black king set on `blackKingSquare` and
// the white king on that square (its occupant lifted) leave the black king's
// reach of the pawns rated non-zero. The node is restored exactly.
bool CanKingsStepChangeReach(TChessboard& node, const SquareList23& pawns, int blackKingSquare, int target);

// Some white pawn, in square order, promotes safely. `record` (the stack
// record the estimate plays on) is saved before and restored after.
bool CanSomePawnPromoteSafely(TChessboard& node, TChessboard& record);

// A white pawn on the seventh rank that Black does not attack, whose empty
// promotion square Black neither attacks nor can cover with a move.
bool HasSafePromotionSquare(TChessboard& node);

// After a white king move to the seventh or eighth rank: a white pawn on the
// seventh rank on a file beside the king's (not one the king stood within a
// file of before the move) wins its promotion square. See the definition for
// the squares that must be free.
bool CanKingSidePawnPromote(TChessboard& child);

// A black pawn next to the black king has a move that matters, White passing
// first when it is to move.
bool HasSafeBlackPawnMoveNearKing(TChessboard& node);

// The black piece on `square` is a black pawn promoted within the last seven
// moves of the line: the moves that brought it are followed back from the
// node's last move. False at the root unless the solve starts from a played
// position whose line is known.
bool IsRecentlyPromotedBlackPiece(const TChessboard& node, int square);
