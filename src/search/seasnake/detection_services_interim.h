// Services that the sea-snake detector calls and whose owners have not built
// them yet.
// interim: each marked routine is a stand-in with the least behaviour its
// callers rely on; the owners' routines replace them (and this file).
#pragma once
#include <cstdint>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"
#include "chess/notation/move.h"
#include "search/seasnake/detection_services.h" // AddSquareBounded

// The bishop's own square and the diagonal squares it can go to without
// being lost; false when White mates within 3 plies.
// interim: the own square and the squares of its legal moves that White does
// not attack or Black defends; no mate test, always true.
bool ListBishopPendulumSquares(TChessboard& node, int file, int rank, SquareList23& squares,
                               const SquareList23& tied, uint8_t* work, SquareList23& captureMate,
                               const SquareList64& frozen);
// The pawn-run scan for the neighbouring file's pawn.
// interim: false (the neighbouring pawn never stops the run by itself).
bool ScanSquareNeighbourhoodTwin(TChessboard& node, int file, int rank, SquareList23& tied,
                                 SquareList23& scanned, uint8_t& guard, uint8_t pendulum, uint8_t flag);
// After the rook moves to the promotion square, Black's replies pass.
// interim: false (no rook is trusted to stop a promotion).
bool CanRookStopPromotion(TChessboard& node, int rook, int file, uint8_t pendulum);
// The white king's walk to pendulum square 2 with the free piece's route.
// interim: only a free white bishop keeping the pinned piece pinned is
// walked (the bishop tempo route); any other free piece fails.
bool BuildFreePieceWalk(TChessboard& node, int freePiece, int pinnedRook, const SeaSnakeRecord& record,
                        std::vector<SeaSnakeWalkItem>& walk);
// Pendulum square 1 chosen for pendulum square 2 from the two lists.
// interim: 255 (no partner).
uint8_t FindPendulumPartner(TChessboard& node, int pendulum2, const SquareList23& tied,
                            const SquareList23& captureMate);
// The white king's approach square for the pendulum, 255 none.
// interim: the empty square next to pendulum square 1, not attacked by Black
// and not next to pendulum square 2, nearest to the white king (first in
// square order among equals).
uint8_t FindApproachSquare(TChessboard& node, int pendulum2, int pendulum1, const SeaSnakeRecord& record);
// interim: 255 (no fallback approach square).
uint8_t FindApproachSquareByPawns(TChessboard& node);
// interim: 255 (no fallback approach square).
uint8_t FindApproachSquareByPieces(TChessboard& node, const SeaSnakeRecord& record);
