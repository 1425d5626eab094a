// The endgame pass's second group of facts: the lone black piece White may go
// for, the check on the white king and the hanging white piece, the kings'
// distances, the ply gates of the short searches and walks, the material won
// after a queen promotion, the lone queen's technique and the loose pawn.
#include <gtest/gtest.h>

#include <string>

#include "chess/board/heuristic_bits.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_endgame_endgame_pass_facts2_test {

namespace {

struct TFactsRun {
    TSearchFixture f;
    WhiteMoveSortFacts facts;
    TEndgamePathFacts e;
    TEndgamePassFacts p;

    TFactsRun() {
        e.aBlackPawnsPassing.Clear();
        e.aBlackPawnsFailing.Clear();
    }
    TChessboard& Root(const std::string& fen, uint16_t plies) {
        TChessboard& node = f.SetRoot(fen, plies);
        CountPieces(node);
        return node;
    }
    void CountPieces(const TChessboard& node) {
        const uint8_t* c = node.m_aPieceCounts;
        facts.nWhitePieces = uint8_t(c[CNT_WQ] + c[CNT_WR] + c[CNT_WB] + c[CNT_WN]);
        facts.nBlackPieces = uint8_t(c[CNT_BQ] + c[CNT_BR] + c[CNT_BB] + c[CNT_BN]);
    }
    void Collect(TChessboard& node) {
        CountPieces(node);
        CollectEndgamePassFacts2(node, nullptr, 0, facts, e, p);
    }
};

TEST(EndgamePassFacts2, LoneBlackPieceAwayFromItsKing) {
    struct Case {
        const char* what;
        const char* fen;
        bool rule;
        const char* square; // "" when the facts are not computed
        int distance;
        bool blackAttacked, whiteAttacked;
    } cases[] = {
        {"rook next to its king", "8/8/8/8/8/3k4/3r4/3QK3 w - - 0 1", false, "d2", 1, false, false},
        {"knight far and loose", "k7/8/8/8/8/8/6n1/K6Q w - - 0 1", true, "g2", 6, false, true},
        {"rook far but defended", "k7/8/8/8/8/5p2/6r1/K6Q w - - 0 1", false, "g2", 6, true, false},
        {"white pawn on the board", "k7/8/8/8/8/8/P5n1/K6Q w - - 0 1", false, "", 0, false, false},
        {"cornered king with a man beside it", "kn6/8/8/8/8/8/7Q/K7 w - - 0 1", false, "", 0, false, false},
    };
    for (const Case& c : cases) {
        TFactsRun run;
        TChessboard& node = run.Root(c.fen, 9);
        run.Collect(node);
        EXPECT_EQ(run.p.bGuardSquareRule, c.rule) << c.what;
        if (!*c.square) {
            EXPECT_EQ(run.p.chGuardSquare, 0xFF) << c.what;
            continue;
        }
        EXPECT_EQ(run.p.chGuardSquare, Sq(c.square)) << c.what;
        EXPECT_EQ(run.p.chGuardSquareFile, FileOf(Sq(c.square))) << c.what;
        EXPECT_EQ(run.p.chGuardSquareRank, RankOf(Sq(c.square))) << c.what;
        EXPECT_EQ(run.p.nGuardSquareDistance, c.distance) << c.what;
        if (c.distance >= 2) {
            EXPECT_EQ(run.p.bGuardSquareBlackAttacked, c.blackAttacked) << c.what;
        }
        if (c.rule) {
            EXPECT_EQ(run.p.bGuardSquareWhiteAttacked, c.whiteAttacked) << c.what;
            EXPECT_EQ(run.p.chGuardSquarePiece, node.m_aBoard[Sq(c.square)]) << c.what;
        }
    }
}

TEST(EndgamePassFacts2, CheckerHangingPieceAndKings) {
    struct Case {
        const char* what;
        const char* fen;
        uint8_t checker;
        const char* checkerSquare;
        const char* target; // "" none
        int targetValue, kingDistance, manhattan, blackMenNearWhiteKing;
    } cases[] = {
        {"rook checks from next to the king", "4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", BR, "e2", "", 0, 7, 7, 1},
        {"undefended rook attacked", "4k3/8/8/3r4/8/8/8/3R3K w - - 0 1", 0, "", "d1", 5, 7, 10, 0},
        {"nothing hangs", "4k3/8/8/8/8/8/8/3R3K w - - 0 1", 0, "", "", 0, 7, 10, 0},
    };
    for (const Case& c : cases) {
        TFactsRun run;
        TChessboard& node = run.Root(c.fen, 9);
        run.Collect(node);
        EXPECT_EQ(run.p.chWhiteCheckerCode, c.checker) << c.what;
        if (*c.checkerSquare) {
            EXPECT_EQ(run.p.chWhiteCheckerFile, FileOf(Sq(c.checkerSquare))) << c.what;
            EXPECT_EQ(run.p.chWhiteCheckerRank, RankOf(Sq(c.checkerSquare))) << c.what;
        }
        EXPECT_EQ(run.p.chTargetSquare, *c.target ? Sq(c.target) : 0xFF) << c.what;
        EXPECT_EQ(run.p.nTargetValue, c.targetValue) << c.what;
        EXPECT_EQ(run.p.nKingDistance, c.kingDistance) << c.what;
        EXPECT_EQ(run.p.nKingManhattan, c.manhattan) << c.what;
        EXPECT_EQ(run.p.nBlackMenNearWhiteKing, c.blackMenNearWhiteKing) << c.what;
        EXPECT_FALSE(run.p.bRescore) << c.what;
        EXPECT_EQ(run.p.aSquareMarks[0], 0xFF) << c.what;
        EXPECT_EQ(run.p.aSquareMarks[63], 0xFF) << c.what;
        EXPECT_EQ(run.p.nKingsSteps, -1) << c.what; // the kings-near heuristics are off
    }
}

TEST(EndgamePassFacts2, KingsRouteOnlyWithBothKingHeuristics) {
    struct Case {
        uint32_t heuristics;
        bool route;
    } cases[] = {
        {SH_AREKINGSNEAR | SH_ONECOLORPLAYPOSSIBLE, true},
        {SH_AREKINGSNEAR, false},
        {SH_ONECOLORPLAYPOSSIBLE, false},
    };
    for (const Case& c : cases) {
        TFactsRun run;
        TChessboard& node = run.Root("k7/8/8/8/8/8/8/6RK w - - 0 1", 19);
        node.m_nHeuristics = c.heuristics;
        run.Collect(node);
        EXPECT_EQ(run.p.nKingsSteps >= 0, c.route) << c.heuristics;
        if (c.route) {
            EXPECT_GE(run.p.nKingsSteps, 5) << c.heuristics; // h1 is seven king steps from a8
        }
    }
    // In one-colour play under the edge heuristic the walk keeps off the
    // squares where the white king would shut its bishop (d3) off the black
    // king's net: f5 and e4 would free h7, and no other walk is short enough.
    constexpr uint32_t kNear = SH_AREKINGSNEAR | SH_ONECOLORPLAYPOSSIBLE;
    for (const uint32_t edge : {0u, uint32_t(SH_KEEPKINGONTHEEDGE)}) {
        TFactsRun run;
        TChessboard& node = run.Root("7k/4N3/7P/7P/8/3B1K2/8/8 w - - 0 1", 15);
        node.m_nHeuristics = kNear | edge;
        node.m_nColorPlay = uint8_t((node.m_nColorPlay & ~3u) | 1);
        run.Collect(node);
        EXPECT_EQ(run.p.nKingsSteps, edge ? -1 : 5) << edge;
    }
}

TEST(EndgamePassFacts2, PlyGatesOfTheSearchesAndWalks) {
    // The white king can take the loose pawn on d5 (the h-pawn keeps White
    // winning material); the kings stand apart.
    const char* fen = "k7/8/8/3p4/4K3/8/7P/8 w - - 0 1";
    struct Case {
        int plies;
        bool pawnGains, walk;
    } cases[] = {{11, false, false}, {13, true, false}, {15, true, false}, {17, true, true}};
    for (const Case& c : cases) {
        TFactsRun run;
        TChessboard& node = run.Root(fen, uint16_t(c.plies));
        run.Collect(node);
        EXPECT_EQ(run.p.nPawnGainMoves != 0, c.pawnGains) << c.plies;
        if (c.pawnGains) {
            bool listed = false;
            for (int i = 0; i < run.p.nPawnGainMoves; ++i)
                listed |= run.p.aPawnGainMoves[i].from == Sq("e4") && run.p.aPawnGainMoves[i].to == Sq("d5");
            EXPECT_TRUE(listed) << c.plies;
        }
        EXPECT_EQ(run.p.nMaterialMoves, 0) << c.plies; // Black has no piece to win
        if (c.plies < 15) {
            EXPECT_EQ(run.p.nWinningMoves, 0) << c.plies;
        }
        EXPECT_EQ(run.p.nKingWalk != 255, c.walk) << c.plies;
        // Without a lone queen the room is the black king's edge distance plus one.
        EXPECT_EQ(run.p.nBlackKingRoom, 1) << c.plies;
        EXPECT_EQ(run.p.nAfterQueenPromotion, 3) << c.plies;
    }
}

TEST(EndgamePassFacts2, PromotionWinsReplaceThePromotionGuard) {
    // The rook on c8 alone guards b8; taking it with promotion wins. From 15
    // plies the winning moves are listed and the guard is no longer asked.
    struct Case {
        int plies;
        bool winning;
        int guard;
    } cases[] = {{15, true, -1}, {13, false, Sq("c8")}};
    for (const Case& c : cases) {
        TFactsRun run;
        TChessboard& node = run.Root("2rk4/1P6/8/8/8/8/7R/K7 w - - 0 1", uint16_t(c.plies));
        run.Collect(node);
        EXPECT_EQ(run.p.nWinningMoves != 0, c.winning) << c.plies;
        bool queenOnC8 = false;
        for (int i = 0; i < run.p.nWinningMoves; ++i)
            queenOnC8 |= IsSameMove(run.p.aWinningMoves[i], MoveFromUci("b7c8q"));
        EXPECT_EQ(queenOnC8, c.winning) << c.plies;
        EXPECT_EQ(run.p.chPromotionGuard, c.guard) << c.plies;
    }
}

TEST(EndgamePassFacts2, MaterialAfterAFreshQueen) {
    // The new piece gives check along the eighth rank; after the king steps
    // away a queen takes the loose rook on d5, a rook does not reach it.
    struct Case {
        const char* promotion;
        int expected;
    } cases[] = {{"a7a8q", 1}, {"a7a8r", 3}};
    for (const Case& c : cases) {
        TFactsRun run;
        TChessboard& root = run.Root("7k/P7/8/3r4/8/8/8/4K3 w - - 0 1", 19);
        TChessboard& reply = run.f.Play(root, c.promotion);
        TChessboard& node = run.f.Play(reply, "h8g7");
        run.Collect(node);
        EXPECT_EQ(run.p.nAfterQueenPromotion, c.expected) << c.promotion;
    }
}

TEST(EndgamePassFacts2, LoneQueenTechniqueAndColourPlay) {
    struct Case {
        const char* what;
        const char* fen;
        int8_t loneQueenMode;
        uint8_t colourBits;
        bool rules, technique;
    } cases[] = {
        {"lone queen, kings apart", "k7/8/8/8/8/8/7Q/K7 w - - 0 1", 1, 0, true, false},
        {"lone queen, kings near", "k7/8/K7/8/8/8/7Q/8 w - - 0 1", 1, 0, false, true},
        {"one-colour play on white squares", "k7/8/8/8/8/8/7Q/K7 w - - 0 1", 0, 1, false, true},
        {"one-colour play on black squares", "k7/8/8/8/8/8/7Q/K7 w - - 0 1", 0, 2, false, true},
        {"separated black bishop", "k7/8/8/8/8/8/7Q/K7 w - - 0 1", 0, 3, false, false},
        {"no lone queen, no colour play", "k7/8/8/8/8/8/7Q/K7 w - - 0 1", 0, 0, false, false},
    };
    for (const Case& c : cases) {
        TFactsRun run;
        TChessboard& node = run.Root(c.fen, 19);
        node.m_nColorPlay = c.colourBits;
        run.facts.nLoneQueenMode = c.loneQueenMode;
        run.Collect(node);
        EXPECT_EQ(run.p.bLoneQueenRules, c.rules) << c.what;
        EXPECT_EQ(run.p.bColourTechnique, c.technique) << c.what;
        EXPECT_EQ(run.p.nBlackKingToBishop, 255) << c.what; // no black bishop
        if (c.colourBits != 0) {
            EXPECT_FALSE(run.p.bWhiteWinsPiece) << c.what;
            EXPECT_EQ(run.p.nWinningMoves + run.p.nMaterialMoves + run.p.nPawnGainMoves, 0) << c.what;
        }
    }
}

TEST(EndgamePassFacts2, LoosePawnTakenUnderTheLoneQueenRules) {
    // The black pawn on d4 stands on the white pawn d3 and nothing defends it.
    struct Case {
        const char* what;
        const char* fen;
        bool taken;
    } cases[] = {
        {"queen takes along the rank", "7k/8/8/8/3p2Q1/3P4/8/K7 w - - 0 1", true},
        {"queen does not reach it", "7k/8/8/8/3p4/3P4/8/KQ6 w - - 0 1", false},
    };
    for (const Case& c : cases) {
        TFactsRun run;
        TChessboard& node = run.Root(c.fen, 19);
        run.facts.nLoneQueenMode = 1;
        run.Collect(node);
        ASSERT_TRUE(run.p.listLooseBlackPawns.Contains(uint8_t(Sq("d4")))) << c.what;
        ASSERT_TRUE(run.p.bLoneQueenRules) << c.what;
        EXPECT_EQ(run.p.bLooseBlackPawnTaken, c.taken) << c.what;
    }
}

TEST(EndgamePassFacts2, KnightAgainstTheAdvancedPawn) {
    // The knight on c2 stands near the path of the pawn on a3 (it covers a1);
    // one on b1, on the first two ranks beside the pawn's file and less than
    // three ranks ahead of it, does not count as near. With a white rook on
    // the board the knight facts are not asked.
    struct Case {
        const char* fen;
        const char* knight;
        bool caught;
    } cases[] = {
        {"7k/8/8/8/8/p7/2N5/7K w - - 0 1", "c2", true},
        {"7k/8/8/8/8/p7/8/1N5K w - - 0 1", "b1", false},
        {"7k/8/8/8/8/p7/2N5/6RK w - - 0 1", "c2", false},
    };
    for (const Case& c : cases) {
        TFactsRun run;
        TChessboard& node = run.Root(c.fen, 19);
        run.e.chAdvancedBlackPawn = int8_t(Sq("a3"));
        run.e.bBlackPawnOutruns = true;
        run.Collect(node);
        EXPECT_EQ(run.p.aKnightCatch[Sq(c.knight)] != 0, c.caught) << c.fen;
        EXPECT_EQ(run.e.bBlackPawnOutruns, !c.caught) << c.fen;
    }
}

TEST(EndgamePassFacts2, SeventhRankPromotionAndColourPlayCapture) {
    struct Case {
        const char* what;
        const char* fen;
        uint8_t colourBits;
        bool seventh, colourCapture;
    } cases[] = {
        {"free pawn on the seventh", "7k/P7/8/8/8/8/8/K7 w - - 0 1", 0, true, false},
        {"pawn on the sixth", "7k/8/P7/8/8/8/8/K7 w - - 0 1", 0, false, false},
        {"rook takes a knight in colour play", "7k/8/8/8/8/8/6n1/K5R1 w - - 0 1", 3, false, true},
        {"nothing to take in colour play", "7k/8/8/8/8/8/6n1/K4R2 w - - 0 1", 3, false, false},
    };
    for (const Case& c : cases) {
        TFactsRun run;
        TChessboard& node = run.Root(c.fen, 19);
        node.m_nColorPlay = c.colourBits;
        run.Collect(node);
        EXPECT_EQ(run.p.bSeventhRankPromotion, c.seventh) << c.what;
        EXPECT_EQ(run.p.bColourPlayTest, c.colourCapture) << c.what;
    }
}

TEST(EndgamePassFacts2, PawnAttackCountsInPawnCatchMode) {
    // The rook attacks the loose pawn on d3, which Black neither defends nor can
    // push to a safe square.
    TFactsRun run;
    TChessboard& node = run.Root("k7/8/8/8/8/3p4/8/K2R4 w - - 0 1", 9);
    run.facts.nPawnCatchMode = 1;
    run.Collect(node);
    EXPECT_EQ(run.p.nPawnAttackers, 1);
    EXPECT_EQ(run.p.nAttackedBlackPawns, 1);
    EXPECT_EQ(run.p.nTakeableBlackPawns, 1);
    EXPECT_EQ(run.p.nAttackedAdvancedPawns, 1);
    EXPECT_EQ(run.p.nTakeableAdvancedPawns, 1);
}

} // namespace

}  // namespace search_ordering_endgame_endgame_pass_facts2_test
