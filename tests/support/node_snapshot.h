// A copy of a node taken before a call, and what the node changed since:
// board, counts, king squares, check states, flag words, heuristic words,
// plies, links and last move; the white piece slots below each count may hold
// the same squares in either order (lifting a piece and putting it back can
// swap a pair).
#pragma once
#include <string>

#include "chess/board/board.h"

class TNodeSnapshot {
  public:
    explicit TNodeSnapshot(const TChessboard& node) : m_Before(node) {}
    // Empty when the node is as it was; otherwise the fields that differ.
    std::string Differences(const TChessboard& now) const;

  private:
    TChessboard m_Before;
};
