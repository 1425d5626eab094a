// Position facts of the general White-move scorer: runs of equal scores,
// the checking test, rays of the black king, the rook shuffle and the
// two-rooks net measure.
#include <gtest/gtest.h>

#include <vector>

#include "search/ordering/general/general_scorer_facts.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_general_general_scorer_facts_test {

namespace {

std::vector<TMove> WithScores(std::initializer_list<int> scores) {
    std::vector<TMove> moves;
    int i = 0;
    for (int s : scores)
        moves.push_back(MakeMove4(i, i + 8, 0, s)), ++i;
    return moves;
}

TEST(EqualScoreRuns, LeadingAndLongestRuns) {
    struct Case {
        std::vector<int> scores;
        int leading, longest;
    } cases[] = {
        {{}, 0, 0},
        {{9}, 1, 1},
        {{5, 5, 7, 7, 7}, 2, 3},
        {{3, 3, 3}, 3, 3},
        {{1, 2, 3}, 1, 1},
        {{4, 6, 6, 4, 4}, 1, 2},
        {{255, 255, 0}, 2, 2},
    };
    for (const Case& c : cases) {
        std::vector<TMove> moves;
        for (size_t i = 0; i < c.scores.size(); ++i)
            moves.push_back(MakeMove4(int(i), int(i) + 8, 0, c.scores[i]));
        const int n = int(moves.size());
        EXPECT_EQ(CountLeadingEqualScores(moves.data(), n), c.leading) << n;
        EXPECT_EQ(LongestEqualScoreRun(moves.data(), n), c.longest) << n;
    }
    // Only the first n moves are read.
    std::vector<TMove> moves = WithScores({7, 7, 7, 7});
    EXPECT_EQ(LongestEqualScoreRun(moves.data(), 2), 2);
    EXPECT_EQ(CountLeadingEqualScores(moves.data(), 3), 3);
}

TEST(IsCheckingMove, LegalCheckingMovesOnly) {
    TSearchFixture f;
    // The knight on e4 is pinned by the black rook on e6 against the white king.
    TChessboard& root = f.SetRoot("4k3/8/4r3/8/4N3/8/8/R3K3 w - - 0 1", 3);
    EXPECT_TRUE(IsCheckingMove(&root, MoveFromUci("a1a8")));  // check along the eighth rank
    EXPECT_FALSE(IsCheckingMove(&root, MoveFromUci("a1a7"))); // no check
    EXPECT_FALSE(IsCheckingMove(&root, MoveFromUci("e4f6"))); // would check, but the knight is pinned
    EXPECT_EQ(root.m_aBoard[Sq("a1")], WR);                   // the node itself is untouched
}

TEST(HasWhiteBatteryOnBlackKingRay, CountsLinePiecesOfTheRaysKind) {
    struct Case {
        const char* pieces;
        int dx, dy;
        bool battery;
    } cases[] = {
        {"ke8 ne7 Re4 Qe1 Kh1", 0, -1, true},  // rook and queen behind a black piece
        {"ke8 Re4 Kh1", 0, -1, false},         // a single rook
        {"ke8 Be4 Qe1 Kh1", 0, -1, false},     // a bishop does not count on a file
        {"ke8 Bd7 pc6 Qa4 Kh1", -1, -1, true}, // bishop and queen on the diagonal
        {"ke8 Rd7 Qa4 Kh1", -1, -1, false},    // a rook does not count on a diagonal
        {"ke8 Re4 Qe1 Kh1", 0, 0, false},      // no direction
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(HasWhiteBatteryOnBlackKingRay(b, c.dx, c.dy), c.battery) << c.pieces;
    }
}

TEST(CountFreeSquaresOnBlackKingLine, BothDirectionsUntilAPiece) {
    TChessboard b = BoardWithPieces("ke8 Bb5 Kh1 Pa4");
    // From b5 towards e8: c6, d7 empty, then the king; away: a4 holds a pawn.
    EXPECT_EQ(CountFreeSquaresOnBlackKingLine(b, uint8_t(Sq("b5"))), 2);
    // From e2 up the file: e3..e7 (5); down: e1 (1).
    EXPECT_EQ(CountFreeSquaresOnBlackKingLine(b, uint8_t(Sq("e2"))), 6);
    EXPECT_EQ(CountFreeSquaresOnBlackKingLine(b, uint8_t(Sq("e8"))), 0);
    EXPECT_EQ(CountFreeSquaresOnBlackKingLine(b, 0xFF), 0);
}

TEST(FindWhiteRookShuffle, TwoRooksSwapTheirFiles) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/8/8/8/8/6K1/7R/R7 w - - 0 1", 9);
    EXPECT_EQ(FindWhiteRookShuffle(root), 0u); // no ancestors
    TChessboard& a = f.Play(root, "a1h1");
    TChessboard& a2 = f.Play(a, "e8d8");
    TChessboard& b = f.Play(a2, "h2a2");
    TChessboard& node = f.Play(b, "d8e8");
    EXPECT_EQ(FindWhiteRookShuffle(node), (uint32_t(Sq("h1")) << 8) | uint32_t(Sq("a2")));

