// The safe-mode analysis of the root below its ply bound, the lone white unit,
// and the rook-move shortcut below its ply bound.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/probes/probe_helpers.h"
#include "search/probes/rook_moves_near_king.h"
#include "search/probes/safe_mode.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_probes_safe_mode_and_rook_moves_test {

namespace {

TEST(SafeMode, BelowThirteenPliesNothingIsAskedOrChanged) {
    // A lone black rook against far more material would ask for safe mode.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("r6k/8/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1", 12);
    const TChessboard before = root;
    const uint8_t figures = f.data->m_nUnblockFigures;
    EXPECT_FALSE(NeedsSafeMode(root, 0, nullptr));
    EXPECT_EQ(std::memcmp(&root, &before, sizeof root), 0);
    EXPECT_EQ(f.problem.m_bSafeMode.load(), 0);
    EXPECT_EQ(f.data->m_nUnblockFigures, figures);
}

TEST(SafeMode, LoneWhiteUnitUnlessAHeuristicIsOn) {
    TSearchFixture f;
    TChessboard& pawn = f.SetRoot("k7/8/8/8/8/8/P7/4K3 w - - 0 1", 15);
    EXPECT_TRUE(SetSafeModeForLoneWhiteUnit(pawn));
    EXPECT_EQ(f.problem.m_bSafeMode.load(), 1);

    TSearchFixture g;
    TChessboard& queen = g.SetRoot("k7/8/8/8/8/8/P7/4K3 w - - 0 1", 15, 2, SH_SINGLEQUEENMATE);
    EXPECT_FALSE(SetSafeModeForLoneWhiteUnit(queen));
    EXPECT_EQ(g.problem.m_bSafeMode.load(), 0);

    TSearchFixture h;
    TChessboard& two = h.SetRoot("k7/8/8/8/8/8/PP6/4K3 w - - 0 1", 15);
    EXPECT_FALSE(SetSafeModeForLoneWhiteUnit(two));
    EXPECT_EQ(h.problem.m_bSafeMode.load(), 0);
}

// One black unit can move (the c3 knight), and White's only waiting unit is
// its king: the safe-mode analysis probes for the sea snake. The route
// tracing runs (with typed squares it lists the free black men c3 and h7 in
// the search data) and the white side fits the pattern: safe mode.
TEST(SafeMode, SeaSnakeProbeTracesTheRoute) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/5K1p/8/8/8/2n5/8/8 w - - 0 1", 21);
    f.data->m_bSeaSnakeManual = 1;
    ClearSeaSnakeRecord(f.data->m_SeaSnake);
    f.data->m_SeaSnake.m_chApproachSquare = uint8_t(Sq("e6"));
    f.data->m_SeaSnakeSquares4.Clear();
    const uint32_t heuristics = root.m_nHeuristics;
    EXPECT_TRUE(NeedsSafeMode(root, 0, nullptr));
    EXPECT_EQ(f.problem.m_bSafeMode.load(), 1);
    EXPECT_TRUE(f.data->m_SeaSnakeSquares4.Contains(uint8_t(Sq("c3"))));
    EXPECT_EQ(root.m_nHeuristics, heuristics);
    EXPECT_EQ(root.WhiteKingSquare(), Sq("f7"));
}

// Black's one mobile unit (a legal move; a pawn only with a capture) becomes
// a watched figure only when some quiet White move leaves Black no useful move
// at all. With the rook on e3 no white man can take the a1 queen, and she
// keeps a safe move whatever White plays (she takes the rook when it comes to
// e1): no figure. With the rook on e1, Rxa1 (a capture, not a check) leaves
// Black only pawn pushes, which are no useful move: the queen is listed. The
// a1 knight is Black's only man with a legal move besides the king's blocked
// pawns' pushes; with the rook on g1 its jumps and every pawn move all walk
// into Rg8 mate after e2-e3, and with the rook on e1 Re1-g1 leaves the same:
// the knight is listed. (The white pawn's waiting moves keep the sea-snake
// probe out; the queen, or Black's blocked pawn chains, give Black the
// greater material.)
TEST(SafeMode, MobileUnitBecomesAFigureOnlyWhenAQuietMoveLeavesBlackNoUsefulMove) {
    const struct {
        const char* fen;
        bool listed;
    } cases[] = {
        {"7k/6pp/8/8/8/4R3/B5PK/q7 w - - 0 1", false},
        {"7k/6pp/8/8/8/8/B5PK/q3R3 w - - 0 1", true},
        {"k7/p1Kp1p1p/P2p1p1p/3P1P1p/7P/8/4P3/n3R3 w - - 0 1", true},
        {"k7/p1Kp1p1p/P2p1p1p/3P1P1p/7P/8/4P3/n5R1 w - - 0 1", true},
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 21, 2, SH_DONTLETFIGUREUNBLOCK);
        f.data->m_nUnblockFigures = 0;
        for (uint8_t& s : root.m_aFigureSquares) s = NO_SQUARE;
        NeedsSafeMode(root, 0, nullptr);
        EXPECT_EQ(f.data->m_nUnblockFigures, c.listed ? 1 : 0) << c.fen;
        if (c.listed) EXPECT_EQ(f.data->m_aUnblockSquares[0], Sq("a1")) << c.fen;
        // Without a trial cache the edge heuristic is left as it was.
        EXPECT_EQ(root.m_nHeuristics & SH_KEEPKINGONTHEEDGE, 0u) << c.fen;
    }
}

