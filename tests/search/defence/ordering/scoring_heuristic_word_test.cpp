// The heuristic-word stage of the defence ordering on single replies: the
// piece in front of its own promoting pawn, the blocked figures, the
// surrounded black king and the sea snake.
#include <gtest/gtest.h>

#include <string>

#include "chess/board/heuristic_bits.h"
#include "scoring_stage_fixture.h"
#include "search/defence/ordering/scoring_heuristic_word.h"

namespace search_defence_ordering_scoring_heuristic_word_test {

namespace {

template <EDefenceKind Kind = EDefenceKind::FindMate, bool bSmall = false>
std::pair<int, int> Score(TScoringStageRun& run, const std::string& uci) {
    run.Make(uci);
    ScoreHeuristicWordStage<Kind, bSmall>(run.frame, run.facts, run.reply);
    return {run.frame.m_shCoarse, run.frame.m_shFine};
}

TEST(OrderingHeuristicWord, PieceLeavingItsPawnsPromotionSquare) {
    // The black rook on a1 stands in front of its pawn on a2; b2 holds a pawn too.
    TScoringStageRun run("7k/8/8/8/7K/8/pp5P/r7 w - - 0 1", 20, "h2h3");
    run.facts.m_bLightAnalysis = true;
    // To b1, under the other pawn: no term.
    EXPECT_EQ(Score(run, "a1b1"), std::make_pair(0, 0));
    // To c1 with c2 empty: fine -7.
    EXPECT_EQ(Score(run, "a1c1"), std::make_pair(0, -7));
    // Off the first rank altogether: no term either way (a2 is left as it is).
    TScoringStageRun up("7k/8/8/8/7K/r7/pp5P/8 w - - 0 1", 20, "h2h3");
    up.facts.m_bLightAnalysis = true;
    EXPECT_EQ(Score(up, "a3c3"), std::make_pair(0, 0));
    // A pawn marked as blocked never pushes: the rook in front of one frees
    // nothing by leaving, and blocks nothing by going under one.
    TScoringStageRun marked("7k/8/8/8/7K/8/pp5P/r7 w - - 0 1", 20, "h2h3");
    marked.facts.m_bLightAnalysis = true;
    marked.node->m_aBoard[Sq("a2")] |= BLOCKED_PAWN_MARK;
    EXPECT_EQ(Score(marked, "a1c1"), std::make_pair(0, 0));
    TScoringStageRun under("7k/8/8/8/7K/8/pp5P/r7 w - - 0 1", 20, "h2h3");
    under.facts.m_bLightAnalysis = true;
    under.node->m_aBoard[Sq("b2")] |= BLOCKED_PAWN_MARK;
    EXPECT_EQ(Score(under, "a1b1"), std::make_pair(0, -7));
}

// Knights hemmed in on a8 (by b6, c7) and a1 (by b3, c2): the pawns that
// stand on their jump squares free them (a freed count of 2).
const char* kHemmedKnights = "n6k/2p5/1p6/4K3/8/1p6/2p4P/n7 w - - 0 1";

void ListFigures(TScoringStageRun& run) {
    TSearchData& sd = *run.node->m_pSearchData;
    sd.m_bUnblockEff = 0;
    sd.m_nUnblockFigures = 2;
    sd.m_aUnblockSquares[0] = uint8_t(Sq("a8"));
    sd.m_aUnblockSquares[1] = uint8_t(Sq("a1"));
}

TEST(OrderingHeuristicWord, FreedFiguresByPromotionKind) {
    struct Case {
        const char* reply;
        int unblock;
    } cases[] = {
        {"c7c6", -4},  // quiet: -2 x 2
        {"c2c1q", -4}, // a queen counts as a quiet move
        {"c2c1r", -2}, // a rook: -2
        {"c2c1b", -1}, // a bishop or knight: -(2 / 2)
        {"c2c1n", -1},
        {"h8g8", 0}, // frees nothing
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        TScoringStageRun run(kHemmedKnights, 20, "h2h3", SH_DONTLETFIGUREUNBLOCK);
        ListFigures(run);
        EXPECT_EQ(Score(run, c.reply), std::make_pair(c.unblock, 0));
        EXPECT_EQ(run.frame.m_nUnblockScore, c.unblock);
    }
}

TEST(OrderingHeuristicWord, FreedFiguresNeedDepthAndTheLargeShape) {
    {
        // Two plies left: the score stays 0.
        TScoringStageRun run(kHemmedKnights, 2, "h2h3", SH_DONTLETFIGUREUNBLOCK);
        ListFigures(run);
        run.frame.m_nUnblockScore = 5;
        EXPECT_EQ(Score(run, "c7c6"), std::make_pair(0, 0));
        EXPECT_EQ(run.frame.m_nUnblockScore, 0);
    }
    {
        // The small shape never runs the term.
        TScoringStageRun run(kHemmedKnights, 20, "h2h3", SH_DONTLETFIGUREUNBLOCK);
        ListFigures(run);
        EXPECT_EQ((Score<EDefenceKind::FindMate, true>(run, "c7c6")), std::make_pair(0, 0));
        EXPECT_EQ(run.frame.m_nUnblockScore, 0);
    }
}

TEST(OrderingHeuristicWord, ForcedMateFollowsTheFigureOfTheNarrowedWord) {
    // The ForcedMate kind narrowed the node's word to SH_FINDFORCEDMATE; the
    // word on entry kept the figures. The moved figure's square is followed
    // on the child and the freed count still counts.
    for (bool forcedMate : {true, false}) {
        SCOPED_TRACE(forcedMate ? "ForcedMate" : "FindMate");
        TScoringStageRun run(kHemmedKnights, 20, "h2h3", SH_FINDFORCEDMATE);
        ListFigures(run);
        run.frame.m_nSavedHeuristics = SH_DONTLETFIGUREUNBLOCK | SH_FINDFORCEDMATE;
        run.node->m_aFigureSquares[0] = uint8_t(Sq("c7"));
        std::pair<int, int> got =
            forcedMate ? Score<EDefenceKind::ForcedMate>(run, "c7c6") : Score<EDefenceKind::FindMate>(run, "c7c6");
        if (forcedMate) {
            EXPECT_EQ(run.reply.m_pChild->m_aFigureSquares[0], Sq("c6"));
            EXPECT_EQ(got, std::make_pair(-4, 0));
        } else {
            EXPECT_EQ(run.reply.m_pChild->m_aFigureSquares[0], Sq("c7"));
            EXPECT_EQ(got, std::make_pair(0, 0));
        }
    }
}

TEST(OrderingHeuristicWord, KeySquareTermsOnDeepNodes) {
    // Under SH_KEYSQUARE a king reply is brought forward (fine -6) while the
    // node's m_nFlags114 bit 0x4000 is set and the analysis is not light.
    struct Case {
        uint16_t flags114;
        bool light;
        const char* reply;
        int fine;
    } cases[] = {
        {0x4000, false, "h8g8", -6},
        {0x4000, true, "h8g8", 0},
        {0, false, "h8g8", 0},
        // A pawn far from its king gets nothing.
        {0x4000, false, "b6b5", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + (c.light ? " light" : ""));
        TScoringStageRun run(kHemmedKnights, 20, "h2h3", SH_DONTLETFIGUREUNBLOCK | SH_KEYSQUARE);
        ListFigures(run);
        run.node->m_nFlags114 = c.flags114;
        run.facts.m_bLightAnalysis = c.light;
        const std::pair<int, int> got = Score(run, c.reply);
        EXPECT_EQ(got.second, c.fine);
    }
}

// The pawn g7 next to its king takes the bishop f6: marked as blocked it is
// still a pawn reply near the king and is brought forward the same way.
TEST(OrderingHeuristicWord, KeySquarePawnTermTakesAMarkedPawn) {
    int fine[2] = {0, 0};
    for (const bool marked : {false, true}) {
        TScoringStageRun run("7k/6p1/5B2/8/8/8/7P/K7 w - - 0 1", 20, "h2h3", SH_DONTLETFIGUREUNBLOCK | SH_KEYSQUARE);
        if (marked) run.node->m_aBoard[Sq("g7")] |= BLOCKED_PAWN_MARK;
        run.node->m_nFlags114 = 0x4000;
        run.facts.m_bLightAnalysis = false;
        fine[marked] = Score(run, "g7f6").second;
    }
    EXPECT_LE(fine[0], -6);
    EXPECT_EQ(fine[1], fine[0]);
}

TEST(OrderingHeuristicWord, SurroundedKingFlights) {
    struct Case {
        const char* fen;
        const char* reply;
        int fine;
    } cases[] = {
        {"8/6k1/8/8/8/8/P7/K7 w - - 0 1", "g7g6", -1}, // keeps its 8 flights
        {"7k/8/8/8/8/8/P7/K7 w - - 0 1", "h8g7", -2},  // 3 -> 8
        {"8/6k1/8/8/8/8/P7/K7 w - - 0 1", "g7h8", 0},  // 8 -> 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        TScoringStageRun run(c.fen, 20, "a2a3", SH_DONTLOSEANYFIGURES | SH_ASSERTBLACKKINGSURROUNDED);
        run.facts.m_bMinimalAnalysis = true; // the node's flights are counted on the spot
        EXPECT_EQ(Score(run, c.reply), std::make_pair(0, c.fine));
        // Either heuristic alone gives no term.
        TScoringStageRun one(c.fen, 20, "a2a3", SH_DONTLOSEANYFIGURES);
        one.facts.m_bMinimalAnalysis = true;
        EXPECT_EQ(Score(one, c.reply), std::make_pair(0, 0));
    }
}

// A piece reply under the same two heuristics: a piece that leaves the white
// men close to its king (king distance 2 or less) alone is free to break out,
// so such a reply is tried earlier; hitting a white figure anywhere earns as
// much.
TEST(OrderingHeuristicWord, SurroundedKingPieceReplies) {
    struct Case {
        const char* fen;
        const char* reply;
        int fine;
    } cases[] = {
        {"3r2k1/8/5P2/8/8/8/P7/K7 w - - 0 1", "d8d6", 0},  // hits f6, two from g8
        {"3r2k1/8/5P2/8/8/8/P7/K7 w - - 0 1", "d8d7", -2}, // hits nothing
        {"3r4/6k1/8/8/8/8/P4P2/K7 w - - 0 1", "d8f8", -2}, // hits f2, far from g7
        {"3r2k1/8/4N3/8/8/8/P7/K7 w - - 0 1", "d8d6", -2}, // hits a knight near the king: the figure term only
        {"3r4/6k1/8/8/8/8/P7/K3N3 w - - 0 1", "d8e8", -4}, // hits a knight far from g7: both terms
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 20, "a2a3", SH_DONTLOSEANYFIGURES | SH_ASSERTBLACKKINGSURROUNDED);
        run.facts.m_bMinimalAnalysis = true;
        EXPECT_EQ(Score(run, c.reply), std::make_pair(0, c.fine));
    }
}

TEST(OrderingHeuristicWord, SeaSnakeTerms) {
    const char* fen = "4r2k/8/8/8/4R3/8/7P/4K3 w - - 0 1";
    {
        // A checking capture of a white rook: -12 and -20.
        TScoringStageRun run(fen, 20, "h2h3", SH_SEASNAKE);
        ClearSeaSnakeRecord(run.node->m_pSearchData->m_SeaSnake);
        EXPECT_EQ(Score(run, "e8e4"), std::make_pair(-32, 0));
        EXPECT_EQ(Score(run, "h8g8"), std::make_pair(0, 0));
    }
    // A move between the two pendulum squares: -10, unless White's king stands
    // on the approach square.
    for (uint8_t approach : {uint8_t(Sq("e1")), uint8_t(Sq("a1")), uint8_t(255)}) {
        SCOPED_TRACE(int(approach));
        TScoringStageRun run(fen, 20, "h2h3", SH_SEASNAKE);
        SeaSnakeRecord& ss = run.node->m_pSearchData->m_SeaSnake;
        ClearSeaSnakeRecord(ss);
        ss.m_chPendulumSquare2 = uint8_t(Sq("e8"));
        ss.m_chPendulumSquare1 = uint8_t(Sq("d8"));
        ss.m_chApproachSquare = approach;
        EXPECT_EQ(Score(run, "e8d8"), std::make_pair(approach == Sq("e1") ? 0 : -10, 0));
        EXPECT_EQ(Score(run, "e8f8"), std::make_pair(0, 0));
    }
}

TEST(OrderingHeuristicWord, WordZeroLeavesOnlyThePawnTerm) {
    TScoringStageRun run("7k/8/8/8/7K/8/pp5P/r7 w - - 0 1", 20, "h2h3", 0);
    run.facts.m_bLightAnalysis = true;
    run.frame.m_bKingStageDone = 1;
    run.Make("a1c1");
    EXPECT_FALSE((ScoreHeuristicWordStage<EDefenceKind::FindMate, false>(run.frame, run.facts, run.reply)));
    EXPECT_EQ(run.frame.m_shFine, -7);
    EXPECT_EQ(run.frame.m_bKingStageDone, 0);
}


TEST(OrderingHeuristicWord, RouteScanOfTheRemoteKingMode) {
    // With bit 0x4000 of m_nFlags114 the white king's route to the black
    // king is scanned on the child: walled in on a1 by its own men it has
    // none (coarse -4); out in the open it walks over to h8.
    struct Case {
        const char* fen;
        int coarse;
    } cases[] = {
        {"7k/8/8/8/8/8/PP5P/KB6 w - - 0 1", -4},
        {"7k/8/8/8/8/4K3/7P/8 w - - 0 1", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TScoringStageRun run(c.fen, 20, "h2h3", SH_DONTLETFIGUREUNBLOCK);
        run.node->m_nFlags114 = 0x4000;
        run.facts.m_bLightAnalysis = false;
        EXPECT_EQ(Score(run, "h8g8").first, c.coarse);
    }
}

TEST(OrderingHeuristicWord, ForcedMateAddsTheBlockedFigureUsingTheTarget) {
    // The forced-mate form adds 1 when a nearly blocked figure could use the
    // reply's target square: the pawn's step frees the rook on a8, shut in by
    // a7 and b8 (-2 x 2), and the rook could go on through a6 to the free a5
    // (+1); the king's step gives it nothing.
    struct Case {
        const char* reply;
        int coarse;
    } cases[] = {{"a7a6", -3}, {"h8g8", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        TScoringStageRun run("rb5k/p7/8/8/8/4K3/7P/8 w - - 0 1", 20, "h2h3", SH_FINDFORCEDMATE);
        run.frame.m_nSavedHeuristics = SH_DONTLETFIGUREUNBLOCK | SH_FINDFORCEDMATE;
        TSearchData& sd = *run.node->m_pSearchData;
        sd.m_bUnblockEff = 0;
        sd.m_nUnblockFigures = 1;
        sd.m_aUnblockSquares[0] = uint8_t(Sq("a8"));
        run.node->m_aFigureSquares[0] = uint8_t(Sq("a8"));
        EXPECT_EQ(Score<EDefenceKind::ForcedMate>(run, c.reply).first, c.coarse);
    }
}

// A forced-mate node that kept its own word (the forced-mate bit off) is
// scored as in every other kind: the figure behind the square is asked, not
// the use of the target, and the figure's square is left to the move-maker.
TEST(OrderingHeuristicWord, ForcedMateKindWithItsOwnWordScoresAsTheOthers) {
    struct Case {
        const char* fen;
        const char* reply;
    } cases[] = {{"rb5k/p7/8/8/8/4K3/7P/8 w - - 0 1", "a7a6"},
                 {"rb5k/p7/8/8/8/4K3/7P/8 w - - 0 1", "h8g8"},
                 {"r6k/8/8/8/8/4K3/7P/8 w - - 0 1", "a8a5"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        int coarse[2], figure[2];
        for (int forcedMate = 0; forcedMate < 2; ++forcedMate) {
            TScoringStageRun run(c.fen, 20, "h2h3", SH_DONTLETFIGUREUNBLOCK);
            TSearchData& sd = *run.node->m_pSearchData;
            sd.m_bUnblockEff = 0;
            sd.m_nUnblockFigures = 1;
            sd.m_aUnblockSquares[0] = uint8_t(Sq("a8"));
            run.node->m_aFigureSquares[0] = uint8_t(Sq("a8"));
            coarse[forcedMate] = forcedMate ? Score<EDefenceKind::ForcedMate>(run, c.reply).first
                                            : Score<EDefenceKind::FindMate>(run, c.reply).first;
            figure[forcedMate] = run.reply.m_pChild->m_aFigureSquares[0];
        }
        EXPECT_EQ(coarse[1], coarse[0]);
        EXPECT_EQ(figure[1], figure[0]);
    }
}

} // namespace

}  // namespace search_defence_ordering_scoring_heuristic_word_test