    // The later rook keeps its file while the earlier one changed it: no shuffle.
    TChessboard& c = f.Play(a2, "h2h5");
    TChessboard& other = f.Play(c, "d8e8");
    EXPECT_EQ(FindWhiteRookShuffle(other), 0u);
}

TEST(MeasureTwoRooksNet, MinorPieceCoverOfTheCutLines) {
    struct Case {
        const char* pieces;
        int cutFile, cutRank, measure;
    } cases[] = {
        {"ka8 Ka1 Bc1", 0, 7, 1},     // a3 on the cut file; no empty square of rank 8 in reach
        {"ka8 Ka1 Bc1", 0, 0, 2},     // stands on the cut rank as well
        {"ka8 Ka1 Bc1 Pb2", 0, 7, 0}, // the diagonal to a3 is blocked
        {"ka8 Ka1 Bc1", 7, 7, 1},     // h6 on the cut file only
        {"ka8 Kh1 Bc1", 7, 5, 2},     // h6 on the cut file and the cut rank
        {"ka8 Kh1 Nc3", 0, 0, 2},     {"ka8 Kh1 Nc6", 0, 0, 1},
        {"ka8 Kh1 Nd3", 0, 0, 0},     {"ka8 Kh1 Rc3", 0, 0, 0}, // no minor piece
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(MeasureTwoRooksNet(b, uint8_t(c.cutFile), uint8_t(c.cutRank)), c.measure) << c.pieces;
    }
}

} // namespace

namespace {

TEST(FindSafePromotionPawn, FirstSeventhRankPawnThatPromotesSafely) {
    struct Case {
        const char* pieces;
        const char* checker; // White in check from this square, or null
        int expected;        // square, or 0xFF
    } cases[] = {
        {"Ka1 Pc6 ke5", nullptr, 0xFF},                     // no pawn on the seventh rank
        {"Ka1 Pc7 ke5 rh1", nullptr, Sq("c7")},             // free push
        {"Ka1 Pc7 ke5 rh8", nullptr, 0xFF},                 // the rook takes on c8
        {"Ka1 Pc7 Pf7 kd7", nullptr, Sq("f7")},             // the king guards c8, not f8
        {"Ka1 Pc7 bc8 rd8 ke5", nullptr, Sq("c7")},         // blocked, but takes the rook safely
        {"Ka1 Pc7 bc8 rd8 nf7 ke5", nullptr, 0xFF},         // the knight guards d8
        {"Ka1 Pc7 Pe7 bc8 rd8 nf7 kh5", nullptr, Sq("c7")}, // a second pawn also covers d8
        {"Ka7 Pc7 rh7 ke1", nullptr, 0xFF},                 // pinned along the seventh rank
        {"Kf6 Pc7 bd8 ka1", "d8", Sq("c7")},                // in check: takes the checker
        {"Kf6 Pc7 bd8 ka1 rd1", "d8", 0xFF},                // the checker's square is guarded
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        if (c.checker) b.m_chWhiteCheck = int8_t(Sq(c.checker));
        EXPECT_EQ(FindSafePromotionPawn(b), c.expected) << c.pieces;
    }
    // Double check leaves no pawn.
    TChessboard b = BoardWithPieces("Ka1 Pc7 ke5 rh1");
    b.m_chWhiteCheck = 64;
    EXPECT_EQ(FindSafePromotionPawn(b), 0xFF);
}

TEST(FindRookCut, RanksAndFilesNextToAnEdgeKing) {
    struct Case {
        const char* pieces;
        bool byRank;
        int chosenBefore; // 0xFF none
        int expected, chosenAfter;
    } cases[] = {
        {"kb1 Re2 Kh8", true, 0xFF, 0, Sq("e2")},
        {"kb1 Re2 Kh8", true, Sq("e2"), 0xFF, Sq("e2")}, // the chosen rook is passed over
        {"kb1 Rc2 Kh8", true, 0xFF, 0, Sq("c2")},        // the king's own guard does not count
        {"kb1 Rc2 nb3 Kh8", true, 0xFF, 0xFF, 0xFF},     // c1 is guarded by the knight
        {"kb1 Re2 Pc1 Kh8", true, 0xFF, 0xFF, 0xFF},     // the first rank is blocked
        {"kb2 Re1 Kh8", true, 0xFF, 0, 0xFF},            // a rook on the edge rank
        {"kb2 nd2 Re7 Kh8", true, 0xFF, 1, 0xFF},        // a minor piece on the king's rank
        {"kg7 Re6 Ka1", true, 0xFF, 7, Sq("e6")},
        {"kd4 Re3 Ka1", true, 0xFF, 0xFF, 0xFF}, // the king is not near an edge
        {"kb7 Rc5 Kh1", false, 0xFF, 0, Sq("c5")},
        {"kb7 Rd5 Kh1", false, 0xFF, 0xFF, 0xFF}, // two files away
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        uint8_t chosen = uint8_t(c.chosenBefore);
        const uint8_t result = c.byRank ? FindRookCutRank(b, chosen) : FindRookCutFile(b, chosen);
        EXPECT_EQ(result, c.expected) << c.pieces;
        EXPECT_EQ(chosen, c.chosenAfter) << c.pieces;
    }
}

} // namespace

