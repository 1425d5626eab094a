// What the ordering of Black's replies learns about a defender node before
// it makes any reply.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "search/defence/attack_reach.h"
#include "search/defence/material_counters.h"
#include "search/defence/ordering/node_analysis.h"
#include "support/node_snapshot.h"
#include "search/defence/test_nodes.h"
#include "support/board_builder.h"
#include "support/reference_attacks.h"
#include "support/search_fixture.h"

namespace search_defence_ordering_node_analysis_test {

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

// A defender node with `plies` left: the root one ply above, White's move played.
struct TSetupNode {
    TSearchFixture f;
    TChessboard* node;
    TSetupNode(const std::string& fen, const std::string& whiteMove, uint16_t plies, uint32_t heuristics = 0,
               uint8_t stage = 0) {
        node = &f.Play(f.SetRoot(fen, uint16_t(plies + 1), stage, heuristics), whiteMove);
    }
};

template <bool bSmall> void Entry(TChessboard& node, TDefenceNodeFacts& facts) {
    TDefenceFrame frame;
    frame.m_pNode = &node;
    frame.m_pSearchData = node.m_pSearchData;
    AnalyseDefenceNode<bSmall>(frame, facts);
}

template <bool bSmall> void Pass(TChessboard& node, TDefenceNodeFacts& facts) {
    TDefenceFrame frame;
    frame.m_pNode = &node;
    frame.m_pSearchData = node.m_pSearchData;
    AnalyseDefencePass<bSmall>(frame, facts);
}

TEST(DefenceNodeFacts, LoneBlackOfficerDanger) {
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

TEST(DefenceNodeFacts, BlackKingEdgeWeight) {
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
        EXPECT_EQ(BlackKingEdgeValue(b), c.weight) << c.king << " " << c.flags112;
    }
}

TEST(DefenceNodeFacts, BlackMaterialSuperiority) {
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
        EXPECT_EQ(HasNoWhiteMaterialEdge(b), c.superior) << c.pieces;
    }
}

TEST(DefenceNodeFacts, ShallowOrNestedFlags) {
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
        TDefenceNodeFacts large, small;
        Entry<false>(*s.node, large);
        Entry<true>(*s.node, small);
        EXPECT_EQ(large.m_bMinimalAnalysis, c.flag8) << c.plies;
        EXPECT_EQ(large.m_bLightAnalysis, c.flag14) << c.plies;
        // The small shape of the short mate tests never looks at plies or nestings.
        EXPECT_TRUE(small.m_bMinimalAnalysis);
        EXPECT_TRUE(small.m_bLightAnalysis);
        s.f.data->m_nShortMateNesting = s.f.data->m_nOrderingNesting = 0;
    }
}

TEST(DefenceNodeFacts, PromotingBlackPawnOnlyAwayFromTheLeaves) {
    // The b-pawn promotes next move and White cannot take on b1.
    for (uint16_t plies : {6, 10}) {
        TSetupNode s("7k/8/8/8/8/8/1p6/7K w - - 0 1", "h1h2", plies);
        const TNodeSnapshot before(*s.node);
        TDefenceNodeFacts large, small;
        Entry<false>(*s.node, large);
        Entry<true>(*s.node, small);
        EXPECT_EQ(large.m_chPromotingBlackPawn, plies >= 8 ? Sq("b2") : NO_SQUARE) << plies;
        EXPECT_EQ(large.m_bBlackPromotionThreat, plies >= 8) << plies;
        EXPECT_EQ(small.m_chPromotingBlackPawn, NO_SQUARE);
        EXPECT_FALSE(small.m_bBlackPromotionThreat);
        EXPECT_EQ(before.Differences(*s.node), "");
    }
}

TEST(DefenceNodeFacts, OfficerCountsAndTheSingleWhiteOfficer) {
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
        TDefenceNodeFacts f;
        Entry<true>(*s.node, f);
        EXPECT_EQ(f.m_nWhiteOfficers, c.white) << c.fen;
        EXPECT_EQ(f.m_nBlackOfficers, c.black) << c.fen;
        EXPECT_EQ(f.m_bLightWhiteMaterial, c.single) << c.fen;
        // The small shape has no race lists.
        EXPECT_FALSE(f.m_bPawnEndgameFocus);
        EXPECT_EQ(f.m_aRunningBlackPawns.Count() + f.m_aOtherBlackPawns.Count(), 0);
    }
}

