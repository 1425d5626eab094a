// Can White give a double check that leaves the black king fewer than three flights?
#include "search/heuristics/kings/double_check.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_kings_double_check_test {

namespace {

struct DoubleCheckCase {
    const char* fen;
    bool expected;
};

TEST(DoubleCheckWithFewFlights, FrontPiecesOfABattery) {
    const DoubleCheckCase cases[] = {
        // Rook battery on the e-file, knight in front: Nd6 or Nf6 is a double
        // check; with the pawns on d7 and f7 two flights are left.
        {"4k3/3p1p2/8/8/4N3/8/8/K3R3 w - - 0 1", true},
        // Without the pawns three flights remain.
        {"4k3/8/8/8/4N3/8/8/K3R3 w - - 0 1", false},
        // A bishop in front on the king's colour: Bc6 checks on the diagonal
        // and uncovers the rook; only f7 is left.
        {"3nkn2/8/8/8/4B3/8/8/K3R3 w - - 0 1", true},
        // On the other colour it cannot check.
        {"3nkn2/8/8/4B3/8/8/8/K3R3 w - - 0 1", false},
        // A discovered check that is not a double check never counts.
        {"4k3/3p1p2/8/8/8/8/4N3/K3R3 w - - 0 1", false},
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        TChessboard before = b;
        EXPECT_EQ(HasDoubleCheckWithFewFlights(b, 0), c.expected) << c.fen;
        EXPECT_EQ(0, std::memcmp(&before, static_cast<TChessboard*>(&b), sizeof before)) << c.fen;
    }
}

TEST(DoubleCheckWithFewFlights, WhiteInDoubleCheckOrNoLinePiece) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "4k3/3p1p2/8/8/4N3/8/8/K3R3 w - - 0 1", 9);
    b.m_chWhiteCheck = 64;
    EXPECT_FALSE(HasDoubleCheckWithFewFlights(b, 0));
    // Knights alone have no line piece to uncover.
    SetRootFromFEN(b, "4k3/3p1p2/8/8/4N3/8/8/K3N3 w - - 0 1", 9);
    EXPECT_FALSE(HasDoubleCheckWithFewFlights(b, 0));
    // A board without search data has no record to try moves on.
    TChessboard bare = BoardWithPieces("Ka1 Re1 Ne4 ke8 pd7 pf7");
    bare.m_nPlies = 9;
    EXPECT_FALSE(HasDoubleCheckWithFewFlights(bare, 0));
}

} // namespace

}  // namespace search_heuristics_kings_double_check_test
