// Trials of heuristic settings: the cache of (flag word, key) with the
// deepest depth tried, what every trial restores, interrupted trials, the
// companion answer and the pruning of the unblock figures.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "problems/problem.h"
#include "search/analysers/forced_mate/heuristic_trials.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"

namespace search_analysers_forced_mate_heuristic_trials_test {

namespace {

// Rook and king against a king: no mate within a few plies.
constexpr const char* kNoShortMate = "4k3/8/8/8/8/8/8/R3K3 w - - 0 1";

// The cache key of a trial of `word` on the node (one-colour bits cleared).
std::pair<uint32_t, uint32_t> TrialKey(TChessboard& node, uint32_t word) {
    const uint32_t savedWord = node.m_nHeuristics, savedKey = node.m_nSubproblemKey;
    const uint8_t colour = node.m_nColorPlay;
    node.m_nHeuristics = word;
    node.m_nColorPlay = uint8_t(colour & ~3);
    const std::pair<uint32_t, uint32_t> key{word, GetSubproblemKey(node)};
    node.m_nHeuristics = savedWord;
    node.m_nSubproblemKey = savedKey;
    node.m_nColorPlay = colour;
    return key;
}

TEST(RunHeuristicTrial, ANoDeeperTrialIsAnsweredFromTheCache) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot(kNoShortMate, 21);
    THeuristicTrialCache cache;
    EXPECT_TRUE(RunHeuristicTrial(root, &cache, 4));
    EXPECT_EQ(f.data->m_nProbeDepth, 4);
    const auto key = std::make_pair(root.m_nHeuristics, root.m_nSubproblemKey);
    ASSERT_EQ(cache.count(key), 1u);
    EXPECT_EQ(cache[key].bFailed, 0);
    EXPECT_EQ(cache[key].nDepth, 4);

    f.data->m_nProbeDepth = 99; // a real search would overwrite it
    EXPECT_TRUE(RunHeuristicTrial(root, &cache, 2));
    EXPECT_TRUE(RunHeuristicTrial(root, &cache, 4));
    EXPECT_EQ(f.data->m_nProbeDepth, 99);
    EXPECT_TRUE(RunHeuristicTrial(root, &cache, 6)); // deeper: searched again
    EXPECT_EQ(f.data->m_nProbeDepth, 6);
    EXPECT_EQ(cache[key].nDepth, 6);

    // A cached refusal at the depth stands without a search.
    cache[key] = {1, 10};
    f.data->m_nProbeDepth = 99;
    EXPECT_FALSE(RunHeuristicTrial(root, &cache, 8));
    EXPECT_EQ(f.data->m_nProbeDepth, 99);
    EXPECT_TRUE(RunHeuristicTrial(root, nullptr, 4)); // no cache: always searched
    EXPECT_EQ(f.data->m_nProbeDepth, 4);
}

TEST(RunHeuristicTrial, AnInterruptedTrialIsRefusedAndNotCached) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot(kNoShortMate, 21);
    THeuristicTrialCache cache;
    for (uint8_t control : {uint8_t(2), uint8_t(3)}) {
        f.problem.m_shControlThreadNo.store(-1);
        f.problem.m_nControl.store(control);
        EXPECT_FALSE(RunHeuristicTrial(root, &cache, 4)) << int(control);
        f.problem.m_nControl.store(0);
        EXPECT_TRUE(cache.empty()) << int(control);
    }
    f.data->m_nAbandonCount.store(1);
    EXPECT_FALSE(RunHeuristicTrial(root, &cache, 4));
    f.data->m_nAbandonCount.store(0);
    EXPECT_TRUE(cache.empty());
    uint8_t cached = 255;
    f.problem.m_nControl.store(3);
    EXPECT_FALSE(TryKeepKingWithinExtEdgeCached(root, 0, cached, &cache));
    f.problem.m_nControl.store(0);
    EXPECT_EQ(cached, 255); // nothing learnt
    EXPECT_TRUE(RunHeuristicTrial(root, &cache, 4)); // undisturbed: accepted
}

