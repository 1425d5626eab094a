#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chess/board/castling.h"
#include "chess/board/fen.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "support/hand_moves.h"

namespace chess_board_castling_test {

namespace {

// A free-standing root board from FEN, White to move with `plies` left.
void SetRoot(TStandaloneBoard& b, const std::string& fen, int plies = 9) {
    bool differs, enPassant;
    ASSERT_TRUE(SetFromFEN(b, fen, differs, enPassant)) << fen;
    b.m_nPlies = b.m_nRootPlies = uint16_t(plies);
}

std::string CastlingField(const TChessboard& node) {
    std::string fen = GetFENString(node, false);
    size_t a = fen.find(' ', fen.find(' ') + 1) + 1;
    return fen.substr(a, fen.find(' ', a) - a);
}

TEST(Castling, KingThatLeftAndCameBack) {
    TStandaloneBoard root;
    SetRoot(root, "4k3/p7/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_EQ(CastlingRights(root), CASTLE_WHITE_KINGSIDE);
    EXPECT_TRUE(CastlingRightKept(root, 4, 7));
    TChessboard& n4 =
        PlayByHand(PlayByHand(PlayByHand(PlayByHand(root, "e1-e2"), "a7-a6"), "e2-e1"), "a6-a5");
    EXPECT_EQ(n4.m_aBoard[4], WK);
    EXPECT_EQ(CastlingRights(n4), 0);
    EXPECT_FALSE(CastlingRightKept(n4, 4, 7));
    EXPECT_EQ(CastlingField(n4), "-");
    EXPECT_TRUE(ChainMoveEndedOn(n4, 4));
    EXPECT_FALSE(ChainMoveEndedOn(root, 4));
}

TEST(Castling, CornerRookReplaced) {
    // Black's rook on h8 is taken and another black rook comes to h8.
    TStandaloneBoard root;
    SetRoot(root, "4k2r/6r1/8/8/8/8/8/R3K2R w KQk - 0 1");
    EXPECT_EQ(CastlingField(root), "KQk");
    TChessboard& a = PlayByHand(root, "h1:h8"); // White takes on h8 (the rook passes the empty file)
    TChessboard& b = PlayByHand(a, "g7-g8");
    TChessboard& c = PlayByHand(b, "a1-a2");
    TChessboard& d = PlayByHand(c, "g8:h8");
    EXPECT_EQ(d.m_aBoard[63], BR);
    EXPECT_EQ(CastlingRights(d) & CASTLE_BLACK_KINGSIDE, 0);
    EXPECT_EQ(CastlingField(d), "-"); // the white rooks left a1 and h1 too
}

TEST(Castling, MoveEndingOnTheCornerInTheChain) {
    // King on e1 with rooks on a1 and h1, but a chain move ended on h1: only Q.
    TStandaloneBoard root;
    SetRoot(root, "4k3/8/8/8/8/8/8/R3K1R1 w Q - 0 1");
    TChessboard& a = PlayByHand(root, "g1-h1");
    TChessboard& b = PlayByHand(a, "e8-d8");
    EXPECT_EQ(b.m_aBoard[7], WR);
    EXPECT_EQ(CastlingField(b), "Q");
    EXPECT_EQ(CastlingRights(b), CASTLE_WHITE_QUEENSIDE);
}

// Both corners read in one walk: a right goes with a move that ends on its
// corner or on the king's square (the rook's or king's return included).
TEST(Castling, BothCornersInOneWalk) {
    struct Case {
        std::vector<std::string> moves;
        uint8_t white, black; // bit 0 the king's side, bit 1 the queen's
    };
    const Case cases[] = {
        {{}, 3, 3},
        {{"a2-a3", "h7-h6"}, 3, 3},
        {{"h1-g1", "a8-b8", "g1-h1", "b8-a8"}, 2, 1},
        {{"e1-d1", "e8-f8", "d1-e1", "f8-e8"}, 0, 0},
        {{"h1:h7", "a7-a6", "h7:h8"}, 3, 2},
        {{"a1-b1", "a7-a6", "b1-a1"}, 1, 3},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRoot(root, "r3k2r/p6p/8/8/8/8/P6P/R3K2R w KQkq - 0 1");
        TChessboard* node = &root;
        for (const std::string& m : c.moves) node = &PlayByHand(*node, m);
        const std::string name = std::to_string(c.moves.size()) + " moves";
        for (uint8_t wanted = 0; wanted < 4; ++wanted) {
            EXPECT_EQ(CastlingCornersKept(*node, 4, wanted), c.white & wanted) << name << " white " << int(wanted);
            EXPECT_EQ(CastlingCornersKept(*node, 60, wanted), c.black & wanted) << name << " black " << int(wanted);
        }
        EXPECT_EQ(CastlingRightKept(*node, 4, 7), (c.white & 1) != 0) << name;
        EXPECT_EQ(CastlingRightKept(*node, 4, 0), (c.white & 2) != 0) << name;
        EXPECT_EQ(CastlingRightKept(*node, 60, 63), (c.black & 1) != 0) << name;
        EXPECT_EQ(CastlingRightKept(*node, 60, 56), (c.black & 2) != 0) << name;
    }
}

TEST(Castling, NullMoveOnE1EndsTheRights) {
    TStandaloneBoard root;
    SetRoot(root, "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    TChessboard& pass = ChildOnNextRecord(root);
    ASSERT_EQ(MakeWhiteNullMove(pass), 1);
    EXPECT_EQ(pass.m_LastMove.from, 4);
    EXPECT_EQ(pass.m_LastMove.to, 4);
    EXPECT_EQ(CastlingField(pass), "kq");
    EXPECT_FALSE(HasNoCastlingOrEnPassant(pass));
}

TEST(Castling, NoCastlingOrEnPassant) {
    TStandaloneBoard root;
    SetRoot(root, "4k3/8/8/8/8/8/8/4K2R w - - 0 1");
    EXPECT_FALSE(HasNoCastlingOrEnPassant(root));
    root.m_nColorPlay = 1; // one-colour play: false at once
    EXPECT_FALSE(HasNoCastlingOrEnPassant(root));
    root.m_nColorPlay = 0;
    SetRoot(root, "4k3/8/8/8/8/8/8/4K1R1 w - - 0 1");
    EXPECT_TRUE(HasNoCastlingOrEnPassant(root));
    root.m_nColorPlay = 1;
    EXPECT_FALSE(HasNoCastlingOrEnPassant(root));
    root.m_nColorPlay = 0;

    // d7-d5 beside a white pawn on e5.
    SetRoot(root, "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", 8);
    TChessboard& child = PlayByHand(root, "d7-d5");
    EXPECT_FALSE(HasNoCastlingOrEnPassant(child));
    EXPECT_EQ(DoubleStepPassedSquare(child), 43);
    TStandaloneBoard alone;
    SetRoot(alone, "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1");
    EXPECT_TRUE(HasNoCastlingOrEnPassant(alone)); // a root node: no en passant
    EXPECT_EQ(DoubleStepPassedSquare(alone), NO_SQUARE);

    // The same double step while White is in check from a rook: it does not count.
    SetRoot(root, "4k3/3p4/8/4P3/8/8/8/r3K3 b - - 0 1", 8);
    root.m_chWhiteCheck = 0;
    TChessboard& checked = PlayByHand(root, "d7-d5");
    ASSERT_EQ(checked.m_chWhiteCheck, 0);
    EXPECT_TRUE(HasNoCastlingOrEnPassant(checked));

    // A double step with no pawn beside: the square for FEN, yet no en-passant capture.
    SetRoot(root, "4k3/3p4/8/8/8/8/8/4K3 b - - 0 1", 8);
    TChessboard& lone = PlayByHand(root, "d7-d5");
    EXPECT_EQ(DoubleStepPassedSquare(lone), 43);
    EXPECT_TRUE(HasNoCastlingOrEnPassant(lone));
}

TEST(NullMoves, PassAndCheck) {
    TStandaloneBoard root;
    SetRoot(root, "4k3/8/8/8/8/8/8/R3K3 b - - 0 1", 8);
    root.m_pSearchData->m_aDepthMark[7] = 99;
    TChessboard& pass = ChildOnNextRecord(root);
    ASSERT_EQ(MakeBlackNullMove(pass), 1);
    EXPECT_EQ(pass.m_nPlies, 7);
    EXPECT_TRUE(pass.WhiteToMove());
    EXPECT_EQ(pass.m_LastMove.from, 60);
    EXPECT_TRUE(pass.m_LastMove.IsNull());
    EXPECT_EQ(root.m_pSearchData->m_aDepthMark[7], 0);
    EXPECT_EQ(0, std::memcmp(pass.m_aBoard, root.m_aBoard, 64));

    // Black in check in the parent: refused, nothing changed.
    SetRoot(root, "4k3/8/8/8/8/8/8/4RK2 b - - 0 1", 8);
    ASSERT_NE(root.m_chBlackCheck, -1);
    TChessboard& refused = ChildOnNextRecord(root);
    TChessboard before = refused;
    EXPECT_EQ(MakeBlackNullMove(refused), 0);
    EXPECT_EQ(0, std::memcmp(&before, &refused, sizeof before));
}

} // namespace

}  // namespace chess_board_castling_test
