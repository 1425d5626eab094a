// The move-makers of the bare board: board and derived fields over the perft
// trees, castling from the chain, capture records, and the material verdicts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/board/search_data.h"
#include "chess/movegen/bare_board_moves.h"
#include "chess/movegen/make_move.h"
#include "support/board_builder.h"
#include "support/movegen_reference.h"
#include "support/node_checks.h"
#include "support/perft_positions.h"

namespace chess_movegen_bare_board_moves_test {

namespace {

// The move played on the node's next stack record by the bare-board makers.
struct Played {
    TChessboard* node;
    int result;
};
Played Play(TChessboard& parent, TMove move) {
    TChessboard& child = ChildOnNextRecord(parent);
    int result = parent.WhiteToMove() ? MakeMoveWhite(child, move) : MakeMoveBlack(child, move);
    return {&child, result};
}

uint64_t WalkWithRecount(TChessboard& node, int depth, int& mismatches, std::string& first) {
    if (depth == 0) return 1;
    uint64_t leaves = 0;
    for (TMove m : PseudoLegalMoves(node)) {
        Played p = Play(node, m);
        if (!p.result) continue;
        std::string diff = CompareWithRecount(*p.node);
        if (!diff.empty() && mismatches++ == 0) first = MoveName(m) + ": " + diff;
        leaves += WalkWithRecount(*p.node, depth - 1, mismatches, first);
    }
    return leaves;
}

TEST(BareBoardMoves, PublishedPerftCountsAndDerivedFields) {
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 11);
        int mismatches = 0;
        std::string first;
        EXPECT_EQ(WalkWithRecount(root, 3, mismatches, first), p.counts[2]) << p.name;
        EXPECT_EQ(mismatches, 0) << p.name << ": " << first;
    }
}

TEST(BareBoardMoves, EnPassantIsTakenAndRecorded) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", 10);
    Played step = Play(root, Mv("d7", "d5"));
    ASSERT_EQ(step.result, 1);
    TMove capture = Mv("e5", "d6");
    capture.score = 77;
    TChessboard& child = ChildOnNextRecord(*step.node);
    ASSERT_EQ(MakeMoveWhite(child, capture), 1);
    EXPECT_EQ(capture.score, 1);
    EXPECT_EQ(child.m_LastMove.score, 1);
    EXPECT_EQ(child.m_aBoard[Sq("d5")], EMPTY);
    EXPECT_EQ(child.m_aBoard[Sq("d6")], WP);
    EXPECT_EQ(child.m_aPieceCounts[CNT_BP], 0);
    const TSearchData& sd = *root.m_pSearchData;
    EXPECT_EQ(sd.m_aBlackLossCodes[0], BP);
    EXPECT_EQ(sd.m_aBlackLossSquares[0], Sq("d5"));
    EXPECT_EQ((child.m_nColorPlay >> 4) & 3, 1);
    EXPECT_EQ(CompareWithRecount(child), "");
}

TEST(BareBoardMoves, CastlingFollowsTheChain) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/4K2R w K - 0 1", 11);
    Played castle = Play(root, Mv("e1", "g1"));
    ASSERT_EQ(castle.result, 1);
    EXPECT_EQ(castle.node->m_aBoard[Sq("f1")], WR);
    EXPECT_EQ(castle.node->m_aBoard[Sq("h1")], EMPTY);
    EXPECT_EQ(castle.node->m_aWhitePieceSquares[SLOT_R0], Sq("f1"));
    // A move of the line ended on h1: the rook is back, the right is not.
    Played a = Play(root, Mv("h1", "h2"));
    Played b = Play(*a.node, Mv("e8", "d8"));
    Played c = Play(*b.node, Mv("h2", "h1"));
    Played d = Play(*c.node, Mv("d8", "e8"));
    ASSERT_EQ(a.result + b.result + c.result + d.result, 4);
    EXPECT_EQ(Play(*d.node, Mv("e1", "g1")).result, 0);
}

