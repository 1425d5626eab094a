// The endgame path's facts: the lone queen's targets, the black pawns, the
// advanced black pawn, White's promotion threat, and the root probe's
// budgets and gates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "search/ordering/endgame/endgame_facts.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/ordering/endgame/endgame_root_probe.h"
#include "services/options.h"
#include "support/register_store.h"
#include "support/search_fixture.h"

namespace search_ordering_endgame_endgame_facts_test {

namespace {

constexpr uint8_t Sq(const char* name) {
    return uint8_t((name[1] - '1') * 8 + (name[0] - 'a'));
}

TEST(EndgamePathFacts, LoneQueenRunawayPawnAndMinorPiece) {
    struct Case {
        const char* fen;
        int8_t loneQueenMode;
        uint8_t blockSquare;
        bool runnerUndefended, runnerWinnable;
        int8_t minorSquare;
        bool minorUndefended;
    } cases[] = {
        // Outside lone-queen mode nothing of the lone queen is looked at.
        {"k6K/8/8/8/4n3/2p4Q/8/8 w - - 0 1", 0, 0xFF, false, false, -1, false},
        // The runaway c3 pawn defended by the knight: neither undefended nor
        // winnable, the block square still in front of it.
        {"k6K/8/8/8/4n3/2p4Q/8/8 w - - 0 1", 1, Sq("c2"), false, false, int8_t(Sq("e4")), true},
        // Alone, far from its king and attacked by the queen: winnable.
        {"k6K/8/8/8/8/2p4Q/8/8 w - - 0 1", 1, Sq("c2"), true, true, -1, false},
        // Next to its king and attacked only once: not winnable.
        {"7K/8/8/8/3k4/2p4Q/8/8 w - - 0 1", -1, Sq("c2"), true, false, -1, false},
        // No runaway pawn; a bishop is the minor piece when there is no knight,
        // and the king defends it.
        {"kb5K/8/8/8/8/8/7Q/8 w - - 0 1", 1, 0xFF, false, false, int8_t(Sq("b8")), false},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 9);
        WhiteMoveSortFacts facts;
        facts.nLoneQueenMode = c.loneQueenMode;
        TEndgamePathFacts e;
        CollectEndgamePathFacts(root, facts, e);
        SCOPED_TRACE(std::string(c.fen) + " mode " + std::to_string(c.loneQueenMode));
        EXPECT_EQ(e.chBlockSquare, c.blockSquare);
        EXPECT_EQ(e.bRunnerUndefended, c.runnerUndefended);
        EXPECT_EQ(e.bRunnerWinnable, c.runnerWinnable);
        EXPECT_EQ(e.chBlackMinorSquare, c.minorSquare);
        EXPECT_EQ(e.bBlackMinorUndefended, c.minorUndefended);
        EXPECT_NE(facts.nLockedPosition, -1);
        EXPECT_EQ(f.data->m_bGeneralScoring, 0);
    }
}

TEST(EndgamePathFacts, KingPawnsAndPromotion) {
    struct Case {
        const char* fen;
        bool kingInCorner;
        bool twoKnights;
        uint8_t freeWhitePawn;
        int8_t advancedPawn;
        bool outruns, unstoppable;
        bool unstoppablePromotion;
    } cases[] = {
        // A lone b3 pawn far from the white king wins the race; nothing stops it.
        {"k6K/8/8/8/8/1p6/8/8 w - - 0 1", true, false, 0xFF, int8_t(Sq("b3")), true, true, false},
        // Two knights against a lone black pawn: the knight on b1 covers the path.
        {"7K/8/3k4/8/8/1p6/8/NN6 w - - 0 1", false, true, 0xFF, -1, false, false, false},
        // A white pawn on the seventh with White to move promotes unstoppably.
        {"7K/P7/8/8/8/8/8/k7 w - - 0 1", true, false, Sq("a7"), -1, false, false, true},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 9);
        WhiteMoveSortFacts facts;
        TEndgamePathFacts e;
        CollectEndgamePathFacts(root, facts, e);
        SCOPED_TRACE(c.fen);
        EXPECT_EQ(e.bBlackKingInCorner, c.kingInCorner);
        EXPECT_EQ(e.bTwoKnightsMode, c.twoKnights);
        EXPECT_EQ(e.chFreeWhitePawn, c.freeWhitePawn);
        EXPECT_EQ(e.chAdvancedBlackPawn, c.advancedPawn);
        EXPECT_EQ(e.bBlackPawnOutruns, c.outruns);
        EXPECT_EQ(e.bBlackPawnUnstoppable, c.unstoppable);
        EXPECT_EQ(e.bUnstoppablePromotion, c.unstoppablePromotion);
        EXPECT_EQ(e.nEdgeBand, (root.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT);
    }
}

TEST(EndgamePathFacts, AdvancedPawnStoppers) {
    struct Case {
        const char* fen;
        const char* pawn;
        int stoppers;
        bool stoppable, attacked, unstoppable;
    } cases[] = {
        // Only the white king reaches d1, and the rook on h1 covers it.
        {"k7/8/8/8/8/8/3pK3/7r w - - 0 1", "d2", 1, false, true, true},
        // Without the black rook the king alone is enough.
        {"k7/8/8/8/8/8/3pK3/8 w - - 0 1", "d2", 1, true, true, true},
        // A rook behind the pawn takes on d1 once the pawn is gone.
        {"k6K/3R4/8/8/8/8/3p4/8 w - - 0 1", "d2", 1, true, true, false},
        // Rook and king both reach d1.
        {"k7/3R4/8/8/8/8/3pK3/8 w - - 0 1", "d2", 2, true, true, false},
        // Higher up, nothing in front: no stoppers and not stoppable...
        {"k6K/8/8/8/3p4/8/8/8 w - - 0 1", "d4", 0, false, false, true},
        // ...but a man in front stops it.
        {"k6K/8/8/8/3p4/3N4/8/8 w - - 0 1", "d4", 0, true, false, false},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 9);
        TEndgamePathFacts e;
        e.chAdvancedBlackPawn = int8_t(Sq(c.pawn));
        const TChessboard before = root;
        CollectAdvancedBlackPawnFacts(root, e);
        SCOPED_TRACE(c.fen);
        EXPECT_EQ(e.aAdvancedPawnStoppers.Count(), c.stoppers);
        EXPECT_EQ(e.bAdvancedPawnStoppable, c.stoppable);
        EXPECT_EQ(e.bAdvancedPawnAttacked, c.attacked);
        EXPECT_EQ(e.bBlackPawnUnstoppable, c.unstoppable);
        EXPECT_EQ(e.chAdvancedPawnFile, FileOf(Sq(c.pawn)));
        EXPECT_EQ(e.chAdvancedPawnRank, RankOf(Sq(c.pawn)));
        EXPECT_EQ(std::memcmp(&before, &root, sizeof(TChessboard)), 0) << "the lifted pawn is back";
    }
    // No pawn, or a square no black pawn can stand on: the facts are unset.
    for (int8_t none : {int8_t(-1), int8_t(3)}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/8/8/8/8/3pK3/8 w - - 0 1", 9);
        TEndgamePathFacts e;
        e.chAdvancedBlackPawn = none;
        e.bAdvancedPawnStoppable = true;
        CollectAdvancedBlackPawnFacts(root, e);
        EXPECT_EQ(e.chAdvancedBlackPawn, -1);
        EXPECT_EQ(e.chAdvancedPawnFile, 7);
        EXPECT_EQ(e.chAdvancedPawnRank, -1);
        EXPECT_FALSE(e.bAdvancedPawnStoppable);
        EXPECT_EQ(e.aAdvancedPawnStoppers.Count(), 0);
    }
}

