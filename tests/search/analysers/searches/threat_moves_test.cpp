// Threatening White moves, the mating rook capture up a file and the reply
// guard test: quiet mate threats, the file walk's early answers, the board
// put back after the rook placement, and the stop at the first reply onto
// the king's square.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/board/search_data.h"
#include "search/analysers/searches/approach_tests.h"
#include "search/analysers/searches/threat_moves.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_analysers_searches_threat_moves_test {

namespace {

bool Listed(const TMove* list, int n, const TMove& m) {
    for (int i = 0; i < n; ++i)
        if (IsSameMove(list[i], m)) return true;
    return false;
}

TEST(ThreatMoves, QuietMoveListedWhenAPassAllowsMateInOne) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "7k/8/6K1/8/8/8/8/R7 w - - 0 1", 9);
    TMove list[256];
    const int n = ListThreateningWhiteMoves(node, list);
    EXPECT_TRUE(Listed(list, n, Mv("a1", "a2")));   // Ra8# follows a pass
    EXPECT_FALSE(Listed(list, n, Mv("g6", "f6")));  // the king leaves h7 free
    EXPECT_FALSE(Listed(list, n, Mv("a1", "h1")));  // a check that leaves g8
}

TEST(ThreatMoves, RookCaptureOnFileEarlyAnswers) {
    struct Case {
        const char* fen;
        const char* from;
        const char* expected;  // nullptr: 0
    } cases[] = {
        {"4k3/8/8/4p3/8/8/8/R3K3 w - - 0 1", "e1", "e5"},       // the pawn on the king's file
        {"4k3/8/8/4p3/8/8/4P3/R3K3 w - - 0 1", "e1", nullptr},  // a white piece comes first
        {"4k3/8/3p4/4p3/8/8/8/R3K3 w - - 0 1", "e1", nullptr},  // the pawn is defended
        {"7k/8/8/8/3p4/8/8/R3K3 w - - 0 1", "d1", "d4"},        // the rank to the king is free
        {"4k3/8/8/4p3/8/8/8/4K3 w - - 0 1", "e1", nullptr},     // White has no rook
    };
    for (const auto& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        EXPECT_EQ(FindMatingRookCaptureOnFile(node, Sq(c.from)), c.expected ? Sq(c.expected) : 0) << c.fen;
    }
    TStandaloneBoard node;
    SetRootFromFEN(node, "4k3/8/8/4p3/8/8/8/R3K3 w - - 0 1", 9);
    EXPECT_EQ(FindMatingRookCaptureOnFile(node, 64), 0);
}

TEST(ThreatMoves, RookPlacementPutsTheBoardBack) {
    for (const char* fen : {"7k/8/8/8/3p1N2/8/8/R3K3 w - - 0 1", "6k1/5ppp/8/8/p1N5/8/8/R3K3 w - - 0 1",
                            "7k/8/8/8/3p1N2/8/8/R3K3 b - - 0 1"}) {
        TStandaloneBoard node;
        SetRootFromFEN(node, fen, std::strstr(fen, " w ") ? 9 : 8);
        TChessboard before;
        std::memcpy(static_cast<void*>(&before), static_cast<const void*>(&node), sizeof(TChessboard));
        for (int s = 0; s < 8; ++s) FindMatingRookCaptureOnFile(node, s);
        EXPECT_EQ(std::memcmp(static_cast<const void*>(&before), static_cast<const void*>(&node), sizeof(TChessboard)), 0)
            << fen;
    }
}

TEST(ThreatMoves, GuardTestStopsAtTheFirstReplyOntoTheKingSquare) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "r6k/p7/8/8/8/8/8/K7 b - - 0 1", 8);
    EXPECT_TRUE(CanBlackReplyGuardSquare(node, Sq("e1"), 255));   // Re8 guards e1
    EXPECT_FALSE(CanBlackReplyGuardSquare(node, Sq("e1"), Sq("a6")));  // a7-a6 comes first
    EXPECT_FALSE(CanBlackReplyGuardSquare(node, 255, 255));
}

TEST(ThreatMoves, PassAndFindMateInOneStoresTheMatingMove) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "7k/8/6K1/8/8/8/8/R7 b - - 0 1", 8);
    EXPECT_EQ(PassAndFindMateInOneMove(node), 1);
    EXPECT_EQ(node.m_pSearchData->m_MatingMove.to, Sq("a8"));
    TStandaloneBoard checked;
    SetRootFromFEN(checked, "R6k/8/6K1/8/8/8/8/8 b - - 0 1", 8);
    EXPECT_EQ(PassAndFindMateInOneMove(checked), 0);
}

TEST(ThreatMoves, CollectLeavesOutTheExcludedPiece) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "r6k/8/8/8/8/8/8/K7 b - - 0 1", 8);
    TMove out[16 * 32];
    EXPECT_GT(CollectBlackMovesTowardSquare(node, 4, 0, out, 255), 0);
    EXPECT_EQ(CollectBlackMovesTowardSquare(node, 4, 0, out, Sq("a8")), 0);
}

