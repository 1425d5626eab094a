#include "search/seasnake/generator/pawn_candidates.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "chess/board/position_cache.h"
#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_seasnake_generator_pawn_candidates_test {

namespace {

int File(const char* s) { return FileOf(Sq(s)); }
int Rank(const char* s) { return RankOf(Sq(s)); }

TEST(FindPawnCapturerOfSquare, OnePawnTwoPawnsAndPins) {
    const struct {
        const char* fen;
        const char* square;
        int expected;
    } cases[] = {
        {"7k/8/8/8/3n4/2P1P3/8/K7 w - - 0 1", "d4", 64},             // both pawns can take
        {"7k/8/8/8/3n4/2P5/8/K7 w - - 0 1", "d4", Sq("c3")},         // the a-side one alone
        {"7k/8/8/8/3n4/4P3/8/K7 w - - 0 1", "d4", Sq("e3")},         // the h-side one alone
        {"7k/8/8/8/7n/6P1/8/K7 w - - 0 1", "h4", Sq("g3")},          // on the h-file
        {"7k/8/8/8/8/8/8/K7 w - - 0 1", "d4", 255},                  // no white pawn
        {"7k/8/8/4b3/8/8/1P6/K7 w - - 0 1", "a3", 255},              // b2 is pinned off its line
        {"7k/8/8/8/8/2b5/1P6/K7 w - - 0 1", "c3", Sq("b2")},         // ... but takes along it
        {"7k/8/8/8/8/8/3P4/K7 w - - 0 1", "e2", 255},                // nothing below the second rank
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        EXPECT_EQ(FindPawnCapturerOfSquare(b, File(c.square), Rank(c.square)), c.expected) << c.fen;
    }
}

TEST(PawnCaptureVerdict, FreeAndBlockedPawns) {
    const struct {
        const char* fen;
        const char* bishopPawn; // listed in the sea-snake's bishop pawns, or null
        int expected;
    } cases[] = {
        // The white pawn d4 takes on e5.
        {"7k/8/8/4n3/3P4/8/8/K7 w - - 0 1", nullptr, 1},     // no black pawn can take back
        {"7k/8/5p2/4n3/3P4/8/8/K7 w - - 0 1", "f6", 0},      // the taker back is a bishop pawn
        {"7k/8/5p2/4n3/3P4/8/3P4/K7 w - - 0 1", nullptr, -1}, // a second white pawn on the file
        {"7k/5p2/5p2/4n3/3P4/8/8/K7 w - - 0 1", nullptr, 0}, // the taker back has a file-mate
        {"7k/8/5p2/4n3/3P4/8/8/K7 w - - 0 1", nullptr, -1},  // a lone taker back
        // Blocked by the black pawn on d5.
        {"7k/8/8/3pn3/3P4/8/8/K7 w - - 0 1", nullptr, 0},    // the walk reaches rank 1
        {"7k/8/8/3pn3/3P4/8/3P4/K7 w - - 0 1", nullptr, -1}, // a second pawn on the file
        {"7k/8/5p2/3pn3/3P4/4P3/8/K7 w - - 0 1", nullptr, 0}, // a helper on the capture file
        {"7k/8/5p2/3pn3/3P4/2P5/8/K7 w - - 0 1", nullptr, -1}, // a helper on another file
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        b.m_pSearchData->m_aSeaSnakeBishopPawns.Clear();
        if (c.bishopPawn) b.m_pSearchData->m_aSeaSnakeBishopPawns.Add(uint8_t(Sq(c.bishopPawn)));
        EXPECT_EQ(PawnCaptureVerdict(b, File("d4"), Rank("d4"), File("e5"), Rank("e5")), c.expected) << c.fen;
    }
}

TEST(PendulumCheckAfterPawnMove, UsableChecksAndTheSquareInFront) {
    TStandaloneBoard b;
    // After c2-c3 the pendulum knight checks from d3, diagonally in front of c2.
    SetRootFromFEN(b, "7k/8/8/2n5/8/8/2P5/4K3 w - - 0 1", 11);
    b.m_pSearchData->m_bSeaSnakeCheckSeen = 0;
    uint8_t usable = 9;
    EXPECT_TRUE(PendulumCheckAfterPawnMove(b, 2, 1, 2, 2, Sq("c5"), usable, nullptr, NO_SQUARE));
    EXPECT_EQ(usable, 1);
    EXPECT_EQ(b.m_pSearchData->m_bSeaSnakeCheckSeen, 1);
    // The check from pendulum square 1 does not count.
    EXPECT_FALSE(PendulumCheckAfterPawnMove(b, 2, 1, 2, 2, Sq("c5"), usable, nullptr, uint8_t(Sq("d3"))));
    EXPECT_EQ(usable, 0);
    // No pendulum piece, or a move onto it.
    EXPECT_FALSE(PendulumCheckAfterPawnMove(b, 2, 1, 2, 2, 64, usable, nullptr, NO_SQUARE));
    // A rook that checks from e4 and a1: usable, but not in front of the pawn.
    SetRootFromFEN(b, "7k/8/8/8/r7/8/2P5/4K3 w - - 0 1", 11);
    EXPECT_FALSE(PendulumCheckAfterPawnMove(b, 2, 1, 2, 2, Sq("a4"), usable, nullptr, NO_SQUARE));
    EXPECT_EQ(usable, 1);
}

TEST(PendulumCheckAfterPawnMove, CheckNextToTheKingOnAMarkedRouteSquareDoesNotCount) {
    // After c2-c3 the pendulum rook's only check is Re2+, next to the king.
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/8/8/8/8/8/r1P5/1N2K3 w - - 0 1", 11);
    TPositionCacheEntry route;
    InitPositionCacheEntry(route);
    std::fill(route.m_aSquareMap, route.m_aSquareMap + 64, int8_t(0));
    const struct {
        int8_t mark;
        uint8_t usable;
    } cases[] = {{0, 1}, {1, 0}, {-1, 0}}; // a mark is any non-zero value
    for (const auto& c : cases) {
        route.m_aSquareMap[Sq("e2")] = c.mark;
        uint8_t usable = 9;
        EXPECT_FALSE(PendulumCheckAfterPawnMove(b, 2, 1, 2, 2, Sq("a2"), usable, &route, NO_SQUARE));
        EXPECT_EQ(usable, c.usable) << int(c.mark);
    }
}

TEST(GeneratePawnTempoMoves, PromotionsFirstAndTheSwap) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/1P6/8/8/8/8/3P4/K7 w - - 0 1", 11);
    TSearchData& d = *b.m_pSearchData;
    d.m_SeaSnakeSquares2.Clear();
    d.m_SeaSnakeSquares3.Clear();
    d.m_aSeaSnakeFrozenPieces.Clear();
    SquareList23 tracked;
    tracked.Clear();
    tracked.Add(uint8_t(Sq("b7")));
    TMove list[5 * 23];
    uint8_t n = GeneratePawnTempoMoves(b, tracked, 64, list, nullptr, NO_SQUARE);
    EXPECT_EQ(Tuples(list, n), (std::vector<MoveTuple>{M("b7", "b8", 12), M("b7", "b8", 8), M("b7", "b8", 4),
                                                       M("b7", "b8", 16)}));
    // After d2's moves only the queen record goes to the front.
    tracked.Clear();
    tracked.Add(uint8_t(Sq("d2")));
    tracked.Add(uint8_t(Sq("b7")));
    n = GeneratePawnTempoMoves(b, tracked, 64, list, nullptr, NO_SQUARE);
    EXPECT_EQ(Tuples(list, n), (std::vector<MoveTuple>{M("b7", "b8", 12), M("d2", "d4"), M("d2", "d3"),
                                                       M("b7", "b8", 8), M("b7", "b8", 4), M("b7", "b8", 16)}));
    // A step onto a square of the third list is not offered; the double step still is.
    d.m_SeaSnakeSquares3.Add(uint8_t(Sq("d3")));
    tracked.Clear();
    tracked.Add(uint8_t(Sq("d2")));
    n = GeneratePawnTempoMoves(b, tracked, 64, list, nullptr, NO_SQUARE);
    EXPECT_EQ(Tuples(list, n), (std::vector<MoveTuple>{M("d2", "d4")}));
    d.m_SeaSnakeSquares3.Clear();
    // A black pawn beside the fifth rank rules out the double step.
    SetRootFromFEN(b, "7k/8/8/4p3/8/8/3P4/K7 w - - 0 1", 11);
    n = GeneratePawnTempoMoves(b, tracked, 64, list, nullptr, NO_SQUARE);
    EXPECT_EQ(Tuples(list, n), (std::vector<MoveTuple>{M("d2", "d3")}));
    // One that would meet the single step two ranks ahead rules it out too,
    // with no white pawn to take back on the step's square.
    SetRootFromFEN(b, "7k/8/8/8/4p3/8/3P4/K7 w - - 0 1", 11);
    EXPECT_EQ(GeneratePawnTempoMoves(b, tracked, 64, list, nullptr, NO_SQUARE), 0);
    // A pinned pawn does not step off its line.
    SetRootFromFEN(b, "7k/8/8/4b3/8/2P5/8/K7 w - - 0 1", 11);
    tracked.Clear();
    tracked.Add(uint8_t(Sq("c3")));
    EXPECT_EQ(GeneratePawnTempoMoves(b, tracked, 64, list, nullptr, NO_SQUARE), 0);
    // A square that no longer holds the pawn gives nothing.
    tracked.Clear();
    tracked.Add(uint8_t(Sq("f2")));
    EXPECT_EQ(GeneratePawnTempoMoves(b, tracked, 64, list, nullptr, NO_SQUARE), 0);
}

