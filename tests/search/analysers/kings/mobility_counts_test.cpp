// Counts of the mobile pieces of each side, the passes they make first, the
// check-giver rule and the blocked-pawn rule of the White counts.
#include <gtest/gtest.h>

#include <algorithm>

#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "search/analysers/kings/mobility_counts.h"
#include "chess/predicates/mobility/mobility_predicates.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"

namespace search_analysers_kings_mobility_counts_test {

namespace {

struct TBlackList {
    uint8_t bytes[24] = {};
    int Count() const { return bytes[23]; }
};
struct TWhiteList {
    uint8_t bytes[65] = {};
    int Count() const { return bytes[64]; }
};

TEST(MobilityCounts, BlackCountsAfterAWhitePassAndPushOnlyPawns) {
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot("4k3/3p4/8/8/8/8/8/4K3 w - - 0 1", 5);
    const TNodeSnapshot snapshot(node);
    // The d7 pawn can only push: it counts only where pushes are tried.
    EXPECT_EQ(CountBlackPiecesWithLegalMove(node), 1);
    EXPECT_EQ(CountBlackPiecesWithUsefulMove(node, nullptr), 1);
    TBlackList list;
    EXPECT_EQ(ListBlackPiecesWithLegalMove(node, list.bytes), 1);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.bytes[0], Sq("e8"));
    // The callers share one list between two counts: each square once.
    EXPECT_EQ(CountBlackPiecesWithAnyUsefulMove(node, list.bytes), 2);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.bytes[1], Sq("d7"));
    EXPECT_EQ(ListBlackPiecesWithLegalMove(node, list.bytes), 1);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(snapshot.Differences(node), "");
    // A pawn with a capture counts as legally mobile.
    TChessboard& capture = fx.SetRoot("4k3/3p4/4P3/8/8/8/8/4K3 w - - 0 1", 5);
    EXPECT_EQ(CountBlackPiecesWithLegalMove(capture), 2);
}

TEST(MobilityCounts, BothUsefulCountsPassOverACheck) {
    // The pawn's only capture g3xf2+ checks: it is no useful move, whatever
    // White can answer, so only the king counts where pushes are not tried.
    // The quiet push g3-g2 counts where they are.
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot("R7/8/8/3k4/8/6p1/5N2/4K3 b - - 0 1", 14);
    TBlackList list;
    EXPECT_EQ(CountBlackPiecesWithUsefulMove(node, list.bytes), 1);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.bytes[0], Sq("d5"));
    EXPECT_EQ(CountBlackPiecesWithAnyUsefulMove(node, list.bytes), 2);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.bytes[1], Sq("g3"));
    // With g2 blocked the checking capture is the pawn's only move, and the
    // count that allows losses passes over the check as the useful one does.
    TChessboard& blocked = fx.SetRoot("R7/8/8/3k4/8/6p1/5NP1/4K3 b - - 0 1", 14);
    const TNodeSnapshot snapshot(blocked);
    EXPECT_EQ(CountBlackPiecesWithUsefulMove(blocked, nullptr), 1);
    TBlackList shared;
    EXPECT_EQ(CountBlackPiecesWithAnyUsefulMove(blocked, shared.bytes), 1);
    ASSERT_EQ(shared.Count(), 1);
    EXPECT_EQ(shared.bytes[0], Sq("d5"));
    EXPECT_EQ(snapshot.Differences(blocked), "");
}

