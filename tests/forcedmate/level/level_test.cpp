// The forced-mate search level: its short budgets, the register rules of its
// entry and its mate store, its move loop (stalemate, checkmate, stop, skip
// orders), the stand-alone levels of the special heuristics and the split of
// a level over threads.
#include <gtest/gtest.h>

#include <atomic>

#include "chess/board/castling.h"
#include "chess/board/heuristic_bits.h"
#include "forcedmate/level/forced_mate_level.h"
#include "forcedmate/level/level_steps.h"
#include "registers/temporary_register.h"
#include "search/findmate/multithreading_level.h"
#include "support/search_fixture.h"

namespace forcedmate_level_level_test {

namespace {

using namespace ffm_keys;

// 1.Rh8# at once.
constexpr const char* kMateInOne = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
// 1.Kb6 Kb8 2.Rh8#: a quiet first move; no mate in one.
constexpr const char* kQuietMateInTwo = "k7/8/2K5/8/8/8/8/7R w - - 0 1";
// White has no check at all (and no quick mate).
constexpr const char* kNoChecks = "k7/8/8/8/8/8/P7/7K w - - 0 1";
// 1.Qc7 stalemates; 1.Qc8# mates.
constexpr const char* kStalemateOrMate = "k7/8/1K6/8/8/8/2Q5/8 w - - 0 1";

// The node is the fixture's root with `plies` left, seen as a node of a solve
// whose root had `rootPlies`.
TChessboard& Node(TSearchFixture& f, const char* fen, uint16_t plies, uint16_t rootPlies) {
    TChessboard& node = f.SetRoot(fen, plies);
    node.m_nRootPlies = rootPlies;
    return node;
}

// Plays a space-separated UCI line from the root; the last node.
TChessboard* PlayLine(TSearchFixture& f, const std::string& line) {
    TChessboard* node = f.root;
    for (size_t at = 0; at < line.size();) {
        const size_t end = line.find(' ', at);
        node = &f.Play(*node, line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? line.size() : end + 1;
    }
    return node;
}

// The level's first move list is `moves` (as a thread's first level gets it).
void HandOver(TSearchFixture& f, TMove* moves, uint8_t count) {
    f.data->m_nHandOverFlag = 2;
    f.data->m_nHandOverCount = count;
    f.data->m_pHandOverMoves = moves;
}

std::atomic<int> g_nThreadStarts{0};
bool CountThreadStart(int) {
    ++g_nThreadStarts;
    return false;
}
bool RefuseThreadStart(int) {
    ++g_nThreadStarts;
    return true;
}

TEST(ForcedMateLevel, ShortBudgetsAnswerByTheMateInOneAndTheMateInTwo) {
    struct Case {
        const char* fen;
        uint16_t plies, n;
        int8_t expected;
    } cases[] = {
        {kMateInOne, 7, 1, 1},      // n = 1: the mate in one alone
        {kQuietMateInTwo, 7, 1, 0}, // ... which a mate in two does not pass
        {kQuietMateInTwo, 7, 2, 1}, // n = 2: the mate in two on a 3-ply copy
        {kQuietMateInTwo, 3, 100, 1}, {kQuietMateInTwo, 1, 100, 0},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = Node(f, c.fen, c.plies, 11);
        const TChessboard before = node;
        EXPECT_EQ(FindForcedMateLevel<kStandAloneMode3Fallback>(&node, c.n), c.expected)
            << c.fen << " n " << c.n;
        EXPECT_EQ(0, std::memcmp(before.m_aBoard, node.m_aBoard, 64));
    }
}

TEST(ForcedMateLevel, AHandedOverListIsConsumedEvenWhenTheLevelEndsEarly) {
    TSearchFixture f;
    TChessboard& node = Node(f, kMateInOne, 3, 11);
    TMove moves[1] = {MoveFromUci("b6b7")};
    HandOver(f, moves, 1);
    EXPECT_EQ(FindForcedMateLevel<kStandAloneMode3Fallback>(&node, 100), 1);
    EXPECT_EQ(f.data->m_nHandOverFlag, 0);
}

TEST(ForcedMateLevel, AnEmptyListGivesNoMate) {
    for (auto level : {&FindForcedMateLevel<kStandAloneMode0>, &FindForcedMateLevel<Key(0, 0, 9)>}) {
        TSearchFixture f;
        TChessboard& node = Node(f, kNoChecks, 5, 11);
        EXPECT_EQ(level(&node, 100), 0);
        // The level's list is gone with it: its ply entry is given back.
        EXPECT_EQ(f.data->m_aMoveCount[5], 0);
        EXPECT_EQ(f.data->m_apMoveList[5], nullptr);
    }
}

TEST(ForcedMateLevel, ACheckWithoutReplyStoresTheSmallerOfPliesAndBudget) {
    struct Case {
        uint16_t rootPlies, plies, n;
        uint16_t stored; // 0: nothing stored
    } cases[] = {
        {11, 7, 3, 5}, // budget 5 below the plies
        {11, 7, 100, 7},
        {9, 7, 100, 0}, // a short solve stores nothing
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = Node(f, kMateInOne, c.plies, c.rootPlies);
        EXPECT_EQ(FindForcedMateLevel<kStandAloneMode0>(&node, c.n), 1);
        if (c.stored) {
            EXPECT_EQ(f.RegisterAnswer(node, c.stored), REG_MATE);
            EXPECT_NE(f.RegisterAnswer(node, c.stored - 2), REG_MATE);
        } else {
            EXPECT_EQ(f.RegisterAnswer(node, c.plies), REG_UNKNOWN);
        }
    }
}

TEST(ForcedMateLevel, AShortSolveNeitherLooksUpNorStores) {
    // The register claims a mate that the position does not have: a solve of
    // more than 9 plies believes it, a shorter one searches.
    for (uint16_t rootPlies : {9, 11}) {
        TSearchFixture f;
        TChessboard& node = Node(f, kNoChecks, 7, rootPlies);
        f.problem.m_TempRegister.Add(7, node, true);
        EXPECT_EQ(FindForcedMateLevel<kStandAloneMode0>(&node, 100), rootPlies > 9 ? 1 : 0) << rootPlies;
    }
}

TEST(ForcedMateLevel, TheRegisterIsUsedOnlyWhereTheBoardTellsTheRights) {
    struct Case {
        const char* fen;
        uint16_t plies;
        const char* line; // UCI moves from the root
        bool determined;
    } cases[] = {
        // A double step beside a white pawn, White not in check: en passant is open.
        {"4k3/4p3/8/3P4/8/8/8/4K3 b - - 0 1", 12, "e7e5", false},
        // The same double step uncovers a check by the bishop: no en passant.
        {"3bk3/4p3/8/3P4/7K/8/8/8 b - - 0 1", 12, "e7e5", true},
        // Only one neighbour of an a-file pawn counts.
        {"4k3/p7/8/2P5/8/8/8/4K3 b - - 0 1", 12, "a7a5", true},
        // The rook went h1-h2-h1: the board shows a right that is lost.
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", 11, "h1h2 e8d8 h2h1 d8e8", false},
        // King and rook never moved: the right is real.
        {"4k3/8/8/8/8/8/P7/4K2R w K - 0 1", 11, "a2a3 e8d8 a3a4 d8e8", true},
        // The king went away and came back: the right is lost.
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", 11, "e1f1 e8d8 f1e1 d8e8", false},
        // A rook that the root did not have on a1.
        {"4k3/8/8/8/8/8/R7/4K3 w - - 0 1", 11, "a2a1 e8d8", false},
        // No rook in a corner: castling is not looked at.
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", 11, "e1d1 e8d8 d1e1 d8e8", true},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        f.SetRoot(c.fen, c.plies);
        EXPECT_EQ(IsPositionDeterminedByBoard(*PlayLine(f, c.line)), c.determined) << c.fen << " " << c.line;
    }
}

TEST(ForcedMateLevel, ARegisterMateIsBelievedOnlyWhereTheBoardTellsTheRights) {
    // The register claims a mate that the position does not have.
    for (const char* line : {"h1h2 e8d8 h2h1 d8e8", "a2a3 e8d8 a3a4 d8e8"}) {
        TSearchFixture f;
        f.SetRoot("4k3/8/8/8/8/8/P7/4K2R w K - 0 1", 15);
        TChessboard* node = PlayLine(f, line);
        f.problem.m_TempRegister.Add(3, *node, true);
        const bool rightsKnown = IsPositionDeterminedByBoard(*node);
        EXPECT_EQ(FindForcedMateLevel<kStandAloneMode0>(node, 3), rightsKnown ? 1 : 0) << line;
        EXPECT_EQ(rightsKnown, std::string(line) != "h1h2 e8d8 h2h1 d8e8");
    }
}

TEST(ForcedMateLevel, AStalematingMoveFailsAndAMatingCheckMates) {
    struct Case {
        const char* uci;
        int8_t expected;
    } cases[] = {{"c2c7", 0}, {"c2c8", 1}};
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = Node(f, kStalemateOrMate, 7, 11);
        TMove moves[1] = {MoveFromUci(c.uci)};
        HandOver(f, moves, 1);
        EXPECT_EQ(FindForcedMateLevel<kStandAloneMode3Fallback>(&node, 100), c.expected) << c.uci;
        EXPECT_EQ(f.RegisterAnswer(node, 7), c.expected ? REG_MATE : REG_UNKNOWN) << c.uci;
    }
}

TEST(ForcedMateLevel, AStopOfAllThreadsGivesNoMateAndStoresNothing) {
    TSearchFixture f;
    TChessboard& node = Node(f, kMateInOne, 7, 11);
    f.problem.m_shControlThreadNo = -1;
    f.problem.m_nControl = 3;
    EXPECT_EQ(FindForcedMateLevel<kStandAloneMode0>(&node, 100), 0);
    EXPECT_EQ(FindForcedMateLevelResult<kStandAloneMode0>(node, 100), -1)
        << "a search cut short is no answer";
    EXPECT_EQ(f.RegisterAnswer(node, 7), REG_UNKNOWN);
    f.problem.m_nControl = 0;
    EXPECT_EQ(FindForcedMateLevelResult<kStandAloneMode0>(node, 100), 1);
}

TEST(ForcedMateLevel, ASkipOrderBelowItsPlyUnwindsTheLevels) {
    // The level just below the skip ply answers mate (its reply counts as
    // mated above), deeper levels answer no mate.
    struct Case {
        int16_t skipPly;
        uint16_t plies;
        int8_t expected;
    } cases[] = {{8, 7, 1}, {8, 5, 0}, {9, 7, 0}};
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = Node(f, kQuietMateInTwo, c.plies, 9);
        f.problem.m_shSkipPlyBound = c.skipPly;
        f.problem.m_shControlThreadNo = -1;
        f.problem.m_nControl = 2;
        EXPECT_EQ(FindForcedMateLevel<kStandAloneMode3Fallback>(&node, 100), c.expected)
            << "skip ply " << c.skipPly << ", plies " << c.plies;
        f.problem.m_nControl = 0;
    }
}

TEST(ForcedMateLevel, ANodeOfNoProblemAnswersByTheShortMatesAlone) {
    struct Case {
        const char* fen;
        int8_t level, result;
    } cases[] = {{kQuietMateInTwo, 1, 1}, {kNoChecks, 0, -1}};
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = Node(f, c.fen, 7, 11);
        node.m_pProblem = nullptr; // a check made for the window side
        EXPECT_EQ(FindForcedMateLevel<kStandAloneDepth3>(&node, 4), c.level) << c.fen;
        EXPECT_EQ(FindForcedMateLevelResult<kStandAloneMode0>(node, 10), c.result) << c.fen;
        node.m_pProblem = &f.problem;
    }
}