TEST(SortPawnCaptures, CapturesWithoutRecaptureFirstRefusedLast) {
    const struct {
        const char* fen;
        int cd5Score;
    } cases[] = {
        {"k7/2p5/4p3/3n3n/2P1b1P1/8/6N1/7K w - - 0 1", 0}, // e6 takes back; a black pawn on the c-file
        {"k7/8/4p3/3n3n/2P1b1P1/8/6N1/7K w - - 0 1", -5},  // ... no black pawn on the c- or b-file
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        TMove list[4] = {Mv("g2", "e3"), Mv("c4", "d5"), Mv("h1", "h2"), Mv("g4", "h5")};
        SortPawnCaptures(b, list, 4);
        auto score = [&](const char* from) {
            for (const TMove& m : list)
                if (m.from == Sq(from)) return int(m.SignedScore());
            return 1000;
        };
        EXPECT_EQ(score("g4"), -15) << c.fen; // no taker back, open files around
        EXPECT_EQ(score("c4"), c.cd5Score) << c.fen;
        EXPECT_EQ(score("h1"), 0) << c.fen;   // not a pawn move
        EXPECT_EQ(score("g2"), 127) << c.fen; // the pinned knight's move is refused
        for (int i = 1; i < 4; ++i) EXPECT_LE(list[i - 1].SignedScore(), list[i].SignedScore()) << c.fen;
    }
}

