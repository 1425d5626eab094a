#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/defence/black_reply_tests.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"

namespace search_defence_black_reply_tests_test {

namespace {

bool SingleMove(const char* fen) {
    TStandaloneBoard root;
    SetRootFromFEN(root, fen, 10);
    return HasSingleBlackMove(root);
}

TEST(HasSingleBlackMove, LoneKingAndAPawnThatCanPush) {
    EXPECT_TRUE(SingleMove("7k/5K2/8/8/8/8/8/8 b - - 0 1"));    // only Kh8-h7
    EXPECT_FALSE(SingleMove("7k/5K2/8/p7/8/8/8/8 b - - 0 1"));  // a5-a4 as well
    EXPECT_TRUE(SingleMove("7k/5K2/8/p7/P7/8/8/8 b - - 0 1"));  // the pawn is blocked
    EXPECT_FALSE(SingleMove("7k/5K2/6Q1/8/8/8/8/8 b - - 0 1")); // stalemate: no move
    // A pinned knight adds nothing; a free one does.
    EXPECT_TRUE(SingleMove("7k/5K2/8/8/3n4/8/1B6/8 b - - 0 1"));
    EXPECT_FALSE(SingleMove("6nk/5K2/8/8/8/8/8/8 b - - 0 1"));
}

TEST(HasSingleBlackMove, PinnedManAndEnPassant) {
    // The bishop d4 is pinned by the rook d1 against the king d8: only Kc8 and Ke8.
    EXPECT_FALSE(SingleMove("3k4/1R6/8/8/3b4/8/8/3R2K1 b - - 0 1"));
    EXPECT_TRUE(SingleMove("3k4/1R6/1N6/8/3b4/8/8/3R2K1 b - - 0 1")); // the knight b6 covers c8
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/2R5/8/8/p7/8/1P6/6K1 w - - 0 1", 11);
    // After b2-b4 the pawn a4 has a4-a3 and the capture en passant.
    EXPECT_FALSE(HasSingleBlackMove(PlayByHand(root, "b2-b4")));
}

TEST(DoesWhiteMoveForceReference, NoReplyMadeIsTrueARefusedMoveFalse) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/5QK1/8/8/8/8/8 w - - 0 1", 11);
    EXPECT_TRUE(DoesWhiteMoveForceReference(root, Mv("f6", "f7")));  // stalemate: every reply refused
    EXPECT_FALSE(DoesWhiteMoveForceReference(root, Mv("g6", "g7"))); // the king may not go next to the king
}

TEST(CanWhiteAlwaysCapturePiece, StalemateAndMate) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 10); // stalemate
    EXPECT_FALSE(CanWhiteAlwaysCapturePiece(root, Sq("h8")));
    SetRootFromFEN(root, "7k/6Q1/5K2/8/8/8/8/8 b - - 0 1", 10); // mate
    EXPECT_TRUE(CanWhiteAlwaysCapturePiece(root, Sq("h8")));
    // The rook a5 moves along the rank or file; the queen reaches every square it goes to? Not h5.
    SetRootFromFEN(root, "k7/8/8/r7/8/8/8/1Q4K1 b - - 0 1", 10);
    EXPECT_FALSE(CanWhiteAlwaysCapturePiece(root, Sq("a5")));
}

TEST(DoAllRepliesFailAfterMarkedMove, PawnTakesOnTheMarkedSquare) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/4p3/8/8/8/8/3R2K1 w - - 0 1", 11);
    TChessboard& node = PlayByHand(root, "d1-d5");
    root.m_pSearchData->m_nMarkedSquare = uint8_t(Sq("d5"));
    EXPECT_FALSE(DoAllRepliesFailAfterMarkedMove(node)); // e6xd5
    root.m_pSearchData->m_nMarkedSquare = NO_SQUARE;
    EXPECT_FALSE(DoAllRepliesFailAfterMarkedMove(node)); // no marked square
    root.m_pSearchData->m_nMarkedSquare = uint8_t(Sq("d5"));
}

