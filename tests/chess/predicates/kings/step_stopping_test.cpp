// White's answers to one step of a black piece: the stops and their marks,
// the answers in check, and the small tests the list is built from.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/checking_white_moves.h"
#include "chess/predicates/kings/king_zone_patterns.h"
#include "chess/predicates/kings/step_stopping.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/shared_data.h"

namespace chess_predicates_kings_step_stopping_test {

namespace {

struct TListed {
    std::vector<TMove> moves;
    int Mark(const char* from, const char* to) const {
        for (const TMove& m : moves)
            if (m.from == Sq(from) && m.to == Sq(to)) return m.score;
        return -1;
    }
};

TListed Stops(TChessboard& b, const char* s1, const char* s2) {
    TNodeSnapshot before(b);
    TMove out[256];
    const int n =
        ListWhiteMovesStoppingStep(b, FileOf(Sq(s1)), RankOf(Sq(s1)), FileOf(Sq(s2)), RankOf(Sq(s2)), out);
    EXPECT_EQ(before.Differences(b), "");
    return TListed{std::vector<TMove>(out, out + n)};
}

TEST(ListWhiteMovesStoppingStep, PawnPushMetByBlockCaptureAndChecks) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "7K/6Q1/8/8/8/k7/1p6/5R2 w - - 0 1", 9);
    const TListed list = Stops(b, "b2", "b1");
    EXPECT_EQ(list.Mark("f1", "b1"), STOP_CLEAN); // blocks the push square
    EXPECT_EQ(list.Mark("g7", "b2"), STOP_CLEAN); // takes the pawn
    EXPECT_EQ(list.Mark("f1", "f3"), STOP_BY_CHECK);
    // Sorted by mark; every move marked as a check gives check.
    bool sawCheck = false;
    for (size_t i = 0; i < list.moves.size(); ++i) {
        if (i) {
            EXPECT_LE(list.moves[i - 1].score, list.moves[i].score);
        }
        if (list.moves[i].score == STOP_BY_CHECK) {
            sawCheck = true;
            EXPECT_TRUE(IsCheckingWhiteMove(b, list.moves[i]));
        }
    }
    EXPECT_TRUE(sawCheck);
    EXPECT_EQ(
        std::count_if(list.moves.begin(), list.moves.end(), [](const TMove& m) { return m.score == 1; }), 0);
}

TEST(ListWhiteMovesStoppingStep, WeakWhiteMarksARecapturableStopDoubtful) {
    // White has a lone knight: Nd3xb2 takes the pawn, but the king on a3 takes back.
    TStandaloneBoard b;
    SetRootFromFEN(b, "7K/8/8/8/8/k2N4/1p6/8 w - - 0 1", 9);
    EXPECT_EQ(Stops(b, "b2", "b1").Mark("d3", "b2"), STOP_DOUBTFUL);
}

TEST(ListWhiteMovesStoppingStep, APinStopsTheStepUnlessTheKingEscapes) {
    // Ra1-a8 pins the rook g8 against its king. The king has g7 alone to go
    // to, so the king-escape test does not reject the pin: it is a stop, a
    // doubtful one since the knight b6 takes the rook back, at 21 plies as at 13.
    for (const int plies : {13, 21}) {
        TStandaloneBoard b;
        SetRootFromFEN(b, "6rk/7p/1n6/8/8/8/8/RK6 w - - 0 1", plies);
        EXPECT_EQ(Stops(b, "g8", "g7").Mark("a1", "a8"), STOP_DOUBTFUL) << plies;
    }
    // Without the pawn h7 the king has two flights: after Ra8 it steps to h7
    // and White meets g8-g7 only doubtfully, so the pin is no stop.
    TStandaloneBoard open;
    SetRootFromFEN(open, "6rk/8/8/8/8/8/8/RK6 w - - 0 1", 21);
    EXPECT_EQ(TestWhiteMoveAgainstKingEscape(open, MakeMove4(Sq("a1"), Sq("a8")), Sq("g8"), Sq("g7")), 1);
    EXPECT_EQ(Stops(open, "g8", "g7").Mark("a1", "a8"), -1);
}

TEST(ListWhiteMovesStoppingStep, AMoveThatKeepsAPinStopsTheStep) {
    // The rook g8 is pinned by Ra8 already; Ra8-b8 keeps the line shut, so
    // it meets g8-g7 as well as a new pin would.
    TStandaloneBoard b;
    SetRootFromFEN(b, "R5rk/7p/1n6/8/8/8/8/1K6 w - - 0 1", 13);
    EXPECT_NE(Stops(b, "g8", "g7").Mark("a8", "b8"), -1);
    // A move off the line that does not guard g7 opens it: no stop.
    EXPECT_EQ(Stops(b, "g8", "g7").Mark("a8", "a6"), -1);
}

TEST(ListWhiteMovesStoppingStep, InCheckTheEvasionListAnswers) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "7K/6Q1/8/8/8/k7/1p6/5R1r w - - 0 1", 9);
    ASSERT_NE(b.m_chWhiteCheck, -1);
    TMove out[256], evasions[256];
    const int n = ListWhiteMovesStoppingStep(b, 1, 1, 1, 0, out);
    const int m = ListWhiteEvasionsStoppingStep(b, 1, 1, 1, 0, evasions);
    EXPECT_EQ(Tuples(out, n), Tuples(evasions, m));
}

