#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "app/shell/command_dispatch.h"
#include "app/shell/commands/navigation.h"
#include "app/shell/menu_state.h"
#include "app/shell/problem_file.h"
#include "app/shell/problem_view.h"
#include "app/shell/progress_state.h"
#include "app/shell/window_state.h"
#include "app/solve/full_solve.h"
#include "app/solve/played/best_defence.h"
#include "app/solve/played/played_gate.h"
#include "app/solve/result_texts.h"
#include "app/solve/solve_control.h"
#include "chess/board/board.h"
#include "chess/board/fen.h"
#include "chess/board/search_data.h"
#include "chess/board/texts.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "globalreg/engine_progress.h"
#include "globalreg/generator/generator_driver.h"
#include "globalreg/store/register_list.h"
#include "problems/problem.h"
#include "problems/solving_control.h"
#include "registers/temporary_register.h"
#include "search/analysers/searches/move_lists.h"
#include "search/findmate/findmate_levels.h"
#include "services/options.h"
#include "solver/root/preanalysis.h"
#include "solver/root/root_moves.h"
#include "support/problem_test_helpers.h"
#include "support/register_store.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"
#include "support/solve_window_fixture.h"

namespace app_solve_played_best_defence_test {

using namespace solve;
using namespace solve::played;

// ---------------------------------------------------------------- answer text
TReplyList Entries(std::initializer_list<const char*> texts) {
    TReplyList list;
    for (const char* text : texts)
        list.push_back({TMove{}, text, 0});
    return list;
}

TEST(BestDefenceAnswerText, HeadsByTheKindOfAnswer) {
    ThreadSettingsScope language(1, 1);
    SetLanguageId(1);
    auto make = [](auto&& adjust) {
        TBestDefenceAnswer a;
        a.m_sMoves = "Kh8-h7";
        a.m_nPlies = 6;
        adjust(a);
        return BestDefenceAnswerText(a);
    };
    EXPECT_EQ(make([](TBestDefenceAnswer& a) { a.m_bOnly = a.m_bRawOnly = true; }), "The only reply: Kh8-h7");
    EXPECT_EQ(make([](TBestDefenceAnswer& a) { a.m_bOnly = a.m_bRawOnly = a.m_bFast = true; }),
              "The only reply that prevents fast mate: Kh8-h7");
    EXPECT_EQ(make([](TBestDefenceAnswer& a) {
                  a.m_bOnly = a.m_bRawOnly = a.m_bOnlyKnownMated = a.m_bFromRegister = true;
              }),
              "The only reply (not a defence against mate) : Kh8-h7 (from register)");
    // The thorough search searched its single reply and found it mated.
    EXPECT_EQ(make([](TBestDefenceAnswer& a) {
                  a.m_bRawOnly = true;
                  a.m_nVerdict = 1;
              }),
              "The only reply (not a defence against mate) : Kh8-h7");
    EXPECT_EQ(make([](TBestDefenceAnswer& a) {
                  a.m_bRawOnly = a.m_bFast = true;
                  a.m_nVerdict = 1;
              }),
              "The only reply that prevents fast mate (not a defence against mate) : Kh8-h7");
    EXPECT_EQ(make([](TBestDefenceAnswer& a) {
                  a.m_nVerdict = 1;
                  a.m_bFromRegister = true;
              }),
              "Not found any defence against mate. The best looks: Kh8-h7 (from register)");
    EXPECT_EQ(make([](TBestDefenceAnswer& a) {
                  a.m_sMoves = "Kh8-h7, a7-a6";
                  a.m_bStopped = true;
              }),
              "Mate in the requested stipulation was refuted with: Kh8-h7, a7-a6 (stopped by user)");
    // The tables' length: within the plies left White mates, beyond them (or 0) Black holds.
    EXPECT_EQ(make([](TBestDefenceAnswer& a) { a.m_nGlobal = 5; }).rfind("Not found any defence", 0), 0u);
    EXPECT_EQ(make([](TBestDefenceAnswer& a) { a.m_nGlobal = 7; }).rfind("Mate in the requested", 0), 0u);
    EXPECT_EQ(make([](TBestDefenceAnswer& a) {
                  a.m_nGlobal = 0;
                  a.m_nVerdict = 1;
              }).rfind("Mate in the requested", 0),
              0u);
    SetLanguageId(0);
    EXPECT_EQ(make([](TBestDefenceAnswer& a) { a.m_bOnly = true; }), "Jedyna odpowiedź: Kh8-h7");
}

TEST(BestDefenceAnswerText, EquivalentMovesWithTheThreatSeparator) {
    ThreadSettingsScope language(1, 1);
    SetLanguageId(1);
    TBestDefenceAnswer a;
    a.m_sMoves = "b";
    a.m_nVerdict = 1;
    a.m_Equivalent = Entries({"b", "c", "d", "e"});
    a.m_nSeparator = 2; // the replies from index 2 on leave White only the threat
    EXPECT_EQ(BestDefenceAnswerText(a),
              "Not found any defence against mate. The best looks: b\nEquivalent moves: c | d, e");
    a.m_nSeparator = 255;
    EXPECT_EQ(BestDefenceAnswerText(a),
              "Not found any defence against mate. The best looks: b\nEquivalent moves: c, d, e");
    // An answer of the tables lists the tables' other replies instead.
    a.m_nGlobal = 0;
    a.m_GlobalList = Entries({"b", "x", "y"});
    EXPECT_EQ(BestDefenceAnswerText(a),
              "Mate in the requested stipulation was refuted with: b\nEquivalent moves: x, y");
    a.m_GlobalList.resize(1);
    EXPECT_EQ(BestDefenceAnswerText(a), "Mate in the requested stipulation was refuted with: b");
}

// ---------------------------------------------------------------- repetition
// White shuffles the king e1-f1-e1 while Black does the same with e8-d8-e8.
TEST(EarlierOccurrence, SameSquaresAndRightsWithinTheSolvingDepth) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/8/8/8/8/8/8/4K2R w K - 0 1", 9);
    TChessboard* node = &root;
    for (const char* move : {"e1f1", "e8d8", "f1e1", "d8e8"})
        node = &f.Play(*node, move);
    // The squares of the root again, but the king's return cost the castling right.
    EXPECT_FALSE(IsRepetitionOfEarlierNode(*node, 9));
    TChessboard* again = node;
    for (const char* move : {"e1f1", "e8d8", "f1e1", "d8e8"})
        again = &f.Play(*again, move);
    // Now the position after the first round recurs, rights and all.
    EXPECT_TRUE(IsRepetitionOfEarlierNode(*again, 9));
    EXPECT_TRUE(IsRepetitionOfEarlierNode(*again, 5));
    // An earlier occurrence above the solving depth (earlier in the played line) is not one.
    EXPECT_FALSE(IsRepetitionOfEarlierNode(*again, 4));
}