// A black pawn becomes the first pawn figure only at the root of the solve,
// and a solve from a played line has a root with a parent. Black's one mobile
// unit is the e3 pawn (its capture of the d2 rook); Rd2-d1 leaves Black only
// pushes. Root: the position White is to move in, whatever came before it.
TEST(SafeMode, PawnBecomesAFigureAtTheRootOfAPlayedLineToo) {
    const char* before = "k7/p1Kp1p1p/P2p1p1p/3P1P1p/1p2p1pP/8/4P3/3R4 w - - 0 1";
    const char* at = "k7/p1Kp1p1p/P2p1p1p/3P1P1p/1p4pP/4p3/3RP3/8 w - - 0 1";
    const struct {
        bool played;    // reached by Rd1-d2 e4-e3 from the position before
        bool solveRoot; // its plies are the solve's root plies
        bool listed;
    } cases[] = {{false, true, true}, {true, true, true}, {true, false, false}};
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard* node = &f.SetRoot(c.played ? before : at, c.played ? 23 : 21, 2, SH_DONTLETFIGUREUNBLOCK);
        if (c.played) node = &f.Play(f.Play(*node, "d1d2"), "e4e3");
        if (c.solveRoot) node->m_nRootPlies = node->m_nPlies;
        f.data->m_nUnblockFigures = 0;
        f.data->m_nUnblockReleased = 0;
        for (uint8_t& s : node->m_aFigureSquares) s = NO_SQUARE;
        NeedsSafeMode(*node, 0, nullptr);
        EXPECT_EQ(f.data->m_nUnblockFigures, c.listed ? 1 : 0) << c.played << c.solveRoot;
        if (c.listed) {
            EXPECT_EQ(f.data->m_aUnblockSquares[0], Sq("e3"));
            EXPECT_EQ(f.data->m_nUnblockReleased, 1);
        }
    }
}

// The black king walled in by pawns: the black pawns may be marked as blocked.
TEST(SafeMode, PawnHoleCountsBlockedBlackPawns) {
    for (const bool blocked : {false, true}) {
        TChessboard b = BoardWithPieces("Kd2 Pd3 Pc4 Pe4 kd4 pc5 pe5");
        if (blocked) b.m_aBoard[Sq("c5")] = b.m_aBoard[Sq("e5")] = BP | BLOCKED_PAWN_MARK;
        EXPECT_TRUE(IsBlackKingInPawnHole(b)) << blocked;
        // A black pawn above the king on its file spoils the hole.
        TChessboard c = BoardWithPieces("Kd2 Pd3 Pc4 Pe4 kd4 pc5 pe5 pd6");
        if (blocked) c.m_aBoard[Sq("d6")] = BP | BLOCKED_PAWN_MARK;
        EXPECT_FALSE(IsBlackKingInPawnHole(c)) << blocked;
    }
}

// A pawn marked as blocked still takes en passant.
TEST(SafeMode, BlockedPawnTakesTheDoubleStepperEnPassant) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/8/8/3p4/8/4P3/K7 w - - 0 1", 9);
    root.m_aBoard[Sq("d4")] = BP | BLOCKED_PAWN_MARK;
    TChessboard& child = f.Play(root, "e2e4");
    EXPECT_TRUE(probes::BlackTakesEnPassant(child, Sq("e4")));
}