// Philidor's legacy, its last two moves: 1.Qg8+ Rxg8 2.Nf7# (the knight on
// h6 keeps the king off g8); no mate in one.
constexpr const char* kSmotheredMateInTwo = "5r1k/6pp/7N/3Q4/8/8/8/1K6 w - - 0 1";

TEST(ForcedMateLevel, TheQueenCaptureEntryLevelSearchesAsIfEnteredWithTheLargestAllowance) {
    // A depth-11 mode-2 member keeps to its allowance: one move sees the
    // mate in one only, two moves the mate in two.
    struct Case {
        int8_t (*level)(TChessboard*, uint16_t);
        uint16_t n;
        int8_t expected;
    } cases[] = {
        {&FindForcedMateLevel<Key(2, 1, 11)>, 1, 0},
        {&FindForcedMateLevel<Key(2, 1, 11)>, 2, 1},
        {&FindForcedMateLevel<kEntryVerified>, 1, 1},
        {&FindForcedMateLevel<kEntryVerified>, 5, 1},
        {&FindForcedMateLevel<kEntryVerified>, 32767, 1},
        {&FindForcedMateLevel<kEntryUnverified>, 1, 1},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = Node(f, kSmotheredMateInTwo, 7, 7);
        EXPECT_EQ(c.level(&node, c.n), c.expected) << "n " << c.n;
    }
}

