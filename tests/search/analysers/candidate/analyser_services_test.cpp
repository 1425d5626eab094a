// The safe capture of a black officer that the material search asks after
// every quiet Black reply.
#include <gtest/gtest.h>

#include "search/analysers/candidate/analyser_services.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_analysers_candidate_analyser_services_test {

namespace {

TEST(HasSafeWhiteCaptureOfPiece, CaptureThatBlackCannotAnswer) {
    struct Case {
        const char* fen;
        uint8_t colourPlay;
        bool expected;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 0, false},          // no black officer
        {"4k3/8/8/3n4/8/8/8/3RK3 w - - 0 1", 0, true},        // Rxd5 and Black takes nothing back
        {"4k3/8/8/3n4/8/8/6r1/3RK1B1 w - - 0 1", 0, false},   // after Rxd5 the rook takes the g1 bishop
        {"4k3/8/4p3/3n4/8/8/8/3QK3 w - - 0 1", 0, false},     // Qxd5 exd5: the capturer itself is lost
        {"4k3/8/8/8/3n4/8/8/3RK3 w - - 0 1", 0, true},        // Rxd4 on a dark square
        {"4k3/8/8/8/3n4/8/8/3RK3 w - - 0 1", 1, false},       // light squares only: d4 is not looked at
        // Rxe5+: the rook b8 hits the bishop b4, but Black must answer the check first.
        {"1r2k3/8/8/4n3/1B6/8/8/K3R3 w - - 0 1", 0, true},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 9);
        root.m_nColorPlay = c.colourPlay;
        EXPECT_EQ(HasSafeWhiteCaptureOfPiece(root), c.expected) << c.fen << " mode " << int(c.colourPlay);
    }
}

} // namespace

}  // namespace search_analysers_candidate_analyser_services_test
