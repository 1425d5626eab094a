// The endgame pass's rules for pawn moves and king moves, and the pawn and
// king-walk tests they use.
#include "search/ordering/endgame/endgame_pawn_king_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/probes/endgame_board_tests.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_endgame_endgame_pawn_king_rules_test {

namespace {

// One White move played from a position, with the per-move values the pass
// fills before the piece rules run and empty facts for the case to set.
struct TMoveUnderTest {
    TSearchFixture f;
    TChessboard& node;
    WhiteMoveSortFacts facts;
    TEndgamePathFacts e;
    std::unique_ptr<TEndgamePassFacts> pass = std::make_unique<TEndgamePassFacts>();
    TEndgamePassFacts& p = *pass;
    TEndgameMoveScore m;

    TMoveUnderTest(const char* fen, int plies, const char* uci) : node(f.SetRoot(fen, uint16_t(plies))) {
        m.move = MoveFromUci(uci);
        m.chMovingPiece = node.m_aBoard[m.move.from];
        m.chFromFile = uint8_t(FileOf(m.move.from));
        m.chFromRank = uint8_t(RankOf(m.move.from));
        m.chToFile = uint8_t(FileOf(m.move.to));
        m.chToRank = uint8_t(RankOf(m.move.to));
        m.chCapturedPiece = node.m_aBoard[m.move.to];
        m.nGain = uint8_t(PieceValue(m.chCapturedPiece));
        m.pChild = &f.Play(node, uci);
    }
};

// ------------------------------------------------------------ the pawn tests

TEST(EndgamePawnTests, UnstoppablePawnAfterMove) {
    struct Case {
        const char* what;
        const char* fen; // White to move; the move is played first
        const char* move;
        bool expected;
    };
    const Case cases[] = {
        // The rule of the square: after a2-a4 the square is a4-e8.
        {"king outside the square", "8/8/8/7k/8/8/P7/K7 w - - 0 1", "a2a4", true},
        {"king inside the square, on the diagonal", "8/8/8/3k4/8/8/P7/K7 w - - 0 1", "a2a4", false},
        // Inside the square off the diagonal the pawn counts as caught unless
        // White has a queen, or a rook with the king three files or more away.
        {"inside, no rook or queen", "8/8/4k3/8/8/1P6/8/K7 w - - 0 1", "b3b4", false},
        {"inside, a rook and three files", "8/8/4k3/8/8/1P6/8/K6R w - - 0 1", "b3b4", true},
        {"inside, a rook and two files", "8/8/8/3k4/8/1P6/8/K6R w - - 0 1", "b3b4", false},
        // Black's pieces.
        {"a black rook", "r7/8/8/7k/8/8/P7/K7 w - - 0 1", "a2a4", false},
        {"a bishop covering the promotion square", "8/8/8/2P5/8/7b/8/k1K5 w - - 0 1", "c5c6", false},
        {"a knight reaching the square in front", "8/2n5/8/P7/8/8/8/K6k w - - 0 1", "a5a6", false},
        {"a knight far away", "8/8/8/P7/8/8/7k/K6n w - - 0 1", "a5a6", true},
        // The path: a black pawn beside it or a man in front stops it.
        {"black pawn beside the path", "8/1p6/8/7k/8/8/P7/K7 w - - 0 1", "a2a4", false},
        {"black man in front", "8/p7/8/7k/8/8/P7/K7 w - - 0 1", "a2a4", false},
        // One black pawn on the king's diagonal costs it the step it needs,
        // unless the pawn can step down out of the way.
        {"diagonal pawn steps away", "8/8/2p5/8/4k3/P7/8/K7 w - - 0 1", "a3a4", false},
        {"diagonal pawn blocked below", "8/8/2p5/2p5/4k3/P7/8/K7 w - - 0 1", "a3a4", true},
        {"diagonal pawn backed on the seventh", "8/2p5/2p5/8/3Pk3/P7/8/K7 w - - 0 1", "a3a4", true},
        {"diagonal pawn, its square not held", "8/8/2p5/8/3Pk3/P7/8/K7 w - - 0 1", "a3a4", false},
        {"diagonal pawn, its square held", "8/8/2p5/8/1N1Pk3/P7/8/K7 w - - 0 1", "a3a4", true},
    };
    for (const Case& c : cases) {
        TMoveUnderTest t(c.fen, 19, c.move);
        EXPECT_EQ(IsUnstoppablePawnAfterMove(*t.m.pChild, t.m.chFromRank, t.m.chToFile, t.m.chToRank),
                  c.expected)
            << c.what;
    }
}

TEST(EndgamePawnTests, OtherPawnsThatRunThrough) {
    struct Case {
        const char* what;
        const char* fen;
        const char* square;
        bool onRank, ahead;
    };
    const Case cases[] = {
        // h5 is farther from the king on a6 than c5 and runs through.
        {"farther pawn on the rank", "8/8/k7/2P4P/8/8/8/K7 w - - 0 1", "c5", true, false},
        {"the nearer pawn is not counted", "8/8/k7/2P4P/8/8/8/K7 w - - 0 1", "h5", false, false},
        {"a single pawn", "8/8/k7/7P/8/8/8/K7 w - - 0 1", "h5", false, false},
        // A pawn higher up that runs through; a black pawn beside it stops it.
        {"pawn ahead runs", "8/8/k6P/8/8/1P6/8/K7 w - - 0 1", "b3", false, true},
        {"pawn ahead stopped", "8/6p1/k6P/8/8/1P6/8/K7 w - - 0 1", "b3", false, false},
        {"nothing above the top pawn", "8/8/k6P/8/8/1P6/8/K7 w - - 0 1", "h6", false, false},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(c.fen, 19);
        EXPECT_EQ(HasOtherUnstoppablePawnOnRank(node, Sq(c.square)), c.onRank) << c.what;
        EXPECT_EQ(HasUnstoppablePawnAhead(node, Sq(c.square)), c.ahead) << c.what;
    }
}

TEST(EndgamePawnTests, WhiteKingWalkSteps) {
    // From a1 to the king on a8 the walk takes seven steps, to a3 two; a
    // king shut in by its own men has no walk.
    TMoveUnderTest far("k7/8/8/8/8/8/7P/K7 w - - 0 1", 19, "h2h3");
    EXPECT_EQ(WhiteKingWalkSteps(*far.m.pChild), 7);
    TMoveUnderTest near("8/8/8/8/8/k7/7P/K7 w - - 0 1", 19, "h2h3");
    EXPECT_EQ(WhiteKingWalkSteps(*near.m.pChild), 2);
    TMoveUnderTest shut("k7/8/8/8/8/8/PP5P/KB6 w - - 0 1", 19, "h2h3");
    EXPECT_EQ(WhiteKingWalkSteps(*shut.m.pChild), 255);
}

// ------------------------------------------------------------ pawn moves

TEST(EndgamePawnRules, PawnMoves) {
    struct Case {
        const char* what;
        const char* fen;
        int plies;
        const char* move;
        const char* freePawn = ""; // chFreeWhitePawn
        bool lostAlone = false;
        int loss = 0;
        bool winsPiece = false;
        uint16_t flags112 = 0;
        int catchMode = 0;
        int coarse = 0, fine = 0;
    };
    const Case cases[] = {
        // Promotions: only the queen gets the extra weight.
        {"rook promotion", "k7/4P3/8/8/8/8/8/4K3 w - - 0 1", 5, "e7e8r", "", false, 0, false, 0, 0, -3, 0},
        {"queen promotion", "k7/4P3/8/8/8/8/8/4K3 w - - 0 1", 5, "e7e8q", "", false, 0, false, 0, 0, -8, 0},
        {"promotion that can be lost", "k7/4P3/8/8/8/8/8/4K3 w - - 0 1", 5, "e7e8q", "", false, 3, false, 0,
         0, 0, 0},
        // The free pawn that Black wins was weighed by the common rules.
        {"free pawn lost alone", "8/8/8/7k/8/8/P7/K7 w - - 0 1", 19, "a2a4", "a2", true, 0, false, 0, 0, 0,
         0},
        // a2-a4 runs through (king h5): B = -5, u = 6 - 3 less 1 for a king
        // one step short; as the free pawn with no other runner B = -6.
        {"runner", "8/8/8/7k/8/8/P7/K7 w - - 0 1", 19, "a2a4", "", false, 0, false, 0, 0, -5, 2},
        {"runner, free pawn", "8/8/8/7k/8/8/P7/K7 w - - 0 1", 19, "a2a4", "a2", false, 0, false, 0, 0, -6, 2},
        {"runner, slow line", "8/8/8/7k/8/8/P7/K7 w - - 0 1", 19, "a2a4", "", false, 0, false, 0x10, 0, -2,
         2},
        // White wins a piece anyway: the runner is only a fine term, (2 - 20) / 4.
        {"runner, piece won", "8/8/8/7k/8/8/P7/K7 w - - 0 1", 19, "a2a4", "", false, 0, true, 0, 0, 0, -4},
        // From the sixth rank the piece won does not matter; the king two
        // steps and more short costs the pawn 2 (u = 6 - 5 - 2).
        {"runner on the sixth, piece won", "8/8/8/P7/8/8/8/K6k w - - 0 1", 19, "a5a6", "", false, 0, true, 0,
         0, -5, -1},
        // A black pawn running home on the far edge file.
        {"runner against a black runner", "8/7p/8/7k/8/8/P7/K7 w - - 0 1", 19, "a2a4", "", false, 0, false, 0,
         0, -6, 2},
        // Too few moves left for the pawn to count.
        {"too few plies", "8/8/8/7k/8/8/P7/K7 w - - 0 1", 5, "a2a4", "", false, 0, false, 0, 0, 0, 0},
        // Pawns that do not run through: -1 low, -2 high, and +1 for the
        // single step from the second rank.
        {"caught, low", "8/8/8/3k4/8/8/P7/K7 w - - 0 1", 19, "a2a4", "", false, 0, false, 0, 0, -1, 0},
        {"caught, single step", "8/8/8/3k4/8/8/P7/K7 w - - 0 1", 19, "a2a3", "", false, 0, false, 0, 0, -1,
         1},
        {"caught, high", "8/1k6/8/P7/8/8/8/K7 w - - 0 1", 19, "a5a6", "", false, 0, false, 0, 0, -2, 0},
        {"caught, high, slow line", "8/1k6/8/P7/8/8/8/K7 w - - 0 1", 19, "a5a6", "", false, 0, false, 0x10, 0,
         -1, 0},
        // Catching black pawns: a pawn that goes nearer the white king.
        {"pawn catch, near own king", "8/8/8/3k4/8/1K6/P7/8 w - - 0 1", 19, "a2a3", "", false, 0, false, 0, 1,
         -1, -5},
        {"pawn catch, near black king", "8/8/3k4/8/P7/8/8/7K w - - 0 1", 19, "a4a5", "", false, 0, false, 0,
         1, -2, 0},
    };
    for (const Case& c : cases) {
        TMoveUnderTest t(c.fen, c.plies, c.move);
        if (*c.freePawn) t.e.chFreeWhitePawn = uint8_t(Sq(c.freePawn));
        t.m.bFreePawnLostAlone = c.lostAlone;
        t.m.nLoss = uint8_t(c.loss);
        t.p.bWhiteWinsPiece = c.winsPiece;
        t.node.m_nFlags112 = uint16_t((t.node.m_nFlags112 & ~0x110) | c.flags112);
        t.facts.nPawnCatchMode = int8_t(c.catchMode);
        ApplyEndgamePawnRules(t.node, t.facts, t.e, t.p, t.m);
        EXPECT_EQ(t.m.nCoarseScore, c.coarse) << c.what;
        EXPECT_EQ(t.m.nFineScore, c.fine) << c.what;
    }
}

// ------------------------------------------------------------ king moves

struct TKingOutcome {
    int coarse, fine;
};

TKingOutcome RunKingRules(TMoveUnderTest& t) {
    ApplyEndgameKingRules(t.node, t.facts, t.e, t.p, t.m);
    return {t.m.nCoarseScore, t.m.nFineScore};
}

TEST(EndgameKingRules, RookPattern) {
    // The rook's files are c and d; the black king stands on e6.
    struct Case {
        const char* what;
        const char* fen;
        const char* move;
        int coarse;
    };
    const Case cases[] = {
        {"outside the files, far below", "8/8/4k3/8/8/8/6K1/8 w - - 0 1", "g2h3", 1},
        {"outside the files, near the king's file", "8/8/4k3/8/8/8/6K1/8 w - - 0 1", "g2f3", -1},
        {"outside the files, high", "8/8/4k3/8/8/6K1/8/8 w - - 0 1", "g3h4", 3},
        {"inside the files", "8/8/4k3/8/8/8/2K5/8 w - - 0 1", "c2d2", -4},
        {"taking a pawn on a pattern file", "8/8/4k3/8/8/3p4/2K5/R7 w - - 0 1", "c2d3", -8},
        {"the white king already as high", "8/8/4k1K1/8/8/8/8/8 w - - 0 1", "g6h7", 0},
    };
    for (const Case& c : cases) {
        TMoveUnderTest t(c.fen, 19, c.move);
        t.p.bRookPatternFound = true;
        t.p.aRookPatternFiles[0] = 3;
        t.p.aRookPatternFiles[1] = 2;
        const TKingOutcome out = RunKingRules(t);
        EXPECT_EQ(out.coarse, c.coarse) << c.what;
        EXPECT_EQ(out.fine, 0) << c.what;
    }
}

TEST(EndgameKingRules, AnswersToARookCheck) {
    struct Case {
        const char* what;
        const char* fen; // White in check from a black rook
        const char* move;
        int edgeBand;
        int coarse, fine;
    };
    const Case cases[] = {
        {"takes the rook", "k7/8/8/8/8/8/4r3/4K2R w - - 0 1", "e1e2", 0, 0, -1},
        {"uncovers a check", "k7/8/8/8/K6r/8/8/R7 w - - 0 1", "a4b5", 0, -1, 0},
        // Kd1: the corner d8 is free of White (counts); e1 is held by the
        // king alone against the rook, and the king there leaves the black
        // king its flights (does not count).
        {"one corner", "k3r3/8/8/8/8/8/8/4K3 w - - 0 1", "e1d1", 0, 0, 0},
        // Knights on f7 and g6 hold d8 and f8: no corner counts.
        {"no corner", "k3r3/5N2/6N1/8/8/8/8/4K3 w - - 0 1", "e1d1", 0, 0, -3},
        // The king on e1 would leave the black king on a8 no flight (the
        // rook on b7, guarded by the bishop, takes a7 and b8): both count.
        {"both corners", "k3r3/1R6/B7/8/8/8/8/4K3 w - - 0 1", "e1d1", 0, 0, 1},
        {"both corners only on the edge", "k3r3/1R6/B7/8/8/8/8/4K3 w - - 0 1", "e1d1", 1, 0, 0},
    };
    for (const Case& c : cases) {
        TMoveUnderTest t(c.fen, 19, c.move);
        t.e.nEdgeBand = uint8_t(c.edgeBand);
        t.p.chWhiteCheckerCode =
            FindWhiteCheckingPiece(t.node, t.p.chWhiteCheckerFile, t.p.chWhiteCheckerRank);
        ASSERT_EQ(t.p.chWhiteCheckerCode, BR) << c.what;
        t.facts.bNoMoveTableSwitch = true; // the approach terms are tested apart
        const TKingOutcome out = RunKingRules(t);
        EXPECT_EQ(out.coarse, c.coarse) << c.what;
        EXPECT_EQ(out.fine, c.fine) << c.what;
    }
}

TEST(EndgameKingRules, LoosePawnsOfAPawnEnding) {
    // White king d4, loose black pawn a6 (code 3 x 16 + 5) and loose white
    // pawn b2 (code 2 x 16 + 4); Kc5 comes to 2 x 16 + 3 from a6 and goes to
    // 3 x 16 + 4 from b2.
    struct Case {
        const char* what;
        const char* fen;
        int blackKingCode; // the black king's code to a6
        int coarse, fine;
    };
    const Case cases[] = {
        {"nearer the black pawn, away from the white one", "7k/8/p7/8/3K4/8/1P6/8 w - - 0 1", 0x79, -1, -1},
        // The white king now wins the race to a6: the white pawn is not weighed.
        {"wins the race to the pawn", "8/8/p3k3/8/3K4/8/1P6/8 w - - 0 1", 0x44, -1, -2},
    };
    for (const Case& c : cases) {
        TMoveUnderTest t(c.fen, 19, "d4c5");
        t.p.bPawnEnding = true;
        t.p.aLooseBlackPawns.Add(uint8_t(Sq("a6")));
        t.p.aLooseWhitePawns.Add(uint8_t(Sq("b2")));
        t.p.nLooseBlackPawnDistance = 0x35;
        t.p.nLooseBlackPawnKingDistance = int8_t(c.blackKingCode);
        t.p.nLooseWhitePawnDistance = 0x24;
        const TKingOutcome out = RunKingRules(t);
        EXPECT_EQ(out.coarse, c.coarse) << c.what;
        EXPECT_EQ(out.fine, c.fine) << c.what;
    }
}

TEST(EndgameKingRules, ApproachToTheBlackKing) {
    // White king e1, black king e8: 7 king steps and 7 Manhattan steps apart.
    const char* kFen = "4k3/8/8/8/8/8/8/R3K3 w - - 0 1";
    // The same with a loose black pawn on e2 next to the white king.
    const char* kPawnFen = "4k3/8/8/8/8/8/4p3/R3K3 w - - 0 1";
    const char* kWallFen = "4k3/8/8/8/3ppp2/8/8/R3K3 w - - 0 1";
    struct Case {
        const char* what;
        const char* fen;
        const char* move;
        int plies = 19;
        bool colourTechnique = false;
        bool promotionRace = false;
        uint16_t flags112 = 0;
        int blackKingWalk = 255, kingWalk = 255;
        int locked = 0;
        uint8_t checker = 0;
        int menNearKing = 0;
        int coarse, fine;
    };
    const Case cases[] = {
        // q + 2 (d - k) - s: Ke2 6 + 2 x -1 - 7, Kf2 7 - 2 - 7, Kd1 8 + 0 - 7.
        {"straight up", kFen, "e1e2", 19, false, false, 0, 255, 255, 0, 0, 0, -3, 0},
        {"diagonally up", kFen, "e1f2", 19, false, false, 0, 255, 255, 0, 0, 0, -2, 0},
        {"sideways", kFen, "e1d1", 19, false, false, 0, 255, 255, 0, 0, 0, 1, 0},
        // The fine form: 5 (d - k) + 5 (q - s) / 2.
        {"fine form", kFen, "e1e2", 19, false, false, 0x100, 255, 255, 0, 0, 0, 0, -7},
        // In a promotion race: d - (s - q) / 2 - k; the same as a fine part
        // while a black rook checks.
        {"promotion race", kFen, "e1e2", 19, false, true, 0, 255, 255, 0, 0, 0, -1, 0},
        {"rook check", kFen, "e1e2", 19, false, false, 0, 255, 255, 0, BR, 0, 0, -1},
        // A walk difference of the other sign overrules the distances in long
        // lines only.
        {"walk overrules", kFen, "e1e2", 19, false, false, 0, 5, 3, 0, 0, 0, 2, 0},
        {"walk ignored in short lines", kFen, "e1e2", 15, false, false, 0, 5, 3, 0, 0, 0, -3, 0},
        // The colour technique weighs the walk alone.
        {"colour technique", kFen, "e1e2", 19, true, false, 0, 5, 3, 0, 0, 0, 2, 4},
        {"locked position", kFen, "e1e2", 19, false, false, 0, 255, 255, 1, 0, 0, 0, 0},
        // Taking the pawn counts as a step nearer (d = k - 1, q = s - 2:
        // 5 - 2 - 7), and leaves no black man next to the king (+1).
        {"king takes a pawn", kPawnFen, "e1e2", 19, false, false, 0, 255, 255, 0, 0, 1, -4, 1},
        // Behind a wall of black pawns (d4, e4, f4) the walk to e8 takes 8
        // steps for 6 king steps: in long lines the approach is not counted.
        {"approach behind a pawn wall", kWallFen, "e1e2", 25, false, false, 0, 255, 255, 0, 0, 0, 0, 0},
        {"pawn wall, shorter line", kWallFen, "e1e2", 21, false, false, 0, 255, 255, 0, 0, 0, -3, 0},
        // Stepping aside leaves the pawn next to the king.
        {"king beside a pawn", kPawnFen, "e1d2", 19, false, false, 0, 255, 255, 0, 0, 1, -2, 0},
    };
    for (const Case& c : cases) {
        TMoveUnderTest t(c.fen, c.plies, c.move);
        t.p.nKingDistance = 7;
        t.p.nKingManhattan = 7;
        t.p.bColourTechnique = c.colourTechnique;
        t.p.bPromotionRace = c.promotionRace;
        t.p.chWhiteCheckerCode = c.checker;
        t.p.nBlackMenNearWhiteKing = uint8_t(c.menNearKing);
        t.node.m_nFlags112 = uint16_t((t.node.m_nFlags112 & ~0x110) | c.flags112);
        t.m.nBlackKingWalk = uint8_t(c.blackKingWalk);
        t.p.nKingWalk = uint8_t(c.kingWalk);
        t.facts.nLockedPosition = int8_t(c.locked);
        const TKingOutcome out = RunKingRules(t);
        EXPECT_EQ(out.coarse, c.coarse) << c.what;
        EXPECT_EQ(out.fine, c.fine) << c.what;
    }
}

// Against black pawns that fail to run, the light chase weighs the approach
// in the fine score: White with two rooks is not light by its pieces, but under
// SH_KEEPKINGONTHEEDGE a black piece with three pawns on Black's first three
// ranks makes it so. Ke1-e2 towards e8: d 6, q 6, k 7, s 7.
TEST(EndgameKingRules, LightChaseUnderTheEdgeHeuristic) {
    struct Case {
        const char* what;
        const char* fen;
        uint32_t heuristics;
        int coarse, fine;
    } const cases[] = {
        // q + 2 (d - k) - s without the heuristic.
        {"no edge heuristic", "1n2k3/8/8/8/8/ppp5/8/RR2K3 w - - 0 1", 0, -3, 0},
        // d - (s - q) / 2 - k with it.
        {"edge heuristic", "1n2k3/8/8/8/8/ppp5/8/RR2K3 w - - 0 1", SH_KEEPKINGONTHEEDGE, 0, -1},
        // Two black pawns low on the board are not enough.
        {"two low pawns", "1n2k3/8/8/8/p7/1pp5/8/RR2K3 w - - 0 1", SH_KEEPKINGONTHEEDGE, -3, 0},
        // Without a black piece the pawns do not count.
        {"no black piece", "4k3/8/8/8/8/ppp5/8/RR2K3 w - - 0 1", SH_KEEPKINGONTHEEDGE, -3, 0},
    };
    for (const Case& c : cases) {
        TMoveUnderTest t(c.fen, 19, "e1e2");
        t.node.m_nHeuristics = c.heuristics;
        t.p.nKingDistance = 7;
        t.p.nKingManhattan = 7;
        t.e.aBlackPawnsFailing.Add(uint8_t(Sq("a3")));
        const TKingOutcome out = RunKingRules(t);
        EXPECT_EQ(out.coarse, c.coarse) << c.what;
        EXPECT_EQ(out.fine, c.fine) << c.what;
    }
}

} // namespace

}  // namespace search_ordering_endgame_endgame_pawn_king_rules_test
