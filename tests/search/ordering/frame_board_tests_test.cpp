// Board tests of the White-move ordering's set-up: batteries of the key white
// figure, the pawn races of thin endings, locked positions, and the cut of a
// tablebase answer.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "search/ordering/frame_board_tests.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_frame_board_tests_test {

namespace {

TEST(FindKeyWhiteFigure, BatteryBehindOneBlackBlocker) {
    struct Case {
        const char* fen;
        const char* key;
        bool onLine;
        uint8_t square;
    } cases[] = {
        // Diagonal: a white bishop behind a black rook.
        {"k7/1r6/8/3B4/8/8/8/7K w - - 0 1", "e4", false, uint8_t(Sq("d5"))},
        // White men before the blocker are passed over.
        {"k7/1N6/2r5/8/4B3/8/8/7K w - - 0 1", "h1", false, uint8_t(Sq("e4"))},
        // A black pawn cannot be the blocker.
        {"k7/1p6/8/3B4/8/8/8/7K w - - 0 1", "e4", false, NO_SQUARE},
        // Only a white man in front of the bishop: no battery.
        {"k7/1N6/8/3B4/8/8/8/7K w - - 0 1", "e4", false, NO_SQUARE},
        // Rank: a white rook behind a black knight, the line flag set.
        {"k1n2R2/8/8/8/8/8/8/7K w - - 0 1", "h8", true, uint8_t(Sq("f8"))},
        // The same rank without the line flag: nothing.
        {"k1n2R2/8/8/8/8/8/8/7K w - - 0 1", "h8", false, NO_SQUARE},
        // A bishop behind the knight on the rank does not count.
        {"k1n2B2/8/8/8/8/8/8/7K w - - 0 1", "h8", true, NO_SQUARE},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 5);
        f.data->m_nKeyWhiteFigureSquare = uint8_t(Sq(c.key));
        f.data->m_bKeyFigureOnLine = c.onLine;
        uint8_t out[2] = {1, 1};
        FindKeyWhiteFigure(root, out);
        EXPECT_EQ(out[0], c.square) << c.fen << " " << c.key;
        EXPECT_EQ(out[1], 0) << c.fen;
    }
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/1r6/8/3B4/8/8/8/7K w - - 0 1", 5);
    f.data->m_nKeyWhiteFigureSquare = NO_SQUARE; // no key square: none, never read
    uint8_t out[2] = {1, 1};
    FindKeyWhiteFigure(root, out);
    EXPECT_EQ(out[0], NO_SQUARE);
}

TEST(FindMostValuableFigureSquare, RookBeforeKnightAndTheFirstOfEquals) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/8/2n1n3/8/5r2/8/7K w - - 0 1", 5, 2, SH_DONTLETFIGUREUNBLOCK);
    const uint8_t squares[8] = {uint8_t(Sq("c5")), uint8_t(Sq("e5")), uint8_t(Sq("f3")), 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    std::copy(squares, squares + 8, root.m_aFigureSquares);
    f.data->m_nUnblockFigures = 3;
    EXPECT_EQ(FindMostValuableFigureSquare(root), Sq("f3"));
    f.data->m_nUnblockFigures = 2;
    EXPECT_EQ(FindMostValuableFigureSquare(root), Sq("c5"));
    root.m_aFigureSquares[0] |= 0x80; // a marked entry is passed over
    EXPECT_EQ(FindMostValuableFigureSquare(root), Sq("e5"));
    root.m_nHeuristics = 0;
    EXPECT_EQ(FindMostValuableFigureSquare(root), NO_SQUARE);
}

TEST(FindWhiteBishopSquare, SlotOrFirstOnTheBoard) {
    TSearchFixture f;
    EXPECT_EQ(FindWhiteBishopSquare(f.SetRoot("k7/8/8/8/8/8/8/7K w - - 0 1", 3)), NO_SQUARE);
    EXPECT_EQ(FindWhiteBishopSquare(f.SetRoot("k7/8/8/8/8/8/1B6/7K w - - 0 1", 3)), Sq("b2"));
    TChessboard& two = f.SetRoot("k7/8/8/5B2/8/8/1B6/7K w - - 0 1", 3);
    two.m_bSlotsComplete = 0; // without the slots: the first bishop from a1
    EXPECT_EQ(FindWhiteBishopSquare(two), Sq("b2"));
}