// ---------------------------------------------------------------- the analysis
std::vector<TMove> g_vReportedDefences;
void RecordReportedDefence(uint32_t move, const char*, uint32_t, const wchar_t*) {
    g_vReportedDefences.push_back(TMove::FromU32(move));
}

// The top level probes each reply for a quicker mate below it; what the
// probe meets there are no replies of the analysed position and must neither
// be reported nor kept as its defences.
TEST(BestDefenceAnalysis, OnlyRepliesOfTheAnalysedPositionAreRecorded) {
    // loyd:307 after Bb4: ...Ke3 is forced and mated in three moves; the
    // probe of the reply meets Black's escapes from shorter budgets.
    TSearchFixture f;
    f.problem.m_ResultRegister.m_bNoFiles = 1;
    TChessboard& root = f.SetRoot("8/8/8/1N6/8/8/2P1k3/4BRK1 w - - 0 1", 7);
    TChessboard& node = f.Play(root, "e1b4");
    f.problem.m_bUseAnalysedPositions = 1;
    f.problem.m_pfnOnRefutationsFound = &RecordReportedDefence;
    f.data->m_shBestDefenceRootPlies = int16_t(node.m_nPlies);
    g_vReportedDefences.clear();
    EXPECT_EQ((FindDefenceLevel<1, false>(&node)), 1);
    EXPECT_TRUE(g_vReportedDefences.empty()) << TSearchFixture::MoveText(g_vReportedDefences[0]);
    for (const TMove& recorded : f.problem.GetBestDefences())
        EXPECT_TRUE(IsSameMove(recorded, MoveFromUci("e2e3"))) << TSearchFixture::MoveText(recorded);
}

