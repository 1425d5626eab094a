#include "solver/measures/confining_double_check.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace solver_measures_confining_double_check_test {

namespace {

TEST(ConfiningDoubleCheck, BatteriesAndFlightSquares) {
    struct Case {
        const char* fen;
        bool confining;
        const char* why;
    };
    const Case cases[] = {
        {"6rk/7p/8/4N3/8/8/8/B5K1 w - - 0 1", true, "Ng6 is a double-check mate"},
        {"6rk/7p/8/4R3/8/8/8/B5K1 w - - 0 1", false, "the rook's moves mate by discovered check, never double"},
        {"6rb/R4P1k/7p/8/8/8/8/1K6 w - - 0 1", true, "the seventh-rank pawn promotes to a checking knight"},
        {"4k3/8/8/8/4N3/8/8/K3R3 w - - 0 1", false, "both double checks leave three flight squares"},
        // Two flight squares after Nf6 or Nd6, but Kf7 or Kd7 then finds three.
        {"3bk3/8/8/8/4N3/8/8/K3R3 w - - 0 1", false, "a king move out of the check reaches three flights"},
        {"6rk/8/8/4N3/8/8/8/B5K1 w - - 0 1", true, "after Ng6 Kh7 the king still has only g6 and h6"},
        {"4k3/8/8/8/4N3/8/8/K3N3 w - - 0 1", false, "no line piece behind the knight"},
        {"6rk/7p/8/4N3/8/8/8/6K1 w - - 0 1", false, "no white queen, rook or bishop"},
    };
    for (const Case& c : cases) {
        for (int slots = 0; slots < 2; ++slots) {
            TStandaloneBoard b;
            SetRootFromFEN(b, c.fen, 11);
            if (!slots) b.m_bSlotsComplete = 0;
            uint8_t before[64];
            std::memcpy(before, b.m_aBoard, 64);
            EXPECT_EQ(HasConfiningDoubleCheck(b), c.confining) << c.fen << ": " << c.why << " (slots " << slots << ")";
            EXPECT_EQ(std::memcmp(before, b.m_aBoard, 64), 0) << c.fen;
            EXPECT_EQ(b.m_nPlies, 11);
        }
    }
}

TEST(ConfiningDoubleCheck, EnPassantCaptureRightAfterTheDoubleStep) {
    // exd6 e.p. checks with the pawn and opens the e-file; the king keeps d7
    // and d6, and from d7 only c8 and d6.
    AfterMove doubleStep("3q1b2/3pkp2/8/N3P3/6N1/8/8/4R2K b - - 0 1", "d7-d5");
    EXPECT_TRUE(HasConfiningDoubleCheck(*doubleStep.node));
    // The same placement without the double step just played: no capture.
    TStandaloneBoard b;
    SetRootFromFEN(b, "3q1b2/4kp2/8/N2pP3/6N1/8/8/4R2K w - - 0 1", 11);
    EXPECT_FALSE(HasConfiningDoubleCheck(b));
}

} // namespace

}  // namespace solver_measures_confining_double_check_test
