#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <random>

#include "chess/board/attacks.h"
#include "support/board_builder.h"
#include "support/reference_attacks.h"

namespace chess_board_attacks_test {

namespace {

// Every twin of the attack family against the slow reference, on random
// positions with and without complete slots.
TEST(AttackTests, AllTwinsAgreeWithReferenceOnRandomPositions) {
    std::mt19937 rng(20240611);
    int withSlots = 0, withoutSlots = 0;
    for (int n = 0; n < 400; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 12, 12);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        (b.m_bSlotsComplete ? withSlots : withoutSlots)++;
        for (int sq = 0; sq < 64; ++sq) {
            int f = sq & 7, r = sq >> 3;
            bool white = !NaiveAttackers(squares, sq, true, true).empty();
            bool black = !NaiveAttackers(squares, sq, false, true).empty();
            bool black2 = !NaiveAttackers(squares, sq, false, false).empty();
            ASSERT_EQ(IsAttackedByWhite(b, f, r), white) << n << " " << sq;
            ASSERT_EQ(IsSquareAttackedByWhite(b, f, r), white) << n << " " << sq;
            ASSERT_EQ(IsSquareAttackedByBlack(b, f, r), black) << n << " " << sq;
            ASSERT_EQ(IsSquareAttackedByBlack2(b, f, r), black2) << n << " " << sq;
            const uint64_t occupied = board_geometry::OccupiedSquares(b.m_aBoard);
            ASSERT_EQ(IsAttackedByWhite(b, occupied, f, r), white) << n << " " << sq;
            ASSERT_EQ(IsSquareAttackedByBlack(b, occupied, f, r), black) << n << " " << sq;
            // The Without variants against the reference with that square emptied.
            int gone = (sq * 7 + n) & 63;
            uint8_t emptied[64];
            std::copy(squares, squares + 64, emptied);
            emptied[gone] = 0;
            bool kingGone = squares[gone] == WK || squares[gone] == BK; // king fields still count it
            // A black man taken out of the occupied squares alone is gone for White's attacks
            // (the black king lifted that way by the legal-reply test).
            if (IsBlackPiece(squares[gone]))
                ASSERT_EQ(IsAttackedByWhite(b, occupied & ~(uint64_t(1) << gone), f, r),
                          !NaiveAttackers(emptied, sq, true, true).empty())
                    << n << " " << sq << " " << gone;
            if (!kingGone) {
                ASSERT_EQ(IsAttackedByWhiteWithout(b, f, r, gone),
                          !NaiveAttackers(emptied, sq, true, true).empty());
                ASSERT_EQ(IsSquareAttackedByBlackWithout(b, f, r, gone),
                          !NaiveAttackers(emptied, sq, false, true).empty());
                ASSERT_EQ(IsSquareAttackedByBlack2Without(b, f, r, gone),
                          !NaiveAttackers(emptied, sq, false, false).empty());
            }
            ASSERT_TRUE(std::equal(squares, squares + 64, b.m_aBoard));
        }
    }
    EXPECT_GT(withSlots, 50);
    EXPECT_GT(withoutSlots, 20);
}

// The occupied squares as bits and the first occupied square of a ray read
// from them give what a walk over the board gives.
TEST(AttackTests, OccupiedBitsAnswerLikeAWalk) {
    std::mt19937 rng(7);
    const auto& t = board_geometry::kLineTables;
    for (int n = 0; n < 200; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 16, 1 + n % 13);
        const uint64_t occupied = board_geometry::OccupiedSquares(squares);
        for (int s = 0; s < 64; ++s) {
            ASSERT_EQ((occupied >> s) & 1, squares[s] != 0 ? 1u : 0u) << n << " " << s;
            for (int d = 0; d < 8; ++d) {
                int first = -1;
                for (int q = s, left = t.length[s][d]; left > 0 && first < 0; --left) {
                    q += t.step[d];
                    if (squares[q]) first = q;
                }
                ASSERT_EQ(board_geometry::FirstOccupiedOnRay(occupied, s, d), first) << n << " " << s << " " << d;
            }
        }
    }
}

