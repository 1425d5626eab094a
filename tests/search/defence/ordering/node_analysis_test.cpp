// What the ordering of Black's replies learns about a defender node before
// it makes any reply.
#include <gtest/gtest.h>

#include "search/defence/ordering/node_analysis.h"
#include "search/defence/test_nodes.h"
#include "support/search_fixture.h"

namespace {

struct TAnalysed {
    TDefenceNodeFacts facts;
    std::string changed; // what the analysis changed on the node
};

// Both analyses on a node with Black to move, `plies` left, the fixture's
// problem and search data, and the flag words given.
TAnalysed Analyse(const std::string& pieces, int plies = 20, uint16_t flags112 = 0, uint16_t extra114 = 0,
                  bool small = false) {
    static TSearchFixture fx;
    TChessboard node = NodeWithPieces(pieces, "a1", "a1", plies);
    node.m_pProblem = &fx.problem;
    node.m_pSearchData = fx.data;
    node.m_nRootPlies = uint16_t(plies);
    node.m_nFlags112 = flags112;
    node.m_nFlags114 |= extra114;
    const TNodeSnapshot before(node);
    TDefenceFrame frame;
    frame.m_pNode = &node;
    frame.m_pSearchData = fx.data;
    TAnalysed out;
    if (small) {
        AnalyseDefenceNode<true>(frame, out.facts);
        AnalyseDefencePass<true>(frame, out.facts);
    } else {
        AnalyseDefenceNode<false>(frame, out.facts);
        AnalyseDefencePass<false>(frame, out.facts);
    }
    out.changed = before.Differences(node);
    return out;
}

TEST(AnalyseDefenceNode, PromotionThreatOfABlackPawn) {
    struct Case {
        const char* pieces;
        int plies;
        const char* expected; // square of the pawn, or "" for none
    } cases[] = {
        // The push to b1 is safe: the white king is two files away.
        {"Kd1 kh8 pb2", 20, "b2"},
        // The white king next to b1 holds it; no capture is open.
        {"Kc2 kh8 pb2", 20, ""},
        // Near the leaves nothing is analysed.
        {"Kd1 kh8 pb2", 6, ""},
        // The push would leave the bishop's diagonal to the king; the capture
        // of the pinner is covered by the rook.
        {"Kh5 Ba1 Ra8 kd4 pb2", 20, ""},
        {"Kh5 Ra8 kd4 pb2", 20, "b2"},
        // The capture of the pinner itself stays on the pin line.
        {"Kh5 Ba1 kd4 pb2", 20, "b2"},
        // The lower of two second-rank pawns is asked first.
        {"Kh5 kh8 pb2 pg2", 20, "b2"},
        // In check from b1, only taking the checker counts.
        {"Kh3 Rb1 kb8 pa2", 20, "a2"},
        // A white rook on a1 and a knight on b1: the push is blocked and the
        // capture of the knight is covered by the rook.
        {"Kh1 Ra1 Nb1 ka8 pa2", 20, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces);
        const TAnalysed a = Analyse(c.pieces, c.plies);
        const uint8_t expected = *c.expected ? uint8_t(Sq(c.expected)) : NO_SQUARE;
        EXPECT_EQ(a.facts.m_chPromotingBlackPawn, expected);
        EXPECT_EQ(a.facts.m_bBlackPromotionThreat, expected != NO_SQUARE);
        EXPECT_EQ(a.changed, "");
    }
}

TEST(AnalyseDefenceNode, DepthFlagsAndTheSmallShape) {
    const TAnalysed leaf = Analyse("Kd1 kh8 pb2 rh5", 6);
    EXPECT_TRUE(leaf.facts.m_bMinimalAnalysis);
    EXPECT_TRUE(leaf.facts.m_bLightAnalysis);
    EXPECT_EQ(leaf.facts.m_nBlackKingFlights, 0);
    const TAnalysed mid = Analyse("Kd1 kh8 pb2 rh5", 12);
    EXPECT_FALSE(mid.facts.m_bMinimalAnalysis);
    EXPECT_TRUE(mid.facts.m_bLightAnalysis);
    EXPECT_EQ(mid.facts.m_nBlackKingFlights, 3);
    const TAnalysed deep = Analyse("Kd1 kh8 pb2 rh5", 20);
    EXPECT_FALSE(deep.facts.m_bLightAnalysis);
    // The small shape keeps nothing for deep nodes.
    const TAnalysed small = Analyse("Kd1 kh8 pb2 rh5", 20, 0, 0, true);
    EXPECT_TRUE(small.facts.m_bMinimalAnalysis && small.facts.m_bLightAnalysis);
    EXPECT_EQ(small.facts.m_chPromotingBlackPawn, NO_SQUARE);
    EXPECT_EQ(small.facts.m_nBlackKingFlights, 0);
    EXPECT_EQ(small.facts.m_chLoneBlackOfficer, NO_SQUARE);
}

TEST(AnalyseDefenceNode, LoneBlackOfficer) {
    // A bishop attacked by the knight and defended by a pawn; undefended and
    // far from its king; a second officer switches the analysis off.
    const TAnalysed defended = Analyse("Ka1 Nf4 kh8 bd5 pe6");
    EXPECT_EQ(defended.facts.m_chLoneBlackOfficer, Sq("d5"));
    EXPECT_EQ(defended.facts.m_nLoneBlackOfficerDanger, 1);
    EXPECT_EQ(Analyse("Ka1 Nf4 kh8 bd5").facts.m_nLoneBlackOfficerDanger, 2);
    // Not attacked: safe, unless the white king stands next to it with no defender near.
    EXPECT_EQ(Analyse("Ka1 Nh1 kh8 bd5").facts.m_nLoneBlackOfficerDanger, 0);
    EXPECT_EQ(Analyse("Ke4 Nh1 kh8 bd5").facts.m_nLoneBlackOfficerDanger, 2);
    const TAnalysed two = Analyse("Ka1 Nf4 kh8 rd5 nc6");
    EXPECT_EQ(two.facts.m_nBlackOfficers, 2);
    EXPECT_EQ(two.facts.m_chLoneBlackOfficer, NO_SQUARE);
    EXPECT_EQ(two.facts.m_nLoneBlackOfficerDanger, 0);
}

TEST(AnalyseDefencePass, BlackKingEdgeValue) {
    struct Case {
        const char* king;
        uint16_t flags112;
        int expected;
    } cases[] = {
        {"kh8", 0, 8},   {"kh7", 0, 4},   {"kf6", 0, -1}, {"kg7", 0, 0},
        {"kh8", 0x2, 20}, {"kh7", 0x2, 12}, {"kh8", 0x8, 3}, {"kh7", 0x8, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.king) + " flags " + std::to_string(c.flags112));
        const TAnalysed a = Analyse(std::string("Ka1 Qb2 ") + c.king, 20, c.flags112);
        EXPECT_EQ(a.facts.m_nBlackKingEdgeValue, c.expected);
    }
}

