// The drivers that play evasions and replies on the node stack.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <vector>

#include "chess/board/setup.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/pawns/pawn_tests.h"
#include "support/board_builder.h"
#include "support/movegen_reference.h"
#include "support/node_checks.h"
#include "support/reference_attacks.h"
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
        EXPECT_EQ(IsSafeCheckingPawnStep(root, m.from & 7, m.from >> 3, m.to & 7, m.to >> 3), c.safe) << c.name;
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
                        if (!firstChecked && !hint.IsNull() && expected.count(key(hint))) {
                            EXPECT_EQ(key(m), key(hint)) << row.id;
                        }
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


// The reply stream's order with every batch generated whole: the evasions
// with `first` swapped to the front; else `first`'s man's moves so swapped
// when it has `first`, the other men's from a1, then the one-colour pass.
std::vector<TMove> WholeBatchReplies(const TChessboard& node, const TMove& first) {
    std::vector<TMove> out;
    TMove list[248];
    if (node.m_chBlackCheck >= 0) {
        const int n = GenerateBlackEvasions(node, list);
        MoveToFront(list, n, first);
        return std::vector<TMove>(list, list + n);
    }
    int skip = -1;
    if (!first.IsNull() && first.from < 64 && IsBlackPiece(node.m_aBoard[first.from])) {
        const int n = GenerateBlackPieceMoves(node, first.from, list);
        if (MoveToFront(list, n, first)) {
            out.assign(list, list + n);
            skip = first.from;
        }
    }
    for (int s = 0; s < 64; ++s) {
        if (s == skip) continue;
        const int n = GenerateBlackPieceMoves(node, s, list);
        out.insert(out.end(), list, list + n);
    }
    if (node.m_nColorPlay & 3) out.push_back(MakeMove4(node.BlackKingSquare(), node.BlackKingSquare()));
    return out;
}

// Whether the stream offers a plain first move alone or from its batch, it
// offers the same moves (squares, kind and marks) in the same order as the
// whole batches do, and a stream asked only for its first move gives that
// move: under every hint (each reply, none, moves Black has not) on random
// positions in check and out of it and after the first moves of the
// published problems (castling, en passant, promotions).
TEST(Drivers, ReplyStreamKeepsTheWholeBatchOrder) {
    const auto bytes = [](const TMove& m) { return uint32_t(m.from) | uint32_t(m.to) << 8 | uint32_t(m.promo) << 16; };
    int nodes = 0, inCheck = 0, alone = 0, special = 0;
    const auto compare = [&](TChessboard& node, const char* where) {
        ++nodes;
        inCheck += node.m_chBlackCheck >= 0;
        TMove list[248];
        const int n = GenerateBlackReplies(node, list);
        std::vector<TMove> asked = {TMove{}, MakeMove4(63, 0), MakeMove4(0, 63), MakeMove4(node.BlackKingSquare(), 0)};
        asked.insert(asked.end(), list, list + n);
        for (const TMove& hint : asked) {
            alone += IsPlainBlackPieceMove(node, hint);
            special += hint.Kind() != 0 || (hint.from < 64 && node.m_aBoard[hint.from] == BK &&
                                            (hint.to == hint.from + 2 || hint.to + 2 == hint.from));
            const std::vector<TMove> expected = WholeBatchReplies(node, hint);
            std::vector<uint32_t> want, given;
            for (const TMove& m : expected)
                want.push_back(bytes(m));
            TBlackReplyStream stream(node, hint);
            for (TMove m; stream.Next(m);)
                given.push_back(bytes(m));
            ASSERT_EQ(given, want) << where << " hint " << MoveName(hint);
            TBlackReplyStream firstOnly(node, hint);
            TMove m;
            ASSERT_EQ(firstOnly.Next(m), !expected.empty()) << where;
            if (!expected.empty()) {
                ASSERT_EQ(bytes(m), bytes(expected[0])) << where << " hint " << MoveName(hint);
            }
        }
    };
    std::mt19937 rng(8107);
    for (int k = 0; k < 3000; ++k) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + k % 12, 1 + k % 14);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (!UpdateCheckStates(b) || b.m_chWhiteCheck >= 0) continue;
        b.m_nPlies = b.m_nRootPlies = 6;
        b.m_nColorPlay = uint8_t((b.m_nColorPlay & ~3) | (k % 5 == 0));
        compare(b, "random");
    }
    for (const PublishedProblem& row : ReadPublishedDirectmates()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, row.fen, 2 * row.moves + 1);
        for (TMove first : PseudoLegalMoves(root)) {
            TChessboard& node = ChildOnNextRecord(root);
            if (MakeWhiteMove<false>(node, first)) compare(node, row.id.c_str());
        }
    }
    EXPECT_GT(nodes, 4000);
    EXPECT_GT(inCheck, 500);
    EXPECT_GT(alone, 20000);
    EXPECT_GT(special, 20);
}

} // namespace

}  // namespace chess_movegen_drivers_test
