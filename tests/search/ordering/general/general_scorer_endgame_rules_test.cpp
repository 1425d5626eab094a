// The general scorer's last stage: its entry points, the endgame nets and the
// final factors, and the two tests that serve only it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/analysers/kings/king_zone_services.h"
#include "search/ordering/general/general_scorer_endgame_rules.h"
#include "search/ordering/general/general_scorer_entry.h"
#include "search/ordering/general/general_scorer_stages.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"
#include "search/analysers/kings/king_zone_patterns.h"

namespace search_ordering_general_general_scorer_endgame_rules_test {

namespace {

// One move of a position scored by the last stage alone: the facts of the
// node are left at their defaults (every switch off) unless a test sets them.
struct StageRun {
    StageRun(const char* fen, const char* uci, int score, uint16_t plies = 5, uint32_t heuristics = 0) {
        node = &f.SetRoot(fen, plies, 2, heuristics);
        Prepare(uci, score);
    }
    // The move played after `moves` (White's and Black's, from the root).
    StageRun(const char* fen, std::initializer_list<const char*> moves, const char* uci, int score,
             uint16_t plies) {
        node = &f.SetRoot(fen, plies);
        for (const char* m : moves) node = &f.Play(*node, m);
        Prepare(uci, score);
    }
    void Prepare(const char* uci, int score) {
        child = &f.Play(*node, uci);
        m.move = MoveFromUci(uci);
        m.pChild = child;
        m.nScore = int16_t(score);
    }
    TScoreOutcome Run(TEndgameRulesEntry entry = TEndgameRulesEntry::AllRules) {
        return ApplyEndgameRulesAndFactors(*node, facts, g, m, byte3, entry);
    }
    int Score(TEndgameRulesEntry entry = TEndgameRulesEntry::AllRules) {
        EXPECT_EQ(Run(entry), TScoreOutcome::Continue);
        return m.nScore;
    }

