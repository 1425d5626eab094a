// Pawn and promotion pattern tests of the move ordering.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/board/board.h"
#include "problems/problem.h"
#include "search/analysers/pawns/pawn_patterns.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"

namespace search_analysers_pawns_pawn_patterns_test {

namespace {

bool SameRecord(const TChessboard& a, const TChessboard& b) { return std::memcmp(&a, &b, sizeof(TChessboard)) == 0; }

TChessboard& Placed(TStandaloneBoard& b, const std::string& pieces, int plies) {
    PlacePieces(b, pieces);
    b.m_nPlies = uint16_t(plies);
    b.m_nRootPlies = uint16_t(plies);
    return b;
}

std::string ListText(const SquareList64& list) {
    std::string text;
    for (int i = 0; i < list.Count(); ++i) {
        if (!text.empty()) text += ' ';
        text += char('a' + (list[i] & 7));
        text += char('1' + (list[i] >> 3));
    }
    return text;
}

SquareList23 Squares(std::initializer_list<const char*> names) {
    SquareList23 list;
    list.Clear();
    for (const char* n : names) list.Add(uint8_t(Sq(n)));
    return list;
}

TEST(PackedSquareDistance, KingDistanceTimesSixteenPlusFileAndRankSteps) {
    EXPECT_EQ(PackedSquareDistance(Sq("a1"), Sq("a1")), 0);
    EXPECT_EQ(PackedSquareDistance(Sq("a1"), Sq("b2")), 16 + 2);
    EXPECT_EQ(PackedSquareDistance(Sq("a1"), Sq("h4")), 7 * 16 + 10);
    EXPECT_EQ(PackedSquareDistance(Sq("h8"), Sq("a1")), 7 * 16 + 14);
}

TEST(PawnPatterns, SeventhRankPawnsAndTheBlackKing) {
    struct Case {
        const char* pieces;
        bool freeNearKing, promoting, safeSquare;
    } const cases[] = {
        // The king six squares from b8: nothing stops the pawn.
        {"Ka1 Pb7 kh8", false, true, true},
        {"Ka1 Pb7 kc8", true, false, false},  // b8 is covered by the king
        {"Ka1 Pb7 kd7", false, true, false},  // two from b8, not next to the pawn
        {"Ka1 Pb7 kc6", true, false, false},  // two from b8 and next to the loose pawn
        {"Ka1 Pb7 Pa6 kc6", true, true, false},
        {"Ka1 Pb7 kc7", true, false, false},  // next to b8, pawn undefended
        {"Ka1 Pb7 Pa6 kc7 Rh8", true, false, false},    // one cover, itself loose
        {"Ka1 Pb7 Pa6 kc7 Rh8 Bf6", true, true, false}, // the cover defended
        {"Ka1 Pb7 Pa6 kc7 Rh8 Nd7", true, true, false}, // b8 covered twice
        {"Ka1 Pb7 kh8 nb8", false, false, false},       // the square ahead is taken
        {"Ka1 Pb7 kh8 rh7", false, true, false},        // the pawn is attacked
        {"Ka1 Pb7 kh8 rg1", false, true, false},        // the rook can go to g8
        {"Ka1 Pb7 kh8 pa5", false, true, true},         // a pawn move elsewhere covers nothing
        {"Ka1 Ph7 ka5", false, true, true},
        {"Ka1 Ph7 kg5", true, true, true}, // files f to h, g8 two ranks off the king
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        Placed(b, c.pieces, 5);
        const TChessboard before = b;
        EXPECT_EQ(HasFreeSeventhRankPawnNearBlackKing(b), c.freeNearKing) << c.pieces;
        EXPECT_EQ(HasPromotingSeventhRankPawn(b), c.promoting) << c.pieces;
        EXPECT_EQ(HasSafePromotionSquare(b), c.safeSquare) << c.pieces;
        EXPECT_TRUE(SameRecord(before, b)) << c.pieces;
    }
}

TEST(HasBlackPawnSafeMove, PushesCapturesAndPins) {
    struct Case {
        const char* pieces;
        bool expected;
    } const cases[] = {
        {"Ke1 ke8 pd5", true},
        {"Ke1 ke8 pd5 Pc3 Pe3", false},     // d4 is held twice, no capture
        {"Ke1 ke8 pd5 Pc3 Pe3 Pc4", true},  // the capture on c4
        {"Ke1 ke8 pd5 Pc3 Pe3 nb5", true},  // d4 is held but defended
        {"Ke1 ke8 pd7 Bb5", false},         // pinned on the diagonal
        {"Ke1 ke8 pd7 Bh3", true},          // the bishop's line misses the king
        {"Ke1 ke8 pe7 Re2 qd6", true},      // a push along the king's file stays legal
        {"Ke1 ke8 pe7 Re2", false},         // ... onto a square the rook then holds
        {"Ka1 ke8 pe7 Re2 Pd6", false},     // the pinned pawn may not take off the line
        {"Ka1 ke8 pe7 Pd6", true},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        Placed(b, c.pieces, 5);
        const TChessboard before = b;
        EXPECT_EQ(HasBlackPawnSafeMove(b), c.expected) << c.pieces;
        EXPECT_TRUE(SameRecord(before, b)) << c.pieces;
    }
    // A pawn marked as blocked (0xA2) has no push, only its captures.
    for (const bool capture : {false, true}) {
        TStandaloneBoard b;
        Placed(b, capture ? "Ke1 ke8 pd5 Pc4" : "Ke1 ke8 pd5", 5);
        b.m_aBoard[Sq("d5")] = BP | BLOCKED_PAWN_MARK;
        EXPECT_EQ(HasBlackPawnSafeMove(b), capture) << capture;
    }
}

TEST(RateLoosePawns, BlackPawnsWithoutAPawnBehindThem) {
    TStandaloneBoard b;
    SquareList64 list;
    uint8_t kingDistance = 0;
    // Every black pawn is defended, and the seventh-rank one stands next to its king.
    Placed(b, "Ka1 kg8 pd5 pe6 pf7", 5);
    EXPECT_EQ(RateNearestLooseBlackPawn(b, list, kingDistance), 127);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(kingDistance, 127);

    // e6 cannot take on d5 while the rook pins it to its king.
    Placed(b, "Ka1 ke8 Re1 pe6 pd5", 5);
    EXPECT_EQ(RateNearestLooseBlackPawn(b, list, kingDistance), 16 * 4 + 7);
    EXPECT_EQ(ListText(list), "d5 e6");
    EXPECT_EQ(kingDistance, 16 * 3 + 4);
    Placed(b, "Ka1 ke8 pe6 pd5", 5);
    EXPECT_EQ(RateNearestLooseBlackPawn(b, list, kingDistance), 16 * 5 + 9);
    EXPECT_EQ(ListText(list), "e6");
}

TEST(RateLoosePawns, WhitePawnsWithoutAPawnBeside) {
    TStandaloneBoard b;
    SquareList64 list;
    Placed(b, "Ka1 kh8 Pb2 Pc3 Ph4", 5);
    EXPECT_EQ(RateFarthestLooseWhitePawn(b, list), 7 * 16 + 10);
    EXPECT_EQ(ListText(list), "b2 h4");
    Placed(b, "Ka1 kh8 pb2", 5);
    EXPECT_EQ(RateFarthestLooseWhitePawn(b, list), 255);
    EXPECT_EQ(list.Count(), 0);
}

TEST(RateBlackKingReachOfPawns, RouteLengthsAndMaterial) {
    struct Case {
        const char* pieces;
        std::initializer_list<const char*> pawns;
        uint8_t expected;
    } const cases[] = {
        {"Kf7 kh8 Pg6 pa5", {"a5"}, 1},     // the black king is walled in
        {"Ka1 kh8 pb5", {"c5"}, 1},         // no listed square holds a black pawn
        {"Ka1 kh8 ph7", {"h7"}, 0},         // one step
        {"Ka1 kh8 pa2", {"a2"}, 255},       // six steps to b3
        {"Ka1 Nd4 kh8 pa2", {"a2"}, 255},   // White's only officer is lifted
        {"Ka1 Nd4 Ne4 kh8 pa2", {"a2"}, 0}, // two white officers
        {"Ka1 kh8 pa2 bc8", {"a2"}, 0},     // a black officer
        {"Ka1 kh8 pa2 ph7", {"a2", "h7"}, 0},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        Placed(b, c.pieces, 9);
        const TChessboard before = b;
        EXPECT_EQ(RateBlackKingReachOfPawns(b, Squares(c.pawns)), c.expected) << c.pieces;
        EXPECT_TRUE(SameRecord(before, b)) << c.pieces;
    }
}

TEST(RateBlackKingReachOfPawns, TheRouteIsCopiedPerListEntry) {
    TStandaloneBoard b;
    Placed(b, "Ka1 kh8 ph7 pa2", 9);
    uint8_t routes[2][kBlackKingRouteBytes] = {};
    EXPECT_EQ(RateBlackKingReachOfPawnsWithRoute(b, Squares({"h7", "a2"}), routes), 0);
    EXPECT_EQ(routes[0][0], Sq("h8")); // start, one step, the pawn
    EXPECT_EQ(KingDistance(routes[0][1], Sq("h7")), 1);
    EXPECT_EQ(routes[0][2], Sq("h7"));
    EXPECT_EQ(routes[1][0], Sq("h8"));
    EXPECT_EQ(routes[1][7], Sq("a2"));
    EXPECT_EQ(KingDistance(routes[1][6], Sq("a2")), 1);
}

TEST(CanKingsStepChangeReach, TheWhiteKingCutsOffTheCorner) {
    TStandaloneBoard b;
    Placed(b, "Ke6 kc8 Pg6 pa5", 9);
    const TChessboard before = b;
    const SquareList23 pawns = Squares({"a5"});
    // The black king on h8 with the white king on f7 cannot get out.
    EXPECT_TRUE(CanKingsStepChangeReach(b, pawns, Sq("h8"), Sq("g7")));
    EXPECT_TRUE(SameRecord(before, b));
    EXPECT_FALSE(CanKingsStepChangeReach(b, pawns, Sq("a8"), Sq("g7")));
    EXPECT_FALSE(CanKingsStepChangeReach(b, pawns, Sq("h8"), Sq("h7"))); // three squares from the king
    EXPECT_FALSE(CanKingsStepChangeReach(b, pawns, 200, Sq("g7")));
    EXPECT_TRUE(SameRecord(before, b));
}

TEST(HasPromotionWithoutPiece, TheGuardingKnightLiftedAndPutBack) {
    TStandaloneBoard b;
    Placed(b, "Ka1 Pb7 nd7 kh8", 5);
    EXPECT_TRUE(HasPromotionWithoutPiece(b, Sq("d7")));
    EXPECT_FALSE(HasPromotionWithoutPiece(b, Sq("h8"))); // a king is never lifted
    // The first of two rooks lifted: slots come back in their order.
    Placed(b, "Ka1 Rc1 Rd1 Pb7 kh8 nd7", 5);
    const TChessboard before = b;
    HasPromotionWithoutPiece(b, Sq("c1"));
    EXPECT_TRUE(SameRecord(before, b));
}

TEST(CanSomePawnPromoteSafely, TheRecordIsPutBack) {
    TStandaloneBoard b;
    TChessboard record;
    std::memset(&record, 0x5A, sizeof record);
    const TChessboard pattern = record;
    Placed(b, "Ka1 Pb7 kh1", 5);
    EXPECT_TRUE(CanSomePawnPromoteSafely(b, record));
    EXPECT_TRUE(SameRecord(pattern, record));
    Placed(b, "Ka1 kh1 pb2", 5);
    EXPECT_FALSE(CanSomePawnPromoteSafely(b, record));
}

TEST(CanKingSidePawnPromote, AfterAKingStepBesideTheSeventhRankPawn) {
    struct Case {
        const char* pieces;
        const char* move;
        bool expected;
    } const cases[] = {
        {"Ke6 Pc7 kh1 rh8", "e6-d7", true},   // the rook alone attacks c8
        {"Kc6 Pc7 kh1 rh8", "c6-d7", false},  // the king stood on the pawn's file
        {"Ke6 Pc7 kh1 rh8 nb5", "e6-d7", false}, // the knight heads for c8 too
        {"Ke6 Pc7 kh1 rh8 bd8", "e6-d7", false}, // the king's own back square is taken
        {"Ke6 Pc7 kh1 rh8 nb8", "e6-d7", false}, // the square beyond is taken
        {"Ke5 Pc7 kh1 rh8", "e5-d6", false},  // the king is not on the seventh rank
        {"Ke6 Pc7 kh1", "e6-d7", false},      // c8 is not attacked at all
        {"Ke6 Pc7 kh1 bc8", "e6-d7", true},   // a black piece on c8 that nothing guards
        {"Ke6 Pc7 kh1 bc8 rh8", "e6-d7", false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        Placed(b, c.pieces, 5);
        TChessboard& child = PlayByHand(b, c.move);
        EXPECT_EQ(CanKingSidePawnPromote(child), c.expected) << c.pieces << " " << c.move;
    }
}

TEST(HasSafeBlackPawnMoveNearKing, APawnBesideTheKing) {
    struct Case {
        const char* pieces;
        bool expected;
    } const cases[] = {
        {"Ka1 kh8 pg7", true},
        {"Ka1 kh8 pg7 Pg6 Pf6 Ph6", true}, // takes f6
        {"Ka1 kh8 pg7 Pg6", false},        // blocked, nothing to take
        {"Ka1 kh8 pd7", false},            // not next to the king
        // h7-h6 leaves the pawn to the bishop, which does not make the move
        // harmless: it still costs White a tempo.
        {"Ka1 Bc1 Ph5 kg8 ph7", true},
        // A pawn move that allows a mate in one is harmless.
        {"Kg6 Ra1 kh8 ph7", false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        Placed(b, c.pieces, 5);
        EXPECT_EQ(HasSafeBlackPawnMoveNearKing(b), c.expected) << c.pieces;
    }
}

TEST(IsRecentlyPromotedBlackPiece, FollowedBackSevenMovesAtMost) {
    // The b-pawn promotes, the queen goes to b5, and then the kings shuffle
    // for a number of plies.
    const char* shuffle[] = {"g1-h1", "h8-g8", "h1-g1", "g8-h8"};
    for (int extra = 0; extra <= 8; ++extra) {
        TStandaloneBoard b;
        Placed(b, "Ke1 kh8 pb2", 41);
        TChessboard* n = &PlayByHand(b, "e1-f1");
        EXPECT_FALSE(IsRecentlyPromotedBlackPiece(b, Sq("b2"))); // the root has no line
        n = &PlayByHand(*n, "b2-b1Q");
        n = &PlayByHand(*n, "f1-g1");
        n = &PlayByHand(*n, "b1-b5");
        for (int i = 0; i < extra; ++i) n = &PlayByHand(*n, shuffle[i % 4]);
        // Promotion, queen move and the plies after it: the promotion is the
        // (extra + 3)th move back.
        EXPECT_EQ(IsRecentlyPromotedBlackPiece(*n, Sq("b5")), extra + 3 <= 7) << extra;
    }
}

TEST(IsRecentlyPromotedBlackPiece, PastTheRootOnlyFromAPlayedPosition) {
    // The queen promoted on b1 and went to b5; the position after that is
    // the root of a solve. Its line is looked at only when the solve starts
    // from a played position.
    for (const bool played : {false, true}) {
        TChessProblem problem;
        problem.m_bFromPlayedPosition = played ? 1 : 0;
        TStandaloneBoard b;
        Placed(b, "Ke1 kh8 pb2", 41);
        b.m_pProblem = &problem;
        TChessboard* n = &PlayByHand(b, "e1-f1");
        n = &PlayByHand(*n, "b2-b1Q");
        n = &PlayByHand(*n, "f1-g1");
        n = &PlayByHand(*n, "b1-b5");
        n->m_nRootPlies = n->m_nPlies;
        EXPECT_EQ(IsRecentlyPromotedBlackPiece(*n, Sq("b5")), played) << played;
    }
}

TEST(IsRecentlyPromotedBlackPiece, APieceThatWasNoPawn) {
    TStandaloneBoard b;
    Placed(b, "Ke1 kh8 qb2", 41);
    TChessboard* n = &PlayByHand(b, "e1-f1");
    n = &PlayByHand(*n, "b2-b1");
    n = &PlayByHand(*n, "f1-g1");
    EXPECT_FALSE(IsRecentlyPromotedBlackPiece(*n, Sq("b1")));
    EXPECT_FALSE(IsRecentlyPromotedBlackPiece(*n, Sq("g1"))); // a white piece
    EXPECT_FALSE(IsRecentlyPromotedBlackPiece(*n, 99));
}

} // namespace

}  // namespace search_analysers_pawns_pawn_patterns_test