// The bit forms of the short-range pieces against walks over the board: the
// squares of one code, the black men, the king zone, the knight jumps, the
// squares White's pawns take on, and the lines through each square.
TEST(AttackTests, SquareBitsAndStepMasksAnswerLikeAWalk) {
    std::mt19937 rng(31);
    const auto& m = board_geometry::kStepMasks;
    for (int n = 0; n < 200; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 16, 1 + n % 13);
        if (n % 5 == 0) squares[n % 8] = WP; // a pawn on the first rank takes nowhere
        const uint64_t pawns = board_geometry::SquaresWithCode(squares, WP);
        const uint64_t knights = board_geometry::SquaresWithCode(squares, WN);
        const uint64_t black = board_geometry::BlackSquares(squares);
        const uint64_t takes = board_geometry::WhitePawnTakes(pawns);
        for (int s = 0; s < 64; ++s) {
            const int f = s & 7, r = s >> 3;
            ASSERT_EQ((pawns >> s) & 1, squares[s] == WP ? 1u : 0u) << n << " " << s;
            ASSERT_EQ((knights >> s) & 1, squares[s] == WN ? 1u : 0u) << n << " " << s;
            ASSERT_EQ((black >> s) & 1, IsBlackPiece(squares[s]) ? 1u : 0u) << n << " " << s;
            const bool taken = r >= 2 && ((f > 0 && squares[s - 9] == WP) || (f < 7 && squares[s - 7] == WP));
            ASSERT_EQ((takes >> s) & 1, taken ? 1u : 0u) << n << " " << s;
        }
    }
    for (int a = 0; a < 64; ++a)
        for (int b = 0; b < 64; ++b) {
            const int df = std::abs((a & 7) - (b & 7)), dr = std::abs((a >> 3) - (b >> 3));
            ASSERT_EQ((m.kingZone[a] >> b) & 1,
                      board_geometry::KingNear(a & 7, a >> 3, b & 7, b >> 3) ? 1u : 0u) << a << " " << b;
            ASSERT_EQ((m.knight[a] >> b) & 1, (df == 1 && dr == 2) || (df == 2 && dr == 1) ? 1u : 0u)
                << a << " " << b;
            const bool straight = a != b && (df == 0 || dr == 0), diagonal = a != b && df == dr;
            ASSERT_EQ((board_geometry::kLineMasks.orthogonal[a] >> b) & 1, straight ? 1u : 0u) << a << " " << b;
            ASSERT_EQ((board_geometry::kLineMasks.diagonal[a] >> b) & 1, diagonal ? 1u : 0u) << a << " " << b;
        }
}

// The set form answers as the square test asked of every square of the set,
// on random positions and random sets (the black king lifted off the occupied
// squares as the legal-reply test does).
// The set forms: some square safe, and the attacked squares as bits.
TEST(AttackTests, SetFormsAgreeWithTheSquareTest) {
    std::mt19937 rng(20261219);
    int safe = 0, unsafe = 0;
    for (int n = 0; n < 600; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 15, 1 + n % 12);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (n % 3 == 0) b.m_bSlotsComplete = 0;
        uint64_t occupied = board_geometry::OccupiedSquares(b.m_aBoard);
        if (n % 2) occupied &= ~(uint64_t(1) << b.BlackKingSquare());
        for (int k = 0; k < 20; ++k) {
            uint64_t set = (uint64_t(rng()) << 32 | rng()) & rng() & rng();
            if (k % 2 == 0) set = board_geometry::kStepMasks.kingZone[rng() % 64];
            bool expected = false;
            for (int s = 0; s < 64; ++s)
                if ((set >> s) & 1 && !IsAttackedByWhite(b, occupied, s & 7, s >> 3)) expected = true;
            ASSERT_EQ(SomeSquareSafeFromWhiteOn(b, [occupied] { return occupied; }, set), expected) << n << " " << k;
            uint64_t attacked = 0;
            for (int s = 0; s < 64; ++s)
                if ((set >> s) & 1 && IsAttackedByWhite(b, occupied, s & 7, s >> 3)) attacked |= uint64_t(1) << s;
            ASSERT_EQ(SquaresAttackedByWhiteOn(b, [occupied] { return occupied; }, set), attacked) << n << " " << k;
            (expected ? safe : unsafe)++;
        }
    }
    EXPECT_GT(safe, 1000);
    EXPECT_GT(unsafe, 500);
}

