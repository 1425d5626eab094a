// The searches of the white-move analysers against published problems.
#include "search/analysers/searches/analyser_searches.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace search_analysers_searches_analyser_searches_test {

namespace {

// Every published two-mover (with no mate in one) is found, and the move left
// in the search data is one of its keys; a three-mover marked shortest has no
// mate in two, and the search data keeps what it held.
TEST(FindMateInTwoStoringMove, RecordsAKeyOfEveryPublishedTwoMover) {
    int twoMovers = 0, threeMovers = 0;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (!p.shortest || (p.moves != 2 && p.moves != 3)) continue;
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 3);
        TMove& recorded = root.m_pSearchData->m_MatingMove;
        recorded = MakeMove4(0, 0);
        if (p.moves == 2) {
            ++twoMovers;
            ASSERT_TRUE(FindMateInTwoStoringMove(root)) << p.id;
            EXPECT_EQ(SplitUciList(p.keys).count(TSearchFixture::MoveText(recorded)), 1u)
                << p.id << " " << TSearchFixture::MoveText(recorded);
        } else {
            ++threeMovers;
            EXPECT_FALSE(FindMateInTwoStoringMove(root)) << p.id;
            EXPECT_EQ(recorded.AsU32(), MakeMove4(0, 0).AsU32()) << p.id;
        }
    }
    EXPECT_GT(twoMovers, 30);
    EXPECT_GT(threeMovers, 30);
}

TEST(CountRooksBearingOnKingZone, NearLinesAndOpenLines) {
    struct Case {
        const char* fen;
        int rooks;
    } cases[] = {
        // The knight on e2 stands next to the rook, the square the count never
        // looks at; e3-e6 are empty, and h7 lies on the rank next to the king.
        {"4k3/7R/2K5/8/8/8/4N3/4R3 w - - 0 1", 2},
        // A pawn on e4 shuts the file.
        {"4k3/7R/2K5/8/4p3/8/4N3/4R3 w - - 0 1", 1},
        // Queens do not count; a rook two ranks from the king always does.
        {"4k3/8/3R4/8/8/8/8/Q3K3 w - - 0 1", 1},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 23);
        EXPECT_EQ(CountRooksBearingOnKingZone(b), c.rooks) << c.fen;
    }
}

// Winning a black figure: a bigger one always, an equal or smaller one only
// when Black cannot take back and the black king is not next to it; a pinned
// piece keeps to its pin line; the sweeping-rook setting leaves only the king,
// pawns and rooks.
TEST(CanWhitePieceCaptureBlackFigure, ValueRulePinsAndTheSweepingRook) {
    struct Case {
        const char* fen;
        const char* square;
        bool sweeping;
        bool wins;
        const char* why;
    } cases[] = {
        {"r7/8/7k/8/8/8/8/R3K3 w - - 0 1", "a1", false, true, "an undefended rook, the king far"},
        {"r7/1k6/8/8/8/8/8/R3K3 w - - 0 1", "a1", false, false, "the black king next to the rook"},
        {"r7/2n5/7k/8/8/8/8/R3K3 w - - 0 1", "a1", false, false, "the knight takes back"},
        {"q7/1k6/8/8/8/8/8/R3K3 w - - 0 1", "a1", false, true, "a queen is worth more"},
        {"4r2k/8/8/8/2n5/8/4B3/4K3 w - - 0 1", "e2", false, false, "the bishop is pinned on the file"},
        {"4r2k/8/8/8/2n5/8/4B3/5K2 w - - 0 1", "e2", false, true, "the same capture off the pin"},
        {"4r2k/8/8/8/2n5/8/4B3/5K2 w - - 0 1", "e2", true, false, "no bishop under the sweeping rook"},
        {"r7/8/7k/8/8/8/8/R3K3 w - - 0 1", "a1", true, true, "a rook under the sweeping rook"},
        {"r7/8/7k/8/8/8/8/R3K3 w - - 0 1", "b1", false, false, "no white piece there"},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        if (c.sweeping) b.m_nHeuristics |= SH_SWEEPINGWHITEROOK;
        const int square = SquareOf(c.square[0] - 'a', c.square[1] - '1');
        EXPECT_EQ(CanWhitePieceCaptureBlackFigure(b, square), c.wins) << c.why;
    }
    // A black pawn marked as blocked is a pawn, no figure: the rook's line ends on it.
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/8/8/8/p7/8/8/R3K3 w - - 0 1", 9);
    b.m_aBoard[Sq("a4")] = BP | BLOCKED_PAWN_MARK;
    EXPECT_FALSE(CanWhitePieceCaptureBlackFigure(b, Sq("a1")));
}

// 1.Rh8 mates: Black has no saving reply and the line is found at once; with
// one ply left there is no line to find.
TEST(SearchWhiteMovesRecursive, AMoveLeavingNoSavingReplyEndsTheSearch) {
    TSearchFixture f;
    TChessboard& three = f.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", 3);
    const TChessboard before = three;
    EXPECT_TRUE(SearchWhiteMovesRecursive(three, -1));
    EXPECT_EQ(std::memcmp(&three, &before, sizeof three), 0);
    TSearchFixture g;
    EXPECT_FALSE(SearchWhiteMovesRecursive(g.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", 1), -1));
}

// Above the searched node the rook went h1-g1 and the king g8-h8; the forcing
// line Rg1-h1+ Kg8 brings back the board of the start, where Ra8 mates. The
// line is cut there only when that is the start's position again: a repetition
// within the problem's plies. White's castling right, lost by the rook's trip,
// makes it another position; a start beyond the plies does not count.
TEST(SearchWhiteMovesRecursive, RepetitionsNeedBothSidesCastlingAndTheProblemPlies) {
    struct Case {
        const char* fen;
        uint16_t bound;
        bool found;
        const char* why;
    } cases[] = {
        {"6k1/5pp1/8/8/8/8/8/R2K3R w - - 0 1", 9, false, "the start again, within the plies"},
        {"6k1/5pp1/8/8/8/8/8/R2K3R w - - 0 1", 5, true, "the start lies beyond the plies"},
        {"6k1/5pp1/8/8/8/8/8/R3K2R w KQ - 0 1", 9, true, "White has lost O-O on the way"},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& start = f.SetRoot(c.fen, 7);
        f.problem.m_nPliesCopy = c.bound;
        TChessboard& node = f.Play(f.Play(start, "h1g1"), "g8h8");
        EXPECT_EQ(SearchWhiteMovesRecursive(node, -1), c.found) << c.why;
    }
}

} // namespace

}  // namespace search_analysers_searches_analyser_searches_test
