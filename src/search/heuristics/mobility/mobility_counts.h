// Mobility counts of the special heuristics' position tests: the white pieces
// that can still move, the last black pieces able to move, the free moves of
// a black piece and Black's replies that all lose at once. Several first let
// the side to move pass, so that the count is taken for the side the caller
// cares about. None changes the node; child records are overwritten.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// The white pieces, the king included, with a legal move. With Black to move
// Black passes first; Black in check cannot pass and the count is taken on
// the node as it stands. With White in check the first legal king move that
// does not itself give check is played and the pieces are counted after
// Black's pass; when there is none (but some legal king move), the pieces are
// counted on the node itself. A piece whose only
// move goes onto a helpless watched black figure that Black defends, and one
// held by a black pawn next to a watched figure, do not count.
uint8_t CountMobileWhitePieces(TChessboard& node);

// White passes first when it is to move. Black's bishops, rooks, queens and
// knights with a legal move (or standing on the square that gave check when
// White passed out of check): FindMobileBlackPiece answers 1 at the first,
// CountMobileBlackPiecesUpToTwo counts up to 2; both note each counted
// piece's square in the search data. CountMovableBlackPieces counts the same
// way without noting.
uint8_t FindMobileBlackPiece(TChessboard& node);
uint8_t CountMobileBlackPiecesUpToTwo(TChessboard& node);
uint8_t CountMovableBlackPieces(TChessboard& node);

// Black to move: the legal moves of the black piece on the square that are
// free: a move White can no longer win against on material, or one that
// gives no check and after which White can neither take the black queen nor
// mate in one.
uint8_t CountFreeBlackPieceMoves(TChessboard& node, int square);
// The same for either side to move: White passes first; White in check is
// answered by each evasion, and the answer is 1 when every legal evasion
// leaves the piece a free move and does not land on its square, else 0.
uint8_t CountFreeMovesOfBlackPiece(TChessboard& node, int square);
// White passes first when it is to move. The black bishops, rooks, queens and
// knights that have a free move (one that gives no check and after which
// White can neither mate in one nor threaten to promote); the first piece
// whose moves are all checks (or with a move that ends White's win on
// material) is forgiven, the later ones count. Stops above 126.
uint8_t CountBlackPiecesWithFreeMoves(TChessboard& node);
// Black to move: every legal reply is met by a mate within four moves; with
// no legal reply, true exactly when Black is in check.
bool AreAllBlackRepliesMatedInFour(TChessboard& node);
