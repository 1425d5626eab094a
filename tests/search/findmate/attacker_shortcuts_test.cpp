// The attacker level's shortcuts: the black king driven onto the edge and the
// strict edge re-run, the extra-bishop proof of one-colour play, the
// sea-snake follow-up moves, and the mating-move instances of the level.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "search/findmate/attacker_shortcuts.h"
#include "search/findmate/findmate_levels.h"
#include "support/search_fixture.h"

namespace search_findmate_attacker_shortcuts_test {

namespace {

// The node after White's move and Black's reply from a White root.
TChessboard& AfterTwoMoves(TSearchFixture& f, const char* fen, const char* white, const char* black) {
    TChessboard& root = f.SetRoot(fen, 7);
    return f.Play(f.Play(root, white), black);
}

TEST(KingDrivenToEdge, OnlyAnInnerStepOntoTheEdgeWithoutFlightInAThinEnding) {
    struct Case {
        const char* fen;
        const char* black;
        bool fallback;
        bool expected;
        const char* why;
    } cases[] = {
        {"5b2/3pkp2/8/8/1N6/8/8/K7 w - - 0 1", "e7e8", true, true, "e7-e8, no flight, lone black bishop"},
        {"5b2/3pkp2/8/8/1N6/8/8/K7 w - - 0 1", "e7e8", false, false, "heuristic fallback off"},
        {"3k1b2/3p1p2/8/8/1N6/8/8/K7 w - - 0 1", "d8e8", true, false, "moved along the edge"},
        {"5b2/4kp2/8/8/1N6/8/8/K7 w - - 0 1", "e7e8", true, false, "d7 is left as a flight"},
        {"5b2/3pkp2/8/8/1N6/B7/8/K7 w - - 0 1", "e7e8", true, false, "bishops of one colour"},
        {"5b2/3pkp2/8/8/1N6/8/8/KB6 w - - 0 1", "e7e8", true, true, "bishops of opposite colours"},
        {"5b2/3pkp2/8/8/1N6/8/8/KR6 w - - 0 1", "e7e8", true, false, "a rook on the board"},
        {"5n2/3pkp2/8/8/1N6/8/8/K7 w - - 0 1", "e7e8", true, false, "a black knight"},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        f.data->m_bHeuristicFallback = c.fallback ? 1 : 0;
        TChessboard& node = AfterTwoMoves(f, c.fen, "b4c6", c.black);
        EXPECT_EQ(IsKingDrivenToEdge(node), c.expected) << c.why;
    }
}

TEST(KingDrivenToEdge, WithoutAParentNothingIsTrapped) {
    TSearchFixture f;
    f.data->m_bHeuristicFallback = 1;
    TChessboard& root = f.SetRoot("4kb2/3p1p2/2N5/8/8/8/8/K7 w - - 0 1", 5);
    EXPECT_FALSE(IsKingDrivenToEdge(root));
}

TEST(StrictEdgeRerun, RestoresWordKeyAndStrictFlagAndPassesOnlyAMate) {
    for (uint16_t plies : {1, 3}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", plies);
        const uint32_t word = root.m_nHeuristics, key = root.m_nSubproblemKey;
        f.data->m_bEdgeStrict = 0;
        EXPECT_EQ((FindMateLevelEdgeFirst<0, false>(&root)), 1) << plies;
        EXPECT_EQ(root.m_nHeuristics, word);
        EXPECT_EQ(root.m_nSubproblemKey, key);
        EXPECT_EQ(f.data->m_bEdgeStrict, 0);
    }
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/8/8/8/8/7R/3K4 w - - 0 1", 1);
    EXPECT_EQ((FindMateLevelEdgeFirst<0, false>(&root)), 0);
}

// Every square of a1's colour is taken.
constexpr const char* kDarkSquaresFull =
    "1n1k1b1r/p1p1p1p1/1p1p1p1p/r1b1q1n1/1R1Q1B1N/P1P1P1P1/1P1P1P1P/R1B1K1N1 w - - 0 1";

TEST(OneColourBishops, EverySquareTakenIsProvenWithoutASearch) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot(kDarkSquaresFull, 5);
    root.m_nColorPlay = 1;
    root.m_nSubproblemKey = GetSubproblemKey(root);
    const uint32_t key = root.m_nSubproblemKey;
    const uint64_t nodes = f.problem.m_nNodes.load();
    EXPECT_TRUE((TestOneColourPlayBishops<0, false>(&root)));
    EXPECT_EQ(f.problem.m_nNodes.load(), nodes);
    EXPECT_EQ(root.m_nColorPlay & 3, 1);
    EXPECT_EQ(root.m_nSubproblemKey, key);
}

TEST(OneColourBishops, TheFirstUnmatedPlacementEndsWithTheNodeAsBefore) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/8/8/8/8/8/K6R w - - 0 1", 1);
    root.m_nColorPlay = 2;
    root.m_nSubproblemKey = GetSubproblemKey(root);
    const TChessboard before = root;
    const uint64_t nodes = f.problem.m_nNodes.load();
    EXPECT_FALSE((TestOneColourPlayBishops<0, false>(&root)));
    EXPECT_EQ(f.problem.m_nNodes.load(), nodes + 1); // one placement searched
    EXPECT_EQ(0, std::memcmp(root.m_aBoard, before.m_aBoard, 64));
    EXPECT_EQ(root.m_nColorPlay, before.m_nColorPlay);
    EXPECT_EQ(root.m_nSubproblemKey, before.m_nSubproblemKey);
    EXPECT_EQ(root.m_aPieceCounts[CNT_BB], 0);
    EXPECT_TRUE(root.m_LastMove.from == before.m_LastMove.from && root.m_LastMove.to == before.m_LastMove.to);
}

