// The attacker and defender levels of the FindMate search: results and cuts
// at the edges of the recursion (leaves, mates, stalemates, repetitions,
// stops and hand-overs), and the counts that decide between "no mate" and
// "doubtful".
#include <gtest/gtest.h>

#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "problems/solving_control.h"
#include "registers/aggregated_register.h"
#include "search/findmate/findmate_levels.h"
#include "search/findmate/level_support.h"
#include "search/findmate/move_generation.h"
#include "services/moves_log.h"
#include "support/board_builder.h"
#include "support/log_folder.h"
#include "support/movegen_reference.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"
#include "support/temp_dir.h"

namespace search_findmate_findmate_levels_test {

namespace {

constexpr const char* kRookMate = "k7/8/2K5/8/8/8/8/7R w - - 0 1";
// White cannot mate soon: king and rook far from the black king in the corner.
constexpr const char* kNoQuickMate = "k7/8/8/8/8/8/7R/3K4 w - - 0 1";

TEST(AttackerLevel, KingAndRookMateInTwoNeedsThreePlies) {
    TSearchFixture f;
    f.SetRoot(kRookMate, 1);
    EXPECT_EQ(Attack(f.root), 0);
    f.SetRoot(kRookMate, 3);
    EXPECT_EQ(Attack(f.root), 1);
    EXPECT_TRUE(f.ProvenKeys().count("c6b6")); // 1.Kb6 Kb8 2.Rh8#
    f.SetRoot(kRookMate, 3);
    EXPECT_EQ((FindMateLevel<0, true>(f.root, true)), 1); // the moves-log form decides the same
}

// The levels publish their move lists in the per-ply tables while they run
// (the progress display copies them) and give every entry back when they
// end: no entry names a list in a frame that has returned.
TEST(AttackerLevel, NoPlyEntryOutlivesTheLevels) {
    TSearchFixture f;
    f.SetRoot(kNoQuickMate, 9);
    f.root->m_nRootPlies = 13;
    EXPECT_EQ(Attack(f.root), 0);
    for (int ply = 0; ply < kStackRecords; ++ply) {
        EXPECT_EQ(f.data->m_apMoveList[ply], nullptr) << ply;
        EXPECT_EQ(f.data->m_aMoveCount[ply], 0) << ply;
    }
}

// A defender level waiting on a pause in front of a reply names its batch in
// its ply entry (the progress display shows it meanwhile), and gives the
// entry back when the stop that ends the wait ends the level.
struct TEntrySeen {
    uint8_t count = 0;
    const TMove* list = nullptr;
};
TEntrySeen g_EntrySeen;
void SeeEntryAndStop(TChessboard& node, uint32_t) {
    const TSearchData& sd = *node.m_pSearchData;
    g_EntrySeen = {sd.m_aMoveCount[node.m_nPlies], sd.m_apMoveList[node.m_nPlies]};
    node.m_pProblem->m_nControl = 3;
}

TEST(DefenderLevel, APausedLevelNamesItsBatchInItsPlyEntry) {
    for (uint16_t plies : {uint16_t(2), uint16_t(4)}) {
        TSearchFixture f;
        f.SetRoot("k7/8/8/8/8/8/7R/3K4 b - - 0 1", plies);
        f.problem.m_shControlThreadNo = -1;
        f.problem.m_nControl = 1; // a pause for every thread
        g_EntrySeen = {};
        findmate::g_pfnControlWait = SeeEntryAndStop;
        const int result = Defend(f.root);
        findmate::g_pfnControlWait = nullptr;
        EXPECT_EQ(result, 0) << plies; // the stop answers no mate
        EXPECT_GT(g_EntrySeen.count, 0) << plies;
        EXPECT_NE(g_EntrySeen.list, nullptr) << plies;
        EXPECT_EQ(f.data->m_apMoveList[plies], nullptr) << plies;
        EXPECT_EQ(f.data->m_aMoveCount[plies], 0) << plies;
    }
}

TEST(AttackerLevel, OnePlyLeftCountsOneNodeAndAsksMateInOne) {
    for (const char* fen : {"k7/8/1K6/8/8/8/8/7R w - - 0 1", kNoQuickMate}) {
        TSearchFixture f;
        f.SetRoot(fen, 1);
        const uint64_t before = f.problem.m_nNodes.load();
        const int8_t expected = IsMateInOne(*f.root) ? 1 : 0;
        EXPECT_EQ(Attack(f.root), expected) << fen;
        EXPECT_EQ(f.problem.m_nNodes.load(), before + 1) << fen;
    }
}

TEST(DefenderLevel, StalemateIsNoMateAndCheckmateIsMate) {
    struct Case {
        const char* fen;
        int8_t expected;
    } cases[] = {
        {"k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", 0}, // stalemate
        {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", 1}, // checkmate
    };
    for (const Case& c : cases)
        for (uint16_t plies : {0, 2, 4}) {
            TSearchFixture f;
            f.SetRoot(c.fen, plies);
            EXPECT_EQ(Defend(f.root), c.expected) << c.fen << " plies " << plies;
        }
}

TEST(DefenderLevel, RefusedKingMovesInTheLastBatchAreNoStalemate) {
    // The pawn's moves come in the first batch and are mated (Qg7#); the black
    // king's moves, in the last batch, are all illegal. That batch alone has
    // no legal reply, but the node is no stalemate.
    TSearchFixture f;
    f.SetRoot("7k/p4K2/6Q1/8/8/8/8/8 b - - 0 1", 2);
    EXPECT_EQ(Defend(f.root), 1);
}

// The moves log names a reply after which White can no longer win (Kxa7
// leaves the wrong bishop for the rook pawn) as a plain move line before the
// level gives up.
TEST(DefenderLevel, MovesLogNamesTheReplyThatEndsWhitesWin) {
    TempDir dir;
    SetMovesLogDirectory(dir.Path());
    std::string log;
    {
        TSearchFixture f;
        f.SetRoot("k7/N7/2K5/4B3/P7/8/8/8 b - - 0 1", 2);
        EXPECT_EQ((FindDefenceLevel<0, true>(f.root)), 0);
        if (f.data->m_pMovesLog) std::fflush(f.data->m_pMovesLog);
        const std::string name = dir.Listing();
        ASSERT_NE(name.find("MovesLogger_"), std::string::npos) << name;
        log = ReadWholeFile(dir.File(name));
    }
    SetMovesLogDirectory(TestLogFolder());
    EXPECT_NE(log.find("\t\t1 ... a8-a7\n"), std::string::npos) << log;
}

TEST(DefenderLevel, OnlyAFreshCaptureOfThePromotedPiecePassesOverTheOtherPromotions) {
    // b1=Q, b1=R, b1=B and the four b2xa1 promotions are met by Qb7# (the pawn
    // on b3 shuts the b-file), but b1=N
    // gives check and refutes. A flag left over from an earlier mate (one that
    // did not capture a promoted piece here) must not pass over b1=R, B and N.
    TSearchFixture f;
    f.SetRoot("k7/2Q5/8/2N5/8/1P6/1p1K4/N7 b - - 0 1", 2);
    EXPECT_EQ(Defend(f.root), 0);
    f.data->m_pPromotionTakenAt = f.root;
    EXPECT_EQ(Defend(f.root), 0);
}

TEST(DefenderLevel, OnlyTheMateFromThePromotionsOwnPositionMarksItTaken) {
    // After b1=Q White mates in two only by taking the new queen: 1.Rxb1 Ka7
    // 2.Ra1# (1.Rh8+ Qb8+). The mark names the board the capture was played
    // on, so a mate found by any search under another board cannot pass over
    // the sibling promotions.
    {
        TSearchFixture f;
        f.SetRoot("k7/2K5/8/8/8/8/1p6/7R b - - 0 1", 4);
        TChessboard& child = f.Play(*f.root, "b2b1q");
        f.data->m_pPromotionTakenAt = f.root;
        EXPECT_EQ(Attack(&child), 1);
        EXPECT_EQ(f.data->m_pPromotionTakenAt, &child);
    }
    // A mate that leaves the promoted piece alone clears the mark: after b1=N
    // the knight cannot stop Rh8#.
    TSearchFixture f;
    f.SetRoot("k7/8/1K6/8/8/8/1p6/7R b - - 0 1", 4);
    TChessboard& child = f.Play(*f.root, "b2b1n");
    f.data->m_pPromotionTakenAt = &child;
    EXPECT_EQ(Attack(&child), 1);
    EXPECT_EQ(f.data->m_pPromotionTakenAt, nullptr);
}

TEST(DefenderLevel, EdgeFirstRunsRestoreTheHeuristics) {
    for (const char* fen : {"k7/1Q6/1K6/8/8/8/8/8 b - - 0 1", "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1"}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(fen, 2, 1, SH_DONTRECEDEBLACKKING);
        f.data->m_bEdgeStrict = 0;
        const uint32_t key = root.m_nSubproblemKey;
        const int expected = Defend(&root); // checkmate 1, stalemate 0: both runs agree
        EXPECT_EQ((FindDefenceLevelEdgeFirst<0, false>(&root)), expected) << fen;
        EXPECT_EQ(root.m_nHeuristics, uint32_t(SH_DONTRECEDEBLACKKING));
        EXPECT_EQ(root.m_nSubproblemKey, key);
        EXPECT_EQ(f.data->m_bEdgeStrict, 0);
    }
}

TEST(DefenderLevel, KingEdgeCutoffNeedsTheFallbackSetting) {
    // Kg7-h8 took the black king from an inner square to the edge; after Ke7-f7
    // it has no flight, with bishops of opposite colours and no heavy piece.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("8/6k1/4K3/8/4B3/8/8/b7 w - - 0 1", 5);
    TChessboard& child = f.Play(f.Play(f.Play(root, "e6e7"), "g7h8"), "e7f7");
    f.data->m_bHeuristicFallback = 1;
    EXPECT_TRUE(TestKingEdgeCutoff(&child));
    f.data->m_bHeuristicFallback = 0;
    EXPECT_FALSE(TestKingEdgeCutoff(&child));
}

// The repetition fixture: from the root, Kd1-c1 Ka8-b8 Kc1-d1 Kb8-a8 leads to
// a node whose move Kd1-c1 repeats the position four plies up. The root
// claims a longer solve, so that the levels may use the temporary register.
struct Repetition : ::testing::Test {
    TSearchFixture f;
    TChessboard* node = nullptr;

    void Prepare(uint8_t relaxStage) {
        TChessboard& root = f.SetRoot(kNoQuickMate, 7, relaxStage);
        root.m_nRootPlies = 11;
        f.problem.m_nPliesCopy = 11;
        TChessboard& z = f.Play(root, "d1c1");
        TChessboard& y = f.Play(z, "a8b8");
        TChessboard& x = f.Play(y, "c1d1");
        node = &f.Play(x, "b8a8");
        ASSERT_EQ(node->m_nPlies, 3);
    }
};

TEST_F(Repetition, QuickModeAnswersRepetitionAndStoresNoProof) {
    Prepare(1);
    // The king's moves (the repeating one among them) come in the first batch,
    // the rook's in later ones: the repetition still counts at the end.
    EXPECT_EQ(Attack(node), -3);
    EXPECT_EQ(f.data->m_aDepthMark[4], 6);               // the repeated position had six plies left
    EXPECT_EQ(f.RegisterAnswer(*node, 3), REG_DOUBTFUL); // stored as doubtful, not as a proof
}

TEST_F(Repetition, FinalPassSearchesShortRepetitionsLikeAnyMove) {
    Prepare(2);
    EXPECT_EQ(Attack(node), 0);
    EXPECT_EQ(f.RegisterAnswer(*node, 3), REG_NO_MATE); // the clean failure is stored
}

TEST(AttackerLevel, DoubtfulRegisterEntryAnswersOnlyInAHeuristicPass) {
    for (uint8_t stage : {1, 2}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(kRookMate, 3, stage);
        root.m_nRootPlies = 11;
        f.problem.m_TempRegister.AddToSubregister(3, root.m_aBoard, root.m_nHeuristics,
                                                  root.m_nSubproblemKey);
        ASSERT_EQ(f.RegisterAnswer(root, 3), REG_DOUBTFUL);
        const uint64_t nodes = f.problem.m_nNodes.load();
        // Stage 1 answers from the register without a search; stage 2 searches and finds the mate.
        EXPECT_EQ(Attack(&root), stage == 1 ? -1 : 1) << int(stage);
        EXPECT_EQ(f.problem.m_nNodes.load() == nodes, stage == 1) << int(stage);
    }
}

TEST(AttackerLevel, RegisterAnswersOnlyForLongSolves) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot(kNoQuickMate, 3);
    f.problem.m_TempRegister.Add(3, root, true); // a false "mate" entry shows whether the register was asked
    EXPECT_EQ(Attack(&root), 0);                 // root plies 3: not asked
    root.m_nRootPlies = 11;
    EXPECT_EQ(Attack(&root), 1);        // asked
    f.data->m_nAbandonCount = 1;        // (so that the failure is not stored over the entry)
    EXPECT_EQ(Attack(&root, false), 0); // not asked without the probe flag
}

struct Control : ::testing::Test {
    TSearchFixture f;
    void SetUp() override {
        f.SetRoot(kRookMate, 3);
        f.root->m_nRootPlies = 11;
    }
};

TEST_F(Control, StopAnswersNoMateAndStoresNothing) {
    StoreSolvingState(&f.problem, 3, -1);
    EXPECT_EQ(Attack(f.root), 0);
    EXPECT_EQ(f.problem.m_TempRegister.GetElementsIn(), 0u);
}

TEST_F(Control, StopOfAnotherThreadIsIgnored) {
    StoreSolvingState(&f.problem, 3, 7);
    EXPECT_EQ(Attack(f.root), 1);
}

TEST_F(Control, HandOverAboveTheLevel) {
    f.SetRoot(kNoQuickMate, 3); // no mate, so a 1 can only come from the hand-over
    f.root->m_nRootPlies = 11;
    f.problem.m_shSkipPlyBound.store(5);
    StoreSolvingState(&f.problem, 2, -1);
    EXPECT_EQ(Attack(f.root), 0); // two plies up
    f.problem.m_shSkipPlyBound.store(4);
    StoreSolvingState(&f.problem, 2, -1);
    EXPECT_EQ(Attack(f.root), 1); // exactly one ply up
}

// White has 33 moves and no mate in one; every White move is refuted from the
// temporary register, so the search of a node is cheap at nine plies.
struct SkipWorstMoves : ::testing::Test {
    TSearchFixture f;

