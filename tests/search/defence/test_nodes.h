// Nodes for the tests of the reply ordering's board questions.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "chess/board/setup.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"

// A node from a piece list with its check states, `plies` left and the last
// move from `from` to `to`.
inline TChessboard NodeWithPieces(const std::string& pieces, const char* from = "a1", const char* to = "a1",
                                  int plies = 9) {
    TChessboard b = BoardWithPieces(pieces);
    UpdateCheckStates(b);
    b.m_nPlies = uint16_t(plies);
    b.m_LastMove = MakeMove4(Sq(from), Sq(to));
    return b;
}

// The answer of `test` on the node, which must be left as it was.
template <class Test> bool AskKeepingNode(TChessboard node, Test test, const std::string& label) {
    const TNodeSnapshot before(node);
    const bool result = test(node);
    EXPECT_EQ(before.Differences(node), "") << label;
    return result;
}
