#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "problems/problem.h"
#include "solver/heuristics_choice/piece_patterns.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"
#include "support/root_survey_fill.h"

namespace solver_heuristics_choice_piece_patterns_test {

namespace {

class PiecePatternRules : public ::testing::Test {
  protected:
    TChessboard& Root(const std::string& fen, uint16_t plies, uint32_t heuristics = 0) {
        TChessboard& root = fixture.SetRoot(fen, plies, 1, heuristics);
        root.m_nRootPlies = plies;
        FillSurveyForTest(root, prep);
        return root;
    }
    TSearchFixture fixture;
    TRootPreparation prep;
};

TEST_F(PiecePatternRules, MainDiagonalNeedsEveryCaptureToStalemate) {
    struct Case {
        const char* fen;
        uint8_t mobileBlackPieces;
        bool expected;
        bool oneMobile; // the lone mobile black man was found
        const char* why;
    };
    const Case cases[] = {
        {"7k/5Kp1/6P1/4b3/8/8/8/B7 w - - 0 1", 1, true, true, "Bxe5 stalemates"},
        {"7k/4N1p1/6P1/4b3/8/8/8/BK6 w - - 0 1", 1, true, true, "the knight holds g8, Bxe5 stalemates"},
        {"7k/6p1/6P1/3Qb3/8/8/8/BK6 w - - 0 1", 1, false, true, "Qxe5 frees g8"},
        {"7k/5K2/6P1/4b3/8/8/8/B7 w - - 0 1", 1, false, true, "Bxe5 gives check"},
        {"7k/5Kp1/6P1/4b3/8/2P5/8/B7 w - - 0 1", 1, false, true, "the bishop cannot reach e5"},
        {"7k/5Kp1/6P1/4n3/8/8/8/B7 w - - 0 1", 1, false, true, "a knight is no diagonal piece"},
        {"7k/5Kp1/6P1/8/3b4/8/8/B7 w - - 0 1", 1, true, true, "d4 is on the long diagonal too"},
        {"7k/6p1/6PN/4b3/8/8/8/BK6 w - - 0 1", 1, false, false, "g7xh6 is a second mobile man"},
        {"7k/5Kp1/6P1/4b3/8/8/8/B7 w - - 0 1", 4, false, false, "too many mobile black pieces"},
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 5);
        root.m_pSearchData->m_nMobileBlackPieces = c.mobileBlackPieces;
        root.m_pSearchData->m_nMainDiagonalSquare = NO_SQUARE;
        fixture.problem.m_bTrialSearch = 0;
        const TChessboard before = root;
        ApplyMainDiagonalRule(root, prep);
        EXPECT_EQ(c.expected, (root.m_nHeuristics & SH_DONTLEAVEMAINDIAGONAL) != 0) << c.why;
        EXPECT_EQ(0, std::memcmp(before.m_aBoard, root.m_aBoard, 64)) << c.why;
        EXPECT_EQ(c.oneMobile, prep.m_bOneMobileBlackMan == 1) << c.why;
        if (c.expected) {
            const int s = std::string(c.why).find("d4") != std::string::npos ? Sq("d4") : Sq("e5");
            EXPECT_EQ(s, root.m_pSearchData->m_nMainDiagonalSquare) << c.why;
            EXPECT_EQ(1, fixture.problem.m_bTrialSearch.load()) << c.why;
        } else {
            EXPECT_EQ(NO_SQUARE, root.m_pSearchData->m_nMainDiagonalSquare) << c.why;
        }
    }
}

TEST_F(PiecePatternRules, FirstMoveMapAloneSwitchesZugzwangOn) {
    const char* fens[] = {"7k/5Kp1/6P1/4b3/8/8/8/B7 w - - 0 1", "4k3/8/4K3/8/8/8/8/7R w - - 0 1"};
    for (const char* fen : fens) {
        TChessboard& root = Root(fen, 3);
        ApplyZugzwangAndUnblockRules(root, prep);
        EXPECT_FALSE(root.m_nHeuristics & SH_ZUGZWANG) << fen;
        SquareList23 data{};
        fixture.problem.AddFirstMoveEntry(&root, TMove{uint8_t(root.WhiteKingSquare()), uint8_t(root.WhiteKingSquare()), 0, 0},
                                          data);
        ApplyZugzwangAndUnblockRules(root, prep);
        EXPECT_TRUE(root.m_nHeuristics & SH_ZUGZWANG) << fen;
        fixture.problem.m_pFirstMoveMap.reset();
    }
}

TEST_F(PiecePatternRules, BlockedListMayGrowWhenTheKingIsHeld) {
    struct Case {
        uint32_t word;
        uint8_t strict, withFlights;
        const char* fen;
        bool expected;
    };
    // Two white officers against a pawn: O = 2 and Bm < Wm.
    const char* twoOfficers = "7k/6p1/8/8/8/8/8/KRR5 w - - 0 1";
    // One white rook against a black queen: O = 1 and Bm > Wm.
    const char* rookVsQueen = "7k/6q1/8/8/8/8/8/KR6 w - - 0 1";
    // Two rooks against a queen and a rook: O = 2, Bm > Wm.
    const char* rooksVsMore = "r6k/6q1/8/8/8/8/8/KRR5 w - - 0 1";
    // A lone queen against pawns with no pawn lock round the king (Bm < Wm),
    // and the queen's pawn-lock zugzwang, which keeps the list as it is.
    const char* queenVsPawns = "7k/ppp5/8/8/8/8/8/KQ6 w - - 0 1";
    const char* queenPawnLock = "7Q/8/8/p1p5/1k6/1p5p/1P4p1/6K1 w - - 0 1";
    const Case cases[] = {
        {SH_DONTLETFIGUREUNBLOCK, 0, 0, twoOfficers, true}, // Bm < Wm alone
        {SH_DONTLETFIGUREUNBLOCK | SH_ASSERTBLACKKINGSURROUNDED, 0, 0, rooksVsMore, true},
        {SH_DONTLETFIGUREUNBLOCK | SH_KEEPKINGONTHEEDGE, 1, 1, rooksVsMore, true},
        {SH_DONTLETFIGUREUNBLOCK | SH_KEEPKINGONTHEEDGE, 1, 0, rooksVsMore, false},
        {SH_DONTLETFIGUREUNBLOCK | SH_KEEPKINGONTHEEDGE, 0, 1, rooksVsMore, false},
        {SH_DONTLETFIGUREUNBLOCK | SH_ASSERTBLACKKINGSURROUNDED, 0, 0, rookVsQueen, false}, // one officer
        {SH_ASSERTBLACKKINGSURROUNDED, 0, 0, twoOfficers, false},                           // no list
        {SH_DONTLETFIGUREUNBLOCK, 0, 0, queenVsPawns, true},
        {SH_DONTLETFIGUREUNBLOCK, 0, 0, queenPawnLock, false},
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 5, c.word);
        TSearchData& sd = *root.m_pSearchData;
        sd.m_bEdgeStrict = c.strict;
        sd.m_bEdgeStrictWithFlights = c.withFlights;
        sd.m_bUnblockListAdded = 0;
        ApplyZugzwangAndUnblockRules(root, prep);
        EXPECT_EQ(c.expected, sd.m_bUnblockListAdded == 1) << c.fen << " word " << std::hex << c.word;
    }
}