TEST(IsWhiteQueenTrapPattern, SafeQueenAgainstARooklessBlack) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/8/8/3Q4/8/8/6K1 b - - 0 1", 10);
    EXPECT_TRUE(IsWhiteQueenTrapPattern(root));
    // A black pawn that promotes safely next move spoils it.
    SetRootFromFEN(root, "k7/8/4K3/8/3Q4/8/7p/8 b - - 0 1", 10);
    EXPECT_FALSE(IsWhiteQueenTrapPattern(root));
    // One whose promotion square the queen covers does not.
    SetRootFromFEN(root, "k7/8/8/8/3Q4/8/p7/6K1 b - - 0 1", 10);
    EXPECT_TRUE(IsWhiteQueenTrapPattern(root));
}

TEST(AllBlackRepliesLoseWithin, MateAndStalemate) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/6Q1/5K2/8/8/8/8/8 b - - 0 1", 10);
    EXPECT_TRUE(AllBlackRepliesLoseWithin(root, 2));
    SetRootFromFEN(root, "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 10);
    EXPECT_FALSE(AllBlackRepliesLoseWithin(root, 2));
}

// With no flight and the checker out of reach, every interposition hangs: the
// rook's only answer Rh7 stands next to the black king, where the white king,
// the knight and the checking rook all attack it (the king counts as one of
// them, not as the whole list).
TEST(IsWhiteQueenTrapPattern, InterpositionNextToTheKingCountsXRays) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/r7/5NK1/8/8/8/8/7R b - - 0 1", 10);
    EXPECT_TRUE(IsWhiteQueenTrapPattern(root));
}

// The queen against a rook that has nothing left to move: a rook pinned on
// the queen's diagonal, the king walled in by the white king and a pawn. The
// pattern also needs a black pawn that can step to cover the marked square and
// White without a mate in one should Black pass; none of these has such a
// pawn, so each is false whatever else holds.
TEST(TestQueenAgainstRookMarkedSquare, PinnedRookWithoutAPawnForTheMarkedSquare) {
    struct Case {
        const char* fen;
        const char* marked;
    } cases[] = {
        {"k7/1rK5/1P6/3Q4/8/8/8/8 b - - 0 1", "d5"},    // every other condition holds
        {"k7/1rK5/1P6/3Q4/8/8/8/8 b - - 0 1", nullptr}, // no square marked
        {"k2K4/1r6/1P6/3Q4/8/8/8/8 b - - 0 1", "d5"},   // kings three apart, Kb8 free
        {"k7/1rK5/1Pp5/2PQ4/8/8/8/8 b - - 0 1", "d5"},  // the pawn takes the queen
        // A pawn two ranks above and beside the marked square with its step
        // free, but then Black has a quiet move while White passes.
        {"k7/1rK5/1P6/3Q4/4p3/8/8/8 b - - 0 1", "d2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 10);
        root.m_pSearchData->m_nMarkedSquare = c.marked ? uint8_t(Sq(c.marked)) : NO_SQUARE;
        EXPECT_FALSE(TestQueenAgainstRookMarkedSquare(root));
    }
}

// The rook d2 is pinned by the queen a5, the king e1 has no square, and
// Black's only move e5-e4+ lets the white king take. That pawn step covers d3,
// so the pattern holds for d3 and not for h3; White has no mate in one should
// Black pass (Qxd2+ Kxd2, and every other check leaves a flight or a block).
TEST(TestQueenAgainstRookMarkedSquare, ThePawnStepCoversTheMarkedSquare) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/8/Q3p3/8/4NK2/3r4/4k3 b - - 0 1", 10);
    root.m_pSearchData->m_nMarkedSquare = uint8_t(Sq("d3"));
    EXPECT_TRUE(TestQueenAgainstRookMarkedSquare(root));
    root.m_pSearchData->m_nMarkedSquare = uint8_t(Sq("h3"));
    EXPECT_FALSE(TestQueenAgainstRookMarkedSquare(root));
}

} // namespace

}  // namespace search_defence_black_reply_tests_test
