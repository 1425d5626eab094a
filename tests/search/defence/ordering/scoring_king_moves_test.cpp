// The king-move stage of the defence ordering on single replies: the edge
// heuristics, the edge value, the flights, the lone white pawn, what the king
// finds around its new square and leaves around its old one, its race to the
// black pawns, and whether White keeps a way to go on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "scoring_stage_fixture.h"
#include "search/defence/material_counters.h"
#include "search/defence/ordering/scoring_king_moves.h"

namespace search_defence_ordering_scoring_king_moves_test {

namespace {

using Scores = std::pair<int, int>; // coarse, fine

// The edge terms alone: a shallow node (no survey, no closing terms), the
// node's edge value taken as the node analysis takes it.
template <bool bSmall = false>
Scores EdgeTerms(TScoringStageRun& run, const std::string& uci, int8_t* gain = nullptr) {
    run.facts.m_bMinimalAnalysis = run.facts.m_bLightAnalysis = true;
    run.facts.m_nBlackKingEdgeValue = BlackKingEdgeValue(*run.node);
    run.Make(uci);
    int8_t g = 0;
    ScoreKingEdgeTerms<bSmall>(run.frame, run.facts, run.reply, g);
    if (gain) *gain = g;
    return {run.frame.m_shCoarse, run.frame.m_shFine};
}

// White's last move h2h3 leaves the black king where the FEN puts it.
TEST(OrderingKingMoves, KeepKingOnTheEdgeChargesLeavingTheEdge) {
    struct Case {
        const char* fen;
        const char* reply;
        int charge; // fine points the heuristic adds
    } cases[] = {
        {"k7/8/8/8/8/8/7P/7K w - - 0 1", "a8b7", -4}, // from a corner: 4 + 0 + 0
        {"8/8/8/8/8/8/7P/1k5K w - - 0 1", "b1b2", -5}, // from b1: 4 + 1 + 0
        {"8/8/8/8/8/8/7P/1k5K w - - 0 1", "b1c1", 0},  // along the edge: nothing
        {"8/8/8/8/3k4/8/7P/7K w - - 0 1", "d4e5", -10}, // inner to inner: 4 + 3 + 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        TScoringStageRun plain(c.fen, 20, "h2h3");
        TScoringStageRun held(c.fen, 20, "h2h3", SH_KEEPKINGONTHEEDGE);
        const Scores a = EdgeTerms(plain, c.reply), b = EdgeTerms(held, c.reply);
        EXPECT_EQ(b.first, a.first);
        EXPECT_EQ(b.second - a.second, c.charge);
    }
}

TEST(OrderingKingMoves, KeepKingWithinExtendedEdgeChargesOnlyMovesAwayFromIt) {
    struct Case {
        const char* fen;
        const char* reply;
        int charge;
    } cases[] = {
        {"8/8/8/8/8/8/1k5P/7K w - - 0 1", "b2c3", -4}, // edge distance 1 -> 2: 2 + 1 + 1
        {"8/8/8/8/8/8/1k5P/7K w - - 0 1", "b2b1", 0},  // towards the edge
        {"8/8/8/8/8/8/1k5P/7K w - - 0 1", "b2c2", 0},  // along it (min stays 1)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        TScoringStageRun plain(c.fen, 20, "h2h3");
        TScoringStageRun held(c.fen, 20, "h2h3", SH_KEEPKINGWITHINEXTEDGE);
        EXPECT_EQ(EdgeTerms(held, c.reply).second - EdgeTerms(plain, c.reply).second, c.charge);
    }
}

// The tracked white pawn e4 (bit 0x800 of the node's m_nFlags114): a king
// that steps in front of it on its file is brought forward, one that steps
// off the file is sent back, one that stays in front changes nothing.
TEST(OrderingKingMoves, TrackedWhitePawn) {
    struct Case {
        const char* fen;
        const char* reply;
        int sign;
    } cases[] = {
        {"8/8/4k3/8/4P3/8/7P/7K w - - 0 1", "e6e5", 0},
        {"8/8/3k4/8/4P3/8/7P/7K w - - 0 1", "d6e6", -1},
        {"8/8/4k3/8/4P3/8/7P/7K w - - 0 1", "e6d6", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        TScoringStageRun run(c.fen, 20, "h2h3");
        run.node->m_nFlags114 |= 0x800;
        run.facts.m_chTrackedPawnSquare = uint8_t(Sq("e4"));
        run.facts.m_chTrackedPawnFile = 4;
        run.facts.m_chTrackedPawnRank = 3;
        run.facts.m_nTrackedPawnDistance = int8_t(BlackKingDistanceScore(*run.node, 4, 3));
        const int coarse = EdgeTerms(run, c.reply).first;
        EXPECT_EQ((coarse > 0) - (coarse < 0), c.sign) << coarse;
    }
}

// The edge value: 1 - d inside, 4/8 on the edge and in a corner; in the
// long-problem mode 12/20, and a change of 4 or more is stretched by 8.
TEST(OrderingKingMoves, EdgeValueChange) {
    struct Case {
        const char* fen;
        const char* reply;
        bool longProblem;
        int captureValue;
        Scores expected;
    } cases[] = {
        {"k7/8/8/8/8/8/7P/7K w - - 0 1", "a8b7", false, 0, {0, -8}},    // 8 -> 0
        {"4k3/8/8/8/8/8/7P/7K w - - 0 1", "e8e7", false, 0, {0, -4}},   // 4 -> 0
        {"8/8/3k4/8/8/8/7P/7K w - - 0 1", "d6d7", false, 0, {0, 1}},    // -1 -> 0
        {"4k3/8/8/8/8/8/7P/7K w - - 0 1", "e8e7", true, 0, {0, -20}},   // -12 - 8
        {"k7/8/8/8/8/8/7P/7K w - - 0 1", "a8b7", true, 0, {0, -28}},    // -20 - 8
        {"4k3/8/8/8/8/8/7P/7K w - - 0 1", "e8d8", true, 0, {-2, 0}},    // along the edge
        {"8/4k3/8/8/8/8/7P/7K w - - 0 1", "e7e8", true, 0, {0, 20}},    // 12 + 8
        {"8/4k3/8/8/8/8/7P/7K w - - 0 1", "e7e8", true, 2, {0, 0}},     // a capture keeps no gain
        {"8/8/3k4/8/8/8/7P/7K w - - 0 1", "d6d7", true, 0, {0, 1}},     // small changes stay
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + (c.longProblem ? " long" : ""));
        TScoringStageRun run(c.fen, 20, "h2h3");
        if (c.longProblem) run.node->m_nFlags112 |= F112_LONG_PROBLEM;
        run.frame.m_nCaptureValue = uint8_t(c.captureValue);
        int8_t gain = 0;
        EXPECT_EQ(EdgeTerms(run, c.reply, &gain), c.expected);
        EXPECT_EQ(gain, c.expected.second);
    }
}

TEST(OrderingKingMoves, EdgeValueAlongTheEdgeWithTwoHeavyPiecesCostsNothing) {
    TScoringStageRun run("4k3/8/8/8/8/8/R6P/R6K w - - 0 1", 20, "h2h3");
    run.node->m_nFlags112 |= F112_LONG_PROBLEM;
    EXPECT_EQ(EdgeTerms(run, "e8d8"), Scores(0, 0));
}

// Under SH_ASSERTBLACKKINGSURROUNDED a rise of the edge value counts only on
// an edge square; a fall always counts.
TEST(OrderingKingMoves, SurroundedKingKeepsOnlyEdgeGains) {
    struct Case {
        const char* fen;
        const char* reply;
        int fine;
    } cases[] = {
        {"8/8/2k5/8/8/8/7P/7K w - - 0 1", "c6b7", 0},  // -1 -> 0 on an inner square: not added
        {"8/1k6/8/8/8/8/7P/7K w - - 0 1", "b7a8", 8},  // 0 -> 8 in the corner: added
        {"4k3/8/8/8/8/8/7P/7K w - - 0 1", "e8e7", -4}, // a fall: added
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        TScoringStageRun run(c.fen, 20, "h2h3", SH_ASSERTBLACKKINGSURROUNDED);
        int8_t gain = 0;
        EXPECT_EQ(EdgeTerms(run, c.reply, &gain), Scores(0, c.fine));
        EXPECT_EQ(gain, c.fine);
    }
}

// The flight term under SH_ASSERTBLACKKINGSURROUNDED (large shapes only): the
// king on h8 has three flights (g8, g7, h7) after the move.
TEST(OrderingKingMoves, FlightTermUnderSurroundedKing) {
    struct Case {
        const char* fen;
        const char* reply;
        int nodeFlights;
        int fine;
    } cases[] = {
        {"8/6k1/8/8/8/8/P7/K7 w - - 0 1", "g7h8", 4, 2},   // quiet, one flight lost: +2
        {"7N/6k1/8/8/8/8/P7/K7 w - - 0 1", "g7h8", 4, 0},  // a capture losing a flight: nothing
        {"8/6k1/8/8/8/8/P7/K7 w - - 0 1", "g7h8", 2, -2},  // a flight gained: -2
        {"7N/6k1/8/8/8/8/P7/K7 w - - 0 1", "g7h8", 3, 0},  // as many as before
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + std::to_string(c.nodeFlights));
        TScoringStageRun large(c.fen, 20, "a2a3", SH_ASSERTBLACKKINGSURROUNDED);
        TScoringStageRun small(c.fen, 20, "a2a3", SH_ASSERTBLACKKINGSURROUNDED);
        for (TScoringStageRun* run : {&large, &small}) {
            run->facts.m_bLightAnalysis = true;
            run->facts.m_nBlackKingFlights = uint8_t(c.nodeFlights);
            run->facts.m_nBlackKingEdgeValue = BlackKingEdgeValue(*run->node);
            run->Make(c.reply);
        }
        int8_t g = 0;
        ScoreKingEdgeTerms<false>(large.frame, large.facts, large.reply, g);
        ScoreKingEdgeTerms<true>(small.frame, small.facts, small.reply, g);
        EXPECT_EQ(large.frame.m_shCoarse, small.frame.m_shCoarse);
        EXPECT_EQ(large.frame.m_shFine - small.frame.m_shFine, c.fine);
    }
}

// An ending with one white pawn (on e4) and no rook or queen: the king
// heads for e5, the square in front of it.
TEST(OrderingKingMoves, LonePawnEnding) {
    struct Case {
        const char* fen;
        const char* reply;
        Scores expected;
    } cases[] = {
        {"8/4k3/8/8/4P3/8/8/N6K w - - 0 1", "e7e6", {0, -2}}, // g(e6) 2 - g(e7) 4
        {"8/8/3k4/8/4P3/8/8/N6K w - - 0 1", "d6e6", {0, -1}}, // 2 - 3
        {"8/8/8/8/4P3/3k4/8/B5NK w - - 0 1", "d3e4", {-1, 0}}, // takes it, two minor pieces left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 20, "h1h2");
        run.node->m_nFlags112 |= 0x400;
        EXPECT_EQ(EdgeTerms(run, c.reply), c.expected);
    }
}

// The survey around the new square (and the old one) on a node where it runs.
Scores Survey(TScoringStageRun& run, const std::string& uci, int8_t* gain = nullptr) {
    run.Make(uci);
    int8_t g = gain ? *gain : 0;
    ScoreKingNeighbourhood(run.frame, run.facts, run.reply, g);
    if (gain) *gain = g;
    return {run.frame.m_shCoarse, run.frame.m_shFine};
}

TEST(OrderingKingMoves, UndefendedWhitePieceNextToTheNewSquare) {
    struct Case {
        const char* fen;
        const char* reply;
        bool listPawn;
        Scores expected;
    } cases[] = {
        {"8/4k3/8/2N5/8/8/7P/7K w - - 0 1", "e7d6", false, {-1, 0}}, // knight c5, undefended
        {"8/4k3/8/2N5/1P6/8/7P/7K w - - 0 1", "e7d6", false, {0, 0}}, // defended by b4
        {"3N4/4k3/8/8/8/8/7P/7K w - - 0 1", "e7d7", false, {0, 0}},  // d8 was next to e7 already
        {"8/1p2k3/2P5/8/8/8/7P/7K w - - 0 1", "e7d6", true, {0, -1}}, // a pawn, pawns ahead, a listed pawn
        {"8/1p2k3/2P5/8/8/8/7P/7K w - - 0 1", "e7d6", false, {-1, 0}}, // no pawn listed
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 20, "h2h3");
        if (c.listPawn) run.facts.m_aOtherBlackPawns.Add(uint8_t(Sq("b7")));
        EXPECT_EQ(Survey(run, c.reply), c.expected);
    }
}

