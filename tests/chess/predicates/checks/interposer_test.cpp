// The white man that can step onto a square.
#include "chess/predicates/checks/interposer.h"

#include <gtest/gtest.h>

#include "support/board_builder.h"

namespace chess_predicates_checks_interposer_test {

namespace {

std::string Interposer(const char* pieces, const char* square) {
    TChessboard b = BoardWithPieces(pieces);
    const int s = Sq(square);
    uint8_t out[2] = {0xEE, 0xEE};
    if (!FindWhiteInterposer(b, s & 7, s >> 3, out)) return "-";
    return std::string(1, char('a' + out[0])) + char('1' + out[1]);
}

TEST(FindWhiteInterposer, OrderOfKindsAndPins) {
    EXPECT_EQ(Interposer("Kh1 kh8 Pe2 Nc5", "e4"), "e2");     // the double push first
    EXPECT_EQ(Interposer("Kh1 kh8 Pe2 pe3 Nc5", "e4"), "c5"); // blocked: the knight is next
    EXPECT_EQ(Interposer("Kh1 kh8 Pe3 Nc5", "e4"), "e3");
    // A rook pinned on the king's rank is passed over for a square on its file.
    EXPECT_EQ(Interposer("Ka1 kh8 Rd1 rh1 Bf5", "d3"), "f5");
    EXPECT_EQ(Interposer("Ka1 kh8 Rd1 Bf5", "d3"), "d1"); // unpinned: rooks before bishops
    // Three knights leave the slots incomplete: the table scan finds any of them.
    TChessboard b = BoardWithPieces("Kh1 kh8 Na1 Nb1 Ng5");
    ASSERT_FALSE(b.m_bSlotsComplete);
    EXPECT_EQ(Interposer("Kh1 kh8 Na1 Nb1 Ng5", "f3"), "g5");
    // The queen (slots) comes before the rooks; the king is never the answer.
    EXPECT_EQ(Interposer("Ke3 kh8 Qa4 Rd8", "d4"), "a4");
    EXPECT_EQ(Interposer("Ke3 kh8", "d4"), "-");
    // Without complete slots the rays decide: diagonals before files and ranks.
    EXPECT_EQ(Interposer("Kh1 kh8 Ra4 Rb4 Rc4 Bf6", "d4"), "f6");
}

} // namespace

}  // namespace chess_predicates_checks_interposer_test
