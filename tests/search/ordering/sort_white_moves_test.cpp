// The frame of the White-move ordering: the skip-worst trim, the nesting
// counter, and the promoted-queen rule.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_white.h"
#include "search/ordering/sort_white_moves.h"
#include "support/search_fixture.h"

namespace search_ordering_sort_white_moves_test {

namespace {

std::vector<TMove> SomeMoves(int n) {
    std::vector<TMove> moves;
    for (int i = 0; i < n; ++i)
        moves.push_back(MakeMove4(i % 64, (i * 7 + 1) % 64));
    return moves;
}

TEST(SkipWorstWhiteMoves, KeepsFourFifthsFromTwentyFiveMovesOn) {
    const int cases[][2] = {{0, 0}, {24, 24}, {25, 25}, {26, 25}, {31, 25}, {32, 25}, {40, 32}, {200, 160}};
    for (const auto& c : cases) {
        EXPECT_EQ(TrimWorstWhiteMoves(SH_SKIPWORSTWHITEMOVES, c[0]), c[1]) << c[0];
        EXPECT_EQ(TrimWorstWhiteMoves(0, c[0]), c[0]) << c[0];
    }
}

TEST(SortWhiteMoves, TrimsTheListAndRestoresTheNestingCounter) {
    TSearchFixture f;
    f.SetRoot("k7/8/8/8/3Q4/8/8/K1Q5 w - - 0 1", 3, 1, SH_SKIPWORSTWHITEMOVES);
    f.data->m_nOrderingNesting = 2;
    TMove legal[256];
    const int legalCount = FilterLegalWhiteMoves(*f.root, legal, uint8_t(GenerateMovesOfSideToMove(*f.root, legal)));
    ASSERT_GE(legalCount, 40);
    for (auto [n, kept] : {std::pair{24, 24}, {25, 25}, {26, 25}, {40, 32}}) {
        std::vector<TMove> moves(legal, legal + n);
        int answers = 7;
        uint8_t hints = 7;
        EXPECT_EQ(SortWhiteMoves(f.root, n, moves.data(), answers, hints), kept) << n;
        EXPECT_EQ(answers, 0);
        // The counter starts afresh and counts the moves the scorer marked.
        EXPECT_EQ(hints, std::count_if(moves.begin(), moves.end(), [](const TMove& m) { return m.promo & 0x80; }));
        EXPECT_EQ(f.data->m_nOrderingNesting, 2);
    }
}

// The endgame scorer sorts the moves the move-maker refuses (pieces pinned
// against the white king) behind the playable ones, and the skip-worst trim
// takes its four fifths of the whole list: here 43 generated moves keep 34
// places, so 34 of the 35 playable moves (the bishop d2 and the rook e2 may
// only move along their pins) are tried; four fifths of the playable moves
// alone would keep only 28.
TEST(SortWhiteMoves, EndgameTrimCountsTheWholeList) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k3r3/6pp/8/b7/7Q/8/3BR3/4K2R w - - 0 1", 11, 1,
                                  SH_CAPTUREKNIGHT | SH_SKIPWORSTWHITEMOVES);
    f.data->m_bNoRootProbe = 1;
    TMove moves[256];
    const int generated = GenerateAllWhiteMoves(root, moves);
    TMove legal[256];
    std::copy(moves, moves + generated, legal);
    const int playable = FilterLegalWhiteMoves(root, legal, uint8_t(generated));
    ASSERT_EQ(generated, 43);
    ASSERT_EQ(playable, 35);
    int answers = 0, trimmed = -1;
    uint8_t hints = 0;
    const int kept = SortWhiteMoves(&root, generated, moves, answers, hints, false, nullptr, &trimmed);
    EXPECT_EQ(kept, 34);
    EXPECT_EQ(trimmed, 1);
    EXPECT_EQ(f.data->m_bGeneralScoring, 0); // the endgame path ordered the list
    for (int i = 0; i < kept; ++i) {
        const TMove m = moves[i];
        EXPECT_TRUE(std::any_of(legal, legal + playable, [&](const TMove& l) { return IsSameMove(l, m); }))
            << TSearchFixture::MoveText(m);
    }
}

// At the root of a pass under SH_CAPTUREKNIGHT the ordering first looks for a
// forced win of the black knight: 1.Rxc3 (the d2 pawn keeps the rook off the
// h-file) leaves the king h7 alone and 2.Rh3 mates, so Rxc3 leads the list.
// The pre-search gives up the global-register shortcut of the pass; with its
// gate closed (and the endgame root probe off) the flag stays and the scorer's
// own order stands.
TEST(SortWhiteMoves, CaptureKnightPreSearchRunsAtTheRoot) {
    for (const bool gateOpen : {false, true}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/5K2/8/8/8/2n5/2RP4/8 w - - 0 1", 11, 2, SH_CAPTUREKNIGHT);
        f.data->m_bCaptureKnightGate = gateOpen ? 0 : 1;
        f.data->m_bNoRootProbe = 1;
        root.m_nFlags112 |= F112_GLOBAL_REGISTER;
        TMove moves[256];
        const int n = FilterLegalWhiteMoves(root, moves, uint8_t(GenerateMovesOfSideToMove(root, moves)));
        int answers = 0;
        uint8_t hints = 0;
        ASSERT_GT(SortWhiteMoves(&root, n, moves, answers, hints), 0);
        // Without the pre-search the scorer puts the pawn capture first.
        EXPECT_EQ(TSearchFixture::MoveText(moves[0]), gateOpen ? "c2c3" : "d2c3");
        EXPECT_EQ((root.m_nFlags112 & F112_GLOBAL_REGISTER) == 0, gateOpen);
        EXPECT_EQ(f.data->m_nCaptureKnightState, 0);
    }
}

// White's lone piece is a queen just promoted on d8 with the black king
// having room and no black piece able to take it: the queen is to be kept.
TEST(SortWhiteMoves, PromotedQueenRule) {
    struct Case {
        const char* blackReply; // Black's answer to d7-d8=Q
        bool saveQueen;
    } cases[] = {
        {"h4h5", true}, // the king keeps two flights, nothing reaches d8
        {"h4g4", true},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("8/3P4/8/8/7k/8/8/K7 w - - 0 1", 5, 1);
        TChessboard& promoted = f.Play(root, "d7d8q");
        TChessboard& node = f.Play(promoted, c.blackReply);
        std::vector<TMove> moves = SomeMoves(5);
        int answers = 0;
        uint8_t hints = 0;
        SortWhiteMoves(&node, 5, moves.data(), answers, hints);
        EXPECT_EQ((node.m_nHeuristics & SH_SAVEQUEENROOK) != 0, c.saveQueen) << c.blackReply;
    }
    // A black rook that reaches the queen's square: nothing changes.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7r/3P4/8/8/7k/8/8/K7 w - - 0 1", 5, 1);
    TChessboard& promoted = f.Play(root, "d7d8q");
    TChessboard& node = f.Play(promoted, "h4h5");
    std::vector<TMove> moves = SomeMoves(5);
    int answers = 0;
    uint8_t hints = 0;
    SortWhiteMoves(&node, 5, moves.data(), answers, hints);
    EXPECT_EQ(node.m_nHeuristics & SH_SAVEQUEENROOK, 0u);
}

} // namespace

}  // namespace search_ordering_sort_white_moves_test
