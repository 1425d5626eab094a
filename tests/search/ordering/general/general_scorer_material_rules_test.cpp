// The general scorer's stage of heuristic, material and rook-play rules, and
// the small board tests that serve it.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/ordering/general/general_scorer_material_rules.h"
#include "search/ordering/general/general_scorer_stages.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_general_general_scorer_material_rules_test {

namespace {

struct StageRun {
    WhiteMoveSortFacts facts;
    TGeneralScorerFacts g;
    TGeneralScoredMove m;
};

using Setup = std::function<void(TChessboard& node, StageRun& r)>;

// Plays `uci` from the root of `fen` and runs the stage on it with the
// working score `score`; the check term follows the child unless `setup`
// changes it.
int RunStageOn(TSearchFixture& f, TChessboard& node, const char* uci, int score, const Setup& setup = {}) {
    TChessboard& child = f.Play(node, uci);
    StageRun r;
    const uint8_t* n = node.m_aPieceCounts;
    r.facts.nWhitePieces = uint8_t(n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN]);
    r.facts.nBlackPieces = uint8_t(n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN]);
    r.m.move = MoveFromUci(uci);
    r.m.pChild = &child;
    r.m.chMover = node.m_aBoard[r.m.move.from];
    r.m.chCaptured = node.m_aBoard[r.m.move.to];
    r.m.nScore = int16_t(score);
    r.m.t.bGivesCheck = child.m_chBlackCheck != -1;
    if (setup) setup(node, r);
    uint8_t byte3 = 77;
    EXPECT_EQ(ApplyHeuristicMaterialRules(node, r.facts, r.g, r.m, byte3), TScoreOutcome::Continue);
    EXPECT_EQ(byte3, 77);
    return r.m.nScore;
}

int RunStage(TSearchFixture& f, const char* fen, const char* uci, int score, uint32_t heuristics,
             const Setup& setup = {}) {
    return RunStageOn(f, f.SetRoot(fen, 9, 1, heuristics), uci, score, setup);
}

struct Case {
    const char* fen;
    const char* move;
    int score, expected;
    const char* why;
    Setup setup = {};
};

void RunCases(const std::vector<Case>& cases, uint32_t heuristics) {
    for (const Case& c : cases) {
        TSearchFixture f;
        EXPECT_EQ(RunStage(f, c.fen, c.move, c.score, heuristics, c.setup), c.expected) << c.why;
    }
}

TEST(GeneralScorerMaterialRules, SweepingRookChecksAndCaptures) {
    auto target = [](int t) { return [t](TChessboard&, StageRun& r) { r.g.chSweepTarget = int8_t(t); }; };
    RunCases(
        {
            {"4k3/8/8/8/8/8/8/R6K w - - 0 1", "a1a8", 13, 2, "quiet check with a sweep target: a sixth", target(1)},
            {"4k3/8/8/8/8/8/8/R6K w - - 0 1", "a1a8", 13, 52, "quiet check without a target: four times", target(0)},
            {"4k3/8/8/8/8/8/8/R6K w - - 0 1", "a1a8", 13, 26, "quiet check with a capture term: twice",
             [](TChessboard&, StageRun& r) {
                 r.g.chSweepTarget = 1;
                 r.m.t.nCap = 2;
             }},
            {"4k3/8/8/8/8/8/8/R5nK w - - 0 1", "a1g1", 30, 2, "a knight taken on the first rank: a twelfth"},
            {"4k3/8/8/8/8/8/8/R5nK w - - 0 1", "a1g1", 30, 30, "the same, fixed by the analysis: kept",
             [](TChessboard&, StageRun& r) { r.m.t.bFixed = 1; }},
            {"4k3/8/8/8/5p2/R5n1/8/7K w - - 0 1", "a3g3", 30, 360, "a knight the pawn retakes: twelve times"},
            {"4k3/8/8/8/8/R5n1/8/7K w - - 0 1", "a3g3", 30, 30, "a knight nobody retakes: kept"},
            // A pawn taken above an isolated white pawn, Black keeping another pawn.
            {"2k5/7p/8/R3p3/4P3/8/8/7K w - - 0 1", "a5e5", 10, 20, "pawn above an isolated white pawn"},
            {"2k5/7p/8/R3p3/3NP3/8/8/7K w - - 0 1", "a5e5", 10, 10, "a white knight beside the pawn"},
        },
        SH_SWEEPINGWHITEROOK);
}