// The slot forms take their knights from the slots, each checked against the
// board: a knight taken off the board alone no longer attacks, one left on
// the board beyond the slots' two still does.
TEST(AttackTests, SlotKnightsFollowTheBoard) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 Nd4 Nf4");
    ASSERT_EQ(b.m_bSlotsComplete, 1);
    const uint64_t occupied = board_geometry::OccupiedSquares(b.m_aBoard);
    EXPECT_TRUE(IsAttackedByWhite(b, 2, 5));           // c6 from d4
    EXPECT_TRUE(IsAttackedByWhite(b, occupied, 6, 5)); // g6 from f4
    {
        TRawSquareLift lifted(b, Sq("d4"));
        EXPECT_FALSE(IsAttackedByWhite(b, 2, 5));
        EXPECT_FALSE(IsAttackedByWhite(b, occupied, 2, 5));
        EXPECT_FALSE(IsAttackedByWhiteThroughOwnPiece(b, 2, 5));
        EXPECT_FALSE(SomeSquareSafeFromWhiteOn(b, [occupied] { return occupied; }, uint64_t(1) << Sq("g6")));
        EXPECT_TRUE(SomeSquareSafeFromWhiteOn(b, [occupied] { return occupied; }, uint64_t(1) << Sq("c6")));
    }
    TStandaloneBoard c;
    PlacePieces(c, "Kh1 ka8 Nb1 Nd4 Nf4");
    const uint64_t occupiedC = board_geometry::OccupiedSquares(c.m_aBoard);
    for (const char* target : {"a3", "c6", "g6"}) {
        const int s = Sq(target);
        EXPECT_TRUE(IsAttackedByWhite(c, s & 7, s >> 3)) << target;
        EXPECT_TRUE(IsAttackedByWhite(c, occupiedC, s & 7, s >> 3)) << target;
        EXPECT_FALSE(SomeSquareSafeFromWhiteOn(c, [occupiedC] { return occupiedC; }, uint64_t(1) << s)) << target;
    }
}

TEST(AttackTests, KingsAndPawnEdges) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke4 kb8 Pa5 Ph5 pa3 ph3 Pc2");
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            EXPECT_TRUE(IsAttackedByWhite(b, 4 + df, 3 + dr));
            EXPECT_TRUE(IsSquareAttackedByWhite(b, 4 + df, 3 + dr));
        }
    EXPECT_TRUE(IsSquareAttackedByBlack(b, 1, 7)); // the black king's own square
    EXPECT_TRUE(IsSquareAttackedByBlack(b, 0, 6));
    EXPECT_FALSE(IsSquareAttackedByBlack2(b, 0, 6)); // ... but not without the king
    // a5 and h5 attack only b6 and g6; a3, h3 only b2 and g2.
    EXPECT_TRUE(IsSquareAttackedByWhite(b, 1, 5));
    EXPECT_TRUE(IsSquareAttackedByWhite(b, 6, 5));
    EXPECT_TRUE(IsSquareAttackedByBlack(b, 1, 1));
    EXPECT_TRUE(IsSquareAttackedByBlack(b, 6, 1));
    EXPECT_FALSE(IsSquareAttackedByBlack2(b, 7, 1)); // h2 lies straight below h3
    // Squares on the first two ranks are never attacked by white pawns.
    TStandaloneBoard c;
    PlacePieces(c, "Kh8 ka8 Pc2");
    EXPECT_FALSE(IsSquareAttackedByWhite(c, 1, 1));
    EXPECT_TRUE(IsSquareAttackedByWhite(c, 1, 2));
}

