// A user's skip makes the levels below the skipped move answer without a
// search: nothing above them may enter the register as proved.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "globalreg/engine_progress.h"
#include "problems/root_move_solver.h"
#include "problems/solving_control.h"
#include "registers/temporary_register.h"
#include "solver/root/root_driver.h"
#include "solver/root/root_workers.h"
#include "support/problem_test_helpers.h"
#include "support/search_fixture.h"

namespace search_findmate_skip_request_test {

namespace {

// The skip the solve window sends, made whenever a search reaches a 9-ply
// White node (where the levels report progress): every move at the bound is
// abandoned while it is being analysed, the move left behind (mode 0).
int16_t g_nBound = 0;
int g_nRequests = 0;
bool g_bAimAtThread = false; // at the reporting thread (the thread-line menu), else at all
void SkipFromProgress(TChessboard* node, const void*) {
    if (!node || node->m_nPlies != 9) return;
    ++g_nRequests;
    node->m_pProblem->RequestSkip(g_nBound, g_bAimAtThread ? node->m_pSearchData->m_shThreadNo : int16_t(-1), 0);
}

struct TProgressSkip {
    explicit TProgressSkip(int16_t bound, bool aimAtThread = false) {
        g_nBound = bound;
        g_bAimAtThread = aimAtThread;
        g_nRequests = 0;
        SetEngineProgressCallback(&SkipFromProgress);
    }
    ~TProgressSkip() { SetEngineProgressCallback(nullptr); }
};

struct TCase {
    const char* fen;
    int16_t bound;  // the skip's ply bound
    bool mates;      // the attacker level's answer without a skip is a mate
    uint8_t wrong;   // what the register must not hold after the skips
};

// 11 plies, White nodes of 9 plies searched in full: a published mate in six
// (a skipped White move must not leave "no mate") and a published mate in
// seven (a Black reply skipped as mated must not leave a mate).
TEST(SkipRequest, NothingMadeUpBySkipsEntersTheRegister) {
    const TCase cases[] = {
        {"8/8/3K4/8/N7/BB6/8/1k6 w - - 0 1", 11, true, REG_NO_MATE},
        {"6k1/8/7Q/8/8/8/4P3/4K3 w - - 0 1", 10, false, REG_MATE},
    };
    for (const TCase& c : cases) {
        int plain;
        {
            TSearchFixture fresh;
            plain = Attack(&fresh.SetRoot(c.fen, 11, 1));
            EXPECT_EQ(plain == 1, c.mates) << c.fen;
        }
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 11, 1);
        {
            TProgressSkip skip(c.bound);
            Attack(&root);
            EXPECT_GT(g_nRequests, 0) << c.fen;
        }
        EXPECT_NE(f.RegisterAnswer(root, 11), c.wrong) << c.fen;
        EXPECT_EQ(f.problem.m_nControl.load(), 0) << "the skip was handed back: " << c.fen;
        // The position is still searched to its true answer afterwards.
        EXPECT_EQ(Attack(&root), plain) << c.fen;
    }
}

struct TSolved {
    std::set<std::string> keys;
    bool cutShort;
};

// All keys of the problem, on the single-thread driver or on two root-move
// workers, every move at the bound skipped while it is analysed.
TSolved SolveWithSkips(const char* fen, int16_t bound, int threads) {
    ThreadSettingsScope settings{8, 1};
    TChessProblem problem;
    problem.m_ResultRegister.m_bNoFiles = 1;
    problem.SetThreadCount(uint8_t(threads));
    TChessboard* root = threads > 1 ? static_cast<TChessboard*>(problem.RootSolver()) : problem.GetStartBoard();
    bool castling = false, enPassant = false;
    EXPECT_TRUE(SetFromFEN(*root, fen, castling, enPassant)) << fen;
    root->m_pProblem = &problem;
    SetStartPosition(*root, 11, true, nullptr);
    problem.m_nPlies = problem.m_nPliesCopy = 11;
    problem.m_nSolveMode = 6;
    root->m_pSearchData->m_pRootBoard = root;
    TMoveList keys;
    {
        TProgressSkip skip(bound, true);
        if (threads > 1)
            SolveRootMovesInThreads<false, false>(problem.RootSolver(), 11, &keys, false);
        else
            StartSolving(root, 11, &keys, 0, false, true, false, true, 1);
        EXPECT_GT(g_nRequests, 0) << fen;
    }
    TSolved solved{{}, problem.m_bFirstMoveLeftOpen.load() != 0};
    for (const TMove& key : keys) solved.keys.insert(TSearchFixture::MoveText(key));
    return solved;
}

// The same two problems solved whole through the skip the window sends: the
// keys reported are proved ones, and a key the skips kept from being proved
// leaves the solve reading as cut short, never as complete without it.
TEST(SkipRequest, ASolveReportsOnlyKeysItProvedAndSaysWhenSkipsCutItShort) {
    const struct {
        const char* fen;
        int16_t bound;
        const char* key; // the published key of the mate in six; none for the mate in seven
    } cases[] = {
        {"8/8/3K4/8/N7/BB6/8/1k6 w - - 0 1", 10, "d6c5"},
        {"6k1/8/7Q/8/8/8/4P3/4K3 w - - 0 1", 10, nullptr},
    };
    for (const auto& c : cases)
        for (const int threads : {1, 2}) {
            const TSolved solved = SolveWithSkips(c.fen, c.bound, threads);
            const std::set<std::string> proved = c.key ? std::set<std::string>{c.key} : std::set<std::string>{};
            for (const std::string& key : solved.keys)
                EXPECT_TRUE(proved.count(key)) << c.fen << " on " << threads << ": " << key << " is no key";
            EXPECT_TRUE(solved.keys == proved || solved.cutShort)
                << c.fen << " on " << threads << ": a key lost by the skips reads as a complete answer";
        }
}

} // namespace

} // namespace search_findmate_skip_request_test