TEST_F(PiecePatternRules, KeyFigureOnTheMainDiagonalLine) {
    struct Case {
        uint8_t diagonal;
        const char* key;
        bool kept;
    };
    const Case cases[] = {
        {uint8_t(Sq("e5")), "c3", false}, {uint8_t(Sq("e5")), "g3", false}, {uint8_t(Sq("e5")), "e3", true},
        {NO_SQUARE, "c3", true},
    };
    for (const auto& c : cases) {
        TChessboard& root = Root("7k/5Kp1/6P1/4b3/8/2B5/8/8 w - - 0 1", 5,
                                 SH_DONTLEAVEMAINDIAGONAL | SH_KEYWHITEFIGURE | SH_3MOVESTOMATE);
        root.m_pSearchData->m_nMainDiagonalSquare = c.diagonal;
        root.m_pSearchData->m_nKeyWhiteFigureSquare = uint8_t(Sq(c.key));
        ApplyMainDiagonalKeyFigureConflict(root);
        EXPECT_EQ(c.kept, (root.m_nHeuristics & SH_KEYWHITEFIGURE) != 0) << c.key;
        EXPECT_TRUE(root.m_nHeuristics & SH_DONTLEAVEMAINDIAGONAL);
        EXPECT_TRUE(root.m_nHeuristics & SH_3MOVESTOMATE);
    }
    // Without SH_DONTLEAVEMAINDIAGONAL the key figure stays.
    TChessboard& root = Root("7k/5Kp1/6P1/4b3/8/2B5/8/8 w - - 0 1", 5, SH_KEYWHITEFIGURE);
    root.m_pSearchData->m_nMainDiagonalSquare = uint8_t(Sq("e5"));
    root.m_pSearchData->m_nKeyWhiteFigureSquare = uint8_t(Sq("c3"));
    ApplyMainDiagonalKeyFigureConflict(root);
    EXPECT_TRUE(root.m_nHeuristics & SH_KEYWHITEFIGURE);
}

