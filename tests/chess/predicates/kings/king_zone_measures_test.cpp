#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "chess/board/board.h"
#include "chess/predicates/kings/king_zone_measures.h"
#include "support/board_builder.h"
#include "support/reference_attacks.h"

namespace chess_predicates_kings_king_zone_measures_test {

namespace {

struct CountCase {
    const char* pieces;
    int expected;
};

std::vector<int> Squares(const SquareList23& list) {
    std::vector<int> out;
    for (int i = 0; i < list.Count(); ++i)
        out.push_back(list[i]);
    return out;
}

TEST(KingZoneMeasures, SeventhRankPawns) {
    const CountCase advancing[] = {
        {"Kh1 Pa7 kd5", 1},
        {"Kh1 Pa7 na8 kd5", 0},         // blocked, nothing to take
        {"Kh1 Pa7 na8 bb8 kd5", 1},     // takes on b8
        {"Kh1 Pa7 Nb8 na8 kd5", 0},     // a white man on b8 is no capture
        {"Kh1 Pa7 na8 ph7 bh8 kd5", 0}, // h7 and h8 are not in front of an a-pawn
        {"Kh1 Ph7 nh8 ng8 kd5", 1},
        {"Kh1 Ph7 nh8 Ng8 ka8 ba1", 0},
        {"Kh1 Pa7 Pb7 Pc6 na8 nb8 kd5", 2}, // each takes on the other's square
        {"Kh1 Pc7 nc8 kd5", 0},             // empty neighbours on the seventh do not help
        {"Kh1 Pc6 kd5", 0},
    };
    for (const auto& c : advancing)
        EXPECT_EQ(c.expected, CountAdvancingWhitePawnsOnSeventh(BoardWithPieces(c.pieces))) << c.pieces;
    EXPECT_EQ(3, CountWhitePawnsOnSeventh(BoardWithPieces("Kh1 Pa7 Pc7 Ph7 Pd6 na8 nc8 kd5")));
    EXPECT_EQ(0, CountWhitePawnsOnSeventh(BoardWithPieces("Kh1 kd5 pe7")));
}

TEST(KingZoneMeasures, PawnsInTheBlackKingWindow) {
    const CountCase cases[] = {
        {"Ka1 Pe2 ke5", 1}, // king on rank index 4 looks three ranks down
        {"Ka1 Pe2 ke6", 0}, {"Ka1 Pe3 ke6", 0}, {"Ka1 Pe4 ke6", 1},
        {"Ka1 Pb4 ke5", 0}, {"Ka1 Pc4 ke5", 1}, {"Ka1 Pg4 ke5", 1}, {"Ka1 Ph4 ke5", 0},
        {"Ka1 Pe6 ke5", 1}, {"Ka1 Pe7 ke5", 0}, // one rank above at most
        {"Ka1 Pd7 ke8", 1}, {"Ka1 Pd7 Pc6 Pg6 Pf5 ke8", 3}, // f5 is three below
        {"Ka8 Pb2 ka1", 1}, // clipped at rank index 1 and at the board's edge
        {"Ka1 pe4 ke5", 0}, // black pawns do not count
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, CountWhitePawnsInBlackKingWindow(BoardWithPieces(c.pieces))) << c.pieces;
}

TEST(KingZoneMeasures, SquaresAroundTheBlackKing) {
    // Second ring of h8: f6 f7 f8 g6 h6.
    EXPECT_EQ(5, CountFreeSecondRingSquaresUnlifted(BoardWithPieces("Ka1 kh8")));
    EXPECT_EQ(1, CountFreeSecondRingSquaresUnlifted(BoardWithPieces("Ka1 Ra6 kh8 pf7")));
    // The rook's line ends at the king, so h8 behind it stays free: 9 ring squares, d8 attacked.
    EXPECT_EQ(8, CountFreeSecondRingSquaresUnlifted(BoardWithPieces("Ka1 Ra8 kf8")));

    const CountCase pawns[] = {
        {"Ka1 kg8 pf7 pg7 ph7 ph6", 3},
        {"Ka1 kg8 Pf7 pg6 pe7", 0},
        {"Ka1 ka8 pb8 pa7 pb7", 3},
    };
    for (const auto& c : pawns)
        EXPECT_EQ(c.expected, CountBlackPawnsNextToBlackKing(BoardWithPieces(c.pieces))) << c.pieces;
}

// The second-ring counts ask every square at once: they must agree with a
// walk asking each piece on its own, the king on its square or taken off,
// slots complete or not, and leave the board as it was.
TEST(KingZoneMeasures, SecondRingCountsAgreeWithAWalkOnRandomPositions) {
    std::mt19937 rng(20261221);
    int counted = 0, shadowed = 0;
    for (int n = 0; n < 800; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 15, n % 12);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (n % 3 == 0) b.m_bSlotsComplete = 0;
        uint8_t lifted[64];
        const int king = CopyWithoutBlackKing(squares, lifted);
        int onBoard = 0, off = 0;
        for (int s = 0; s < 64; ++s) {
            if (KingDistance(s, king) != 2 || IsBlackPiece(squares[s])) continue;
            onBoard += NaiveAttackers(squares, s, true, true).empty();
            off += NaiveAttackers(lifted, s, true, true).empty();
        }
        ASSERT_EQ(CountFreeSecondRingSquaresUnlifted(b), onBoard) << n;
        ASSERT_EQ(CountFreeSecondRingSquaresLifted(b), off) << n;
        ASSERT_TRUE(std::equal(squares, squares + 64, b.m_aBoard)) << n;
        counted += off;
        shadowed += onBoard - off;
    }
    EXPECT_GT(counted, 1600);
    EXPECT_GT(shadowed, 20); // the king's shadow was met often enough to tell the two apart
}

TEST(KingZoneMeasures, RooksNearTheKings) {
    const CountCase black[] = {
        {"Ke1 ra2 rh2 kh8", 2}, // both reach several squares, each counted once
        {"Ke1 ra2 rb2 kh8", 1}, // the one behind is blocked
        {"Ke1 qa2 kh8", 0},     // queens are not rooks
        {"Ke1 ra5 kh8", 0},
        {"Ke1 rd8 kh8", 1},
    };
    for (const auto& c : black)
        EXPECT_EQ(c.expected, CountBlackRooksNearWhiteKing(BoardWithPieces(c.pieces))) << c.pieces;

    const CountCase white[] = {
        {"Ka1 Rg1 kh8", 2},     // g7 and g8 along the g-file
        {"Ka1 Rg1 Ra7 kh8", 3}, // g7 seen by both counts once, h7 from a7
        {"Ka1 Qg1 kh8", 0},     // queens do not count
        {"Ka1 Rg1 Pg2 kh8", 0},
        {"Ka1 Rh1 kh8", 1},     // h7 only: the king stops the file
    };
    for (const auto& c : white)
        EXPECT_EQ(c.expected, CountKingSquaresSeenByWhiteRook(BoardWithPieces(c.pieces))) << c.pieces;
}

TEST(KingZoneMeasures, GuardsOfTheKingZone) {
    SquareList23 list;
    list.m_nCount = 5; // the lists are cleared first
    TChessboard b = BoardWithPieces("Ka1 Rg1 Bc3 Nf5 Ph6 kh8");
    ListWhiteGuardsOfKingZone(b, list);
    EXPECT_EQ((std::vector<int>{Sq("f5"), Sq("c3"), Sq("g1")}), Squares(list)) << "g7 first, no pawn, no repeat";
    ListWhiteLineGuardsOfKingZone(b, list);
    EXPECT_EQ((std::vector<int>{Sq("c3"), Sq("g1")}), Squares(list));

    ListWhiteGuardsOfKingZone(BoardWithPieces("Ka1 Rg1 Rg2 kh8"), list);
    EXPECT_EQ(std::vector<int>{Sq("g2")}, Squares(list)) << "the rook behind is an x-ray";
    ListWhiteGuardsOfKingZone(BoardWithPieces("Kb1 Rb2 rb8 kh3"), list);
    EXPECT_TRUE(Squares(list).empty()) << "a pinned rook guards nothing";
    ListWhiteGuardsOfKingZone(BoardWithPieces("Kb1 Rb2 kh3"), list);
    EXPECT_EQ(std::vector<int>{Sq("b2")}, Squares(list));
}

TEST(KingZoneMeasures, CanBlackTakeListedPiece) {
    SquareList23 list;
    list.Clear();
    list.Add(uint8_t(Sq("c3")));
    EXPECT_TRUE(CanBlackTakeListedPiece(BoardWithPieces("Ka1 Bc3 kh8 nd5"), list));
    EXPECT_FALSE(CanBlackTakeListedPiece(BoardWithPieces("Ka1 Bc3 kh8 nd6"), list));
    list.Clear();
    list.Add(uint8_t(Sq("g7")));
    EXPECT_TRUE(CanBlackTakeListedPiece(BoardWithPieces("Ka1 Rg7 kh8"), list)) << "the king takes";
    EXPECT_FALSE(CanBlackTakeListedPiece(BoardWithPieces("Ka1 Rg7 Bc3 kh8"), list)) << "covered";
    list.Clear();
    EXPECT_FALSE(CanBlackTakeListedPiece(BoardWithPieces("Ka1 Rg7 kh8"), list));
}

TEST(KingZoneMeasures, LoneGuardOfTheKingZone) {
    struct Case {
        const char* pieces;
        int expected; // -1: none found
    };
    const Case cases[] = {
        {"Ka1 Rg7 kh8", Sq("g7")},         // alone on g8, uncovered beside the king
        {"Ka1 Rg7 Bc3 kh8", -1},           // covered: the king alone is not enough
        {"Ka1 Rg7 Bc3 kh8 nd5", Sq("c3")}, // g7 comes first: c3 guards it alone and the knight takes it
        {"Ka1 Rg7 Bc3 kh8 ne8", Sq("g7")}, // covered, but king and knight both take
        {"Ka1 Bc3 Nf5 kh8 nd5", -1},       // g7 has two guards, g8 and h7 none
    };
    for (const auto& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        SquareList23 list;
        list.m_nCount = 3;
        FindLoneGuardOfKingZone(b, list);
        EXPECT_EQ(c.expected < 0 ? std::vector<int>{} : std::vector<int>{c.expected}, Squares(list)) << c.pieces;
    }
}

TEST(KingZoneMeasures, HeavyPieceOnTheKingZone) {
    struct Case {
        const char* pieces;
        bool expected;
    };
    const Case cases[] = {
        {"Ka1 Bb2 kh8", false},     {"Ka1 Rg1 kh8", true},      {"Ka1 Rg1 Pg4 kh8", false},
        {"Ka1 Rg6 Pg7 kh8", true},  // fewer than three ranks away
        {"Ka1 Ra7 kh8", true},      {"Ka1 Ra7 Pd7 kh8", false}, {"Ka1 Rc1 kh8", false},
        {"Ka1 Qb2 kh8", true},      {"Ka1 Qb2 Pd4 kh8", false}, // the long diagonal to g7
        {"Ka1 Qc2 kh8", true},      {"Ka1 Qc2 Pe4 kh8", false}, // c2-h7
        {"Ka1 Qf6 kh8", true},      // within two squares
        {"Ka1 Qc1 kh8", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, DoesHeavyPieceGuardKingZone(BoardWithPieces(c.pieces))) << c.pieces;

    // With the slots complete only the slot rooks are examined.
    TChessboard b = BoardWithPieces("Ka1 Rb1 Rc1 Rg1 kh8");
    b.m_bSlotsComplete = 0;
    EXPECT_TRUE(DoesHeavyPieceGuardKingZone(b));
    b.m_aWhitePieceSquares[SLOT_R0] = uint8_t(Sq("b1"));
    b.m_aWhitePieceSquares[SLOT_R1] = uint8_t(Sq("c1"));
    b.m_bSlotsComplete = 1;
    EXPECT_FALSE(DoesHeavyPieceGuardKingZone(b));
}

} // namespace

}  // namespace chess_predicates_kings_king_zone_measures_test
