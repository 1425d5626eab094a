// The ordering's board tests around the two kings, over board regions, along
// rays and on the white king's routes.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/pawns/pawn_route_tests.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"

namespace search_analysers_kings_king_zone_patterns_test {

namespace {

TEST(KingZonePatterns, CoverAndAttacksOfTheKingZoneInTheCorner) {
    // Only g8, g7 and h7 are summed; the g1 rook reaches two of them.
    TChessboard b = BoardWithPieces("Ka1 Rg1 kh8");
    EXPECT_EQ(CountWhiteCoverOfBlackKingZone(b), 2);
    EXPECT_EQ(CountWhiteAttacksOnBlackKingZone(b), 2);
    b = BoardWithPieces("Ka1 Rg1 Rh2 ke5");
    EXPECT_EQ(CountWhiteCoverOfBlackKingZone(b), 0);
    EXPECT_EQ(CountBlackOfficersNextToBlackKing(BoardWithPieces("Ka1 kh8 ng7 ph7 bf6")), 1);
}

TEST(KingZonePatterns, BlackPiecesNextToTheKingAndReachingItsZone) {
    EXPECT_TRUE(HasBlackPieceNextToBlackKing(BoardWithPieces("Ka1 kh8 ph7")));
    EXPECT_FALSE(HasBlackPieceNextToBlackKing(BoardWithPieces("Ka1 kh8 pf7")));
    struct Case {
        const char* pieces;
        const char* square;
        bool reaches;
    } cases[] = {
        {"Ka1 kh8 rc7", "c7", true},          // along the 7th rank onto g7
        {"Ka1 kh8 rc7 pe7", "c7", false},     // the pawn bars the rank
        {"Ka1 kh8 rc1", "c1", false},         // neither line leads next to the king
        {"Ka1 kh8 nf6", "f6", true},          // jumps to g8 or h7
        {"Ka1 kh8 ne5", "e5", false},         // three files away
        {"Ka1 kh8 nf6 pg8 ph7", "f6", false}, // both landing squares hold black men
        {"Ka1 kh8 bd4", "d4", true},          // diagonal onto g7
        {"Ka1 kh8 qh1", "h1", true},          // up the h-file onto h7
        {"Ka1 kh8 pe4", "e4", false},
    };
    for (const Case& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(CanBlackPieceReachKingZone(b, FileOf(Sq(c.square)), RankOf(Sq(c.square))), c.reaches)
            << c.pieces;
    }
}

TEST(KingZonePatterns, RegionControlAndAttackWithALiftedPiece) {
    TChessboard b = BoardWithPieces("Kc2 kh8 rb8");
    // b1 is held by Black's rook, a1 is neither beside the king nor covered.
    EXPECT_FALSE(DoesWhiteControlRegionSquare(b, 0, 1, 0));
    EXPECT_TRUE(DoesWhiteControlRegionSquare(b, 2, 3, 0)); // c1 and d1 beside the king
    const TNodeSnapshot snapshot(b);
    // Without the rook b1 is free again and stands beside the king.
    EXPECT_TRUE(DoesWhiteControlRegionSquareWithout(b, 0, 1, 0, Sq("b8")));
    EXPECT_EQ(snapshot.Differences(b), "");
    b = BoardWithPieces("Kh1 Ra5 kh8");
    EXPECT_TRUE(DoesWhiteAttackRegionWithout(b, 0, 0, 1, NO_SQUARE));
    EXPECT_FALSE(DoesWhiteAttackRegionWithout(b, 0, 0, 1, Sq("a5")));
    EXPECT_EQ(b.m_aBoard[Sq("a5")], WR);
    EXPECT_EQ(CountBlackPawnsAround(BoardWithPieces("Ka1 kh8 pb3 pc3 pd4 pa6"), Sq("a1")), 2);
    EXPECT_EQ(CountBlackPawnsAround(b, 200), 0);
}

TEST(KingZonePatterns, OtherAttackerAndEdgeDistances) {
    TChessboard b = BoardWithPieces("Kh1 Ra1 kh8");
    EXPECT_FALSE(IsAttackedByOtherWhitePiece(b, Sq("a5"), Sq("a1")));
    EXPECT_TRUE(IsAttackedByOtherWhitePiece(b, Sq("a5"), Sq("b2")));
    EXPECT_TRUE(IsAttackedByOtherWhitePiece(BoardWithPieces("Kh1 Ra1 Bd8 kh8"), Sq("a5"), Sq("a1")));
    EXPECT_FALSE(IsAttackedByOtherWhitePiece(b, 99, 0));
    struct Case {
        const char* pieces;
        const char* from;
        bool expected;
    } cases[] = {
        {"Ka1 ka8 ne4 Re1", "e1", false},     // the mover alone
        {"Ka1 ka8 ne4 Re1 Nf2", "e1", true},  // the knight too
        {"Ka1 ka8 ne4 Nf2", "e1", true},      // one attacker, not on the from-square
        {"Kd3 ka8 ne4 Re1", "e1", true},      // the king counts
        {"Ka1 ka8 ne4", "e1", false},         // nobody
        {"Ka1 ka8 ne4 Re2 Qe1", "e2", true},  // the queen behind the mover counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsAttackedByOtherWhitePiece(BoardWithPieces(c.pieces), Sq("e4"), Sq(c.from)), c.expected)
            << c.pieces;
    // A king in the corner region has no edge side.
    EXPECT_EQ(IsSquareAwayFromKingAlongEdge(b, Sq("a5")), 255);
    EXPECT_EQ(IsSquareFarFromKingAlongEdge(b, Sq("a5")), 255);
    b = BoardWithPieces("Kh1 ka4");
    EXPECT_EQ(IsSquareAwayFromKingAlongEdge(b, Sq("b6")), 1);
    EXPECT_EQ(IsSquareAwayFromKingAlongEdge(b, Sq("a5")), 0);
    EXPECT_EQ(IsSquareFarFromKingAlongEdge(b, Sq("a7")), 1);
    EXPECT_EQ(IsSquareFarFromKingAlongEdge(b, Sq("c6")), 0);
    b = BoardWithPieces("Kh1 ke1");
    EXPECT_EQ(IsSquareAwayFromKingAlongEdge(b, Sq("c8")), 1); // file c against e
    EXPECT_EQ(IsSquareAwayFromKingAlongEdge(b, Sq("d8")), 0);
}

// A free, unpinned diagonal step into the inner squares.
TEST(KingZonePatterns, InnerDiagonalSteps) {
    struct Case {
        const char* what;
        const char* pieces;
        const char* bishop;
        bool expected;
    } const cases[] = {
        {"corner bishop, b2 free", "Kh1 Ba1 kh8", "a1", true},
        {"corner bishop, b2 free, king a8", "Kh1 Ba1 ka8", "a1", true},
        {"corner bishop, own pawn on b2", "Kh1 Ba1 Pb2 kh8", "a1", false},
        {"corner bishop, own pawn on b2, king a8", "Kh1 Ba1 Pb2 ka8", "a1", false},
        {"corner bishop, captures on b2", "Kh1 Ba1 pb2 kh8", "a1", true},
        {"corner bishop, captures on b2, king a8", "Kh1 Ba1 ka8 pb2", "a1", true},
        // a2 is outside the inner squares and c2 holds a white pawn.
        {"edge bishop, only an outer step", "Kh1 Bb1 Pc2 ka8", "b1", false},
        // The bishop screens its king from the rook: no step leaves the file.
        {"pinned on a file", "Kc1 Bc3 rc8 kh8", "c3", false},
        // Steps along the pin line stay legal.
        {"pinned on its own diagonal", "Ke1 Bc3 kh8 ba5", "c3", true},
        {"black bishop", "Kh1 kh8 bg8", "g8", true},
        {"black bishop onto a white man", "Kh1 Pg2 ka8 bh1", "h1", true},
        {"a rook", "Kh1 Ra1 kh8", "a1", false},
        {"empty square", "Kh1 ka8", "d4", false},
    };
    for (const Case& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(HasInnerDiagonalStep(b, Sq(c.bishop)), c.expected) << c.what;
    }
    EXPECT_FALSE(HasInnerDiagonalStep(BoardWithPieces("Kh1 kh8"), 64));
    const TChessboard b = BoardWithPieces("Kh1 Ba1 ka8");
    EXPECT_FALSE(HasInnerDiagonalStep(b, 64));
    EXPECT_FALSE(HasInnerDiagonalStep(b, -1));
}

TEST(KingZonePatterns, UnguardedSquaresOnARay) {
    struct Case {
        const char* pieces;
        int df, dr;
        int count;
    } cases[] = {
        {"Kh3 kh8 rb8", 1, 0, 6},         // b1 held by the rook
        {"Kh3 kh8 rb8 pd2", 1, 0, 6},     // c1 and e1 only by an undefended pawn
        {"Kh3 kh8 rb8 pd2 ba5", 1, 0, 4}, // the bishop defends the pawn
        {"Kh3 kh8", -1, 0, 0},            // the first step leaves the board
    };
    for (const Case& c : cases)
        EXPECT_EQ(CountUnguardedSquaresOnRay(BoardWithPieces(c.pieces), 0, 0, c.df, c.dr), c.count)
            << c.pieces;
    // c2 is a square the defended pawn can only push to: it stays unguarded.
    EXPECT_EQ(CountUnguardedSquaresOnRay(BoardWithPieces("Kh3 kh8 pc3 bb4"), 0, 1, 1, 0), 5);
}

TEST(KingZonePatterns, SafeCaptures) {
    TSearchFixture fx;
    TChessboard& safe = fx.SetRoot("4k3/8/8/8/8/8/3p4/3R3K w - - 0 1", 3);
    EXPECT_TRUE(HasSafeWhiteCaptureFor(safe, NO_SQUARE));
    EXPECT_TRUE(HasSafeWhiteCaptureFor(safe, Sq("d2")));
    TChessboard& guarded = fx.SetRoot("4k3/8/8/8/8/4p3/3p4/3R3K w - - 0 1", 3);
    const TNodeSnapshot snapshot(guarded);
    EXPECT_FALSE(HasSafeWhiteCaptureFor(guarded, NO_SQUARE));
    EXPECT_EQ(snapshot.Differences(guarded), "");
    // Beside the black king a lone attacker is not enough.
    TChessboard& lone = fx.SetRoot("8/8/8/8/8/8/3pk3/3R3K w - - 0 1", 3);
    EXPECT_FALSE(HasSafeWhiteCaptureFor(lone, NO_SQUARE));
    // An en-passant capture takes a black pawn too, though it lands on an empty square.
    TChessboard& root = fx.SetRoot("4k3/3p4/8/4P3/8/8/8/7K b - - 0 1", 4);
    TChessboard& enPassant = fx.Play(root, "d7d5");
    EXPECT_TRUE(HasSafeWhiteCaptureFor(enPassant, NO_SQUARE));
    EXPECT_TRUE(HasSafeWhiteCaptureFor(enPassant, Sq("d6")));
    // The pawn taken en passant no longer shields d6: the rook on d2 takes back.
    TChessboard& rookRoot = fx.SetRoot("4k3/3p4/8/4P3/8/8/3r4/7K b - - 0 1", 4);
    TChessboard& guardedPassant = fx.Play(rookRoot, "d7d5");
    EXPECT_FALSE(HasSafeWhiteCaptureFor(guardedPassant, NO_SQUARE));
}

TEST(KingZonePatterns, KingRoutes) {
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot("7k/8/8/8/8/8/8/K7 w - - 0 1", 5);
    SquareList23 avoid{};
    avoid.Add(uint8_t(Sq("a2")));
    avoid.Add(uint8_t(Sq("b2")));
    uint8_t route[64];
    ASSERT_TRUE(FindWhiteKingRouteAvoiding(node, Sq("a1"), Sq("a3"), route, avoid));
    // The route starts on the king's square; its first step is the second entry.
    EXPECT_EQ(route[0], Sq("a1"));
    EXPECT_EQ(route[1], Sq("b1"));
    int last = 1;
    for (; last < 64 && route[last] != Sq("a3"); ++last)
        EXPECT_FALSE(avoid.Contains(route[last]));
    ASSERT_LT(last, 64);
    EXPECT_EQ(KingDistance(route[last - 1], Sq("a3")), 1);
    EXPECT_FALSE(FindWhiteKingRouteAvoiding(node, Sq("a1"), 70, route, avoid));
    const TNodeSnapshot snapshot(node);
    TMove move{};
    EXPECT_FALSE(FindMoveOpeningKingRoute(node, Sq("h8"), move)); // not a white man
    EXPECT_FALSE(IsKingRouteStepOnSquare(node, 64));
    EXPECT_EQ(snapshot.Differences(node), "");
}

TEST(KingZonePatterns, KingRouteEndsNextToAGuardedTarget) {
    // The pawn on d4 is guarded by e5 and itself guards c3, so the king can
    // stand on neither; the route still ends beside the pawn.
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot("7k/8/8/4p3/3p4/8/8/K7 w - - 0 1", 9);
    const TNodeSnapshot snapshot(node);
    const auto expectRoute = [&](const SquareList23& barred) {
        uint8_t route[64];
        ASSERT_TRUE(FindWhiteKingRouteAvoiding(node, Sq("a1"), Sq("d4"), route, barred));
        EXPECT_EQ(route[0], Sq("a1"));
        int i = 1;
        for (; i < 64 && route[i] != Sq("d4"); ++i) {
            EXPECT_EQ(KingDistance(route[i - 1], route[i]), 1) << i;
            EXPECT_NE(route[i], Sq("c3"));
            EXPECT_FALSE(barred.Contains(route[i]));
        }
        ASSERT_LT(i, 64);
        EXPECT_EQ(KingDistance(route[i - 1], Sq("d4")), 1);
    };
    expectRoute(SquareList23{});
    // With b3 and c4 barred as well the king goes round by d3 or e4.
    SquareList23 barred{};
    barred.Add(uint8_t(Sq("b3")));
    barred.Add(uint8_t(Sq("c4")));
    expectRoute(barred);
    EXPECT_EQ(snapshot.Differences(node), "");
}

TEST(KingZonePatterns, CaptureKeepsTheKeySquareCovered) {
    struct Case {
        const char* fen;
        const char* key;
        bool safe;
    };
    const Case cases[] = {
        // Rxd5 keeps d7 covered whatever the king does; the rook on h6 may
        // still step between, which does not count against the capture.
        {"7k/8/8/3n4/8/8/8/K2R4 w - - 0 1", "d7", true},
        {"7k/8/7r/3n4/8/8/8/K2R4 w - - 0 1", "d7", true},
        // The capture leaves d7 to the rook on d6's side: not covered at all.
        {"7k/8/3r4/3n4/8/8/8/K2R4 w - - 0 1", "d7", false},
        // The key square b8 is not on the rook's lines after the capture.
        {"7k/8/8/3n4/8/8/8/K2R4 w - - 0 1", "b8", false},
    };
    TSearchFixture fx;
    for (const Case& c : cases) {
        TChessboard& node = fx.SetRoot(c.fen, 9);
        EXPECT_EQ(HasSafeWhiteCaptureFor(node, Sq(c.key)), c.safe) << c.fen << " " << c.key;
    }
}

TEST(KingZonePatterns, FiguresOfTheUnblockList) {
    TSearchFixture fx;
    TChessboard& node = fx.SetRoot("7k/6r1/8/8/8/8/8/K7 w - - 0 1", 5, 2, SH_DONTLETFIGUREUNBLOCK);
    node.m_aFigureSquares[0] = uint8_t(Sq("g7"));
    fx.data->m_nUnblockFigures = 1;
    fx.data->m_aUnblockSquares[0] = uint8_t(Sq("g7"));
    EXPECT_TRUE(IsFigureStillOnSquare(node, Sq("g7")));
    EXPECT_FALSE(IsFigureStillOnSquare(node, Sq("g6")));
    fx.data->m_aUnblockSquares[0] = uint8_t(Sq("g6")); // moved away in the search data
    EXPECT_FALSE(IsFigureStillOnSquare(node, Sq("g7")));
    fx.data->m_aUnblockSquares[0] = uint8_t(Sq("g7"));
    // The rook on g7 is defended by its king: not an undefended extra figure.
    fx.data->m_aExtraUnblockSquares.Clear();
    fx.data->m_aExtraUnblockSquares.Add(uint8_t(Sq("g7")));
    EXPECT_FALSE(IsUndefendedExtraFigureNear(node, Sq("f6")));
    node.m_aBoard[Sq("h8")] = EMPTY;
    node.m_aBoard[Sq("a8")] = BK;
    node.m_chBlackKingFile = 0;
    node.m_chBlackKingRank = 7;
    EXPECT_TRUE(IsUndefendedExtraFigureNear(node, Sq("f6")));
    EXPECT_FALSE(IsUndefendedExtraFigureNear(node, Sq("e5"))); // two squares away
    fx.data->m_aExtraUnblockSquares.Clear();
    EXPECT_FALSE(IsUndefendedExtraFigureNear(node, Sq("f6")));
}

TEST(KingZonePatterns, RookRouteToAnAttackOnTheKingZone) {
    EXPECT_TRUE(HasRookRouteToKingZoneAttack(BoardWithPieces("Kh1 Ra1 kg8 nf7"), Sq("a1")));
    EXPECT_FALSE(HasRookRouteToKingZoneAttack(BoardWithPieces("Kh1 Ra1 kg8 pf7"), Sq("a1")));
    EXPECT_FALSE(HasRookRouteToKingZoneAttack(BoardWithPieces("Kh1 Rf1 kg8 nf7"), Sq("f1"))); // one file away
    // The rook on c7 takes on a7; along the 8th rank the king comes first.
    EXPECT_FALSE(HasRookRouteToKingZoneAttack(BoardWithPieces("Kh1 Ra1 kg8 rc7"), Sq("a1")));
    // A man on the file short of the king's ranks does not end the walk.
    EXPECT_TRUE(HasRookRouteToKingZoneAttack(BoardWithPieces("Kh1 Ra1 Pa3 ke6 nd5"), Sq("a1")));
}

TEST(KingZonePatterns, DistanceFromTheKingZoneKeepsTheBoard) {
    TChessboard b = BoardWithPieces("Kh1 Qd4 kh8 bb2");
    const TNodeSnapshot snapshot(b);
    EXPECT_EQ(GetDistanceFromBlackKingZone(b, 99, Sq("d4")), 255);
    // b2 is dark: g7 is the only dark neighbour; the queen on d4 blocks the diagonal until lifted.
    EXPECT_EQ(GetDistanceFromBlackKingZone(b, Sq("b2"), Sq("d4")), 1);
    EXPECT_EQ(snapshot.Differences(b), "");
}

TEST(KingZonePatterns, DistanceFromTheKingZoneAlongTheBishopsLines) {
    struct Case {
        const char* pieces;
        const char* bishop;
        int distance;
    };
    const Case cases[] = {
        // The walk passes through the white king's square: b2 sees g7 at once.
        {"Kd4 kh8 bb2", "b2", 1},
        // A loose white pawn on the long diagonal is taken on the way: one
        // move more.
        {"Kh1 Pd4 kh8 bb2", "b2", 2},
        // The bishop never leaves its colour: a light-squared one meets the
        // light neighbours only.
        {"Kh1 kh8 ba4", "a4", 2},
        {"Kh1 kh8 ba2", "a2", 1},
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(GetDistanceFromBlackKingZone(b, Sq(c.bishop), NO_SQUARE), c.distance) << c.pieces;
    }
}

// The white king on a1 walled in by his own bishop and pawns has no route to
// the black king (the route must fit in the plies left: eleven White moves
// here): lifting the bishop on b1 or the pawn on a2 opens one through that
// square, and a bishop move away from b1 opens it on the board; the blocked
// pawn on b2 opens nothing.
TEST(KingZonePatterns, PieceThatShutsTheKingsRouteAndTheMoveThatOpensIt) {
    TSearchFixture fx;
    TChessboard& walled = fx.SetRoot("7k/8/8/8/8/1P6/PP6/KB6 w - - 0 1", 21);
    const TNodeSnapshot snapshot(walled);
    EXPECT_EQ(FindWhiteKingRouteStepWithPromotions(walled), NO_SQUARE);
    EXPECT_TRUE(IsKingRouteStepOnSquare(walled, Sq("b1")));
    EXPECT_TRUE(IsKingRouteStepOnSquare(walled, Sq("a2")));
    EXPECT_FALSE(IsKingRouteStepOnSquare(walled, Sq("b3"))); // not next to the king
    TMove move{};
    ASSERT_TRUE(FindMoveOpeningKingRoute(walled, Sq("b1"), move));
    EXPECT_EQ(move.from, Sq("b1"));
    EXPECT_FALSE(FindMoveOpeningKingRoute(walled, Sq("b2"), move)); // it cannot move
    EXPECT_EQ(snapshot.Differences(walled), "");

    // Out in the open the route's first step is no piece's square.
    TSearchFixture open;
    TChessboard& free = open.SetRoot("7k/8/8/8/8/4K3/7P/8 w - - 0 1", 21);
    EXPECT_NE(FindWhiteKingRouteStepWithPromotions(free), NO_SQUARE);
    EXPECT_FALSE(IsKingRouteStepOnSquare(free, Sq("h2")));
}

} // namespace

} // namespace search_analysers_kings_king_zone_patterns_test
