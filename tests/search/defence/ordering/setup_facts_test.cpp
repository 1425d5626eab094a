// The facts the ordering of Black's replies gathers about the defender node
// before it scores the replies.
#include <gtest/gtest.h>

#include <string>

#include "chess/board/heuristic_bits.h"
#include "search/defence/material_counters.h"
#include "search/defence/ordering/setup_facts.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"
#include "../test_nodes.h"

namespace {

// A defender node with `plies` left: the root one ply above, White's move played.
struct TSetupNode {
    TSearchFixture f;
    TChessboard* node;
    TSetupNode(const std::string& fen, const std::string& whiteMove, uint16_t plies, uint32_t heuristics = 0,
               uint8_t stage = 0) {
        node = &f.Play(f.SetRoot(fen, uint16_t(plies + 1), stage, heuristics), whiteMove);
    }
};

TEST(DefenceSetupFacts, LoneBlackOfficerDanger) {
    struct Case {
        const char* pieces;
        const char* square;
        int danger;
    } cases[] = {
        {"Ke1 Nc3 kh8 bd5 pe6", "d5", 1}, // attacked, defended by a pawn
        {"Ke1 Nc3 kh8 bd5", "d5", 2},     // attacked, undefended, king far
        {"Ke1 Nc3 ke5 bd5", "d5", 1},     // attacked, undefended, its king next to it
        {"Ke1 Nc2 kh8 bd5", "d5", 0},     // not attacked
        {"Kd4 Pa2 kh8 bd5", "d5", 2},     // only the white king reaches it, nothing guards it
        {"Kd4 Pa2 ke6 bd5", "d5", 0},     // the same with its king beside it
        {"Ke1 Nc3 kh8 rd5 pa7", "d5", 2}, // a rook
    };
    for (const Case& c : cases) {
        TChessboard b = NodeWithPieces(c.pieces, "a1", "a1", 20);
        const TNodeSnapshot before(b);
        uint8_t square = 0;
        EXPECT_EQ(AssessLoneBlackOfficer(b, square), c.danger) << c.pieces;
        EXPECT_EQ(square, Sq(c.square)) << c.pieces;
        EXPECT_EQ(before.Differences(b), "") << c.pieces;
    }
    // Two officers: no lone officer.
    TChessboard b = NodeWithPieces("Ke1 Nc3 kh8 rd5 nb8", "a1", "a1", 20);
    uint8_t square = 0;
    EXPECT_EQ(AssessLoneBlackOfficer(b, square), 0);
    EXPECT_EQ(square, NO_SQUARE);
}

TEST(DefenceSetupFacts, BlackKingEdgeWeight) {
    struct Case {
        const char* king;
        uint16_t flags112;
        int weight;
    } cases[] = {
        {"kh8", 0, 8}, {"kh7", 0, 4}, {"kc3", 0, -1}, {"kb4", 0, 0}, {"kd4", 0, -2},
        {"ka1", 0x8, 3}, {"ka4", 0x8, 1}, {"ka1", 0x2, 20}, {"ke8", 0x2, 12}, {"ke8", 0xA, 1},
    };
    for (const Case& c : cases) {
        TChessboard b = NodeWithPieces(std::string("Kf2 ") + c.king);
        b.m_nFlags112 = c.flags112;
        EXPECT_EQ(BlackKingEdgeWeight(b), c.weight) << c.king << " " << c.flags112;
    }
}

TEST(DefenceSetupFacts, BlackMaterialSuperiority) {
    struct Case {
        const char* pieces;
        uint16_t flags112;
        bool superior;
    } cases[] = {
        {"Kh1 Qd1 Pa2 kh8 ra8 rb8 pa7", 0, false}, // 11 < 2 x 10 - 2
        {"Kh1 Qd1 Pa2 kh8 ra8 rb8 pa7", 0x100, true},
        {"Kh1 Qd1 Pa2 kh8 qc8 ra8 rb8 pa7", 0, true}, // 20 >= 18
        {"Kh1 Pa2 kh8", 0, true},                     // 0 >= 0
    };
    for (const Case& c : cases) {
        TChessboard b = NodeWithPieces(c.pieces);
        b.m_nFlags112 = c.flags112;
        EXPECT_EQ(HasBlackMaterialSuperiority(b), c.superior) << c.pieces;
    }
}

TEST(DefenceSetupFacts, ShallowOrNestedFlags) {
    struct Case {
        uint16_t plies;
        uint8_t probeNesting, orderingNesting;
        bool flag8, flag14;
    } cases[] = {
        {6, 0, 0, true, true},   {8, 0, 0, false, true},  {12, 0, 0, false, true}, {14, 0, 0, false, false},
        {20, 1, 0, true, true},  {20, 0, 1, true, true},
    };
    for (const Case& c : cases) {
        TSetupNode s("4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "e1d1", c.plies);
        s.f.data->m_nShortMateNesting = c.probeNesting;
        s.f.data->m_nOrderingNesting = c.orderingNesting;
        TDefenceSetupFacts large, small;
        ComputeDefenceEntryFacts<false>(*s.node, large);
        ComputeDefenceEntryFacts<true>(*s.node, small);
        EXPECT_EQ(large.m_bShallowOrNested8, c.flag8) << c.plies;
        EXPECT_EQ(large.m_bShallowOrNested14, c.flag14) << c.plies;
        EXPECT_EQ(large.m_nProbeNestingAtEntry, c.probeNesting);
        EXPECT_FALSE(small.m_bShallowOrNested8);
        EXPECT_FALSE(small.m_bShallowOrNested14);
        s.f.data->m_nShortMateNesting = s.f.data->m_nOrderingNesting = 0;
    }
}

TEST(DefenceSetupFacts, PromotingBlackPawnOnlyAwayFromTheLeaves) {
    // The b-pawn promotes next move and White cannot take on b1.
    for (uint16_t plies : {6, 10}) {
        TSetupNode s("7k/8/8/8/8/8/1p6/7K w - - 0 1", "h1h2", plies);
        const TNodeSnapshot before(*s.node);
        TDefenceSetupFacts large, small;
        ComputeDefenceEntryFacts<false>(*s.node, large);
        ComputeDefenceEntryFacts<true>(*s.node, small);
        EXPECT_EQ(large.m_chPromotingBlackPawn, plies >= 8 ? Sq("b2") : NO_SQUARE) << plies;
        EXPECT_EQ(large.m_bBlackPromotionThreat, plies >= 8) << plies;
        EXPECT_EQ(small.m_chPromotingBlackPawn, NO_SQUARE);
        EXPECT_FALSE(small.m_bBlackPromotionThreat);
        EXPECT_EQ(before.Differences(*s.node), "");
    }
}

TEST(DefenceSetupFacts, OfficerCountsAndTheSingleWhiteOfficer) {
    struct Case {
        const char* fen;
        uint32_t heuristics;
        int white, black;
        bool single;
    } cases[] = {
        {"r3k3/8/8/8/8/8/8/Q3K3 w - - 0 1", 0, 1, 1, true},
        {"r3k3/8/8/8/8/8/8/1BN1K3 w - - 0 1", 0, 2, 1, true},
        {"r3k3/8/8/8/8/8/8/1BR1K3 w - - 0 1", 0, 2, 1, false},
        // The edge heuristic counts Black's pawns on the first three ranks.
        {"r3k3/8/8/8/8/p7/1p5p/1BR1K3 w - - 0 1", SH_KEEPKINGONTHEEDGE, 2, 1, true},
        {"r3k3/8/8/8/8/p7/1p5p/1BR1K3 w - - 0 1", 0, 2, 1, false},
        {"4k3/8/8/8/8/p7/1p5p/1BR1K3 w - - 0 1", SH_KEEPKINGONTHEEDGE, 2, 0, false},
    };
    for (const Case& c : cases) {
        TSetupNode s(c.fen, "e1f2", 20, c.heuristics);
        TDefenceSetupFacts f;
        ComputeDefenceEntryFacts<true>(*s.node, f);
        EXPECT_EQ(f.m_nWhiteOfficers, c.white) << c.fen;
        EXPECT_EQ(f.m_nBlackOfficers, c.black) << c.fen;
        EXPECT_EQ(f.m_bSingleWhiteOfficer, c.single) << c.fen;
        // The small shape has no race lists.
        EXPECT_FALSE(f.m_bPawnRaceRelevant);
        EXPECT_EQ(f.m_RunawayBlackPawns.Count() + f.m_OtherBlackPawns.Count(), 0);
    }
}

TEST(DefenceSetupFacts, PawnRacesAgainstASingleOfficer) {
    // A black pawn running against a lone knight far away.
    const char* fen = "7k/8/8/8/p7/8/8/6NK w - - 0 1";
    TSetupNode deep(fen, "h1h2", 20);
    TDefenceSetupFacts f;
    ComputeDefenceEntryFacts<false>(*deep.node, f);
    EXPECT_TRUE(f.m_bFewWhitePiecesRace);
    EXPECT_TRUE(f.m_RunawayBlackPawns.Contains(uint8_t(Sq("a4"))));
    EXPECT_TRUE(f.m_bPawnRaceRelevant);
    // Near the leaves, and in the forced-mate search, no race analysis.
    TSetupNode shallow(fen, "h1h2", 6);
    ComputeDefenceEntryFacts<false>(*shallow.node, f);
    EXPECT_EQ(f.m_RunawayBlackPawns.Count() + f.m_OtherBlackPawns.Count(), 0);
    EXPECT_FALSE(f.m_bPawnRaceRelevant);
    TSetupNode forced(fen, "h1h2", 20, SH_FINDFORCEDMATE);
    ComputeDefenceEntryFacts<false>(*forced.node, f);
    EXPECT_EQ(f.m_RunawayBlackPawns.Count() + f.m_OtherBlackPawns.Count(), 0);
}

TEST(DefenceSetupFacts, FlightsCountWithTheKingLifted) {
    // The rook checks along the rank: f8 is no flight although the king
    // itself stands between it and the rook.
    TSetupNode s("4k3/8/8/8/8/8/8/R6K w - - 0 1", "a1a8", 20);
    TDefenceSetupFacts f;
    ComputeDefenceEntryFacts<false>(*s.node, f);
    ComputeDefencePassFacts<false>(*s.node, f);
    EXPECT_EQ(f.m_nBlackKingFlights, 3); // d7, e7, f7
    EXPECT_EQ(s.node->m_aBoard[Sq("e8")], BK);
    EXPECT_EQ(f.m_nWhiteLinePieces, 1);
    EXPECT_EQ(f.m_aFirstSquareCache[0], -1);
    EXPECT_EQ(f.m_aSecondSquareCache[63], -1);
}

TEST(DefenceSetupFacts, KeyRepliesWinWhitesOnlyOfficer) {
    // After Rc1, Ne2+ forks the king and the rook.
    TDefenceSetupFacts f;
    TSetupNode s("7k/8/8/8/3n4/8/8/1R4K1 w - - 0 1", "b1c1", 20);
    const TNodeSnapshot snap(*s.node);
    ComputeDefenceEntryFacts<false>(*s.node, f);
    ComputeDefencePassFacts<false>(*s.node, f);
    EXPECT_TRUE(IsKeyReply(f, MoveFromUci("d4e2"))) << int(f.m_nKeyReplies);
    EXPECT_FALSE(IsKeyReply(f, MoveFromUci("h8g8")));
    EXPECT_EQ(snap.Differences(*s.node), "");
    // Black can take the rook at once: no key replies; nor near the leaves.
    TSetupNode take("7k/8/8/8/3n4/8/8/1R4K1 w - - 0 1", "b1b3", 20);
    ComputeDefenceEntryFacts<false>(*take.node, f);
    ComputeDefencePassFacts<false>(*take.node, f);
    EXPECT_EQ(f.m_nKeyReplies, 0);
    TSetupNode shallow("7k/8/8/8/3n4/8/8/1R4K1 w - - 0 1", "b1c1", 12);
    ComputeDefenceEntryFacts<false>(*shallow.node, f);
    ComputeDefencePassFacts<false>(*shallow.node, f);
    EXPECT_EQ(f.m_nKeyReplies, 0);
}

TEST(DefenceSetupFacts, ReferenceWhitePawn) {
    TSetupNode s("7k/8/8/6P1/8/8/P7/K7 w - - 0 1", "a1b1", 20);
    TDefenceSetupFacts f;
    s.node->m_nFlags114 |= 0x800;
    ComputeDefencePassFacts<true>(*s.node, f);
    EXPECT_EQ(f.m_chReferenceWhitePawn, Sq("g5"));
    EXPECT_EQ(f.m_chReferenceWhitePawnFile, 6);
    EXPECT_EQ(f.m_chReferenceWhitePawnRank, 4);
    EXPECT_EQ(f.m_nReferenceWhitePawnScore, BlackKingDistanceScore(*s.node, 6, 4));
    // Without a white pawn the scan's 0xFF stands for file 7, rank -1.
    TSetupNode none("7k/8/8/8/8/8/8/KN6 w - - 0 1", "a1a2", 20);
    none.node->m_nFlags114 |= 0x800;
    ComputeDefencePassFacts<true>(*none.node, f);
    EXPECT_EQ(f.m_chReferenceWhitePawn, NO_SQUARE);
    EXPECT_EQ(f.m_chReferenceWhitePawnFile, 7);
    EXPECT_EQ(f.m_chReferenceWhitePawnRank, -1);
    // Not asked for: nothing looked up.
    none.node->m_nFlags114 &= uint16_t(~0x800);
    ComputeDefencePassFacts<true>(*none.node, f);
    EXPECT_EQ(f.m_chReferenceWhitePawn, NO_SQUARE);
    EXPECT_EQ(f.m_chReferenceWhitePawnRank, -1);
}

TEST(DefenceSetupFacts, DiagonalKeySquareFollowsTheRootPiece) {
    struct Case {
        const char* fen;
        const char* move;
        int expected;
    } cases[] = {
        {"7k/8/8/8/8/2N5/8/4K3 w - - 0 1", "e1d1", Sq("c3")},
        {"7k/8/8/8/8/2N5/8/4K3 w - - 0 1", "c3e4", -1},  // the piece left the diagonal
        {"6k1/8/8/8/8/2N5/8/4K3 w - - 0 1", "e1d1", -1}, // the king is off its diagonal
    };
    for (const Case& c : cases) {
        TSetupNode s(c.fen, c.move, 20, SH_DONTLEAVEMAINDIAGONAL);
        s.f.data->m_nMainDiagonalSquare = uint8_t(Sq("c3"));
        TDefenceSetupFacts f;
        ComputeDefencePassFacts<true>(*s.node, f);
        EXPECT_EQ(f.m_chDiagonalKeySquare, c.expected) << c.fen << " " << c.move;
    }
}

} // namespace
