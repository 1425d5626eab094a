// The logged form of the special-heuristics test must judge exactly as the
// plain form, with the same effects on the node, its parent and the reply,
// and differ only in writing why it cut or proved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "search/heuristics/branches/position_test.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_logged_position_test_test {

namespace {

constexpr int32_t kUntouched = 0x5a5a5a5a;

// What a test call may change in a node.
struct TNodeMarks {
    uint8_t board[64];
    uint32_t heuristics, key;
    uint16_t flags114;
    uint8_t figures[8];
    explicit TNodeMarks(const TChessboard& b) {
        std::memcpy(board, b.m_aBoard, 64);
        heuristics = b.m_nHeuristics;
        key = b.m_nSubproblemKey;
        flags114 = b.m_nFlags114;
        std::memcpy(figures, b.m_aFigureSquares, 8);
    }
    bool operator==(const TNodeMarks& o) const {
        return std::memcmp(board, o.board, 64) == 0 && heuristics == o.heuristics && key == o.key &&
               flags114 == o.flags114 && std::memcmp(figures, o.figures, 8) == 0;
    }
};

struct TVerdictWalk {
    int nodes = 0, cuts = 0, failures = 0;
    std::set<int32_t> reasons;
    std::string first;

    void Fail(const TChessboard& node, const std::string& what) {
        if (failures++ == 0) first = what + " at plies " + std::to_string(node.m_nPlies);
    }

    // Both forms on the same node, each from the same starting state.
    void Compare(TChessboard& node, TMove& reply) {
        ++nodes;
        TSearchData& sd = *node.m_pSearchData;
        TChessboard* parent = node.m_pPrev;
        const TChessboard savedNode = node;
        TChessboard savedParent{};
        if (parent) savedParent = *parent;
        const TMove savedReply = reply;
        const int16_t savedDeadline = sd.m_shHeavyLossMarkSelect;

        sd.m_nDoubtfulReason = kUntouched;
        const uint8_t plain = TestSpecialHeuristics<false>(node, &reply);
        if (sd.m_nDoubtfulReason != kUntouched) Fail(node, "the plain form wrote a reason");
        const TNodeMarks plainNode(node);
        const TNodeMarks plainParent(parent ? *parent : node);
        const TMove plainReply = reply;
        const int16_t plainDeadline = sd.m_shHeavyLossMarkSelect;

        node = savedNode;
        if (parent) *parent = savedParent;
        reply = savedReply;
        sd.m_shHeavyLossMarkSelect = savedDeadline;
        const uint8_t logged = TestSpecialHeuristics<true>(node, &reply);
        if (logged != plain) Fail(node, "verdicts differ");
        if (!(TNodeMarks(node) == plainNode)) Fail(node, "node effects differ");
        if (parent && !(TNodeMarks(*parent) == plainParent)) Fail(node, "parent effects differ");
        if (std::memcmp(&reply, &plainReply, sizeof reply) != 0) Fail(node, "reply marks differ");
        if (sd.m_nHeuristicsTestNesting != 0) Fail(node, "nesting left raised");
        if (sd.m_shHeavyLossMarkSelect != plainDeadline)
            Fail(node, "search data effects differ");

        const int32_t reason = sd.m_nDoubtfulReason;
        if (logged == SHTEST_PASSED || logged == SHTEST_UNDECIDED) {
            if (reason != kUntouched) Fail(node, "a reason written without a cut");
        } else if (reason == kUntouched) {
            // Only the proof that White is checkmated leaves the word alone.
            if (logged != SHTEST_MATEIMPOSSIBLE || node.m_chWhiteCheck < 0) Fail(node, "a cut without a reason");
        } else {
            ++cuts;
            reasons.insert(reason);
            if (reason < 0) {
                static const std::set<int32_t> proofs = {-2, -3, -6, -9, -10};
                static const std::set<int32_t> doubts = {-4, -5, -11, -12, -13};
                const bool proof = proofs.count(reason) != 0;
                if (!proof && doubts.count(reason) == 0) Fail(node, "unknown code " + std::to_string(reason));
                if (logged != (proof ? SHTEST_MATEIMPOSSIBLE : SHTEST_DOUBTFUL))
                    Fail(node, "code " + std::to_string(reason) + " with the wrong verdict");
            } else if (logged != SHTEST_DOUBTFUL) {
                Fail(node, "a heuristic proved");
            }
        }
        node = savedNode;
        if (parent) *parent = savedParent;
        reply = savedReply;
        sd.m_shHeavyLossMarkSelect = savedDeadline;
    }

