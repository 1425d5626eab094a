#include "search/heuristics/branches/king_edge_branches.h"

#include <gtest/gtest.h>

#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "search/heuristics/branches/position_test.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_branches_king_edge_branches_test {

namespace {

TBranchVerdict NearCorner(TChessboard& node) {
    bool undecided = false;
    return RunNearCornerBranch(node, nullptr, undecided);
}

TBranchVerdict OnEdge(TChessboard& node, TMove* reply = nullptr) {
    bool undecided = false;
    return RunKingOnEdgeBranch(node, reply, undecided);
}

std::string SquareName(int s) {
    return std::string(1, char('a' + FileOf(s))) + char('1' + RankOf(s));
}

TEST(NearCornerBranch, LimitZeroKeepsOnlyTheCorners) {
    for (int s = 0; s < 64; ++s) {
        TStandaloneBoard b;
        SetRootFromFEN(b, "k7/8/8/8/8/8/8/7K w - - 0 1", 9);
        const std::string white = KingDistance(s, Sq("e4")) >= 2 ? "Ke4" : "Kb7";
        PlacePieces(b, white + " k" + SquareName(s));
        b.m_pSearchData->m_nNearCornerParam = 0;
        const bool corner = s == 0 || s == 7 || s == 56 || s == 63;
        EXPECT_EQ(NearCorner(b), corner ? TBranchVerdict::HandOn : TBranchVerdict::Cut) << SquareName(s);
    }
}

TEST(NearCornerBranch, LimitTwoSumsTheEdgeDistances) {
    const struct {
        const char* fen;
        TBranchVerdict expected;
    } cases[] = {
        {"8/8/8/8/8/4K3/1k6/8 w - - 0 1", TBranchVerdict::HandOn}, // b2: 1 + 1
        {"8/8/8/8/8/4K3/2k5/8 w - - 0 1", TBranchVerdict::Cut},    // c2: 2 + 1
        {"8/8/8/8/8/3K4/7R/3k4 w - - 0 1", TBranchVerdict::HandOn}, // d1: 3 + 0, but Rh1 mates
        {"8/8/8/8/8/3K4/8/3k4 w - - 0 1", TBranchVerdict::Cut},     // d1 without the mate
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        b.m_pSearchData->m_nNearCornerParam = 2;
        EXPECT_EQ(NearCorner(b), c.expected) << c.fen;
    }
    // A negative limit bounds the larger edge distance: -1 lets b2 and a3 pass, not c2.
    TStandaloneBoard b;
    SetRootFromFEN(b, "8/8/8/8/8/4K3/2k5/8 w - - 0 1", 9);
    b.m_pSearchData->m_nNearCornerParam = -1;
    EXPECT_EQ(NearCorner(b), TBranchVerdict::Cut);
    SetRootFromFEN(b, "8/8/8/8/8/4K3/1k6/8 w - - 0 1", 9);
    b.m_pSearchData->m_nNearCornerParam = -1;
    EXPECT_EQ(NearCorner(b), TBranchVerdict::HandOn);
}

// The plain edge form with the material lead and the deferral set.
void SetDeferral(TChessboard& b, int lead, int moves, bool inclCorner) {
    TSearchData& sd = *b.m_pSearchData;
    b.m_nHeuristics = SH_KEEPKINGONTHEEDGE;
    sd.m_bEdgeStrict = 0;
    sd.m_bEdgeAlmostStrict = 0;
    sd.m_nWithinEdgeC = uint8_t(lead);
    sd.m_bWithinEdgeNoParams = 0;
    sd.m_bWithinEdgeA = 0;
    sd.m_nWithinEdgeD = uint16_t(moves);
    sd.m_bEdgeInclCorner = inclCorner;
}

TEST(KingOnEdgeBranch, GrantedDepartureMarksTheReplyAndSetsTheLimit) {
    for (int plies : {9, 3}) {
        TStandaloneBoard b;
        SetRootFromFEN(b, "7r/8/8/8/3k4/8/8/R3K3 w - - 0 1", plies);
        SetDeferral(b, 1, 2, false);
        TMove reply = Mv("e5", "d4");
        EXPECT_EQ(OnEdge(b, &reply), TBranchVerdict::HandOn);
        EXPECT_EQ(reply.promo & MOVE_MARK_20, MOVE_MARK_20);
        EXPECT_EQ(b.m_pSearchData->m_shEdgeLeavePly, std::max(1, plies - 4));
    }
    // Below a granted departure: on while the plies reach the limit, cut after.
    TStandaloneBoard b;
    SetRootFromFEN(b, "7r/8/8/8/3k4/8/8/R3K3 w - - 0 1", 7);
    SetDeferral(b, 1, 2, false);
    b.m_nFlags114 |= F114_EDGE_LEFT;
    b.m_pSearchData->m_shEdgeLeavePly = 5;
    TMove reply = Mv("e5", "d4");
    EXPECT_EQ(OnEdge(b, &reply), TBranchVerdict::HandOn);
    EXPECT_EQ(reply.promo, 0); // nothing granted twice
    b.m_nPlies = 5;
    EXPECT_EQ(OnEdge(b), TBranchVerdict::HandOn);
    b.m_nPlies = 3;
    EXPECT_EQ(OnEdge(b), TBranchVerdict::Cut);
    // The position test reports the cut.
    EXPECT_EQ(TestSpecialHeuristics(b, nullptr), SHTEST_DOUBTFUL);
}

TEST(KingOnEdgeBranch, InnerCornerIsACandidateOnlyWithoutInclCorner) {
    for (bool inclCorner : {false, true}) {
        TStandaloneBoard b;
        SetRootFromFEN(b, "7r/8/8/8/8/8/1k6/R3K3 w - - 0 1", 9);
        SetDeferral(b, 1, 2, inclCorner);
        TMove reply = Mv("a2", "b2");
        EXPECT_EQ(OnEdge(b, &reply), TBranchVerdict::HandOn);
        EXPECT_EQ((reply.promo & MOVE_MARK_20) != 0, !inclCorner) << inclCorner;
    }
    // A king on the edge is no candidate; a lead that reaches C lets it go.
    TStandaloneBoard edge;
    SetRootFromFEN(edge, "7r/8/8/8/8/8/8/R3K2k w - - 0 1", 9);
    SetDeferral(edge, 1, 2, false);
    TMove reply = Mv("h2", "h1");
    EXPECT_EQ(OnEdge(edge, &reply), TBranchVerdict::HandOn);
    EXPECT_EQ(reply.promo, 0);
    TStandaloneBoard lead;
    SetRootFromFEN(lead, "8/8/8/8/3k4/8/8/R3K3 w - - 0 1", 9);
    SetDeferral(lead, 1, 2, false);
    reply = Mv("e5", "d4");
    EXPECT_EQ(OnEdge(lead, &reply), TBranchVerdict::HandOn);
    EXPECT_EQ(reply.promo, 0);
}

TEST(KingOnEdgeBranch, StrictFormKingMoves) {
    auto strict = [](TChessboard& b) {
        b.m_nHeuristics = SH_KEEPKINGONTHEEDGE;
        b.m_pSearchData->m_bEdgeStrict = 1;
        b.m_pSearchData->m_bEdgeAlmostStrict = 0;
    };
    {
        // Both sides undo their moves: the king is back on its root square.
        TStandaloneBoard root;
        SetRootFromFEN(root, "k7/8/8/8/8/8/8/K2Q4 w - - 0 1", 9);
        strict(root);
        MadeMove w1 = PlayWhite(root, Mv("d1", "d2"), false);
        MadeMove b1 = PlayBlack(*w1.node, Mv("a8", "b8"), false);
        MadeMove w2 = PlayWhite(*b1.node, Mv("d2", "d1"), false);
        MadeMove b2 = PlayBlack(*w2.node, Mv("b8", "a8"), false);
        ASSERT_EQ(b2.result, 1);
        EXPECT_EQ(OnEdge(*b2.node), TBranchVerdict::HandOn);
        // White went on elsewhere: the same king move is cut.
        MadeMove w3 = PlayWhite(*b1.node, Mv("d2", "d3"), false);
        MadeMove b3 = PlayBlack(*w3.node, Mv("b8", "a8"), false);
        ASSERT_EQ(b3.result, 1);
        EXPECT_EQ(OnEdge(*b3.node), TBranchVerdict::Cut);
    }
    {
        // Right after White took a black rook, two plies into the solve.
        TStandaloneBoard root;
        SetRootFromFEN(root, "k7/8/8/8/8/3r4/8/K2Q4 w - - 0 1", 9);
        strict(root);
        MadeMove w1 = PlayWhite(root, Mv("d1", "d3"), false);
        MadeMove b1 = PlayBlack(*w1.node, Mv("a8", "b8"), false);
        ASSERT_EQ(b1.result, 1);
        EXPECT_EQ(OnEdge(*b1.node), TBranchVerdict::HandOn);
    }
    {
        // An exchange: Black took first, White took back, then the king moves.
        TStandaloneBoard root;
        SetRootFromFEN(root, "k7/3r4/8/8/8/8/3P4/K3Q3 w - - 0 1", 9);
        strict(root);
        MadeMove w1 = PlayWhite(root, Mv("e1", "e2"), false);
        MadeMove b1 = PlayBlack(*w1.node, Mv("d7", "d2"), false);
        MadeMove w2 = PlayWhite(*b1.node, Mv("e2", "d2"), false);
        MadeMove b2 = PlayBlack(*w2.node, Mv("a8", "b8"), false);
        ASSERT_EQ(b2.result, 1);
        EXPECT_EQ(OnEdge(*b2.node), TBranchVerdict::Cut);
    }
}

// Without a queen or a pawn about to queen only a mate in two excuses the
// king's step: baird:722 (published #2) mates by the quiet Bg5, which
// counts, so with three plies left the step is let through.
TEST(KingOnEdgeBranch, StrictFormWithoutQueenAsksAMateInTwo) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/2R1BB2/4k3/8/8/2K2P2/8/8 b - - 0 1", 4);
    root.m_nHeuristics = SH_KEEPKINGONTHEEDGE;
    root.m_pSearchData->m_bEdgeStrict = 1;
    root.m_pSearchData->m_bEdgeAlmostStrict = 0;
    MadeMove b1 = PlayBlack(root, Mv("e6", "e5"), false);
    ASSERT_EQ(b1.result, 1);
    EXPECT_EQ(OnEdge(*b1.node), TBranchVerdict::Accept);
}

TEST(KingOnEdgeBranch, PlayedMarkedReplyStartsTheDeferredCheck) {
    // Kh8-g7 carries the granted departure: the child is marked and its limit
    // leaves D = 2 moves (the move-maker reckons from the ply count it sees),
    // after which the branch cuts. Nothing but the deferral D sets the limit.
    TStandaloneBoard root;
    SetRootFromFEN(root, "r6k/8/8/8/8/8/8/R3K3 b - - 0 1", 10);
    SetDeferral(root, 1, 2, false);
    MadeMove b1 = PlayBlack(root, Mv("h8", "g7", MOVE_MARK_20));
    ASSERT_EQ(b1.result, 1);
    EXPECT_NE(b1.node->m_nFlags114 & F114_EDGE_LEFT, 0);
    const int limit = root.m_pSearchData->m_shEdgeLeavePly;
    EXPECT_GE(limit, 5);
    EXPECT_LE(limit, 6);
    EXPECT_EQ(OnEdge(*b1.node), TBranchVerdict::HandOn);
    b1.node->m_nPlies = 3;
    EXPECT_EQ(OnEdge(*b1.node), TBranchVerdict::Cut);
}

} // namespace

}  // namespace search_heuristics_branches_king_edge_branches_test
