#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/analysers/forced_mate/threat_line.h"
#include "solver/heuristics_choice/edge_heuristics.h"
#include "support/board_builder.h"
#include "support/root_survey_fill.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace solver_heuristics_choice_edge_heuristics_test {

namespace {

class EdgeRules : public ::testing::Test {
  protected:
    TChessboard& Root(const std::string& fen, uint16_t plies, uint32_t heuristics = 0) {
        TChessboard& root = fixture.SetRoot(fen, plies, 1, heuristics);
        root.m_nRootPlies = plies;
        prep = TRootPreparation{};
        FillSurveyForTest(root, prep);
        return root;
    }
    TSearchFixture fixture;
    TRootPreparation prep;
};

TEST(EdgeRuleFilters, LinedUpWithTheKing) {
    struct Case {
        const char* pieces;
        const char* square;
        bool expected;
    };
    // Black king on e5 throughout.
    const Case cases[] = {
        {"Ka1 Bd4 ke5", "d4", true},        // next to him
        {"Ka1 Bb2 ke5", "b2", false},       // two files and two ranks away
        {"Ka1 Qa5 ke5", "a5", true},        // along the rank to d5
        {"Ka1 Qa5 Nc5 ke5", "a5", false},   // the path is blocked
        {"Ka1 Ra5 Nc5 ke5", "a5", true},    // a rook ignores the path
        {"Ka1 Qa5 Pd5 ke5", "a5", false},   // d5 holds a white pawn
        {"Ka1 Ra5 Pd5 ke5", "a5", false},   // even for a rook
        {"Ka1 Qa5 nd5 ke5", "a5", true},    // a black man on d5 does not stop it
        {"Ka1 Qa4 ke5", "a4", true},        // one rank off: towards d4
        {"Ka1 Qa4 Pd4 ke5", "a4", false},
        {"Ka1 Qe1 ke5", "e1", true},        // along the file to e4
        {"Ka1 Qe1 Ne3 ke5", "e1", false},
        {"Ka1 Re1 Ne3 ke5", "e1", true},
        {"Ka1 Qf8 ke5", "f8", true},        // from above to f6
        {"Ka1 Qf8 Pf6 ke5", "f8", false},
        {"Ka1 Qh5 ke5", "h5", true},        // from the right to f5
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, IsLinedUpWithKing(BoardWithPieces(c.pieces), Sq(c.square))) << c.pieces;
    EXPECT_FALSE(IsLinedUpWithKing(BoardWithPieces("Ka1 Qa5 ke5"), 64));
    EXPECT_FALSE(IsLinedUpWithKing(BoardWithPieces("Ka1 Qa5 ke5"), 255));
}

TEST(EdgeRuleFilters, FiltersKeepTheirSquares) {
    const TChessboard board = BoardWithPieces("Ka1 Qa5 Rh1 Bb2 Nc3 Rd8 ke5");
    SquareList23 in{}, lines{}, lined{};
    for (const char* s : {"a5", "h1", "b2", "c3", "d8"}) in.Add(uint8_t(Sq(s)));
    FilterLinePieces(board, lines, in);
    ASSERT_EQ(3, lines.Count());
    EXPECT_EQ(Sq("a5"), lines[0]);
    EXPECT_EQ(Sq("h1"), lines[1]);
    EXPECT_EQ(Sq("d8"), lines[2]);
    FilterKingLinePieces(board, lined, lines);
    // a5 along the rank; h1 and d8 are two files and ranks off (h1) or on
    // the d-file towards d6 (d8).
    ASSERT_EQ(2, lined.Count());
    EXPECT_EQ(Sq("a5"), lined[0]);
    EXPECT_EQ(Sq("d8"), lined[1]);
}

TEST_F(EdgeRules, WithinEdgeCounterForAQueenAgainstARook) {
    struct Case {
        const char* fen;
        bool queenEndangered;
        int expectedC; // -1: left as it was
    };
    const Case cases[] = {
        {"6rk/8/8/8/8/8/8/KQ6 w - - 0 1", false, 1},       // queen against a lone rook
        {"5brk/6n1/8/8/8/8/8/KQ6 w - - 0 1", false, 3},    // against a rook and two minors
        {"6rk/6n1/8/8/8/8/8/KQ6 w - - 0 1", false, 2},
        {"6rk/6n1/8/8/8/8/8/KQ6 w - - 0 1", true, 2},      // the second rule reads wQ itself
        {"6rk/8/8/8/8/8/8/KQ6 w - - 0 1", true, -1},       // no officer counted, no minor
        {"6rk/8/8/8/8/8/8/KQR5 w - - 0 1", false, -1},     // two white officers
        {"6qk/8/8/8/8/8/8/KQ6 w - - 0 1", false, -1},      // a queen, not a rook
        {"5qrk/6n1/8/8/8/8/8/KQ6 w - - 0 1", false, -1},   // a black queen as well
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 9);
        FillSurveyForTest(root, prep, c.queenEndangered);
        TSearchData& sd = *root.m_pSearchData;
        sd.m_nWithinEdgeC = 77;
        sd.m_nWithinEdgeD = 5;
        SetWithinEdgeCounter(root, prep);
        EXPECT_EQ(c.expectedC < 0 ? 77 : c.expectedC, sd.m_nWithinEdgeC) << c.fen;
        EXPECT_EQ(c.expectedC < 0 ? 5 : 0, sd.m_nWithinEdgeD) << c.fen;
    }
}