// ---------------------------------------------------------------- the thread
// Published problems, numbered for the collection in the order given.
const char* const kProblems[] = {"loyd:307",   "loyd:379",  "vukcevich:259", "loyd:205",
                                 "dawson:552", "baird:540", "baird:465"};

const PublishedProblem& Published(const std::string& id) {
    static const std::vector<PublishedProblem> rows = ReadPublishedDirectmates();
    for (const PublishedProblem& row : rows)
        if (row.id == id) return row;
    throw std::runtime_error(id + " is not in the published problems");
}

std::string CollectionText() {
    std::string text = "UTF-8\n";
    int number = 1;
    for (const char* id : kProblems) {
        const PublishedProblem& p = Published(id);
        text += std::to_string(number++) + " #" + std::to_string(p.moves) + "\n{\n\tDescription: " + p.id +
                "\n\tFEN: " + p.fen.substr(0, p.fen.find(' ')) + "\n}\n";
    }
    return text;
}

uint32_t ProblemNumber(const std::string& id) {
    for (uint32_t i = 0; i < std::size(kProblems); ++i)
        if (id == kProblems[i]) return i + 1;
    return 0;
}

// Black stops its own analysis from inside the heuristics request of the search.
std::atomic<TChessProblem*> g_pStoppedProblem{nullptr};
int StopFromHeuristicsRequest(TChessboard*, int, TMove*) {
    if (TChessProblem* problem = g_pStoppedProblem.load()) StoreSolvingState(problem, 3, -1);
    return 1;
}

// The menus' refresh runs inside every change of the solving set: it looks
// whether the problem holds its own temporary register whenever it is not
// being solved.
struct RegisterWatch : shell::IMenuView {
    void SetCommandLabel(int, int, const std::string&) override {}
    void SetPopupLabel(int, const std::string&) override {}
    void CheckCommand(int, bool) override {}
    void SetTooltipTitle(int, const std::string&) override {}
    void RefreshMenuState() override {
        TChessProblem* problem = m_pProblem.load();
        if (!problem || IsProblemSolving(int32_t(problem->m_nId), false)) return;
        TMateCounts counts{};
        ++m_nLooks;
        if (!problem->m_TempRegister.GetCounts(m_aMarker, counts)) ++m_nForeign;
    }
    std::atomic<TChessProblem*> m_pProblem{nullptr};
    uint8_t m_aMarker[64] = {};
    std::atomic<int> m_nLooks{0}, m_nForeign{0};
};

struct BestDefenceThread : SolveWindowTest {
    EngineProgressCallback savedProgress = GetEngineProgressCallback();
    void SetUp() override {
        SolveWindowTest::SetUp();
        OpenFolderFile("defence.cp", CollectionText());
        prompt.m_Texts.clear();
        prompt.m_Captions.clear();
    }
    void TearDown() override {
        // The analyses end before the hooks they call go (a test's menu view among them).
        WaitForSolveThreads();
        g_bQuickSearch = 1;
        g_pStoppedProblem = nullptr;
        g_bAskForHeuristicsOnce = 0;
        shell::SetMenuView(nullptr);
        shell::g_bStartupDone = false;
        SetEngineProgressCallback(savedProgress);
        SolveWindowTest::TearDown();
    }
    TChessProblem* Problem(const std::string& id) {
        return shell::OpenCollection().m_mapProblems.at(ProblemNumber(id)).get();
    }
    // Shows the problem and plays White's move on its start board.
    TChessboard& PlayFirstMove(const std::string& id, const TMove& first) {
        shell::GoToProblem(ProblemNumber(id), true, true, true);
        TChessProblem* problem = Problem(id);
        problem->EnsureSearchData();
        TChessboard& start = *problem->GetStartBoard();
        TChessboard& child = ChildOnNextRecord(start);
        TMove move = first;
        if (!MakeWhiteMove(child, move)) throw std::runtime_error("refused first move");
        shell::ShowProblemPosition(&child, false, true);
        return child;
    }
    TChessboard& PlayKey(const std::string& id) {
        return PlayFirstMove(id, MoveFromUci(Published(id).keys.substr(0, 4)));
    }
    // The normal (152) or thorough (153) analysis, to its end.
    void Analyse(bool thorough) {
        shell::DispatchCommand(thorough ? 153 : 152);
        WaitForSolveThreads();
    }
    std::string Status() { return shell::GetStatusText(); }
};

