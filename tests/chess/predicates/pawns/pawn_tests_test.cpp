#include "chess/predicates/pawns/pawn_tests.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_predicates_pawns_pawn_tests_test {

namespace {

TEST(SafePromotingWhitePawn, NearAndFarFromTheBlackKing) {
    TStandaloneBoard b;
    uint8_t far = 7;
    // No white pawn: 0 and the out byte is left alone.
    SetRootFromFEN(b, "8/8/8/8/8/3k4/8/K6R w - - 0 1", 11);
    EXPECT_EQ(HasSafePromotingWhitePawn(b, &far), 0);
    EXPECT_EQ(far, 7);
    // Three files from the black king: far.
    SetRootFromFEN(b, "8/P7/8/8/8/3k4/8/K7 w - - 0 1", 11);
    EXPECT_EQ(HasSafePromotingWhitePawn(b, &far), 1);
    EXPECT_EQ(far, 0);
    EXPECT_EQ(HasSafePromotingWhitePawn(b, nullptr), 1);
    // The black king on a higher rank within two files: near.
    SetRootFromFEN(b, "3k4/1P6/8/8/8/8/8/K7 w - - 0 1", 11);
    EXPECT_EQ(HasSafePromotingWhitePawn(b, &far), 1);
    EXPECT_EQ(far, 1);
    // Within two files but on a lower rank: far.
    SetRootFromFEN(b, "8/1P6/8/3k4/8/8/8/K7 w - - 0 1", 11);
    EXPECT_EQ(HasSafePromotingWhitePawn(b, &far), 1);
    EXPECT_EQ(far, 0);
    // Level with the king two files away below the seventh rank: far only when
    // two white men guard the square midway above (d7: the pawn and the rook).
    SetRootFromFEN(b, "8/8/2P1k3/8/8/8/8/K2R4 w - - 0 1", 11);
    EXPECT_EQ(HasSafePromotingWhitePawn(b, &far), 1);
    EXPECT_EQ(far, 0);
    SetRootFromFEN(b, "8/8/2P1k3/8/8/8/8/K7 w - - 0 1", 11);
    EXPECT_EQ(HasSafePromotingWhitePawn(b, &far), 1);
    EXPECT_EQ(far, 1);
    // A blocked pawn does not count.
    SetRootFromFEN(b, "r7/P7/8/8/8/3k4/8/K7 w - - 0 1", 11);
    far = 7;
    EXPECT_EQ(HasSafePromotingWhitePawn(b, &far), 0);
    EXPECT_EQ(far, 1);
}

TEST(PassedPawnWithoutMan, StoppersOnTheFileAndBeside) {
    struct Case {
        const char* fen;
        const char* pawn;
        int lift; // square, or 255 for none
        int passed;
    };
    const Case cases[] = {
        {"4k3/8/4p3/8/4P3/8/8/K7 w - - 0 1", "e4", Sq("e6"), 1},  // the only stopper is lifted
        {"4k3/8/4p3/8/4P3/8/8/K7 w - - 0 1", "e4", 255, 0},
        {"4k3/8/3p4/8/4P3/8/8/K7 w - - 0 1", "e4", 255, 0},       // black pawn beside, further up
        {"4k3/3p4/4p3/8/4P3/8/8/K7 w - - 0 1", "e4", Sq("e6"), 0}, // lifting one of two stoppers
        {"4k3/8/4P3/8/4P3/8/8/K7 w - - 0 1", "e4", 255, 0},        // own pawn ahead
        {"4k3/8/3P4/8/4P3/8/8/K7 w - - 0 1", "e4", 255, 1},        // a white pawn beside does not stop
        {"4k3/8/3p4/8/8/4P3/8/K7 w - - 0 1", "e3", Sq("d6"), 1},
        {"4k3/8/5p2/8/4P3/8/8/K7 w - - 0 1", "e4", 255, 0},
        {"4k3/8/5p2/8/3P4/8/8/K7 w - - 0 1", "d4", 255, 1},        // two files away
        {"4k3/8/5p2/8/4p3/4P3/8/K7 w - - 0 1", "e3", Sq("e4"), 0},
        // Edge files look at one neighbour only: nothing wraps to the far side.
        {"4k3/8/p7/8/7P/8/8/K7 w - - 0 1", "h4", 255, 1},
        {"4k3/8/7p/8/P7/8/8/K7 w - - 0 1", "a4", 255, 1},
        {"4k3/8/1p6/8/P7/8/8/K7 w - - 0 1", "a4", 255, 0},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        uint8_t before[64];
        std::memcpy(before, b.m_aBoard, 64);
        EXPECT_EQ(IsPassedPawnWithoutMan(b, Sq(c.pawn), c.lift), c.passed) << c.fen << " lift " << c.lift;
        EXPECT_EQ(std::memcmp(before, b.m_aBoard, 64), 0) << c.fen;
        EXPECT_EQ(CompareWithRecount(b), "") << c.fen;
    }
}

TEST(PassedPawnWithoutMan, LiftedWhitePieceComesBackIntoItsSlot) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "4k3/8/8/8/4P3/8/8/K2R3R w - - 0 1", 11);
    ASSERT_TRUE(b.m_bSlotsComplete);
    EXPECT_EQ(IsPassedPawnWithoutMan(b, Sq("e4"), Sq("d1")), 1);
    EXPECT_EQ(b.m_aBoard[Sq("d1")], WR);
    EXPECT_EQ(CompareWithRecount(b), "");
}