TEST(GeneralScorerMaterialRules, SweepingRookNeedsItsHeuristicAndARook) {
    TSearchFixture f;
    auto target = [](TChessboard&, StageRun& r) { r.g.chSweepTarget = 1; };
    EXPECT_EQ(RunStage(f, "4k3/8/8/8/8/8/8/R6K w - - 0 1", "a1a8", 13, 0, target), 13);
    EXPECT_EQ(RunStage(f, "4k3/8/8/8/8/8/8/Q6K w - - 0 1", "a1a8", 13, SH_SWEEPINGWHITEROOK, target), 13);
}

TEST(GeneralScorerMaterialRules, RookBesideBlockedPawn) {
    auto flag = [](TChessboard& node, StageRun&) { node.m_nFlags112 |= 0x4000; };
    RunCases(
        {
            // e3 holds the black pawn e4; d4 has no pawn below it; e5 may take
            // on d4 and a white pawn stands on e3.
            {"6k1/8/8/4p3/R3p3/4P3/8/7K w - - 0 1", "a4d4", 20, 12, "free pawn above, white pawn below", flag},
            {"6k1/8/8/8/R3p3/4P3/8/7K w - - 0 1", "a4d4", 20, 10, "no black pawn above", flag},
            // The e5 pawn is pinned along the fifth rank by the h5 rook.
            {"8/8/8/k3p2R/4p3/4P3/8/3R3K w - - 0 1", "d1d4", 20, 10, "only a pinned pawn above", flag},
            {"6k1/8/8/4p3/R3p3/4P3/8/7K w - - 0 1", "a4d4", 20, 20, "without the node's flag",
             [](TChessboard&, StageRun&) {}},
            // A pawn on the second rank of the to-file, a black knight between: /2 /2 +1 /2 /2.
            {"6k1/8/8/8/R3p3/3nP3/3P4/7K w - - 0 1", "a4d4", 64, 4, "pawn on the second rank below, a man between", flag},
            {"k6K/8/8/8/8/8/1P6/8 w - - 0 1", "b2b3", 20, 20, "a pawn move", flag},
        },
        0);
    // Under-promotions are halved, a queen promotion is not.
    TSearchFixture f;
    auto flagged = [](TChessboard& node, StageRun&) { node.m_nFlags112 |= 0x4000; };
    EXPECT_EQ(RunStage(f, "k7/6P1/8/8/8/8/8/7K w - - 0 1", "g7g8n", 20, 0, flagged), 10);
    EXPECT_EQ(RunStage(f, "k7/6P1/8/8/8/8/8/7K w - - 0 1", "g7g8q", 20, 0, flagged), 20);
}

TEST(GeneralScorerMaterialRules, TwoRooksAtTheEdge) {
    RunCases(
        {
            {"1R6/8/8/7k/8/8/8/R6K w - - 0 1", "a1a4", 10, 20, "the rook comes within reach of the king's rank"},
            {"1R6/8/8/7k/R7/8/8/7K w - - 0 1", "a4a1", 10, 5, "the rook leaves the king's ranks"},
            {"1R6/8/8/7k/8/8/8/R6K w - - 0 1", "a1b1", 10, 5, "the rooks come onto one file"},
            {"1R6/8/8/4k3/8/8/8/R6K w - - 0 1", "a1a4", 10, 10, "a king away from the edge rates 255"},
            {"1R6/8/8/7k/8/8/8/RN5K w - - 0 1", "a1a4", 10, 20, "one knight allowed"},
            {"1R6/8/8/7k/8/8/8/RNN4K w - - 0 1", "a1a4", 10, 10, "two knights: no rule"},
        },
        SH_KEEPKINGWITHINEXTEDGE);
}

TEST(GeneralScorerMaterialRules, LoneRookSwitchesSafeModeOn) {
    auto lone = [](TChessboard&, StageRun& r) { r.m.t.nDelay = 1; };
    struct SafeCase {
        const char* fen;
        const char* move;
        bool safeFact;
        int sub;
        bool switched;
        const char* why;
    } cases[] = {
        {"4k3/8/2n5/8/8/8/8/R6K w - - 0 1", "a1a2", false, 0, true, "a black knight the rook cannot hold"},
        {"4k3/8/8/8/8/8/8/R1n4K w - - 0 1", "a1c1", false, 0, false, "the move takes the one free piece"},
        {"4k3/8/2n5/8/8/8/8/R6K w - - 0 1", "a1a2", true, 0, false, "safe mode already on"},
        {"4k3/8/2n5/8/8/8/8/R6K w - - 0 1", "a1a2", false, 3, false, "a remaining value"},
        {"4k3/8/2n5/8/8/8/P7/1R5K w - - 0 1", "b1b2", false, 0, false, "White has a pawn"},
        {"4k3/8/8/8/8/8/8/R6K w - - 0 1", "a1a2", false, 0, false, "Black has no piece"},
    };
    for (const SafeCase& c : cases) {
        TSearchFixture f;
        RunStage(f, c.fen, c.move, 10, 0, [&](TChessboard& node, StageRun& r) {
            lone(node, r);
            r.g.bSafeMode = c.safeFact;
            r.m.nSub = int16_t(c.sub);
        });
        EXPECT_EQ((f.root->m_nFlags112 & 0x200) != 0, c.switched) << c.why;
        EXPECT_EQ(f.problem.m_bSafeMode.load() != 0, c.switched) << c.why;
    }
    // The switch is made for the whole solve: another thread sees it.
    TSearchFixture f;
    RunStage(f, cases[0].fen, cases[0].move, 10, 0, lone);
    std::atomic<int> seen{-1};
    std::thread reader([&] { seen = f.problem.m_bSafeMode.load(); });
    reader.join();
    EXPECT_EQ(seen.load(), 1);
}