// A running black pawn that White can stop (d4, taken by the e3 pawn) next
// to the king: brought back, more so against minor pieces only.
TEST(OrderingKingMoves, StoppableRunningPawnNextToTheKing) {
    struct Case {
        const char* fen;
        int fine;
    } cases[] = {
        {"8/8/4k3/8/3p4/4P3/7P/N6K w - - 0 1", 4},
        {"8/8/4k3/8/3p4/4P3/7P/R6K w - - 0 1", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TScoringStageRun run(c.fen, 20, "h2h3");
        run.facts.m_aRunningBlackPawns.Add(uint8_t(Sq("d4")));
        EXPECT_EQ(Survey(run, "e6e5"), Scores(0, c.fine));
    }
}

// A black rook on d7 left behind by e7f6, attacked by the rook d1 and the
// bishop b5, defended by the knight f8.
TEST(OrderingKingMoves, OfficerLeftBehind) {
    struct Case {
        const char* fen;
        int captureValue;
        int coarse;
    } cases[] = {
        {"5n2/3rk3/8/1B6/8/8/7P/3R3K w - - 0 1", 0, 3},  // two attackers, one defender: + rook weight
        {"5n2/3rk3/8/1B6/8/8/7P/3R3K w - - 0 1", 3, 0},  // a king capture of a rook skips the term
        {"5n2/3rk3/K7/1B6/2b5/8/7P/3R4 w - - 0 1", 0, 0}, // the bishop is pinned to its king: 1 against 1
        {"5n2/3rk3/8/8/8/8/7P/3R3K w - - 0 1", 0, 0},   // one attacker, one defender
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + std::to_string(c.captureValue));
        TScoringStageRun run(c.fen, 20, "h2h3");
        run.frame.m_nCaptureValue = uint8_t(c.captureValue);
        EXPECT_EQ(Survey(run, "e7f6").first, c.coarse);
    }
    // The rook d2 behind d4 is pinned to its king and does not count; the
    // rook d8, which attacks d7 directly, still does: 2 against the knight.
    TScoringStageRun pinnedBehind("3R4/3rk3/1n6/8/3R4/6P1/K2R3r/8 w - - 0 1", 20, "g3g4");
    EXPECT_EQ(Survey(pinnedBehind, "e7f6").first, 3);
}

