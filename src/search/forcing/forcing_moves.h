// Forcing-move tests: the quicker-mate search with additional moves narrows
// White's moves to forcing ones and looks for an opposition king move; the
// special heuristics ask whether a white pawn cannot be stopped and whether a
// check leaves Black a single defence; the king-route scan of the white-move
// ordering asks for the white king's way to the black king. Trial moves are
// made on the node's stack records; the node is unchanged.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "chess/notation/move.h"

// White's moves (evasions in check) that check, that threaten mate in one or
// two after a black pass (only in one after a capture of a minor man that
// left a takeable black queen on the board, or when the moved man can be
// taken), or that, with Black's material below White's, leave the black king
// as many flights as pieces taken, no hanging white piece and Black a free
// piece move exactly when the king can move. Returns their number.
uint8_t CollectThreateningWhiteMoves(TChessboard& node, TMove* out);

// Appends White's captures on `square` (a pawn taking on the eighth rank as
// a queen) that are not listed yet, are made, leave a capturing piece safe
// and threaten mate in two after a black pass. In check, only when the
// checker stands on `square`. Returns the new count.
uint8_t AddMateThreatCapturesOfSquare(TChessboard& node, int square, uint8_t count, TMove* moves);

// With the kings at most three squares apart, a white king step into
// opposition (two files or two ranks from the black king on its rank or file)
// after which every black reply is met by a quicker mate.
bool HasOppositionKingMove(TChessboard& node);
// The square between the kings when they stand two squares apart on a file or
// a rank; 0 otherwise.
uint8_t GetSquareBetweenKings(const TChessboard& node);
// The White move is made and every legal black reply is met by a quicker mate
// (up to 13 plies); no legal reply counts only when Black is mated. With one
// ply left the move passes exactly when it mates.
bool AllBlackRepliesPass(TChessboard& node, const TMove& move);

// White has a safe check (a discovered one whose checker Black cannot take,
// or a direct one with the checker out of Black's reach and guarded next to
// the black king) after which Black has at most one defence, every other
// reply mated at once, and that defence (not taking the checker's square)
// is met by a checking mate within the plies left (at most 7) less two.
bool HasCheckLeavingOneDefence(TChessboard& node);


// The white king's first step on its way to the black king over the squares
// it may use (no white man, not listed as closed in the search data, not
// guarded by Black unless a promotion needs it, and not reachable by Black's
// approach moves), or 255 when every way is closed.
uint8_t FindWhiteKingRouteToBlackKing(TChessboard& node);
// The moves of Black's men (the king always, pawns by their own rules, the
// others when not pinned) that approach (file, rank) without attacking it
// yet. Room for 248. Returns their number.
uint8_t ListBlackApproachMoves(TChessboard& node, int file, int rank, TMove* out);