// The budgets the probe asks for, with the search data's probe fields seen
// during each attempt.
struct TProbeRecord {
    std::vector<int> budgets, bases, fields;
    bool activeEachTime = true;
    int mateAt = 0; // the budget that finds a mate, 0 none
};
TProbeRecord* g_pRecord = nullptr;

// No global register is asked for (none is on disk for the tests anyway).
class TNoPrecalculatedData {
  public:
    TNoPrecalculatedData() : m_nSaved(MaxMemRatioForPrecalculatedData.load()) {
        MaxMemRatioForPrecalculatedData = 0;
    }
    ~TNoPrecalculatedData() { MaxMemRatioForPrecalculatedData = m_nSaved; }

  private:
    uint8_t m_nSaved;
};

uint8_t RecordingSearch(TChessboard& node, int plies, TMove& move) {
    TSearchData& sd = *node.m_pSearchData;
    g_pRecord->budgets.push_back(plies);
    g_pRecord->bases.push_back(sd.m_shProbeBase);
    g_pRecord->fields.push_back(sd.m_shProbeBudget);
    g_pRecord->activeEachTime &= sd.m_bRootProbeActive == 1;
    if (plies != g_pRecord->mateAt) return 0;
    move = MakeMove4(Sq("h1"), Sq("h8"));
    return 1;
}

