// Scoring and sorting White's move lists, and the deepening series of mate
// searches.
#include <gtest/gtest.h>

#include <vector>

#include "chess/board/search_data.h"
#include "chess/movegen/movegen_white.h"
#include "search/defence/move_list_scoring.h"
#include "support/node_checks.h"

namespace search_defence_move_list_scoring_test {

namespace {

int ScoreOf(const std::vector<TMove>& moves, const TMove& move) {
    for (const TMove& m : moves)
        if (IsSameMove(m, move)) return m.SignedScore();
    return 1000;
}

bool SortedAscending(const std::vector<TMove>& moves) {
    for (size_t i = 1; i < moves.size(); ++i)
        if (moves[i - 1].SignedScore() > moves[i].SignedScore()) return false;
    return true;
}

struct ScoreCase {
    const char* fen;
    std::vector<std::pair<TMove, int>> moves; // move, expected score
    int legal;
};

TEST(SortWhiteMovesByReplies, ScoresAndOrder) {
    const ScoreCase cases[] = {
        // A checking queen promotion that Black cannot take: -8 - 4; a knight that does not check: 0.
        {"7k/1P6/8/8/8/8/8/K7 w - - 0 1",
         {{Mv("b7", "b8", PROMO_QUEEN), -12}, {Mv("b7", "b8", PROMO_KNIGHT), 0}, {Mv("a1", "b2"), 0}},
         3},
        // Rd4 and Rd2 stand where a pawn takes (+2), Rd8 checks, Kb2 walks into the pawn.
        {"7k/8/8/4p3/8/2p5/8/K2R4 w - - 0 1",
         {{Mv("d1", "d4"), 2},
          {Mv("d1", "d2"), 2},
          {Mv("d1", "d5"), 0},
          {Mv("d1", "d8"), -8},
          {Mv("a1", "b2"), 127}},
         4},
        // Rc2 and Ra2 threaten mate on the back rank if Black passed.
        {"6k1/5ppp/8/8/8/1P6/1R6/K7 w - - 0 1",
         {{Mv("b2", "c2"), -4}, {Mv("b2", "a2"), -4}, {Mv("a1", "b1"), 0}, {Mv("b3", "b4"), 0}},
         4},
        // The black pawn on a2 promotes next move unless the rook stands in its way.
        {"4k3/8/8/8/8/8/p7/2K4R w - - 0 1",
         {{Mv("h1", "h2"), 4}, {Mv("h1", "a1"), 0}, {Mv("c1", "b1"), 127}},
         2},
        {"4k3/8/8/8/8/8/p7/2K4R w - - 0 1", {{Mv("c1", "b1"), 127}}, 0},
    };
    for (const ScoreCase& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 9);
        std::vector<TMove> moves;
        for (const auto& [move, score] : c.moves)
            moves.push_back(move);
        EXPECT_EQ(SortWhiteMovesByReplies(root, int(moves.size()), moves.data()), c.legal) << c.fen;
        EXPECT_TRUE(SortedAscending(moves)) << c.fen;
        for (const auto& [move, score] : c.moves)
            EXPECT_EQ(ScoreOf(moves, move), score) << c.fen << " " << MoveToString(move, WQ, false);
    }
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 9);
    TMove none[1] = {};
    EXPECT_EQ(SortWhiteMovesByReplies(root, 0, none), 0);
}

// A whole generated list: the refused king step leaves the count and goes
// last, and the check from a square the black king cannot reach leads the one
// where the rook can be taken.
TEST(SortWhiteMovesByReplies, GeneratedListDropsRefusedMovesFromTheCount) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/8/8/8/8/8/1R1nK3 w - - 0 1", 9);
    TMove list[256];
    const int n = GenerateAllWhiteMoves(root, list);
    std::vector<TMove> moves(list, list + n);
    ASSERT_EQ(SortWhiteMovesByReplies(root, n, moves.data()), n - 1);
    EXPECT_TRUE(IsSameMove(moves[0], Mv("b1", "a1")));
    EXPECT_EQ(moves[0].SignedScore(), -8);
    EXPECT_TRUE(IsSameMove(moves[1], Mv("b1", "b8")));
    EXPECT_EQ(moves[1].SignedScore(), -6);
    EXPECT_TRUE(IsSameMove(moves.back(), Mv("e1", "f2")));
    EXPECT_EQ(moves.back().SignedScore(), 127);
    EXPECT_TRUE(SortedAscending(moves));
}

