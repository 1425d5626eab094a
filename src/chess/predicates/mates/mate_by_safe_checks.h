// A mate by safe checks: White checks with pieces Black cannot simply take,
// Black has at most one reply that is not mated at once, and White goes on.
// The promoted-piece test of the special heuristics starts the search with
// every White move; other tests use its two services (the attack test after
// a move and the only escape) directly.
#pragma once
#include <cstdint>

#include "chess/board/attacks.h"
#include "chess/board/board.h"
#include "chess/notation/move.h"

// With the white move played on the board bytes for the test (castling moves
// the rook, en passant takes the pawn beside, a promotion puts the new
// piece), a black piece other than the king attacks (file, rank). The node is
// restored before returning.
bool IsSquareAttackedByBlackAfterMove(TChessboard& node, int file, int rank, const TMove& move);
inline bool IsMoveSafeForPiece(TChessboard& node, int file, int rank, const TMove& move) {
    return IsSquareAttackedByBlackAfterMove(node, file, rank, move);
}

// The white line piece that the move uncovers onto the black king (a pawn's
// en-passant capture included), or a value with bit 7 set.
// `occupied`: the board's occupied squares as bits.
uint8_t GetDiscoveredCheckerOfMove(TChessboard& node, uint64_t occupied, const TMove& move);
inline uint8_t GetDiscoveredCheckerOfMove(TChessboard& node, const TMove& move) {
    return GetDiscoveredCheckerOfMove(node, board_geometry::OccupiedSquares(node.m_aBoard), move);
}
// White's move offers material: the line piece it uncovers can be taken once
// it is made, or, without one, a black man other than the king can take on
// the arrival square (the mover lifted), or the arrival square touches the
// black king and no other white man guards it.
// `occupied` as above, for a caller testing several moves of one node.
bool IsOfferingWhiteMove(TChessboard& node, uint64_t occupied, const TMove& move);
inline bool IsOfferingWhiteMove(TChessboard& node, const TMove& move) {
    return IsOfferingWhiteMove(node, board_geometry::OccupiedSquares(node.m_aBoard), move);
}
// Where Black's men other than the king strike, read once for all of a
// node's White moves (`occupied` its occupied squares). A square off
// `reached` is taken by none of them with a mover lifted either, unless a
// black line man stands behind the mover on the arrival square's line; a
// square of `sure` is struck by a man off every line through its king, whom
// no pin holds back. Each kind counts only while Black's counts hold it, as
// in the capture finder's walk.
struct TBlackStrikes {
    uint64_t reached = 0, sure = 0;
    TBlackStrikes(const TChessboard& node, uint64_t occupied);
};
// The same answer as above; the capture finder is asked only where the
// strikes leave the capture on the arrival square unsettled.
bool IsOfferingWhiteMove(TChessboard& node, uint64_t occupied, const TMove& move, const TBlackStrikes& strikes);

// Black to move: every legal reply is tried on the child slot. 1 when exactly
// one reply is not met by a mate in one (written to `out`); 2 when none is
// and Black had a reply or is in check (mated); 0 otherwise: two or more
// escapes, stalemate, or a reply after which White can no longer win.
uint8_t FindOnlyBlackEscape(TChessboard& node, TMove& out);
// White to move: a mate in one, or, within min(budget, plies left), a check
// that Black cannot simply take (nor the piece it uncovers), after which Black
// is mated or has a single escape that does not take the checking piece and
// after which the search succeeds with two plies less.
bool IsMateBySafeChecks(TChessboard& node, int budget);
// The same search whose first level tries every White move, quiet ones too,
// under the same safety rule; the levels below are IsMateBySafeChecks. No
// mate in one is looked for first (the caller has asked it).
bool IsForcedMateBySafeMoves(TChessboard& node, int budget);
