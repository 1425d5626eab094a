// The last word on the key white figure in the root choice.
#include "solver/heuristics_choice/key_figure_rules.h"

#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace solver_heuristics_choice_key_figure_rules_test {

namespace {

TEST(KeyFigureRules, KeyFigureStaysOnlyWhileAimedAtTheBlackKing) {
    const struct {
        const char* fen;
        const char* key;
        bool kept;
    } cases[] = {
        {"4k3/4n3/8/8/8/8/8/K3R3 w - - 0 1", "e1", true},  // the rook on the king's file
        {"4k3/3n4/8/8/8/8/8/K6B w - - 0 1", "h1", false},  // h1 is not on a diagonal through e8
        {"4k3/3n4/8/8/B7/8/8/K7 w - - 0 1", "a4", true},   // a4-e8
        {"4k3/4n3/8/8/8/8/8/K3N3 w - - 0 1", "e1", false}, // a knight is no key figure
        {"4k3/4n3/8/8/8/8/8/K3R3 w - - 0 1", "d1", false}, // the square is empty
    };
    for (const auto& c : cases) {
        for (int late = 0; late <= 1; ++late) {
            TSearchFixture fixture;
            TChessboard& root = fixture.SetRoot(c.fen, 9, 1, SH_KEYWHITEFIGURE | SH_KEEPKINGONTHEEDGE);
            TSearchData& sd = *root.m_pSearchData;
            sd.m_nKeyWhiteFigureSquare = uint8_t(Sq(c.key));
            sd.m_nKeyWhiteFigureSquare2 = uint8_t(Sq("e7"));
            if (late)
                ApplyLateKeyFigureRule(root);
            else
                ApplyKeyFigureRule(root, 0, nullptr);
            EXPECT_EQ((root.m_nHeuristics & SH_KEYWHITEFIGURE) != 0, c.kept) << c.fen;
            EXPECT_NE(root.m_nHeuristics & SH_KEEPKINGONTHEEDGE, 0u) << c.fen;
            if (!c.kept) EXPECT_EQ(sd.m_nKeyWhiteFigureSquare, NO_SQUARE) << c.fen;
        }
    }
}

TEST(KeyFigureRules, WithoutTheBitNothingChanges) {
    TSearchFixture fixture;
    TChessboard& root = fixture.SetRoot("4k3/4n3/8/8/8/8/8/K3N3 w - - 0 1", 9, 1, SH_KEEPKINGONTHEEDGE);
    root.m_pSearchData->m_nKeyWhiteFigureSquare = uint8_t(Sq("e1"));
    ApplyKeyFigureRule(root, 1, nullptr);
    EXPECT_EQ(root.m_nHeuristics, uint32_t(SH_KEEPKINGONTHEEDGE));
    EXPECT_EQ(root.m_pSearchData->m_nKeyWhiteFigureSquare, Sq("e1"));
}

} // namespace

} // namespace solver_heuristics_choice_key_figure_rules_test
