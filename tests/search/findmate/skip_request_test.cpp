// A user's skip makes the levels below the skipped move answer without a
// search: nothing above them may enter the register as proved.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "globalreg/engine_progress.h"
#include "problems/solving_control.h"
#include "registers/temporary_register.h"
#include "support/search_fixture.h"

namespace search_findmate_skip_request_test {

namespace {

// The skip the solve window sends, made whenever a search reaches a 9-ply
// White node (where the levels report progress): every move at the bound is
// abandoned while it is being analysed, the move left behind (mode 0).
int16_t g_nBound = 0;
int g_nRequests = 0;
void SkipFromProgress(TChessboard* node, const void*) {
    if (!node || node->m_nPlies != 9) return;
    ++g_nRequests;
    node->m_pProblem->RequestSkip(g_nBound, -1, 0);
}

struct TProgressSkip {
    explicit TProgressSkip(int16_t bound) {
        g_nBound = bound;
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

} // namespace

} // namespace search_findmate_skip_request_test
