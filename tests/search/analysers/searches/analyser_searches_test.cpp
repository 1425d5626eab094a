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

} // namespace

}  // namespace search_analysers_searches_analyser_searches_test