// With the preparation's trial cache the new figure is tried, and the trial
// lands in that cache.
TEST(SafeMode, NewFigureIsTriedThroughTheTrialCache) {
    TSearchFixture f;
    TChessboard& root =
        f.SetRoot("k7/p1Kp1p1p/P2p1p1p/3P1P1p/7P/8/4P3/n3R3 w - - 0 1", 21, 2, SH_DONTLETFIGUREUNBLOCK);
    f.data->m_nUnblockFigures = 0;
    for (uint8_t& s : root.m_aFigureSquares) s = NO_SQUARE;
    THeuristicTrialCache cache;
    NeedsSafeMode(root, 0, &cache);
    EXPECT_EQ(f.data->m_aUnblockSquares[0], Sq("a1"));
    EXPECT_FALSE(cache.empty());
}

// The black king is Black's only man with a legal move (a pawn counting only
// with a capture) and his one flight walks into mate, while a pawn is Black's
// one piece with a useful move (its push): against so little White material
// the solve runs in safe mode. Kb8-a8 meets Rc8 mate, f2-f1 queens; Kf8-g8
// meets Re8 mate, h3-h2 runs on. Beside a pawn with a legal capture (f6xe5,
// which checks the white king) Black has two mobile men and the pattern is
// not looked at.
TEST(SafeMode, LoneMobileKingBesideOneUsefulPieceAsksForSafeMode) {
    const struct {
        const char* fen;
        bool safe;
    } cases[] = {
        {"1k6/2R5/1K6/8/8/8/5p2/8 w - - 0 1", true},
        {"5k2/8/6K1/8/2P1R3/7p/8/8 w - - 0 1", true},
        {"7k/8/4NpP1/4PP2/3K4/8/8/8 w - - 0 1", false},
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 21);
        EXPECT_EQ(NeedsSafeMode(root, 0, nullptr), c.safe) << c.fen;
        EXPECT_EQ(f.problem.m_bSafeMode.load(), c.safe ? 1 : 0) << c.fen;
    }
}

// The watched figures that are black pawns are counted where the figures were
// listed, on the root board: below the root the d5 pawn has moved on, and it
// still counts; the d7 knight never does.
TEST(SafeMode, PawnFiguresAreCountedOnTheRootBoard) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/3n4/8/3p4/8/8/8/4K2R w - - 0 1", 9);
    f.data->m_pRootBoard = &root;
    f.data->m_nUnblockFigures = 2;
    f.data->m_aUnblockSquares[0] = uint8_t(Sq("d7"));
    f.data->m_aUnblockSquares[1] = uint8_t(Sq("d5"));
    EXPECT_EQ(CountBlackPawnFigures(root), 1);
    TChessboard& below = f.Play(f.Play(root, "h1h2"), "d5d4");
    ASSERT_EQ(below.m_aBoard[Sq("d5")], EMPTY);
    EXPECT_EQ(CountBlackPawnFigures(below), 1);
    f.data->m_nUnblockFigures = 0;
    EXPECT_EQ(CountBlackPawnFigures(root), 0);
}

TEST(RookMovesNextToBlackKing, TenPliesOrFewerSearchNothing) {
    TSearchFixture f;
    // Ra1-a8 mates at once; at ten plies the shortcut is not tried.
    TChessboard& root = f.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 10);
    TChessboard& next = *NextStackRecord(root);
    std::memset(&next, 0x5A, sizeof next);
    const uint64_t nodes = f.problem.m_nNodes.load();
    EXPECT_FALSE(TryRookMovesNextToBlackKing(root));
    EXPECT_EQ(f.problem.m_nNodes.load(), nodes);
    TChessboard untouched;
    std::memset(&untouched, 0x5A, sizeof untouched);
    EXPECT_EQ(std::memcmp(&next, &untouched, sizeof next), 0);
}

TEST(RookMovesNextToBlackKing, AnOpenApproachFromAfarIsTried) {
    // Ra1-a8 lands on the king's rank seven files away; nothing stands on the
    // eighth rank between, so the move is tried and mates.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 11);
    EXPECT_TRUE(TryRookMovesNextToBlackKing(root));
}

TEST(RookMovesNextToBlackKing, APieceAlreadyOnAnOpenApproachIsNotMoved) {
    // The rook on g1 stands on the file beside the king's with only its own
    // king in the way: it counts as on an open approach already, so Rg1-h1+
    // (which would win) is not tried, and no other rook move qualifies.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/6K1/8/8/8/8/6R1 w - - 0 1", 11);
    EXPECT_FALSE(TryRookMovesNextToBlackKing(root));
    // From a1 the same king and rook are far off both lines: Ra1-a8 is tried.
    TSearchFixture g;
    EXPECT_TRUE(TryRookMovesNextToBlackKing(g.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 11)));
}

} // namespace

}  // namespace search_probes_safe_mode_and_rook_moves_test
