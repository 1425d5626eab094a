// Repetitions and checking replies as the FindMate member of the ordering
// (large shape, moves log off) answers them for a whole list of replies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/board/search_data.h"
#include "search/defence/ordering/sort_defence_moves.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_defence_ordering_early_verdicts_test {

namespace {

int Order(TChessboard& node, std::vector<TMove>& moves) {
    return SortDefenceMoves<EDefenceKind::FindMate, false, false>(&node, int(moves.size()), moves.data());
}

std::vector<TMove> Moves(const std::vector<std::string>& uci) {
    std::vector<TMove> moves;
    for (const std::string& u : uci)
        moves.push_back(MoveFromUci(u));
    return moves;
}

// The root, then each move of `line` in turn; the last node has Black to move.
TChessboard& Line(TSearchFixture& fx, const char* fen, uint16_t rootPlies, const std::vector<std::string>& line,
                  bool safeMode = false, uint8_t relaxStage = 0) {
    fx.problem.m_bSafeMode.store(safeMode ? 1 : 0);
    TChessboard* x = &fx.SetRoot(fen, rootPlies, relaxStage);
    fx.problem.m_nPliesCopy = uint16_t(rootPlies + 2); // the solve started above the line
    for (const std::string& m : line)
        x = &fx.Play(*x, m);
    return *x;
}

const char* kKnights = "6nk/8/8/8/8/8/8/R5NK w - - 0 1";
const std::vector<std::string> kKnightOut = {"g1f3", "g8f6", "f3g1"};

TEST(OrderingRepetitions, QuickModeAnswersAtOnceAndRaisesTheMark) {
    TSearchFixture fx;
    TChessboard& node = Line(fx, kKnights, 25, kKnightOut);
    fx.data->m_aDepthMark[node.m_nPlies] = 0;
    std::vector<TMove> moves = Moves({"h8h7", "f6g8", "f6e4"});
    EXPECT_EQ(Order(node, moves), -3);
    EXPECT_EQ(fx.data->m_aDepthMark[node.m_nPlies], 25);
    EXPECT_EQ(fx.data->m_bInDefenceOrdering, 0);
}

TEST(OrderingRepetitions, SafeModeDefersTheAnswerToTheEndOfThePass) {
    // Distance 4 at a node with 22 plies left: every reply is judged, then -3.
    TSearchFixture fx;
    TChessboard& node = Line(fx, kKnights, 25, kKnightOut, true);
    fx.data->m_aDepthMark[node.m_nPlies] = 0;
    std::vector<TMove> moves = Moves({"h8h7", "f6g8", "f6e4"});
    EXPECT_EQ(Order(node, moves), -3);
    EXPECT_EQ(fx.data->m_aDepthMark[node.m_nPlies], 25);
}

TEST(OrderingRepetitions, SafeModeSearchesADistantRepetitionFirst) {
    // Both kings walk a triangle: the reply g7h8 restores the root six plies
    // up. With 20 plies left it is kept, with the lowest score, and no
    // verdict is given.
    TSearchFixture fx;
    TChessboard& node =
        Line(fx, "7k/8/8/8/8/8/8/R6K w - - 0 1", 25, {"h1g1", "h8g8", "g1g2", "g8g7", "g2h1"}, true);
    ASSERT_EQ(node.m_nPlies, 20);
    std::vector<TMove> moves = Moves({"g7f6", "g7g6", "g7h8"});
    const int kept = Order(node, moves);
    ASSERT_GE(kept, 1);
    EXPECT_EQ(moves[0].from, Sq("g7"));
    EXPECT_EQ(moves[0].to, Sq("h8"));
    EXPECT_EQ(moves[0].SignedScore(), -128);
}

TEST(OrderingRepetitions, NoRepetitionAcrossAPawnMoveOrLostCastlingRights) {
    {
        // The node's own move claimed as a pawn move: the walk stops there.
        TSearchFixture fx;
        TChessboard& node = Line(fx, "6nk/p7/8/8/8/8/P7/R5NK w - - 0 1", 25, kKnightOut);
        node.m_LastMove = MoveFromUci("a2a3");
        std::vector<TMove> moves = Moves({"f6g8", "h8h7"});
        EXPECT_GT(Order(node, moves), 0);
    }
    {
        // The king off e8 and back while the root could castle king-side.
        TSearchFixture fx;
        TChessboard& node = Line(fx, "4k2r/8/8/8/8/8/5K2/R5N1 w k - 0 1", 25, {"g1f3", "e8f8", "f3g1"});
        std::vector<TMove> moves = Moves({"f8e8", "f8g8"});
        EXPECT_GT(Order(node, moves), 0);
    }
    {
        // No rook in the corner: nothing to castle with, the same trip repeats.
        TSearchFixture fx;
        TChessboard& node = Line(fx, "4k1r1/8/8/8/8/8/5K2/R5N1 w - - 0 1", 25, {"g1f3", "e8f8", "f3g1"});
        std::vector<TMove> moves = Moves({"f8e8", "f8f7"});
        EXPECT_EQ(Order(node, moves), -3);
    }
}

TEST(OrderingCheckingReplies, MateOfWhiteRefutesDeepNodesOnly) {
    // Rd1 mates: the white king has no flight, nothing takes or blocks.
    const char* backRank = "Q2r4/8/8/4k3/8/8/6PP/6K1 w - - 0 1";
    // The same check met by Kh2.
    const char* flight = "Q2r4/8/8/4k3/8/8/6P1/6K1 w - - 0 1";
    struct Case {
        const char* fen;
        uint16_t nodePlies;
        bool refuted;
    } cases[] = {
        {backRank, 14, true}, {backRank, 20, true}, {backRank, 12, false},
        {flight, 14, false},  {flight, 16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " plies " + std::to_string(c.nodePlies));
        TSearchFixture fx;
        TChessboard& node = Line(fx, c.fen, uint16_t(c.nodePlies + 1), {"g1h1"}, false, 2);
        std::vector<TMove> moves = Moves({"d8d7", "e5e6", "d8d1"});
        const int result = Order(node, moves);
        if (c.refuted) {
            EXPECT_EQ(result, -2);
        } else {
            EXPECT_EQ(result, 3);
        }
    }
}

} // namespace

}  // namespace search_defence_ordering_early_verdicts_test