TEST(AttackTests, TestedSquareNeverBlocksAndOwnPieceIsNotAttackedByItself) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 Rd1 Rd4");
    ASSERT_EQ(b.m_bSlotsComplete, 1);
    // d4 holds a rook; the rook on d1 behind it on the file attacks d4 itself.
    EXPECT_TRUE(IsAttackedByWhite(b, 3, 3));
    // d5 is reached through d4 by nothing but the rook on d4.
    EXPECT_TRUE(IsAttackedByWhite(b, 3, 4));
    TStandaloneBoard c;
    PlacePieces(c, "Kh1 ka8 Rd4");
    EXPECT_FALSE(IsAttackedByWhite(c, 3, 3));
    EXPECT_FALSE(IsSquareAttackedByWhite(c, 3, 3));
}

TEST(AttackTests, ThroughOwnPiece) {
    struct Case {
        const char* pieces;
        bool expected;
    } cases[] = {
        {"Kh1 ka8 Re1 Ne2", true},     // one knight between: passes
        {"Kh1 ka8 Re1 Ne2 Ne3", true}, // two knights: see below
        {"Kh1 ka8 Re1 Pe2", false},    // a white pawn always blocks
        {"Kh1 ka8 Re1 ne2", false},    // a black piece always blocks
        {"Kc2 ka8 Bb1", true},         // the white king is passed as well
    };
    // With complete slots at most one piece is passed: e1-e4 through e2 and e3 fails.
    TStandaloneBoard b;
    PlacePieces(b, cases[1].pieces);
    ASSERT_EQ(b.m_bSlotsComplete, 1);
    EXPECT_FALSE(IsAttackedByWhiteThroughOwnPiece(b, 4, 3));
    b.m_bSlotsComplete = 0; // the ray scans pass any number
    EXPECT_TRUE(IsAttackedByWhiteThroughOwnPiece(b, 4, 3));
    for (const Case& c : {cases[0], cases[2], cases[3]}) {
        TStandaloneBoard x;
        PlacePieces(x, c.pieces);
        EXPECT_EQ(IsAttackedByWhiteThroughOwnPiece(x, 4, 3), c.expected) << c.pieces;
        x.m_bSlotsComplete = 0;
        EXPECT_EQ(IsAttackedByWhiteThroughOwnPiece(x, 4, 3), c.expected) << c.pieces;
    }
    TStandaloneBoard k;
    PlacePieces(k, cases[4].pieces);
    EXPECT_TRUE(IsAttackedByWhiteThroughOwnPiece(k, 4, 3)); // e4, behind the king on c2
    EXPECT_FALSE(IsAttackedByWhite(k, 4, 3));
}

// The set form answers as the square test asked of each square, slots
// complete or not, the black king on the board or lifted (as the king's
// flight counts ask it). Told how few free squares are enough, it gives
// attacked squares only, and all of them unless that few are left.
TEST(AttackTests, ThroughOwnPieceSetFormAgreesWithTheSquareTest) {
    std::mt19937 rng(20261224);
    int attacked = 0, free = 0, stopped = 0;
    for (int n = 0; n < 600; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 15, n % 12);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (n % 3 == 0) b.m_bSlotsComplete = 0;
        if (n % 2) b.m_aBoard[b.BlackKingSquare()] = 0;
        for (int k = 0; k < 12; ++k) {
            uint64_t set = (uint64_t(rng()) << 32 | rng()) & rng();
            if (k % 2 == 0) set = board_geometry::kStepMasks.kingZone[k < 6 ? b.BlackKingSquare() : rng() % 64];
            uint64_t expected = 0;
            for (int s = 0; s < 64; ++s)
                if ((set >> s) & 1 && IsAttackedByWhiteThroughOwnPiece(b, s & 7, s >> 3)) expected |= uint64_t(1) << s;
            ASSERT_EQ(SquaresAttackedByWhiteThroughOwnPiece(b, set), expected) << n << " " << k;
            for (int left = 0; left <= 8; ++left) {
                const uint64_t some = SquaresAttackedByWhiteThroughOwnPiece(b, set, left);
                ASSERT_EQ(some & ~expected, 0u) << n << " " << k << " " << left;
                if (some == expected) continue;
                ASSERT_LE(std::popcount(set & ~some), left) << n << " " << k << " " << left;
                ++stopped;
            }
            attacked += std::popcount(expected);
            free += std::popcount(set & ~expected);
        }
    }
    EXPECT_GT(attacked, 5000);
    EXPECT_GT(free, 5000);
    EXPECT_GT(stopped, 1000);
}