TEST(SeaSnakeFollowUps, LegalKeysMissingFromTheListGoInFrontGreatestFirst) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/8/8/8/8/P7/K6R w - - 0 1", 5);
    TMove moves[256] = {MoveFromUci("h1h2"), MoveFromUci("a1b1")};
    std::set<TMoveKey3> keys = {MoveKey3(MoveFromUci("a2a3")), MoveKey3(MoveFromUci("h1h8")),
                                MoveKey3(MoveFromUci("h1h2")), MoveKey3(MoveFromUci("a2a5"))};
    const uint8_t n = PrependListedSeaSnakeMoves(root, moves, 2, keys);
    ASSERT_EQ(n, 4); // a2a5 is no move here; h1h2 is listed already; a2 > h1 as a key
    EXPECT_EQ(TSearchFixture::MoveText(moves[0]), "a2a3");
    EXPECT_EQ(TSearchFixture::MoveText(moves[1]), "h1h8");
    EXPECT_EQ(TSearchFixture::MoveText(moves[2]), "h1h2");
    EXPECT_EQ(TSearchFixture::MoveText(moves[3]), "a1b1");
    EXPECT_EQ(PrependListedSeaSnakeMoves(root, moves, 4, {}), 4);
}

TEST(MatingMoveLevel, LeavesTheNodesOwnMatingMove) {
    for (auto level :
         {&FindMateLevel<0, false, true>, &FindMateLevel<1, false, true>, &FindMateLevel<2, false, true>}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", 1);
        f.data->m_MatingMove = TMove{};
        ASSERT_EQ(level(&root, true), 1);
        EXPECT_EQ(TSearchFixture::MoveText(f.data->m_MatingMove), "h1h8");
    }
    // With more plies the reported first move mates against every defence.
    for (const char* fen : {"k7/8/1K6/8/8/8/8/7R w - - 0 1", "k7/8/2K5/8/8/8/8/7R w - - 0 1"}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(fen, 3);
        ASSERT_EQ((FindMateLevel<0, false, true>(&root, true)), 1) << fen;
        const std::string key = TSearchFixture::MoveText(f.data->m_MatingMove);
        EXPECT_TRUE(f.ProvenKeys().count(key)) << fen << " " << key;
    }
}

TEST(MatingMoveLevel, NoMateLeavesTheSlotAlone) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("k7/8/8/8/8/8/7R/3K4 w - - 0 1", 1);
    f.data->m_MatingMove = MoveFromUci("a1a2");
    EXPECT_EQ((FindMateLevel<0, false, true>(&root, true)), 0);
    EXPECT_EQ(TSearchFixture::MoveText(f.data->m_MatingMove), "a1a2");
}

// A mate that none of the node's own moves shows (here a hand-over that makes
// the level above count this reply as mated) names no move: the slot holds no
// move then, never one an earlier search left there, which a caller would take
// for this node's mating move.
TEST(MatingMoveLevel, AMateWithoutAMoveOfTheNodeNamesNone) {
    for (auto level :
         {&FindMateLevel<0, false, true>, &FindMateLevel<1, false, true>, &FindMateLevel<2, false, true>}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", 5);
        f.data->m_MatingMove = MoveFromUci("e2e4");
        f.problem.m_shControlThreadNo.store(-1);
        f.problem.m_shSkipPlyBound.store(int16_t(root.m_nPlies + 1));
        f.problem.m_nControl.store(2);
        EXPECT_EQ(level(&root, true), 1);
        f.problem.m_nControl.store(0);
        EXPECT_EQ(f.data->m_MatingMove.from, f.data->m_MatingMove.to) << TSearchFixture::MoveText(f.data->m_MatingMove);
    }
}

} // namespace

}  // namespace search_findmate_attacker_shortcuts_test