TEST(StandAloneLevels, TheDepthThreeLevelAnswersShortNodesByTheShortMates) {
    struct Case {
        const char* fen;
        int8_t expected;
    } cases[] = {{kMateInOne, 1}, {kQuietMateInTwo, 1}, {kNoChecks, 0}};
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = Node(f, c.fen, 3, 11);
        EXPECT_EQ(FindForcedMateLevel<kStandAloneDepth3>(&node, 4), c.expected) << c.fen;
    }
}

TEST(StandAloneLevels, TheDepthThreeLevelLooksUpFivePliesWithItsWordPutBack) {
    TSearchFixture f;
    TChessboard& node = Node(f, kQuietMateInTwo, 5, 11);
    node.m_nHeuristics = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE;
    findmate::RecomputeSubproblemKey(node);
    const uint32_t word = node.m_nHeuristics, key = node.m_nSubproblemKey;
    EXPECT_EQ(FindForcedMateLevel<kStandAloneDepth3>(&node, 4), 1);
    EXPECT_EQ(node.m_nHeuristics, word);
    EXPECT_EQ(node.m_nSubproblemKey, key);
    EXPECT_EQ(f.RegisterAnswer(node, 5), REG_MATE);
}

TEST(StandAloneLevels, TheModeZeroLevelPlaysOnlyChecksAndStartsNoThread) {
    // The quiet key 1.Kb6 alone: the mode-0 level passes it over, a level of
    // another mode finds the mate.
    struct Case {
        int8_t (*level)(TChessboard*, uint16_t);
        int8_t expected;
    } cases[] = {{&FindForcedMateLevel<kStandAloneMode0>, 0},
                 {&FindForcedMateLevel<kStandAloneMode3Fallback>, 1}};
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = Node(f, kQuietMateInTwo, 5, 11);
        f.problem.m_nMultithreadingLevels = 4;
        f.data->m_nThreadsPerLevel = 4;
        f.data->m_nFFMMode = 7;
        TMove moves[1] = {MoveFromUci("c6b6")};
        HandOver(f, moves, 1);
        g_nThreadStarts = 0;
        g_pfnFailLevelThreadStart = CountThreadStart;
        EXPECT_EQ(c.level(&node, 10), c.expected);
        g_pfnFailLevelThreadStart = nullptr;
        EXPECT_EQ(g_nThreadStarts.load(), 0);
        EXPECT_EQ(f.data->m_nFFMMode, 7);
    }
}