TEST_F(PiecePatternRules, SeaSnakeAtTheRootDropsForcedMate) {
    struct Case {
        const char* fen;
        uint32_t word;
        uint8_t strict, almost;
        uint32_t expectedEdgeBits;
        uint8_t expectedStrict, expectedAlmost;
    };
    // The black king on h8 has no flight (g8 and h7 held, g7 own pawn);
    // on a8 with a free b8 he has one.
    const char* noFlight = "7k/5Kp1/6P1/8/8/8/8/8 w - - 0 1";
    const char* flight = "k7/p7/8/8/8/8/8/7K w - - 0 1";
    const uint32_t edge = SH_KEEPKINGONTHEEDGE, within = SH_KEEPKINGWITHINEXTEDGE,
                   surround = SH_ASSERTBLACKKINGSURROUNDED;
    const Case cases[] = {
        {noFlight, surround, 0, 0, edge, 1, 0},
        {noFlight, within, 1, 1, edge, 1, 0},
        {noFlight, edge, 1, 1, edge, 1, 0},
        {noFlight, edge, 1, 0, edge, 1, 0}, // not almost strict: left as it is
        {noFlight, edge, 0, 1, edge, 0, 1}, // not strict: left as it is
        {flight, surround, 0, 0, surround, 0, 0},
        {noFlight, 0, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 19, SH_SEASNAKE | SH_FINDFORCEDMATE | c.word);
        TSearchData& sd = *root.m_pSearchData;
        sd.m_bEdgeStrict = c.strict;
        sd.m_bEdgeAlmostStrict = c.almost;
        ApplySeaSnakeClosingRules(root, prep);
        EXPECT_FALSE(root.m_nHeuristics & SH_FINDFORCEDMATE) << c.fen;
        EXPECT_TRUE(root.m_nHeuristics & SH_SEASNAKE) << c.fen;
        EXPECT_EQ(c.expectedEdgeBits, root.m_nHeuristics & (edge | within | surround)) << c.fen << " " << c.word;
        EXPECT_EQ(c.expectedStrict, sd.m_bEdgeStrict) << c.fen << " " << c.word;
        EXPECT_EQ(c.expectedAlmost, sd.m_bEdgeAlmostStrict) << c.fen << " " << c.word;
    }
    // Without a sea snake the forced-mate bit stays.
    TChessboard& root = Root(noFlight, 19, SH_FINDFORCEDMATE);
    root.m_pSearchData->m_bSeaSnakeProbeMoves = 0;
    ApplySeaSnakeClosingRules(root, prep);
    EXPECT_TRUE(root.m_nHeuristics & SH_FINDFORCEDMATE);
}

// A pendulum bishop b1/a2 found at the root switches the sea snake on with
// its key, so that searches run before the last key update of the set-up
// store under the word they searched with.
TEST_F(PiecePatternRules, RootSeaSnakeStoresItsKeyAtOnce) {
    TChessboard& root = Root("7k/6rp/7N/2p1B3/8/1K6/2p5/1bB5 w - - 0 1", 31);
    root.m_nSubproblemKey = GetSubproblemKey(root);
    DetectRootSeaSnake(root);
    ASSERT_TRUE(root.m_nHeuristics & SH_SEASNAKE);
    EXPECT_EQ(root.m_pSearchData->m_SeaSnake.m_chPendulumSquare2, Sq("b1"));
    EXPECT_EQ(root.m_nSubproblemKey, GetSubproblemKey(root));
}