TEST_F(EdgeRules, DontRecedeTheBlackKing) {
    struct Case {
        const char* fen;
        bool expected;
    };
    const Case cases[] = {
        {"8/8/8/3k4/8/3K4/8/3BN3 w - - 0 1", true},    // minors only, kings two apart, king off the edge
        {"8/8/8/3k4/8/8/3K4/3BN3 w - - 0 1", false},   // kings three apart
        {"8/8/8/3k4/8/3K4/8/3RN3 w - - 0 1", false},   // a white rook
        {"8/8/3r4/3k4/8/3K4/8/3BN3 w - - 0 1", false}, // a black rook
        {"8/8/8/8/8/8/2K5/k2BN3 w - - 0 1", false},    // king on the edge
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 9);
        ApplyDontRecedeBlackKing(root, prep);
        EXPECT_EQ(c.expected, (root.m_nHeuristics & SH_DONTRECEDEBLACKKING) != 0) << c.fen;
    }
}

TEST_F(EdgeRules, NearCornerReplacesTheEdgeBits) {
    // Same-coloured bishops against a-file pawns.
    const uint32_t before = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_DONTLETPROMOTEDFIGUREMOVE |
                            SH_ASSERTBLACKKINGSURROUNDED | SH_3MOVESTOMATE;
    TChessboard& root = Root("k7/p7/8/8/8/3B4/8/1BK5 w - - 0 1", 9, before);
    ApplyFinalEdgeSettings(root, prep);
    const uint32_t w = root.m_nHeuristics;
    EXPECT_TRUE(w & SH_KEEPKINGNEARCORNER);
    EXPECT_TRUE(w & SH_DONTLETPROMOTEDQUEENMOVE);
    EXPECT_FALSE(w & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_DONTLETPROMOTEDFIGUREMOVE));
    EXPECT_FALSE(w & SH_ASSERTBLACKKINGSURROUNDED); // fewer than four bishops
    EXPECT_TRUE(w & SH_3MOVESTOMATE);
    EXPECT_EQ(1, root.m_pSearchData->m_nNearCornerParam); // a8: edge sum 0

    // Without the pattern nothing changes.
    TChessboard& other = Root("k7/p7/8/8/8/4B3/8/1BK5 w - - 0 1", 9, before);
    ApplyFinalEdgeSettings(other, prep);
    EXPECT_EQ(before, other.m_nHeuristics);
}