int8_t g_nSeenMode = -1;
uint32_t g_nSeenKey = 0;
int8_t RecordModeAndKey(TChessboard* node, uint16_t) {
    g_nSeenMode = int8_t(node->m_pSearchData->m_nFFMMode);
    g_nSeenKey = node->m_nSubproblemKey;
    return 0;
}

TEST(StandAloneLevels, TheModeThreeRetryRunsInModeThreeAndPutsTheModeBack) {
    TSearchFixture f;
    TChessboard& node = Node(f, kQuietMateInTwo, 5, 11);
    node.m_nHeuristics = SH_FINDFORCEDMATE;
    f.data->m_nFFMMode = 0;
    node.m_nSubproblemKey = 0xDEAD;
    EXPECT_EQ(ffm_level::RetryInModeThree(node, 4, RecordModeAndKey), 0);
    EXPECT_EQ(g_nSeenMode, 3);
    EXPECT_NE(g_nSeenKey, 0xDEADu) << "the key is made for mode 3";
    EXPECT_EQ(f.data->m_nFFMMode, 0);
}

// A level entered two plies below the root, with 13 plies left: it splits
// over two threads when the problem allows a multithreading level.
struct SplitRun {
    TSearchFixture f;
    TChessboard* node = nullptr;
    explicit SplitRun(uint8_t levels) {
        f.SetRoot("k7/8/8/8/8/8/1Q6/K6R w - - 0 1", 15);
        TChessboard& white = f.Play(*f.root, "h1h2");
        node = &f.Play(white, "a8a7");
        f.problem.m_nMultithreadingLevels = levels;
        f.data->m_nThreadsPerLevel = 2;
    }
};