TEST_F(PiecePatternRules, PrelistingInstallsTheKnownFigures) {
    struct Case {
        const char* fen;
        uint16_t plies;
        uint8_t figures, secondPass;
        uint32_t word;
        bool expected;
    };
    const char* rook = "7k/6pp/8/8/8/8/8/KR6 w - - 0 1";
    const char* threeMajors = "7k/6pp/8/8/8/8/8/KRRQ4 w - - 0 1";
    const char* threeMajorsBlackAhead = "q6k/q5pp/8/8/8/8/8/KRRQ4 w - - 0 1";
    const Case cases[] = {
        {rook, 7, 1, 0, 0, true},
        {rook, 7, 0, 1, 0, true},
        {rook, 7, 0, 0, 0, false},
        {rook, 5, 1, 0, 0, false},
        {threeMajors, 7, 1, 0, 0, false},
        {threeMajorsBlackAhead, 7, 1, 0, 0, true},
        {rook, 7, 1, 0, SH_DONTLETFIGUREUNBLOCK, true}, // already on: untouched
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, c.plies, c.word);
        TSearchData& sd = *root.m_pSearchData;
        sd.m_nUnblockFigures = c.figures;
        sd.m_aUnblockSquares[0] = uint8_t(Sq("g7"));
        sd.m_bFiguresSecondPass = c.secondPass;
        const uint32_t key = root.m_nSubproblemKey;
        PrelistBlockedFigures(root, prep);
        EXPECT_EQ(c.expected, (root.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) != 0) << c.fen << " " << c.plies;
        if (c.expected && !c.word && c.figures) {
            EXPECT_EQ(Sq("g7"), root.m_aFigureSquares[0]) << c.fen;
            EXPECT_NE(key, root.m_nSubproblemKey) << c.fen;
        }
    }
}

TEST_F(PiecePatternRules, FinalRulesMarkTheListAtTheRoot) {
    TChessboard& root = Root("7k/6pp/8/8/8/8/8/KR6 w - - 0 1", 9, SH_DONTLETFIGUREUNBLOCK);
    TSearchData& sd = *root.m_pSearchData;
    sd.m_nUnblockFigures = 1;
    sd.m_aUnblockSquares[0] = uint8_t(Sq("g7"));
    sd.m_nUnblockReleased = 0;
    sd.m_bUnblockAtRoot = 0;
    sd.m_nUnblockPlies = 0;
    ApplyFinalPiecePatternRules(root, prep);
    EXPECT_EQ(1, sd.m_nUnblockReleased); // a listed pawn
    EXPECT_EQ(1, sd.m_bUnblockAtRoot);
    EXPECT_EQ(9, sd.m_nUnblockPlies);

    // A listed officer releases nothing.
    TChessboard& other = Root("7k/6bp/8/8/8/8/8/KR6 w - - 0 1", 9, SH_DONTLETFIGUREUNBLOCK);
    other.m_pSearchData->m_nUnblockFigures = 1;
    other.m_pSearchData->m_aUnblockSquares[0] = uint8_t(Sq("g7"));
    other.m_pSearchData->m_nUnblockReleased = 0;
    ApplyFinalPiecePatternRules(other, prep);
    EXPECT_EQ(0, other.m_pSearchData->m_nUnblockReleased);
    EXPECT_EQ(1, other.m_pSearchData->m_bUnblockAtRoot);
}

// The pawn pair beside the black king drops the edge heuristics of a sea
// snake; the key follows the word at once.
TEST_F(PiecePatternRules, PawnPairSeaSnakeDropsTheEdgeBitsWithTheirKey) {
    TChessboard& root = Root("7k/6pp/8/8/8/8/8/KR6 w - - 0 1", 19,
                             SH_SEASNAKE | SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
    root.m_pSearchData->m_SeaSnake.m_bPawnPairPattern = 1;
    root.m_nSubproblemKey = GetSubproblemKey(root);
    ApplyFinalPiecePatternRules(root, prep);
    EXPECT_FALSE(root.m_nHeuristics & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE));
    EXPECT_TRUE(root.m_nHeuristics & SH_SEASNAKE);
    EXPECT_EQ(root.m_nSubproblemKey, GetSubproblemKey(root));
}

