#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chess/board/colour_flip.h"
#include "chess/board/setup.h"
#include "problems/transforms.h"
#include "problems/problem.h"
#include "support/board_builder.h"

namespace problems_transforms_test {

namespace {

std::vector<uint8_t> Squares(const TChessboard& b) {
    return std::vector<uint8_t>(b.m_aBoard, b.m_aBoard + 64);
}

// A problem whose start position holds the pieces, with the set-up fields built.
void SetProblemPosition(TChessProblem& problem, const std::string& pieces) {
    TChessboard& board = *problem.GetStartBoard();
    PlacePieces(board, pieces);
    CheckPosition(board, true);
}

TEST(Transforms, MirrorBoardSwapsFilesAndReportsCastlingSetups) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke1 Rh1 kc8 pb7");
    EXPECT_FALSE(MirrorBoard(b));
    EXPECT_EQ(b.m_aBoard[Sq("d1")], WK);
    EXPECT_EQ(b.m_aBoard[Sq("a1")], WR);
    EXPECT_EQ(b.m_aBoard[Sq("f8")], BK);
    EXPECT_EQ(b.m_aBoard[Sq("g7")], BP);
    EXPECT_EQ(b.m_aBoard[Sq("e1")], 0);
    EXPECT_EQ(b.WhiteKingSquare(), Sq("d1")); // derived fields rebuilt
    // Mirrored back: the king on d1 with the rook in the corner still counts.
    EXPECT_FALSE(MirrorBoard(b));
    EXPECT_EQ(b.m_aBoard[Sq("e1")], WK);
    // Black's set-up alone, and no set-up at all.
    PlacePieces(b, "Kg1 ke8 ra8");
    EXPECT_FALSE(MirrorBoard(b));
    PlacePieces(b, "Kf1 Rh1 ke7 ra8");
    EXPECT_TRUE(MirrorBoard(b));
}

TEST(Transforms, MirrorBoardLetsAnIllegalResultThrough) {
    TStandaloneBoard b;
    // Two white kings cannot come from the set-up check.
    WriteSquares(b, "Ke1 Kd3 ke8");
    EXPECT_THROW(MirrorBoard(b), ChessException);
}

TEST(Transforms, MirrorBoardMirrorsTheProblemsSortIndications) {
    TChessProblem problem;
    SetProblemPosition(problem, "Ke1 Pe2 ke8");
    TChessboard& board = *problem.GetStartBoard();
    board.m_pProblem = &problem;
    TSortIndication e2e4{};
    e2e4.from = uint8_t(Sq("e2"));
    e2e4.to = uint8_t(Sq("e4"));
    TSortIndication anyToH5{};
    anyToH5.from = 0xFF;
    anyToH5.to = uint8_t(Sq("h5"));
    problem.m_mapSortIndications.Make()[1] = {e2e4, anyToH5};
    EXPECT_TRUE(MirrorBoard(board));
    const auto& hints = problem.m_mapSortIndications.Make()[1];
    EXPECT_EQ(hints[0].from, Sq("d2"));
    EXPECT_EQ(hints[0].to, Sq("d4"));
    EXPECT_EQ(hints[1].from, 0xFF);
    EXPECT_EQ(hints[1].to, Sq("a5"));
    // The position store is keyed to the mirrored position.
    EXPECT_EQ(0, std::memcmp(problem.m_ResultRegister.m_IdentityBoard.m_aBoard, board.m_aBoard, 64));
}

TEST(Transforms, ShiftPositionLosesWhatLeavesTheBoard) {
    TChessProblem problem;
    SetProblemPosition(problem, "Kb1 Ra4 Rh4 kd8");
    *problem.GetDescription() = L"Study";
    ShiftPosition(problem, 1);
    const TChessboard& b = *problem.GetStartBoard();
    EXPECT_EQ(b.m_aBoard[Sq("c1")], WK);
    EXPECT_EQ(b.m_aBoard[Sq("b4")], WR);
    EXPECT_EQ(b.m_aBoard[Sq("e8")], BK);
    EXPECT_EQ(b.m_aPieceCounts[CNT_WR], 1); // the h4 rook went off the board
    for (int rank = 0; rank < 8; ++rank)
        EXPECT_EQ(b.m_aBoard[rank * 8], 0);
    EXPECT_EQ(*problem.GetDescription(), L"Study");
    EXPECT_EQ(0, std::memcmp(problem.m_ResultRegister.m_IdentityBoard.m_aBoard, b.m_aBoard, 64));

    ShiftPosition(problem, -2);
    EXPECT_EQ(b.m_aBoard[Sq("a1")], WK);
    EXPECT_EQ(b.m_aBoard[Sq("c8")], BK);
    EXPECT_EQ(b.m_aPieceCounts[CNT_WR], 0); // b4 went past the a-file

    SetProblemPosition(problem, "Ka1 Qd7 kh8");
    ShiftPosition(problem, 8);
    EXPECT_EQ(b.m_aBoard[Sq("a2")], WK);
    EXPECT_EQ(b.m_aBoard[Sq("d8")], WQ);
    EXPECT_EQ(b.m_aBoard[Sq("h8")], 0); // the black king is lost: the set-up check's error is ignored
    ShiftPosition(problem, -8);
    EXPECT_EQ(b.m_aBoard[Sq("a1")], WK);
    EXPECT_EQ(b.m_aBoard[Sq("d7")], WQ);

    // Far beyond the board: nothing is left, nothing breaks.
    SetProblemPosition(problem, "Ka1 kh8");
    ShiftPosition(problem, 1000);
    EXPECT_EQ(Squares(b), std::vector<uint8_t>(64, 0));
}

TEST(Transforms, FourRotationsComeBackWithTheirPrefixes) {
    TChessProblem problem;
    SetProblemPosition(problem, "Kb1 Qa8 Bh8 Nh1 kd5 pc4");
    *problem.GetDescription() = L"Miniature";
    const std::vector<uint8_t> start = Squares(*problem.GetStartBoard());
    const wchar_t* expected[] = {L"Rotated 90\u00B0: Miniature", L"Rotated 180\u00B0: Miniature",
                                 L"Rotated 270\u00B0: Miniature", L"Miniature"};
    for (int turn = 0; turn < 4; ++turn) {
        RotatePosition(problem);
        EXPECT_EQ(*problem.GetDescription(), expected[turn]);
        if (turn == 0) {
            const TChessboard& b = *problem.GetStartBoard();
            EXPECT_EQ(b.m_aBoard[Sq("h8")], WQ); // a8 goes to h8
            EXPECT_EQ(b.m_aBoard[Sq("h1")], WB); // h8 to h1
            EXPECT_EQ(b.m_aBoard[Sq("a1")], WN); // h1 to a1
            EXPECT_EQ(b.m_aBoard[Sq("a7")], WK); // b1 to a7
        }
    }
    EXPECT_EQ(Squares(*problem.GetStartBoard()), start);
}

TEST(Transforms, RotationPrefixOnlyCountsWhenItIsAQuarterTurn) {
    TChessProblem problem;
    SetProblemPosition(problem, "Ke1 ke8");
    struct Case {
        const wchar_t* before;
        const wchar_t* after;
    } cases[] = {
        {L"Rotated 45\u00B0: x", L"Rotated 90\u00B0: Rotated 45\u00B0: x"},
        {L"Rotated x\u00B0: y", L"Rotated 90\u00B0: Rotated x\u00B0: y"},
        {L"Rotated by hand", L"Rotated 90\u00B0: Rotated by hand"},
        {L"Rotated 0\u00B0: z", L"Rotated 90\u00B0: z"},
        {L"", L"Rotated 90\u00B0: "},
    };
    for (const Case& c : cases) {
        *problem.GetDescription() = c.before;
        RotatePosition(problem);
        EXPECT_EQ(*problem.GetDescription(), c.after);
    }
}

TEST(Transforms, TwoColourSwapsRestoreTheSquaresButKeepBothPrefixes) {
    TChessProblem problem;
    SetProblemPosition(problem, "Kg1 Rd1 Pe4 kg8 pf7 nb8");
    *problem.GetDescription() = L"Theme";
    const std::vector<uint8_t> start = Squares(*problem.GetStartBoard());
    SwapColours(problem);
    const TChessboard& b = *problem.GetStartBoard();
    EXPECT_EQ(b.m_aBoard[Sq("g8")], BK);
    EXPECT_EQ(b.m_aBoard[Sq("d8")], BR);
    EXPECT_EQ(b.m_aBoard[Sq("e5")], BP);
    EXPECT_EQ(b.m_aBoard[Sq("g1")], WK);
    EXPECT_EQ(b.m_aBoard[Sq("f2")], WP);
    EXPECT_EQ(b.m_aBoard[Sq("b1")], WN);
    EXPECT_EQ(b.m_aPieceCounts[CNT_BR], 1); // counts rebuilt
    EXPECT_EQ(*problem.GetDescription(), L"B&Wh.swapped: Theme");
    SwapColours(problem);
    EXPECT_EQ(Squares(b), start);
    EXPECT_EQ(*problem.GetDescription(), L"B&Wh.swapped: B&Wh.swapped: Theme");
}

TEST(Transforms, FlipTwiceGivesTheSquaresBack) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Qc3 Pb2 kh7 rh8 pg6");
    const std::vector<uint8_t> start = Squares(b);
    FlipBoardAndSwapColours(b);
    EXPECT_EQ(b.m_aBoard[Sq("a8")], BK);
    EXPECT_EQ(b.m_aBoard[Sq("c6")], BQ);
    EXPECT_EQ(b.m_aBoard[Sq("h1")], WR);
    EXPECT_EQ(b.m_aBoard[Sq("g3")], WP);
    FlipBoardAndSwapColours(b);
    EXPECT_EQ(Squares(b), start);
}

} // namespace

}  // namespace problems_transforms_test