TEST(OrderingKingMoves, EffectiveAttackerCount) {
    const uint8_t p = FOUND_PINNED, x = FOUND_XRAY;
    struct Case {
        std::vector<uint8_t> list;
        int count;
    } cases[] = {
        {{}, 0},
        {{10}, 1},
        {{uint8_t(10 | p)}, 0},                                   // pinned
        {{uint8_t(10 | p), uint8_t(20 | x)}, 1},                  // behind a pinned front piece: counts
        // After a pinned piece behind another, the entries behind it go, up
        // to the first that stands behind nothing (it still counts).
        {{5, uint8_t(10 | p | x), uint8_t(20 | x), 30}, 2},
        {{uint8_t(10 | p | x), uint8_t(20 | x), uint8_t(30 | x), 40, uint8_t(50 | x)}, 2},
        {{uint8_t(10 | p | x), 20, uint8_t(30 | p)}, 1},
        {{5, uint8_t(10 | p | x), uint8_t(20 | p | x)}, 1},      // pinned within the run: dropped once
        {{uint8_t(10 | p | x), uint8_t(20 | p)}, 0},             // both pinned, never below 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list.size());
        EXPECT_EQ(CountAttackersLeftFree(c.list.data(), int(c.list.size())), c.count);
    }
}

// The pawn d2 stood between the king e2 and the rook a2. Freed, it is
// brought forward, more when the king also covers its road. With the king
// on e1 White's single officer cannot hold d1 any more: one coarse point, and
// one more with the king's gain at the edge taken back; with the king on e3
// the rook still answers the promotion.
TEST(OrderingKingMoves, KingMoveUnpinsASecondRankPawn) {
    struct Case {
        const char* reply;
        Scores expected;
        int gainLeft;
    } cases[] = {
        {"e2e3", {0, -2}, 3},      // d1 not next to e3: k = 0
        {"e2e1", {-2, -4 - 3}, 0}, // d1 next to e1 and nothing below: k = 2
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        TScoringStageRun run("6K1/8/8/8/8/8/R2pk3/8 w - - 0 1", 20, "g8f8");
        run.facts.m_aRunningBlackPawns.Add(uint8_t(Sq("d2")));
        int8_t gain = 3;
        EXPECT_EQ(Survey(run, c.reply, &gain), c.expected);
        EXPECT_EQ(gain, c.gainLeft);
    }
}

