// The drivers that play evasions and replies on the node stack.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "chess/movegen/drivers.h"
#include "chess/predicates/pawns/safe_promotion.h"
#include "support/movegen_reference.h"
#include "support/node_checks.h"
#include "support/shared_data.h"

namespace chess_movegen_drivers_test {

namespace {

TEST(Drivers, EvasionsThatKeepTheAttack) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "R3r2k/6pp/8/8/8/8/8/4K3 w - - 0 1", 9);
    TMove list[248];
    uint8_t n = PlayWhiteEvasionsOnStack(root, 0, list);
    ASSERT_EQ(n, 1); // the capture of the checker that checks; the king steps do not
    EXPECT_TRUE(IsSameMove(list[0], Mv("a8", "e8")));
    EXPECT_EQ(PlayWhiteEvasionsOnStack(root, n, list), 1); // never twice

    // A white pawn on the seventh rank with a safe checking promotion after a black pass.
    SetRootFromFEN(root, "8/6Pk/8/8/1b6/8/8/4K1R1 w - - 0 1", 9);
    EXPECT_EQ(PlayWhiteEvasionsOnStack(root, 0, list), 4); // d1, e2, f1, f2
    SetRootFromFEN(root, "8/7k/8/8/1b6/8/8/4K1R1 w - - 0 1", 9);
    EXPECT_EQ(PlayWhiteEvasionsOnStack(root, 0, list), 0);
}

TEST(Drivers, BlackRefutationRestoresTheHeuristics) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "r5k1/8/8/8/8/8/6PP/7K b - - 0 1", 10);
    root.m_nHeuristics = 0x4;
    root.m_nSubproblemKey = 77;
    EXPECT_TRUE(CanBlackRefuteAtOnce(root)); // a8-a1 mates
    EXPECT_EQ(root.m_nHeuristics, 0x4u);
    EXPECT_EQ(root.m_nSubproblemKey, 77u);
    SetRootFromFEN(root, "r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1", 10);
    EXPECT_TRUE(CanBlackRefuteAtOnce(root)); // the back rank again
    SetRootFromFEN(root, "r5k1/8/8/8/8/8/5P1P/6K1 b - - 0 1", 10);
    EXPECT_FALSE(CanBlackRefuteAtOnce(root)); // g2 is free
}

TEST(Drivers, SafeCheckingPromotion) {
    struct Case {
        const char* name;
        const char* fen;
        const char* move[2];
        bool safe;
    } cases[] = {
        {"far check", "k7/6P1/8/8/8/8/8/4K3 w - - 0 1", {"g7", "g8"}, true},
        {"next to the king, guarded", "7k/6P1/8/8/8/8/8/4K1R1 w - - 0 1", {"g7", "g8"}, true},
        {"next to the king, unguarded", "7k/6P1/8/8/8/8/8/4K3 w - - 0 1", {"g7", "g8"}, false},
        {"a black piece takes", "k7/6P1/8/8/8/8/8/4K1r1 w - - 0 1", {"g7", "g8"}, false},
        {"no line to the king", "8/6P1/8/8/8/k7/8/4K3 w - - 0 1", {"g7", "g8"}, false},
        {"pinned pawn", "k7/6P1/8/8/8/8/8/b3K3 w - - 0 1", {"g7", "h8"}, false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 9);
        TMove m = Mv(c.move[0], c.move[1]);
        EXPECT_EQ(IsSafeCheckingPromotion(root, m.from & 7, m.from >> 3, m.to & 7, m.to >> 3), c.safe) << c.name;
        EXPECT_EQ(root.m_aBoard[m.from], WP) << c.name;
    }
}

// The reply stream gives the replies of GenerateBlackReplies, each once, with
// the one asked first in front whenever the position has it, under every
// first move of the published problems (in check or not, with the one-colour
// pass or without) and whatever it is asked to put first.
TEST(Drivers, ReplyStreamGivesEveryReplyOnceWithTheAskedOneFirst) {
    const auto key = [](const TMove& m) { return MakeMove4(m.from, m.to, m.Kind()).AsU32(); };
    int nodes = 0, inCheck = 0;
    for (const PublishedProblem& row : ReadPublishedDirectmates()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, row.fen, 2 * row.moves + 1);
        for (TMove first : PseudoLegalMoves(root)) {
            TChessboard& node = ChildOnNextRecord(root);
            if (!MakeWhiteMove<false>(node, first)) continue;
            for (uint8_t colourPlay : {uint8_t(0), uint8_t(1)}) {
                node.m_nColorPlay = uint8_t((node.m_nColorPlay & ~3) | colourPlay);
                ++nodes;
                inCheck += node.m_chBlackCheck >= 0;
                TMove list[248];
                const int n = GenerateBlackReplies(node, list);
                std::multiset<uint32_t> expected;
                for (int i = 0; i < n; ++i)
                    expected.insert(key(list[i]));
                std::vector<TMove> asked = {TMove{}, MakeMove4(63, 0), MakeMove4(0, 63)};
                asked.insert(asked.end(), list, list + n);
                for (const TMove& hint : asked) {
                    TBlackReplyStream stream(node, hint);
                    std::multiset<uint32_t> given;
                    bool firstChecked = false;
                    for (TMove m; stream.Next(m);) {
                        if (!firstChecked && !hint.IsNull() && expected.count(key(hint)))
                            EXPECT_EQ(key(m), key(hint)) << row.id;
                        firstChecked = true;
                        given.insert(key(m));
                    }
                    ASSERT_EQ(given, expected)
                        << row.id << " " << MoveName(first) << " first " << MoveName(hint);
                }
            }
        }
    }
    EXPECT_GT(nodes, 5000);
    EXPECT_GT(inCheck, 200);
}

} // namespace

}  // namespace chess_movegen_drivers_test
