#include <gtest/gtest.h>

#include <random>

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "support/board_builder.h"
#include "support/reference_attacks.h"

namespace chess_board_lines_test {

namespace {

TEST(LineTests, DiscoveredCheckLine) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ke8 ne7 Re5");
    EXPECT_TRUE(IsDiscoveredCheckLine(b, 4, 6));
    PlacePieces(b, "Kh1 ke8 ne7 Be5"); // no white rook or queen: no walk, no line
    EXPECT_FALSE(IsDiscoveredCheckLine(b, 4, 6));
    PlacePieces(b, "Kh1 ke8 ne7 pe6 Re5"); // a second piece beyond
    EXPECT_FALSE(IsDiscoveredCheckLine(b, 4, 6));
    PlacePieces(b, "Ke1 kh8 Ne2 Pe3 re4"); // a piece between the square and the king ...
    EXPECT_FALSE(IsDiscoveredCheckLineToWhiteKing(b, 4, 2));
    PlacePieces(b, "Ke1 kh8 Nf2 bh4");
    EXPECT_TRUE(IsDiscoveredCheckLineToWhiteKing(b, 5, 1));
}

TEST(LineTests, PinTestShortcutsAndLineMoves) {
    TStandaloneBoard b;
    // A black knight on a5, on the diagonal of the black king on c3, sits on the edge: never pinned.
    PlacePieces(b, "Kh1 kc3 na5 Bh8");
    EXPECT_FALSE(MoveExposesBlackKing(b, 0, 4, 1, 6));
    // A rook pinned on the file may move along it, not off it.
    PlacePieces(b, "Ke1 kh8 Re4 re7");
    EXPECT_FALSE(MoveExposesWhiteKing(b, 4, 3, 4, 5));
    EXPECT_FALSE(MoveExposesWhiteKing(b, 4, 3, 4, 1)); // takes the pinner
    EXPECT_TRUE(MoveExposesWhiteKing(b, 4, 3, 3, 3));
    // Along an edge the line test still decides.
    PlacePieces(b, "Ka1 kh8 Na4 ra8");
    EXPECT_TRUE(MoveExposesWhiteKing(b, 0, 3, 1, 5));
}

// The pin test against the plain rule: the move leaves its own king attacked.
TEST(LineTests, PinTestAgreesWithPlayingTheMove) {
    std::mt19937 rng(77);
    int pinnedSeen = 0;
    for (int n = 0; n < 300; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 10, 10);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        for (int white = 0; white < 2; ++white) {
            int king = white ? b.WhiteKingSquare() : b.BlackKingSquare();
            if (!NaiveAttackers(squares, king, !white, true).empty()) continue; // in check already
            uint8_t colour = white ? WHITE : BLACK;
            for (int p = 0; p < 64; ++p) {
                if (!(squares[p] & colour) || (squares[p] & KING)) continue;
                for (int t = 0; t < 64; ++t) {
                    if (t == p || (squares[t] & colour) || (squares[t] & KING)) continue;
                    // Only moves the piece can make: captures along its lines, and pawn pushes.
                    bool push = (squares[p] & 0x1F) == PAWN && !squares[t] && t == p + (white ? 8 : -8);
                    if (!push && !NaiveReaches(squares, p, t)) continue;
                    uint8_t after[64];
                    std::copy(squares, squares + 64, after);
                    after[t] = after[p];
                    after[p] = 0;
                    bool exposed = !NaiveAttackers(after, king, !white, true).empty();
                    bool pinned = white ? MoveExposesWhiteKing(b, p & 7, p >> 3, t & 7, t >> 3)
                                        : MoveExposesBlackKing(b, p & 7, p >> 3, t & 7, t >> 3);
                    ASSERT_EQ(pinned, exposed) << n << " " << p << "->" << t;
                    pinnedSeen += pinned;
                }
            }
        }
    }
    EXPECT_GT(pinnedSeen, 30);
}