TEST(EndgameRootProbe, TriesTheOddBudgetsUpToHalfThePlies) {
    TNoPrecalculatedData noPrecalc;
    struct Case {
        uint16_t plies;
        int mateAt;
        std::vector<int> budgets;
    } cases[] = {
        {9, 0, {1, 3}}, {7, 0, {1, 3}}, {11, 0, {1, 3, 5}}, {3, 0, {1}},
        {1, 0, {}},     {9, 1, {1}},    {11, 3, {1, 3}},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("k7/8/2K5/8/8/8/8/7R w - - 0 1", c.plies);
        WhiteMoveSortFacts facts;
        facts.nWhitePieces = 1;
        TEndgamePathFacts e;
        TProbeRecord record;
        record.mateAt = c.mateAt;
        g_pRecord = &record;
        RunEndgameRootProbe(root, facts, e, RecordingSearch);
        g_pRecord = nullptr;
        SCOPED_TRACE("plies " + std::to_string(c.plies));
        EXPECT_EQ(record.budgets, c.budgets);
        for (size_t i = 0; i < record.budgets.size(); ++i) {
            EXPECT_EQ(record.bases[i], c.plies - record.budgets[i]);
            EXPECT_EQ(record.fields[i], record.budgets[i]);
        }
        EXPECT_TRUE(record.activeEachTime);
        EXPECT_EQ(f.data->m_bRootProbeActive, 0);
        EXPECT_EQ(f.data->m_shProbeBudget, 0);
        EXPECT_EQ(e.bRootProbeMove, c.mateAt != 0);
        if (c.mateAt) {
            EXPECT_EQ(f.MoveText(e.mvRootProbe), "h1h8");
        }
    }
}

TEST(EndgameRootProbe, RunsOnlyAtTheRootOfThinEndings) {
    TNoPrecalculatedData noPrecalc;
    struct Case {
        const char* fen;
        int whitePieces;
        bool belowRoot, suppressed, runs;
    } cases[] = {
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 1, false, false, true},
        {"k7/8/2K5/8/8/8/p7/7R w - - 0 1", 1, false, false, false}, // a black pawn
        {"k7/8/2K5/8/8/8/8/6RR w - - 0 1", 2, false, false, false}, // two white pieces
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 1, false, true, false},   // suppressed by the problem check
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 1, true, false, false},   // below the root
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard* node = &f.SetRoot(c.fen, 9);
        if (c.belowRoot) node = &f.Play(f.Play(*node, "c6b6"), "a8b8");
        f.data->m_bNoRootProbe = c.suppressed;
        WhiteMoveSortFacts facts;
        facts.nWhitePieces = uint8_t(c.whitePieces);
        TEndgamePathFacts e;
        TProbeRecord record;
        g_pRecord = &record;
        RunEndgameRootProbe(*node, facts, e, RecordingSearch);
        g_pRecord = nullptr;
        EXPECT_EQ(!record.budgets.empty(), c.runs) << c.fen;
        EXPECT_FALSE(e.bRootProbeMove);
    }
}

