#include "search/seasnake/generator/evasion_escapes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/board/search_data.h"
#include "support/search_fixture.h"

namespace search_seasnake_generator_evasion_escapes_test {

namespace {

// The position after a line of UCI moves played from the root (White to move).
int EscapeAfter(const char* fen, const std::vector<const char*>& line, uint8_t guardMove = 1) {
    TSearchFixture fx;
    TChessboard* node = &fx.SetRoot(fen, 11);
    ClearSeaSnakeRecord(fx.data->m_SeaSnake);
    fx.data->m_SeaSnake.m_bGuardMove = guardMove;
    for (const char* m : line) node = &fx.Play(*node, m);
    return HasBlackEscapeAfterEvasion(*node);
}

TEST(EvasionEscapes, RepliesAfterACheckEvasion) {
    const struct {
        const char* fen;
        std::vector<const char*> line;
        int expected;
    } cases[] = {
        // Na1+ Ka4: the knight's way back to c2 is not examined, Nb3 and the
        // pawn pushes leave Ra8 mate; Black has nothing.
        {"7k/R5pp/8/3B4/8/8/1Kn5/8 w - - 0 1", {"b2b3", "c2a1", "b3a4"}, 0},
        // Without the rook White has no mate: the knight gets away.
        {"7k/6pp/8/3B4/8/8/1Kn5/8 w - - 0 1", {"b2b3", "c2a1", "b3a4"}, 1},
        // Qb1+ Ke2: the queen takes the rook on h2 and no mate follows.
        {"4k3/8/8/8/8/3q4/8/4K2R w - - 0 1", {"h1h2", "d3b1", "e1e2"}, 1},
    };
    for (const auto& c : cases) EXPECT_EQ(EscapeAfter(c.fen, c.line), c.expected) << c.fen;
}

} // namespace

}  // namespace search_seasnake_generator_evasion_escapes_test
