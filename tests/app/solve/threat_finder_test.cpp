#include <gtest/gtest.h>

#include "app/solve/engine_move.h"
#include "app/solve/threat_finder.h"
#include "chess/board/board.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace app_solve_threat_finder_test {

using namespace solve;

std::vector<std::string> Texts(const TThreatMap& threats, int16_t plies) {
    std::vector<std::string> out;
    auto it = threats.find(plies);
    if (it != threats.end())
        for (const TThreatEntry& e : it->second) out.push_back(e.m_sText);
    return out;
}

TEST(ThreatFinder, QuietMoveThreatensMateInOne) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/6K1/8/8/8/8/1R6 w - - 0 1", 3);
    TThreatMap threats;
    // After Rb1-a1 and a pass, only Ra1-a8 mates (4 plies would allow mates in
    // two as well, but the mates in one come first and end the search).
    EXPECT_EQ(FindThreatAfterMove(root, MoveFromUci("b1a1"), threats), 1);
    ASSERT_EQ(threats.size(), 1u);
    EXPECT_EQ(Texts(threats, 1), std::vector<std::string>{"Ra1-a8"});
}

TEST(ThreatFinder, NoThreatForAMatingKeyOrABlackKingInCheck) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/6K1/8/8/8/8/1R6 w - - 0 1", 3);
    TThreatMap threats;
    EXPECT_EQ(FindThreatAfterMove(root, MoveFromUci("b1b8"), threats), 0); // mates at once
    TChessboard& check = f.Play(root, "b1h1");                                // Black in check
    EXPECT_EQ(FindThreat(check, 7, threats), 0);
    EXPECT_TRUE(threats.empty());
}

TEST(ThreatFinder, MateInTwoAfterThePass) {
    TSearchFixture f;
    // White: Kf6 Ra1, Black: Kh8; after Ra1-a2 and a pass no mate in one
    // exists, Kf6-g6 threatens Ra8 mate... the finder names every move that
    // mates in two, at length 3.
    TChessboard& root = f.SetRoot("7k/8/5K2/8/8/8/8/R7 w - - 0 1", 5);
    TThreatMap threats;
    const uint8_t n = FindThreatAfterMove(root, MoveFromUci("a1a2"), threats);
    ASSERT_GT(n, 0);
    ASSERT_EQ(threats.size(), 1u);
    EXPECT_EQ(threats.begin()->first, 3);
    const std::vector<std::string> texts = Texts(threats, 3);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Kf6-g6"), texts.end());
}

TEST(EngineMove, EffectiveAttackerCount) {
    struct Case {
        std::vector<uint8_t> list;
        uint8_t expected;
    } cases[] = {
        {{}, 0},
        {{10, 20}, 2},
        {{0x40 | 10}, 0},                     // pinned
        {{0xC0 | 10, 0x80 | 18}, 0},          // pinned, and the x-ray behind it
        {{0xC0 | 10, 0x80 | 18, 0x80 | 26}, 0}, // the x-ray chain behind a pinned piece
        {{0x40 | 10, 20}, 1},                 // a pinned piece alone does not hide the next one
        {{0xC0 | 10, 20, 0x80 | 30}, 2},      // a piece on another line ends the chain and counts
        {{0xC0 | 10, 20}, 1},                 // a knight after a pinned x-ray piece takes freely
        {{0xC0 | 10, 0x40 | 20}, 0},          // two pinned, each dropped once
        {{0x80 | 10, 20}, 2},                 // an x-ray behind an unpinned piece counts
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectiveAttackerCount(c.list.data(), uint8_t(c.list.size())), c.expected) << c.list.size();
}

// The bishop b3 stands behind the bishop c4 and is pinned to its king by the
// rook b8: it does not count, but the rook d1 after it in the list takes on
// d5 as freely as the bishop c4. Two attackers against the one defender c6:
// the knight is en prise, and White wins a pawn by Bxd5 cxd5 Rxd5 (the pawn
// a2 keeps the bishop b3).
TEST(EngineMove, AnAttackerAfterAPinnedXRayStillCounts) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("1r5k/8/2p5/3n4/2B5/1B6/P7/1K1R4 w - - 0 1", 255);
    uint8_t list[16];
    const uint8_t n = ListWhiteAttackersOfSquare2(root, 3, 4, list);
    ASSERT_EQ(n, 3);
    EXPECT_EQ(list[1], uint8_t(Sq("b3") | 0xC0)); // pinned and behind c4
    EXPECT_EQ(EffectiveAttackerCount(list, n), 2);
    EXPECT_FALSE(ArePiecesSafe(root, false));
    EXPECT_EQ(WhiteCaptureGain(root), 1);
}

