// The finders of the pieces that reach a square, their marks, the blockers of
// a square, the cheapest piece of a list and the guards around the black king.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "chess/board/lines.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/queries/square_finders.h"
#include "support/board_builder.h"
#include "support/reference_attacks.h"

namespace chess_queries_square_finders_test {

namespace {

std::vector<int> Bytes(const uint8_t* out, int n) {
    return std::vector<int>(out, out + n);
}

TEST(SquareFinders, PinnedBlackKnightMarkedOrLeftOut) {
    TStandaloneBoard b;
    // The knight on e6 is pinned by the rook on e1; it reaches d4.
    PlacePieces(b, "Kh1 ke8 ne6 Re1 Pd4");
    const TChessboard before = b;
    uint8_t out[16], one = 0xEE;
    EXPECT_EQ(Bytes(out, FindBlackAttackersOfSquare(b, 3, 3, out)),
              (std::vector<int>{Sq("e6") + FOUND_PINNED}));
    EXPECT_EQ(FindBlackCapturersOfSquare(b, 3, 3, out), 0);
    EXPECT_EQ(FindBlackCapturerWithKing(b, 3, 3, one), 0);
    EXPECT_EQ(one, 0xEE);
    EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0);
}

TEST(SquareFinders, QueenBehindBishopIsAnXray) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 bc6 qb7 Pe4");
    uint8_t out[16];
    EXPECT_EQ(Bytes(out, FindBlackAttackersOfSquare(b, 4, 3, out)),
              (std::vector<int>{Sq("c6"), Sq("b7") + FOUND_XRAY}));
    EXPECT_EQ(Bytes(out, FindBlackCapturersOfSquare(b, 4, 3, out)), (std::vector<int>{Sq("c6")}));
    // Behind a pawn the bishops and queens of its diagonal follow it.
    PlacePieces(b, "Kh1 ka8 pd5 bc6 Pe4");
    EXPECT_EQ(Bytes(out, FindBlackAttackersOfSquare(b, 4, 3, out)),
              (std::vector<int>{Sq("d5"), Sq("c6") + FOUND_XRAY}));
    EXPECT_EQ(Bytes(out, FindBlackCapturersOfSquare(b, 4, 3, out)), (std::vector<int>{Sq("d5")}));
}

TEST(SquareFinders, KingsComeFirstWhateverGuardsTheSquare) {
    TStandaloneBoard b;
    // d6 is next to the black king and guarded by the white rook on d1.
    PlacePieces(b, "Kh1 ke7 Rd1 nb5 Nb7");
    uint8_t out[16], one = 0xEE;
    EXPECT_EQ(Bytes(out, FindBlackAttackersOfSquare(b, 3, 5, out)), (std::vector<int>{Sq("e7"), Sq("b5")}));
    EXPECT_EQ(Bytes(out, FindBlackCapturersOfSquare(b, 3, 5, out)), (std::vector<int>{Sq("e7"), Sq("b5")}));
    EXPECT_EQ(FindBlackCapturerWithKing(b, 3, 5, one), 1);
    EXPECT_EQ(one, Sq("e7"));
    PlacePieces(b, "Kc5 kh8 Rd1 Nb7 pd6");
    EXPECT_EQ(Bytes(out, FindWhiteAttackersOfSquare(b, 3, 5, out)),
              (std::vector<int>{Sq("c5"), Sq("b7"), Sq("d1")}));
    EXPECT_EQ(FindWhiteGuardOfSquare(b, 3, 5, one), 1);
    EXPECT_EQ(one, Sq("c5"));
    // FindPiecesReachingSquare never lists the king.
    EXPECT_EQ(Bytes(out, FindPiecesReachingSquare(b, 3, 5, out)), (std::vector<int>{Sq("b7"), Sq("d1")}));
}

