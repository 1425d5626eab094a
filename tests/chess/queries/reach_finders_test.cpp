// Finders of the pieces that reach a square and their small relatives.
#include "chess/queries/reach_finders.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "chess/board/finders.h"
#include "chess/queries/black_pieces_to_square.h"
#include "support/board_builder.h"
#include "support/reference_attacks.h"

namespace chess_queries_reach_finders_test {

namespace {

std::vector<std::string> PairNames(const uint8_t* pairs, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back({char('a' + pairs[2 * i]), char('1' + pairs[2 * i + 1])});
    return out;
}

std::vector<int> Entries(const uint8_t* list, int n) {
    return std::vector<int>(list, list + n);
}

using Names = std::vector<std::string>;

TEST(WhitePiecesThatCanMoveTo, PawnSteps) {
    uint8_t out[32];
    TChessboard b = BoardWithPieces("Ka1 kh8 Pe2");
    EXPECT_EQ(PairNames(out, FindWhitePiecesThatCanMoveTo(b, 4, 3, out)), Names{"e2"});
    b = BoardWithPieces("Ka1 kh8 Pe2 pe3");
    EXPECT_EQ(FindWhitePiecesThatCanMoveTo(b, 4, 3, out), 0);
    b = BoardWithPieces("Ka1 kh8 Pe3");
    EXPECT_EQ(PairNames(out, FindWhitePiecesThatCanMoveTo(b, 4, 3, out)), Names{"e3"});
    // No pawn step onto the first two ranks.
    b = BoardWithPieces("Ka1 kh8 Pe1");
    EXPECT_EQ(FindWhitePiecesThatCanMoveTo(b, 4, 1, out), 0);
}

TEST(WhitePiecesThatCanMoveTo, OrderWithAndWithoutSlots) {
    // Target d4: the knight on b3, the queen on g7 and the bishop on a1 on the
    // diagonals, the rook on d8 down the file; the rook on a4 is blocked by
    // the black pawn on c4.
    TChessboard b = BoardWithPieces("Kh1 ka8 Nb3 Qg7 Rd8 Ba1 Ra4 pc4");
    ASSERT_TRUE(b.m_bSlotsComplete);
    uint8_t out[32];
    EXPECT_EQ(PairNames(out, FindWhitePiecesThatCanMoveTo(b, 3, 3, out)), (Names{"b3", "g7", "d8", "a1"}));
    b.m_bSlotsComplete = 0;
    EXPECT_EQ(PairNames(out, FindWhitePiecesThatCanMoveTo(b, 3, 3, out)), (Names{"b3", "g7", "a1", "d8"}));
}

// The plain walk of the black movers onto an empty square, square by square
// along each ray: the pawn (or its double step), the knights in the knight
// row's order, the first bishop or queen up-right, down-right, up-left,
// down-left, the first rook or queen down, up, left, right.
Names PlainBlackMovers(const TChessboard& b, int to) {
    const uint8_t* a = b.m_aBoard;
    Names out;
    auto name = [&](int s) { out.push_back({char('a' + (s & 7)), char('1' + (s >> 3))}); };
    const int f = to & 7, r = to >> 3;
    if (r <= 6) {
        if (a[to + 8] == BP)
            name(to + 8);
        else if (r == 4 && a[to + 8] == 0 && a[to + 16] == BP)
            name(to + 16);
    }
    for (int k = 0; k < KnightJumpCount(to); ++k)
        if (a[to + KnightJumps(to)[k]] == BN) name(to + KnightJumps(to)[k]);
    const int rays[8][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}, {0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (int k = 0; k < 8; ++k) {
        const uint8_t mask = k < 4 ? 0x84 : 0x88;
        for (int x = f + rays[k][0], y = r + rays[k][1]; unsigned(x) < 8 && unsigned(y) < 8;
             x += rays[k][0], y += rays[k][1]) {
            if (!a[y * 8 + x]) continue;
            if ((a[y * 8 + x] & mask) == mask) name(y * 8 + x);
            break;
        }
    }
    return out;
}

// The list read from the occupied squares is the plain walk's, in its order.
TEST(BlackPiecesThatCanMoveTo, OrderOfThePlainWalkOnRandomPositions) {
    std::mt19937 rng(20261221);
    int listed = 0;
    for (int n = 0; n < 400; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 12, 1 + n % 14);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        for (int to = 0; to < 64; ++to) {
            if (b.m_aBoard[to]) continue;
            uint8_t out[32];
            const Names got = PairNames(out, FindBlackPiecesThatCanMoveTo(b, to & 7, to >> 3, out));
            ASSERT_EQ(got, PlainBlackMovers(b, to)) << n << " " << to;
            listed += int(got.size());
        }
    }
    EXPECT_GT(listed, 3000);
}

TEST(BlackPiecesThatCanMoveTo, PawnsKnightsAndLines) {
    uint8_t out[32];
    TChessboard b = BoardWithPieces("Ka1 kh8 pd7 nb6 bg8 rd1 qa5");
    // d5: the double step over an empty d6, the knight, the bishop up-right,
    // the rook below, the queen on the left.
    EXPECT_EQ(PairNames(out, FindBlackPiecesThatCanMoveTo(b, 3, 4, out)), (Names{"d7", "b6", "g8", "d1", "a5"}));
    b = BoardWithPieces("Ka1 kh8 pd7 Nd6");
    EXPECT_EQ(FindBlackPiecesThatCanMoveTo(b, 3, 4, out), 0);
    // No pawn step onto the seventh or eighth rank.
    b = BoardWithPieces("Ka1 kh8 pd7");
    EXPECT_EQ(FindBlackPiecesThatCanMoveTo(b, 3, 7, out), 0);
}

TEST(WhitePiecesThatCanGoTo, PinnedKnightIsMarkedNotDropped) {
    // The knight on d2 is pinned by the rook on d8; it still reaches e4.
    TChessboard b = BoardWithPieces("Kd1 Nd2 rd8 kh8");
    uint8_t out[16];
    EXPECT_EQ(Entries(out, FindWhitePiecesThatCanGoTo(b, 4, 3, out)), std::vector<int>{Sq("d2") + 64});
}

TEST(WhiteAttackersWithoutKing, SameListWithoutTheKing) {
    // e4 is reached by the king on d3, the pawn on f3 and the rook on e2 with
    // the queen behind it on the file.
    TChessboard b = BoardWithPieces("Kd3 Pf3 Re2 Qe1 kh8");
    uint8_t all[16], without[16];
    const int n = ListWhiteAttackersOfSquare2(b, 4, 3, all);
    const int m = ListWhiteAttackersOfSquareWithoutKing(b, 4, 3, without);
    ASSERT_EQ(n, 4);
    EXPECT_EQ(all[0], Sq("d3"));
    EXPECT_EQ(Entries(without, m), std::vector<int>(all + 1, all + n));
    EXPECT_EQ(without[2], Sq("e1") + 128);
}

TEST(FreeWhiteKnight, PinsAndTheEdgeRule) {
    // The knight on c3 reaches e4; it is pinned on the a1-h8 diagonal.
    EXPECT_FALSE(CanFreeWhiteKnightReach(BoardWithPieces("Ka1 Nc3 qe5 kh8"), 4, 3));
    EXPECT_TRUE(CanFreeWhiteKnightReach(BoardWithPieces("Ka1 Nc3 kh8"), 4, 3));
    // The knight on h8's diagonal edge is on the edge while its king is not: never pinned.
    EXPECT_TRUE(CanFreeWhiteKnightReach(BoardWithPieces("Ke5 Nh8 kb1"), 6, 5));
    // Along the king's own edge the pin holds.
    EXPECT_FALSE(CanFreeWhiteKnightReach(BoardWithPieces("Ka1 Nd1 rh1 kh8"), 4, 2));
    EXPECT_FALSE(CanFreeWhiteKnightReach(BoardWithPieces("Ka1 kh8"), 4, 2));
}

TEST(SquareGuardedByBlackPiece, KingPawnsAndTheirGuards) {
    // Only the black king guards d4.
    EXPECT_FALSE(IsSquareGuardedByBlackPiece(BoardWithPieces("Ka1 ke5"), 3, 3));
    // A black pawn on e5 guards d4, but nothing guards the pawn.
    EXPECT_FALSE(IsSquareGuardedByBlackPiece(BoardWithPieces("Ka1 kh8 pe5"), 3, 3));
    // A black rook on e8 guards the pawn.
    EXPECT_TRUE(IsSquareGuardedByBlackPiece(BoardWithPieces("Ka1 kh8 pe5 re8"), 3, 3));
    // A chain: pawn e5, pawn f6, knight on h7 behind them.
    EXPECT_TRUE(IsSquareGuardedByBlackPiece(BoardWithPieces("Ka1 kh8 pe5 pf6 nh7"), 3, 3));
    // A knight guards at once; a pinned one does not.
    EXPECT_TRUE(IsSquareGuardedByBlackPiece(BoardWithPieces("Ka1 kh8 nf5"), 3, 3));
    EXPECT_FALSE(IsSquareGuardedByBlackPiece(BoardWithPieces("Ka1 kh8 ng7 Qf6"), 4, 5));
}

TEST(NearestListedSquare, TiesAndEmptyList) {
    SquareList64 list{};
    list.m_aSquares[0] = 42;
    EXPECT_EQ(FindNearestListedSquare(list, Sq("d4")), 42); // empty: the first byte
    list.Clear();
    list.Add(uint8_t(Sq("f6")));
    list.Add(uint8_t(Sq("b2")));
    EXPECT_EQ(FindNearestListedSquare(list, Sq("d4")), Sq("f6")); // f6 and b2 both two away; f6 first
    list.Add(uint8_t(Sq("e5")));
    EXPECT_EQ(FindNearestListedSquare(list, Sq("d4")), Sq("e5"));
}

TEST(BlackPiecesThatCanGoTo, PawnWithBishopBehindAndPinnedRook) {
    uint8_t out[16];
    // d4 attacked by the pawn on e5 with the bishop on f6 behind it.
    TChessboard b = BoardWithPieces("Ka1 kh8 pe5 bf6");
    EXPECT_EQ(Entries(out, FindBlackPiecesThatCanGoTo(b, 3, 3, out)), (std::vector<int>{Sq("e5"), Sq("f6") + 128}));
    // The rook on e7 is pinned by the white rook on a7 (along the seventh
    // rank, king on h7) and is left out; the queen behind it on the e-file is
    // still an x-ray entry.
    b = BoardWithPieces("Ka1 kh7 re7 qe8 Ra7");
    EXPECT_EQ(Entries(out, FindBlackPiecesThatCanGoTo(b, 4, 3, out)), std::vector<int>{Sq("e8") + 128});
}

} // namespace

}  // namespace chess_queries_reach_finders_test