TEST_F(EdgeRules, QueenWithinEdgeStrict) {
    struct Case {
        const char* fen;
        uint32_t word;
        bool expected;
    };
    // King on g2, one square from the edge; Qd1, Ra3 and Bg1 leave him h1 alone.
    const char* held = "N7/8/8/8/8/R7/6k1/K2Q2B1 w - - 0 1";
    const Case cases[] = {
        {held, SH_KEEPKINGWITHINEXTEDGE, true},
        {held, 0, false},                                               // the bit is needed
        {"8/8/8/8/8/8/6k1/NQRBK3 w - - 0 1", SH_KEEPKINGWITHINEXTEDGE, false}, // g2 has many flights
        {"N7/8/8/8/8/R7/6k1/K2R2B1 w - - 0 1", SH_KEEPKINGWITHINEXTEDGE, false}, // no queen
        {"8/8/8/8/8/R7/6k1/K2Q2B1 w - - 0 1", SH_KEEPKINGWITHINEXTEDGE, false},  // three officers
        {"N7/8/8/R7/4k3/8/8/K2Q2B1 w - - 0 1", SH_KEEPKINGWITHINEXTEDGE, false}, // e4: in the centre
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 9, c.word);
        root.m_pSearchData->m_bWithinEdgeStrict = 0;
        ApplyFinalEdgeSettings(root, prep);
        EXPECT_EQ(c.expected, root.m_pSearchData->m_bWithinEdgeStrict == 1) << c.fen;
    }
}

// The extended edge one square from the edge, for a king asserted
// surrounded: the queen's pawn lock round a king on the fourth rank keeps
// both, one rank higher the extended edge replaces the surround; a lone
// queen against pawns without the lock (and without a minor piece beside
// her) leaves the surround alone.
TEST_F(EdgeRules, QueenPawnLockChoosesTheExtendedEdge) {
    const struct {
        const char* fen;
        uint32_t expected;
    } cases[] = {
        {"7Q/8/8/p1p5/1k6/1p5p/1P4p1/6K1 w - - 0 1", SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED},
        {"7Q/8/p1p5/1k6/1p6/1P5p/6p1/6K1 w - - 0 1", SH_KEEPKINGWITHINEXTEDGE},
        {"8/1k6/8/8/p7/8/8/K2Q4 w - - 0 1", SH_ASSERTBLACKKINGSURROUNDED},
        {"8/1k6/8/8/8/8/p7/K2Q4 w - - 0 1", SH_ASSERTBLACKKINGSURROUNDED},
    };
    const uint32_t mask = SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED;
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 9, SH_ASSERTBLACKKINGSURROUNDED);
        ASSERT_EQ(prep.m_Survey.m_nEdge, 1) << c.fen;
        ApplyEdgeClosingRules(root, prep);
        EXPECT_EQ(root.m_nHeuristics & mask, c.expected) << c.fen;
    }
}

TEST_F(EdgeRules, SurroundedStrictWithoutFlights) {
    struct Case {
        const char* fen;
        bool expected;
    };
    const Case cases[] = {
        // h8 walled in by g8, g7, h7; Ra7, Rb8 and Bc2 guard them; of the
        // second ring only f6 and h6 are free.
        {"1R4nk/R5pp/8/8/8/8/2B5/K7 w - - 0 1", true},
        {"1R4nk/R5pp/8/8/8/8/8/K1B5 w - - 0 1", false}, // the bishop off the h7 line: two guards
        {"1R4nk/R5p1/8/8/8/8/2B5/K7 w - - 0 1", false}, // two black men next to him
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 9, SH_ASSERTBLACKKINGSURROUNDED);
        root.m_pSearchData->m_bSurroundedStrict = 0;
        const TChessboard before = root;
        ProbeSurroundedStrict(root, prep);
        EXPECT_EQ(c.expected, root.m_pSearchData->m_bSurroundedStrict == 1) << c.fen;
        EXPECT_EQ(0, std::memcmp(&before, &root, sizeof before)) << c.fen;
    }
}

