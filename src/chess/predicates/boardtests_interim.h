// White-move analyser services called by the promotion and pawn tests, and
// board-test services called by the kernel's predicates, before their owners
// exist.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// interim: some white pawn on the seventh rank promotes at once (push, then the
// captures towards file - 1 and file + 1), White not in check or taking the
// checker, not pinned, with no black piece but the king able to take on the
// promotion square, which White must defend when it is next to the black king.
bool CanWhitePawnPromoteNow(const TChessboard& board);
// interim: appends (without duplicates) the white moves that the move-maker
// accepts and that give check; the threats (mate in one or two after a black
// pass, a single black reply, the material chances) are missing.
uint8_t AddCheckingAndThreatMoves(TChessboard& board, uint8_t count, TMove* list);

// interim: a white man can take on the square: the white king when next to
// it, else the first man FindPiecesReachingSquare lists; its square in `out`.
uint8_t FindWhitePieceCoveringSquare(const TChessboard& node, int file, int rank, uint8_t& out);
// interim: a black man can take on the square without exposing its king: the
// black king when next to it, else the first free capturer; no step onto an
// empty square by a pawn is looked at. Its square in `out`.
uint8_t FindBlackPieceCoveringSquare(const TChessboard& node, int file, int rank, uint8_t& out);
// interim: the black men that reach the square, the king first when next to
// it; pinned men are left out instead of being listed with +64, x-ray men
// behind are listed with +128 (callers count only entries below 64).
uint8_t ListBlackPiecesCoveringSquare(const TChessboard& node, int file, int rank, uint8_t* out);
// interim: the black man on `from` has a legal move to `to`: looked up among
// its generated moves with the legality filter instead of by kind.
uint8_t IsBlackMovePossible(TChessboard& node, int from, int to, int flag);
// interim: the black moves onto the squares a and b that the escape test
// recurses over are not collected; one entry without a score is reported, so
// that no white move is rejected for it.
uint8_t ListWhiteMovesStoppingStep(TChessboard& node, int fileA, int rankA, int fileB, int rankB, TMove* out);

// ---- Piece mobility and shut-in tests of the board tests.
// interim: complete, but owned by the mobility tests: every knight jump from
// (file, rank) is off the board or holds a black man (the black king only
// when `flag` is 1).
bool AreKnightSquaresBlackOrOff(const TChessboard& node, int file, int rank, int flag);
// interim: complete, but owned by the mobility tests: the code of the
// cheapest white man other than the king that can take on the square
// without leaving a pin (the first of equal value); 0 when none.
uint8_t GetCheapestWhiteCapturerCode(const TChessboard& node, int file, int rank);
// interim: the white bishop on `square` is shut in by its own fixed pawns
// (a fixed pawn has a black man in front and nothing to take): each diagonal
// neighbour is a corner or holds a fixed white pawn. The way along an edge
// square, reflected off the edge, is not followed (such a way counts as open).
bool IsWhiteBishopShutInByOwnPawns(TChessboard& node, int square);
// interim: the white rook on `square` is shut in: each orthogonal neighbour
// is off the board or holds a fixed white pawn. The walks past black pawns
// and the covered squares are missing (such a way counts as open).
bool IsWhiteRookShutInByOwnPawns(TChessboard& node, int square);
// interim: the straight directions from `square` (the one given by (exDf,
// exDr) left out) in which a black rook there could get away: the first
// square on the board and not black; a white rook, queen or knight there
// counts; a white king, pawn or bishop there does not when a white pawn
// guards it or White guards it and no black man
// can take there; otherwise the direction counts when the square beyond is
// on the board and not black. A black man on `square` is lifted for the test.
uint8_t CountBlackRookSafeDirections(TChessboard& node, int square, int exDf, int exDr);
// interim: the same over the eight directions for a black queen, the given
// direction and its reverse left out: only a white queen on the first square
// counts at once; beyond it the walk counts a white queen, a square White
// does not guard (a black man on `square` lifted) or one that Black guards and
// whose cheapest white taker is the queen, goes on over empty squares and
// ends uncounted at a black man, the edge or another white man.
uint8_t CountBlackQueenSafeDirections(TChessboard& node, int square, int exDf, int exDr);

// ---- Tests over Black's replies of the board tests.
// interim: every legal black reply is a king move after which White mates in
// one, or a rook or queen move whose piece White can then take; a reply that
// ends White's win on material makes it false.
bool AreAllBlackRepliesPunished(TChessboard& node);
// interim: every legal black reply moves a black rook or queen to a square
// that no other black man but the king defends and that, next to the black
// king, two or more white men attack; a reply that ends White's win on
// material makes it false.
bool DoAllBlackRepliesHangRookOrQueen(TChessboard& node);

// ---- White-move analyser services.
// interim: Black to move: some legal move of the black man on `square` is not
// answered by a mate in one (a move after which White can no longer win
// counts); White to move: the same after White's pass (false in check).
bool TestPieceOnSquareMoves(TChessboard& node, int square);
// interim: every legal black reply is mated in one or within three plies
// (the budget cut to three); without a reply true exactly when Black is in
// check. A reply after which White can no longer win escapes.
bool AllBlackRepliesMatedShort(TChessboard& node);
// interim: the first white queen, then rook, then bishop or knight (square
// order within a kind) that Black attacks and White does not defend; the
// exchanges with gain are not weighed. 255 when none.
uint8_t FindHangingWhitePiece(TChessboard& node);
