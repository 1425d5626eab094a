// Predicates of the king-edge heuristics (SH_KEEPKINGONTHEEDGE and
// SH_KEEPKINGWITHINEXTEDGE): the entry condition, the exemptions that let a
// position pass although the black king left the edge, and the moves that
// undo the previous move of the same side. None changes the node.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

// Black has a real piece: two officers or more, or one that Black's most
// recent move did not just promote (at the root always).
bool HasBlackRealPiece(const TChessboard& node);
// Some legal White move leaves the black king no inner flight square (a
// neighbour on files b-g and ranks 2-7 that holds no black man and that White
// does not attack).
bool CanWhiteKeepBlackKingOnEdge(TChessboard& node);
// The white queens and rooks (bishops and knights) that reach the black
// king's neighbourhood.
uint8_t CountMajorPiecesReachingBlackKing(const TChessboard& node);
uint8_t CountMinorPiecesReachingBlackKing(const TChessboard& node);
// A white knight, a white bishop on the black king's file or rank, or a white
// rook on one of its diagonals stands alone between the black king and a
// white line piece: any move of it checks.
bool HasWhiteDiscoveredCheckBattery(const TChessboard& node);
// With more than four plies left, White wins material within three moves in
// a position where the black king's net stays tight.
bool CanWhiteWinMaterialKeepingNet(TChessboard& node);
// Three or more white pieces guard the black king's neighbourhood and no
// black officer can move while White passes.
bool IsBlackKingNetTight(TChessboard& node);
// The last move started or ended on the black king's square of the root board.
bool DidLastMoveTouchRootBlackKingSquare(const TChessboard& node);
// The last move took back the previous move of the same side.
bool IsLastMoveReversal(const TChessboard& node);