// The forced two-ply exchange at the root (Nxd5, Nxd5 takes back) gives the
// child whose active black defenders become the blocked figures: the
// heuristic goes on. With White's safe moves to spare there is no such line.
TEST_F(PiecePatternRules, ThreatLineChildSetsUpTheFigureList) {
    struct Case {
        const char* fen;
        bool figures;
    };
    const Case cases[] = {
        {"8/1p2k3/1n6/3q4/1Np4p/1p5P/7K/8 w - - 0 1", true},
        {"k7/8/8/3q4/8/8/8/3RK3 w - - 0 1", false},
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 21);
        const TChessboard before = root;
        ApplyFinalPiecePatternRules(root, prep);
        EXPECT_EQ(c.figures, (root.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) != 0) << c.fen;
        EXPECT_EQ(0, std::memcmp(before.m_aBoard, root.m_aBoard, 64)) << c.fen;
    }
}

// The figures of the forced line join a figure list the root already holds,
// one by one; without a list they are installed as the root's list (the
// heuristic goes on even when, as here, the line's blocked figures less the
// knight that took back on d5 are none). The zugzwang heuristic plays no part.
TEST_F(PiecePatternRules, ThreatLineFiguresJoinTheRootsListOrBecomeIt) {
    struct Case {
        uint32_t word;
        bool listed; // the root holds b6 as a figure
        int figures;
    };
    const Case cases[] = {
        {SH_DONTLETFIGUREUNBLOCK, true, 1},
        {SH_DONTLETFIGUREUNBLOCK | SH_ZUGZWANG, true, 1},
        {SH_ZUGZWANG, false, 0},
        {0, false, 0},
    };
    for (const auto& c : cases) {
        TChessboard& root = Root("8/1p2k3/1n6/3q4/1Np4p/1p5P/7K/8 w - - 0 1", 21, c.word);
        TSearchData& sd = *root.m_pSearchData;
        if (c.listed) {
            sd.m_nUnblockFigures = 1;
            sd.m_aUnblockSquares[0] = root.m_aFigureSquares[0] = uint8_t(Sq("b6"));
        }
        ApplyFinalPiecePatternRules(root, prep);
        EXPECT_NE(0u, root.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) << std::hex << c.word;
        EXPECT_EQ(c.figures, sd.m_nUnblockFigures) << std::hex << c.word;
        if (c.listed) {
            EXPECT_EQ(Sq("b6"), root.m_aFigureSquares[0]) << std::hex << c.word;
        }
    }
}

// A lone white rook on the first rank against king and pawns sweeps; with the
// key-figure rule on the same rook, the sweep wins because the black king
// stands above the first rank.
TEST_F(PiecePatternRules, SweepingRookPreferredOverTheKeyFigure) {
    TChessboard& root = Root("8/8/7p/7k/8/2K5/8/R7 w - - 0 1", 15, SH_KEYWHITEFIGURE);
    root.m_pSearchData->m_nKeyWhiteFigureSquare = uint8_t(Sq("a1"));
    ApplyRemoteKingAndSweepingRook(root, prep);
    EXPECT_NE(0u, root.m_nHeuristics & SH_SWEEPINGWHITEROOK);
    EXPECT_EQ(0u, root.m_nHeuristics & SH_KEYWHITEFIGURE);
}

TEST_F(PiecePatternRules, SeaSnakePawnPairDropsTheEdgeBits) {
    for (uint8_t pawnPair : {0, 1}) {
        TChessboard& root = Root("7k/6pp/8/8/8/8/8/KR6 w - - 0 1", 9,
                                 SH_SEASNAKE | SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE);
        root.m_pSearchData->m_SeaSnake.m_bPawnPairPattern = pawnPair;
        root.m_pSearchData->m_SeaSnake.m_bPendulumStopsMate = 0;
        ApplyFinalPiecePatternRules(root, prep);
        EXPECT_EQ(pawnPair ? 0u : uint32_t(SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE),
                  root.m_nHeuristics & (SH_KEEPKINGONTHEEDGE | SH_KEEPKINGWITHINEXTEDGE));
        EXPECT_TRUE(root.m_nHeuristics & SH_SEASNAKE);
    }
}