TEST(ForcedMateSplit, SplitAndSerialSearchesAgree) {
    SplitRun serial(0);
    g_nThreadStarts = 0;
    g_pfnFailLevelThreadStart = CountThreadStart;
    const int8_t expected = FindForcedMateLevel<kEntryVerified>(serial.node, 5);
    EXPECT_EQ(g_nThreadStarts.load(), 0);
    EXPECT_EQ(expected, 1);

    SplitRun split(2);
    EXPECT_EQ(FindForcedMateLevel<kEntryVerified>(split.node, 5), expected);
    EXPECT_EQ(g_nThreadStarts.load(), 2) << "two threads took the moves";

    SplitRun refused(2);
    g_nThreadStarts = 0;
    g_pfnFailLevelThreadStart = RefuseThreadStart;
    EXPECT_EQ(FindForcedMateLevel<kEntryVerified>(refused.node, 5), expected) << "searched serially";
    EXPECT_GE(g_nThreadStarts.load(), 1);
    g_pfnFailLevelThreadStart = nullptr;
}

// A thread of a split gets its dealt moves and must play them alone, also in
// the members whose quicker-mate lookups order White's moves (and so use the
// search data's list fields) before the level reaches its own list: a
// middlegame node of 13 plies, one quiet move dealt, the budget of a thread.
// After 1.Rxd8 Ke4 Black's one officer is the walled-in bishop on h8; the
// blocked pawn on a2 stands on a lower square but is no officer, so the second
// try lists the bishop, and a pawn's release is never asked for.
TEST(ForcedMateRescue, TheSecondTryListsTheLoneOfficerNotABlockedPawn) {
    TSearchFixture f;
    TChessboard& node = Node(f, "3q3b/6p1/8/4k3/8/1B6/p7/N2R3K w - - 0 1", 5, 5);
    TChessboard& afterWhite = f.Play(node, "d1d8");
    TChessboard& afterReply = f.Play(afterWhite, "e5e4");
    afterReply.m_aBoard[8] = uint8_t(BP | BLOCKED_PAWN_MARK);
    afterReply.m_nHeuristics |= SH_KEEPKINGONTHEEDGE;
    f.data->m_nUnblockReleased = 0;
    EXPECT_FALSE(ffm_level::RescueReplyByFindMate(node, afterWhite, afterReply, false));
    EXPECT_EQ(f.data->m_nUnblockReleased, 0);
}

