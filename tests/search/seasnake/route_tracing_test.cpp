#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "chess/board/search_data.h"
#include "search/heuristics/kings/king_approach.h"
#include "search/heuristics/kings/sea_snake_patterns.h"
#include "search/seasnake/detection_services.h"
#include "search/seasnake/route_tracing.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_seasnake_route_tracing_test {

namespace {

class RouteTracing : public ::testing::Test {
  protected:
    TSearchFixture fixture;
    TSeaSnakeTraceLists lists{};
    void SetUp() override { ClearSeaSnakeTraceLists(lists); }
    TChessboard& Root(const char* fen, uint16_t plies) { return fixture.SetRoot(fen, plies); }
};

TEST_F(RouteTracing, BlackToMoveInCheckHasNoPendulum) {
    TChessboard& node = Root("k7/8/8/8/8/8/8/R6K b - - 0 1", 20);
    SeaSnakeRecord record;
    std::memset(&record, 0x11, sizeof record);
    TraceSeaSnakeRoute(node, record, 9, lists, 0);
    EXPECT_EQ(record.m_chPendulumSquare2, 255);
    EXPECT_EQ(record.m_chPendulumSquare1, 255);
    EXPECT_EQ(record.m_chPinnedRookSquare, -1);
}

// A black queen that can get out along its lines is no pendulum: it is
// weighed by the frozen test, and outside manual mode a free queen ends the
// tracing. (The black king has no flight, so the tracing reaches the queen.)
TEST_F(RouteTracing, QueenThatGetsOutIsNoPendulum) {
    TChessboard& node = Root("7k/7P/6K1/8/8/8/q7/8 w - - 0 1", 21);
    SeaSnakeRecord record;
    TraceSeaSnakeRoute(node, record, 9, lists, 0);
    EXPECT_EQ(record.m_chPendulumSquare2, 255);
}

// The boxed-in queen: from a1 only a2 is open, a2 is held by the king and
// the pawn b3 against the knight, and every line beyond is shut by black men.
// Its two squares make it the pendulum; the pawns are all stopped by their
// own men. A bishop in its place has no move at all: frozen, no pendulum.
TEST_F(RouteTracing, BoxedInQueenIsThePendulum) {
    SeaSnakeRecord record;
    TraceSeaSnakeRoute(Root("8/8/8/8/1N6/pp6/1p1K4/qk6 w - - 0 1", 21), record, 9, lists, 0);
    EXPECT_EQ(record.m_chPendulumSquare2, Sq("a1"));
    EXPECT_EQ(record.m_chPendulumSquare1, Sq("a2"));
    EXPECT_EQ(lists.m_Frozen.Count(), 0);
    EXPECT_EQ(lists.m_Free.Count(), 0);
    ClearSeaSnakeTraceLists(lists);
    TraceSeaSnakeRoute(Root("8/8/8/8/1N6/pp6/1p1K4/bk6 w - - 0 1", 21), record, 9, lists, 0);
    EXPECT_EQ(record.m_chPendulumSquare2, 255);
    EXPECT_TRUE(lists.m_Frozen.Contains(uint8_t(Sq("a1"))));
}

// A bishop pinned on the e-file has no move: frozen, and its pinner is tied.
// Unpinned, its first move escapes: not frozen, the tied list as it was.
TEST_F(RouteTracing, FrozenPiece) {
    struct Case {
        const char* fen;
        uint8_t frozen;
    } cases[] = {
        {"4k3/4b3/8/8/8/8/8/4R1K1 b - - 0 1", 1},
        {"4k3/4b3/8/8/8/8/8/3R2K1 b - - 0 1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        ClearSeaSnakeTraceLists(lists);
        AddSquareBounded(lists.m_Tied, uint8_t(Sq("a8")));
        TChessboard& node = Root(c.fen, 20);
        const TChessboard before = node;
        EXPECT_EQ(IsBlackPieceFrozen(node, Sq("e7"), 9, lists), c.frozen);
        EXPECT_EQ(std::memcmp(&before, &node, sizeof node), 0);
        EXPECT_EQ(lists.m_Tied.Contains(uint8_t(Sq("e1"))), c.frozen == 1);
        EXPECT_EQ(lists.m_Tied.Count(), c.frozen ? 2 : 1);
        EXPECT_EQ(lists.m_nRefutationDepth, 0);
    }
    // With White to move, White passes first.
    ClearSeaSnakeTraceLists(lists);
    TChessboard& white = Root("4k3/4b3/8/8/8/8/8/4R1K1 w - - 0 1", 21);
    EXPECT_EQ(IsBlackPieceFrozen(white, Sq("e7"), 9, lists), 1);
}

// The knight's one move Nf2 allows no mate in one but a mate in two
// (Kb6 and Re8): the first move of that mate refutes it, so the white piece
// that makes it is tied to its post and the refutation depth is one.
TEST_F(RouteTracing, LongerMateTiesItsFirstMover) {
    TChessboard& node = Root("k7/8/2K5/8/8/6p1/6P1/4R2n b - - 0 1", 20);
    EXPECT_EQ(IsBlackPieceFrozen(node, Sq("h1"), 9, lists), 1);
    const TMove first = fixture.data->m_MatingMove;
    ASSERT_LT(first.from, 64);
    EXPECT_TRUE(first.from == Sq("c6") || first.from == Sq("e1")) << int(first.from);
    EXPECT_TRUE(lists.m_Tied.Contains(first.from));
    EXPECT_EQ(lists.m_nRefutationDepth, 1);
}

// The rook's squares are weighed by its own lines. With the queen on b7 a
// line from b6 is open to a white major, so each free neighbour must pass the
// line-through test, and passing it marks a second square; the neighbours'
// own lines (each shut) do not count. With the rook on e2 its own lines are
// shut, so no neighbour is weighed at all: one square, though the queens d6
// and f4 stand on the files of its neighbours d2 and f2.
TEST_F(RouteTracing, RookSquaresAreWeighedByTheRooksOwnLines) {
    struct Case {
        const char* fen;
        const char* rook;
        uint8_t answer;
        int squares;
    } cases[] = {
        {"8/1Q6/1r6/6K1/4R3/k7/8/8 w - - 0 1", "b6", 2, 1},
        {"5n2/k7/3Q4/8/5Q1K/8/4r3/8 w - - 0 1", "e2", 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        ClearSeaSnakeTraceLists(lists);
        TChessboard& node = Root(c.fen, 21);
        const int rook = Sq(c.rook);
        SquareList23 squares{};
        EXPECT_EQ(ListRookPendulumSquares(node, FileOf(rook), RankOf(rook), squares, lists), c.answer);
        ASSERT_EQ(squares.Count(), c.squares);
        EXPECT_EQ(squares[0], rook);
    }
}

TEST_F(RouteTracing, PawnRunScan) {
    struct Case {
        const char* fen;
        const char* pawn;
        bool stopped;
        const char* recorded; // square expected in the scan list, or nullptr
    } cases[] = {
        {"k7/8/8/4p3/8/4P3/8/K7 w - - 0 1", "e5", true, "e3"},     // white pawn on the path
        {"k7/8/8/4p3/4N3/8/8/K7 w - - 0 1", "e5", true, nullptr},  // blocked by a piece
        {"k7/8/8/4p3/3N4/8/8/K7 w - - 0 1", "e5", false, nullptr}, // could take the knight
        {"k7/8/8/8/8/8/p7/7K w - - 0 1", "a2", false, nullptr},    // free run
        {"k7/8/8/8/8/8/8/7K w - - 0 1", "a1", false, nullptr},     // nowhere to go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TChessboard& node = Root(c.fen, 21);
        SquareList23 tied{}, scanned{};
        uint8_t guard = 0;
        const int p = Sq(c.pawn);
        EXPECT_EQ(ScanSquareNeighbourhood(node, FileOf(p), RankOf(p), tied, scanned, guard, 255, 0),
                  c.stopped);
        EXPECT_EQ(guard, 255);
        if (c.recorded) EXPECT_TRUE(scanned.Contains(uint8_t(Sq(c.recorded))));
    }
}

TEST_F(RouteTracing, CandidateTestOfWhiteSide) {
    struct Case {
        const char* fen;
        const char* tiedSquare; // put on the tied list, or nullptr
        const char* freeBlack;  // the free black piece, or nullptr
        bool fits;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/R5K1 w - - 0 1", nullptr, nullptr, false},  // one free rook, no pinned rook
        {"4k3/8/8/8/8/8/8/RR4K1 w - - 0 1", nullptr, nullptr, false}, // two free rooks
        {"4k3/8/8/8/8/8/8/R5K1 w - - 0 1", "a1", nullptr, true},      // the rook is tied
        {"4k3/8/8/8/8/8/8/R2b2K1 w - - 0 1", nullptr, "d1", true}, // alone guards a4 against the free bishop
        {"4k3/8/8/8/8/8/8/RR4K1 w - - 0 1", "a1", nullptr, false}, // one of two tied, the other free
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TChessboard& node = Root(c.fen, 21);
        SeaSnakeRecord record;
        ClearSeaSnakeRecord(record);
        SquareList23 tied{}, known{}, untied{}, freeList{};
        if (c.tiedSquare) AddSquareBounded(tied, uint8_t(Sq(c.tiedSquare)));
        if (c.freeBlack) AddSquareBounded(freeList, uint8_t(Sq(c.freeBlack)));
        TSeaSnakeCandidateMap candidates;
        std::vector<SeaSnakeWalkItem> walk(3);
        EXPECT_EQ(FindSeaSnakeCandidates(node, record, tied, known, untied, freeList, candidates, walk),
                  c.fits);
        EXPECT_TRUE(walk.empty());
        EXPECT_EQ(record.m_chFreePieceSquare, -1);
    }
}

// A black pawn with the blocked mark is a black pawn to the pawn-run scan:
// the answer and the scan list do not depend on the mark.
TEST_F(RouteTracing, PawnRunScanReadsBlockedPawnsAsPawns) {
    struct Case {
        const char* fen;
        const char* pawn;    // the scanned black pawn
        const char* blocked; // the black pawn that gets the mark
    } cases[] = {
        {"k7/8/p7/1p6/P7/8/8/7K w - - 0 1", "b5", "a6"}, // a pawn above the white pawn beside the path
        {"k7/8/8/1p6/8/p7/P7/7K w - - 0 1", "b5", "a3"}, // a pawn beside the path above a capturer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        bool answers[2];
        SquareList23 lists[2];
        for (int marked = 0; marked < 2; ++marked) {
            TChessboard& node = Root(c.fen, 21);
            if (marked) node.m_aBoard[Sq(c.blocked)] = BP | BLOCKED_PAWN_MARK;
            SquareList23 tied{};
            lists[marked].Clear();
            uint8_t guard = 0;
            const int p = Sq(c.pawn);
            answers[marked] = ScanSquareNeighbourhood(node, FileOf(p), RankOf(p), tied, lists[marked], guard, 255, 0);
        }
        EXPECT_EQ(answers[1], answers[0]);
        ASSERT_EQ(lists[1].Count(), lists[0].Count());
        for (int i = 0; i < lists[0].Count(); ++i) EXPECT_EQ(lists[1][i], lists[0][i]);
    }
}

// A white piece right below a black pawn is no candidate, whether or not the
// pawn carries the blocked mark.
TEST_F(RouteTracing, CandidateTestSkipsPieceBelowBlackPawn) {
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked);
        TChessboard& node = Root("4k3/8/8/8/8/8/p7/R5K1 w - - 0 1", 21);
        if (blocked) node.m_aBoard[Sq("a2")] = BP | BLOCKED_PAWN_MARK;
        SeaSnakeRecord record;
        ClearSeaSnakeRecord(record);
        SquareList23 tied{}, known{}, untied{}, freeList{};
        TSeaSnakeCandidateMap candidates;
        std::vector<SeaSnakeWalkItem> walk;
        EXPECT_TRUE(FindSeaSnakeCandidates(node, record, tied, known, untied, freeList, candidates, walk));
        EXPECT_TRUE(candidates.empty());
    }
}

// A white piece that the free black piece attacks counts as tied, with an
// empty map; otherwise the squares it alone guards against that piece are listed.
TEST_F(RouteTracing, SinglyGuardedSquares) {
    TChessboard& node = Root("4k3/8/8/8/8/8/2b5/R5K1 w - - 0 1", 21);
    SquareList23 freeList{};
    AddSquareBounded(freeList, uint8_t(Sq("c2")));
    std::map<uint8_t, SquareList23> map;
    map[7].Clear();
    EXPECT_TRUE(CollectSinglyGuardedSquares(node, Sq("a1"), freeList, map));
    ASSERT_EQ(map.count(uint8_t(Sq("c2"))), 1u);
    // b1 and d1: attacked by the bishop, guarded by the rook alone (g1's king covers neither).
    EXPECT_TRUE(map[uint8_t(Sq("c2"))].Contains(uint8_t(Sq("b1"))));
    EXPECT_TRUE(map[uint8_t(Sq("c2"))].Contains(uint8_t(Sq("d1"))));

    TChessboard& hit = Root("4k3/8/8/8/8/8/1b6/R5K1 w - - 0 1", 21);
    std::map<uint8_t, SquareList23> cleared;
    cleared[7].Clear();
    SquareList23 bishop{};
    AddSquareBounded(bishop, uint8_t(Sq("b2")));
    EXPECT_TRUE(CollectSinglyGuardedSquares(hit, Sq("a1"), bishop, cleared));
    EXPECT_TRUE(cleared.empty());

    // The queen d2 and the rook d1 behind her both attack d5: the free rook
    // a5 attacks no square that only the queen guards.
    TChessboard& battery = Root("7k/8/8/r4p2/8/8/2KQ4/3R4 w - - 0 1", 21);
    SquareList23 rook{};
    AddSquareBounded(rook, uint8_t(Sq("a5")));
    std::map<uint8_t, SquareList23> none;
    EXPECT_FALSE(CollectSinglyGuardedSquares(battery, Sq("d2"), rook, none));
}

// The lists hold 23 squares; a queen in the middle of an open board attacks 27.
TEST_F(RouteTracing, ListsStayWithinTheirCapacity) {
    TChessboard& node = Root("k7/8/8/8/3Q4/8/8/7K w - - 0 1", 21);
    SquareList23 attacked{};
    AddSquaresAttackedByPiece(node, Sq("d4"), attacked);
    EXPECT_EQ(attacked.Count(), 23);
    SquareList23 full = attacked;
    EXPECT_FALSE(AddSquareBounded(full, uint8_t(Sq("h8"))));
    EXPECT_TRUE(AddSquareBounded(full, attacked[0]));
    EXPECT_EQ(full.Count(), 23);
}

// With squares typed by hand the tracing starts from them and never gives
// up: a knight that is not frozen and a pawn whose run nothing stops go to
// the free list, which ends in the search data.
TEST_F(RouteTracing, ManualModeCollectsFreePieces) {
    TChessboard& node = Root("7k/5K1p/8/8/8/2n5/8/8 w - - 0 1", 21);
    TSearchData& data = *fixture.data;
    data.m_bSeaSnakeManual = 1;
    ClearSeaSnakeRecord(data.m_SeaSnake);
    data.m_SeaSnake.m_chApproachSquare = uint8_t(Sq("e6"));
    data.m_SeaSnakeSquares4.Clear();
    SeaSnakeRecord record;
    ClearSeaSnakeRecord(record);
    TraceSeaSnakeRoute(node, record, 9, lists, 0);
    data.m_bSeaSnakeManual = 0;
    EXPECT_EQ(record.m_chApproachSquare, Sq("e6"));
    EXPECT_EQ(record.m_chPendulumSquare2, 255);
    ASSERT_EQ(data.m_SeaSnakeSquares4.Count(), 2);
    EXPECT_EQ(data.m_SeaSnakeSquares4[0], Sq("c3"));
    EXPECT_EQ(data.m_SeaSnakeSquares4[1], Sq("h7"));
    EXPECT_FALSE(lists.m_Frozen.Contains(uint8_t(Sq("c3"))));

    // Without typed squares the knight that is not frozen ends the tracing at
    // once: no pendulum, the free list of the search data left alone.
    ClearSeaSnakeTraceLists(lists);
    data.m_SeaSnakeSquares4.Clear();
    AddSquareBounded(data.m_SeaSnakeSquares4, uint8_t(Sq("a1")));
    TraceSeaSnakeRoute(node, record, 9, lists, 0);
    EXPECT_EQ(record.m_chPendulumSquare2, 255);
    EXPECT_EQ(record.m_chApproachSquare, 255);
    ASSERT_EQ(data.m_SeaSnakeSquares4.Count(), 1);
    EXPECT_EQ(data.m_SeaSnakeSquares4[0], Sq("a1"));
}

// The rook on the promotion square stops the pawn when every black reply other than a pawn move is a
// legal non-capture that White answers with a move after which Black is
// mated at once or soon.
TEST_F(RouteTracing, RookStopsThePromotion) {
    struct Case {
        const char* fen;
        bool stops;
        const char* to;
    } cases[] = {
        // Rc1 Ka7 Ra1 mate: the king's only move is met by a quick mate.
        {"k7/2K5/8/8/8/8/2p5/7R w - - 0 1", true, "c1"},
        // With the white king far off the black king walks on unharmed.
        {"k7/8/8/8/8/4K3/1p6/7R w - - 0 1", false, "b1"},
        {"k7/2K5/8/8/4b3/8/1p6/7R w - - 0 1", false, "b1"}, // Bxb1
        {"k7/2K5/8/8/8/8/1p1n4/7R w - - 0 1", false, "b1"}, // Nxb1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TChessboard& node = Root(c.fen, 21);
        EXPECT_EQ(IsQuietMoveDecisive(node, Sq("h1"), Sq(c.to), 255), c.stops);
    }
    // An empty from-square makes no move.
    EXPECT_FALSE(IsQuietMoveDecisive(Root("k7/2K5/8/8/8/8/2p5/7R w - - 0 1", 21), Sq("g1"), Sq("c1"), 255));
}

// Only a free white bishop has a tempo route; the vector is emptied for any other piece.
TEST_F(RouteTracing, FreePieceWalkOnlyForTheBishop) {
    TChessboard& node = Root("4k3/8/8/8/8/8/8/1N4K1 w - - 0 1", 21);
    SeaSnakeRecord record;
    ClearSeaSnakeRecord(record);
    std::vector<SeaSnakeWalkItem> walk(3);
    EXPECT_FALSE(FindBishopTempoRoute(node, Sq("b1"), Sq("e8"), record, walk));
    EXPECT_TRUE(walk.empty());
    EXPECT_FALSE(FindBishopTempoRoute(node, 64, Sq("e8"), record, walk));
}

} // namespace

}  // namespace search_seasnake_route_tracing_test