    void Prepare(uint8_t relaxStage, uint32_t heuristics) {
        TChessboard& root = f.SetRoot("8/8/8/4k3/8/8/8/KQ5R w - - 0 1", 9, relaxStage, heuristics);
        root.m_nRootPlies = 11;
        f.problem.m_nPliesCopy = 11;
        const int n = f.ForEachReplyPosition(
            root, [&](TChessboard& grandchild) { f.problem.m_TempRegister.Add(7, grandchild, false); });
        ASSERT_EQ(n, 33);
    }
};

TEST_F(SkipWorstMoves, WithAllMovesTriedAFailureIsNoMate) {
    Prepare(1, 0);
    EXPECT_EQ(Attack(f.root), 0);
    EXPECT_EQ(f.RegisterAnswer(*f.root, 9), REG_NO_MATE);
}

TEST_F(SkipWorstMoves, MovesLeftOutByTheTrimMakeAFailureDoubtful) {
    Prepare(1, SH_SKIPWORSTWHITEMOVES);
    EXPECT_EQ(Attack(f.root), -1);
    EXPECT_EQ(f.RegisterAnswer(*f.root, 9), REG_DOUBTFUL); // no "no mate" from an incomplete search
}

// The ordering drops the moves the move-maker refuses (here the pinned
// knight's); they were never White's to play, so a failure over the rest is
// a plain "no mate" (White has no mate at all: king and knight against a
// king and a bishop), in the heuristic pass and in the final one.
TEST(AttackerLevel, IllegalMovesTheOrderingDropsLeaveAFailureClean) {
    for (uint8_t stage : {uint8_t(1), uint8_t(2)})
        for (uint16_t plies : {uint16_t(9), uint16_t(11)}) {
            TSearchFixture f;
            TChessboard& node = f.SetRoot("7b/8/8/8/8/8/1N6/K6k w - - 0 1", plies, stage);
            node.m_nRootPlies = 13;
            EXPECT_EQ(Attack(&node), 0) << int(stage) << " " << plies;
            EXPECT_EQ(f.RegisterAnswer(node, plies), REG_NO_MATE) << int(stage) << " " << plies;
        }
}

} // namespace

// The measurement switch that leaves Black's replies in generated order must
// not change what is proved: the defender then tests each reply's legality
// itself, since no ordering has made the replies before.
TEST(DefenderLevel, RepliesInGeneratedOrderProveThePublishedThreeMovers) {
    int proved = 0, rows = 0;
    SetPlainDefenceOrder(true);
    for (const PublishedProblem& row : ReadPublishedDirectmates()) {
        if (row.moves != 3 || rows == 12) continue;
        ++rows;
        TSearchFixture f;
        f.SetRoot(row.fen, 5);
        if (Attack(f.root) != 1) continue;
        ++proved;
        for (const std::string& key : f.ProvenKeys())
            EXPECT_NE(row.keys.find(key), std::string::npos) << row.id << " " << key;
    }
    SetPlainDefenceOrder(false);
    ASSERT_EQ(rows, 12);
    EXPECT_EQ(proved, rows);
}

// A defender level with two plies left tries the reply that refuted the last
// such level first. Below the published two-movers (every White first move,
// in check or not), whatever refutation it remembers, a legal reply, a reply
// of a piece that stands elsewhere or none, the level answers as it does
// without one; after a refutation it remembers a reply that refutes.
TEST(DefenderLevel, TheRememberedRefutationNeverChangesATwoPlyAnswer) {
    int nodes = 0, refuted = 0, checks = 0;
    for (const PublishedProblem& row : ReadPublishedDirectmates()) {
        if (row.moves != 2) continue;
        TSearchFixture f;
        f.SetRoot(row.fen, 3);
        TMove first[findmate::kMaxLevelMoves];
        const uint8_t count = findmate::GenerateAllWhiteMoves(*f.root, first);
        for (uint8_t i = 0; i < count; ++i) {
            TChessboard& node = *NextStackRecord(*f.root);
            node = *f.root;
            node.m_pPrev = f.root;
            TMove move = first[i];
            if (!MakeWhiteMove(node, move)) continue;
            ++nodes;
            checks += node.m_chBlackCheck != -1;
            const TChessboard saved = node;
            std::vector<TMove> hints = {TMove{}, MakeMove4(0, 0), MakeMove4(63, 0)};
            for (const TMove& reply : PseudoLegalMoves(node))
                hints.push_back(reply);
            f.data->m_TwoPlyRefutation = TMove{};
            const int expected = Defend(&node);
            for (const TMove& hint : hints) {
                node = saved;
                f.data->m_TwoPlyRefutation = hint;
                ASSERT_EQ(Defend(&node), expected) << row.id << " " << TSearchFixture::MoveText(first[i])
                                                   << " hint " << TSearchFixture::MoveText(hint);
                if (expected != 0) continue;
                ++refuted;
                // The remembered reply refutes: after it White has no mate in one.
                node = saved;
                TChessboard& after = *NextStackRecord(node);
                after = node;
                after.m_pPrev = &node;
                TMove last = f.data->m_TwoPlyRefutation;
                ASSERT_GT(MakeBlackMove(after, last, 0), 0) << row.id;
                EXPECT_EQ(IsMateInOne(after), 0) << row.id << " " << TSearchFixture::MoveText(last);
            }
        }
    }
    EXPECT_GT(nodes, 500);
    EXPECT_GT(refuted, 1000);
    EXPECT_GT(checks, 20);
}

// An attacker level with three plies left tries the move that mated at the
// last such level first. At the published two-movers and at the positions two
// plies below the published three-movers, whatever move it remembers (each of
// White's moves, a move of a man that stands elsewhere, none), the level
// answers as it does without one; after a mate it remembers a mating move.
// Under the sea-snake heuristic, once White's previous move took a black
// pawn and the pawn of the pattern near it has a free file, the manoeuvre
// is over: the node searches all its moves without the heuristic. An
// en-passant capture takes a pawn as well.
TEST(AttackerLevel, SeaSnakeEndsAfterWhiteTakesAPawn) {
    struct Case {
        const char* fen;
        std::vector<const char*> line;
    } cases[] = {
        {"7k/8/3p4/4P3/8/8/8/K7 w - - 0 1", {"e5d6", "h8g8"}},
        {"7k/3p4/8/4P3/8/8/8/K7 w - - 0 1", {"a1a2", "d7d5", "e5d6", "h8g8"}},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard* node = &f.SetRoot(c.fen, uint16_t(3 + c.line.size()), 1, SH_SEASNAKE);
        f.data->m_SeaSnakeSquares2.Clear();
        f.data->m_SeaSnakeSquares2.Add(uint8_t(Sq("e5"))); // the pawn of the pattern, at its root square
        for (const char* move : c.line)
            node = &f.Play(*node, move);
        ASSERT_EQ(node->m_nPlies, 3);
        ASSERT_NE(node->m_nHeuristics & SH_SEASNAKE, 0u) << c.fen;
        Attack(node);
        EXPECT_EQ(node->m_nHeuristics & SH_SEASNAKE, 0u) << c.fen;
    }
}

TEST(AttackerLevel, TheRememberedMateNeverChangesAThreePlyAnswer) {
    int nodes = 0, mated = 0;
    const auto check = [&](TSearchFixture& f, TChessboard& node, const std::string& id) {
        ++nodes;
        const TChessboard saved = node;
        std::vector<TMove> hints = {TMove{}, MakeMove4(0, 63), MakeMove4(63, 0)};
        for (const TMove& move : PseudoLegalMoves(node))
            hints.push_back(move);
        f.data->m_ThreePlyMate = TMove{};
        const int expected = Attack(&node);
        mated += expected == 1;
        for (const TMove& hint : hints) {
            node = saved;
            f.data->m_ThreePlyMate = hint;
            ASSERT_EQ(Attack(&node), expected) << id << " hint " << TSearchFixture::MoveText(hint);
            if (expected != 1) continue;
            // The remembered move mates within the two plies left after it.
            node = saved;
            TChessboard& after = *NextStackRecord(node);
            after = node;
            after.m_pPrev = &node;
            TMove last = f.data->m_ThreePlyMate;
            ASSERT_TRUE(MakeWhiteMove(after, last)) << id;
            EXPECT_EQ(Defend(&after), 1) << id << " " << TSearchFixture::MoveText(last);
        }
    };
    for (const PublishedProblem& row : ReadPublishedDirectmates()) {
        if (row.moves == 2) {
            TSearchFixture f;
            f.SetRoot(row.fen, 3);
            check(f, *f.root, row.id);
        }
        if (row.moves != 3) continue;
        TSearchFixture f;
        f.SetRoot(row.fen, 5);
        int below = 0;
        for (const TMove& first : PseudoLegalMoves(*f.root)) {
            TChessboard& child = *NextStackRecord(*f.root);
            child = *f.root;
            child.m_pPrev = f.root;
            TMove move = first;
            if (!MakeWhiteMove(child, move)) continue;
            for (const TMove& reply : PseudoLegalMoves(child)) {
                TChessboard& grandchild = *NextStackRecord(child);
                grandchild = child;
                grandchild.m_pPrev = &child;
                TMove answer = reply;
                if (MakeBlackMove(grandchild, answer, 0) <= 0 || ++below % 41 != 0) continue;
                check(f, grandchild,
                      row.id + " " + TSearchFixture::MoveText(first) + " " + TSearchFixture::MoveText(reply));
            }
        }
    }
    EXPECT_GT(nodes, 300);
    EXPECT_GT(mated, 100);
}

}  // namespace search_findmate_findmate_levels_test
