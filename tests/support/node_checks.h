// Helpers for tests that play moves on nodes: a root from a FEN, a child
// record, moves from square names, and the comparison of a node's derived
// fields with a recomputation from scratch.
#pragma once
#include <string>

#include "chess/board/board.h"
#include "chess/board/search_data.h"

// Sets up the free-standing board from a FEN (the set-up check runs) with the
// given plies left (odd: White to move); fails the test on a bad FEN.
void SetRootFromFEN(TStandaloneBoard& root, const std::string& fen, int plies);
// A move from square names ("e2", "e4") with an optional promotion kind.
TMove Mv(const char* from, const char* to, int promo = 0);
// Empty when the node's check states, counts, king squares, edge distance,
// slot flag and (while complete) slots agree with RecountPosition on a copy;
// otherwise what differs.
std::string CompareWithRecount(const TChessboard& node);

// A move played on the next stack record of `parent`: the child and the
// move-maker's result. The search form unless `search` is false.
struct MadeMove {
    TChessboard* node;
    int result;
};
MadeMove PlayWhite(TChessboard& parent, TMove move, bool search = true);
MadeMove PlayBlack(TChessboard& parent, TMove move, bool search = true, uint8_t legalityKnown = 0);

// Walks the tree below the node to `depth` plies with the generators and the
// replay form, comparing every node made with the recount. Returns the leaves;
// `mismatches` counts the nodes that differ, `first` describes the first.
uint64_t WalkComparingWithRecount(TChessboard& node, int depth, int& mismatches, std::string& first);

// A root set up from a FEN (11 plies with White to move, else 10) and the
// node after one move played by hand from it (PlayByHand).
struct AfterMove {
    TStandaloneBoard root;
    TChessboard* node;
    AfterMove(const std::string& fen, const std::string& move);
};
