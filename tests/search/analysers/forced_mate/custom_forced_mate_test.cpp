// The custom form of the forced-mate run and the safe-move test of a white piece.
#include <gtest/gtest.h>

#include <string>

#include "chess/board/fen.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/analysers/forced_mate/custom_forced_mate.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"

namespace search_analysers_forced_mate_custom_forced_mate_test {

namespace {

constexpr uint32_t kQueenChecks = SH_DONTLETBLACKQUEENCHECKTWICE | SH_DONTLETPROMOTEDQUEENMOVE;

struct CustomCase {
    const char* fen;
    uint32_t heuristics;
    uint8_t blackMaterial;
    uint8_t relaxations;
    int expected; // custom relaxations, -1 not custom
};

TEST(DecideCustomForcedMate, ByTheBlackKingsSituation) {
    const CustomCase cases[] = {
        // The king on the edge, near White's king: custom with the run's relaxations...
        {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", SH_KEEPKINGONTHEEDGE, 0, 2, 2},
        // ... raised to 3 with promoted pieces restricted, much black material and advanced pawns.
        {"7k/8/6K1/8/8/pp6/pp6/R7 w - - 0 1", SH_KEEPKINGONTHEEDGE | SH_DONTLETPROMOTEDQUEENMOVE, 30, 2, 3},
        // The queen-check rule with three black pawns on the second rank, nothing for White: custom.
        {"7k/6pp/8/8/8/8/ppp5/5K2 w - - 0 1", kQueenChecks, 0, 1, 1},
        // A white pawn that promotes safely leaves the run alone.
        {"7k/2P3pp/8/8/8/8/ppp5/5K2 w - - 0 1", kQueenChecks, 0, 1, -1},
        // A white queen that Black does not attack leaves it alone too.
        {"7k/6pp/8/8/4Q3/8/ppp5/5K2 w - - 0 1", kQueenChecks, 0, 1, -1},
        // Black to move: every reply leaves the d-pawn its promotion, but the
        // king's steps to g8 and g7 are no replies at all, so the pawn does
        // not settle it: the king has one flight, White no queen: custom.
        {"7k/3P1K2/8/8/8/8/ppp5/8 b - - 0 1", kQueenChecks, 0, 1, 1},
        // Without the queen-check rule nothing changes.
        {"7k/6pp/8/8/8/8/ppp5/5K2 w - - 0 1", SH_DONTLETPROMOTEDQUEENMOVE, 0, 1, -1},
    };
    for (const CustomCase& c : cases) {
        TSearchFixture f;
        // The side to move follows the parity of the plies left.
        const bool blackToMove = std::string(c.fen).find(" b ") != std::string::npos;
        TChessboard& root = f.SetRoot(c.fen, blackToMove ? 20 : 21, 2, c.heuristics);
        f.data->m_bFFMCustom = 0;
        f.data->m_nFFMCustomRelaxations = 0;
        f.data->m_nFFMRelaxations = c.relaxations;
        f.data->m_nBlackMaterial = c.blackMaterial;
        const TNodeSnapshot snapshot(root);
        DecideCustomForcedMate(root);
        EXPECT_EQ(f.data->m_bFFMCustom, c.expected >= 0 ? 1 : 0) << c.fen;
        if (c.expected >= 0) {
            EXPECT_EQ(f.data->m_nFFMCustomRelaxations, c.expected) << c.fen;
        }
        EXPECT_EQ(snapshot.Differences(root), "") << c.fen;
    }
}

TEST(CanWhitePieceMoveSafely, ByPiece) {
    struct Case {
        const char* pieces;
        const char* square;
        bool expected;
    } cases[] = {
        {"Ka1 Qd4 kh8", "d4", true},
        {"Ka1 Nb1 kh8 pa3 pc3 pd3 pe3 pb4 pd4", "b1", false}, // a3, c3, d2 all lost or held by pawns
        {"Ka1 Nb1 kh8 rc3", "b1", true},                      // takes the rook at once
        {"Ka1 Pb2 kh8 pb3", "b2", false},                     // blocked, nothing to take
        {"Ka1 Pb2 kh8 pb3 nc3", "b2", true},                  // takes the knight
        {"Ke1 Re2 kh8 re8", "e2", true},                      // pinned but may run along the file
        {"Ka1 kh8", "a1", false},                             // not a piece this test moves
        // The queen's one move, to b8 beside the black king: covered by the
        // pawn, the king alone cannot take there...
        {"Kh1 Qa8 Pa7 Nb7 Bc8 kc7", "a8", true},
        // ... but a black knight can, and the queen is worth more than it.
        {"Kh1 Qa8 Pa7 Nb7 Bc8 kc7 nd7", "a8", false},
        // The push e4-e5 beside the black king, covered by the white king:
        // with the pawn off e4 the rook on e1 also reaches e5, so the king is
        // not Black's only taker and the rook is cheaper than the white king.
        {"Kf4 Pe4 kd6 re1", "e4", false},
        // The same push with the rook's file shut below the pawn: safe.
        {"Kf4 Pe4 Ne3 kd6 re1", "e4", true},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        b.m_nPlies = 21;
        const TNodeSnapshot snapshot(b);
        EXPECT_EQ(CanWhitePieceMoveSafely(b, Sq(c.square)), c.expected) << c.pieces;
        EXPECT_EQ(snapshot.Differences(b), "") << c.pieces;
    }
}

} // namespace

}  // namespace search_analysers_forced_mate_custom_forced_mate_test