TEST(BareBoardMoves, FourthCaptureIsCountedButNotRecorded) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/pppp4/R6K w - - 0 1", 11);
    TChessboard* node = &root;
    const char* line[][2] = {{"a1", "a2"}, {"e8", "e7"}, {"a2", "b2"}, {"e7", "e8"},
                             {"b2", "c2"}, {"e8", "e7"}, {"c2", "d2"}};
    for (const auto& m : line) {
        Played p = Play(*node, Mv(m[0], m[1]));
        ASSERT_EQ(p.result, 1) << m[0] << m[1];
        node = p.node;
    }
    EXPECT_EQ(node->m_aPieceCounts[CNT_BP], 0);
    EXPECT_EQ((node->m_nColorPlay >> 4) & 3, 3);
    const TSearchData& sd = *root.m_pSearchData;
    EXPECT_EQ(sd.m_aBlackLossSquares[2], Sq("c2"));
}

TEST(BareBoardMoves, KnightsAloneCannotMateABareKingInTheCentre) {
    for (int plies : {3, 2, 1}) {
        TStandaloneBoard root;
        SetRootFromFEN(root, "8/8/8/3k4/8/2r5/4N3/K3N3 w - - 0 1", plies);
        TChessboard& child = ChildOnNextRecord(root);
        TMove take = Mv("e2", "c3");
        EXPECT_EQ(MakeMoveWhite(child, take), plies == 3 ? 0 : 1) << plies;
    }
}

TEST(BareBoardMoves, ThreeKnightsAreNotJudgedByTheTwoKnightRule) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/8/3k4/8/2r5/4N3/K3N1N1 w - - 0 1", 3);
    TChessboard& child = ChildOnNextRecord(root);
    TMove take = Mv("e2", "c3");
    EXPECT_EQ(MakeMoveWhite(child, take), 1);
}

TEST(BareBoardMoves, BlackPassAndBlackVerdicts) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 10);
    TChessboard& child = ChildOnNextRecord(root);
    TMove pass = MakeMove4(Sq("e8"), Sq("e8"), 0, 42);
    ASSERT_EQ(MakeMoveBlack(child, pass), 1);
    TChessboard expected = root;
    expected.m_pPrev = &root;
    expected.m_nPlies = 9;
    expected.m_LastMove = pass;
    expected.m_chWhiteCheck = -1;
    EXPECT_EQ(std::memcmp(&expected, &child, sizeof child), 0);

    // Black takes White's last pawn: a bare king cannot win.
    SetRootFromFEN(root, "4k3/8/8/8/1p6/2P5/8/4K3 b - - 0 1", 10);
    EXPECT_EQ(Play(root, Mv("b4", "c3")).result, 255);

    // Black takes White's last rook: K+B against K+R with the black king in
    // the corner and one black piece beside it.
    SetRootFromFEN(root, "kr6/8/8/8/8/8/1R6/K5B1 b - - 0 1", 10);
    Played rook = Play(root, Mv("b8", "b2"));
    EXPECT_EQ(rook.result, 255); // the rook went to b2: nothing beside the king
    SetRootFromFEN(root, "kr6/1R6/8/8/8/8/8/K5B1 b - - 0 1", 10);
    rook = Play(root, Mv("b8", "b7"));
    EXPECT_EQ(rook.result, 1);
    EXPECT_NE(rook.node->m_nFlags114 & 0x400, 0);
}

TEST(BareBoardMoves, TwoKnightsAgainstARookLookForAMateOnACopy) {
    TStandaloneBoard root;
    // Black's rook takes a white pawn; White keeps two knights, the black king
    // is on the edge: a mate within three plies is looked for on a copy.
    SetRootFromFEN(root, "7k/5K2/5N2/8/8/P7/r7/4N3 b - - 0 1", 10);
    Played take = Play(root, Mv("a2", "a3"));
    EXPECT_TRUE(take.result == 1 || take.result == 255);
    EXPECT_EQ(take.node->m_nPlies, 9);
    const TChessboard* copy = NextStackRecord(*take.node);
    EXPECT_EQ(copy->m_nPlies, 3);
    EXPECT_EQ(copy->m_pPrev, &root);
}

} // namespace

}  // namespace chess_movegen_bare_board_moves_test
