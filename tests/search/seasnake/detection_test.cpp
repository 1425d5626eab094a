#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "chess/board/search_data.h"
#include "search/seasnake/detection.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_seasnake_detection_test {

namespace {

class SeaSnakeDetection : public ::testing::Test {
  protected:
    TSearchFixture fixture;
    TChessboard& Root(const char* fen, uint16_t plies) { return fixture.SetRoot(fen, plies); }
    static SeaSnakeRecord Dirty() {
        SeaSnakeRecord r;
        std::memset(&r, 0x33, sizeof r);
        return r;
    }
    static void ExpectEmpty(const SeaSnakeRecord& r) {
        EXPECT_EQ(r.m_chPendulumSquare2, 255);
        EXPECT_EQ(r.m_chPendulumSquare1, 255);
        EXPECT_EQ(r.m_chApproachSquare, 255);
        EXPECT_EQ(r.m_chTurnBackSquare, 255);
        EXPECT_EQ(r.m_chPinnedRookSquare, -1);
        EXPECT_EQ(r.m_chFreePieceSquare, -1);
        EXPECT_EQ(r.m_chGuardSquare, -1);
        EXPECT_EQ(r.m_bGuardMove, 0);
    }
};

// Too few plies, or only kings, queens and rooks: the empty record, and the
// node's next stack record is never written (no trial move).
TEST_F(SeaSnakeDetection, CheapGateMakesNoTrialMove) {
    struct Case {
        const char* fen;
        uint16_t plies;
    } cases[] = {
        {"k7/8/8/8/8/8/P7/K7 w - - 0 1", 13},
        {"k7/8/8/8/8/8/P7/K7 b - - 0 1", 14},
        {"k7/8/8/8/8/8/1R6/K2Q4 w - - 0 1", 31},
        {"kq6/2r5/8/8/8/8/1R6/K7 b - - 0 1", 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TChessboard& node = Root(c.fen, c.plies);
        TChessboard* next = NextStackRecord(node);
        std::memset(static_cast<void*>(next), 0x5A, sizeof *next);
        TChessboard sentinel;
        std::memcpy(static_cast<void*>(&sentinel), next, sizeof sentinel);
        SeaSnakeRecord record = Dirty();
        KingRouteMap route{};
        std::vector<SeaSnakeWalkItem> walk;
        EXPECT_FALSE(IsSeaSnakeCandidatePosition(node));
        DetectSeaSnake(node, record, route, walk);
        ExpectEmpty(record);
        EXPECT_EQ(std::memcmp(&sentinel, next, sizeof sentinel), 0);
        EXPECT_EQ(fixture.data->m_bSeaSnakeNotFound, 0);
    }
}

TEST_F(SeaSnakeDetection, WhiteInCheckGivesTheEmptyRecord) {
    TChessboard& node = Root("k7/p7/8/8/8/8/8/K6r w - - 0 1", 31);
    ASSERT_NE(node.m_chWhiteCheck, -1);
    SeaSnakeRecord record = Dirty();
    KingRouteMap route{};
    std::vector<SeaSnakeWalkItem> walk;
    DetectSeaSnake(node, record, route, walk);
    ExpectEmpty(record);
    EXPECT_TRUE(fixture.problem.m_SeaSnakeGuardMap->empty());
}

TEST_F(SeaSnakeDetection, TriangleSquareOfTheWhiteKing) {
    EXPECT_EQ(FindWhiteKingTriangleSquare(Root("k7/8/8/8/8/8/8/7K w - - 0 1", 21)), 255); // kings 7 apart
    // Kings 3 apart: a1 is the first empty, unattacked square at least 4 from
    // the black king with two neighbouring free squares, and no black piece reaches it.
    EXPECT_EQ(FindWhiteKingTriangleSquare(Root("k7/8/8/3K4/8/8/8/8 w - - 0 1", 21)), Sq("a1"));
}

TEST_F(SeaSnakeDetection, QuickMateWithoutPiece) {
    struct Case {
        const char* fen;
        uint16_t plies;
        const char* square;
        int expected;
    } cases[] = {
        {"k7/8/8/8/8/8/8/R6K b - - 0 1", 20, "h1", -1},     // Black in check
        {"k7/b7/8/8/8/8/8/R6K w - - 0 1", 21, "a7", -1},    // pinned on the a-file
        {"k7/8/8/8/8/8/8/K1b4r w - - 0 1", 21, "c1", 0},    // shields the white king from the rook
        {"3r3k/6pp/8/8/8/8/8/3R3K w - - 0 1", 21, "d8", 1}, // lifted: Rd8 mate
        {"3r3k/6pp/8/8/8/8/B7/7K w - - 0 1", 21, "d8", 0},  // lifted: no quick mate
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TChessboard& node = Root(c.fen, c.plies);
        const TChessboard before = node;
        EXPECT_EQ(IsQuickMateWithoutPiece(node, Sq(c.square)), c.expected);
        EXPECT_EQ(std::memcmp(&before, &node, sizeof node), 0);
    }
}

// A route search cut short by a stop request is reported incomplete and is
// not registered in the problem's route cache; a finished one is.
TEST_F(SeaSnakeDetection, StoppedRouteSearchIsNotStored) {
    TChessboard& node = Root("kb6/p7/P2p4/3P4/8/8/8/1R5K w - - 0 1", 21);
    for (const bool stop : {true, false}) {
        SCOPED_TRACE(stop);
        fixture.problem.m_PositionCache.Clear();
        fixture.problem.m_shControlThreadNo.store(-1);
        fixture.problem.m_nControl.store(stop ? 3 : 0);
        SeaSnakeRecord record;
        ClearSeaSnakeRecord(record);
        record.m_chPendulumSquare2 = uint8_t(Sq("b8"));
        record.m_chPendulumSquare1 = uint8_t(Sq("c7"));
        record.m_chPendulumPiece = BB;
        KingRouteMap route{};
        KingRouteOutputMap routeSet;
        SquareList23 tied{}, untied{}, captureMate{};
        bool complete = !stop;
        FindSeaSnakeApproachRoute(node, route, record, tied, untied, captureMate, routeSet, 0, complete);
        EXPECT_EQ(complete, !stop);
        EXPECT_EQ(record.m_chTurnBackSquare, 255);
        ASSERT_LT(record.m_chPendulumSquare2, 64);
        EXPECT_LT(record.m_chApproachSquare, 64);
        // (The timed search files its square table itself; the detector's
        // own registration is what a stop must hold back.)
        fixture.problem.m_PositionCache.Clear();
        EXPECT_EQ(RegisterSeaSnakeRoute(node, route, record, routeSet, complete), !stop);
        EXPECT_EQ(fixture.problem.m_PositionCache.Size(), stop ? 0u : 1u);
    }
    fixture.problem.m_nControl.store(0);
}

// Pendulum square 1 unknown (as the dialog may leave it): the approach route
// finds the bishop's partner square itself, then the approach square next to
// it (the rook b1 gives the king something to approach), and keeps the
// pendulum.
TEST_F(SeaSnakeDetection, ApproachRouteFindsTheUnknownPartner) {
    TChessboard& node = Root("kb6/p7/P2p4/3P4/8/8/8/1R5K w - - 0 1", 21);
    fixture.problem.m_PositionCache.Clear();
    SeaSnakeRecord record;
    ClearSeaSnakeRecord(record);
    record.m_chPendulumSquare2 = uint8_t(Sq("b8"));
    record.m_chPendulumPiece = BB;
    KingRouteMap route{};
    KingRouteOutputMap routeSet;
    SquareList23 tied{}, untied{}, captureMate{};
    bool complete = false;
    FindSeaSnakeApproachRoute(node, route, record, tied, untied, captureMate, routeSet, 0, complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(record.m_chPendulumSquare2, Sq("b8"));
    EXPECT_EQ(record.m_chPendulumSquare1, Sq("c7"));
    EXPECT_EQ(record.m_chApproachSquare, Sq("c6"));
    EXPECT_TRUE(RegisterSeaSnakeRoute(node, route, record, routeSet, complete));

    // With c7 lost to a free knight the bishop has no partner: no sea-snake.
    TChessboard& lost = Root("kb2N3/p7/P2p4/3P4/8/8/8/7K w - - 0 1", 21);
    ClearSeaSnakeRecord(record);
    record.m_chPendulumSquare2 = uint8_t(Sq("b8"));
    FindSeaSnakeApproachRoute(lost, route, record, tied, untied, captureMate, routeSet, 0, complete);
    EXPECT_EQ(record.m_chPendulumSquare2, 255);
}

// A sea-snake the detector completes by itself: the bishop b1 swings to a2
// (where the white king on b3 takes it with check) and back; the rook g7 is
// pinned by the bishop e5, the pawns c2 and h7 are held, and c5-c4 is Black's
// only other move, a check the king also takes. White to move has to lose a
// tempo.
TEST_F(SeaSnakeDetection, DetectsAPendulumBishopByItself) {
    TChessboard& node = Root("7k/6rp/7N/2p1B3/8/1K6/2p5/1bB5 w - - 0 1", 31);
    ASSERT_TRUE(IsSeaSnakeCandidatePosition(node));
    SeaSnakeRecord record;
    std::vector<SeaSnakeWalkItem> walk;
    DetectSeaSnake(node, record, fixture.data->m_SeaSnakeRoute, walk);
    EXPECT_EQ(record.m_chPendulumSquare2, Sq("b1"));
    EXPECT_EQ(record.m_chPendulumSquare1, Sq("a2"));
    EXPECT_EQ(record.m_chApproachSquare, Sq("b3"));
    EXPECT_EQ(record.m_chPendulumPiece, BB);
    EXPECT_EQ(fixture.data->m_bSeaSnakeNotFound, 0);
}

TEST_F(SeaSnakeDetection, PendulumBishopRegion) {
    struct Case {
        const char* fen;
        const char* bishop; // pendulum square 2
        const char* second; // pendulum square 1
        bool stored;
        std::set<int> region;
        uint8_t listFlag;
    } cases[] = {
        // Walled in by its own pawns: three squares, no list.
        {"2b4k/3p4/p1p5/8/8/8/8/7K w - - 0 1", "c8", "b7", true, {Sq("c8"), Sq("b7"), Sq("a8")}, 0},
        // Five squares on two ranks: the bishop is looked for in the list.
        {"7k/1b3p2/p1p1p3/8/8/8/8/7K w - - 0 1",
         "b7",
         "a8",
         true,
         {Sq("b7"), Sq("a8"), Sq("c8"), Sq("d7"), Sq("e8")},
         1},
        // Open board: the region spreads over three files and three ranks.
        {"2b4k/8/8/8/8/8/8/7K w - - 0 1", "c8", "d7", false, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TChessboard& node = Root(c.fen, 21);
        SeaSnakeRecord record;
        ClearSeaSnakeRecord(record);
        record.m_chPendulumSquare2 = uint8_t(Sq(c.bishop));
        record.m_chPendulumSquare1 = uint8_t(Sq(c.second));
        record.m_chPendulumPiece = BB;
        EXPECT_EQ(FillPendulumBishopRegion(node, record), c.stored);
        EXPECT_EQ(record.m_bPendulumSquareList, c.listFlag);
        EXPECT_EQ(record.m_nPendulumSquares, c.region.size());
        const std::set<int> region(record.m_aPendulumSquares,
                                   record.m_aPendulumSquares + record.m_nPendulumSquares);
        EXPECT_EQ(region, c.region);
    }
}

} // namespace

}  // namespace search_seasnake_detection_test