TEST(AnalyseDefencePass, MaterialEdgeAndTrackedPawn) {
    // A white queen (9) against two rooks and three pawns (13) is no edge for
    // Black (13 < 2 x 9 - 2); against two rooks and six pawns (16) it is.
    EXPECT_FALSE(Analyse("Ka1 Qd1 kh8 rc8 rd8 pa6 pb6 pc6").facts.m_bNoWhiteMaterialEdge);
    EXPECT_TRUE(Analyse("Ka1 Qd1 kh8 rc8 rd8 pa6 pb6 pc6 pf6 pg6 ph6").facts.m_bNoWhiteMaterialEdge);
    EXPECT_TRUE(Analyse("Ka1 Qd1 kh8 rc8 rd8 pa6 pb6 pc6", 20, 0x100).facts.m_bNoWhiteMaterialEdge);
    // The highest white pawn, tracked under bit 0x800 of the second flag word.
    EXPECT_EQ(Analyse("Ka1 Qd1 kh8", 20, 0, 0x800).facts.m_chTrackedPawnSquare, NO_SQUARE);
    EXPECT_EQ(Analyse("Ka1 Qd1 Pa2 Pc5 kh8", 20, 0, 0x800).facts.m_chTrackedPawnSquare, Sq("c5"));
    EXPECT_EQ(Analyse("Ka1 Qd1 Pa2 Pc5 kh8", 20, 0, 0).facts.m_chTrackedPawnSquare, NO_SQUARE);
}

TEST(AnalyseDefencePass, WinningRepliesAgainstWhitesOnlyOfficer) {
    // A rook standing next to the black king is simply taken: no replies listed.
    const TAnalysed taken = Analyse("Kh1 Ra7 kb8");
    EXPECT_EQ(taken.facts.m_nBlackWinningMoves, 0);
    // Qe4+ forks the king on b1 and the rook on h1; a queen that can take
    // the rook at once lists nothing.
    EXPECT_EQ(Analyse("Kb1 Rh1 ka8 qd5").facts.m_nBlackWinningMoves, 0);
    const TAnalysed skewer = Analyse("Kb1 Rh1 ka8 qa4");
    EXPECT_GE(skewer.facts.m_nBlackWinningMoves, 1);
    EXPECT_EQ(skewer.changed, "");
}

} // namespace