TEST(TryHeuristicSetting, RestoresWordKeyOneColourBitsAndTheTrialFlag) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot(kNoShortMate, 21, 2, SH_KEEPKINGONTHEEDGE | SH_DONTLETPROMOTEDQUEENMOVE);
    root.m_nSubproblemKey = GetSubproblemKey(root);
    root.m_nColorPlay = 0x2D; // one-colour mode 1 plus counter bits
    f.problem.m_bTrialSearch = 0;
    const TNodeSnapshot snapshot(root);
    THeuristicTrialCache cache;
    EXPECT_TRUE(TryHeuristicSetting(root, SH_KEEPKINGWITHINEXTEDGE, &cache, 4));
    EXPECT_EQ(snapshot.Differences(root), "");
    EXPECT_EQ(root.m_nColorPlay, 0x2D);
    EXPECT_EQ(f.problem.m_bTrialSearch.load(), 0);
    // The cache holds the trial word, keyed without the one-colour bits.
    EXPECT_EQ(cache.count(TrialKey(root, SH_KEEPKINGWITHINEXTEDGE)), 1u);

    uint8_t cached = 255;
    EXPECT_TRUE(TryKeepKingWithinExtEdgeCached(root, 0, cached, &cache));
    EXPECT_EQ(cached, 1);
    cached = 0; // a remembered refusal is answered as it stands
    EXPECT_FALSE(TryKeepKingWithinExtEdgeCached(root, 0, cached, &cache));

    f.data->m_bEdgeStrict = 0;
    f.data->m_bEdgeAlmostStrict = 0;
    TryKeepKingOnEdgeStrict(root, &cache);
    TryKeepKingOnEdge(root, 1, 0, 1, &cache);
    EXPECT_EQ(f.data->m_bEdgeStrict, 0);
    EXPECT_EQ(f.data->m_bEdgeAlmostStrict, 0);
    EXPECT_EQ(snapshot.Differences(root), "");
}

TEST(TryHeuristicWithCompanion, ZeroNeverTwoFiftyFiveWithoutACompanion) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot(kNoShortMate, 21);
    const uint32_t main = SH_DONTLETPROMOTEDQUEENMOVE, companion = SH_KEEPKINGWITHINEXTEDGE;
    THeuristicTrialCache cache;
    cache[TrialKey(root, main)] = {1, 10};
    cache[TrialKey(root, main | companion)] = {1, 10};
    EXPECT_EQ(TryHeuristicWithCompanion(root, main, 0, &cache), 0);
    EXPECT_EQ(TryHeuristicWithCompanion(root, main, companion, &cache), 0); // the companion alone searched: accepted
    cache[TrialKey(root, companion)] = {1, 10};
    EXPECT_EQ(TryHeuristicWithCompanion(root, main, companion, &cache), 255);
    cache.clear();
    EXPECT_EQ(TryHeuristicWithCompanion(root, main, companion, &cache), 1);
}

TEST(PruneUnblockFigures, RefusedFiguresLeaveTheListAndTheLastClearsTheBit) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("r3k3/8/8/8/8/8/8/R3K2n w - - 0 1", 21);
    TSearchData& sd = *f.data;
    auto install = [&](std::initializer_list<int> squares) {
        sd.m_nUnblockFigures = 0;
        for (int i = 0; i < 8; ++i)
            root.m_aFigureSquares[i] = sd.m_aUnblockSquares[i] = sd.m_aUnblockOrigins[i] = NO_SQUARE;
        for (int s : squares) {
            const int i = sd.m_nUnblockFigures++;
            root.m_aFigureSquares[i] = sd.m_aUnblockSquares[i] = sd.m_aUnblockOrigins[i] = uint8_t(s);
        }
        root.m_nHeuristics = SH_DONTLETFIGUREUNBLOCK;
        root.m_nSubproblemKey = GetSubproblemKey(root);
    };

    // One figure: the trial runs on the list as it is; a refusal empties it.
    install({Sq("a8")});
    THeuristicTrialCache cache;
    cache[TrialKey(root, SH_DONTLETFIGUREUNBLOCK)] = {1, 10};
    EXPECT_EQ(PruneUnblockFigures(root, 255, &cache), 1);
    EXPECT_EQ(sd.m_nUnblockFigures, 0);
    EXPECT_EQ(root.m_aFigureSquares[0], NO_SQUARE);
    EXPECT_EQ(root.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK, 0u);

    // Two figures, both refused: the second moves into slot 0 and is tried there too.
    install({Sq("a8"), Sq("h1")});
    cache.clear();
    for (int s : {Sq("a8"), Sq("h1")}) {
        install({s});
        cache[TrialKey(root, SH_DONTLETFIGUREUNBLOCK)] = {1, 10};
    }
    install({Sq("a8"), Sq("h1")});
    EXPECT_EQ(PruneUnblockFigures(root, 255, &cache), 2);
    EXPECT_EQ(sd.m_nUnblockFigures, 0);
    EXPECT_EQ(root.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK, 0u);

    // Accepted figures stay, and the list, word and key are as before.
    cache.clear();
    install({Sq("a8"), Sq("h1")});
    const TNodeSnapshot snapshot(root);
    EXPECT_EQ(PruneUnblockFigures(root, 255, &cache), 0);
    EXPECT_EQ(sd.m_nUnblockFigures, 2);
    EXPECT_EQ(sd.m_aUnblockSquares[1], Sq("h1"));
    EXPECT_EQ(sd.m_nExtraMajorFigures, 0);
    EXPECT_EQ(snapshot.Differences(root), "");
}