TEST(GeneralScorerMaterialRules, RemainingValueAndPlainFactors) {
    RunCases(
        {
            {"k7/8/8/8/8/8/8/1N5K w - - 0 1", "b1c3", 10, 18, "a remaining value costs 8",
             [](TChessboard&, StageRun& r) { r.m.nSub = 2; }},
            {"k7/8/8/8/8/8/8/1N5K w - - 0 1", "b1c3", 10, 10, "not for a special mate",
             [](TChessboard&, StageRun& r) {
                 r.m.nSub = 2;
                 r.m.bSpecialMate = true;
             }},
            {"k7/8/8/8/8/8/8/1N5K w - - 0 1", "b1c3", 10, 40, "the analysis's quadruple",
             [](TChessboard&, StageRun& r) { r.m.t.bQuadruple = 1; }},
            {"k7/8/8/8/8/8/8/1N5K w - - 0 1", "b1c3", 10, 9, "a queen's mating move",
             [](TChessboard&, StageRun& r) { r.m.bQueenMateMove = true; }},
            {"k7/8/8/8/8/8/8/1N5K w - - 0 1", "b1c3", 0, 0, "a queen's mating move at 0",
             [](TChessboard&, StageRun& r) { r.m.bQueenMateMove = true; }},
            {"k7/8/8/8/8/8/8/1N5K w - - 0 1", "b1c3", 10, 8, "two pinned pieces freed",
             [](TChessboard&, StageRun& r) {
                 r.g.nPinnedWhitePieces = 3;
                 r.m.t.nPinnedWhiteAfter = 1;
             }},
            {"k7/8/8/8/8/8/8/1N5K w - - 0 1", "b1c3", 10, 11, "Black's last mover loose, not taken",
             [](TChessboard&, StageRun& r) { r.g.bLastMoverLoose = true; }},
            {"k7/8/8/8/8/8/8/1N5K w - - 0 1", "b1a3", 24, 3, "the queen line's first move: an eighth",
             [](TChessboard&, StageRun& r) {
                 r.g.bQueenAgainstRook = true;
                 r.g.nQRLineLength = 3;
                 r.g.mvQRLine = MoveFromUci("b1a3");
             }},
            {"k7/8/8/8/8/8/8/1N5K w - - 0 1", "b1a3", 24, 24, "another move than the queen line's",
             [](TChessboard&, StageRun& r) {
                 r.g.bQueenAgainstRook = true;
                 r.g.nQRLineLength = 3;
                 r.g.mvQRLine = MoveFromUci("b1c3");
             }},
        },
        0);
}

TEST(GeneralScorerMaterialRules, QueenHuntingTheRook) {
    auto hunt = [](int square, int cap = 0) {
        return [square, cap](TChessboard& node, StageRun& r) {
            node.m_pSearchData->m_nMarkedSquare = square < 0 ? NO_SQUARE : uint8_t(square);
            r.g.bQueenAgainstRook = true;
            r.m.t.nCap = uint8_t(cap);
        };
    };
    RunCases(
        {
            // Qe3 pins the e6 knight; Black can still move: -5, then +5, -1 on the hunt square.
            {"4k3/8/4n3/8/8/Q7/r7/7K w - - 0 1", "a3e3", 10, 9, "a pin from the hunt square", hunt(Sq("e3"))},
            // Check on the king's file with the king on the edge and a capture term: x4, -1, +2.
            {"4k3/8/8/8/8/Q7/r7/7K w - - 0 1", "a3e3", 10, 41, "a check from the hunt square",
             hunt(Sq("e3"), 1)},
            {"4k3/8/8/8/8/Q7/r7/7K w - - 0 1", "a3e3", 10, 11, "the same without a capture term",
             hunt(Sq("e3"), 0)},
            // A check on the hunt square's diagonal four steps from the king: -1 -1.
            {"4k3/1r6/8/8/8/8/8/Q6K w - - 0 1", "a1a4", 10, 8, "a far check on the hunt square's line",
             hunt(Sq("d1"), 0)},
            // Leaving the hunt square away from the king, with no route back over the king's line: -1 +1.
            {"8/8/4k3/8/3Q4/8/r7/7K w - - 0 1", "d4a1", 10, 10, "a retreat from the hunt square", hunt(Sq("d4"))},
            {"4k3/8/8/8/8/8/r7/Q6K w - - 0 1", "a1b2", 0, 1, "at least 1", hunt(Sq("h5"))},
        },
        0);
}