namespace {

TEST(LastMoveFacts, MarkedArrivalTakenAndLooseLastMover) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k5n1/8/8/8/8/8/8/KQ5R w - - 0 1", 7);
    TChessboard& white = f.Play(root, "h1h6");
    TChessboard& node = f.Play(white, "g8h6"); // the knight takes the rook
    EXPECT_FALSE(LastMoveTookMarked(node));
    white.m_LastMove.promo |= 0x40;
    EXPECT_TRUE(LastMoveTookMarked(node));
    EXPECT_FALSE(LastMoveTookMarked(root)); // no parent

    // The knight on h6 is undefended; the mark 0x80 on White's move is needed.
    EXPECT_FALSE(IsLastMoverLoose(node));
    white.m_LastMove.promo |= MOVE_MARK_80;
    EXPECT_TRUE(IsLastMoverLoose(node));
    TChessboard& white2 = f.Play(root, "h1h5");
    TChessboard& king = f.Play(white2, "a8a7");
    white2.m_LastMove.promo |= MOVE_MARK_80;
    EXPECT_FALSE(IsLastMoverLoose(king)); // the king moved
    // Guarded by the pawn on g7, the knight is not loose.
    TSearchFixture g;
    TChessboard& r2 = g.SetRoot("k5n1/6p1/8/8/8/8/8/KQ5R w - - 0 1", 7);
    TChessboard& w2 = g.Play(r2, "h1h6");
    TChessboard& guarded = g.Play(w2, "g8h6");
    w2.m_LastMove.promo |= MOVE_MARK_80;
    EXPECT_FALSE(IsLastMoverLoose(guarded));
}

TEST(HasWhiteCaptureInCheck, OnlyLegalCapturesWhileInCheck) {
    TSearchFixture f;
    // The rook on e8 checks the king on e1; the bishop on d2 may not take on
    // a5 (it must answer the check), the rook on h8 can take e8.
    TChessboard& root = f.SetRoot("k3r2R/8/8/p7/8/8/3B4/4K3 w - - 0 1", 5);
    const TMove legal[] = {MoveFromUci("h8e8")};
    const TMove illegal[] = {MoveFromUci("d2a5"), MoveFromUci("e1d1")};
    EXPECT_TRUE(HasWhiteCaptureInCheck(root, legal, 1));
    EXPECT_FALSE(HasWhiteCaptureInCheck(root, illegal, 2));
    TSearchFixture g;
    TChessboard& quiet = g.SetRoot("k7/8/8/p7/8/8/3B4/4K2R w - - 0 1", 5);
    const TMove capture[] = {MoveFromUci("d2a5")};
    EXPECT_FALSE(HasWhiteCaptureInCheck(quiet, capture, 1)); // not in check
}

} // namespace

}  // namespace search_ordering_general_general_scorer_facts_test