// The king's race to the black pawn b2 (weight 8): d2c2 brings it next to
// the pawn and to b1 in front of it.
TEST(OrderingKingMoves, PawnDistances) {
    struct Case {
        const char* fen;
        bool running;
        int fine;
    } cases[] = {
        {"6K1/8/8/8/8/8/1p1k4/7R w - - 0 1", false, -10}, // -8/4 - 8/2 - 8/2
        {"6K1/8/8/8/8/8/1p1k4/7R w - - 0 1", true, -5},   // with a rook: -8/8 - 8/4 - 8/4
        {"6K1/8/8/8/8/8/1p1k4/7N w - - 0 1", true, -2},   // minor pieces only: -8/16 - 8/8 - 8/8
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + (c.running ? " running" : " other"));
        TScoringStageRun run(c.fen, 20, "g8f8");
        (c.running ? run.facts.m_aRunningBlackPawns : run.facts.m_aOtherBlackPawns).Add(uint8_t(Sq("b2")));
        run.Make("d2c2");
        ScoreKingPawnDistances(run.frame, run.facts, run.reply);
        EXPECT_EQ(run.frame.m_shCoarse, 0);
        EXPECT_EQ(run.frame.m_shFine, c.fine);
    }
}

// SH_SAVEQUEEN/ROOK: White (king and a blocked pawn) has no spare move.
TEST(OrderingKingMoves, SaveQueenRookWithoutASpareWhiteMove) {
    struct Case {
        const char* fen;
        Scores expected;
    } cases[] = {
        {"8/8/8/p3k3/P7/8/8/K7 w - - 0 1", {0, -3}},
        {"7q/8/8/p3k3/P7/8/8/K7 w - - 0 1", {-2, 0}}, // Black keeps a queen
        {"8/8/8/p3k3/P7/8/8/K6R w - - 0 1", {0, 0}},  // the rook has spare moves
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TScoringStageRun run(c.fen, 20, "a1b1", SH_SAVEQUEENROOK);
        run.Make("e5e6");
        ScoreKingRescueTerms(run.frame, run.facts, run.reply);
        EXPECT_EQ(Scores(run.frame.m_shCoarse, run.frame.m_shFine), c.expected);
    }
}