TEST(DefenceNodeFacts, PawnRacesAgainstASingleOfficer) {
    // A black pawn running against a lone knight far away.
    const char* fen = "7k/8/8/8/p7/8/8/6NK w - - 0 1";
    TSetupNode deep(fen, "h1h2", 20);
    TDefenceNodeFacts f;
    Entry<false>(*deep.node, f);
    EXPECT_TRUE(f.m_bRaceClassified);
    EXPECT_TRUE(f.m_aRunningBlackPawns.Contains(uint8_t(Sq("a4"))));
    EXPECT_TRUE(f.m_bPawnEndgameFocus);
    // Near the leaves, and in the forced-mate search, no race analysis.
    TSetupNode shallow(fen, "h1h2", 6);
    Entry<false>(*shallow.node, f);
    EXPECT_EQ(f.m_aRunningBlackPawns.Count() + f.m_aOtherBlackPawns.Count(), 0);
    EXPECT_FALSE(f.m_bPawnEndgameFocus);
    TSetupNode forced(fen, "h1h2", 20, SH_FINDFORCEDMATE);
    Entry<false>(*forced.node, f);
    EXPECT_EQ(f.m_aRunningBlackPawns.Count() + f.m_aOtherBlackPawns.Count(), 0);
}

TEST(DefenceNodeFacts, FlightsCountWithTheKingLifted) {
    // The rook checks along the rank: f8 is no flight although the king
    // itself stands between it and the rook.
    TSetupNode s("4k3/8/8/8/8/8/8/R6K w - - 0 1", "a1a8", 20);
    TDefenceNodeFacts f;
    Entry<false>(*s.node, f);
    Pass<false>(*s.node, f);
    EXPECT_EQ(f.m_nBlackKingFlights, 3); // d7, e7, f7
    EXPECT_EQ(s.node->m_aBoard[Sq("e8")], BK);
    EXPECT_EQ(f.m_nWhiteLinePieces, 1);
    EXPECT_EQ(f.m_aBlackKingLineCache[0], 255);
    EXPECT_EQ(f.m_aWhiteKingLineCache[63], 255);
}

TEST(DefenceNodeFacts, KeyRepliesWinWhitesOnlyOfficer) {
    // After Rc1, Ne2+ forks the king and the rook.
    TDefenceNodeFacts f;
    TSetupNode s("7k/8/8/8/3n4/8/8/1R4K1 w - - 0 1", "b1c1", 20);
    const TNodeSnapshot snap(*s.node);
    Entry<false>(*s.node, f);
    Pass<false>(*s.node, f);
    EXPECT_TRUE(IsBlackWinningMove(f, MoveFromUci("d4e2"))) << int(f.m_nBlackWinningMoves);
    EXPECT_FALSE(IsBlackWinningMove(f, MoveFromUci("h8g8")));
    EXPECT_EQ(snap.Differences(*s.node), "");
    // Black can take the rook at once: no key replies; nor near the leaves.
    TSetupNode take("7k/8/8/8/3n4/8/8/1R4K1 w - - 0 1", "b1b3", 20);
    Entry<false>(*take.node, f);
    Pass<false>(*take.node, f);
    EXPECT_EQ(f.m_nBlackWinningMoves, 0);
    TSetupNode shallow("7k/8/8/8/3n4/8/8/1R4K1 w - - 0 1", "b1c1", 12);
    Entry<false>(*shallow.node, f);
    Pass<false>(*shallow.node, f);
    EXPECT_EQ(f.m_nBlackWinningMoves, 0);
}

