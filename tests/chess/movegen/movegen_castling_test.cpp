// The castlings the generators write, against a plain rule asked of random
// positions: kings at home, rooks in the corners or not, the squares between
// emptied or not, and enemy men all over the board that may strike the
// squares the king passes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>

#include "chess/board/setup.h"
#include "chess/movegen/make_move_summary.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "support/board_builder.h"
#include "support/movegen_reference.h"
#include "support/node_checks.h"
#include "support/reference_attacks.h"

namespace chess_movegen_movegen_castling_test {
namespace {

// The castlings of the side by the rule, king side first: the rook in its
// corner, the squares between empty, the king not in check, and the square
// it passes and the one it lands on not attacked. The board is its own root,
// so the corners' rights are those the board shows.
std::vector<std::string> RuleCastlings(const uint8_t* s, bool white) {
    const int king = white ? 4 : 60;
    const uint8_t rook = white ? WR : BR;
    auto safe = [&](int square) { return NaiveAttackers(s, square, !white, true).empty(); };
    std::vector<std::string> castlings;
    if (!safe(king)) return castlings;
    const std::string rank = white ? "1" : "8";
    if (s[king + 3] == rook && !s[king + 1] && !s[king + 2] && safe(king + 1) && safe(king + 2))
        castlings.push_back("e" + rank + "g" + rank);
    if (s[king - 4] == rook && !s[king - 1] && !s[king - 2] && !s[king - 3] && safe(king - 1) && safe(king - 2))
        castlings.push_back("e" + rank + "c" + rank);
    return castlings;
}

// White's castlings of the whole list generated on a summary of the node;
// the list must equal, move for move, the one generated without it.
std::vector<std::string> SummaryCastlings(const TChessboard& b) {
    TMoveSummary summary;
    SummarizeMoves(summary, b, true);
    TMove plain[248], onSummary[248];
    const int n = GenerateAllWhiteMoves(b, plain);
    const int m = GenerateAllWhiteMoves(b, onSummary, summary);
    std::vector<std::string> castlings, plainNames, summaryNames;
    for (int i = 0; i < n; ++i) plainNames.push_back(MoveName(plain[i]));
    for (int i = 0; i < m; ++i) {
        summaryNames.push_back(MoveName(onSummary[i]));
        if (onSummary[i].from == 4 && std::abs(onSummary[i].to - onSummary[i].from) == 2)
            castlings.push_back(MoveName(onSummary[i]));
    }
    if (summaryNames != plainNames) castlings.push_back("lists differ");
    return castlings;
}

TEST(MovegenCastling, CastlingsFollowThePlainRuleOnRandomPositions) {
    std::mt19937 rng(81);
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(rng) < percent; };
    int written = 0, refusedForAttacks = 0;
    for (int n = 0; n < 6000; ++n) {
        uint8_t s[64];
        RandomSquares(rng, s, 10, 10);
        for (uint8_t& c : s)
            if (c == WK || c == BK) c = 0;
        s[4] = WK;
        s[60] = BK;
        // Kings, rooks and the squares between, side by side.
        for (int home : {0, 56}) {
            const uint8_t rook = home ? BR : WR;
            for (int corner : {home, home + 7})
                s[corner] = chance(80) ? rook : (s[corner] == WK || s[corner] == BK ? 0 : s[corner]);
            if (chance(60))
                for (int f : {1, 2, 3, 5, 6}) s[home + f] = 0;
        }
        TStandaloneBoard b;
        PlaceSquares(b, s);
        if (!UpdateCheckStates(b)) continue;
        // Half of the boards without the white slots, so that the tests read
        // White's pieces from the board.
        if (n % 2) b.m_bSlotsComplete = 0;
        for (bool white : {true, false}) {
            TMove list[64];
            const int king = white ? 4 : 60;
            const int count = white ? GenerateWhitePieceMoves(b, king, list) : GenerateBlackPieceMoves(b, king, list);
            std::vector<std::string> castlings;
            for (int i = 0; i < count; ++i)
                if (std::abs(list[i].to - list[i].from) == 2) castlings.push_back(MoveName(list[i]));
            const std::vector<std::string> expected = RuleCastlings(s, white);
            ASSERT_EQ(castlings, expected) << "position " << n << (white ? " white" : " black");
            if (white) {
                // The whole list on a summary of the node, castlings included, as without it.
                ASSERT_EQ(SummaryCastlings(b), expected) << "position " << n << " on the summary";
            }
            written += int(expected.size());
            // The king side ready but for an attacked square passed or landed on.
            const uint8_t rook = white ? WR : BR;
            if (NaiveAttackers(s, king, !white, true).empty() && s[king + 3] == rook && !s[king + 1] &&
                !s[king + 2] && (expected.empty() || expected[0][2] != 'g'))
                ++refusedForAttacks;
        }
    }
    EXPECT_GT(written, 1000);
    EXPECT_GT(refusedForAttacks, 300);
}

// White's castlings with only Black's far men near the squares the king
// passes and lands on: a knight a jump away, line pieces on a line through a
// square with the line open or closed, and men of the other line's kind.
TEST(MovegenCastling, FarBlackMenAsTheRuleSees) {
    struct Case {
        const char* fen;
        std::vector<std::string> castlings;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", {"e1g1", "e1c1"}},
        {"4k3/8/8/8/8/8/4n3/R3K2R w KQ - 0 1", {}},            // the knight on e2 strikes c1 and g1
        {"4k3/8/8/8/8/8/7n/R3K2R w KQ - 0 1", {"e1c1"}},       // on h2, f1
        {"4k3/8/8/8/8/8/1n6/R3K2R w KQ - 0 1", {"e1g1"}},      // on b2, d1
        {"4k3/5r2/8/8/8/8/8/R3K2R w KQ - 0 1", {"e1c1"}},      // a rook down the f-file
        {"4k3/5r2/8/8/8/5P2/8/R3K2R w KQ - 0 1", {"e1g1", "e1c1"}}, // ... closed by a pawn
        {"4k3/8/8/8/b7/8/8/R3K2R w KQ - 0 1", {"e1g1"}},       // a bishop's diagonal to d1
        {"4k3/8/8/8/b7/8/2P5/R3K2R w KQ - 0 1", {"e1g1", "e1c1"}}, // ... closed on c2
        {"4k3/8/8/8/8/7b/8/R3K2R w KQ - 0 1", {"e1c1"}},       // the bishop on h3 strikes f1
        {"4k3/8/8/8/8/7b/6P1/R3K2R w KQ - 0 1", {"e1g1", "e1c1"}}, // ... closed on g2
        {"4k3/8/8/8/8/7r/8/R3K2R w KQ - 0 1", {"e1g1", "e1c1"}}, // a rook on the bishop's diagonal
        {"4k3/8/2q5/8/8/8/8/R3K2R w KQ - 0 1", {"e1g1"}},      // a queen's file to c1
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        TMove list[64];
        const int count = GenerateWhitePieceMoves(b, 4, list);
        std::vector<std::string> castlings;
        for (int i = 0; i < count; ++i)
            if (std::abs(list[i].to - list[i].from) == 2) castlings.push_back(MoveName(list[i]));
        EXPECT_EQ(castlings, c.castlings) << c.fen;
        EXPECT_EQ(SummaryCastlings(b), c.castlings) << c.fen << " on the summary";
    }
}

} // namespace
} // namespace chess_movegen_movegen_castling_test