// SH_SAVEQUEEN/ROOK: a spare move counts even where it only repeats. After
// Ra1-a2 Kh8-g8 Ra2-a1 Kg8-h8 White's only move that counts, Ra1-a2, gives
// back the position of four plies before.
TEST(OrderingKingMoves, SaveQueenRookWithARepeatingSpareMove) {
    TScoringStageRun run("7k/8/8/8/p7/P7/8/RK6 w - - 0 1", 20, "a1a2", SH_SAVEQUEENROOK);
    TChessboard& node = run.fx.Play(run.fx.Play(*run.node, "h8g8"), "a2a1");
    node.m_nHeuristics = SH_SAVEQUEENROOK;
    run.node = run.frame.m_pNode = &node;
    run.Make("g8h8");
    ScoreKingRescueTerms(run.frame, run.facts, run.reply);
    EXPECT_EQ(Scores(run.frame.m_shCoarse, run.frame.m_shFine), Scores(0, 0));
}

// SH_FINDFORCEDMATE: after the king move White has no check at all. The
// search data's hand-over list is White's own again afterwards.
TEST(OrderingKingMoves, ForcedMateWithoutWhiteChecks) {
    TScoringStageRun run("8/8/8/p3k3/P7/8/8/K7 w - - 0 1", 20, "a1b1", SH_FINDFORCEDMATE);
    TSearchData& sd = *run.node->m_pSearchData;
    TMove dealt[2] = {};
    sd.m_pHandOverMoves = dealt;
    sd.m_nHandOverCount = 2;
    run.Make("e5e6");
    ScoreKingRescueTerms(run.frame, run.facts, run.reply);
    EXPECT_EQ(Scores(run.frame.m_shCoarse, run.frame.m_shFine), Scores(-3, 0));
    EXPECT_EQ(sd.m_pHandOverMoves, dealt);
    EXPECT_EQ(sd.m_nHandOverCount, 2);
}