TEST(DefenceNodeFacts, ReferenceWhitePawn) {
    TSetupNode s("7k/8/8/6P1/8/8/P7/K7 w - - 0 1", "a1b1", 20);
    TDefenceNodeFacts f;
    s.node->m_nFlags114 |= 0x800;
    Pass<true>(*s.node, f);
    EXPECT_EQ(f.m_chTrackedPawnSquare, Sq("g5"));
    EXPECT_EQ(f.m_chTrackedPawnFile, 6);
    EXPECT_EQ(f.m_chTrackedPawnRank, 4);
    EXPECT_EQ(f.m_nTrackedPawnDistance, int8_t(BlackKingDistanceScore(*s.node, 6, 4)));
    // Without a white pawn the scan's 0xFF stands for file 7, rank -1.
    TSetupNode none("7k/8/8/8/8/8/8/KN6 w - - 0 1", "a1a2", 20);
    none.node->m_nFlags114 |= 0x800;
    Pass<true>(*none.node, f);
    EXPECT_EQ(f.m_chTrackedPawnSquare, NO_SQUARE);
    EXPECT_EQ(f.m_chTrackedPawnFile, 7);
    EXPECT_EQ(f.m_chTrackedPawnRank, -1);
    // Not asked for: nothing looked up.
    none.node->m_nFlags114 &= uint16_t(~0x800);
    Pass<true>(*none.node, f);
    EXPECT_EQ(f.m_chTrackedPawnSquare, NO_SQUARE);
    EXPECT_EQ(f.m_chTrackedPawnRank, -1);
}

TEST(DefenceNodeFacts, DiagonalKeySquareFollowsTheRootPiece) {
    struct Case {
        const char* fen;
        const char* move;
        int expected;
    } cases[] = {
        {"7k/8/8/8/8/2N5/8/4K3 w - - 0 1", "e1d1", Sq("c3")},
        {"7k/8/8/8/8/2N5/8/4K3 w - - 0 1", "c3e4", NO_SQUARE},  // the piece left the diagonal
        {"6k1/8/8/8/8/2N5/8/4K3 w - - 0 1", "e1d1", NO_SQUARE}, // the king is off its diagonal
    };
    for (const Case& c : cases) {
        TSetupNode s(c.fen, c.move, 20, SH_DONTLEAVEMAINDIAGONAL);
        s.f.data->m_nMainDiagonalSquare = uint8_t(Sq("c3"));
        TDefenceNodeFacts f;
        Pass<true>(*s.node, f);
        EXPECT_EQ(f.m_chMainDiagonalSquare, c.expected) << c.fen << " " << c.move;
    }
}

// The pass's white minor lines hold every landing square of a quiet rook
// reply from which the undefended-minor walk can answer yes on the child: on
// random boards the rook is put on each empty square of a board built anew,
// and off the lines the walk answers no. Without complete slots
// the lines hold every square.
TEST(DefenceNodeFacts, WhiteMinorLinesHoldEveryAnsweringSquare) {
    TSearchFixture fx;
    std::mt19937 rng(4711);
    int answers = 0, skipped = 0, incomplete = 0;
    for (int n = 0; n < 1500; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 2 + n % 12, 1 + n % 5);
        const int rook = int(rng() % 64);
        if (squares[rook]) continue;
        squares[rook] = BR;
        TChessboard node = NodeWithPieces("Ke1 ke8", "a1", "a1", 10);
        PlaceSquares(node, squares);
        node.m_pProblem = &fx.problem;
        node.m_pSearchData = fx.data;
        TDefenceNodeFacts facts;
        facts.m_bMinimalAnalysis = facts.m_bLightAnalysis = true;
        Pass<true>(node, facts);
        if (!node.m_bSlotsComplete) {
            ASSERT_EQ(facts.m_nWhiteMinorLines, ~uint64_t(0)) << n;
            ++incomplete;
            continue;
        }
        for (int to = 0; to < 64; ++to) {
            if (squares[to]) continue;
            uint8_t after[64];
            std::memcpy(after, squares, sizeof after);
            after[to] = BR;
            after[rook] = 0;
            TChessboard child = node;
            PlaceSquares(child, after);
            const bool found = HasUndefendedWhiteMinorOnLines(child, to, board_geometry::OccupiedSquares(child.m_aBoard));
            answers += found;
            if ((facts.m_nWhiteMinorLines >> to) & 1) continue;
            ++skipped;
            ASSERT_FALSE(found) << n << " " << to;
        }
    }
    EXPECT_GT(answers, 200);
    EXPECT_GT(skipped, 1000);
    EXPECT_GT(incomplete, 0);
}

} // namespace

}  // namespace search_defence_ordering_node_analysis_test