TEST(SquareFinders, DefendersBehindAPinnedFrontPiece) {
    TStandaloneBoard b;
    // The rook on d2 is pinned along the second rank (a2 king, h2 rook); the
    // queen on d1 stands behind it on the d-file towards d5.
    PlacePieces(b, "Ka2 rh2 Rd2 Qd1 kh8 pd5");
    uint8_t out[16], one = 0xEE;
    EXPECT_EQ(Bytes(out, FindWhiteDefendersOfSquare(b, 3, 4, out)),
              (std::vector<int>{Sq("d1") + FOUND_XRAY}));
    EXPECT_EQ(FindWhiteGuardOfSquare(b, 3, 4, one), 1);
    EXPECT_EQ(one, Sq("d1") + FOUND_XRAY);
    EXPECT_EQ(FindWhiteAttackersOfSquare(b, 3, 4, out), 0);
    // A pinned pawn lets the walk go on behind it along its diagonal.
    PlacePieces(b, "Ka3 rh3 Pc3 Bb2 kh8 pd4");
    EXPECT_EQ(Bytes(out, FindWhiteDefendersOfSquare(b, 3, 3, out)),
              (std::vector<int>{Sq("b2") + FOUND_XRAY}));
    EXPECT_EQ(FindWhiteGuardOfSquare(b, 3, 3, one), 1);
    EXPECT_EQ(one, Sq("b2") + FOUND_XRAY);
    // Unpinned, the pawn comes first and the bishop behind it as an x-ray.
    PlacePieces(b, "Ka4 rh3 Pc3 Bb2 kh8 pd4");
    EXPECT_EQ(Bytes(out, FindWhiteDefendersOfSquare(b, 3, 3, out)),
              (std::vector<int>{Sq("c3"), Sq("b2") + FOUND_XRAY}));
}

TEST(SquareFinders, LeastValuablePiece) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 bc6 nf6 rd8 qd7");
    const uint8_t bishopKnight[] = {uint8_t(Sq("c6")), uint8_t(Sq("f6"))};
    EXPECT_EQ(PickLeastValuablePiece(b, 2, bishopKnight), Sq("c6"));
    const uint8_t knightBishop[] = {uint8_t(Sq("f6")), uint8_t(Sq("c6"))};
    EXPECT_EQ(PickLeastValuablePiece(b, 2, knightBishop), Sq("f6"));
    const uint8_t onlyXray[] = {uint8_t(Sq("d8") + FOUND_XRAY)};
    EXPECT_EQ(PickLeastValuablePiece(b, 1, onlyXray), 255);
    EXPECT_EQ(PickLeastValuablePiece(b, 0, onlyXray), 255);
    const uint8_t marked[] = {uint8_t(Sq("c6") + FOUND_PINNED), uint8_t(Sq("d7")), uint8_t(Sq("d8"))};
    EXPECT_EQ(PickLeastValuablePiece(b, 3, marked), Sq("d8"));
}

TEST(SquareFinders, BlackBlockersOfASquare) {
    TStandaloneBoard b;
    auto pairs = [&](int file, int rank) {
        uint8_t out[32];
        std::vector<int> squares;
        for (int i = 0, n = FindBlackBlockersOfSquare(b, file, rank, out); i < n; ++i)
            squares.push_back(out[2 * i + 1] * 8 + out[2 * i]);
        return squares;
    };
    // e5 (rank 4): the e7 pawn's double step over an empty e6.
    PlacePieces(b, "Kh1 ka8 pe7 nd7 bb8 rh5");
    EXPECT_EQ(pairs(4, 4), (std::vector<int>{Sq("e7"), Sq("d7"), Sq("b8"), Sq("h5")}));
    PlacePieces(b, "Kh1 ka8 pe7 Ne6");
    EXPECT_EQ(pairs(4, 4), std::vector<int>{});
    // A blocker pinned against its king stays out, the same piece free is in.
    PlacePieces(b, "Ke1 ke8 nd7 Bb5");
    EXPECT_EQ(pairs(4, 4), std::vector<int>{}); // the knight on d7 is pinned (b5-e8)
    PlacePieces(b, "Ke1 kf8 nd7 Bb5");
    EXPECT_EQ(pairs(4, 4), (std::vector<int>{Sq("d7")}));
}

