#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

#include "app/shell/window_state.h"
#include "app/solve/board_checks.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "globalreg/generator/generation_command.h"
#include "platform/threads.h"
#include "problems/problem_collection.h"
#include "support/board_builder.h"
#include "support/problem_test_helpers.h"
#include "support/search_fixture.h"
#include "support/thread_state.h"

namespace app_solve_board_checks_test {

using namespace solve;

TEST(SolveBoardChecks, CheckKindOfTheSideToMove) {
    TChessboard board = BoardWithPieces("Ke1 Qd1 ke8");
    board.m_nPlies = 2; // Black to move
    board.m_chBlackCheck = 64;
    EXPECT_EQ(GetCheckKind(board), 2);
    board.m_chBlackCheck = 12;
    EXPECT_EQ(GetCheckKind(board), 1);
    board.m_chBlackCheck = -1;
    board.m_chWhiteCheck = 20; // White in check, but Black to move
    EXPECT_EQ(GetCheckKind(board), 0);
    board.m_nPlies = 3;
    EXPECT_EQ(GetCheckKind(board), 1);
}

TEST(SolveBoardChecks, RecordSanity) {
    const TChessboard good = BoardWithPieces("Ke1 Qd1 Pa2 ke8");
    EXPECT_TRUE(IsBoardRecordSane(good));
    TChessboard board = good;
    board.m_aPieceCounts[CNT_WQ] = 65;
    EXPECT_FALSE(IsBoardRecordSane(board));
    board = good;
    board.m_chWhiteKingFile = 8;
    EXPECT_FALSE(IsBoardRecordSane(board));
    board = good;
    board.m_chBlackCheck = -2;
    EXPECT_FALSE(IsBoardRecordSane(board));
    board = good;
    board.m_bSlotsComplete = 2;
    EXPECT_FALSE(IsBoardRecordSane(board));
    board = good;
    board.m_aPieceCounts[CNT_WP] = 70; // pawn counts are not looked at
    EXPECT_TRUE(IsBoardRecordSane(board));
}

TEST(SolveBoardChecks, PawnOnItsPromotionRank) {
    struct Case {
        const char* pieces;
        uint8_t expected;
    } cases[] = {
        {"Ke1 Ph8 pa1 ke5", 64}, // two pawns
        {"Ke1 Pa8 ke5", 56},
        {"Ke1 Pa1 ke5", 255}, // a white pawn on the first rank is not counted
        {"Ke1 pc1 ke5", 2},
        {"Ke1 ke5", 255},
    };
    for (const Case& c : cases) {
        // The precalculation command's test is the one the window uses.
        EXPECT_EQ(FindPawnOnPromotionRank(BoardWithPieces(c.pieces)), c.expected) << c.pieces;
    }
}

TEST(SolveBoardChecks, LastProblemIdOfACollection) {
    ThreadSettingsScope threads(1, 1);
    TProblemCollection collection;
    EXPECT_EQ(GetLastProblemId(collection), -1);
    for (uint32_t id : {7u, 3u, 12u}) {
        auto problem = std::make_unique<TChessProblem>();
        problem->m_nId = id;
        collection.m_mapProblems[id] = std::move(problem);
    }
    EXPECT_EQ(GetLastProblemId(collection), 12);
}

TEST(SolveStack, FullSolveStackCountsAnOddNumberOfPlies) {
    const size_t f = platform::kSanitizerStackFactor;
    const std::pair<uint32_t, size_t> cases[] = {
        {511, 1048576}, {512, 1048576}, {513, 1050624}, {514, 1050624}, {1, 1048576}, {0, 1048576}};
    for (const auto& [plies, bytes] : cases) EXPECT_EQ(FullSolveStackBytes(plies), bytes * f) << plies;
    EXPECT_EQ(SolveThreadStackBytes(514), 514 * 2048 * f);
}

TEST(SolveTexts, ElapsedSeconds) {
    const std::pair<uint64_t, const char*> cases[] = {
        {50, "0.050"}, {12345, "12.34"}, {75250, "75.2"}, {700900, "700"}, {3000, "3"}, {0, "0"}, {59999, "59.99"},
        {60010, "60"}};
    for (const auto& [ms, text] : cases) EXPECT_EQ(ElapsedSecondsText(ms), text) << ms;
}

// The move texts of the reports, read from the board before the move.
TEST(SolveTexts, MoveTextFromTheBoardBefore) {
    const TChessboard board = BoardWithPieces("Ke1 Rh1 Nb1 Pe5 ke8 pd5 qa4");
    const struct {
        TMove move;
        const char* text;
    } cases[] = {
        {MoveFromUci("b1c3"), "Nb1-c3"},
        {MoveFromUci("e5e6"), "e5-e6"},
        {MoveFromUci("e5d6"), "e5:d6"}, // en passant: the to square is empty
        {MoveFromUci("a4b4"), "Qa4-b4"},
        {MoveFromUci("a4b1"), "Qa4:b1"},
        {MoveFromUci("e1g1"), "0-0"},
        {TMove{}, "-"},
        {TMove{12, 64, 0, 0}, ""}, // off the board: no text, nothing read beyond it
    };
    for (const auto& c : cases)
        EXPECT_EQ(MoveTextFrom(board, c.move), c.text) << int(c.move.from) << "-" << int(c.move.to);
}

TEST(SolveTexts, StoredResultDateAndVersion) {
    SetLanguageId(1);
    int32_t record[4] = {20240305, 70900, 981, 0};
    EXPECT_EQ(StoredResultText(record), L" (2024-03-05, 07:09)");
    record[2] = 982;
    EXPECT_EQ(StoredResultText(record), L" (2024-03-05, 07:09, version: 982)");
    record[0] = 0;
    EXPECT_EQ(StoredResultText(record), L"");
}

TEST(SolveTexts, ThreatText) {
    SetLanguageId(1);
    TThreatMap threats;
    threats[3] = {TThreatEntry{MakeMove4(0, 8), "Ra1-a2"}, TThreatEntry{MakeMove4(1, 9), "Rb1-b2"}};
    std::wstring text;
    AppendThreatText(text, threats, true);
    EXPECT_EQ(text, L"; threat: Ra1-a2, Rb1-b2 (#2)");
    text = L"Qd1-d8";
    AppendThreatText(text, threats, true); // a text already there gets no separator nor word
    EXPECT_EQ(text, L"Qd1-d8Ra1-a2, Rb1-b2 (#2)");
    threats[1] = {TThreatEntry{MakeMove4(2, 10), "Rc1-c2"}};
    text.clear();
    AppendThreatText(text, threats, false);
    EXPECT_EQ(text, L"threat: Rc1-c2 (#1)Ra1-a2, Rb1-b2 (#2)");
}

TEST(SolveTexts, FoundSoFarAddsEachMoveOnce) {
    SetLanguageId(1);
    const uint32_t id = 4711;
    OnRefutationsFound(0, nullptr, id, nullptr);
    EXPECT_EQ(FoundSoFarText(id), L"");
    const TMove queen = MakeMove4(Sq("e7"), Sq("e8"), PROMO_QUEEN);
    const TMove knight = MakeMove4(Sq("e7"), Sq("e8"), PROMO_KNIGHT);
    OnRefutationsFound(queen.AsU32(), "e7-e8Q", id, nullptr);
    OnRefutationsFound(queen.AsU32(), "e7-e8Q", id, nullptr);
    OnRefutationsFound(knight.AsU32(), "e7-e8N", id, nullptr); // another promotion: a new move
    EXPECT_EQ(FoundSoFarText(id), L"Solutions found so far: e7-e8Q, e7-e8N");
    OnRefutationsFound(0, nullptr, id, nullptr);
    EXPECT_EQ(FoundSoFarText(id), L"");
}

// The engine reports its first found move on one of its threads while the
// window changes the collection under the collection's lock (here: the
// problem being analysed enters it, with its best-defence flag set). The
// report reads the problem's flag only once the window has let the lock go,
// so it never walks a map that is being changed.
TEST(SolveTexts, FoundSoFarReadsTheProblemUnderTheCollectionLock) {
    SetLanguageId(1);
    TProblemCollection& collection = shell::OpenCollection();
    const uint32_t id = 4712;
    OnRefutationsFound(0, nullptr, id, nullptr);
    const TMove move = MakeMove4(Sq("a1"), Sq("a8"));
    std::atomic<long> tid{0};
    std::atomic<bool> done{false};
    std::thread engine;
    {
        std::lock_guard<std::mutex> lock(collection.m_csLock);
        engine = std::thread([&] {
            tid = CurrentThreadId();
            OnRefutationsFound(move.AsU32(), "Ra1-a8", id, nullptr);
            done = true;
        });
        while (tid.load() == 0) std::this_thread::yield();
        WaitUntilSleepingOr(tid.load(), [&] { return done.load(); });
        auto problem = std::make_unique<TChessProblem>();
        problem->m_nId = id;
        problem->m_bUseAnalysedPositions = 1;
        collection.m_mapProblems[id] = std::move(problem);
    }
    engine.join();
    EXPECT_EQ(FoundSoFarText(id), L"Refutations found so far: Ra1-a8");
    OnRefutationsFound(0, nullptr, id, nullptr);
    std::lock_guard<std::mutex> lock(collection.m_csLock);
    collection.m_mapProblems.erase(id);
}

}  // namespace app_solve_board_checks_test