TEST(ClassifyAndSortWhiteMoves, MatesFirstRefusedLast) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 9);
    std::vector<TMove> moves = {Mv("c1", "c7"), Mv("b6", "b8"), Mv("c1", "c8"), Mv("c1", "h6"),
                                Mv("c1", "c6")};
    for (TMove& m : moves)
        m.SetScore(5);
    EXPECT_EQ(ClassifyAndSortWhiteMoves(root, moves.data(), int(moves.size())), 4);
    EXPECT_TRUE(IsSameMove(moves.front(), Mv("c1", "c8")));
    EXPECT_EQ(moves.front().SignedScore(), -128);
    EXPECT_TRUE(IsSameMove(moves.back(), Mv("b6", "b8")));
    EXPECT_EQ(moves.back().SignedScore(), 127);
    EXPECT_EQ(ScoreOf(moves, Mv("c1", "c7")), 5); // stalemate keeps its score
    EXPECT_EQ(ScoreOf(moves, Mv("c1", "h6")), 5);
    EXPECT_EQ(ScoreOf(moves, Mv("c1", "c6")), -32); // a queen check Black cannot answer by taking

    // Taking a rook while the queen stays safe; a double check.
    SetRootFromFEN(root, "4k3/8/8/8/2r5/8/8/KQ1R1B2 w - - 0 1", 9);
    moves = {Mv("b1", "b4"), Mv("d1", "d4"), Mv("f1", "c4"), Mv("b1", "b8")};
    for (TMove& m : moves)
        m.SetScore(0);
    EXPECT_EQ(ClassifyAndSortWhiteMoves(root, moves.data(), int(moves.size())), 4);
    EXPECT_EQ(ScoreOf(moves, Mv("f1", "c4")), -64);
    EXPECT_EQ(ScoreOf(moves, Mv("b1", "b8")), -32);
    EXPECT_EQ(ScoreOf(moves, Mv("b1", "b4")), 0); // the rook on c4 takes it
}

// A quiet move onto a square where Black takes the piece is still a legal
// move of the list: nothing legal is dropped.
TEST(ClassifyAndSortWhiteMoves, KeepsQuietMovesThatLoseThePiece) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "2r4k/8/8/8/8/8/8/R3KBR1 w - - 0 1", 9);
    TMove list[256];
    const int n = GenerateAllWhiteMoves(root, list);
    ASSERT_EQ(ClassifyAndSortWhiteMoves(root, list, n), n);
    const std::vector<TMove> kept(list, list + n);
    for (const TMove& lost : {Mv("f1", "c4"), Mv("a1", "c1"), Mv("a1", "a8"), Mv("g1", "g7")})
        EXPECT_NE(ScoreOf(kept, lost), 1000) << MoveToString(lost, WR, false);
}

TEST(FindShortMateUpTo, NestingAndGuards) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/4K3/8/8/8/8/R7 w - - 0 1", 11);
    TSearchData& sd = *root.m_pSearchData;
    sd.m_nShortMateNesting = 0;
    sd.m_pShortMateNode = nullptr;
    EXPECT_EQ(FindShortMateUpTo(root, 2, 10, false), 0);
    EXPECT_EQ(sd.m_nShortMateNesting, 0);
    EXPECT_EQ(sd.m_pShortMateNode, &root);

    sd.m_pShortMateNode = nullptr;
    EXPECT_EQ(FindShortMateUpTo(root, 2, 10, true), 0); // Ra8 mates at once
    EXPECT_EQ(sd.m_pShortMateNode, nullptr);
    sd.m_nQuickerMateNesting = 1;
    EXPECT_EQ(FindShortMateUpTo(root, 2, 10, false), 0);
    EXPECT_EQ(sd.m_pShortMateNode, nullptr);
    sd.m_nQuickerMateNesting = 0;
}

} // namespace

}  // namespace search_defence_move_list_scoring_test