TEST(SquareFinders, GuardsAroundTheBlackKing) {
    TStandaloneBoard b;
    // Around e6: the rook (d7, e7, f7), the knight (d6, e7) and the bishop
    // (f5) count once each; the pawn (d5, f5) and the king do not.
    PlacePieces(b, "Kf4 ke6 Ra7 Nf5 Pe4 Bh3");
    EXPECT_EQ(CountWhiteGuardsAroundBlackKing(b), 3);
    EXPECT_EQ(CountWhiteAttackersOfKingZone(b, false), 4); // the white king two squares away as well
    EXPECT_EQ(CountWhiteAttackersOfKingZone(b, true), 5);
}

// Every finder against the slow reference on random positions.
TEST(SquareFinders, AgreeWithReferenceOnRandomPositions) {
    std::mt19937 rng(1818);
    int pinned = 0, xrays = 0;
    for (int n = 0; n < 200; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 15, 15);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        for (int t = 0; t < 64; ++t) {
            const int f = t & 7, r = t >> 3;
            for (int white = 0; white < 2; ++white) {
                const int king = white ? b.WhiteKingSquare() : b.BlackKingSquare();
                const bool kingNear = KingDistance(king, t) <= 1;
                std::set<int> free, all;
                for (int p : NaiveAttackers(squares, t, white, false)) {
                    bool isPinned = white ? MoveExposesWhiteKing(b, p & 7, p >> 3, f, r)
                                          : MoveExposesBlackKing(b, p & 7, p >> 3, f, r);
                    all.insert(p + (isPinned ? FOUND_PINNED : 0));
                    if (!isPinned) free.insert(p);
                    pinned += isPinned;
                }
                uint8_t out[16], one = 0xEE;
                std::set<int> withKing = free;
                if (kingNear) withKing.insert(king);
                if (white) {
                    int c = FindPiecesReachingSquare(b, f, r, out);
                    ASSERT_EQ(std::set<int>(out, out + c), free);
                    c = FindWhiteAttackersOfSquare(b, f, r, out);
                    ASSERT_EQ(std::set<int>(out, out + c), withKing) << n << " " << t;
                    if (kingNear) ASSERT_EQ(out[0], king);
                    c = FindWhiteDefendersOfSquare(b, f, r, out);
                    std::set<int> plain;
                    for (int i = 0; i < c; ++i) {
                        ASSERT_FALSE(out[i] & FOUND_PINNED);
                        if (out[i] & FOUND_XRAY)
                            ++xrays;
                        else
                            plain.insert(out[i]);
                    }
                    ASSERT_EQ(plain, withKing) << n << " " << t;
                    ASSERT_EQ(FindWhiteGuardOfSquare(b, f, r, one), c ? 1 : 0);
                    if (c) ASSERT_EQ(one, out[0]);
                } else {
                    int c = FindBlackCapturersOfSquare(b, f, r, out);
                    ASSERT_EQ(std::set<int>(out, out + c), withKing) << n << " " << t;
                    ASSERT_EQ(FindBlackCapturerWithKing(b, f, r, one), c ? 1 : 0);
                    if (c) ASSERT_EQ(one, out[0]);
                    c = FindBlackAttackersOfSquare(b, f, r, out);
                    std::set<int> plain;
                    for (int i = 0; i < c; ++i) {
                        if (out[i] & FOUND_XRAY)
                            ++xrays;
                        else
                            plain.insert(out[i]);
                    }
                    std::set<int> expected = all;
                    if (kingNear) expected.insert(king);
                    ASSERT_EQ(plain, expected) << n << " " << t;
                }
            }
        }
    }
    EXPECT_GT(pinned, 40);
    EXPECT_GT(xrays, 100);
}

} // namespace

}  // namespace chess_queries_square_finders_test