TEST_F(BestDefenceThread, ASingleLegalReplyNeedsNoSearch) {
    // loyd:307 after Bb4: ...Ke3 is forced.
    TChessboard& afterKey = PlayKey("loyd:307");
    TChessProblem* problem = Problem("loyd:307");
    Analyse(false);
    EXPECT_EQ(Status(), "The only reply: Ke2-e3");
    EXPECT_EQ(problem->m_nNodes.load() + problem->m_nNodes2.load(), 0u);
    // The reply was played on the board and the problem left the solving set.
    ASSERT_EQ(shell::GetShownBoard()->m_pPrev, &afterKey);
    EXPECT_EQ(shell::GetShownBoard()->m_LastMove.to, MoveFromUci("e2e3").to);
    EXPECT_FALSE(IsProblemSolving(int32_t(problem->m_nId), false));
    EXPECT_EQ(g_nBestDefenceAnalyses.load(), 0);
    EXPECT_EQ(g_nBusyRunning.load(), 0);
    EXPECT_EQ(problem->m_bUseAnalysedPositions, 0);
    EXPECT_EQ(problem->m_nPliesCopy, problem->m_nPlies);
    EXPECT_TRUE(prompt.m_Texts.empty());
}

TEST_F(BestDefenceThread, TheThoroughSearchTrustsASingleReplyOnlyWithTheRegistersProof) {
    for (bool proven : {false, true}) {
        TChessboard& afterKey = PlayKey("loyd:307");
        TChessProblem* problem = Problem("loyd:307");
        problem->m_TempRegister.Clear(0, true);
        if (proven) {
            problem->m_TempRegister.SetCapacity(
                TemporaryRegisterCapacity(problem->GetStartBoard()->m_nRootPlies), true);
            TChessboard& reply = ChildOnNextRecord(afterKey);
            TMove move = MoveFromUci("e2e3");
            ASSERT_EQ(MakeBlackMove(reply, move, 0), 1);
            problem->m_TempRegister.Add(reply.m_nPlies, reply, true);
        }
        Analyse(true);
        EXPECT_EQ(Status(), "The only reply (not a defence against mate) : Ke2-e3") << proven;
        // Without the proof the reply was searched.
        EXPECT_EQ(problem->m_nNodes.load() + problem->m_nNodes2.load() == 0, proven);
        EXPECT_EQ(shell::GetShownBoard()->m_pPrev, &afterKey);
    }
}

TEST_F(BestDefenceThread, TheOnlyReplyWithoutAFastMateNeedsNoSearch) {
    // vukcevich:259 after Bh4: every reply but ...Ne2 is mated within three moves.
    PlayKey("vukcevich:259");
    TChessProblem* problem = Problem("vukcevich:259");
    Analyse(false);
    EXPECT_EQ(Status(), "The only reply that prevents fast mate: Nc1-e2");
    EXPECT_EQ(problem->m_nNodes2.load(), 0u);
}

TEST_F(BestDefenceThread, AStopWithNothingFoundPlaysNothing) {
    // loyd:379 after Nd5: every reply loses, so no refutation is found before the stop.
    TChessboard& afterKey = PlayKey("loyd:379");
    TChessProblem* problem = Problem("loyd:379");
    g_pStoppedProblem = problem;
    problem->m_pfnOnPreanalysis = &StopFromHeuristicsRequest;
    g_bAskForHeuristicsOnce = 1;
    Analyse(false);
    EXPECT_EQ(Status(), "Analysis stopped by user");
    EXPECT_EQ(shell::GetShownBoard(), &afterKey);
    EXPECT_EQ(problem->m_nControl.load(), 0);
    EXPECT_FALSE(IsProblemSolving(int32_t(problem->m_nId), false));
    EXPECT_EQ(g_nBusyRunning.load(), 0);
    EXPECT_TRUE(prompt.m_Texts.empty());
}