struct StepCase {
    const char* fen;
    const char* from;
    const char* to;
    int safe;
    int checkingSafe;
};

void RunStepCases(const StepCase* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const StepCase& c = cases[i];
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        uint8_t before[64];
        std::memcpy(before, b.m_aBoard, 64);
        const int ff = Sq(c.from) & 7, fr = Sq(c.from) >> 3, tf = Sq(c.to) & 7, tr = Sq(c.to) >> 3;
        EXPECT_EQ(IsSafeWhitePawnStep(b, ff, fr, tf, tr), c.safe) << c.fen << " " << c.from << c.to;
        EXPECT_EQ(IsSafeCheckingPawnStep(b, ff, fr, tf, tr), c.checkingSafe) << c.fen << " " << c.from << c.to;
        EXPECT_EQ(std::memcmp(before, b.m_aBoard, 64), 0) << c.fen;
    }
}

TEST(SafePawnSteps, CapturersKingChecksAndPins) {
    const StepCase real[] = {
        {"4k3/8/8/8/8/8/4P3/K7 w - - 0 1", "e2", "e3", 1, 1},        // e3 sees the king up the file
        {"7k/8/8/8/8/8/4P3/K7 w - - 0 1", "e2", "e3", 1, 0},         // off the king's lines
        {"4k3/8/8/3p4/8/8/4P3/K7 w - - 0 1", "e2", "e4", 0, 0},      // d5 takes on e4
        {"8/8/8/8/5k2/8/4P3/K7 w - - 0 1", "e2", "e3", 0, 0},        // undefended next to the black king
        {"8/8/8/8/5k2/8/3KP3/8 w - - 0 1", "e2", "e3", 1, 1},        // the white king guards e3
        {"4k3/8/8/8/8/8/3P4/r3K3 w - - 0 1", "d2", "d3", 0, 0},      // White in check, step does not answer it
        {"4k3/8/8/8/1b6/8/3P4/4K3 w - - 0 1", "d2", "d3", 0, 0},     // pinned pawn leaves the line
        {"4k3/8/8/8/8/2b5/3P4/4K3 w - - 0 1", "d2", "c3", 1, 0},     // taking the pinning bishop keeps the line
    };
    RunStepCases(real, sizeof real / sizeof real[0]);
}

TEST(SafePawnSteps, CheckingStepNeedsAnOpenLineToTheKing) {
    const StepCase cases[] = {
        {"7k/1P6/8/8/8/8/8/K7 w - - 0 1", "b7", "b8", 1, 1},   // b8-h8 open
        {"4n2k/1P6/8/8/8/8/8/K7 w - - 0 1", "b7", "b8", 1, 0}, // safe, but e8 blocks the check
        {"8/1P4k1/8/8/8/8/8/K7 w - - 0 1", "b7", "b8", 1, 0},  // g7 is off b8's lines
        {"3r4/4P3/8/8/7k/8/8/K7 w - - 0 1", "e7", "d8", 1, 1}, // the pawn itself stood on the diagonal
    };
    RunStepCases(cases, sizeof cases / sizeof cases[0]);
}

TEST(PawnPaths, ReachingASquareByPawnSteps) {
    struct Case {
        const char* fen;
        const char* start;
        const char* target;
        int reach;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/4P3/K7 w - - 0 1", "e2", "d3", 1},   // one capture step
        {"4k3/8/8/8/8/8/4P3/K7 w - - 0 1", "e2", "e2", 0},   // not above the start
        {"4k3/8/8/8/8/8/4P3/K7 w - - 0 1", "e2", "d1", 0},
        {"4k3/8/8/8/8/8/8/K7 w - - 0 1", "e2", "e5", 1},      // straight over empty squares
        {"4k3/8/8/8/4N3/8/8/K7 w - - 0 1", "e2", "e5", 0},    // a white man blocks the file
        {"4k3/8/8/8/8/4p3/8/K7 w - - 0 1", "e2", "e4", 1},    // the walk passes black pawns
        {"4k3/8/8/8/8/8/8/K7 w - - 0 1", "e2", "f4", 1},      // a push, then the step onto the start
        {"4k3/8/8/8/8/8/8/K7 w - - 0 1", "d3", "e5", 1},      // the same a rank higher
        {"4k3/8/8/8/8/8/8/K7 w - - 0 1", "e2", "g4", 0},      // no way sideways over empty squares
        {"4k3/8/8/8/8/8/3P4/K7 w - - 0 1", "d2", "e4", 1},    // diagonal onto the pawn's own square
        {"4k3/8/8/8/8/8/7P/K7 w - - 0 1", "h2", "a4", 0},     // the edge files do not wrap
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        EXPECT_EQ(CanReachSquareByPawnSteps(b, Sq(c.start) & 7, Sq(c.start) >> 3, Sq(c.target)), c.reach)
            << c.fen << " " << c.start << "-" << c.target;
    }
    TStandaloneBoard b;
    SetRootFromFEN(b, "4k3/8/8/8/8/8/8/K7 w - - 0 1", 11);
    EXPECT_EQ(CanReachSquareByPawnSteps(b, 4, 1, 200), 0);
}

} // namespace

}  // namespace chess_predicates_pawns_pawn_tests_test