TEST(EngineMove, TakesAHangingRookAndNothingWithoutMoves) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/8/8/8/8/8/8/r2QK3 w - - 0 1", 255);
    TMoveList list;
    ChooseEngineMove(root, list);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(TSearchFixture::MoveText(list[0]), "d1a1");
    EXPECT_EQ(root.m_nRelaxStage, 2);
    // Stalemate: no candidate, nothing appended.
    TChessboard& stalemate = f.SetRoot("7k/5Q2/6K1/8/8/8/8/8 w - - 0 1", 255);
    stalemate.m_nPlies = 254; // Black to move
    TMoveList none;
    ChooseEngineMove(stalemate, none);
    EXPECT_TRUE(none.empty());
}

TEST(EngineMove, CaptureGainFollowsOnlyWorthwhileCaptures) {
    TSearchFixture f;
    // The black rook on d5 is defended by the pawn on e6: the queen takes it
    // only at a loss, and with one white attacker the capture is not followed.
    TChessboard& root = f.SetRoot("4k3/8/4p3/3r4/8/8/8/3QK3 w - - 0 1", 255);
    EXPECT_EQ(WhiteCaptureGain(root), 0);
    // Undefended, the rook is won.
    TChessboard& free = f.SetRoot("4k3/8/8/3r4/8/8/8/3QK3 w - - 0 1", 255);
    EXPECT_EQ(WhiteCaptureGain(free), 5);
}

// After e2-e4 the a4 pawn is won only at a loss (b3xa4 answers R×a4), so the
// gain comes from d4xe3 en passant: one pawn, nothing recaptures on e3.
TEST(EngineMove, CaptureGainCountsTheEnPassantPawn) {
    AfterMove line("r6k/r7/8/8/P2p4/1P6/4P3/7K w - - 0 1", "e2-e4");
    EXPECT_EQ(BlackCaptureGain(*line.node), 1);
}

// In the first plies of a game a move is worth 5 per effective attacker of
// c4, f4, c5 and f5 after it and 10 per attacker of d4, e4, d5 and e5: from
// the opening position 1. d4 gives White c5, e5, f4 and d4 itself (6 x 5),
// 1. e4 c4, d5 and f5 (4 x 5), 1. a3 nothing. From the 20th ply on only the
// material counts, and among equal scores the first move generated wins.
TEST(EngineMove, TheCentreCountsOnlyInTheFirstPliesOfAGame) {
    TSearchFixture f;
    const char* opening = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w - - 0 1";
    TChessboard& root = f.SetRoot(opening, 255);
    auto score = [&](const char* uci) {
        TChessboard& child = f.Play(root, uci);
        return EvaluateEngineMove(child, MoveFromUci(uci));
    };
    EXPECT_EQ(score("d2d4"), 30);
    EXPECT_EQ(score("e2e4"), 20);
    EXPECT_EQ(score("a2a3"), 0);
    TMoveList early;
    ChooseEngineMove(root, early);
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(TSearchFixture::MoveText(early[0]), "d2d4");

    TChessboard& late = f.SetRoot(opening, 237); // the child has 236 plies left: still counted
    TChessboard& d4 = f.Play(late, "d2d4");
    EXPECT_EQ(EvaluateEngineMove(d4, MoveFromUci("d2d4")), 30);
    TChessboard& later = f.SetRoot(opening, 235); // the child has 234 plies left: material alone
    TChessboard& again = f.Play(later, "d2d4");
    EXPECT_EQ(EvaluateEngineMove(again, MoveFromUci("d2d4")), 0);
    TMoveList first;
    ChooseEngineMove(later, first);
    TMove generated[256];
    ASSERT_GT(GenerateWhiteSearchMoves(later, generated), 0);
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(TSearchFixture::MoveText(first[0]), TSearchFixture::MoveText(generated[0]));
}

}  // namespace app_solve_threat_finder_test