TEST(ThreatMoves, BlackApproachesASquareOnlyWithoutAllowingMate) {
    // ...Re5 or ...Ra8 attack the knight on a5 without allowing a mate in one;
    // with the rook gone no black man can head for a5.
    struct Case {
        const char* fen;
        bool safe;
    };
    const Case cases[] = {
        {"4r1k1/5ppp/8/N7/8/8/8/3R2K1 b - - 0 1", true},
        {"4r1k1/5ppp/8/N7/8/8/8/3R2K1 w - - 0 1", true}, // White passes first
        {"6k1/5ppp/8/N7/8/8/8/3R2K1 b - - 0 1", false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, c.fen[std::strlen(c.fen) - 9] == 'w' ? 9 : 10);
        EXPECT_EQ(CanBlackAvoidMateInOne(node, Sq("a5")), c.safe) << c.fen;
    }
}

TEST(ThreatMoves, SupportedBlackPawnNearPromotion) {
    struct Case {
        const char* fen;
        int file;
        bool supported;
    };
    const Case cases[] = {
        // a2 is the first pawn; b3 stands beside c1, which the bishop on e3 reaches.
        {"k7/8/8/8/8/1p2b3/p7/7K w - - 0 1", 3, true},
        {"k7/8/8/8/8/1p2b3/p7/7K w - - 0 1", 0, true}, // a2 passed over: b3 is next
        {"k7/8/8/8/8/1p6/p7/7K w - - 0 1", 3, false},  // nothing takes on a1 or c1
        {"k7/8/8/8/1p2b3/8/p7/7K w - - 0 1", 3, false}, // no pawn on the third rank
        {"k7/8/8/p7/8/1p2b3/8/7K w - - 0 1", 1, false}, // b3 passed over: a5 is too far up
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        EXPECT_EQ(CanBlackPawnBeTakenNearPromotion(node, c.file), c.supported) << c.fen << " file " << c.file;
    }
}

TEST(FindMatingRookCaptureOnFile, APawnHeldBackByBlacksPawnsIsLeftAlone) {
    struct Case {
        const char* pieces;
        bool covered;
    } cases[] = {
        // (b): the c3 pawn, defended by the b4 pawn, covers d5.
        {"Kh1 kh8 pd5 pc3 pb4", true},
        // (b): c3 undefended, but the pawn after the lowest (f3) is on the third rank.
        {"Kh1 kh8 pd5 pc3 pf3", true},
        // c3 undefended and the next pawn (d5) above the third rank: not covered.
        {"Kh1 kh8 pd5 pc3", false},
        // A white piece in front of the c3 pawn.
        {"Kh1 kh8 pd5 pc3 pb4 Nc2", false},
        // (a): another black pawn about to promote.
        {"Kh1 kh8 pd5 pa2", true},
        // (c): a piece between the pawn and the king's file, and a black
        // bishop that takes on b1 beside the third-rank pawn on a3.
        {"Kh1 kh8 pd5 Nf5 pa3 be4", true},
        // (c) without the bishop: nothing takes on b1.
        {"Kh1 kh8 pd5 Nf5 pa3", false},
    };
    // A rook below on the file; where the pawn is held back, a rook on d5
    // would not mate either.
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, std::string(c.pieces) + " Rd1");
        b.m_nPlies = 9;
        EXPECT_EQ(FindMatingRookCaptureOnFile(b, Sq("d1")), c.covered ? 0 : Sq("d5")) << c.pieces;
    }
}

TEST(CanBlackAvoidMateInOne, AMoveTowardsTheSquareThatSurvives) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("6k1/5ppp/8/8/8/8/8/K3R3 w - - 0 1", 9, 1);
    TChessboard& node = f.Play(root, "a1b1");
    // Kf8 heads for e8 and White has no mate in one after it.
    EXPECT_TRUE(CanBlackAvoidMateInOne(node, Sq("e8")));
    // On White's ply White passes first.
    EXPECT_TRUE(CanBlackAvoidMateInOne(root, Sq("e8")));
    EXPECT_FALSE(CanBlackAvoidMateInOne(node, -1));
}

TEST(CanBlackPawnBeTakenNearPromotion, LowPawnBesideACoveredFirstRankSquare) {
    struct Case {
        const char* pieces;
        int file;
        bool expected;
    } cases[] = {
        {"Kh8 kd5 pb3 rh1", 5, true},      // b3 beside a1, which the rook covers
        {"Kh8 kd5 pb3", 5, false},         // nothing covers a1 or c1
        {"Kh8 kd5 pb5 rh1", 5, false},     // the lowest pawn is too high
        {"Kh8 kd5 pb3 pc6 rh1", 1, false}, // the lowest stands on the file: c6 decides
        {"Kh8 kd5 pb3 pc6 rh1", 5, true},
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(CanBlackPawnBeTakenNearPromotion(b, c.file), c.expected) << c.pieces << " " << c.file;
    }
}

} // namespace

}  // namespace search_analysers_searches_threat_moves_test