    void Walk(TChessboard& node, int depth) {
        if (depth == 0) return;
        TMove list[256];
        const bool white = node.WhiteToMove();
        const int n = white ? GenerateWhiteSearchMoves(node, list) : GenerateBlackReplies(node, list);
        for (int i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = list[i];
            const int made = white ? int(MakeWhiteMove(child, move)) : int(MakeBlackMove(child, move, 0));
            if (made == 0 || (!white && made < 0)) continue;
            Compare(child, move);
            Walk(child, depth - 1);
        }
    }
};

TEST(LoggedSpecialHeuristicsTest, SameVerdictsAsThePlainTestOverSmallTrees) {
    static const char* const kPositions[] = {
        "k7/8/8/8/8/8/8/1R5K w - - 0 1",
        "k7/8/1K6/8/8/8/8/7R w - - 0 1",
        "8/8/8/3k4/8/8/8/2B1KN2 w - - 0 1",
        "6k1/5ppp/8/8/8/8/1b3PPP/R5K1 w - - 0 1",
        "8/1b6/8/3k4/8/8/2P5/R3K3 w - - 0 1",
        "3q4/8/8/4k3/8/8/8/3QK3 w - - 0 1",
        "8/P6k/8/8/8/8/6p1/K7 w - - 0 1",
        "8/8/8/8/8/5k2/6r1/7K w - - 0 1",
        "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1",
        "7k/5Q2/6K1/8/8/8/8/8 w - - 0 1",
        "2kr4/ppp5/8/8/8/8/5PPP/3R2K1 w - - 0 1",
        "r3k3/8/8/8/8/8/8/R3K2R w KQq - 0 1",
        "8/8/8/8/8/1k6/2q5/K7 w - - 0 1",
    };
    static const uint32_t kWords[] = {
        0,
        SH_3MOVESTOMATE,
        SH_REDUCTIONTOGLOBREGPOS,
        SH_DONTLEAVEMAINDIAGONAL | SH_SEASNAKE | SH_SWEEPINGWHITEROOK | SH_ONECOLORPLAYPOSSIBLE,
        SH_KEEPKINGONTHEEDGE | SH_AREKINGSNEAR | SH_CAPTUREKNIGHT | SH_KEYWHITEFIGURE | SH_SAVEQUEENROOK,
    };
    TVerdictWalk walk;
    for (const char* fen : kPositions) {
        for (const uint32_t word : kWords) {
            SCOPED_TRACE(std::string(fen) + " word " + std::to_string(word));
            TStandaloneBoard root;
            SetRootFromFEN(root, fen, 7);
            root.m_nHeuristics = word;
            root.m_pSearchData->m_bSaveQueenParam = 1; // the deadline form of SH_SAVEQUEEN/ROOK
            TMove none{};
            walk.Compare(root, none);
            walk.Walk(root, 3);
            EXPECT_EQ(walk.failures, 0) << walk.first;
            walk.failures = 0;
        }
    }
    // The trees reach heuristic cuts, material proofs and doubtful codes alike.
    EXPECT_GT(walk.nodes, 1000);
    EXPECT_GT(walk.cuts, 10);
    EXPECT_TRUE(walk.reasons.count(int32_t(SH_3MOVESTOMATE))) << walk.reasons.size();
    EXPECT_TRUE(std::any_of(walk.reasons.begin(), walk.reasons.end(), [](int32_t r) { return r < 0; }));
}

} // namespace

}  // namespace search_heuristics_logged_position_test_test
