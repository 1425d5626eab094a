// The material tests of the ordering of Black's replies: Black winning
// material by force, the black piece a white piece wins, White's best
// capture, the weight of the threatened pieces of a list, and the pieces a
// black move lays open to White's line pieces.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/defence/material_tests.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_defence_material_tests_test {

namespace {

struct Root {
    TStandaloneBoard root;
    Root(const std::string& fen, int plies) { SetRootFromFEN(root, fen, plies); }
};

int Winning(const std::string& fen, int plies, int need, TMove* list = nullptr) {
    Root r(fen, 10);
    const TNodeSnapshot before(r.root);
    const int n = FindBlackMaterialWinningMoves(r.root, plies, int16_t(need), 0, list);
    EXPECT_EQ(before.Differences(r.root), "") << fen;
    return n;
}

TEST(FindBlackMaterialWinningMoves, OnePlyCapturesAndTheCounterGain) {
    const char* queenLost = "4k3/8/8/3r4/8/3Q4/8/4K2R b - - 0 1";
    TMove list[256];
    EXPECT_EQ(Winning(queenLost, 1, 5, list), 1);
    EXPECT_TRUE(IsSameMove(list[0], Mv("d5", "d3")));
    EXPECT_EQ(Winning(queenLost, 1, 10), 0);
    // The knight on b2 takes the rook back: 9 - 5 reaches 4, not 5.
    const char* retaken = "4k3/8/8/3r4/8/3Q4/1N6/4K2R b - - 0 1";
    EXPECT_EQ(Winning(retaken, 1, 5), 0);
    EXPECT_EQ(Winning(retaken, 1, 4), 1);
}

// An en-passant capture wins the pawn it takes: after e2-e4, d4xe3 is a gain
// of one that nothing wins back.
TEST(FindBlackMaterialWinningMoves, EnPassantCaptureWinsItsPawn) {
    AfterMove line("4k3/8/8/8/3p4/8/4P2R/K7 w - - 0 1", "e2-e4");
    TMove list[256];
    EXPECT_EQ(FindBlackMaterialWinningMoves(*line.node, 1, 1, 0, list), 1);
    EXPECT_TRUE(IsSameMove(list[0], Mv("d4", "e3")));
    EXPECT_EQ(FindBlackMaterialWinningMoves(*line.node, 1, 2, 0, nullptr), 0);
}

TEST(FindBlackMaterialWinningMoves, ThreePliesFindTheFork) {
    const char* fork = "4k3/8/8/8/1n6/Q7/8/4K3 b - - 0 1";
    EXPECT_EQ(Winning(fork, 1, 5), 0);
    TMove list[256];
    const int n = Winning(fork, 3, 5, list);
    ASSERT_GE(n, 1);
    bool forkListed = false;
    for (int i = 0; i < n; ++i)
        forkListed |= IsSameMove(list[i], Mv("b4", "c2"));
    EXPECT_TRUE(forkListed);
}

TEST(FindBlackMaterialWinningMoves, EndsOfTheSearch) {
    // Taking White's last piece wins whatever the need.
    TMove list[256];
    EXPECT_EQ(Winning("4k3/8/8/3r4/8/3N4/8/4K3 b - - 0 1", 1, 100, list), 1);
    EXPECT_TRUE(IsSameMove(list[0], Mv("d5", "d3")));
    // Without a legal move: stalemate counts for Black, mate does not.
    EXPECT_EQ(Winning("k7/8/1Q6/8/8/8/8/4K3 b - - 0 1", 1, 5), 1);
    EXPECT_EQ(Winning("k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 1, 5), 0);
    // Plies that name the wrong side to move find nothing.
    EXPECT_EQ(Winning("4k3/8/8/3r4/8/3Q4/8/4K2R b - - 0 1", 2, 5), 0);
}

uint8_t Winnable(const std::string& fen, const char* from, uint32_t heuristics = 0) {
    Root r(fen, 11);
    r.root.m_nHeuristics = heuristics;
    return FindWinnableBlackPieceAttackedFrom(r.root, Sq(from));
}

TEST(FindWinnableBlackPieceAttackedFrom, CheaperTakerOrNoRetake) {
    // A defended knight falls to a pawn, not to a rook.
    EXPECT_EQ(Winnable("4k3/8/5p2/4n3/3P4/8/8/4K3 w - - 0 1", "d4"), Sq("e5"));
    EXPECT_EQ(Winnable("4k3/8/5p2/4n3/8/8/8/4R1K1 w - - 0 1", "e1"), NO_SQUARE);
    EXPECT_EQ(Winnable("4k3/8/8/4n3/8/8/8/4R1K1 w - - 0 1", "e1"), Sq("e5")); // undefended, king far
    // Of two the more valuable.
    EXPECT_EQ(Winnable("7k/8/8/4n3/r3R3/8/8/6K1 w - - 0 1", "e4"), Sq("a4"));
    // Next to its king: a second white attacker wins it, but under the
    // sweeping rook only white rooks count as attackers.
    const char* twoAttackers = "8/8/5k2/4n3/2NB4/8/8/6K1 w - - 0 1";
    EXPECT_EQ(Winnable(twoAttackers, "d4"), Sq("e5"));
    EXPECT_EQ(Winnable(twoAttackers, "d4", SH_SWEEPINGWHITEROOK), NO_SQUARE);
    EXPECT_EQ(Winnable("8/8/5k2/4n3/3B4/8/8/6K1 w - - 0 1", "d4"), NO_SQUARE);
}

uint8_t BestCapture(const std::string& fen, std::initializer_list<TMove> moves, int extra) {
    Root r(fen, 11);
    TMove list[8];
    int n = 0;
    for (const TMove& m : moves)
        list[n++] = m;
    TSearchData& sd = *r.root.m_pSearchData;
    sd.m_pHandOverMoves = list;
    sd.m_nHandOverCount = uint8_t(n);
    const uint8_t best = GetBestWhiteCaptureValue(r.root, 255, extra);
    sd.m_pHandOverMoves = nullptr;
    sd.m_nHandOverCount = 0;
    return best;
}

TEST(GetBestWhiteCaptureValue, WeightsKingMovesAndPins) {
    const char* kingTakes = "4k3/8/8/8/8/2n5/3K4/8 w - - 0 1";
    EXPECT_EQ(BestCapture(kingTakes, {Mv("d2", "c3")}, 0), 3); // no rook or queen left
    EXPECT_EQ(BestCapture(kingTakes, {Mv("d2", "c3")}, 1), 2);
    EXPECT_EQ(BestCapture("4k3/8/8/8/1p6/2n5/3K4/8 w - - 0 1", {Mv("d2", "c3")}, 0), 0); // covered
    // The bishop pinned on the e-file may not take; the rook may.
    const char* pinned = "4r1k1/8/8/8/8/R2b4/4B3/4K3 w - - 0 1";
    EXPECT_EQ(BestCapture(pinned, {Mv("e2", "d3")}, 0), 0);
    EXPECT_EQ(BestCapture(pinned, {Mv("e2", "d3"), Mv("a3", "d3"), Mv("a3", "a8")}, 0), 2);
}

int Score(const std::string& fen, std::initializer_list<const char*> squares,
          std::initializer_list<int> flags, int extra = 0, const char* lastFrom = nullptr) {
    Root r(fen, 11);
    uint8_t s[8], f[8];
    int n = 0;
    for (const char* q : squares)
        s[n++] = uint8_t(Sq(q));
    n = 0;
    for (int x : flags)
        f[n++] = uint8_t(x);
    r.root.m_LastMove = lastFrom ? MakeMove4(Sq(lastFrom), Sq("h8")) : MakeMove4(63, 63);
    const TNodeSnapshot before(r.root);
    const int score = ScoreAttackedPiecesInList(r.root, n, s, f, extra);
    EXPECT_EQ(before.Differences(r.root), "") << fen;
    return score;
}

TEST(ScoreAttackedPiecesInList, WonAgainstGuarded) {
    EXPECT_EQ(Score("r3k3/8/5p2/4n3/8/8/8/R3K3 w - - 0 1", {"e5"}, {0}), -2); // defended knight
    EXPECT_EQ(Score("4k3/8/8/4n3/8/8/8/4K3 w - - 0 1", {"e5"}, {0}), 3);      // undefended, no heavies
    EXPECT_EQ(Score("4k3/8/8/4n3/8/8/8/4K3 w - - 0 1", {"e5"}, {0}, 1), 2);
    EXPECT_EQ(Score("4k3/8/8/4n3/8/8/8/4K3 w - - 0 1", {"e5"}, {0}, 0, "e5"), 0); // the last move's square
    // Flagged entries: a pawn takes, or a lesser piece hits the queen.
    EXPECT_EQ(Score("4k3/8/5p2/4n3/3P4/8/8/R3K3 w - - 0 1", {"e5"}, {1}), 2);
    EXPECT_EQ(Score("4k3/8/8/4q3/8/8/8/4RK2 w - - 0 1", {"e5"}, {1}), 5);
    EXPECT_EQ(Score("4k3/8/8/4q3/8/8/8/5K2 w - - 0 1", {"e5"}, {1}), 0);
    // More guarded than won: the difference.
    EXPECT_EQ(Score("r3k3/8/4p3/3q4/8/7n/8/R3K3 w - - 0 1", {"d5", "h3"}, {0, 0}), 2 - 4);
}

TEST(ScoreAttackedPiecesInList, InCheckOnlyTheKingsNeighbours) {
    EXPECT_EQ(Score("4k3/8/8/8/8/8/3n4/4K2r w - - 0 1", {"d2"}, {0}), 2);
    EXPECT_EQ(Score("4k3/8/8/8/8/2p5/3n4/4K2r w - - 0 1", {"d2"}, {0}), 0); // the pawn covers d2
    EXPECT_EQ(Score("4k3/8/8/8/3n4/8/8/4K2r w - - 0 1", {"d4"}, {0}), 0);   // not next to the king
    // The pawn pinned against its own king still keeps the white king off d2.
    EXPECT_EQ(Score("8/8/8/8/3B4/2p5/3n4/k3K2r w - - 0 1", {"d2"}, {0}), 0);
}

TEST(ListLinesOpenedByLastMove, FromSquareAndEnPassant) {
    AfterMove knight("3qk3/8/8/8/3n4/8/8/3RK3 b - - 0 1", "d4-f5");
    uint8_t targets[32], attackers[32];
    ASSERT_EQ(ListLinesOpenedByLastMove(*knight.node, targets, attackers), 1);
    EXPECT_EQ(targets[0], Sq("d8"));
    EXPECT_EQ(attackers[0], Sq("d1"));
    // After dxe3 en passant the bishop on c2 sees the rook on g6 through e4.
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/6r1/8/3p4/8/2B1P3/K7 w - - 0 1", 11);
    TChessboard& doubleStep = PlayByHand(root, "e2-e4");
    TChessboard& enPassant = PlayByHand(doubleStep, "d4-e3");
    ASSERT_EQ(ListLinesOpenedByLastMove(enPassant, targets, attackers), 1);
    EXPECT_EQ(targets[0], Sq("g6"));
    EXPECT_EQ(attackers[0], Sq("c2"));
    // The same step without the parent link is read as a plain move.
    enPassant.m_pPrev = nullptr;
    EXPECT_EQ(ListLinesOpenedByLastMove(enPassant, targets, attackers), 0);
}

TEST(GetWhiteCaptureThreatValue, WhatOneCaptureNetsWithTheExchange) {
    struct Case {
        const char* fen;
        int expected;
    } cases[] = {
        // A loose rook: all of it.
        {"4k3/8/8/3r4/8/8/3R4/4K3 w - - 0 1", 5},
        // A rook guarded by a pawn, taken by a bishop: 5 - 3.
        {"4k3/8/2p5/3r4/8/5B2/8/4K3 w - - 0 1", 2},
        // A knight guarded by a pawn, only a rook can take it: nothing.
        {"4k3/8/2p5/3n4/8/8/3R4/4K3 w - - 0 1", 0},
        // The best of two: a loose knight (3) and a guarded queen taken by a rook (9 - 5).
        {"4k3/8/4p3/3q4/8/n7/3R4/R3K3 w - - 0 1", 4},
        // In check from the loose rook on e2: the king takes it.
        {"4k3/8/8/8/8/8/4r3/4K3 w - - 0 1", 5},
        // In check from the bishop on b4: the loose knight on a2 does not count.
        {"4k3/8/8/8/1b6/8/n7/R3K3 w - - 0 1", 0},
        // Nothing to take.
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0},
    };
    for (const Case& c : cases) {
        Root r(c.fen, 10);
        const TNodeSnapshot before(r.root);
        EXPECT_EQ(GetWhiteCaptureThreatValue(r.root), c.expected) << c.fen;
        EXPECT_EQ(before.Differences(r.root), "") << c.fen;
    }
}

} // namespace

} // namespace search_defence_material_tests_test