    TSearchFixture f;
    TChessboard* node = nullptr;
    TChessboard* child = nullptr;
    WhiteMoveSortFacts facts;
    TGeneralScorerFacts g;
    TGeneralScoredMove m;
    uint8_t byte3 = 0xEE;
};

TEST(WasMoveLegalTwoPliesAgo, OccupancyLinesKingSafetyAndPins) {
    struct Case {
        const char* pieces;
        const char* move;
        bool expected;
    } cases[] = {
        {"Ke1 Rd1 ke8", "d1d8", true},
        {"Ke1 Rd1 Nd4 ke8", "d1d8", false},  // a man between
        {"Ke1 Rd1 nd4 ke8", "d1d8", false},  // of either colour
        {"Ke1 Rd1 Nd2 ke8", "d1d2", false},  // onto a white man
        {"Ke1 Rd1 ke8", "c1c5", false},      // nothing on the from-square
        {"Ke1 Rd1 ke8 pd5", "d1d5", true},   // a capture
        {"Ke1 Nd1 ke8", "d1c3", true},       // a knight jumps
        {"Ke1 ke8 rd8", "e1d1", false},      // the king into an attack
        {"Ke1 ke8 rd8", "e1f1", true},
        {"Ke1 Be2 ke8 qe7", "e2d3", false},  // pinned, leaving the line
        {"Ke1 Re2 ke8 qe7", "e2e5", true},   // pinned, along the line
        {"Ke1 Be2 ke8 qh7", "e2d3", true},   // no pinner
        {"Ka1 Ra4 kh8 ra8", "a4b4", false},  // pinned along the edge
        {"Ke1 Ra4 kh8 ra8", "a4b4", true},   // the king elsewhere
    };
    for (const Case& c : cases) {
        const TChessboard board = BoardWithPieces(c.pieces);
        EXPECT_EQ(WasMoveLegalTwoPliesAgo(board, MoveFromUci(c.move)), c.expected) << c.pieces << " " << c.move;
    }
}

TEST(QuickMateAfterPass, MatesAfterBlackPasses) {
    struct Case {
        const char* fen;
        const char* move;
        uint16_t plies;
        bool expected;
    } cases[] = {
        // After the pass Rh8 mates.
        {"k7/8/1K6/8/8/8/8/7R w - - 0 1", "h1h2", 5, true},
        // Black in check may not pass.
        {"k7/8/1K6/8/8/8/8/7R w - - 0 1", "h1h8", 5, false},
        // With the king on c6 the pass needs two moves (Kb6, Kb8, Rh8): with
        // one ply left after the pass there is no mate, with three there is.
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", "h1h2", 3, false},
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", "h1h2", 5, true},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, c.plies);
        TChessboard& child = f.Play(root, c.move);
        const TChessboard before = child;
        EXPECT_EQ(QuickMateAfterPass(child), c.expected) << c.fen << " " << c.move << " " << c.plies;
        EXPECT_EQ(std::memcmp(&before, &child, sizeof child), 0) << "the child itself is not changed";
    }
}

TEST(ApplyEndgameRulesAndFactors, EntryPointsSkipTheEarlierRules) {
    // The main diagonal (a move onto its square halves the score) and the
    // doubling of the analysis factors: moves of value 0 enter after the
    // main diagonal; the factors apply to every move.
    struct Case {
        TEndgameRulesEntry entry;
        bool twice;
        int expected;
    } cases[] = {
        {TEndgameRulesEntry::AllRules, false, 20},     {TEndgameRulesEntry::TwoRooksTest, false, 40},
        {TEndgameRulesEntry::FinalStage, false, 40},   {TEndgameRulesEntry::AllRules, true, 40},
        {TEndgameRulesEntry::TwoRooksTest, true, 80},  {TEndgameRulesEntry::FinalStage, true, 80},
    };
    for (const Case& c : cases) {
        StageRun run("6k1/8/8/8/8/8/1B6/7K w - - 0 1", "b2a1", 40);
        run.g.chDiagonalSquare = uint8_t(Sq("a1"));
        run.m.t.bDouble = c.twice;
        EXPECT_EQ(run.Score(c.entry), c.expected) << int(c.entry) << " " << c.twice;
        EXPECT_EQ(run.byte3, 0xEE);
    }
}

TEST(ApplyEndgameRulesAndFactors, LoneQueenCaptureEndsTheMove) {
    struct Case {
        const char* move;
        int score;
        TEndgameRulesEntry entry;
        TScoreOutcome outcome;
        int byte3;
    } cases[] = {
        {"d4d5", 9, TEndgameRulesEntry::AllRules, TScoreOutcome::Ended, 2},    // a pawn
        {"d4e4", 9, TEndgameRulesEntry::AllRules, TScoreOutcome::Ended, 1},    // a knight
        {"d4d5", -3, TEndgameRulesEntry::AllRules, TScoreOutcome::Ended, 0},   // never wraps
        {"d4d3", 9, TEndgameRulesEntry::AllRules, TScoreOutcome::Continue, 0xEE},   // no capture
        {"d4d5", 9, TEndgameRulesEntry::FinalStage, TScoreOutcome::Continue, 0xEE}, // entered later
    };
    for (const Case& c : cases) {
        StageRun run("8/7k/8/3p4/3Qn3/8/8/K7 w - - 0 1", c.move, c.score, 5, SH_SAVEQUEENROOK);
        run.facts.nLoneQueenMode = 1;
        EXPECT_EQ(run.Run(c.entry), c.outcome) << c.move << " " << c.score;
        EXPECT_EQ(run.byte3, c.byte3) << c.move << " " << c.score;
    }
}

TEST(ApplyEndgameRulesAndFactors, TwoRooksNetOnNeverRestarts) {
    // With the net on, the two-rooks test scores by the cover of the cut
    // lines (a-file, eighth rank) and never asks for a second restart: the
    // bishop on c1 covers the a-file only (measure 1), one less than before.
    for (TEndgameRulesEntry entry : {TEndgameRulesEntry::AllRules, TEndgameRulesEntry::TwoRooksTest}) {
        StageRun run("k7/8/8/8/8/8/3B4/K6R w - - 0 1", "d2c1", 30);
        run.g.bTwoRooksNet = true;
        run.g.chCutFile = 0;
        run.g.chCutRank = 7;
        run.g.nNetMeasure = 2;
        EXPECT_EQ(run.Score(entry), 45) << int(entry);
        EXPECT_EQ(run.Score(TEndgameRulesEntry::FinalStage), 45) << "the net is not measured again";
    }
    // With the net off and no corner net in the child nothing happens.
    StageRun run("k7/8/8/8/8/8/3B4/K6R w - - 0 1", "d2c1", 30);
    EXPECT_EQ(run.Score(TEndgameRulesEntry::TwoRooksTest), 30);
    EXPECT_EQ(run.g.chCutFile, 0xFF);
}

TEST(ApplyEndgameRulesAndFactors, RookShuffleAfterAnIllegalReturn) {
    // White's rook came to h2 last move; Black's king went to b8. Rh7 could
    // not have been played two plies ago (the rook stood on g2), and after a
    // black pass Rh8 mates while Black cannot take on h7: a sixth.
    struct Case {
        const char* move;
        uint32_t shuffle;
        int expected;
    } cases[] = {
        {"h2h7", 0x0A0B, 10}, // squares of other rooks
        {"h2h7", 0x0F0B, 60}, // the move starts on a shuffling rook's square
        {"h2h7", 0, 60},      // no shuffle
        {"b6c6", 0x0A0B, 60}, // the king's move was legal then
    };
    for (const Case& c : cases) {
        StageRun run("k7/8/1K6/8/8/8/6R1/8 w - - 0 1", {"g2h2", "a8b8"}, c.move, 60, 9);
        run.g.nRookShuffle = c.shuffle;
        EXPECT_EQ(run.Score(), c.expected) << c.move << " " << c.shuffle;
    }
}

TEST(ApplyEndgameRulesAndFactors, RookGainsLinesAgainstManyPawns) {
    // On b3 the rook holds neither line (a white pawn on its file, a knight on
    // its rank); on b2 it holds the second rank, alone, doubled by the rook on
    // h2 (which walks up to the black king), or doubled by a rook that Black
    // attacks as well.
    struct Case {
        const char* fen;
        int score, expected;
    } cases[] = {
        {"6k1/ppppp3/8/8/1P6/1R1N4/8/K7 w - - 0 1", 40, 20},
        {"6k1/ppppp3/8/8/1P6/1R1N4/8/K7 w - - 0 1", 1, 1},
        {"6k1/ppppp3/8/8/1P6/1R1N4/7R/K7 w - - 0 1", 40, 13},
        {"6k1/ppppp3/8/8/1P3b2/1R1N4/7R/K7 w - - 0 1", 40, 6},
        {"6k1/ppppp3/8/8/1P3b2/1R1N4/7R/K7 w - - 0 1", 5, 1},
    };
    for (const Case& c : cases) {
        StageRun run(c.fen, "b3b2", c.score);
        run.node->m_nFlags112 |= 0x20;
        run.g.nBP = 5;
        EXPECT_EQ(run.Score(), c.expected) << c.fen << " " << c.score;
    }
    // Gates: the node's bit, five black pawns, no loss of material.
    for (int gate = 0; gate < 3; ++gate) {
        StageRun run("6k1/ppppp3/8/8/1P6/1R1N4/8/K7 w - - 0 1", "b3b2", 40);
        if (gate != 0) run.node->m_nFlags112 |= 0x20;
        run.g.nBP = gate == 1 ? 4 : 5;
        run.m.t.bLosesMaterial = gate == 2;
        EXPECT_EQ(run.Score(), 40) << gate;
    }
}

TEST(ApplyEndgameRulesAndFactors, BishopOntoTheLongDiagonal) {
    // The black king on h8 has no flight (g8 covered by the knight); the
    // bishop reaches the long diagonal on d4, from where it reaches g7.
    struct Case {
        const char* fen;
        int expected;
    } cases[] = {
        // Taking the knight: a half.
        {"7k/4N1pp/8/8/3n4/4B3/8/2K5 w - - 0 1", 20},
        // And after a black pass Ra8 mates: a third.
        {"7k/4N1pp/8/8/3n4/4B3/8/R1K5 w - - 0 1", 13},
        // Nothing taken, and the bishop reached the zone from e3 as well.
        {"7k/4N1pp/8/8/8/4B3/8/2K5 w - - 0 1", 40},
        // The king has a flight on g8.
        {"7k/6pp/8/8/3n4/4B3/8/R1K5 w - - 0 1", 40},
    };
    for (const Case& c : cases) {
        StageRun run(c.fen, "e3d4", 40, 3);
        EXPECT_EQ(run.Score(), c.expected) << c.fen;
    }
}

TEST(ApplyEndgameRulesAndFactors, LineTargetHalvesWhenTheKingIsHeldOnTheEdge) {
    // Rh7 shuts the black king on e8 in, and after a black pass Rb8 mates. The
    // score halves for a move onto a line of the marked target only when White
    // keeps the king on the edge against every reply. With f8 covered by the
    // bishop the king still has d8, a quiet step that is not answered: no half.
    // Without the bishop it has d8 and f8, both edge squares, so a count of
    // its flights (two) says nothing of whether it is held.
    struct Case {
        const char* fen;
        bool halves;
    } cases[] = {
        {"4k3/8/8/2B5/8/8/7R/KR6 w - - 0 1", false},
        {"4k3/8/8/8/8/8/7R/KR6 w - - 0 1", false},
        // The king has no move at all: held.
        {"4k3/8/8/2B5/8/8/7R/KR1R4 w - - 0 1", true},
    };
    for (const Case& c : cases) {
        StageRun plain(c.fen, "h2h7", 40, 5);
        const int unmarked = plain.Score();
        StageRun marked(c.fen, "h2h7", 40, 5);
        // The square and the flag bit that the pinned-rook tempo test leaves
        // behind for the node it marks.
        marked.node->m_nFlags112 |= 0x200;
        marked.node->m_pSearchData->m_nMarkedSquare = uint8_t(Sq("h1"));
        const int score = marked.Score();
        if (c.halves)
            EXPECT_EQ(score, unmarked / 2) << c.fen;
        else
            EXPECT_EQ(score, unmarked) << c.fen;
    }
}

TEST(ApplyEndgameRulesAndFactors, WhiteKingRouteAgainstTheNodes) {
    // Four times first; then the child's route (s, its steps less one)
    // against the node's (r): a shorter route divides by r - s + 1, a longer
    // or equal one multiplies by s - r + 1; without a route at the node, a
    // quarter.
    constexpr uint32_t kNear = SH_AREKINGSNEAR | SH_ONECOLORPLAYPOSSIBLE;
    const char* open = "7k/8/2p5/5K2/3N4/8/P7/8 w - - 0 1";
    struct Case {
        int below; // r - s, or 100: no route at the node
        int expected;
    } cases[] = {{2, 40}, {4, 24}, {0, 120}, {-1, 240}, {100, 30}};
    for (const Case& c : cases) {
        StageRun run(open, "f5f6", 30, 5, kNear);
        const int s = FindWhiteKingRouteToNet(*run.child).nSteps;
        ASSERT_NE(s, 0xFF);
        ASSERT_GE(s, 1);
        run.g.chRouteSteps = int8_t(c.below == 100 ? -1 : s + c.below);
        EXPECT_EQ(run.Score(), c.expected) << c.below;
    }
    // A capture halves the four times, an en-passant capture too.
    StageRun capture(open, "d4c6", 30, 5, kNear);
    capture.g.chRouteSteps = 3;
    EXPECT_EQ(capture.Score(), 60);
    StageRun passant("7k/8/8/3pP3/8/8/8/K7 w - d6 0 1", "e5d6", 30, 5, kNear);
    passant.g.chRouteSteps = 3;
    EXPECT_EQ(passant.Score(), 60);
    // The white king walled in by its own men: four times again when the
    // node had a route of two steps or more.
    const char* walled = "7k/8/8/8/3N4/8/6PP/5BRK w - - 0 1";
    for (int r : {-1, 0, 1, 3}) {
        StageRun run(walled, "d4e6", 30, 5, kNear);
        ASSERT_EQ(FindWhiteKingRouteToNet(*run.child).nSteps, 0xFF);
        run.g.chRouteSteps = int8_t(r);
        EXPECT_EQ(run.Score(), r >= 1 ? 480 : 120) << r;
    }
    // Only with both heuristics.
    StageRun plain(open, "f5f6", 30, 5, SH_AREKINGSNEAR);
    plain.g.chRouteSteps = 5;
    EXPECT_EQ(plain.Score(), 30);
}

TEST(ApplyEndgameRulesAndFactors, KingRingDefenceChange) {
    // The rook on a7 and the queen cover the black king's ring; d is the
    // change of that cover by the move (set through the count before it).
    const char* fen = "4k3/R7/8/8/5n2/8/8/KNBQ3R w - - 0 1";
    struct Case {
        const char* move;
        int d, score, expected;
    } cases[] = {
        // h2 is safe: five quarters when the ring lost cover, three quarters
        // when it gained; then one step towards the change.
        {"h1h2", -2, 40, 49},
        {"h1h2", 2, 40, 31},
        {"h1h2", 3, 1, 1},
        // h3 is attacked by the knight: the smaller cut of half or the change.
        {"h1h3", 2, 40, 38},
        {"h1h3", -2, 40, 42},
        {"h1h3", 5, 8, 4},
        {"h1h3", 0, 40, 40},
    };
    for (const Case& c : cases) {
        StageRun run(fen, c.move, c.score);
        run.facts.nWhitePieces = 4;
        run.g.nWR5 = 10;
        const int cover = CountWhiteCoverOfBlackKingZone(*run.child);
        ASSERT_GE(cover, c.d);
        run.g.nKingRingDefence = uint8_t(cover - c.d);
        EXPECT_EQ(run.Score(), c.expected) << c.move << " " << c.d;
    }
    // Gates: fewer than four white pieces; the forced-mate search out of check.
    for (uint32_t heuristics : {0u, uint32_t(SH_FINDFORCEDMATE)}) {
        StageRun run(fen, "h1h2", 40, 5, heuristics);
        run.facts.nWhitePieces = heuristics ? 4 : 3;
        run.g.nWR5 = 10;
        run.g.nKingRingDefence = uint8_t(CountWhiteCoverOfBlackKingZone(*run.child) - 2);
        EXPECT_EQ(run.Score(), 40) << heuristics;
    }
}

TEST(ApplyEndgameRulesAndFactors, PawnRaceAndAnalysisFactors) {
    struct Case {
        bool valueOne, raceOk, twice;
        int multiplier;
        uint32_t heuristics;
        int expected;
    } cases[] = {
        {true, false, false, 0, 0, 25}, // two and a half times
        {true, true, false, 0, 0, 10},
        {false, false, false, 0, 0, 10},
        {false, true, true, 0, 0, 20},
        {false, true, false, 2, 0, 30},
        {false, true, true, 2, 0, 60},
        {false, true, false, 2, SH_SWEEPINGWHITEROOK, 10},
    };
    for (const Case& c : cases) {
        StageRun run("6k1/8/8/8/8/8/8/K6R w - - 0 1", "h1h2", 10, 5, c.heuristics);
        run.m.bValueOne = c.valueOne;
        run.m.bPawnRaceOk = c.raceOk;
        run.m.t.bDouble = c.twice;
        run.m.t.nMultiplier = uint8_t(c.multiplier);
        EXPECT_EQ(run.Score(), c.expected) << c.valueOne << c.raceOk << c.twice << c.multiplier;
    }
}

TEST(ApplyEndgameRulesAndFactors, CheckForkingALoneBlackPiece) {
    struct Case {
        const char* fen;
        const char* move;
        int expected;
    } cases[] = {
        {"r3k3/8/8/3N4/8/8/8/7K w - - 0 1", "d5c7", 20},   // king and rook forked
        {"r3k3/8/8/3N4/8/8/8/7K w - - 0 1", "d5b6", 40},   // no check
        {"r3k3/8/8/3N4/8/7b/8/7K w - - 0 1", "d5c7", 40},  // two black pieces
        {"r3k3/8/8/3N4/8/8/8/7K w - - 0 1", "d5f6", 40},   // the rook not attacked
        {"4k3/8/8/8/n7/8/8/3Q3K w - - 0 1", "d1d7", 40},   // the king takes the queen
        {"4k3/8/8/5B2/n7/8/8/3Q3K w - - 0 1", "d1d7", 20}, // the queen is defended
        // The rook on e1 checks by discovery; the knight that forks need not
        // be defended next to the king, the checking rook is far from it.
        {"4k3/8/1r6/4N3/8/8/8/4R2K w - - 0 1", "e5d7", 20},
    };
    for (const Case& c : cases) {
        StageRun run(c.fen, c.move, 40);
        EXPECT_EQ(run.Score(), c.expected) << c.fen << " " << c.move;
    }
}

TEST(ApplyEndgameRulesAndFactors, RemoteKingRoute) {
    struct Case {
        const char* move;
        int routeSquare, lateAdd, expected;
    } cases[] = {
        {"h1h2", -1, 0, 20},  // no route square: twice
        {"h1h8", -1, 0, 10},  // a check keeps its score
        {"h1h2", 10, 2, 42},  // a late addition: four times (then the addition)
        {"a1a2", 9, 0, 11},   // another move: one more
        {"h1h2", 9, 0, 11},
        {"a1b2", 9, 0, 0},    // the king onto the route square
    };
    for (const Case& c : cases) {
        StageRun run("6k1/8/8/8/8/8/8/K6R w - - 0 1", c.move, 10);
        run.facts.bRemoteKingMode = true;
        run.facts.chRouteSquare = int8_t(c.routeSquare);
        run.m.t.nLateAdd = uint8_t(c.lateAdd);
        EXPECT_EQ(run.Score(), c.expected) << c.move << " " << c.routeSquare;
    }
    // A capture within three squares of the black king that Black cannot
    // take back divides by three before the route terms; one far from the
    // king, or one Black retakes, does not.
    struct Capture {
        const char* fen;
        const char* move;
        int expected;
    } captures[] = {
        {"6k1/8/5p2/8/8/8/8/K4R2 w - - 0 1", "f1f6", 3},
        {"6k1/8/8/8/8/8/p7/K6R w - - 0 1", "a1a2", 20},
        {"6k1/6p1/5p2/8/8/8/8/K4R2 w - - 0 1", "f1f6", 20},
    };
    for (const Capture& c : captures) {
        StageRun run(c.fen, c.move, 10);
        run.facts.bRemoteKingMode = true;
        run.facts.chRouteSquare = -1;
        EXPECT_EQ(run.Score(), c.expected) << c.fen << " " << c.move;
    }
}

TEST(ApplyEndgameRulesAndFactors, OppositionRules) {
    struct Case {
        const char* fen;
        const char* move;
        bool on;
        int expected;
    } cases[] = {
        {"8/8/8/4k3/8/4K3/8/7R w - - 0 1", "e3d3", true, 20},  // opposition kept two apart
        {"8/8/8/4k3/8/4K3/8/7R w - - 0 1", "e3e2", true, 40},  // three apart
        {"8/8/8/4k3/8/4K3/8/7R w - - 0 1", "e3d3", false, 40}, // switch off
        {"8/8/8/4k3/8/4K3/8/6QR w - - 0 1", "e3d3", true, 40}, // with a queen
        {"8/8/8/4k3/8/4K3/8/8 w - - 0 1", "e3d3", true, 40},   // without a rook
        {"8/8/8/4k3/8/3K4/8/7R w - - 0 1", "d3c3", true, 40},  // not from the opposition
    };
    for (const Case& c : cases) {
        StageRun run(c.fen, c.move, 40);
        run.f.data->m_bOppositionRules = c.on;
        EXPECT_EQ(run.Score(), c.expected) << c.fen << " " << c.move;
    }
    // A bishop taking the pawn that has just arrived: a quarter.
    StageRun arrived("7k/8/3p4/8/8/8/B6P/K7 w - - 0 1", {"a1b1", "d6d5"}, "a2d5", 40, 7);
    arrived.f.data->m_bOppositionRules = 1;
    EXPECT_EQ(arrived.Score(), 10);
    StageRun stood("7k/8/8/3p4/8/8/B6P/K7 w - - 0 1", {"a1b1", "h8g8"}, "a2d5", 40, 7);
    stood.f.data->m_bOppositionRules = 1;
    EXPECT_EQ(stood.Score(), 40);
}

} // namespace

}  // namespace search_ordering_general_general_scorer_endgame_rules_test