TEST(GeneralScorerMaterialRules, Captures) {
    auto longMode = [](TChessboard& node, StageRun&) { node.m_nFlags112 |= F112_LONG_PROBLEM; };
    RunCases(
        {
            {"4k3/8/3p4/8/8/8/8/3R3K w - - 0 1", "d1d6", 20, 15, "a pawn near the king on the seventh"},
            {"4k3/8/3p4/8/8/8/8/3R3K w - - 0 1", "d1d6", 20, 20, "the same losing material",
             [](TChessboard&, StageRun& r) { r.m.t.bLosesMaterial = 1; }},
            {"4k3/8/8/8/3p4/8/8/3R3K w - - 0 1", "d1d4", 20, 20, "a pawn far below the king"},
            {"4k3/8/3p4/8/8/B7/7P/7K w - - 0 1", "a3d6", 20, 4, "a lone bishop with the file below free",
             [](TChessboard&, StageRun& r) { r.g.bLoneWhiteBishop = true; }},
            {"4k3/8/3p4/8/8/B7/3N4/7K w - - 0 1", "a3d6", 20, 15, "a knight on the file below",
             [](TChessboard&, StageRun& r) { r.g.bLoneWhiteBishop = true; }},
            // The long-problem mode, the king off the edge with 8 flights
            // and the white pawn low: an undefended piece taken scores 0.
            {"8/8/4k3/8/8/2n5/3P4/2R4K w - - 0 1", "c1c3", 20, 0, "long mode: a free piece taken", longMode},
            {"8/8/4k3/8/8/2n5/3P4/2R4K w - - 0 1", "c1c3", 20, 20, "the same outside the long mode"},
            {"8/8/4k3/8/1p6/2n5/3P4/2R4K w - - 0 1", "c1c3", 20, 20, "long mode: the knight is defended",
             longMode},
            // The pawn on b5 stands high, but the knight on c3 attacks it.
            {"8/8/4k3/1P6/8/2n5/8/2R4K w - - 0 1", "c1c3", 20, 0,
             "long mode: the high white pawn does not promote safely", longMode},
            // The last white pawn is stuck on g6, but the a-pawn runs home.
            {"8/6p1/P4kP1/8/8/2n5/8/2R4K w - - 0 1", "c1c3", 20, 20,
             "long mode: another white pawn promotes safely", longMode},
        },
        0);
}

TEST(GeneralScorerMaterialRules, PawnTakenOnWhitesLastSquareWhileFirstMovesAreSelected) {
    // White's knight went to d5 and a black pawn took it; White takes back.
    struct FirstMoveCase {
        const char* fen;
        const char* move;
        bool selecting;
        int expected;
        const char* why;
    } cases[] = {
        {"4k3/8/2p5/R7/1NP5/8/8/7K w - - 0 1", "c4d5", true, 5, "a pawn takes back"},
        {"4k3/8/2p5/R7/1NP5/8/8/7K w - - 0 1", "a5d5", true, 5, "a rook takes back where Black does not attack"},
        {"4k3/8/2p1p3/R7/1NP5/8/8/7K w - - 0 1", "a5d5", true, 20, "a rook takes back where e6 attacks"},
        {"4k3/8/2p1p3/R7/1NP5/8/8/7K w - - 0 1", "c4d5", true, 5, "a pawn takes back where e6 attacks"},
        {"4k3/8/2p5/R7/1NP5/8/8/7K w - - 0 1", "c4d5", false, 20, "no first moves selected"},
    };
    for (const FirstMoveCase& c : cases) {
        TSearchFixture f;
        if (c.selecting) {
            f.problem.m_pFirstMoveMap = std::make_unique<TFirstMoveMap>();
            f.problem.m_pFirstMoveMap->try_emplace(TMoveKey3{uint8_t(Sq("b4")), uint8_t(Sq("d5")), 0});
        }
        TChessboard& root = f.SetRoot(c.fen, 9, 1);
        TChessboard& node = f.Play(f.Play(root, "b4d5"), "c6d5");
        EXPECT_EQ(RunStageOn(f, node, c.move, 20), c.expected) << c.why;
    }
}