TEST(IsLinePieceAimedThroughBlackPiece, OnlyPiecesThatCannotRunAlongTheLine) {
    struct Case {
        const char* pieces;
        const char* square;
        bool expected;
    } cases[] = {
        {"Ka1 Re1 ne5 ke8", "e1", true},  {"Ka1 Re1 be5 ke8", "e1", true},
        {"Ka1 Re1 re5 ke8", "e1", false}, {"Ka1 Re1 ne5 ne6 ke8", "e1", false},
        {"Kh1 Bb2 rd4 kg7", "b2", true},  {"Kh1 Bb2 bd4 kg7", "b2", false},
        {"Kh1 Qb2 nd4 kg7", "b2", true},  {"Ka1 Re1 ke8", "e1", false},
    };
    for (const Case& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(IsLinePieceAimedThroughBlackPiece(b, Sq(c.square)), c.expected) << c.pieces;
    }
}

TEST(IsSweepingWhiteRookPosition, LoneRookBehindImmobileBlackPawns) {
    struct Case {
        const char* fen;
        int plies;
        bool expected;
    } cases[] = {
        {"7k/1p6/1P6/8/8/8/7K/R7 w - - 0 1", 21, true},
        {"7k/1p6/1P6/8/8/8/7K/R7 w - - 0 1", 13, false}, // too short a solve
        {"7k/1p6/1P6/8/8/8/8/R6K w - - 0 1", 21, false}, // the white king on the first rank
        {"7k/8/8/8/8/8/7K/R7 w - - 0 1", 21, false},     // no black pawns
        {"7k/1p6/1P6/8/8/8/7K/R1B5 w - - 0 1", 21, false}, // a second line piece aimed at nothing
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, uint16_t(c.plies));
        EXPECT_EQ(IsSweepingWhiteRookPosition(root), c.expected) << c.fen << " " << c.plies;
    }
}

// At the root an edge trial keeps the key-figure bit unless the sweeping rook takes over.
TEST(TryHeuristicSetting, EdgeTrialDropsTheKeyFigureOnlyForTheSweepingRook) {
    for (int plies : {21, 13}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/1p6/1P6/8/8/8/7K/R7 w - - 0 1", uint16_t(plies), 2, SH_KEYWHITEFIGURE);
        THeuristicTrialCache cache;
        TryHeuristicSetting(root, SH_KEEPKINGONTHEEDGE, &cache, 2);
        ASSERT_EQ(cache.size(), 1u);
        const uint32_t expected = plies == 21 ? uint32_t(SH_KEEPKINGONTHEEDGE)
                                              : uint32_t(SH_KEEPKINGONTHEEDGE | SH_KEYWHITEFIGURE);
        EXPECT_EQ(cache.begin()->first.first, expected) << plies;
        EXPECT_EQ(root.m_nHeuristics, uint32_t(SH_KEYWHITEFIGURE));
    }
}

} // namespace

}  // namespace search_analysers_forced_mate_heuristic_trials_test
