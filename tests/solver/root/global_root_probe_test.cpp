// The root probe of the global register: the register that answers stays in
// use while the caller holds the handle, and a NOGLOBREG problem gets none.
#include <gtest/gtest.h>

#include <string>

#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "problems/problem.h"
#include "services/options.h"
#include "solver/root/global_root_probe.h"
#include "solver/root/preanalysis.h"
#include "support/register_store.h"
#include "support/search_fixture.h"

namespace solver_root_global_root_probe_test {

namespace {

constexpr uint64_t kQueenType = 2; // king and queen against king

// Loads the king-and-queen register as a plain table in memory; its address.
TGlobalRegister* LoadQueenRegister() {
    TGlobalRegister reg(kQueenType);
    WriteBytes(reg.GetRegisterFileName(0, false, false),
               PlainRegisterData(reg.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 1));
    TChessboard b = BoardOfIndex(reg, PositionIndexFrom(reg, 100));
    TGlobalRegister* loaded = GetGlobalRegisterForPosType(b);
    if (loaded) GlobalRegisterList().TouchPosType(loaded);
    return loaded;
}

int Uses(TGlobalRegister* reg) { return GlobalRegisterList().GetUsage(reg).m_nUses; }

TEST(GlobalRootProbe, TheAnsweringRegisterStaysInUseUntilTheHandleEnds) {
    TRegisterFolder folder;
    TGlobalRegister* loaded = LoadQueenRegister();
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(Uses(loaded), 0);
    struct TCase {
        uint16_t plies;
        TRootProbeForm form;
        bool askTheStore; // else the loaded-only fallback decides
    } cases[] = {{11, TRootProbeForm::A, true}, {11, TRootProbeForm::B, true}, {9, TRootProbeForm::A, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.plies) + " plies, store " + std::to_string(c.askTheStore));
        const uint8_t savedRatio = MaxMemRatioForPrecalculatedData.load();
        if (!c.askTheStore) MaxMemRatioForPrecalculatedData = 0;
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7Q w - - 0 1", c.plies);
        {
            TGlobalRegisterUse use = ProbeRootInGlobalRegister(&root, c.form);
            EXPECT_EQ(use.Get(), loaded);
            EXPECT_NE(root.m_nFlags112 & F112_GLOBAL_REGISTER, 0);
            EXPECT_EQ(Uses(loaded), 1) << "held while the caller works with it";
            TGlobalRegisterUse moved = std::move(use);
            EXPECT_FALSE(use);
            EXPECT_EQ(Uses(loaded), 1);
        }
        EXPECT_EQ(Uses(loaded), 0) << "given back when the handle ends";
        MaxMemRatioForPrecalculatedData = savedRatio;
    }
}

// NOGLOBREG: no register answers, neither from the store nor from memory,
// and the root is not marked.
TEST(GlobalRootProbe, NoGlobRegProblemIsAnsweredByNoRegister) {
    TRegisterFolder folder;
    TGlobalRegister* loaded = LoadQueenRegister();
    ASSERT_NE(loaded, nullptr);
    for (const bool askTheStore : {true, false}) {
        SCOPED_TRACE(askTheStore);
        const uint8_t savedRatio = MaxMemRatioForPrecalculatedData.load();
        if (!askTheStore) MaxMemRatioForPrecalculatedData = 0;
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7Q w - - 0 1", askTheStore ? 11 : 9);
        ASSERT_NE(root.m_pProblem, nullptr);
        root.m_pProblem->m_nOptions |= OPT_NOGLOBREG;
        root.m_nFlags112 |= F112_GLOBAL_REGISTER;
        EXPECT_FALSE(ProbeRootInGlobalRegister(&root, TRootProbeForm::A));
        EXPECT_EQ(root.m_nFlags112 & F112_GLOBAL_REGISTER, 0);
        EXPECT_EQ(GetGlobalRegisterForPosition(root), nullptr);
        EXPECT_EQ(GetGlobalRegisterForSearch(root), nullptr);
        EXPECT_FALSE(IsGlobalRegisterLoadedInMemory(root));
        EXPECT_EQ(Uses(loaded), 0);
        MaxMemRatioForPrecalculatedData = savedRatio;
    }
}

// The root pre-analysis marks the root through the general look-up, which
// loads the type on demand: at 13 plies the search form would not load it.
// Below 11 plies only a type already loaded counts.
TEST(GlobalRootProbe, ThePreanalysisLoadsTheRootTypeFromElevenPlies) {
    TRegisterFolder folder;
    TGlobalRegister written(kQueenType);
    WriteBytes(written.GetRegisterFileName(0, false, false),
               PlainRegisterData(written.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 1));
    const int16_t savedLevels = LichessLevels.load();
    LichessLevels = -1; // no online lookups of the root
    for (const uint16_t plies : {9, 13}) {
        SCOPED_TRACE(plies);
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7Q w - - 0 1", plies);
        ASSERT_EQ(GetGlobalRegisterForSearch(root), nullptr) << "the search form does not load it here";
        TMove list[256];
        const uint8_t n = FilterLegalWhiteMoves(root, list, uint8_t(GenerateMovesOfSideToMove(root, list)));
        int known = -1;
        EXPECT_GT(PreanalyseRootMoves(&root, n, list, &known), 0);
        const bool marked = (root.m_nFlags112 & F112_GLOBAL_REGISTER) != 0;
        TGlobalRegister* loaded = FindLoadedGlobalRegister(root);
        if (plies >= 11) {
            EXPECT_TRUE(marked);
            ASSERT_NE(loaded, nullptr);
            EXPECT_EQ(Uses(loaded), 0) << "given back after the look-up";
        } else {
            EXPECT_FALSE(marked);
        }
    }
    LichessLevels = savedLevels;
}

} // namespace

}  // namespace solver_root_global_root_probe_test
