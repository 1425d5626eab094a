// The pieces that cover a square: pinned black pieces marked, pinned white
// pieces left out, the white batteries, and the node left as it was.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "chess/board/fen.h"
#include "chess/board/finders.h"
#include "chess/queries/covering_finders.h"
#include "support/board_builder.h"

namespace chess_queries_covering_finders_test {

namespace {

std::vector<int> Bytes(const uint8_t* out, int n) {
    return std::vector<int>(out, out + n);
}

TEST(CoveringFinders, BareKingsCoverOnlyTheirOwnNeighbourhood) {
    // With the kings alone, the black finders give the black king next to
    // the square or standing on it, and nothing else.
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 ke5");
    struct Case {
        const char* square;
        bool found;
    } cases[] = {{"d4", true}, {"e5", true}, {"f6", true}, {"e3", false}, {"b2", false}};
    for (const Case& c : cases) {
        const int s = Sq(c.square);
        uint8_t one = 0xEE, out[16];
        EXPECT_EQ(FindBlackPieceCoveringSquare(b, s & 7, s >> 3, one), c.found ? 1 : 0) << c.square;
        EXPECT_EQ(one, c.found ? Sq("e5") : 0xEE) << c.square; // nothing written on failure
        EXPECT_EQ(Bytes(out, ListBlackPiecesCoveringSquare(b, s & 7, s >> 3, out)),
                  c.found ? std::vector<int>{Sq("e5")} : std::vector<int>{})
            << c.square;
        EXPECT_EQ(ListBlackNonKingPiecesCoveringSquare(b, s & 7, s >> 3, out), 0) << c.square;
    }
}

TEST(CoveringFinders, PinnedBishopComesFirstAndEndsTheSearch) {
    TStandaloneBoard b;
    bool castling = false, enPassant = false;
    ASSERT_TRUE(SetFromFEN(b, "4k3/4b3/8/8/8/8/8/3rR2K w - - 0 1", castling, enPassant));
    const TChessboard before = b;
    uint8_t one = 0, out[16];
    // d6: the bishop on e7 is pinned by the rook on e1; the rook on d1 covers d6 too.
    EXPECT_EQ(FindBlackPieceCoveringSquare(b, 3, 5, one), 1);
    EXPECT_EQ(one, 116);
    EXPECT_EQ(Bytes(out, ListBlackPiecesCoveringSquare(b, 3, 5, out)), (std::vector<int>{116, 3}));
    EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0);
    // The king next to the square comes first; the list without it starts with the bishop.
    EXPECT_EQ(Bytes(out, ListBlackPiecesCoveringSquare(b, 3, 6, out)), (std::vector<int>{Sq("e8"), 3}));
    EXPECT_EQ(Bytes(out, ListBlackNonKingPiecesCoveringSquare(b, 3, 6, out)), (std::vector<int>{3}));
}

TEST(CoveringFinders, KnightsComeBeforeThePinnedBishop) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Re1 ke8 be7 nb5");
    uint8_t one = 0;
    EXPECT_EQ(FindBlackPieceCoveringSquare(b, 3, 5, one), 1); // d6
    EXPECT_EQ(one, Sq("b5"));
    // A bishop pinned on a diagonal through the target is not marked.
    PlacePieces(b, "Kh1 Bb5 ke8 bd7");
    EXPECT_EQ(FindBlackPieceCoveringSquare(b, 2, 5, one), 1); // c6
    EXPECT_EQ(one, Sq("d7"));
}

TEST(CoveringFinders, WhiteSkipsPinnedPieces) {
    TStandaloneBoard b;
    // Colours reversed: the white bishop on e2 is pinned by the black rook on e8.
    PlacePieces(b, "Ke1 Be2 Nb4 kh8 re8");
    uint8_t one = 0, out[16];
    EXPECT_EQ(FindWhitePieceCoveringSquare(b, 3, 2, one), 1); // d3
    EXPECT_EQ(one, Sq("b4"));
    // Queen behind bishop: the single finder gives the bishop.
    PlacePieces(b, "Kh1 Bc3 Qb2 kh8");
    EXPECT_EQ(FindWhitePieceCoveringSquare(b, 4, 4, one), 1);
    EXPECT_EQ(one, Sq("c3"));
    // Pawns never cover the last two ranks for Black.
    PlacePieces(b, "Kh1 Pc1 kh8 pc8");
    EXPECT_EQ(ListBlackNonKingPiecesCoveringSquare(b, 3, 6, out), 0);
}

TEST(CoveringFinders, PinRuleOfBothColours) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke1 Re2 kh8 re8");
    // Along its pin line the rook may move, off it not.
    EXPECT_TRUE(PinAllowsMove(b, true, Sq("e2"), Sq("e5")));
    EXPECT_FALSE(PinAllowsMove(b, true, Sq("e2"), Sq("d2")));
    PlacePieces(b, "Kh1 Ra1 ka8 na4");
    // A knight on the edge file of its king is pinned along that file.
    EXPECT_FALSE(PinAllowsMove(b, false, Sq("a4"), Sq("b6")));
    PlacePieces(b, "Kh1 Rb1 ka8 na4");
    EXPECT_TRUE(PinAllowsMove(b, false, Sq("a4"), Sq("b6")));
}

} // namespace

}  // namespace chess_queries_covering_finders_test
