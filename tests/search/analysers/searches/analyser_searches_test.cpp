// The searches of the white-move analysers against published problems.
#include "search/analysers/searches/analyser_searches.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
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

} // namespace

}  // namespace search_analysers_searches_analyser_searches_test