// Every black man but the king is pinned against him on e5: the pawns d6 by
// the bishop, d4 by the queen, f5 by the rook along the rank, so none can
// step forward, and the knight on e6 by the rook on e8. The bishop's blockade
// holds, the queen and rook are kept and every black man is listed as a
// blocked figure. One free man, or too few plies left, and the blockade is
// not assumed; a pawn whose step only runs into the bishop is not free.
TEST_F(PiecePatternRules, PinnedPawnBlockadeKeepsQueenAndRook) {
    struct Case {
        const char* fen;
        uint16_t plies;
        bool blockade;
        const char* why;
    };
    const char* pinned = "1B2R3/8/3pn3/4kp1R/3p4/8/8/Q6K w - - 0 1";
    const Case cases[] = {
        {pinned, 17, true, "every black man pinned"},
        {pinned, 15, false, "too few plies for the blockade"},
        {"1B2R3/8/3pn3/4kp2/3p3R/8/8/Q6K w - - 0 1", 17, false, "f5 is free to advance"},
        {"4R3/8/B2pn3/4kp1R/3p4/8/8/Q6K w - - 0 1", 17, false, "d6 is free to advance"},
        {"4R3/1B6/3pn3/4kp1R/3p4/8/8/Q6K w - - 0 1", 17, true, "d6 may only step into the bishop's diagonal"},
        {"1B6/8/3pn3/4kp1R/3p4/8/8/Q6K w - - 0 1", 17, false, "the knight is free"},
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, c.plies);
        TSearchData& sd = *root.m_pSearchData;
        sd.m_bSaveQueenParam = 7;
        ApplyFinalPiecePatternRules(root, prep);
        EXPECT_EQ(c.blockade, sd.m_bBlackPawnBlockade == 1) << c.why;
        EXPECT_EQ(c.blockade, (root.m_nHeuristics & SH_SAVEQUEENROOK) != 0) << c.why;
        EXPECT_EQ(c.blockade ? 0 : 7, sd.m_bSaveQueenParam) << c.why;
        EXPECT_EQ(c.blockade, (root.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) != 0) << c.why;
        if (!c.blockade) continue;
        std::set<int> listed;
        for (int i = 0; i < sd.m_nUnblockFigures; ++i) listed.insert(sd.m_aUnblockSquares[i]);
        EXPECT_EQ((std::set<int>{Sq("e6"), Sq("d6"), Sq("f5"), Sq("d4")}), listed) << c.why;
    }
}

TEST_F(PiecePatternRules, SingleQueenFlagNeedsBlackPawnsOnly) {
    struct Case {
        const char* fen;
        bool expected;
    };
    // The queen's mating squares are measured from the white king: a8 mates
    // next to the black king, seven steps from White's.
    const Case cases[] = {
        {"k7/p7/8/8/8/8/8/1Q4K1 w - - 0 1", true},
        {"7k/8/5K2/8/8/8/6p1/Q7 w - - 0 1", false},   // every mating square within two of the white king
        {"8/8/8/3k4/3p4/8/8/KQ6 w - - 0 1", false},   // no mating square at all
        {"k7/p7/8/8/8/8/8/1Q1n2K1 w - - 0 1", false}, // a black knight
        {"k7/8/8/8/8/8/8/1Q4K1 w - - 0 1", false},    // no black pawn
        {"k7/p7/8/8/8/8/8/1QR3K1 w - - 0 1", false},  // two white officers
    };
    for (const auto& c : cases) {
        TChessboard& root = Root(c.fen, 9);
        prep.m_bSingleQueen = 0;
        ApplySingleQueenRules(root, prep);
        EXPECT_EQ(c.expected, prep.m_bSingleQueen == 1) << c.fen;
    }
}

} // namespace

}  // namespace solver_heuristics_choice_piece_patterns_test