// A global register of the type in memory answers the root: the node is
// marked for the attacker level's register probe and no budget is tried. A
// type without a register is probed.
TEST(EndgameRootProbe, LeavesTheRootToAGlobalRegisterInMemory) {
    TRegisterFolder folder;
    constexpr uint64_t kQueen = 2; // the type of king and queen against king
    {
        TGlobalRegister reg(kQueen);
        WriteBytes(reg.GetRegisterFileName(0, false, false),
                   PlainRegisterData(reg.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 1));
        TChessboard b = BoardOfIndex(reg, PositionIndexFrom(reg, 100));
        TGlobalRegister* loaded = GetGlobalRegisterForPosType(b);
        ASSERT_NE(loaded, nullptr);
        GlobalRegisterList().TouchPosType(loaded);
    }
    struct Case {
        const char* fen;
        uint16_t plies;
        bool askTheStore; // MaxMemRatioForPrecalculatedData not 0
        bool claimed;
    } cases[] = {
        {"k7/8/2K5/8/8/8/8/7Q w - - 0 1", 9, false, true},  // the loaded-register check
        {"k7/8/2K5/8/8/8/8/7Q w - - 0 1", 11, true, true},  // the store hands the register out
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 9, false, false}, // no register of the rook's type
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", 11, true, false},
    };
    for (const Case& c : cases) {
        const uint8_t savedRatio = MaxMemRatioForPrecalculatedData.load();
        if (!c.askTheStore) MaxMemRatioForPrecalculatedData = 0;
        ASSERT_TRUE(!c.askTheStore || savedRatio != 0);
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, c.plies);
        root.m_nFlags112 &= uint16_t(~0x800);
        WhiteMoveSortFacts facts;
        facts.nWhitePieces = 1;
        TEndgamePathFacts e;
        TProbeRecord record;
        g_pRecord = &record;
        RunEndgameRootProbe(root, facts, e, RecordingSearch);
        g_pRecord = nullptr;
        MaxMemRatioForPrecalculatedData = savedRatio;
        SCOPED_TRACE(std::string(c.fen) + " plies " + std::to_string(c.plies));
        EXPECT_EQ(record.budgets.empty(), c.claimed);
        EXPECT_EQ((root.m_nFlags112 & 0x800) != 0, c.claimed);
    }
}

// The solving search behind the probe: Ra8 mates at once; from c6 White
// needs two moves, so the first budget fails.
TEST(EndgameRootProbe, FindsTheShortestMateWithTheSolvingSearch) {
    TNoPrecalculatedData noPrecalc;
    struct Case {
        const char* fen;
        std::vector<int> budgets;
        std::set<std::string> firstMoves;
    } cases[] = {
        {"7k/8/6K1/8/8/8/8/R7 w - - 0 1", {1}, {"a1a8"}},
        // 1.Kb6 Kb8 2.Rh8#, or 1.Kc7 Ka7 2.Ra1#.
        {"k7/8/2K5/8/8/8/8/7R w - - 0 1", {1, 3}, {"c6b6", "c6c7"}},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 9, 1);
        const TChessboard before = root;
        WhiteMoveSortFacts facts;
        facts.nWhitePieces = 1;
        TEndgamePathFacts e;
        static std::vector<int>* s_pBudgets;
        std::vector<int> budgets;
        s_pBudgets = &budgets;
        RunEndgameRootProbe(root, facts, e, [](TChessboard& node, int plies, TMove& move) -> uint8_t {
            s_pBudgets->push_back(plies);
            return FindMateWithinPlies(node, plies, move);
        });
        SCOPED_TRACE(c.fen);
        EXPECT_EQ(budgets, c.budgets);
        ASSERT_TRUE(e.bRootProbeMove);
        EXPECT_TRUE(c.firstMoves.count(f.MoveText(e.mvRootProbe))) << f.MoveText(e.mvRootProbe);
        EXPECT_TRUE(std::equal(before.m_aBoard, before.m_aBoard + 64, root.m_aBoard));
        EXPECT_EQ(root.m_nPlies, 9);
    }
}

} // namespace

}  // namespace search_ordering_endgame_endgame_facts_test