// The counts show a black officer that no square holds (the bishop taken off
// the board behind the counts' back): the second try lists nothing rather
// than a square off the board.
TEST(ForcedMateRescue, AnOfficerTheBoardDoesNotHoldIsNotListed) {
    TSearchFixture f;
    TChessboard& node = Node(f, "3q3b/6p1/8/4k3/8/1B6/p7/N2R3K w - - 0 1", 5, 5);
    TChessboard& afterWhite = f.Play(node, "d1d8");
    TChessboard& afterReply = f.Play(afterWhite, "e5e4");
    afterReply.m_aBoard[63] = EMPTY;
    afterReply.m_nHeuristics |= SH_KEEPKINGONTHEEDGE;
    ASSERT_EQ(afterReply.m_aPieceCounts[CNT_BB], 1);
    EXPECT_FALSE(ffm_level::RescueReplyByFindMate(node, afterWhite, afterReply, false));
    EXPECT_EQ(afterReply.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK, 0u);
    EXPECT_EQ(f.data->m_nUnblockFigures, 0);
}

// Which replies the plain search is asked about at all. White's first move
// takes on d8, Black's king steps from a5 to a4; the reply's word keeps
// SH_FINDFORCEDMATE when it is refused before any search, and loses it when it
// is admitted. Skipping the worst White moves needs two or more queens and
// rooks and a root with more than 13 plies.
TEST(ForcedMateRescue, OnlyRepliesWhereTheMaterialAllowsArePassedToThePlainSearch) {
    struct Case {
        const char* why;
        const char* fen;
        uint16_t plies;
        bool admitted;
        bool skipWorst;
    };
    const Case cases[] = {
        {"queen taken, queen, rook and bishop left", "3q4/8/8/k7/8/8/7Q/2BR2K1 w - - 0 1", 5, true, false},
        {"one ply left after the reply", "3q4/8/8/k7/8/8/7Q/2BR2K1 w - - 0 1", 3, false, false},
        {"a rook taken, a free black bishop left", "3r4/8/8/k7/8/8/2b4Q/2BR2K1 w - - 0 1", 5, false, false},
        {"queen and rook only, kings four files apart", "3q4/8/8/k7/8/8/7Q/3R2K1 w - - 0 1", 5, false, false},
        {"queen and rook only, kings two ranks apart", "3q4/8/8/k7/8/8/1K5Q/3R4 w - - 0 1", 5, true, false},
        {"queen taken by a bishop, no white queen or rook", "3q4/8/8/k7/7B/8/8/2BN2K1 w - - 0 1", 5, false, false},
        {"two heavy pieces, root of 15 plies", "3q4/8/8/k7/8/8/7Q/2BR2K1 w - - 0 1", 15, true, true},
        {"two heavy pieces, root of 13 plies", "3q4/8/8/k7/8/8/7Q/2BR2K1 w - - 0 1", 13, true, false},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = Node(f, c.fen, c.plies, c.plies);
        const bool bishop = std::string(c.fen).find("7B") != std::string::npos;
        TChessboard& afterWhite = f.Play(node, bishop ? "h4d8" : "d1d8");
        TChessboard& afterReply = f.Play(afterWhite, "a5a4");
        afterReply.m_nHeuristics |= SH_FINDFORCEDMATE;
        afterReply.m_nHeuristics &= ~uint32_t(SH_SKIPWORSTWHITEMOVES);
        ffm_level::RescueReplyByFindMate(node, afterWhite, afterReply, false);
        EXPECT_EQ((afterReply.m_nHeuristics & SH_FINDFORCEDMATE) == 0, c.admitted) << c.why;
        EXPECT_EQ((afterReply.m_nHeuristics & SH_SKIPWORSTWHITEMOVES) != 0, c.skipWorst) << c.why;
    }
}