TEST(MobilityCounts, PieceThatGaveCheckCountsAfterAPassOutOfIt) {
    TSearchFixture fx;
    // The knight on c2 checks the white king; White passes regardless (the
    // rule is there for searches that do).
    TChessboard& node = fx.SetRoot("4k3/3p4/8/8/8/8/2n5/K7 w - - 0 1", 5);
    ASSERT_EQ(node.m_chWhiteCheck, Sq("c2"));
    TChessboard& passed = ChildOnNextRecord(node);
    MakeWhiteNullMove(passed);
    TBlackList list;
    // King and knight: the pawn, with pushes only, has no capture or diagonal move.
    EXPECT_EQ(ListBlackPiecesWithLegalMove(passed, list.bytes), 2);
    EXPECT_TRUE(std::find(list.bytes, list.bytes + list.Count(), uint8_t(Sq("c2"))) != list.bytes + list.Count());
    // Under the rule the other pieces need any legal move: the pawn's push counts.
    EXPECT_EQ(CountBlackPiecesWithAnyUsefulMove(passed, nullptr), 3);
}

TEST(MobilityCounts, WhiteCountsAfterABlackPassAndNoneInCheck) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("4k3/8/8/8/8/8/8/K6R w - - 0 1", 5);
    TChessboard& check = fx.Play(root, "h1e1");
    ASSERT_NE(check.m_chBlackCheck, -1);
    TWhiteList list;
    // Black in check cannot pass: no White count is defined, and 0 is answered.
    EXPECT_EQ(CountWhitePiecesWithSafeMove(check, list.bytes), 0);
    EXPECT_EQ(CountWhiteFiguresWithSafeMove(check, list.bytes), 0);
    EXPECT_EQ(list.Count(), 0);
    TChessboard& quiet = fx.Play(root, "h1h2");
    EXPECT_EQ(CountWhitePiecesWithSafeMove(quiet, list.bytes), 2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(CountWhiteFiguresWithSafeMove(quiet, nullptr), 2);
}

// A pawn step that Black takes and a double step that Black takes en passant
// are no safe moves; a free pawn step is, and the figures leave pawns out.
TEST(MobilityCounts, PawnMovesThatGiveSomethingAway) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("k7/8/8/8/3p4/8/4P2P/7K w - - 0 1", 9);
    TWhiteList units;
    CountWhitePiecesWithSafeMove(root, units.bytes);
    const uint8_t* end = units.bytes + units.Count();
    EXPECT_NE(std::find(static_cast<const uint8_t*>(units.bytes), end, uint8_t(Sq("h2"))), end);
    EXPECT_EQ(std::find(static_cast<const uint8_t*>(units.bytes), end, uint8_t(Sq("e2"))), end);
    TWhiteList figures;
    CountWhiteFiguresWithSafeMove(root, figures.bytes);
    const uint8_t* fend = figures.bytes + figures.Count();
    EXPECT_EQ(std::find(static_cast<const uint8_t*>(figures.bytes), fend, uint8_t(Sq("h2"))), fend);
    EXPECT_NE(std::find(static_cast<const uint8_t*>(figures.bytes), fend, uint8_t(Sq("h1"))), fend);
}

TEST(MobilityCounts, BlockedWhitePawnMoves) {
    TSearchFixture fx;
    struct Case {
        const char* fen;
        int pieces, figures;
    } cases[] = {
        // d3-d4 runs into d5 with nothing to take and nothing behind: dropped.
        {"4k3/8/8/3p4/8/3P4/8/K7 w - - 0 1", 1, 1},
        // The knight attacks d5: the push stays.
        {"4k3/8/8/3p4/1N6/3P4/8/K7 w - - 0 1", 3, 2},
        // A black piece on e5 makes the pawn capture-ready.
        {"4k3/8/8/3pn3/8/3P4/8/K7 w - - 0 1", 2, 1},
        // A free black pawn on e6 decides: not capture-ready, dropped even with the knight.
        {"4k3/8/4p3/3p4/1N6/3P4/8/K7 w - - 0 1", 2, 2},
    };
    for (const Case& c : cases) {
        TChessboard& node = fx.SetRoot(c.fen, 5);
        EXPECT_EQ(CountWhitePiecesWithSafeMove(node, nullptr), c.pieces) << c.fen;
        EXPECT_EQ(CountWhiteFiguresWithSafeMove(node, nullptr), c.figures) << c.fen;
    }
}