TEST(AddPawnIfRunPossible, BlockingPatterns) {
    // Black's last move ended on the c-file; the d3 pawn's far side is the e-file.
    const struct {
        const char* fen;
        bool inFirstList;
        bool added;
    } cases[] = {
        {"4k3/8/2p5/8/8/3P4/8/K7 b - - 0 1", false, true},   // nothing blocks
        {"4k3/8/2p5/8/8/3P4/8/K7 b - - 0 1", true, false},   // listed in the first sea-snake list
        {"4k3/3p4/2p5/8/8/3P4/8/K7 b - - 0 1", false, false}, // a black pawn ahead on its file
        {"4k3/8/2p5/4p3/8/3P4/8/K7 b - - 0 1", false, false}, // a black pawn on the far file, open below
        {"4k3/8/2p5/4p3/8/3P4/5P2/K7 b - - 0 1", false, true}, // ... but a white pawn beside that file
        {"4k3/8/2p5/4p3/8/3P4/4N3/K7 b - - 0 1", false, true}, // ... or a piece below it
    };
    for (const auto& c : cases) {
        AfterMove after(c.fen, "c6-c5");
        TChessboard& node = *after.node;
        node.m_pSearchData->m_SeaSnakeSquares1.Clear();
        if (c.inFirstList) node.m_pSearchData->m_SeaSnakeSquares1.Add(uint8_t(Sq("d3")));
        SquareList23 tracked;
        tracked.Clear();
        AddPawnIfRunPossible(node, tracked, File("d3"), Rank("d3"));
        EXPECT_EQ(tracked.Contains(uint8_t(Sq("d3"))), c.added) << c.fen;
        // Adding twice keeps one entry.
        AddPawnIfRunPossible(node, tracked, File("d3"), Rank("d3"));
        EXPECT_EQ(tracked.Count(), c.added ? 1 : 0) << c.fen;
    }
}

} // namespace

}  // namespace search_seasnake_generator_pawn_candidates_test
