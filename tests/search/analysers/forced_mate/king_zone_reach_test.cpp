// One White move of a piece brings its attack next to the black king.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/analysers/forced_mate/king_zone_reach.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"

namespace search_analysers_forced_mate_king_zone_reach_test {

namespace {

struct ReachCase {
    const char* pieces;
    const char* square;
    bool expected;
};

void Check(const ReachCase& c) {
    TStandaloneBoard b;
    PlacePieces(b, c.pieces);
    b.m_pSearchData->m_pRootBoard = &b;
    const TNodeSnapshot snapshot(b);
    EXPECT_EQ(CanPieceReachKingZone(b, Sq(c.square)), c.expected) << c.pieces << " " << c.square;
    EXPECT_EQ(snapshot.Differences(b), "") << c.pieces;
}

TEST(CanPieceReachKingZone, ByPiece) {
    const ReachCase cases[] = {
        // A queen already on a line into the zone steps along it.
        {"Ka1 Qd1 kd8", "d1", true},
        // A rook that must take the one black piece on its file to reach d7.
        {"Kc1 Rd1 Ne1 Bd5 kd8", "d1", false},
        {"Kc1 Rd1 Ne1 nd5 kd8", "d1", true},
        // The king two steps from the zone needs a common neighbour Black does not attack.
        {"Ke6 kh8", "e6", true},
        {"Ke6 kh8 rf1", "e6", false},
        // A knight one jump from a zone square's knight square.
        {"Ka1 Nb1 kh8", "b1", false},
        {"Ka1 Ne4 kh8", "e4", true},
        // A pawn push that attacks the zone.
        {"Ka1 Pe4 ke7", "e4", true},
        {"Ka1 Pa2 ke7", "a2", false},
        // A pinned queen may move only along the pin line.
        {"Ke1 Qe2 re8 ka5", "e2", true},
        // Nothing stands on the square.
        {"Ka1 kh8", "d4", false},
    };
    for (const ReachCase& c : cases) Check(c);
}

TEST(CanPieceReachKingZone, CastlingNeedsTheRootsKingAndRook) {
    Check({"Ke1 Rh1 kf7", "e1", true}); // O-O puts the rook on f1 facing f6
    Check({"Ke1 Rh1 kf7 bc4", "e1", false}); // f1 is attacked
    Check({"Ke1 Ra1 kd7", "e1", true});  // O-O-O: the rook on d1 faces d6
    TStandaloneBoard b, other;
    PlacePieces(b, "Ke1 Rh1 kf7");
    PlacePieces(other, "Kd1 Rh1 kf7");
    b.m_pSearchData->m_pRootBoard = &other; // the king has moved since the root
    EXPECT_FALSE(CanPieceReachKingZone(b, Sq("e1")));
}

// The castling right counts the moves played before the solve's root too: a
// king that went e1-e2-e1 in the line leading to the root cannot castle.
TEST(CanPieceReachKingZone, CastlingLostBeforeTheRoot) {
    TStandaloneBoard before, b;
    PlacePieces(before, "Ke2 Rh1 kf7");
    PlacePieces(b, "Ke1 Rh1 kf7");
    b.m_pPrev = &before;
    b.m_LastMove = MakeMove4(Sq("e2"), Sq("e1"));
    b.m_pSearchData->m_pRootBoard = &b;
    EXPECT_FALSE(CanPieceReachKingZone(b, Sq("e1")));
    b.m_pPrev = nullptr; // the same board as a position of its own keeps the right
    EXPECT_TRUE(CanPieceReachKingZone(b, Sq("e1")));
}

} // namespace

}  // namespace search_analysers_forced_mate_king_zone_reach_test