TEST(GeneralScorerMaterialBoardTests, QueenRouteOnKingLine) {
    struct RouteCase {
        const char* pieces;
        const char* to;
        const char* from;
        bool expected;
    } cases[] = {
        {"ke8 Qc2 Kh1", "e4", "c2", true},      // e4-a4 along the rank, a4-c2 on the diagonal
        {"ke8 Qc2 Nb3 Kh1", "e4", "c2", false}, // the diagonal is closed
        {"ke8 Qc2 Nc4 Kh1", "e4", "c2", false}, // the rank is closed
        {"ka4 Qg6 Kh1", "e4", "g6", true},      // the same with files and ranks exchanged
        {"kh8 Qc2 Kh1", "e4", "c2", false},     // the king on neither line
    };
    for (const RouteCase& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(IsQueenRouteOnKingLine(b, Sq(c.to), Sq(c.from)), c.expected) << c.pieces;
    }
}

TEST(GeneralScorerMaterialBoardTests, PawnFileScans) {
    struct BlockedCase {
        const char* pieces;
        int file;
        bool expected;
    } blocked[] = {
        {"ka8 pe4 Pe3 Kh1", 4, true},
        {"ka8 pe4 Pe3 Nf3 Kh1", 4, false}, // a white man beside the blocker
        {"ka8 pe4 Pe3 nf3 Kh1", 4, true},  // a black one does not matter
        {"ka8 pe2 Ne1 Kh1", 4, false},     // the blocker on the first rank
        {"ka8 pe4 Kh1", 4, false},         // nothing below the pawn
        {"ka8 pe4 Pe3 Kh1", 8, false},     // no such file
    };
    for (const BlockedCase& c : blocked) {
        TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(HasBlockedPawnNextFile(b, c.file), c.expected) << c.pieces;
    }
    struct BelowCase {
        const char* pieces;
        const char* square;
        int rank;
        bool between;
    } below[] = {
        {"ka8 Nd5 Pd3 Kh1", "d6", 2, true},
        {"ka8 pd2 Kh1", "d6", 1, false},
        {"ka8 Rd1 Kh1", "d6", 0, true},
        {"ka8 Kh1", "d1", 0, false},
    };
    for (const BelowCase& c : below) {
        TChessboard b = BoardWithPieces(c.pieces);
        bool between = false;
        EXPECT_EQ(FindPawnBelowOnFile(b, FileOf(Sq(c.square)), RankOf(Sq(c.square)), between), c.rank) << c.pieces;
        EXPECT_EQ(between, c.between) << c.pieces;
    }
    EXPECT_TRUE(IsFileBelowFreeAndUnattacked(BoardWithPieces("ka8 pd6 Kh1"), Sq("d6")));
    EXPECT_FALSE(IsFileBelowFreeAndUnattacked(BoardWithPieces("ka8 pd6 Ra3 Kh1"), Sq("d6")));
    EXPECT_FALSE(IsFileBelowFreeAndUnattacked(BoardWithPieces("ka8 pd6 nd2 Kh1"), Sq("d6")));
}

TEST(GeneralScorerMaterialBoardTests, LastMovedBlackPiece) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/p7/1n6/8/8/8/8/K6R w - - 0 1", 15);
    EXPECT_EQ(FindLastMovedBlackPiece(root), 0xFF); // nothing below the root
    TChessboard& n1 = f.Play(f.Play(root, "h1h2"), "b6c4");
    EXPECT_EQ(FindLastMovedBlackPiece(n1), Sq("c4"));
    // A pawn move in between is passed over.
    TChessboard& n2 = f.Play(f.Play(n1, "h2h3"), "a7a6");
    EXPECT_EQ(FindLastMovedBlackPiece(n2), Sq("c4"));
    // The knight moved on: the newest piece move is the one that counts.
    TChessboard& n3 = f.Play(f.Play(n2, "h3h2"), "c4e5");
    EXPECT_EQ(FindLastMovedBlackPiece(n3), Sq("e5"));
    // Taken since: none.
    TChessboard& n4 = f.Play(f.Play(n3, "h2h5"), "a6a5");
    TChessboard& n5 = f.Play(f.Play(n4, "h5e5"), "a8b7");
    EXPECT_EQ(FindLastMovedBlackPiece(n5), 0xFF);
}

} // namespace

}  // namespace search_ordering_general_general_scorer_material_rules_test