TEST_F(EdgeRules, LoneMobileBlackRookAgainstAStrictEdge) {
    struct Case {
        const char* fen;
        uint8_t oneMobile;
        const char* square;
        uint8_t strict;
        bool surround;
    };
    const char* bare = "7k/8/8/8/3r4/8/8/KQ6 w - - 0 1";
    const char* guarded = "6nk/8/8/8/3r4/8/8/KQ6 w - - 0 1";
    const char* aimed = "7k/8/8/8/3r4/8/8/QK6 w - - 0 1"; // the queen's diagonal runs to h8 through d4
    const Case cases[] = {
        {bare, 1, "d4", 1, true},
        {aimed, 1, "d4", 1, false},   // a white queen aims at the king
        {guarded, 1, "d4", 1, false}, // a black man next to the king
        {bare, 0, "d4", 1, false},    // more than one mobile man
        {bare, 1, "d4", 0, false},    // not strict
        {bare, 1, "h8", 1, false},    // the mobile man is the king
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 9, SH_KEEPKINGONTHEEDGE);
        root.m_pSearchData->m_bEdgeStrict = c.strict;
        prep.m_bOneMobileBlackMan = c.oneMobile;
        prep.m_nOneMobileBlackSquare = uint8_t(Sq(c.square));
        ApplyBlackRookEdgeRule(root, prep);
        EXPECT_EQ(c.surround, (root.m_nHeuristics & SH_ASSERTBLACKKINGSURROUNDED) != 0) << c.fen << c.square;
        EXPECT_EQ(!c.surround, (root.m_nHeuristics & SH_KEEPKINGONTHEEDGE) != 0) << c.fen << c.square;
    }
}

// A king one file in from the edge, five of whose neighbours are frozen
// blocked figures (the whole a-file side among them), is caged.
TEST_F(EdgeRules, CageOfFrozenNeighboursNextToTheEdge) {
    for (const bool blocked : {false, true}) {
        TChessboard& root = Root("7Q/8/nn6/nk6/nn6/8/8/7K w - - 0 1", 9);
        ASSERT_NE(0, prep.m_Survey.m_nEdge);
        TSearchData& sd = *root.m_pSearchData;
        sd.m_nBlockedFigures = 0;
        if (blocked)
            for (const char* s : {"a4", "a5", "a6", "b6", "b4"})
                sd.m_aBlockedFigureSquare[sd.m_nBlockedFigures++] = uint8_t(Sq(s));
        ApplyEdgeHeuristics(root, prep);
        EXPECT_EQ(blocked ? 1 : 0, prep.m_bCageClosed) << blocked;
    }
}

// A loose edge rule that its trial does not confirm (a lone bishop mates
// nothing) takes the corner in when the X-square of the black king's corner
// (g7 for a king on h7) is empty and White does not cover it.
TEST_F(EdgeRules, LooseEdgeTakesTheCornerInWhenItsXSquareIsFree) {
    struct Case {
        const char* fen;
        uint8_t inclCorner;
    };
    const Case cases[] = {
        {"8/7k/8/8/2B5/8/8/K7 w - - 0 1", 1},
        {"8/7k/8/8/8/8/8/BK6 w - - 0 1", 0},   // the bishop covers g7
        {"8/4k3/8/8/2B5/8/8/K7 w - - 0 1", 0}, // the king is off the edge
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 9, SH_KEEPKINGONTHEEDGE);
        TSearchData& sd = *root.m_pSearchData;
        sd.m_bEdgeStrict = 0;
        sd.m_bEdgeAlmostStrict = 0;
        sd.m_bEdgeInclCorner = 0;
        ApplyEdgeClosingRules(root, prep);
        EXPECT_EQ(c.inclCorner, sd.m_bEdgeInclCorner) << c.fen;
    }
}

