// Wrappers of short searches used by White's move ordering.
#include <gtest/gtest.h>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "search/analysers/searches/short_search_wrappers.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_analysers_searches_short_search_wrappers_test {

namespace {

TChessboard& Placed(TStandaloneBoard& b, const char* pieces, int plies) {
    PlacePieces(b, pieces);
    b.m_nPlies = uint16_t(plies);
    b.m_nRootPlies = uint16_t(plies);
    return b;
}

TMove Move(const char* from, const char* to) { return TMove{uint8_t(Sq(from)), uint8_t(Sq(to)), 0, 0}; }

using Finder = uint8_t (*)(TChessboard&, TMove&);

TEST(FindShortestTargetWin, NoMarkedSquareMeansNoSearch) {
    TStandaloneBoard b;
    Placed(b, "Kh2 Qd2 kh8 ra1", 9);
    const TMove untouched{1, 2, 3, 4};
    for (Finder find : {FindShortestTargetWin, FindShortestTargetWinB, FindShortestTargetWinMixed})
        for (const uint8_t marked : {NO_SQUARE, uint8_t(64), uint8_t(127)}) {
            b.m_pSearchData->m_nMarkedSquare = marked;
            b.m_pSearchData->m_TrapMove = TMove{9, 9, 0, 0};
            TMove out = untouched;
            EXPECT_EQ(find(b, out), 0) << int(marked);
            EXPECT_EQ(out.AsU32(), untouched.AsU32());
            // Nothing was searched, so nothing was stored.
            EXPECT_EQ(b.m_pSearchData->m_TrapMove.from, 9);
        }
}

// Qd4+ forks the king and the rook: a queen trap within one White move. The
// forcing search of the rook win counts the capture as a second move.
TEST(FindShortestTargetWin, TheQueenForksKingAndRook) {
    TStandaloneBoard b;
    for (Finder find : {FindShortestTargetWin, FindShortestTargetWinB, FindShortestTargetWinMixed}) {
        Placed(b, "Kh2 Qd2 kh8 ra1", 9);
        b.m_pSearchData->m_nMarkedSquare = uint8_t(Sq("d4"));
        TMove out{};
        EXPECT_EQ(find(b, out), 1);
        EXPECT_EQ(out.from, Sq("d2"));
        EXPECT_EQ(out.to, Sq("d4"));
    }
    // Without the queen nothing traps the rook.
    Placed(b, "Kh2 Rd2 kh8 ra1", 9);
    b.m_pSearchData->m_nMarkedSquare = uint8_t(Sq("d4"));
    TMove out{};
    EXPECT_EQ(FindShortestTargetWinMixed(b, out), 0);
}

// What the piece keeps after the reply is a safe checking move.
TEST(DoesPieceKeepMovesAfterReply, APinOrACaptureTakesTheMovesAway) {
    struct Case {
        const char* pieces;
        const char* from;
        const char* to;
        const char* square;
        bool expected;
    } const cases[] = {
        {"Ke1 Nh5 ke8 bf8 qa2", "f8", "e7", "h5", true},  // Ng7+ stands
        {"Ke1 Nh5 ke8 bf8 qa2", "a2", "f7", "h5", false}, // the queen guards f6 and g7
        {"Ke1 Nd2 ke8 bf8 qa2", "f8", "e7", "d2", false}, // the knight moves, but gives no check
        {"Ke1 Nd2 ke8 bf8 qa2", "f8", "b4", "d2", false}, // pinned to its king
        {"Ke1 Nd2 ke8 bf8 qa2", "f8", "e7", "d3", false}, // no white piece there
        {"Ke1 Nd2 ke8 bf8 qa2", "a2", "d2", "d2", false}, // the knight is taken
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        Placed(b, c.pieces, 6);
        EXPECT_EQ(DoesPieceKeepMovesAfterReply(b, Sq(c.square), Move(c.from, c.to)), c.expected)
            << c.pieces << " " << c.from << c.to << " " << c.square;
    }
    TStandaloneBoard b;
    Placed(b, "Ke1 Nd2 ke8 bf8", 6);
    EXPECT_FALSE(DoesPieceKeepMovesAfterReply(b, 64, Move("f8", "e7")));
    b.m_nPlies = 7; // White to move: no Black reply to play
    EXPECT_FALSE(DoesPieceKeepMovesAfterReply(b, Sq("d2"), Move("f8", "e7")));
}

TEST(CanWinAfterReply, ThePawnMoveAllowsTheBackRankMate) {
    TStandaloneBoard b;
    // After b7-b6 the rook mates on a8.
    Placed(b, "Kg6 Ra1 kg8 pb7", 6);
    EXPECT_TRUE(CanWinAfterReply(b, Move("b7", "b6")));
    EXPECT_TRUE(CanWinAfterReply(b, Move("b7", "b5")));
}

TEST(CanWinAfterReply, ThreeWhiteMovesAfterTheReply) {
    // Kd6-d5 walks into Loyd's three-mover (Porter's Spirit of the Times; no
    // mate in two): three White moves of safe checks mate, two never do.
    TStandaloneBoard b;
    SetRootFromFEN(b, "4r1n1/1K2p1PN/3kR1p1/1pp3bN/1pR3b1/1Pp3n1/2r5/q4Q2 b - - 0 1", 6);
    EXPECT_TRUE(CanWinAfterReply(b, Move("d6", "d5")));
    // The same reply with only a mate in two's plies left: no mate in time.
    b.m_nPlies = b.m_nRootPlies = 4;
    EXPECT_FALSE(CanWinAfterReply(b, Move("d6", "d5")));
}

} // namespace

}  // namespace search_analysers_searches_short_search_wrappers_test