TEST(MobilityCounts, LeastBlackMobilityAfterQuietMove) {
    TSearchFixture fx;
    // White is stalemated: no quiet move, the start value (one queen + 1).
    TChessboard& stuck = fx.SetRoot("k7/8/8/8/8/1q6/8/K7 w - - 0 1", 5);
    EXPECT_EQ(GetLeastBlackMobilityAfterQuietMove(stuck), 2);
    // Only the king can move usefully whatever White does.
    TChessboard& node = fx.SetRoot("k7/p7/8/8/8/8/8/K7 w - - 0 1", 5);
    const TNodeSnapshot snapshot(node);
    EXPECT_EQ(GetLeastBlackMobilityAfterQuietMove(node), 1);
    EXPECT_EQ(snapshot.Differences(node), "");
    // Qb6 would stalemate (ignored); Qc7 checks (ignored); other moves leave the king mobile.
    TChessboard& queen = fx.SetRoot("k7/8/8/8/8/8/8/KQ6 w - - 0 1", 5);
    EXPECT_EQ(GetLeastBlackMobilityAfterQuietMove(queen), 1);
    // Under one-colour play (White on the dark squares, b6 among them) the
    // black king may pass, so Qb6 stalemates nothing and leaves Black no
    // mobile piece.
    queen.m_nColorPlay = 2;
    EXPECT_EQ(GetLeastBlackMobilityAfterQuietMove(queen), 0);
}

// Pawns count by their captures only: the h6 pawn's free push does not make
// Black more mobile, so the stuck a8 knight leaves the king alone.
TEST(MobilityCounts, LeastBlackMobilityCountsPawnsByTheirCaptures) {
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot("n6k/2p5/1pP4p/1P6/8/8/8/K7 w - - 0 1", 5);
    EXPECT_EQ(GetLeastBlackMobilityAfterQuietMove(node), 1);
}

TEST(MobilityCounts, UsefulBlackPawnMoves) {
    // The push e5-e4 counts while no white pawn can take on e4; once the d3
    // pawn and the f2 knight both reach e4 it counts only with f5 guarding it.
    // With the pawn flag only captures and diagonal moves are tried.
    struct Case {
        const char* fen;
        bool pawnFlag;
        bool useful;
    };
    const Case cases[] = {
        {"7k/8/8/4p3/8/8/8/K7 b - - 0 1", false, true},
        {"7k/8/8/4p3/8/8/8/K7 b - - 0 1", true, false},
        {"7k/8/8/4p3/8/3P4/5N2/K7 b - - 0 1", false, false},
        {"7k/8/8/4p3/3P4/8/8/K7 b - - 0 1", true, true}, // exd4 takes
    };
    for (const Case& c : cases) {
        TSearchFixture fx;
        TChessboard& node = fx.SetRoot(c.fen, 6);
        const TNodeSnapshot snapshot(node);
        EXPECT_EQ(HasSafeBlackPieceMove(node, Sq("e5"), c.pawnFlag), c.useful) << c.fen;
        EXPECT_EQ(snapshot.Differences(node), "") << c.fen;
    }
    // A knight whose every step the d1 bishop takes for nothing has no useful
    // move, even though White then has no strong follow-up; the test without
    // the en-prise rule lets the knight go, for its steps give no check.
    TSearchFixture fx;
    TChessboard& boxed = fx.SetRoot("7k/8/8/8/8/8/8/n2B3K b - - 0 1", 6);
    EXPECT_FALSE(HasSafeBlackPieceMove(boxed, Sq("a1"), false));
    EXPECT_TRUE(HasSafeBlackPieceMove2(boxed, Sq("a1"), false));
    TSearchFixture fx2;
    TChessboard& free = fx2.SetRoot("7k/8/8/8/8/8/8/n6K b - - 0 1", 6);
    EXPECT_TRUE(HasSafeBlackPieceMove(free, Sq("a1"), false));
}