TEST_F(EdgeRules, CentralKingAgainstFewOfficersKeepsWhiteFigures) {
    struct Case {
        const char* fen;
        uint8_t corner;
        uint32_t expected; // of SH_DONTLOSEANYFIGURES | SH_DONTLETPROMOTEDQUEENMOVE | surround | edge
    };
    const uint32_t dontLose = SH_DONTLOSEANYFIGURES, promoted = SH_DONTLETPROMOTEDQUEENMOVE;
    const Case cases[] = {
        {"8/8/8/4k3/8/8/8/K1B5 w - - 0 1", 0, dontLose},              // one officer
        {"8/p7/8/4k3/8/8/8/K1B5 w - - 0 1", 0, dontLose | promoted},  // and Black has a pawn
        {"8/8/8/4k3/8/8/8/K1B5 w - - 0 1", 1, 0},                     // the corner hint
        {"8/8/8/4k3/8/8/8/KQ6 w - - 0 1", 0, 0},                      // a queen leaves it to other rules
        {"8/8/8/4k3/8/8/8/K1BN4 w - - 0 1", 0, dontLose},             // two officers, the king has flights
        {"8/P7/8/4k3/8/8/8/K1B5 w - - 0 1", 0, 0},                    // a white pawn promotes safely
        {"8/8/8/8/8/8/8/K1B4k w - - 0 1", 0, SH_KEEPKINGONTHEEDGE},   // on the edge he is held there
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 7);
        prep.m_Survey.m_bCorner = c.corner;
        ApplyEdgeHeuristics(root, prep);
        const uint32_t mask = dontLose | promoted | SH_ASSERTBLACKKINGSURROUNDED | SH_KEEPKINGONTHEEDGE;
        EXPECT_EQ(c.expected, root.m_nHeuristics & mask) << c.fen << std::hex << " got " << root.m_nHeuristics;
        EXPECT_EQ(1, prep.m_nEdgeLoopIterations) << c.fen; // fewer than 9 plies: one iteration
    }
}

// Three white minor pieces against a lone central king that has flights:
// White must keep his figures, unless his king is close and four pawns stand
// round the black king with one next to him and guarded by another pawn, a
// net that does not depend on the pieces.
TEST_F(EdgeRules, GuardedPawnNextToTheCentralKingLetsFiguresGo) {
    struct Case {
        const char* fen;
        bool dontLose;
        const char* why;
    };
    const Case cases[] = {
        {"8/8/8/4k3/4P3/3P3N/4K1PP/1NB5 w - - 0 1", false, "e4 guarded by d3"},
        {"8/8/8/4k3/4P3/2P4N/4K1PP/1NB5 w - - 0 1", true, "e4 unguarded"},
        {"8/8/8/4k3/8/3P1P1N/4K1PP/1NB5 w - - 0 1", true, "no pawn next to the king"},
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 7);
        prep.m_Survey.m_bCorner = 0;
        ApplyEdgeHeuristics(root, prep);
        EXPECT_EQ(c.dontLose, (root.m_nHeuristics & SH_DONTLOSEANYFIGURES) != 0)
            << c.why << std::hex << " got " << root.m_nHeuristics;
    }
}

// White has no spare move (his bishops are walled in, each knight move lands
// on a guarded square); his knight must take the queen on d5 and the knight
// on b6 takes back. Where that exchange leaves the black king shut in by his
// own men he is no candidate for the surround assertion; with f7 open he
// stays one.
TEST_F(EdgeRules, ForcedExchangeThatShutsTheKingInEndsTheSurroundCandidate) {
    struct Case {
        const char* fen;
        uint8_t flightsAfter;
        uint8_t candidate;
        const char* why;
    };
    const Case cases[] = {
        {"3rkr2/1p1ppp2/1n6/3q4/1Np4p/1p5P/1P1P3K/B1B5 w - - 0 1", 0, 0, "shut in: no flight after Nxd5 Nxd5"},
        {"3rkr2/pp1pp3/1n6/3q4/1Np4p/1p5P/1P1P3K/B1B5 w - - 0 1", 1, 1, "f7 open"},
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 9);
        EXPECT_EQ(c.flightsAfter, CountFlightsAfterThreatLine(root)) << c.why;
        ApplyEdgeHeuristics(root, prep);
        EXPECT_EQ(c.candidate, prep.m_nSurroundCandidate) << c.why << std::hex << " word " << root.m_nHeuristics;
    }
}

