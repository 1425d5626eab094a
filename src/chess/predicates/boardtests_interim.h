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