// After a first move that is not a key of a published #3, Black has a reply
// after which White has no mate in two; the analysis must name such a reply
// (the first legal non-key move that gives no check, of three problems).
TEST_F(BestDefenceThread, AWrongFirstMoveIsRefuted) {
    for (const char* id : {"dawson:552", "baird:540", "baird:465"}) {
        const PublishedProblem& published = Published(id);
        const std::set<std::string> keys = SplitUciList(published.keys);
        TSearchFixture scratch;
        TChessboard& start = scratch.SetRoot(published.fen, 5);
        TMove moves[256];
        const int count = GenerateWhiteSearchMoves(start, moves);
        TMove wrong{};
        for (int i = 0; i < count && wrong.from == wrong.to; ++i) {
            if (keys.count(TSearchFixture::MoveText(moves[i]))) continue;
            TChessboard& child = ChildOnNextRecord(start);
            TMove move = moves[i];
            if (MakeWhiteMove(child, move) && child.m_chBlackCheck == -1) wrong = moves[i];
        }
        ASSERT_NE(wrong.from, wrong.to) << id;
        TChessboard& played = PlayFirstMove(id, wrong);
        Analyse(false);
        // Either the search's refutation, or the one reply that a mate in one does not answer.
        const std::string status = Status();
        EXPECT_TRUE(status.rfind("Mate in the requested stipulation was refuted with: ", 0) == 0 ||
                    status.rfind("The only reply that prevents fast mate: ", 0) == 0)
            << id << ": " << status;
        TChessboard* reply = shell::GetShownBoard();
        ASSERT_EQ(reply->m_pPrev, &played) << id;
        TSearchFixture check;
        check.SetRoot(GetFENString(*reply, false), 3);
        EXPECT_TRUE(check.ProvenKeys().empty()) << id << " after " << TSearchFixture::MoveText(wrong) << " "
                                                << TSearchFixture::MoveText(reply->m_LastMove);
    }
}

// loyd:205 after Be5: every reply is mated in two; after ...Kc5 and ...Kd5
// the threat Qd4 is White's only key, so those come last, after the bar.
TEST_F(BestDefenceThread, TheShortRefinementListsTheEquivalentReplies) {
    TChessboard& afterKey = PlayKey("loyd:205");
    Analyse(false);
    const std::string status = Status();
    EXPECT_EQ(status.rfind("Not found any defence against mate. The best looks: Kc4-", 0), 0u) << status;
    const std::string tail = " | Kc4-c5, Kc4-d5";
    ASSERT_GE(status.size(), tail.size());
    EXPECT_EQ(status.substr(status.size() - tail.size()), tail) << status;
    const TMove played = shell::GetShownBoard()->m_LastMove;
    EXPECT_EQ(shell::GetShownBoard()->m_pPrev, &afterKey);
    EXPECT_TRUE(IsSameMove(played, MoveFromUci("c4d3")) || IsSameMove(played, MoveFromUci("c4b4")))
        << TSearchFixture::MoveText(played);
}

TEST_F(BestDefenceThread, TheProblemHasItsOwnRegisterWheneverItIsNotBeingSolved) {
    TChessboard& afterKey = PlayKey("dawson:552");
    TChessProblem* problem = Problem("dawson:552");
    problem->m_TempRegister.SetCapacity(TemporaryRegisterCapacity(problem->GetStartBoard()->m_nRootPlies),
                                        true);
    RegisterWatch watch;
    std::copy(afterKey.m_aBoard, afterKey.m_aBoard + 64, watch.m_aMarker);
    problem->m_TempRegister.Add(9, afterKey.m_aBoard, true);
    watch.m_pProblem = problem;
    shell::SetMenuView(&watch);
    shell::g_bStartupDone = true;
    Analyse(false);
    watch.m_pProblem = nullptr;
    EXPECT_GT(watch.m_nLooks.load(), 0);
    EXPECT_EQ(watch.m_nForeign.load(), 0);
    // The analysis searched on a register of its own: the problem's keeps its entry.
    TMateCounts counts{};
    EXPECT_TRUE(problem->m_TempRegister.GetCounts(watch.m_aMarker, counts));
    EXPECT_EQ(Status().rfind("Not found any defence against mate. The best looks: ", 0), 0u) << Status();
}

