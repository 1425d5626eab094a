#include "search/seasnake/generator/piece_candidates.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_seasnake_generator_piece_candidates_test {

namespace {

void SetPendulum(TChessboard& node, const char* square2, const char* square1, uint8_t piece) {
    SeaSnakeRecord& r = node.m_pSearchData->m_SeaSnake;
    ClearSeaSnakeRecord(r);
    r.m_chPendulumSquare2 = uint8_t(Sq(square2));
    r.m_chPendulumSquare1 = uint8_t(Sq(square1));
    r.m_chPendulumPiece = piece;
    node.m_pSearchData->m_SeaSnakeSquares1.Clear();
}

TEST(CanTakePendulumPiece, KingNeighbourhoodPinsAndTheRookOnThePinLine) {
    const struct {
        const char* fen;
        const char* pendulum;
        const char* attacker;
        bool attackerInFirstList;
        bool expected;
    } cases[] = {
        {"7k/6b1/8/8/8/8/8/K5R1 w - - 0 1", "g7", "g1", false, false},  // next to the black king
        {"7k/8/8/3b4/8/8/8/K2R4 w - - 0 1", "d5", "d1", false, true},   // a free rook
        {"7k/8/8/8/8/8/1b6/K7 w - - 0 1", "b2", "a1", false, true},     // the king, square unguarded
        {"7k/8/8/8/8/8/1b6/K2n4 w - - 0 1", "b2", "a1", false, false},  // ... guarded
        {"7k/8/8/3b4/8/8/8/K2R4 w - - 0 1", "d5", "d1", true, false},   // listed: only the rook case
        // The rook on e4 pins the knight on e6 to the king on e8 and may take on its file.
        {"4k3/8/4n3/8/4R3/8/4b3/K7 w - - 0 1", "e2", "e4", true, true},
        {"4k3/8/4n3/8/b3R3/8/8/K7 w - - 0 1", "a4", "e4", true, false}, // ... not off it
        {"4k3/8/8/8/4R3/8/4b3/K7 w - - 0 1", "e2", "e4", true, false},  // nothing pinned
        {"7k/8/8/8/3b4/8/8/K2R3r w - - 0 1", "d4", "d1", false, false}, // the rook is pinned on the rank
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        b.m_pSearchData->m_SeaSnakeSquares1.Clear();
        if (c.attackerInFirstList) b.m_pSearchData->m_SeaSnakeSquares1.Add(uint8_t(Sq(c.attacker)));
        EXPECT_EQ(CanTakePendulumPiece(b, Sq(c.pendulum), Sq(c.attacker)), c.expected) << c.fen;
    }
}

TEST(ListPendulumCaptures, OnItsSquareAndRightAfterItLeft) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/8/8/3b4/8/8/8/3R2K1 w - - 0 1", 11);
    SetPendulum(b, "d5", "f7", BB);
    TMove list[64];
    uint8_t n = ListPendulumCaptures(b, list);
    EXPECT_EQ(Tuples(list, n), (std::vector<MoveTuple>{M("d1", "d5")}));
    // The bishop has just left d5 for a2: the parent still finds it there.
    AfterMove after("7k/8/8/3b4/8/8/8/R5K1 b - - 0 1", "d5-a2");
    SetPendulum(*after.node, "d5", "f7", BB);
    n = ListPendulumCaptures(*after.node, list);
    EXPECT_EQ(Tuples(list, n), (std::vector<MoveTuple>{M("a1", "a2")}));
    // A root without a parent has nothing to follow.
    SetRootFromFEN(b, "7k/8/8/8/8/8/b7/R5K1 w - - 0 1", 11);
    SetPendulum(b, "d5", "f7", BB);
    EXPECT_EQ(ListPendulumCaptures(b, list), 0);
}

