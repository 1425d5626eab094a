#include "chess/predicates/mates/black_defences.h"

#include <gtest/gtest.h>

#include <string>

#include "chess/board/search_data.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_predicates_mates_black_defences_test {

namespace {

struct DefenceCase {
    const char* fen;
    int8_t excluded;
    uint8_t result;
    const char* only; // the defence for result 1
};

TEST(FindOnlyBlackDefence, InterpositionsCapturesAndStalemate) {
    const DefenceCase cases[] = {
        // Nd8 and Nf8 block the rook's check; each is met by a rook mate.
        {"R6k/6pp/4n3/8/8/8/8/2Q4K b - - 0 1", -1, 2, nullptr},
        // Bxa8 takes the checker and is not mated.
        {"R6k/6pp/4n3/8/4b3/8/7K/2Q5 b - - 0 1", -1, 1, "e4"},
        // The capture's square excluded: only the mated blocks are left.
        {"R6k/6pp/4n3/8/4b3/8/7K/2Q5 b - - 0 1", int8_t(Sq("a8")), 2, nullptr},
        // Stalemate is no win.
        {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", -1, 0, nullptr},
    };
    for (const DefenceCase& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 4);
        TMove out{};
        EXPECT_EQ(FindOnlyBlackDefence(node, &out, c.excluded), c.result);
        if (c.only) {
            EXPECT_EQ(out.from, Sq(c.only));
            EXPECT_EQ(out.to, Sq("a8"));
        }
    }
}

struct KingDefenceCase {
    const char* fen;
    uint8_t colourPlay; // one-colour play bits of the node
    const char* excluded;
    uint8_t result;
    const char* from; // the defence for result 1
    const char* to;
};

TEST(FindOnlyBlackDefence, KingFlightsExcludedSquareAndThePass) {
    const KingDefenceCase cases[] = {
        // Kh8 has g8 and h7: without an excluded square that is no single defence.
        {"7k/8/5K2/8/8/8/8/R7 b - - 0 1", 0, nullptr, 0, nullptr, nullptr},
        // With one excluded two are allowed, and the reply there is not counted.
        {"7k/8/5K2/8/8/8/8/R7 b - - 0 1", 0, "g8", 1, "h8", "h7"},
        // Ka8-a7 is the only legal reply; excluded, there is no defence.
        {"k7/2K5/8/8/8/8/8/7R b - - 0 1", 0, nullptr, 1, "a8", "a7"},
        {"k7/2K5/8/8/8/8/8/7R b - - 0 1", 0, "a7", 0, nullptr, nullptr},
        // Stalemated, but under one-colour play the pass is a reply like any other.
        {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", 1, nullptr, 1, "a8", "a8"},
    };
    for (const KingDefenceCase& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 4);
        node.m_nColorPlay = c.colourPlay;
        TMove out{};
        EXPECT_EQ(FindOnlyBlackDefence(node, &out, c.excluded ? int8_t(Sq(c.excluded)) : int8_t(-1)), c.result);
        if (c.from) {
            EXPECT_EQ(out.from, Sq(c.from));
            EXPECT_EQ(out.to, Sq(c.to));
        }
    }
}

} // namespace

namespace {

struct RealDefenceCase {
    const char* fen;
    bool result;
    const char* only; // from and to of the defence when there is one
    const char* to;
};

TEST(FindOnlyRealBlackDefence, OneSafeReplyAgainstNoneOrTwo) {
    const RealDefenceCase cases[] = {
        // The knight's check leaves Kg8 alone, and White has nothing after it.
        {"7k/5Npp/8/8/8/8/P7/K7 b - - 0 1", true, "h8", "g8"},
        // With g7 empty the king has two real escapes.
        {"7k/5N1p/8/8/8/8/P7/K7 b - - 0 1", false, nullptr, nullptr},
        // Bg8 is the only block, but the rook simply wins the bishop there.
        {"R6k/6pp/8/8/2b5/8/8/K7 b - - 0 1", false, nullptr, nullptr},
        // Stalemate: no defence at all.
        {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", false, nullptr, nullptr},
    };
    for (const RealDefenceCase& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 8);
        TMove out{};
        EXPECT_EQ(FindOnlyRealBlackDefence(node, &out), c.result);
        if (c.only) {
            EXPECT_EQ(out.from, Sq(c.only));
            EXPECT_EQ(out.to, Sq(c.to));
        }
    }
    // The plain counter sees the bishop's block as the one defence.
    TStandaloneBoard block;
    SetRootFromFEN(block, "R6k/6pp/8/8/2b5/8/8/K7 b - - 0 1", 8);
    TMove out{};
    EXPECT_EQ(FindOnlyBlackDefence(block, &out, -1), 1);
    EXPECT_EQ(out.to, Sq("g8"));
}

TEST(CountBlackPiecesEscapingMateInOne, PawnsNeverCountAndTheCountStopsAtTwo) {
    struct Case {
        const char* fen;
        int plies;
        uint8_t count;
    };
    const Case cases[] = {
        // Only the king has a move that is not mated: pawns are left out.
        {"7k/6pp/8/8/8/8/8/R5K1 b - - 0 1", 4, 1},
        // The king is boxed in by the queen and king; the a-pawn does not count.
        {"7k/p4Q2/6K1/8/8/8/8/8 b - - 0 1", 4, 0},
        // Na4 closes the a-file: king and knight both escape; a second knight changes nothing.
        {"7k/6pp/1n6/8/8/8/8/R5K1 b - - 0 1", 4, 2},
        {"7k/6pp/1n6/8/8/8/7n/R5K1 b - - 0 1", 4, 2},
        // With White to move White passes first.
        {"7k/6pp/8/8/8/8/8/R5K1 w - - 0 1", 5, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, c.plies);
        const std::string before(reinterpret_cast<const char*>(node.m_aBoard), 64);
        EXPECT_EQ(CountBlackPiecesEscapingMateInOne(node), c.count);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(node.m_aBoard), 64), before);
    }
}

// The defence counters ask the pass test of the pass helpers.
TEST(BlackDefencePassTest, PassesAndCheck) {
    struct Case {
        const char* fen;
        int plies;
        bool result;
    };
    const Case cases[] = {
        {"7k/6pp/8/8/8/8/8/R5K1 b - - 0 1", 4, true},  // Ra8 mates after the pass
        {"7k/6pp/8/8/8/8/8/R5K1 b - - 0 1", 10, true}, // looked at on a three-ply copy
        {"7k/6pp/8/8/8/8/8/N5K1 b - - 0 1", 4, false}, // nothing mates
        {"R6k/6pp/8/8/8/8/8/6K1 b - - 0 1", 4, false}, // in check Black cannot pass
        {"7k/6pp/8/8/8/8/8/R5K1 b - - 0 1", 0, false}, // no ply left
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, c.plies);
        EXPECT_EQ(PassAndTestMateInTwo(node), c.result);
    }
}

} // namespace

}  // namespace chess_predicates_mates_black_defences_test