TEST(PawnRaces, CatchModeAndRunawayPawns) {
    struct Case {
        const char* fen;
        int catchMode;
        const char* runaway; // FindRunawayBlackPawn, "" none
    } cases[] = {
        // Two knights against an advanced pawn with a clear path: Black runs.
        {"8/8/8/8/8/3k4/p7/4K1NN w - - 0 1", 1, "a2"},
        // A rook and a knight: never a catch of this kind.
        {"8/8/8/8/8/3k4/p7/4K1NR w - - 0 1", 0, "a2"},
        // The white queen right in front of a pawn: no runaway pawn at all.
        {"8/8/8/8/8/3k4/p7/Q3K3 w - - 0 1", 0, ""},
        // A black piece on the board: no catch mode.
        {"8/8/8/8/8/3k4/p7/3rK1NN w - - 0 1", 0, ""}, // and Black guards a1
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 9);
        EXPECT_EQ(GetPawnCatchMode(root), c.catchMode) << c.fen;
        const uint8_t expected = *c.runaway ? uint8_t(Sq(c.runaway)) : NO_SQUARE;
        EXPECT_EQ(FindRunawayBlackPawn(root), expected) << c.fen;
    }
}

// A low black pawn counts as advanced only when its way down the board is
// clear; a pawn that can merely step or take is not enough.
TEST(FindAdvancedBlackPawn, NeedsAClearPathNotJustAMove) {
    struct Case {
        const char* fen;
        const char* pawn; // "" none
    } cases[] = {
        {"k7/8/8/8/2p5/8/8/7K w - - 0 1", "c4"},    // nothing below on files b-d
        {"k7/8/8/8/2p5/8/2P5/7K w - - 0 1", ""},    // c4-c3 is legal, but the c2 pawn bars the way
        {"8/8/8/8/k1p1R3/8/8/7K w - - 0 1", ""},    // pinned along the rank
        {"k7/8/8/8/2p4p/8/2P5/K7 w - - 0 1", "h4"}, // the first pawn fails, the next one is free
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        const uint8_t expected = *c.pawn ? uint8_t(Sq(c.pawn)) : NO_SQUARE;
        EXPECT_EQ(FindAdvancedBlackPawn(f.SetRoot(c.fen, 9)), expected) << c.fen;
    }
}

TEST(IsRookAgainstSplitPawns, SplitAdvancedPawnsOnly) {
    struct Case {
        const char* fen;
        bool expected;
    } cases[] = {
        {"8/8/7k/8/p7/7P/2p5/4R1K1 w - - 0 1", false}, // a4 and c2: only one pawn low enough
        {"8/8/7k/8/8/8/p1p5/5RK1 w - - 0 1", false},   // no white pawn
        {"8/8/7k/8/8/7P/p1p5/5RK1 w - - 0 1", true},
        {"8/8/7k/8/8/7P/pp6/5RK1 w - - 0 1", false}, // neighbouring files
        {"8/8/7k/8/8/7P/p1p5/3R2K1 w - - 0 1", false}, // c2 takes the rook on d1
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        EXPECT_EQ(IsRookAgainstSplitPawns(f.SetRoot(c.fen, 9)), c.expected) << c.fen;
    }
}

TEST(IsLockedPosition, BlockedPawnsAndOneFlight) {
    TSearchFixture f;
    // The black king on a8 has b8 only, and b8 leads nowhere (c8 is the white king's).
    EXPECT_TRUE(IsLockedPosition(f.SetRoot("k7/pppK4/8/8/8/8/8/8 w - - 0 1", 9)));
    // Without the white king next to c8 the black king has two squares.
    EXPECT_FALSE(IsLockedPosition(f.SetRoot("k7/ppp5/8/8/8/8/8/7K w - - 0 1", 9)));
    // A white pawn that can take is not blocked.
    EXPECT_FALSE(IsLockedPosition(f.SetRoot("k7/pppK4/1P6/8/8/8/8/8 w - - 0 1", 9)));
}

TEST(AnswerCountFromTablebase, CutsToWinningMovesAndCountsOnlyListedMates) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", 5);
    const TMove a = MakeMove4(Sq("h1"), Sq("h8")), b = MakeMove4(Sq("b6"), Sq("c6")),
                c = MakeMove4(Sq("h1"), Sq("h7")), d = MakeMove4(Sq("h1"), Sq("a1"));
    struct Case {
        TTablebaseValueMap answer;
        std::vector<TMove> kept;
        int mating;
    } cases[] = {
        // Mates in time first, then the won ones; the drawn and unrated go.
        {{{3, {c}}, {TB_WON_UNKNOWN, {b}}, {0, {d}}}, {c, b}, 1},
        // Nothing winning: only the slow and drawn moves are removed.
        {{{0, {a}}, {9, {c}}}, {b, d}, 0},
        // Negative keys are ignored.
        {{{-5, {a}}, {1, {d}}}, {d}, 1},
        // An answer naming a move the list lacks counts for nothing: the
        // list stays whole and no mate is claimed.
        {{{1, {MakeMove4(Sq("b6"), Sq("a6"))}}}, {a, b, c, d}, 0},
    };
    for (const Case& k : cases) {
        std::vector<TMove> moves = {a, b, c, d};
        const TTablebaseAnswerCount r = AnswerCountFromTablebase(root, moves.data(), 4, k.answer);
        ASSERT_EQ(r.nCount, int(k.kept.size()));
        EXPECT_EQ(r.nMatingCount, k.mating);
        for (int i = 0; i < r.nCount; ++i)
            EXPECT_TRUE(IsSameMove(moves[i], k.kept[i])) << i;
    }
}

