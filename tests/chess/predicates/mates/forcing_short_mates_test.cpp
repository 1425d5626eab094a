// The forcing short-mate searches and their register entries.
#include "chess/predicates/mates/forcing_short_mates.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "registers/temporary_register.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace chess_predicates_mates_forcing_short_mates_test {

namespace {

// White mates in two: 1.Kf7 Kh7 2.Rh1.
constexpr const char* kMateInTwo = "7k/8/5K2/8/8/8/8/6R1 w - - 0 1";

using ForcingSearch = bool (*)(TChessboard&);
constexpr ForcingSearch kSearches[2] = {&FindForcingMateInThreeCached, &FindForcingMateInFiveCached};

TEST(ForcingShortMates, ShortSolvesAndShortNodesStoreNothing) {
    for (ForcingSearch search : kSearches) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(kMateInTwo, 9); // the root at 9 plies
        EXPECT_TRUE(search(root));
        EXPECT_EQ(f.RegisterAnswer(root, 3), REG_UNKNOWN);
        EXPECT_EQ(f.RegisterAnswer(root, 5), REG_UNKNOWN);
        // A node with one ply: only a mate in one can count, and nothing is stored.
        TChessboard& shortNode = f.SetRoot("7k/5K2/8/8/8/8/8/6R1 w - - 0 1", 11);
        shortNode.m_nPlies = 1;
        EXPECT_TRUE(search(shortNode)); // Rh1 mates
        EXPECT_EQ(MoveTuple(f.data->m_MatingMove.from, f.data->m_MatingMove.to, 0), M("g1", "h1"));
        EXPECT_EQ(f.RegisterAnswer(shortNode, 1), REG_UNKNOWN);
        EXPECT_EQ(f.RegisterAnswer(shortNode, 3), REG_UNKNOWN);
        TChessboard& quiet = f.SetRoot(kMateInTwo, 11);
        quiet.m_nPlies = 1;
        EXPECT_FALSE(search(quiet)); // the mate needs two moves
    }
}

// The three-move search takes a forcing second move that is not a check: a
// capture on the black king's lines or a queen promotion Black cannot take,
// after which every reply allows a mate in one. These mates run through such a
// move, and both searches find them.
TEST(ForcingShortMates, ThreeMoveSearchTakesQuietForcingSecondMoves) {
    for (const char* fen : {"5k1K/8/8/3p4/B7/8/B7/4R3 w - - 0 1", "8/P7/8/4B3/6R1/1p2K1n1/8/7k w - - 0 1",
                            "2k4b/5PP1/4R3/4p3/8/7K/8/8 w - - 0 1"}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(fen, 5);
        EXPECT_TRUE(FindForcingMateInThreeCached(root)) << fen;
        TSearchFixture g;
        TChessboard& again = g.SetRoot(fen, 9);
        EXPECT_TRUE(FindForcingMateInFiveCached(again)) << fen;
    }
}

// A queen promotion that neither checks nor captures is a forcing second move
// when Black cannot take the new queen: every White move is looked at there,
// not only the checks and captures.
TEST(ForcingShortMates, QuietQueenPromotionIsAForcingSecondMove) {
    for (const char* fen : {"8/8/1P6/p7/8/8/5K1p/7k w - - 0 1",   // 1.b7 a4 2.b8=Q a3 3.Qb1
                            "8/8/6Pp/8/8/8/p1K5/k7 w - - 0 1"}) { // 1.g7 h5 2.g8=Q h4 3.Qg7
        for (ForcingSearch search : kSearches) {
            TSearchFixture f;
            TChessboard& node = f.SetRoot(fen, 11);
            node.m_nPlies = 5;
            EXPECT_TRUE(search(node)) << fen;
            if (search == &FindForcingMateInThreeCached)
                EXPECT_EQ(f.RegisterAnswer(node, 5), REG_MATE) << fen;
        }
    }
}

TEST(ForcingShortMates, OpenEnPassantStoresNothingButAnswers) {
    for (ForcingSearch search : kSearches) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/3p4/5K2/4P3/8/8/8/6R1 b - - 0 1", 12);
        TChessboard& node = f.Play(root, "d7d5"); // beside the white pawn on e5
        f.data->m_MatingMove = MakeMove4(0, 0, 0, 0);
        EXPECT_TRUE(search(node));
        const TMove first = f.data->m_MatingMove;
        EXPECT_NE(first.from, first.to);
        TMove played = first;
        EXPECT_EQ(MakeWhiteMove(ChildOnNextRecord(node), played), 1);
        EXPECT_EQ(f.RegisterAnswer(node, 3), REG_UNKNOWN);
        EXPECT_EQ(f.RegisterAnswer(node, 5), REG_UNKNOWN);
        EXPECT_EQ(f.RegisterAnswer(node, 9), REG_UNKNOWN);
    }
}