TEST(ListWhiteEvasionsStoppingStep, DoubleCheckTakesNoChecker) {
    // Knight d7 and rook e1 both check the king e5 (after a discovered check).
    TStandaloneBoard b;
    PlacePieces(b, "Ke5 Qa5 nd7 re1 kh8 pg2");
    UpdateCheckStates(b);
    b.m_nPlies = b.m_nRootPlies = 9;
    ASSERT_EQ(b.m_chWhiteCheck, 64);
    TMove out[64];
    const int n = ListWhiteEvasionsStoppingStep(b, FileOf(Sq("g2")), 1, FileOf(Sq("g1")), 0, out);
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(out[i].from, Sq("e5")) << i; // only king moves
}

TEST(TestWhiteMovePinLegality, PinnedRookAndTheKingsSteps) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Rd1 rh1 ke8 Pc5 pd5 nc4");
    b.m_nPlies = b.m_nRootPlies = 9;
    EXPECT_EQ(TestWhiteMovePinLegality(b, MakeMove4(Sq("d1"), Sq("d4"))), 0); // off the rank
    EXPECT_EQ(TestWhiteMovePinLegality(b, MakeMove4(Sq("d1"), Sq("e1"))), 1); // along it
    EXPECT_EQ(TestWhiteMovePinLegality(b, MakeMove4(Sq("d1"), Sq("h1"))), 1);
    EXPECT_EQ(TestWhiteMovePinLegality(b, MakeMove4(Sq("a1"), Sq("a2"))), 1);
    EXPECT_EQ(TestWhiteMovePinLegality(b, MakeMove4(Sq("a1"), Sq("b1"))), 1);   // the rook d1 screens b1
    EXPECT_EQ(TestWhiteMovePinLegality(b, MakeMove4(Sq("a1"), Sq("b2"))), 0);   // the knight c4 takes
    EXPECT_EQ(TestWhiteMovePinLegality(b, MakeMove4(Sq("c5"), Sq("d6"))), 255); // en passant
    // A piece on the edge between its king and the board's edge cannot be pinned.
    PlacePieces(b, "Kb1 Ra1 ke8 qh8");
    EXPECT_EQ(TestWhiteMovePinLegality(b, MakeMove4(Sq("a1"), Sq("a5"))), 1);
}

TEST(CanBlackTakeMovedWhitePiece, NextToTheKingOrAttackedWithoutDiscovery) {
    TStandaloneBoard b;
    // Nc6-e7 lands next to the king e8 undefended, even though it uncovers the bishop a4.
    PlacePieces(b, "Kh1 Ba4 Nc6 ke8");
    b.m_nPlies = b.m_nRootPlies = 9;
    EXPECT_TRUE(CanBlackTakeMovedWhitePiece(b, MakeMove4(Sq("c6"), Sq("e7"))));
    // Defended by the queen, the king cannot take.
    PlacePieces(b, "Kh1 Rd1 Qg4 ke8");
    EXPECT_FALSE(CanBlackTakeMovedWhitePiece(b, MakeMove4(Sq("d1"), Sq("d7"))));
    // Attacked by the rook a1, but the move uncovers the bishop b5 onto the king.
    PlacePieces(b, "Kh1 Bb5 Nc6 ke8 ra1");
    EXPECT_FALSE(CanBlackTakeMovedWhitePiece(b, MakeMove4(Sq("c6"), Sq("a7"))));
    // Without the discovery the rook takes.
    PlacePieces(b, "Kh1 Nc2 ke8 ra1");
    EXPECT_TRUE(CanBlackTakeMovedWhitePiece(b, MakeMove4(Sq("c2"), Sq("a3"))));
    EXPECT_FALSE(CanBlackTakeMovedWhitePiece(b, MakeMove4(Sq("c2"), Sq("e3"))));
}

// Over the published problems: for each black piece next to the black king
// and each of its steps to a square next to the king, every listed answer is
// a legal White move.
TEST(ListWhiteMovesStoppingStep, ListsOnlyLegalMoves) {
    const std::vector<PublishedProblem> problems = ReadPublishedDirectmates();
    ASSERT_FALSE(problems.empty());
    int listed = 0;
    for (size_t p = 0; p < problems.size(); p += 3) {
        TStandaloneBoard root;
        SetRootFromFEN(root, problems[p].fen, 2 * problems[p].moves - 1);
        const int bk = root.BlackKingSquare();
        for (int s1 = 0; s1 < 64; ++s1) {
            if (!IsBlackPiece(root.m_aBoard[s1]) || s1 == bk || KingDistance(s1, bk) != 1) continue;
            for (int s2 = 0; s2 < 64; ++s2) {
                if (s2 == s1 || KingDistance(s2, bk) > 1 || IsBlackPiece(root.m_aBoard[s2])) continue;
                TMove out[256];
                const int n =
                    ListWhiteMovesStoppingStep(root, FileOf(s1), RankOf(s1), FileOf(s2), RankOf(s2), out);
                for (int i = 0; i < n; ++i) {
                    TChessboard& child = ChildOnNextRecord(root);
                    TMove move = out[i];
                    EXPECT_TRUE(MakeWhiteMove<false>(child, move)) << problems[p].id << " " << i;
                    ++listed;
                }
            }
        }
    }
    EXPECT_GT(listed, 100);
}

} // namespace

}  // namespace chess_predicates_kings_step_stopping_test