TEST_F(EdgeRules, WithinEdgeCounterForAnImmobileBlackQueen) {
    struct Case {
        const char* fen;
        bool expected;
    };
    // The black queen on a8 is shut in by her own men; the bishop on b8 can
    // still move.
    const Case cases[] = {
        {"qb6/pp6/8/4k3/8/8/8/K1BN4 w - - 0 1", true},
        {"qb6/pp6/1N6/4k3/8/8/8/K1B5 w - - 0 1", false}, // Nb6 attacks the queen
        {"qb6/ppp5/8/4k3/8/8/8/K1BN4 w - - 0 1", false}, // the bishop is shut in too
        {"qb6/pp6/8/4k3/8/8/8/KRBN4 w - - 0 1", false},  // a white rook
        {"q7/p7/8/4k3/8/8/8/K1BN4 w - - 0 1", false},    // the queen can move
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 7, SH_KEEPKINGWITHINEXTEDGE);
        TSearchData& sd = *root.m_pSearchData;
        sd.m_nWithinEdgeC = 77;
        sd.m_nWithinEdgeD = 5;
        sd.m_bWithinEdgeNoParams = 1;
        sd.m_bWhitePromotionLine = 0;
        ApplyEdgeClosingRules(root, prep);
        EXPECT_EQ(c.expected ? 1 : 77, sd.m_nWithinEdgeC) << c.fen;
        EXPECT_EQ(c.expected ? 0 : 5, sd.m_nWithinEdgeD) << c.fen;
        EXPECT_EQ(c.expected ? 0 : 1, sd.m_bWithinEdgeNoParams) << c.fen;
    }
}

TEST_F(EdgeRules, TwoQueensHoldAFlightlessCentralKingStrictly) {
    // Qd3 and Qf7 take every square next to the black king on e5.
    TChessboard& root = Root("8/5Q2/8/4k3/8/3Q4/8/K7 w - - 0 1", 7, SH_ASSERTBLACKKINGSURROUNDED);
    ASSERT_EQ(0, prep.m_Survey.m_nFlights);
    ASSERT_EQ(3, prep.m_Survey.m_nEdge);
    root.m_pSearchData->m_bEdgeStrict = 0;
    ApplyEdgeHeuristics(root, prep);
    EXPECT_TRUE(root.m_nHeuristics & SH_KEEPKINGONTHEEDGE);
    EXPECT_FALSE(root.m_nHeuristics & SH_ASSERTBLACKKINGSURROUNDED);
    EXPECT_EQ(1, root.m_pSearchData->m_bEdgeStrict);
    EXPECT_EQ(0, prep.m_nSurroundCandidate);

    // One queen and a rook leave him flights: no strict edge from this rule.
    TChessboard& other = Root("8/8/8/4k3/8/8/8/KQ5R w - - 0 1", 7);
    other.m_pSearchData->m_bEdgeStrict = 0;
    ApplyEdgeHeuristics(other, prep);
    EXPECT_FALSE(other.m_nHeuristics & SH_KEEPKINGONTHEEDGE);
}

