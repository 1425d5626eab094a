// The pinned-rook tempo test over searches that record what they are asked:
// which positions qualify, the tempo budgets of the zugzwang probe, the
// direct-mate veto and what the final search leaves behind.
#include <gtest/gtest.h>

#include <vector>

#include "chess/board/heuristic_bits.h"
#include "search/findmate/pinned_rook_tempo_impl.h"
#include "support/search_fixture.h"

namespace search_findmate_pinned_rook_tempo_test {

namespace {

struct TProbe {
    uint16_t plies;
    int16_t tempoPlies;
    bool whiteToMove;
    uint32_t heuristics;
};
std::vector<TProbe> g_Lost, g_Direct;
int g_nFinalCalls = 0;
int g_nLostAt = 0;   // the zugzwang probe proves the loss at this budget
int g_nDirectAt = 0; // the direct probe mates at this many plies
int8_t g_nFinal = 0;
TMove g_FinalMove = MakeMove4(36, 44); // e5-e6

struct TRecordingSearches {
    static int8_t BlackToMoveLost(TChessboard* node) {
        g_Lost.push_back(
            {node->m_nPlies, node->m_pSearchData->m_shTempoPlies, node->WhiteToMove(), node->m_nHeuristics});
        return node->m_nPlies == g_nLostAt ? 1 : 0;
    }
    static int8_t DirectMate(TChessboard* node) {
        g_Direct.push_back(
            {node->m_nPlies, node->m_pSearchData->m_shTempoPlies, node->WhiteToMove(), node->m_nHeuristics});
        return node->m_nPlies == g_nDirectAt ? 1 : 0;
    }
    static int8_t TriangleMate(TChessboard* node) {
        ++g_nFinalCalls;
        const TSearchData& sd = *node->m_pSearchData;
        EXPECT_TRUE(node->m_nHeuristics & SH_ZUGZWANGTRIANGLES);
        EXPECT_FALSE(node->m_nHeuristics & SH_REDUCTIONTOGLOBREGPOS);
        EXPECT_EQ(sd.m_bZugzwangSearchActive, 1);
        EXPECT_EQ(sd.m_nZugzwangTempoPlies, g_nLostAt + 1);
        node->m_pSearchData->m_MatingMove = g_FinalMove;
        return g_nFinal;
    }
};

bool Tempo(TChessboard* node, TMove* out = nullptr) {
    return TryPinnedRookTempoWith<0, TRecordingSearches>(node, out);
}

struct PinnedRookTempo : ::testing::Test {
    TSearchFixture f;
    void SetUp() override {
        g_Lost.clear();
        g_Direct.clear();
        g_nFinalCalls = 0;
        g_nLostAt = g_nDirectAt = 0;
        g_nFinal = 0;
    }
    // The queen on e5 pins the rook on g7 against the king on h8; from b8 it
    // would take every flight (the h-pawn closes h7).
    TChessboard& Pinned(uint16_t plies, uint32_t heuristics = SH_REDUCTIONTOGLOBREGPOS) {
        TChessboard& root = f.SetRoot("7k/6rp/8/4Q3/8/K7/8/8 w - - 0 1", plies, 1, heuristics);
        root.m_nSubproblemKey = GetSubproblemKey(root);
        return root;
    }
};

TEST_F(PinnedRookTempo, TwentyOnePliesTryTheTempoBudgetsTwoToEight) {
    TChessboard& root = Pinned(21);
    const uint32_t word = root.m_nHeuristics, key = root.m_nSubproblemKey;
    EXPECT_FALSE(Tempo(&root));
    ASSERT_EQ(g_Lost.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(g_Lost[k].plies, 2 * k + 2);
        EXPECT_EQ(g_Lost[k].tempoPlies, 2 * k + 2);
        EXPECT_FALSE(g_Lost[k].whiteToMove);
        EXPECT_TRUE(g_Lost[k].heuristics & SH_USEBLOCKBLACKPAWNSLEVEL);
    }
    EXPECT_TRUE(g_Direct.empty());
    EXPECT_EQ(f.data->m_shTempoPlies, -1);
    EXPECT_EQ(root.m_nHeuristics, word);
    EXPECT_EQ(root.m_nSubproblemKey, key);
    EXPECT_EQ(root.m_nPlies, 21);
}

TEST_F(PinnedRookTempo, PositionsThatDoNotQualify) {
    EXPECT_FALSE(Tempo(&Pinned(20))); // too short
    // The queen and the king on a rank, the rook between: not a diagonal.
    f.SetRoot("Q5rk/8/8/8/8/K7/8/8 w - - 0 1", 25, 1);
    EXPECT_FALSE(Tempo(f.root));
    // A black bishop between the queen and the rook.
    f.SetRoot("7k/6r1/5b2/4Q3/8/K7/8/8 w - - 0 1", 25, 1);
    EXPECT_FALSE(Tempo(f.root));
    // The rook not next to the king.
    f.SetRoot("7k/8/5r2/4Q3/8/K7/8/8 w - - 0 1", 25, 1);
    EXPECT_FALSE(Tempo(f.root));
    // Pass 2, and a tempo probe already running.
    TChessboard& pass2 = Pinned(25);
    pass2.m_nRelaxStage = 2;
    EXPECT_FALSE(Tempo(&pass2));
    Pinned(25);
    f.data->m_shTempoPlies = 6;
    EXPECT_FALSE(Tempo(f.root));
    f.data->m_shTempoPlies = -1;
    EXPECT_TRUE(g_Lost.empty());
}

TEST_F(PinnedRookTempo, ADirectMateOfTheSameLengthVetoesTheManoeuvre) {
    TChessboard& root = Pinned(25);
    g_nLostAt = 4;
    g_nDirectAt = 7;
    EXPECT_FALSE(Tempo(&root));
    ASSERT_EQ(g_Direct.size(), 1u);
    EXPECT_EQ(g_Direct[0].plies, 7);
    EXPECT_EQ(g_Direct[0].tempoPlies, 7);
    EXPECT_TRUE(g_Direct[0].whiteToMove);
    EXPECT_EQ(g_nFinalCalls, 0);
    EXPECT_EQ(f.data->m_nMarkedSquare, 0xFF); // no triangle was set up
    EXPECT_EQ(f.data->m_shTempoPlies, -1);
}

TEST_F(PinnedRookTempo, TheTriangleMateReportsItsMove) {
    TChessboard& root = Pinned(25);
    const uint32_t word = root.m_nHeuristics;
    g_nLostAt = 4;
    g_nFinal = 1;
    TMove out{};
    EXPECT_TRUE(Tempo(&root, &out));
    EXPECT_EQ(g_nFinalCalls, 1);
    EXPECT_TRUE(IsSameMove(out, g_FinalMove));
    EXPECT_EQ(f.data->m_bSuggestQueenMoves, 1);
    EXPECT_EQ(f.data->m_bZugzwangSearchActive, 0);
    EXPECT_EQ(f.data->m_nMarkedSquare, 36); // the queen's square
    EXPECT_EQ(f.data->m_nMarkedSquarePlies, 25);
    EXPECT_EQ(f.data->m_aZugzwangTriangle[0], 9);  // b2 mirrors the king through the queen
    EXPECT_EQ(f.data->m_aZugzwangTriangle[3], 36); // the queen's square
    EXPECT_EQ(f.data->m_aZugzwangTriangle[4], 54); // the pinned rook
    EXPECT_EQ(std::memcmp(f.data->m_aZugzwangReferenceBoard, root.m_aBoard, 64), 0);
    EXPECT_TRUE(root.m_nFlags112 & 0x200);
    EXPECT_EQ(root.m_nHeuristics, word);
    EXPECT_EQ(root.m_nSubproblemKey, GetSubproblemKey(root));

    // The final search fails: no suggestion is left.
    g_nFinal = 0;
    EXPECT_FALSE(Tempo(&root, &out));
    EXPECT_EQ(f.data->m_bSuggestQueenMoves, 0);
}

TEST_F(PinnedRookTempo, WithoutATriangleSquareTheQueenIsStillMarked) {
    // Queen on c3: the mirror of the king lies off the board.
    TChessboard& root = f.SetRoot("7k/6r1/8/8/8/2Q5/K7/8 w - - 0 1", 25, 1);
    g_nLostAt = 2;
    g_nFinal = 1;
    EXPECT_FALSE(Tempo(&root));
    EXPECT_EQ(g_nFinalCalls, 0);
    EXPECT_EQ(f.data->m_nMarkedSquare, 18);
}

TEST_F(PinnedRookTempo, AStopBetweenTheProbesEndsTheTest) {
    TChessboard& root = Pinned(25);
    f.problem.m_nControl.store(3);
    f.problem.m_shControlThreadNo.store(-1);
    EXPECT_FALSE(Tempo(&root));
    EXPECT_EQ(g_Lost.size(), 1u);
    EXPECT_EQ(f.data->m_shTempoPlies, 2); // left as the interrupted probe had it
    f.problem.m_nControl.store(0);
    f.data->m_shTempoPlies = -1;
}

TEST_F(PinnedRookTempo, RealSearchesLeaveTheNodeAsItWas) {
    TChessboard& root = Pinned(21);
    const TChessboard before = root;
    EXPECT_FALSE(TryPinnedRookTempo<0>(&root));
    EXPECT_EQ(root.m_nPlies, before.m_nPlies);
    EXPECT_EQ(std::memcmp(root.m_aBoard, before.m_aBoard, 64), 0);
    EXPECT_EQ(root.m_nHeuristics, before.m_nHeuristics);
    EXPECT_EQ(f.data->m_shTempoPlies, -1);
    EXPECT_EQ(f.data->m_bZugzwangSearchActive, 0);
}

} // namespace

}  // namespace search_findmate_pinned_rook_tempo_test