// The reply is played only on the position analysed: when the user has
// taken the key back and played another first move while the reply is being
// played out, the new position stands on the same node of the stack, and the
// reply found for the old one is not played on it.
TEST_F(BestDefenceThread, TheReplyIsPlayedOnlyOnThePositionAnalysed) {
    // loyd:307 after Bb4: ...Ke3 is forced; another first move of White
    // after which ...Ke3 is legal too.
    const PublishedProblem& published = Published("loyd:307");
    const TMove key = MoveFromUci(published.keys.substr(0, 4));
    const TMove reply = MoveFromUci("e2e3");
    TMove other{};
    {
        TSearchFixture scratch;
        TChessboard& start = scratch.SetRoot(published.fen, 3);
        TMove moves[256];
        const int count = GenerateWhiteSearchMoves(start, moves);
        for (int i = 0; i < count && other.from == other.to; ++i) {
            if (IsSameMove(moves[i], key)) continue;
            TChessboard& child = ChildOnNextRecord(start);
            TMove move = moves[i];
            if (!MakeWhiteMove(child, move)) continue;
            TChessboard& answer = ChildOnNextRecord(child);
            TMove black = reply;
            if (MakeBlackMove(answer, black, 0) == 1) other = moves[i];
        }
    }
    ASSERT_NE(other.from, other.to);
    TChessboard& afterKey = PlayKey("loyd:307");
    TChessboard& start = *Problem("loyd:307")->GetStartBoard();
    g_nKeyAnimationDelayMs = 200;
    shell::DispatchCommand(152);
    const auto begin = std::chrono::steady_clock::now();
    while (g_nHighlightFrom.load() != reply.from &&
           std::chrono::steady_clock::now() - begin < std::chrono::seconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(g_nHighlightFrom.load(), reply.from);
    shell::ShowProblemPosition(&start, false, true);
    TChessboard& again = ChildOnNextRecord(start);
    TMove move = other;
    ASSERT_TRUE(MakeWhiteMove(again, move));
    ASSERT_EQ(&again, &afterKey); // the same node, another position
    shell::ShowProblemPosition(&again, false, true);
    WaitForSolveThreads();
    g_nKeyAnimationDelayMs = 1;
    EXPECT_EQ(shell::GetShownBoard(), &again);
    EXPECT_EQ(Status(), "The only reply: Ke2-e3");
    EXPECT_EQ(g_bBoardLock.load(), 0);
    EXPECT_EQ(g_nAnimationCounter.load(), 0);
}

// The played-position search and the best-defence analysis take one gate: a
// played-position search that holds it never sees the analysis at work.
TEST_F(BestDefenceThread, NeverSearchesTogetherWithAPlayedPositionSolve) {
    TChessboard& afterKey = PlayKey("dawson:552");
    TChessProblem* problem = Problem("dawson:552");
    std::atomic<bool> done{false};
    std::atomic<int> turns{0}, overlaps{0};
    std::thread played([&] {
        while (!done.load()) {
            {
                TPlayedSearchTurn turn(TPlayedSearchKind::PlayedPosition);
                if (problem->m_bUseAnalysedPositions != 0) ++overlaps;
                ++turns;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    for (int run = 0; run < 12; ++run) {
        shell::ShowProblemPosition(&afterKey, false, true);
        Analyse(false);
        EXPECT_EQ(shell::GetShownBoard()->m_pPrev, &afterKey) << run;
    }
    done = true;
    played.join();
    EXPECT_GT(turns.load(), 0);
    EXPECT_EQ(overlaps.load(), 0);
}

// White mates at once in the position (White to move), by the plain search
// without the endgame tables.
bool PlainMateInOne(const TChessboard& position) {
    TSearchFixture plain;
    TChessboard& root = plain.SetRoot(GetFENString(position, false), 1);
    root.m_nFlags112 &= uint16_t(~F112_GLOBAL_REGISTER);
    return !plain.ProvenKeys().empty();
}

// King and queen against king, a mate in two: the endgame tables answer the
// analysis of every first move without a search. After a key of the plain
// search (two replies or more, each met by a mate at once) every reply loses;
// after a first move that two replies or more escape from the mate at once,
// such a reply refutes, and the thorough analysis names another as equivalent.
TEST_F(BestDefenceThread, TheEndgameTablesAnswerWithoutASearch) {
    TRegisterFolder folder;
    {
        TSearchFixture run;
        run.SetRoot("4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 3);
        ASSERT_EQ(GenerateGlobalRegister(run.problem, nullptr, 2), 1);
        UnloadRegisterParts(false);
    }
    prompt.m_Texts.clear(); // the generator's question
    const char* fen = "8/8/8/8/8/8/3KQ3/1k6 w - - 0 1";
    OpenFolderFile("tables.cp", "UTF-8\n\n\n1 #2\n{\n\tFEN: 8/8/8/8/8/8/3KQ3/1k6\n}\n");
    // The first moves of each kind, with the number of replies that escape the mate at once.
    TMove key{}, wrong{};
    int escapes = 0;
    {
        TSearchFixture scratch;
        TChessboard& start = scratch.SetRoot(fen, 3);
        TMove moves[256];
        const int count = GenerateWhiteSearchMoves(start, moves);
        for (int i = 0; i < count; ++i) {
            TChessboard& child = ChildOnNextRecord(start);
            TMove move = moves[i];
            if (!MakeWhiteMove(child, move) || child.m_chBlackCheck != -1) continue;
            TMove replies[256];
            const int n = GenerateLegalBlackMoves(child, replies);
            int free = 0;
            for (int r = 0; r < n; ++r) {
                TChessboard& after = ChildOnNextRecord(child);
                TMove reply = replies[r];
                if (MakeBlackMove(after, reply, 0) == 1 && !PlainMateInOne(after)) ++free;
            }
            if (n >= 2 && free == 0 && key.from == key.to) key = moves[i];
            if (free >= 2 && wrong.from == wrong.to) {
                wrong = moves[i];
                escapes = free;
            }
        }
    }
    ASSERT_NE(key.from, key.to);
    ASSERT_NE(wrong.from, wrong.to);
    for (bool thorough : {false, true})
        for (bool isKey : {true, false}) {
            SCOPED_TRACE(std::string(isKey ? "key " : "wrong ") +
                         TSearchFixture::MoveText(isKey ? key : wrong) + (thorough ? ", thorough" : ""));
            shell::GoToProblem(1, true, true, true);
            TChessProblem* problem = shell::CurrentProblem();
            ASSERT_NE(problem, nullptr);
            problem->EnsureSearchData();
            TChessboard& child = ChildOnNextRecord(*problem->GetStartBoard());
            TMove move = isKey ? key : wrong;
            ASSERT_TRUE(MakeWhiteMove(child, move));
            shell::ShowProblemPosition(&child, false, true);
            Analyse(thorough);
            const std::string status = Status();
            const char* head = isKey ? "Not found any defence against mate. The best looks: "
                                     : "Mate in the requested stipulation was refuted with: ";
            EXPECT_EQ(status.rfind(head, 0), 0u) << status;
            const bool equivalents = status.find("\nEquivalent moves: ") != std::string::npos;
            EXPECT_EQ(equivalents, thorough && !isKey && escapes >= 2) << status;
            EXPECT_EQ(problem->m_nNodes.load() + problem->m_nNodes2.load(), 0u);
            TChessboard* reply = shell::GetShownBoard();
            ASSERT_EQ(reply->m_pPrev, &child);
            EXPECT_EQ(PlainMateInOne(*reply), isKey) << TSearchFixture::MoveText(reply->m_LastMove);
            EXPECT_TRUE(prompt.m_Texts.empty()) << prompt.m_Texts[0];
        }
    UnloadRegisterParts(false);
}

} // namespace app_solve_played_best_defence_test