// A step that leaves the moved man en prise is no useful move, even with
// the black king free and White without a strong follow-up; the count that
// allows the loss of the moved man counts that knight.
TEST(MobilityCounts, HangingStepsCountOnlyWhereTheLossIsAllowed) {
    TSearchFixture fx;
    TChessboard& lone = fx.SetRoot("7k/8/8/8/8/8/8/n2B3K b - - 0 1", 6);
    EXPECT_EQ(CountBlackPiecesWithUsefulMove(lone, nullptr), 1);
    EXPECT_EQ(CountBlackPiecesWithAnyUsefulMove(lone, nullptr), 2);
    TChessboard& cornered = fx.SetRoot("7k/6pp/8/8/8/8/B7/n2B3K b - - 0 1", 6);
    EXPECT_EQ(CountBlackPiecesWithUsefulMove(cornered, nullptr), 0);
    TChessboard& boxed = fx.SetRoot("7k/5K2/8/8/8/8/8/n2B4 b - - 0 1", 6);
    EXPECT_EQ(CountBlackPiecesWithAnyUsefulMove(boxed, nullptr), 2);
    TChessboard& free = fx.SetRoot("7k/5K2/8/8/8/8/8/n7 b - - 0 1", 6);
    EXPECT_EQ(CountBlackPiecesWithAnyUsefulMove(free, nullptr), 2);
}

// The least mobility after a quiet White move counts Black's men by the good
// move test: a check or a hanging man counts against a black move only when
// White then has a strong answer. The knight's steps hang to the d1 bishop
// after every king move, but the black king keeps its flights whatever White
// answers, so the knight still counts.
TEST(MobilityCounts, LeastBlackMobilityForgivesWhatWhiteCannotExploit) {
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot("7k/8/8/8/8/8/8/n2B3K w - - 0 1", 7);
    const TNodeSnapshot snapshot(node);
    EXPECT_EQ(GetLeastBlackMobilityAfterQuietMove(node), 2);
    EXPECT_EQ(snapshot.Differences(node), "");
    // The count itself, against the useful-move count that passes over a
    // check outright: g3xf2+ is forgiven, the king keeps a flight.
    TChessboard& check = fx.SetRoot("R7/8/8/3k4/8/6p1/5NP1/4K3 b - - 0 1", 14);
    TBlackList list;
    EXPECT_EQ(CountBlackPiecesWithGoodMove(check, list.bytes), 2);
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(CountBlackPiecesWithUsefulMove(check, nullptr), 1);
    // With White to move the count is taken after a White pass.
    TChessboard& pass = fx.SetRoot("7k/8/8/8/8/8/8/n2B3K w - - 0 1", 7);
    EXPECT_EQ(CountBlackPiecesWithGoodMove(pass, nullptr), 2);
    EXPECT_EQ(CountBlackPiecesWithUsefulMove(pass, nullptr), 1);
}

TEST(MobilityCounts, WhiteFiguresInCheckAreCountedAfterTheKingStep) {
    // The a8 rook checks the a1 king: the first legal king step is played,
    // Black passes, and the figures are counted there (the king and the g1
    // rook); the king is listed on the square it stepped from.
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot("r6k/8/8/8/8/8/8/K5R1 w - - 0 1", 5);
    TWhiteList list;
    EXPECT_EQ(CountWhiteFiguresWithSafeMove(node, list.bytes), 2);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_NE(std::find(list.bytes, list.bytes + 2, uint8_t(Sq("a1"))), list.bytes + 2);
    EXPECT_NE(std::find(list.bytes, list.bytes + 2, uint8_t(Sq("g1"))), list.bytes + 2);
    // Without a list only the count comes back.
    EXPECT_EQ(CountWhiteFiguresWithSafeMove(node, nullptr), 2);
}

} // namespace

}  // namespace search_analysers_kings_mobility_counts_test
