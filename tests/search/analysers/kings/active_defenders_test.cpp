// The black officers listed as taking part in the defence of the black king,
// and what the root listing leaves in the search data.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/board/search_data.h"
#include "search/analysers/kings/active_defenders.h"
#include "support/board_builder.h"

namespace search_analysers_kings_active_defenders_test {

namespace {

std::vector<int> Listed(TStandaloneBoard& b, int flag) {
    uint8_t squares[8];
    const uint8_t n = FindActiveBlackDefenders(&b, squares, flag);
    return std::vector<int>(squares, squares + n);
}

struct TDefenderCase {
    const char* pieces;
    std::vector<const char*> expected; // nearest to the black king first
};

TEST(FindActiveBlackDefenders, ListsTheOfficersAroundTheKingNearestFirst) {
    const TDefenderCase cases[] = {
        // d8 stands next to the king, g6 guards e7 and f8, a4 guards d7; e4
        // shields the king from the rook on e1. The far rook h1 and knight a6
        // do nothing for the king, and pawns are never listed.
        {"Ka1 Re1 ke8 qd8 ng6 ba4 be4 rh1 na6 pf7", {"d8", "g6", "a4", "e4"}},
        // With the white rook gone the bishop on e4 no longer shields anything.
        {"Ka1 ke8 qd8 ng6 ba4 be4 rh1 na6", {"d8", "g6", "a4"}},
        // A rook that reaches the king's rank from afar guards squares next to it.
        {"Kh1 Qc2 kh8 ra7", {"a7"}},
        // A bare king has no defenders.
        {"Kh1 Qc2 kh8 pa7", {}},
    };
    for (const TDefenderCase& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        std::vector<int> expected;
        for (const char* s : c.expected) expected.push_back(Sq(s));
        EXPECT_EQ(Listed(b, 1), expected) << c.pieces;
    }
}

TEST(FindActiveBlackDefenders, KeepsTheEightNearestWhenMoreDefend) {
    TStandaloneBoard b;
    // Nine officers guard squares next to the king on e5; the rook on h5,
    // the farthest, falls off the list.
    PlacePieces(b, "Kh1 ke5 qd5 rd4 rf6 be4 bf4 nd6 ne6 ng3 rh5");
    const std::vector<int> got = Listed(b, 1);
    ASSERT_EQ(got.size(), 8u);
    EXPECT_EQ(got.back(), Sq("g3"));
    for (int s : got) EXPECT_NE(s, Sq("h5"));
}

TEST(FindActiveBlackDefenders, RecordsTheListOnlyAtTheRoot) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Re1 ke8 qd8 ng6 rh1");
    TSearchData& sd = *b.m_pSearchData;
    b.m_nRootPlies = 7;
    b.m_nPlies = 5; // below the root: the search data stays as it was
    EXPECT_EQ(Listed(b, 0).size(), 2u);
    EXPECT_FALSE(DefenderSquaresConfirmed(b));
    EXPECT_EQ(DefenderSquareCount(b), 0);

    b.m_nPlies = 7;
    EXPECT_EQ(Listed(b, 1).size(), 2u); // listing only
    EXPECT_FALSE(DefenderSquaresConfirmed(b));

    EXPECT_EQ(Listed(b, 0).size(), 2u);
    EXPECT_TRUE(DefenderSquaresConfirmed(b));
    ASSERT_EQ(DefenderSquareCount(b), 2);
    EXPECT_EQ(DefenderSquares(b)[0], Sq("d8"));
    EXPECT_EQ(DefenderSquares(b)[1], Sq("g6"));
    EXPECT_EQ(sd.m_nBlackOfficersRef, 2);       // the listed officers
    EXPECT_EQ(RootUnlistedBlackOfficers(b), 1); // the rook h1 does nothing for the king
}

// The root listing leaves, per kind, how many listed figures can move (the
// knights counted both ways), so that the counters' root answers agree with
// the board; nothing listed leaves every kind at 0 and every officer unlisted.
TEST(FindActiveBlackDefenders, CachesTheListedFiguresByKindAtTheRoot) {
    struct Case {
        const char* pieces;
        int queens, rooks, bishops, blockedKnights, knights, unlisted;
    } cases[] = {
        {"Ka1 Re1 ke8 qd8 ng6 rh1", 1, 0, 0, 0, 1, 1},
        // The knight g8 has its three jumps filled by its own pawns; the
        // bishop f8 still has g7; the rook d8 is hemmed in by c8, c7, d7.
        {"Ka1 ke8 ng8 bf8 rd8 bc8 pc7 pd7 pe7 pf6 ph6", 0, 0, 2, 1, 0, 0},
        {"Ka1 Qc2 ke8 pe7 na6 rh1", 0, 0, 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        b.m_nRootPlies = b.m_nPlies = 7;
        Listed(b, 0);
        const uint8_t* cached = b.m_pSearchData->m_aMobileUnblockFigures;
        EXPECT_EQ(cached[MOBILE_UNBLOCK_QUEENS], c.queens);
        EXPECT_EQ(cached[MOBILE_UNBLOCK_ROOKS], c.rooks);
        EXPECT_EQ(cached[MOBILE_UNBLOCK_BISHOPS], c.bishops);
        EXPECT_EQ(cached[MOBILE_UNBLOCK_BLOCKED_KNIGHTS], c.blockedKnights);
        EXPECT_EQ(cached[MOBILE_UNBLOCK_KNIGHTS], c.knights);
        EXPECT_EQ(RootUnlistedBlackOfficers(b), c.unlisted);
    }
}

}  // namespace

}  // namespace search_analysers_kings_active_defenders_test