TEST(AttackTests, WithoutRestoresTheSquare) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 Ra4 Nc4");
    b.m_bSlotsComplete = 0;
    EXPECT_FALSE(IsSquareAttackedByWhite(b, 4, 3));
    EXPECT_TRUE(IsAttackedByWhiteWithout(b, 4, 3, Sq("c4")));
    EXPECT_EQ(b.m_aBoard[Sq("c4")], WN);
}

TEST(AttackTests, PieceAttacksSquare) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke1 ke8 Pd4 pd5 Bc1 Ra1 Qh5 Nb1");
    struct Case {
        const char* target;
        const char* source;
        int expected;
    } cases[] = {
        {"e1", "e1", 1}, {"f2", "e1", 1}, {"e3", "e1", 0}, // king, own square included
        {"e5", "d4", 1}, {"c3", "d4", 0}, {"c4", "d5", 1}, // pawns by colour
        {"d4", "d4", 0}, {"b1", "b1", 0},                  // pawn and knight: not their own square
        {"h6", "c1", 1}, {"c1", "c1", 1}, {"a3", "c1", 1}, // bishop
        {"a8", "a1", 1}, {"c1", "a1", 0},                  // rook: b1 holds the knight
        {"e8", "h5", 1}, {"h1", "h5", 1}, {"d1", "h5", 1}, // queen
        {"c3", "b1", 1}, {"d3", "b1", 0}, {"a6", "a6", 0}, // knight; empty square
    };
    for (const auto& c : cases)
        EXPECT_EQ(PieceAttacksSquare(b, Sq(c.target), Sq(c.source)), c.expected)
            << c.source << "->" << c.target;
}

// The line tables against plain coordinates: every pair of squares gets the
// direction of its rank, file or diagonal (none off a line or for one square),
// and a ray's length walks exactly to the edge.
TEST(AttackTests, LineTablesMatchTheBoardGeometry) {
    const auto& t = board_geometry::kLineTables;
    for (int a = 0; a < 64; ++a) {
        for (int b = 0; b < 64; ++b) {
            int df = (b & 7) - (a & 7), dr = (b >> 3) - (a >> 3);
            bool orthogonal = (df == 0) != (dr == 0);
            bool diagonal = df != 0 && (df == dr || df == -dr);
            int d = t.direction[a][b];
            ASSERT_EQ(d >= 0, orthogonal || diagonal) << a << " " << b;
            if (d < 0) continue;
            ASSERT_EQ(d < 4, orthogonal) << a << " " << b;
            int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
            ASSERT_EQ(t.step[d], sr * 8 + sf) << a << " " << b;
        }
        for (int d = 0; d < 8; ++d) {
            int sf = ((t.step[d] + 9) % 8) - 1, sr = (t.step[d] - sf) / 8;
            int f = a & 7, r = a >> 3, n = 0;
            while (unsigned(f + sf) < 8 && unsigned(r + sr) < 8) f += sf, r += sr, ++n;
            ASSERT_EQ(t.length[a][d], n) << a << " " << d;
        }
    }
}

} // namespace

}  // namespace chess_board_attacks_test
