// The two large steps of the sea-snake detector: tracing Black's side (which
// black pieces are frozen, which pawn runs must be watched, which piece swings
// between two squares) and testing White's side (every white piece but the
// king tied to its post, at most one free).
#pragma once
#include <cstdint>
#include <map>
#include <vector>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/board/square_lists.h"

// The lists the tracing and the candidate test fill; the detector copies them
// into the search data when it accepts a position.
struct TSeaSnakeTraceLists {
    SquareList23 m_Tied;        // white pieces tied to their posts
    SquareList64 m_Frozen;      // black pieces each move of which White refutes
    SquareList23 m_Work;        // work record of the piece-square builders
    SquareList23 m_CaptureMate; // mating squares where the mate takes the piece just moved
    SquareList23 m_Free;        // black pieces neither frozen nor the pendulum
    SquareList23 m_PawnScan;    // white pawns that stop black pawns
    SquareList23 m_PawnGuard;   // mating squares with a white pawn one or two ranks below
    uint8_t m_nRefutationDepth; // deepest refutation class the frozen test needed
};
void ClearSeaSnakeTraceLists(TSeaSnakeTraceLists& lists);

// White piece square -> free black piece square -> the squares the black
// piece attacks that only this white piece guards.
using TSeaSnakeCandidateMap = std::map<uint8_t, std::map<uint8_t, SquareList23>>;

// Classifies Black's pieces and finds the pendulum: the record's pendulum
// square 2 is 255 when there is none. With Black to move, Black passes first
// (none when in check). Writes the free list into the search data.
SeaSnakeRecord& TraceSeaSnakeRoute(TChessboard& node, SeaSnakeRecord& record, int depth,
                                   TSeaSnakeTraceLists& lists, uint8_t flag);
// 1 when White refutes every move of the black piece on the square (White
// passes first when it is to move); the refuting pieces go to the tied list.
uint8_t IsBlackPieceFrozen(TChessboard& node, int square, int depth, TSeaSnakeTraceLists& lists);
// The run of the black pawn on (file, rank) can be stopped; the white pawns
// that stop it go to `scanned`, a rook that stops it at the promotion square
// to `guard` (255 none). `pendulum` is 255 while unknown; `flag` marks the
// first call.
bool ScanSquareNeighbourhood(TChessboard& node, int file, int rank, SquareList23& tied, SquareList23& scanned,
                             uint8_t& guard, uint8_t pendulum, uint8_t flag);
// Rule: the scan for a black pawn that has taken on the neighbouring file's
// square (file, rank): ScanSquareNeighbourhood asked from that square.
bool ScanSquareNeighbourhoodTwin(TChessboard& node, int file, int rank, SquareList23& tied,
                                 SquareList23& scanned, uint8_t& guard, uint8_t pendulum, uint8_t flag);
// The rook on (file, rank): its square goes to `squares`; 0 when a free
// neighbour square breaks its lines, 2 when a neighbour gives it a second
// square, 1 otherwise.
uint8_t ListRookPendulumSquares(TChessboard& node, int file, int rank, SquareList23& squares,
                                TSeaSnakeTraceLists& lists);

// White's side of the pattern: every white piece but the king tied, at most
// one free and then only with a pinned black rook. Fills the candidate map,
// the untied white pawns and the walk; false when White does not fit.
bool FindSeaSnakeCandidates(TChessboard& node, SeaSnakeRecord& record, const SquareList23& tied,
                            const SquareList23& known, SquareList23& untiedPawns,
                            const SquareList23& freeList, TSeaSnakeCandidateMap& candidates,
                            std::vector<SeaSnakeWalkItem>& walk);
// The squares the white piece on `square` attacks that a free black piece
// attacks too and that only this white piece guards, per free piece; true
// when any was found, or (with `map` emptied) when a free piece attacks the
// white piece itself.
bool CollectSinglyGuardedSquares(TChessboard& node, int square, const SquareList23& freeList,
                                 std::map<uint8_t, SquareList23>& map);