TEST(CollectRemoteKingSquares, EmptiesTheListAndNeedsSeventeenPlies) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/8/8/8/8/8/2Q4K w - - 0 1", 15);
    f.data->m_RouteExcludedSquares.Add(5);
    CollectRemoteKingSquares(root);
    EXPECT_EQ(f.data->m_RouteExcludedSquares.Count(), 0);
}

TEST(AreBlackPawnsHarmless, LoneQueenAgainstFarPawns) {
    TSearchFixture f;
    // The black king cannot move; the queen on a2 is far from the h-pawn's file.
    EXPECT_TRUE(AreBlackPawnsHarmless(f.SetRoot("7k/5K1p/8/8/8/8/Q7/8 w - - 0 1", 9)));
    // A pawn on the queen's neighbouring file is dangerous.
    EXPECT_FALSE(AreBlackPawnsHarmless(f.SetRoot("7k/5K1p/8/8/8/1p6/Q7/8 w - - 0 1", 9)));
    // A black king that can move is a mobile piece.
    EXPECT_FALSE(AreBlackPawnsHarmless(f.SetRoot("k7/7p/8/8/8/8/8/1Q2K3 w - - 0 1", 9)));
}

TEST(IsBlackPawnPathClear, KingsPawnsAndFreePiecesStopThePawn) {
    struct Case {
        const char* fen;
        const char* from; // the square the pawn runs down from
        bool expected;
    } cases[] = {
        {"k7/8/8/8/8/8/8/7K w - - 0 1", "d3", true},
        // A white pawn on a neighbouring file below.
        {"k7/8/8/8/8/8/4P3/7K w - - 0 1", "d3", false},
        // A free white rook covers d2 along the rank.
        {"k7/8/8/8/8/8/7R/6K1 w - - 0 1", "d3", false},
        // The white king stands next to the path.
        {"k7/8/8/8/8/8/8/2K5 w - - 0 1", "d3", false},
        // A white man on the path itself.
        {"k7/8/8/8/8/8/3N4/7K w - - 0 1", "d3", false},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        EXPECT_EQ(IsBlackPawnPathClear(f.SetRoot(c.fen, 9), FileOf(Sq(c.from)), RankOf(Sq(c.from))), c.expected)
            << c.fen;
    }
}

TEST(ListBlackMovesTo, MovesThatReachOrBearOnTheSquare) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("r6k/8/8/8/8/8/8/K7 w - - 0 1", 9);
    TMove moves[64];
    // The rook bears on d4 from a4 and from d8; the king is too far.
    const uint8_t n = ListBlackMovesTo(root, 3, 3, moves, NO_SQUARE);
    ASSERT_EQ(n, 2);
    const TMove a4 = MoveFromUci("a8a4"), d8 = MoveFromUci("a8d8");
    EXPECT_TRUE((IsSameMove(moves[0], a4) && IsSameMove(moves[1], d8)) ||
                (IsSameMove(moves[0], d8) && IsSameMove(moves[1], a4)));
    // The rook's square passed over.
    EXPECT_EQ(ListBlackMovesTo(root, 3, 3, moves, uint8_t(Sq("a8"))), 0);
    // The rook already bears on a4: only its move onto it counts.
    ASSERT_EQ(ListBlackMovesTo(root, 0, 3, moves, NO_SQUARE), 1);
    EXPECT_TRUE(IsSameMove(moves[0], MoveFromUci("a8a4")));
    // A rook pinned on the long diagonal is left out.
    TSearchFixture p;
    TChessboard& pinned = p.SetRoot("k7/1r6/8/8/8/8/8/K6B w - - 0 1", 9);
    EXPECT_EQ(ListBlackMovesTo(pinned, 3, 3, moves, NO_SQUARE), 0);
}

} // namespace

}  // namespace search_ordering_frame_board_tests_test