TEST(PinLines, PinnedAgainstKings) {
    struct Case {
        const char* pieces;
        const char* square;
        bool white; // against the white king
        int expected;
    } cases[] = {
        {"Kh1 ke8 re5 Re1", "e5", false, 0},     // a rook on the file moves along it
        {"Kh1 ke8 rc6 Ba4", "c6", false, 1},     // ... but not along a diagonal
        {"Kh1 ke8 qc6 Ba4", "c6", false, 0},     // a queen is never held
        {"Kh1 ke8 ne6 Qe2", "e6", false, 1},
        {"Kh1 ke8 ng5 Qa2", "g5", false, 0},     // not on a line with the king
        {"Kh1 ke8 ne6 Ne7 Qe2", "e6", false, 0}, // a piece between the king and the piece
        {"Kh1 ke8 ne6 ne4 Qe2", "e6", false, 0}, // a black piece first beyond
        {"Kh1 ke8 ne6 Be4 Qe2", "e6", false, 0}, // a white piece of the wrong kind first beyond
        {"Kh1 ke8 pe6 Re4", "e6", false, 0},     // the pawn can still push to e5
        {"Kh1 ke8 pe6 Re5", "e6", false, 1},     // it cannot: the rook stands on e5
        {"Ke1 kh8 Pe3 re5", "e3", true, 1},      // a white pawn gets no excuse
        {"Ke1 kh8 Pe3 re4", "e3", true, 1},
        {"Ke1 kh8 Pe3 pe4 re8", "e3", true, 0},
        {"Ke1 kh8 Bc3 qa5", "c3", true, 0},      // a bishop moves along the diagonal
        {"Ke1 kh8 Rc3 qa5", "c3", true, 1},
        {"Ke1 kh8 Nb1 ra1", "b1", true, 1},      // along the first rank
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        int f = c.square[0] - 'a', r = c.square[1] - '1';
        EXPECT_EQ(c.white ? IsPinnedAgainstWhiteKing(b, f, r) : IsPinnedAgainstBlackKing(b, f, r), c.expected)
            << c.pieces;
    }
}

// A black pawn marked as blocked never pushes, so the free square in front of
// it does not let it stay on the file.
TEST(PinLines, BlockedBlackPawnIsHeldOnTheFile) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ke8 pe6 Re4");
    EXPECT_EQ(IsPinnedAgainstBlackKing(b, 4, 5), 0);
    b.m_aBoard[5 * 8 + 4] = BP | BLOCKED_PAWN_MARK;
    EXPECT_EQ(IsPinnedAgainstBlackKing(b, 4, 5), 1);
}

TEST(PinLines, RayWalks) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 Qd5 Bf4 rb2 bc6");
    EXPECT_EQ(IsWhiteRookLineFromSquare(b, 3, 3, 0, 1), 1);   // d4 up: the queen next door
    EXPECT_EQ(IsWhiteRookLineFromSquare(b, 2, 3, 1, 0), 0);   // c4 right: d4, e4, f4 bishop
    EXPECT_EQ(IsWhiteBishopLineFromSquare(b, 2, 3, 1, 1), 1); // c4 up-right: d5 queen
    EXPECT_EQ(IsWhiteRookLineFromSquare(b, 0, 2, 0, 1), 0);   // a3 up to the edge: empty until a8
    EXPECT_EQ(IsRookLineFromSquare(b, 7, 1, -1, 0), 1);       // h2 left: g2 ... b2 black rook
    EXPECT_EQ(IsBishopLineFromSquare(b, 4, 3, -1, 1), 0);     // e4 up-left: d5 white queen
    EXPECT_EQ(IsBishopLineFromSquare(b, 3, 6, -1, -1), 1);    // d7 down-left: c6 black bishop
    EXPECT_EQ(IsBishopLineFromSquare(b, 3, 6, 0, 0), 0);      // no direction
}

} // namespace

}  // namespace chess_board_lines_test