// SH_FINDFORCEDMATE with checks left: the rook a1 checks on a6 and e1, and
// the black king can take neither checker.
TEST(OrderingKingMoves, ForcedMateCountsWhiteChecks) {
    TScoringStageRun run("8/8/8/4k3/8/8/8/R6K w - - 0 1", 20, "h1h2", SH_FINDFORCEDMATE);
    run.Make("e5e6");
    ScoreKingRescueTerms(run.frame, run.facts, run.reply);
    EXPECT_EQ(Scores(run.frame.m_shCoarse, run.frame.m_shFine), Scores(2, 0));
}

// SH_FINDFORCEDMATE when the king move uncovers a check (rook e8 on the
// king e1): White's moves that keep their piece are counted (king steps
// that uncover nothing are not), here the rook a8 taking on e8.
TEST(OrderingKingMoves, ForcedMateAfterADiscoveredCheck) {
    TScoringStageRun run("R3r3/8/8/4k3/8/8/7P/4K3 w - - 0 1", 20, "h2h3", SH_FINDFORCEDMATE);
    TSearchData& sd = *run.node->m_pSearchData;
    TMove dealt[1] = {};
    sd.m_pHandOverMoves = dealt;
    sd.m_nHandOverCount = 1;
    run.Make("e5d5");
    ASSERT_NE(run.reply.m_pChild->m_chWhiteCheck, -1);
    ScoreKingRescueTerms(run.frame, run.facts, run.reply);
    EXPECT_EQ(Scores(run.frame.m_shCoarse, run.frame.m_shFine), Scores(1, 0));
    EXPECT_EQ(sd.m_pHandOverMoves, dealt);
    EXPECT_EQ(sd.m_nHandOverCount, 1);
}

// The whole stage: the closing terms run only on a deep node of a large
// shape. Under SH_SAVEQUEEN/ROOK White (king and a blocked pawn) has no
// spare move: fine -3; e5e6 comes nearer the edge (edge value -2 -> -1): +1.
TEST(OrderingKingMoves, ClosingTermsNeedADeepNodeOfALargeShape) {
    struct Case {
        bool small;
        bool light;
        int fine;
    } cases[] = {
        {false, false, 1 - 3},
        {false, true, 1},
        {true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.small) + std::to_string(c.light));
        TScoringStageRun run("8/8/8/p3k3/P7/8/8/K7 w - - 0 1", 20, "a1b1", SH_SAVEQUEENROOK);
        run.facts.m_bLightAnalysis = c.light;
        run.facts.m_nBlackKingFlights = 8;
        run.facts.m_nBlackKingEdgeValue = BlackKingEdgeValue(*run.node);
        run.Make("e5e6");
        if (c.small)
            ScoreKingMoveStage<true>(run.frame, run.facts, run.reply);
        else
            ScoreKingMoveStage<false>(run.frame, run.facts, run.reply);
        EXPECT_EQ(Scores(run.frame.m_shCoarse, run.frame.m_shFine), Scores(0, c.fine));
    }
}

} // namespace

}  // namespace search_defence_ordering_scoring_king_moves_test