TEST(PawnCheckingCaptures, MatingCaptureYesTakenBackNo) {
    const struct {
        const char* fen;
        std::vector<MoveTuple> expected;
    } cases[] = {
        {"7k/6p1/5K2/8/8/8/8/6Q1 w - - 0 1", {M("g1", "g7")}}, // Qxg7 mate
        {"7k/6p1/8/8/8/8/8/K5Q1 w - - 0 1", {}},               // Kxg7 takes the queen
        {"7k/6p1/8/8/8/8/8/K5R1 w - - 0 1", {}},               // Rxg7 gives no check
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        TMove list[64];
        list[0] = Mv("a1", "a2");
        const uint8_t n = PawnCheckingCaptures(b, 1, list);
        EXPECT_EQ(Tuples(list + 1, n - 1), c.expected) << c.fen;
    }
}

TEST(PendulumCanCheck, LinesCornersAndPins) {
    const struct {
        const char* fen;
        const char* square;
        bool expected;
    } cases[] = {
        {"7k/8/8/8/8/8/8/K7 w - - 0 1", "a8", false},        // an empty square
        {"7k/8/3r4/8/8/8/8/K7 w - - 0 1", "d6", true},       // corners a6 and d1 reach the king
        {"7k/8/3r4/8/8/8/8/K2N4 w - - 0 1", "d6", true},     // ... a6 still does
        {"7k/8/n2r4/8/8/8/8/K2n4 w - - 0 1", "d6", false},   // both corners hold black men
        {"r6k/8/8/8/P7/8/8/K7 w - - 0 1", "a8", true},       // takes the pawn on the king's file
        {"r6k/8/8/8/P7/8/B7/K7 w - - 0 1", "a8", false},     // two white men between
        {"7k/8/8/8/8/8/8/K2b4 w - - 0 1", "d1", false},      // a bishop on the other colour
        {"7k/8/8/8/8/8/8/K3b3 w - - 0 1", "e1", true},       // checks from c3
        {"7k/8/8/8/8/8/3P4/K3b3 w - - 0 1", "e1", false},    // ... not with d2 in its way
        {"7k/8/8/7b/8/8/8/1K6 w - - 0 1", "h5", true},       // checks from g6
        {"7k/8/8/7b/8/8/8/1K5R w - - 0 1", "h5", false},     // ... but it is pinned on the h-file
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        EXPECT_EQ(PendulumCanCheck(b, Sq(c.square)), c.expected) << c.fen;
    }
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/8/8/8/8/8/8/K7 w - - 0 1", 11);
    EXPECT_FALSE(PendulumCanCheck(b, -1));
}

TEST(IsPendulumSquare1Free, ThePendulumsOwnAttackDoesNotCount) {
    TStandaloneBoard b;
    // The rook on d6 (pendulum square 2) attacks d4 (square 1).
    SetRootFromFEN(b, "7k/8/3r4/8/8/8/8/K7 w - - 0 1", 11);
    SetPendulum(b, "d6", "d4", BR);
    EXPECT_TRUE(IsPendulumSquare1Free(b));
    EXPECT_EQ(b.m_aBoard[Sq("d6")], BR);
    EXPECT_EQ(b.m_aPieceCounts[CNT_BR], 1);
    // Another black piece's attack counts.
    SetRootFromFEN(b, "7k/8/3r4/8/8/4p3/8/K7 w - - 0 1", 11);
    SetPendulum(b, "d6", "d4", BR);
    EXPECT_TRUE(IsPendulumSquare1Free(b));
    SetRootFromFEN(b, "7k/8/3r4/4p3/8/8/8/K7 w - - 0 1", 11);
    SetPendulum(b, "d6", "d4", BR);
    EXPECT_FALSE(IsPendulumSquare1Free(b));
}

