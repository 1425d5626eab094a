#include "search/heuristics/mobility/safe_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_heuristics_mobility_safe_moves_test {

namespace {

bool Listed(const std::vector<MoveTuple>& list, const char* from, const char* to, int promo = 0) {
    return std::find(list.begin(), list.end(), M(from, to, promo)) != list.end();
}

std::vector<MoveTuple> SafeMoves(TChessboard& node) {
    TMove moves[248];
    const int n = CollectSafeWhiteMoves(node, moves);
    return Tuples(moves, n);
}

TEST(CollectSafeWhiteMoves, KingStepsCountOnlyWhenTheyUnmaskALine) {
    TSearchFixture fixture;
    // A bare king has nothing to offer.
    EXPECT_TRUE(SafeMoves(fixture.SetRoot("7k/8/8/8/8/8/8/K7 w - - 0 1", 9)).empty());
    // The king on a4 masks the rook on a1: steps off the file check, steps along it do not.
    const auto list = SafeMoves(fixture.SetRoot("k7/8/8/8/K7/8/8/R7 w - - 0 1", 9));
    for (const char* to : {"b3", "b4", "b5"})
        EXPECT_TRUE(Listed(list, "a4", to)) << to;
    for (const char* to : {"a3", "a5"})
        EXPECT_FALSE(Listed(list, "a4", to)) << to;
    EXPECT_TRUE(Listed(list, "a1", "h1"));
}

TEST(CollectSafeWhiteMoves, PiecesThatCanBeTakenAreLeftOut) {
    TSearchFixture fixture;
    // Qg7+ stands next to the king unguarded, the rook and the bishop take
    // on a5, the bishop on c7; e5 and h3 are out of reach.
    const auto list = SafeMoves(fixture.SetRoot("r2b2k1/8/8/8/8/2Q5/8/4K3 w - - 0 1", 9));
    for (const char* to : {"g7", "a5", "c7"})
        EXPECT_FALSE(Listed(list, "c3", to)) << to;
    for (const char* to : {"e5", "h3"})
        EXPECT_TRUE(Listed(list, "c3", to)) << to;
}

TEST(CollectSafeWhiteMoves, DoubleStepBesideABlackPawn) {
    TSearchFixture fixture;
    // The d4 pawn takes e2-e4 en passant...
    EXPECT_FALSE(Listed(SafeMoves(fixture.SetRoot("3k4/8/8/8/3p4/8/4P3/R6K w - - 0 1", 9)), "e2", "e4"));
    // ...unless the rook on d1 pins it to its king.
    EXPECT_TRUE(Listed(SafeMoves(fixture.SetRoot("3k4/8/8/8/3p4/8/4P3/3R3K w - - 0 1", 9)), "e2", "e4"));
}

TEST(CollectSafeWhiteMoves, DiscoveredCheckOnlyTheKingCanTake) {
    TSearchFixture fixture;
    // The knight on e5 masks the rook on e1. Next to the king it is lost
    // unless guarded (the rook d1 guards d7); elsewhere only the king could
    // take, so the pawn's attack on c6 does not matter.
    const auto list = SafeMoves(fixture.SetRoot("4k3/1p6/8/4N3/8/8/8/K2RR3 w - - 0 1", 9));
    EXPECT_TRUE(Listed(list, "e5", "d7"));
    EXPECT_FALSE(Listed(list, "e5", "f7"));
    EXPECT_TRUE(Listed(list, "e5", "c6"));
    EXPECT_TRUE(Listed(list, "e5", "g6"));
}

TEST(CollectSafeWhiteMoves, BlackToMovePassesFirstAndInCheckGivesNothing) {
    TSearchFixture fixture;
    const auto white = SafeMoves(fixture.SetRoot("k7/8/8/8/K7/8/8/R7 w - - 0 1", 9));
    TStandaloneBoard black;
    SetRootFromFEN(black, "k7/8/8/8/K7/8/8/R7 b - - 0 1", 10);
    EXPECT_EQ(SafeMoves(black), white);
    // In check Black has no pass; the answer is an empty list, at once.
    TStandaloneBoard checked;
    SetRootFromFEN(checked, "k7/8/8/8/8/8/8/R6K b - - 0 1", 10);
    EXPECT_TRUE(SafeMoves(checked).empty());
}

TEST(FindSafeMatingCapture, SafeMateAndRecapturedCapture) {
    TSearchFixture fixture;
    // Rxb8 mates.
    TChessboard& mate = fixture.SetRoot("1r5k/8/6K1/8/8/8/8/1R6 w - - 0 1", 9);
    ASSERT_TRUE(FindSafeMatingCapture(mate));
    EXPECT_EQ(fixture.data->m_MatingMove.from, Sq("b1"));
    EXPECT_EQ(fixture.data->m_MatingMove.to, Sq("b8"));
    // The knight on d7 would take back: no safe capture.
    EXPECT_FALSE(FindSafeMatingCapture(fixture.SetRoot("1r5k/3n4/6K1/8/8/8/8/1R6 w - - 0 1", 9)));
    // A safe capture that forces nothing.
    EXPECT_FALSE(FindSafeMatingCapture(fixture.SetRoot("8/8/3k4/8/8/8/p7/R6K w - - 0 1", 9)));
}

struct PinCase {
    const char* fen;
    const char* piece;
    std::vector<MoveTuple> moves;
};

TEST(FindWhiteMovesPinningBlackPiece, SlotsAndScanAgree) {
    const PinCase cases[] = {
        // Shielded from its king by the pawn on e7: nothing.
        {"4k3/4p3/4n3/8/8/8/8/R3K3 w - - 0 1", "e6", {}},
        // Along the long diagonal: the queen to d5 and f3, the bishop to g2;
        // the queen's way to h1 is shut by the bishop.
        {"k7/8/2n5/8/8/8/8/1K1Q1B2 w - - 0 1", "c6", {M("d1", "d5"), M("d1", "f3"), M("f1", "g2")}},
        // The white king masks the rook on h5 along the rank: its steps off
        // the rank unmask the pin, its steps along the rank do not.
        {"8/8/8/k1n1K2R/8/8/8/8 w - - 0 1",
         "c5",
         {M("e5", "e4"), M("e5", "d4"), M("e5", "f4"), M("e5", "e6"), M("e5", "d6"), M("e5", "f6")}},
        // A pawn on its king's file: held only while blocked and able to capture.
        {"4k3/8/4p3/4nB2/8/8/8/R3K3 w - - 0 1", "e6", {}},
        {"4k3/8/4p3/R3nB2/8/8/8/4K3 w - - 0 1", "e6", {M("a5", "e5")}},
        {"4k3/8/4p3/R4B2/8/8/8/4K3 w - - 0 1", "e6", {}},
        {"4k3/8/4p3/R3n3/8/8/8/4K3 w - - 0 1", "e6", {}},
        // Promotions on the line beyond the piece, queen first.
        {"k1n5/4P3/8/8/8/8/8/6KR w - - 0 1",
         "c8",
         {M("e7", "e8", PROMO_QUEEN), M("e7", "e8", PROMO_ROOK), M("h1", "h8")}},
        {"8/3P4/1n6/k7/8/8/8/4K2B w - - 0 1",
         "b6",
         {M("d7", "d8", PROMO_QUEEN), M("d7", "d8", PROMO_BISHOP)}},
        // Not a black man, a black king, squares off the board.
        {"k7/8/2N5/8/8/8/8/3Q3K w - - 0 1", "c6", {}},
    };
    for (const PinCase& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fixture;
        TChessboard& node = fixture.SetRoot(c.fen, 9);
        const int p = Sq(c.piece);
        TMove moves[248];
        EXPECT_EQ(Tuples(moves, FindWhiteMovesPinningBlackPieceByScan(node, moves, FileOf(p), RankOf(p))),
                  c.moves);
        ASSERT_TRUE(node.m_bSlotsComplete);
        EXPECT_EQ(Tuples(moves, FindWhiteMovesPinningBlackPiece(node, moves, FileOf(p), RankOf(p))), c.moves);
    }
}

// A pawn marked as blocked has no push: on its king's file a pin holds it
// whenever it could take, whatever stands in front of it.
TEST(FindWhiteMovesPinningBlackPiece, AMarkedPawnOnItsKingsFileIsHeldByItsCapture) {
    const PinCase cases[] = {
        {"4k3/8/4p3/R4B2/8/8/8/4K3 w - - 0 1", "e6", {M("a5", "e5")}},
        {"4k3/8/4p3/R3nB2/8/8/8/4K3 w - - 0 1", "e6", {M("a5", "e5")}},
        // Nothing to take: the marked pawn cannot move at all, no pin is needed.
        {"4k3/8/4p3/R7/8/8/8/4K3 w - - 0 1", "e6", {}},
    };
    for (const PinCase& c : cases) {
        SCOPED_TRACE(c.fen);
        TSearchFixture fixture;
        TChessboard& node = fixture.SetRoot(c.fen, 9);
        const int p = Sq(c.piece);
        node.m_aBoard[p] = BP | BLOCKED_PAWN_MARK;
        TMove moves[248];
        EXPECT_EQ(Tuples(moves, FindWhiteMovesPinningBlackPieceByScan(node, moves, FileOf(p), RankOf(p))),
                  c.moves);
        EXPECT_EQ(Tuples(moves, FindWhiteMovesPinningBlackPiece(node, moves, FileOf(p), RankOf(p))), c.moves);
    }
}

TEST(FindWhiteMovesPinningBlackPiece, SquaresOffTheBoardAndTheKing) {
    TSearchFixture fixture;
    TChessboard& node = fixture.SetRoot("k7/8/2n5/8/8/8/8/3Q3K w - - 0 1", 9);
    TMove moves[248];
    EXPECT_EQ(FindWhiteMovesPinningBlackPiece(node, moves, 8, 0), 0);
    EXPECT_EQ(FindWhiteMovesPinningBlackPiece(node, moves, 2, 255), 0);
    EXPECT_EQ(FindWhiteMovesPinningBlackPieceByScan(node, moves, -1, 5), 0);
    EXPECT_EQ(FindWhiteMovesPinningBlackPiece(node, moves, 0, 7), 0); // the king itself
}

TEST(FindWhiteMovesPinningBlackPiece, CastlingThatPins) {
    TSearchFixture fixture;
    TMove moves[248];
    auto pins = [&](TChessboard& node, const char* piece) {
        const int p = Sq(piece);
        return Tuples(moves, FindWhiteMovesPinningBlackPiece(node, moves, FileOf(p), RankOf(p)));
    };
    // Queenside: the rook lands on d1 under the knight on d5.
    TChessboard& root = fixture.SetRoot("3k4/7p/8/3n4/8/8/8/R3K3 w Q - 0 1", 9);
    EXPECT_EQ(pins(root, "d5"), (std::vector<MoveTuple>{M("a1", "d1"), M("e1", "c1")}));
    // Kingside on the f-file.
    EXPECT_EQ(pins(fixture.SetRoot("5k2/8/8/5n2/8/8/8/4K2R w K - 0 1", 9), "f5"),
              (std::vector<MoveTuple>{M("h1", "f1"), M("e1", "g1")}));
    // A man between king and rook: no castling (the rook would land on it).
    EXPECT_TRUE(pins(fixture.SetRoot("3k4/7p/8/3n4/8/8/8/RN2K3 w Q - 0 1", 9), "d5").empty());
    EXPECT_EQ(pins(fixture.SetRoot("5k2/8/8/5n2/8/8/8/4KN1R w K - 0 1", 9), "f5"),
              (std::vector<MoveTuple>{}));
    // The king walked away and back: the right is gone.
    TChessboard& start = fixture.SetRoot("3k4/7p/8/3n4/8/8/8/R3K3 w Q - 0 1", 9);
    TChessboard& back =
        fixture.Play(fixture.Play(fixture.Play(fixture.Play(start, "e1e2"), "h7h6"), "e2e1"), "h6h5");
    EXPECT_EQ(pins(back, "d5"), (std::vector<MoveTuple>{M("a1", "d1")}));
}

} // namespace

}  // namespace search_heuristics_mobility_safe_moves_test