TEST(ForcedMateSplit, AThreadPlaysTheOneMoveDealtToIt) {
    struct Case {
        const char* name;
        int8_t (*level)(TChessboard*, uint16_t);
    } cases[] = {{"mode 3, depth 9", &FindForcedMateLevel<Key(3, 1, 9)>},
                 {"mode 7, depth 11", &FindForcedMateLevel<Key(7, 1, 11)>}};
    for (const Case& c : cases) {
        TSearchFixture f;
        f.SetRoot("2r2rk1/pp3ppp/2n1p3/3pP3/3P4/5N2/PP3PPP/2R2RK1 w - - 0 1", 15);
        TChessboard& node = *PlayLine(f, "h2h3 h7h6");
        ASSERT_EQ(node.m_nPlies, 13);
        TMove dealt[1] = {MoveFromUci("a2a3")};
        HandOver(f, dealt, 1);
        EXPECT_EQ(c.level(&node, 32767), 0) << c.name;
        // The last White move made from the node, and its place in the list.
        EXPECT_EQ(TSearchFixture::MoveText(f.data->m_pStack[13].m_LastMove), "a2a3") << c.name;
        EXPECT_EQ(f.data->m_aMoveIndex[13], 0) << c.name;
    }
}

// The threads of a split run the member that split, lookups included: the
// split and the serial search agree, on a node that the threads prove mated
// (depth 9) and on one that has no mate of checks (depth 11).
TEST(ForcedMateSplit, MembersWithLookupsSplitAsTheySearchSerially) {
    struct Case {
        const char* name;
        const char* fen;
        int8_t (*level)(TChessboard*, uint16_t);
        int8_t expected;
    } cases[] = {
        {"mode 2, depth 9", "6k1/5pp1/7p/8/8/8/1r3PPP/3QR1K1 w - - 0 1", &FindForcedMateLevel<Key(2, 1, 9)>, 1},
        {"mode 2, depth 11", "r5k1/5pp1/7p/8/8/8/5PPP/3QR1K1 w - - 0 1", &FindForcedMateLevel<Key(2, 1, 11)>, 0},
    };
    for (const Case& c : cases) {
        int8_t results[2];
        for (uint8_t levels : {uint8_t(0), uint8_t(2)}) {
            TSearchFixture f;
            f.SetRoot(c.fen, 15);
            TChessboard& node = *PlayLine(f, "g2g3 g7g6");
            f.problem.m_nMultithreadingLevels = levels;
            f.data->m_nThreadsPerLevel = 2;
            g_nThreadStarts = 0;
            g_pfnFailLevelThreadStart = CountThreadStart;
            results[levels ? 1 : 0] = c.level(&node, 32766);
            g_pfnFailLevelThreadStart = nullptr;
            EXPECT_EQ(g_nThreadStarts.load(), levels ? 2 : 0) << c.name;
        }
        EXPECT_EQ(results[0], c.expected) << c.name << ", serially";
        EXPECT_EQ(results[1], results[0]) << c.name << ", split";
    }
}

TEST(ForcedMateSplit, ANodeInTheSideBlockIsNeverSplit) {
    SplitRun run(2);
    TChessboard& borrowed = run.f.data->m_pSideBlock[0];
    borrowed = *run.node;
    g_nThreadStarts = 0;
    g_pfnFailLevelThreadStart = CountThreadStart;
    EXPECT_EQ(FindForcedMateLevel<kEntryVerified>(&borrowed, 5), 1);
    g_pfnFailLevelThreadStart = nullptr;
    EXPECT_EQ(g_nThreadStarts.load(), 0);
}

} // namespace

}  // namespace forcedmate_level_level_test