TEST(CanWhitePieceMoveTo, LinesJumpsAndPins) {
    const struct {
        const char* fen;
        const char* from;
        const char* to;
        bool expected;
    } cases[] = {
        {"7k/8/8/8/8/8/8/K1B5 w - - 0 1", "c1", "h6", true},   // a clear diagonal
        {"7k/8/8/8/8/8/3P4/K1B5 w - - 0 1", "c1", "h6", false}, // blocked on d2
        {"7k/8/8/8/8/8/8/K1B5 w - - 0 1", "c1", "c3", false},  // not a bishop line
        {"7k/8/8/8/8/8/1N6/K6r w - - 0 1", "b2", "d3", true},  // a free knight
        {"7k/8/8/8/8/8/8/KN5r w - - 0 1", "b1", "c3", false},  // a pinned knight
        {"7k/8/8/8/8/8/8/KR5r w - - 0 1", "b1", "e1", true},   // a pinned rook along its pin line
        {"7k/8/8/8/8/8/8/KR5r w - - 0 1", "b1", "b5", false},  // ... off it
        {"7k/8/8/8/8/8/8/KQ1N4 w - - 0 1", "b1", "d1", false}, // onto its own piece
        {"7k/8/8/8/8/8/1P6/K7 w - - 0 1", "b2", "b3", false},  // pawns are not asked
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        EXPECT_EQ(CanWhitePieceMoveTo(b, Sq(c.from), Sq(c.to)), c.expected) << c.fen << " " << c.from << c.to;
    }
}

TEST(ReleasedPawnMoves, EmptyReleasedListStillListsTheSecondListsPieces) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/8/8/8/8/8/8/K2N4 w - - 0 1", 11);
    TSearchData& d = *b.m_pSearchData;
    d.m_aSeaSnakeReleased.Clear();
    d.m_SeaSnakeSquares2.Clear();
    d.m_SeaSnakeSquares2.Add(uint8_t(Sq("d1")));
    TMove list[64];
    const uint8_t n = ReleasedPawnMoves(b, list, 0);
    EXPECT_EQ(Tuples(list, n).size(), 4u); // Nd1: b2, c3, e3, f2
    for (uint8_t i = 0; i < n; ++i) EXPECT_EQ(list[i].from, Sq("d1"));
}

TEST(GuardKeepingMoves, TheGuardedSquareStaysCovered) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("1n5k/8/8/8/8/8/7K/3R4 w - - 0 1", 11);
    SquareList23 squares;
    squares.Clear();
    squares.Add(uint8_t(Sq("d7")));
    f.problem.m_SeaSnakeGuardMap.Clear();
    f.problem.m_SeaSnakeGuardMap.Make()[uint8_t(Sq("d1"))][uint8_t(Sq("b8"))] = squares;
    TMove list[64];
    const uint8_t n = GuardKeepingMoves(root, 0, list);
    std::vector<int> targets;
    for (uint8_t i = 0; i < n; ++i) {
        EXPECT_EQ(list[i].from, Sq("d1"));
        targets.push_back(list[i].to);
    }
    std::sort(targets.begin(), targets.end());
    // The rook keeps d7 covered from the d-file (from d7 itself it covers it no more).
    EXPECT_EQ(targets, (std::vector<int>{Sq("d2"), Sq("d3"), Sq("d4"), Sq("d5"), Sq("d6"), Sq("d8")}));
}

TEST(GuardMoveVerdict, ShortBudgetsAskTheMateSearches) {
    const struct {
        const char* fen;
        int plies;
        bool expected;
    } cases[] = {
        {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", 1, true},   // Ra8 mate
        {"7k/8/8/6K1/8/8/8/R7 w - - 0 1", 1, false},  // no mate in one
        {"7k/8/8/6K1/8/8/8/R7 w - - 0 1", 3, true},   // Kg6 and Ra8 mate
        {"7k/8/8/8/8/8/8/R5K1 w - - 0 1", 3, false},  // too far
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, uint16_t(c.plies));
        EXPECT_EQ(GuardMoveVerdict(root), c.expected) << c.fen << " " << c.plies;
    }
    // With a longer budget White is in check: a checking piece that neither
    // was freed from a pin nor is pinned now lets nothing through.
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/3r4/8/8/8/8/7P/1K2Q3 w - - 0 1", 15);
    const MadeMove quiet = PlayWhite(b, Mv("h2", "h3"), false);
    ASSERT_TRUE(quiet.result);
    const MadeMove check = PlayBlack(*quiet.node, Mv("d7", "b7"), false);
    ASSERT_GT(check.result, 0);
    TChessboard& checked = *check.node;
    ASSERT_NE(checked.m_chWhiteCheck, -1);
    EXPECT_FALSE(GuardMoveVerdict(checked));
}

} // namespace

}  // namespace search_seasnake_generator_piece_candidates_test