TEST(ForcingShortMates, MateInTwoIsStoredAsThreePlies) {
    for (ForcingSearch search : kSearches) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(kMateInTwo, 11);
        node.m_nPlies = 5;
        EXPECT_TRUE(search(node));
        EXPECT_EQ(MoveTuple(f.data->m_MatingMove.from, f.data->m_MatingMove.to, 0), M("f6", "f7"));
        EXPECT_EQ(f.RegisterAnswer(node, 3), REG_MATE);
        // A failure is stored as no mate within three plies only.
        TChessboard& far = f.SetRoot("7k/8/8/3K4/8/8/8/6R1 w - - 0 1", 11);
        far.m_nPlies = 5;
        EXPECT_FALSE(search(far));
        EXPECT_EQ(f.RegisterAnswer(far, 3), REG_NO_MATE);
        EXPECT_EQ(f.RegisterAnswer(far, 5), REG_UNKNOWN);
    }
}

TEST(ForcingShortMates, RegisterAnswersTheThreeMoveSearch) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot("7k/8/8/3K4/8/8/8/6R1 w - - 0 1", 11);
    node.m_nPlies = 5;
    // A known mate within 5 plies answers at once (whatever the board shows).
    f.problem.m_TempRegister.Add(5, node, true);
    EXPECT_TRUE(FindForcingMateInThreeCached(node));
}

// With two plies left the register is asked only inside a quicker-mate
// search whose mates may use extra moves: the extra-move counter opens it,
// the count of moves the look-up saved does not.
TEST(ForcingShortMates, ExtraMovesOfAQuickerMateOpenTheRegisterAtTwoPlies) {
    const struct {
        int16_t extra, saved;
        bool mate;
    } kCases[] = {{1, 0, true}, {0, 1, false}, {0, 0, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "extra " << c.extra << " saved " << c.saved);
        TSearchFixture f;
        TChessboard& node = f.SetRoot("7k/8/8/3K4/8/8/8/6R1 w - - 0 1", 11);
        node.m_nPlies = 2;
        f.problem.m_TempRegister.Add(5, node, true);
        f.data->m_nQuickerMateNesting = 1;
        f.data->m_shAdditionalMoves = c.extra;
        f.data->m_shQuickerMateSavedMoves = c.saved;
        EXPECT_EQ(FindForcingMateInThreeCached(node), c.mate);
        f.data->m_nQuickerMateNesting = 0;
    }
}

TEST(ForcingShortMates, NoForcingMateIsStoredAsNoMateWithinThreePlies) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot("7k/8/8/5K2/8/8/8/6R1 w - - 0 1", 11);
    node.m_nPlies = 5;
    EXPECT_FALSE(FindForcingMateInThreeCached(node));
    EXPECT_EQ(f.RegisterAnswer(node, 3), REG_NO_MATE);
}

TEST(ForcingShortMates, DenseCheckingPositionStaysWithinTheLists) {
    TStandaloneBoard root;
    PlacePieces(
        root, "Kg5 kd6 Qh6 Qc2 Qe8 Qd8 Rg3 Rc4 Bg6 Bb4 Nd7 Ne2 Qf3 Qh3 ra8 rb1 bg4 bh7 na3 nh5 qe4 pb3 pc5");
    root.m_nPlies = root.m_nRootPlies = 7;
    const TChessboard before = root;
    EXPECT_TRUE(FindForcingMateInFiveCached(root));
    EXPECT_TRUE(FindForcingMateInThreeCached(root));
    EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0);
}

// g7xh8=Q pins the knight e5 to the king a1, and Ka2 Qa8 would mate; but
// what took was a pawn, not a line piece, so the capture extends nothing.
TEST(IsMateInOneOrByCapture, APawnThatTakesAndPromotesIsNoLinePiece) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7r/6P1/8/4n3/8/8/2K5/k7 w - - 0 1", 3);
    EXPECT_FALSE(IsMateInOneOrByCapture(root));
}

// The published directmates: with the root at the stipulation's plies, every
// mate in one or two is found by both searches, and whatever they find starts
// with a published key (a forcing line proves a mate only where it sees one).
TEST(ForcingShortMates, PublishedProblemsMateOnlyByAPublishedKey) {
    const std::vector<PublishedProblem> problems = ReadPublishedDirectmates();
    ASSERT_FALSE(problems.empty());
    for (const PublishedProblem& p : problems) {
        const std::set<std::string> keys = SplitUciList(p.keys);
        for (ForcingSearch search : kSearches) {
            TSearchFixture f;
            TChessboard& root = f.SetRoot(p.fen, uint16_t(2 * p.moves - 1));
            const bool found = search(root);
            if (p.moves <= 2) EXPECT_TRUE(found) << p.id;
            if (found) EXPECT_EQ(keys.count(TSearchFixture::MoveText(f.data->m_MatingMove)), 1u) << p.id;
        }
    }
}

TEST(IsMateInOneOrByCapture, CaptureExtensions) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/5K2/8/8/8/8/8/6R1 w - - 0 1", 3);
    EXPECT_TRUE(IsMateInOneOrByCapture(root)); // plain mate in one
    // In check with a single ply left, Nxg7 takes next to the black king
    // without checking: its replies would need plies the node does not have.
    SetRootFromFEN(root, "7k/6r1/4N3/8/8/8/8/6K1 w - - 0 1", 1);
    const TChessboard before = root;
    EXPECT_FALSE(IsMateInOneOrByCapture(root));
    EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0);
}

} // namespace

} // namespace chess_predicates_mates_forcing_short_mates_test
