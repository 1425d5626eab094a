// White's checking and threatening moves added to a list, Black's legal
// moves and the cover of the squares between two squares.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/notation/move.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "search/analysers/searches/move_lists.h"
#include "search/forced_mate_lists/threat_filters.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_analysers_searches_move_lists_test {

namespace {

bool Listed(const TMove* list, int n, const char* uci) {
    const TMove m = MoveFromUci(uci);
    for (int i = 0; i < n; ++i)
        if (IsSameMove(list[i], m)) return true;
    return false;
}

TEST(AddCheckingAndThreatMoves, ChecksAndMateThreatsOnce) {
    TSearchFixture f;
    // Ra1-a8 mates, the rook on h1 checks along the h-file.
    TChessboard& root = f.SetRoot("6k1/8/6K1/8/8/8/8/R6R w - - 0 1", 9);
    TMove list[255];
    const uint8_t n = AddCheckingAndThreatMoves(root, 0, list);
    EXPECT_TRUE(Listed(list, n, "a1a8"));  // mate
    EXPECT_TRUE(Listed(list, n, "h1h8"));  // check
    EXPECT_FALSE(Listed(list, n, "g6f5")); // a king step that threatens nothing
    // A second call adds nothing that is listed already.
    EXPECT_EQ(AddCheckingAndThreatMoves(root, n, list), n);
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            EXPECT_FALSE(IsSameMove(list[i], list[j]));
}

TEST(AddCheckingAndThreatMoves, AQuietRookMoveThreateningMateInTwo) {
    TSearchFixture f;
    // After Rb1-b7 Black, passing, is mated in two; the rook on b7 cannot be taken.
    TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/1R6 w - - 0 1", 9);
    TMove list[255];
    const uint8_t n = AddCheckingAndThreatMoves(root, 0, list);
    EXPECT_TRUE(Listed(list, n, "b1b7"));
}

TEST(AddQuietWhiteMovesForFFM, AnUnderPromotionInFrontOfTheRookIsAListedCapture) {
    // b7xc8 leaves the new piece alone between the black king on h8 and the
    // rook on a8: a capture onto the king's line in front of a line piece is
    // listed whatever it threatens, also when the capturer was a pawn that
    // promoted. As a knight or a bishop it neither checks nor threatens mate
    // in two after a pass, so nothing else lists it.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("R1n4k/1P6/8/7p/8/8/8/4K3 w - - 0 1", 9);
    for (const char* uci : {"b7c8n", "b7c8b"}) {
        TChessboard& after = f.Play(root, uci);
        ASSERT_EQ(after.m_chBlackCheck, -1) << uci;
        ASSERT_FALSE(PassAndTestMateInTwo(after)) << uci;
    }
    using TList = uint8_t (*)(TChessboard&, uint8_t, TMove*);
    for (const TList add : {TList(AddQuietWhiteMovesForFFM), TList(AddCheckingAndThreatMoves)}) {
        TMove list[255];
        const uint8_t n = add(root, 0, list);
        EXPECT_TRUE(Listed(list, n, "b7c8n"));
        EXPECT_TRUE(Listed(list, n, "b7c8b"));
        EXPECT_TRUE(Listed(list, n, "b7c8q")); // checks along the rank
        EXPECT_FALSE(Listed(list, n, "e1d2")); // threatens nothing
    }
}

TEST(GenerateLegalBlackMoves, OneColourPlayEndsWithAPass) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 pb7");
    b.m_nPlies = 8;
    TMove list[256];
    EXPECT_EQ(GenerateLegalBlackMoves(b, list), 4); // Ka7, Kb8, b6, b5 and no pass
    b.m_nColorPlay = 1;
    const uint8_t n = GenerateLegalBlackMoves(b, list);
    EXPECT_EQ(n, 5);
    EXPECT_TRUE(list[n - 1].IsNull());
}

TEST(CanWhiteCoverSquaresBetween, EveryCommonNeighbour) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 Rd1 Re1 ka8");
    EXPECT_TRUE(CanWhiteCoverSquaresBetween(b, 3, 3, 4, 5)); // d5 and e5 lie between d4 and e6
    PlacePieces(b, "Kh1 Rd1 ka8");
    EXPECT_FALSE(CanWhiteCoverSquaresBetween(b, 3, 3, 4, 5));
}

TEST(CopyMoveScorePair, FirstAndFifthBytes) {
    const uint8_t record[5] = {12, 28, 0, 0, 77};
    uint8_t pair[2] = {};
    EXPECT_EQ(CopyMoveScorePair(pair, record), pair);
    EXPECT_EQ(pair[0], 12);
    EXPECT_EQ(pair[1], 77);
}

} // namespace

}  // namespace search_analysers_searches_move_lists_test
