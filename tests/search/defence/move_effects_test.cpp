// What a single move does.
#include "search/defence/move_effects.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_defence_move_effects_test {

namespace {

bool Attacks(const char* fen, const char* from, const char* to, const char* square, int promo = 0) {
    TStandaloneBoard root;
    SetRootFromFEN(root, fen, 9);
    const TChessboard before = root;
    const bool answer = DoesWhiteMoveAttackSquare(root, Mv(from, to, promo), Sq(square));
    EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0) << fen;
    return answer;
}

TEST(DoesWhiteMoveAttackSquare, MovedManAndUnmaskedLines) {
    const char* rook = "4k3/8/8/8/8/8/8/R3K3 w - - 0 1";
    EXPECT_TRUE(Attacks(rook, "a1", "b1", "a1")); // leaving the square counts
    EXPECT_TRUE(Attacks(rook, "a1", "a5", "a3")); // along the file
    EXPECT_TRUE(Attacks(rook, "a1", "a5", "a5")); // ending on the square: a rook counts
    EXPECT_FALSE(Attacks(rook, "a1", "b1", "c3"));
    const char* pawn = "4k3/8/8/8/8/8/P7/4K3 w - - 0 1";
    EXPECT_FALSE(Attacks(pawn, "a2", "a3", "a2")); // a pawn leaving does not
    EXPECT_TRUE(Attacks(pawn, "a2", "a3", "b4"));
    // A bishop stepping off the diagonal between the queen and the square unmasks it.
    const char* battery = "4k3/8/8/8/8/2B5/8/Q3K3 w - - 0 1";
    EXPECT_TRUE(Attacks(battery, "c3", "d2", "e5"));
    EXPECT_TRUE(Attacks(battery, "c3", "d4", "f6")); // along the diagonal the bishop itself sees f6
    // A king stepping along the line unmasks nothing; stepping off it does.
    const char* king = "4k3/8/8/8/8/2K5/8/Q7 w - - 0 1";
    EXPECT_FALSE(Attacks(king, "c3", "d4", "f6"));
    EXPECT_TRUE(Attacks(king, "c3", "c4", "f6"));
    EXPECT_FALSE(Attacks(battery, "c3", "b4", "b4")); // a bishop ending on the square does not count
    // A promotion to a knight is judged by knight jumps.
    const char* promotion = "4k3/P7/8/8/8/8/8/4K3 w - - 0 1";
    EXPECT_TRUE(Attacks(promotion, "a7", "a8", "b6", PROMO_KNIGHT));
    EXPECT_FALSE(Attacks(promotion, "a7", "a8", "a1", PROMO_KNIGHT));
    EXPECT_TRUE(Attacks(promotion, "a7", "a8", "a1", PROMO_QUEEN));
    // The king counts unless Black attacks the square.
    EXPECT_TRUE(Attacks("4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1", "e2", "e3"));
    EXPECT_FALSE(Attacks("4k3/8/8/8/8/7r/8/4K3 w - - 0 1", "e1", "d2", "e3"));
}

TEST(RemoveBlackMovesLosingQuickly, KeepsTheSoundReplies) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/5K2/8/8/8/8/6R1 b - - 0 1", 10);
    TMove none[1];
    EXPECT_EQ(RemoveBlackMovesLosingQuickly(root, none, 0), 0);
    TMove illegal[2] = {Mv("h8", "g8"), Mv("h8", "g7")};
    EXPECT_EQ(RemoveBlackMovesLosingQuickly(root, illegal, 2), 0);
    // Kh7 is met by Rh1 mate: removed; an illegal one too.
    TMove moves[3] = {Mv("h8", "g7"), Mv("h8", "h7"), Mv("h8", "g8")};
    EXPECT_EQ(RemoveBlackMovesLosingQuickly(root, moves, 3), 0);
    // A king in the middle loses nothing quickly: only the illegal step goes.
    SetRootFromFEN(root, "8/8/4k3/8/8/8/8/K2R4 b - - 0 1", 10);
    TMove open[3] = {Mv("e6", "d6"), Mv("e6", "e5"), Mv("e6", "f7")};
    EXPECT_EQ(RemoveBlackMovesLosingQuickly(root, open, 3), 2);
    EXPECT_EQ(MoveTuple(open[0].from, open[0].to, 0), M("e6", "e5"));
    EXPECT_EQ(MoveTuple(open[1].from, open[1].to, 0), M("e6", "f7"));
}

} // namespace

}  // namespace search_defence_move_effects_test