TEST_F(EdgeRules, EdgeKingWithFreeBlackOfficersIsHeldLoosely) {
    // The black king on e8 with three free officers against king, bishop and
    // knight: the edge bit goes on without STRICT (no trial is needed), and
    // the extended-edge and surround bits go off.
    TChessboard& root = Root("4k2b/8/8/n6n/8/8/8/KB1N4 w - - 0 1", 7,
                             SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED);
    ASSERT_EQ(0, prep.m_Survey.m_nEdge);
    ApplyEdgeHeuristics(root, prep);
    EXPECT_TRUE(root.m_nHeuristics & SH_KEEPKINGONTHEEDGE);
    EXPECT_FALSE(root.m_nHeuristics & (SH_KEEPKINGWITHINEXTEDGE | SH_ASSERTBLACKKINGSURROUNDED));
    EXPECT_EQ(0, root.m_pSearchData->m_bEdgeStrict);
    EXPECT_TRUE(prep.m_nMemo10 == 0xFF && prep.m_nMemo11 == 0xFF && prep.m_nMemo00 == 0xFF);
}

// The edge rules on real problems: the board comes back unchanged, the loop
// runs once or twice, and the bits that exclude each other do so.
TEST_F(EdgeRules, PublishedProblemsKeepTheBoardAndTheLoopBound) {
    const auto problems = ReadPublishedDirectmates();
    ASSERT_FALSE(problems.empty());
    int tried = 0;
    for (const auto& p : problems) {
        if (p.moves > 3 || tried >= 24) continue;
        ++tried;
        const uint16_t plies = uint16_t(2 * p.moves - 1);
        TChessboard& root = Root(p.fen, plies, SH_3MOVESTOMATE);
        const TChessboard before = root;
        SetWithinEdgeCounter(root, prep);
        ApplyDontRecedeBlackKing(root, prep);
        ApplyEdgeHeuristics(root, prep);
        ApplyEdgeClosingRules(root, prep);
        ApplyBlackRookEdgeRule(root, prep);
        ApplyFinalEdgeSettings(root, prep);
        if (root.m_nHeuristics & SH_ASSERTBLACKKINGSURROUNDED) ProbeSurroundedStrict(root, prep);
        EXPECT_EQ(0, std::memcmp(before.m_aBoard, root.m_aBoard, 64)) << p.id;
        EXPECT_EQ(0, std::memcmp(before.m_aPieceCounts, root.m_aPieceCounts, 10)) << p.id;
        EXPECT_EQ(before.BlackKingSquare(), root.BlackKingSquare()) << p.id;
        EXPECT_EQ(before.m_nPlies, root.m_nPlies) << p.id;
        EXPECT_GE(prep.m_nEdgeLoopIterations, 1) << p.id;
        EXPECT_LE(prep.m_nEdgeLoopIterations, 2) << p.id;
        const uint32_t w = root.m_nHeuristics;
        EXPECT_TRUE(w & SH_3MOVESTOMATE) << p.id;
        if (w & SH_KEEPKINGNEARCORNER) {
            EXPECT_FALSE(w & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE)) << p.id;
        }
    }
    EXPECT_GT(tried, 10);
}

TEST_F(EdgeRules, EdgeKingWithQueenAndRookIsHeldOrSurrounded) {
    // Black king on h8 boxed in by his own pawns, no flight; White has a
    // queen and a rook and enough material.
    TChessboard& root = Root("6rk/5ppp/8/8/8/8/5PPP/1Q3RK1 w - - 0 1", 9, SH_3MOVESTOMATE);
    ASSERT_EQ(0, prep.m_Survey.m_nFlights);
    ApplyEdgeHeuristics(root, prep);
    const uint32_t w = root.m_nHeuristics;
    const bool strictEdge = (w & SH_KEEPKINGONTHEEDGE) && root.m_pSearchData->m_bEdgeStrict;
    const bool surrounded = (w & SH_ASSERTBLACKKINGSURROUNDED) && !(w & SH_KEEPKINGONTHEEDGE);
    EXPECT_TRUE(strictEdge || surrounded) << std::hex << w;
}

} // namespace

}  // namespace solver_heuristics_choice_edge_heuristics_test
