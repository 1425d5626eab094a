// The forced-mate level with the moves log on: which lines a log-on member
// writes (short budgets, empty and all-failed move lists, checks only in
// mode 0), the cut reason it leaves, the heuristics of its quicker-mate
// lookups, the lookups and the queen-capture try of modes 7-9, and that the
// log-on and log-off twins answer alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "forcedmate/level/forced_mate_level.h"
#include "forcedmate/level/level_steps.h"
#include "services/moves_log.h"
#include "support/log_folder.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"
#include "support/temp_dir.h"

namespace forcedmate_level_logged_level_test {

namespace {

using namespace ffm_keys;
using LevelFn = int8_t (*)(TChessboard*, uint16_t);

// 1.Rh8# at once.
constexpr const char* kMateInOneFen = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
// 1.Kb6 Kb8 2.Rh8#: a quiet first move; no mate in one.
constexpr const char* kQuietTwoFen = "k7/8/2K5/8/8/8/8/7R w - - 0 1";
// White has no check at all (and no quick mate).
constexpr const char* kNoCheckFen = "k7/8/8/8/8/8/P7/7K w - - 0 1";
// The rook ladder: 1.Ra6+ K~7 2.Rb7+ K~8 3.Ra8#, all checks; no mate in two.
constexpr const char* kLadderFen = "8/8/6k1/1R6/8/8/8/R6K w - - 0 1";

// A search whose moves log goes to a folder of its own; the thread's file is
// open before the level runs, so that a result line alone is written too.
struct LoggedSearch {
    TempDir dir;
    TSearchFixture f;
    LoggedSearch() {
        SetMovesLogDirectory(dir.Path());
        f.problem.m_nId = 57;
    }
    ~LoggedSearch() { SetMovesLogDirectory(TestLogFolder()); }
    TChessboard& Node(const char* fen, uint16_t plies, uint16_t rootPlies) {
        TChessboard& node = f.SetRoot(fen, plies);
        node.m_nRootPlies = rootPlies;
        MovesLogger(*f.data);
        return node;
    }
    // The lines written after the file's opening line of dashes, tabs removed.
    std::vector<std::string> Lines() {
        if (f.data->m_pMovesLog) std::fflush(f.data->m_pMovesLog);
        const std::string text = ReadWholeFile(dir.File("MovesLogger_problem57_thread0.log"));
        std::vector<std::string> lines;
        size_t at = text.find('\n');
        while (at != std::string::npos && at + 1 < text.size()) {
            const size_t end = text.find('\n', at + 1);
            std::string line = text.substr(at + 1, end - at - 1);
            line.erase(0, line.find_first_not_of('\t'));
            lines.push_back(line);
            at = end;
        }
        return lines;
    }
};

bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(LoggedForcedMateLevel, AShortBudgetWritesItsResultAlone) {
    struct Case {
        const char* fen;
        uint16_t plies, n;
        int8_t result;
        const char* line; // the one line's ending
    } cases[] = {
        {kMateInOneFen, 3, 32766, 1, "mate"},
        {kNoCheckFen, 3, 32766, 0, "no mate"},
        // The budget, not the position, ends the search.
        {kNoCheckFen, 9, 2, 0, "end of FindForcedMate depth"},
        {kQuietTwoFen, 5, 1, 0, "end of FindForcedMate depth"},
        {kQuietTwoFen, 9, 2, 1, "mate"},
    };
    for (const Case& c : cases) {
        LoggedSearch s;
        TChessboard& node = s.Node(c.fen, c.plies, 11);
        EXPECT_EQ((FindForcedMateLevel<Logged(3, -1, 9)>(&node, c.n)), c.result) << c.fen << " n " << c.n;
        const std::vector<std::string> lines = s.Lines();
        ASSERT_EQ(lines.size(), 1u) << c.fen << " n " << c.n;
        EXPECT_TRUE(EndsWith(lines[0], std::string(c.line))) << lines[0];
        EXPECT_EQ(lines[0].find("no mate") != std::string::npos, std::string(c.line) == "no mate")
            << lines[0];
    }
}

TEST(LoggedForcedMateLevel, AnEmptyCandidateListIsDoubtfulForTheForcedMateHeuristic) {
    constexpr int32_t kEarlier = 0x4000;
    struct Case {
        LevelFn level;
        bool logged, handedOver;
        int32_t reason; // the cut reason afterwards
    } cases[] = {
        {&FindForcedMateLevel<Logged(0, -1, 9)>, true, false, int32_t(SH_FINDFORCEDMATE)},
        {&FindForcedMateLevel<Logged(0, 1, 9)>, true, false, int32_t(SH_FINDFORCEDMATE)},
        {&FindForcedMateLevel<Key(0, -1, 9)>, false, false, kEarlier},
        {&FindForcedMateLevel<Key(0, 1, 9)>, false, false, kEarlier},
        // A thread's empty share was not generated: the reason stays.
        {&FindForcedMateLevel<Logged(0, -1, 9)>, true, true, kEarlier},
    };
    for (const Case& c : cases) {
        LoggedSearch s;
        TChessboard& node = s.Node(kNoCheckFen, 5, 11);
        s.f.data->m_nDoubtfulReason = kEarlier;
        TMove none[1] = {};
        if (c.handedOver) {
            s.f.data->m_nHandOverFlag = 2;
            s.f.data->m_nHandOverCount = 0;
            s.f.data->m_pHandOverMoves = none;
        }
        EXPECT_EQ(c.level(&node, 32766), 0);
        EXPECT_EQ(s.f.data->m_nDoubtfulReason, c.reason) << c.logged << c.handedOver;
        const std::vector<std::string> lines = s.Lines();
        if (!c.logged) {
            EXPECT_TRUE(lines.empty());
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("doubtful"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[0].find("(SH_FINDFORCEDMATE)") != std::string::npos, !c.handedOver) << lines[0];
    }
}

TEST(LoggedForcedMateLevel, ModeZeroPassesOverAQueenCaptureWithoutCheck) {
    // Two white queens, no check anywhere; Qb1xe1 takes the black queen
    // without check, so the list holds it and mode 0 plays none of it.
    constexpr const char* kFen = "6bk/6pp/8/8/8/3K4/PPP5/QQ2q3 w - - 0 1";
    {
        TSearchFixture g;
        g.SetRoot(kFen, 5);
        ASSERT_EQ(Attack(g.root), 0) << "no mate that a quicker-mate lookup could find";
    }
    for (const LevelFn level :
         {&FindForcedMateLevel<Logged(0, -1, 9)>, &FindForcedMateLevel<Logged(0, 0, 9)>}) {
        LoggedSearch s;
        TChessboard& node = s.Node(kFen, 5, 11);
        s.f.data->m_nDoubtfulReason = int32_t(SH_SAVEQUEENROOK);
        EXPECT_EQ(level(&node, 32766), 0);
        // The capture is listed: an empty list would name the forced-mate heuristic.
        EXPECT_EQ(s.f.data->m_nDoubtfulReason, int32_t(SH_SAVEQUEENROOK));
        const std::vector<std::string> lines = s.Lines();
        ASSERT_EQ(lines.size(), 1u) << "no move line, the doubtful line alone";
        EXPECT_NE(lines[0].find("doubtful"), std::string::npos) << lines[0];
    }
}

TEST(LoggedForcedMateLevel, MovesRepliesAndTheMateComeInTheirOrder) {
    // The ladder searched in mode 2 (checks): 1.Ra6+ and each reply get their
    // lines; the level ends on a mate line on White's first move.
    LoggedSearch s;
    TChessboard& node = s.Node(kLadderFen, 5, 5);
    s.f.data->m_nFFMMode = 2;
    // n 3 keeps the quicker-mate lookup at depth 3, below the mate.
    EXPECT_EQ((FindForcedMateLevel<Logged(2, 1, 9)>(&node, 3)), 1);
    const std::vector<std::string> lines = s.Lines();
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].rfind("1.", 0), 0u) << lines[0];
    EXPECT_EQ(lines[1].rfind("1 ... ", 0), 0u) << lines[1];
    EXPECT_EQ(lines.back(), "1.mate");
    // The mating move's line, then each reply's line with the reply's mate
    // (the level below answers at its short budget).
    size_t w = lines.size() - 2;
    while (w > 0 && lines[w].rfind("1.", 0) != 0)
        --w;
    ASSERT_EQ(lines[w].rfind("1.", 0), 0u);
    const size_t replies = lines.size() - 2 - w;
    ASSERT_TRUE(replies > 0 && replies % 2 == 0) << replies;
    for (size_t i = w + 1; i + 1 < lines.size(); i += 2) {
        EXPECT_EQ(lines[i].rfind("1 ... ", 0), 0u) << lines[i];
        EXPECT_EQ(lines[i + 1], "1 ...mate");
    }
}

TEST(LoggedForcedMateLevel, AStopEndsTheLevelWithoutAResultLine) {
    LoggedSearch s;
    TChessboard& node = s.Node(kLadderFen, 5, 5);
    s.f.data->m_nFFMMode = 2;
    s.f.problem.m_shControlThreadNo = -1;
    s.f.problem.m_nControl = 3;
    EXPECT_EQ((FindForcedMateLevel<Logged(2, 1, 9)>(&node, 3)), 0);
    s.f.problem.m_nControl = 0;
    EXPECT_TRUE(s.Lines().empty());
}

TEST(LoggedForcedMateLevel, PartialVerificationRelaxesTheEdgeRuleForQueenAndBishop) {
    // SH_KEEPKINGONTHEEDGE strict, White with queen and bishop.
    constexpr const char* kFen = "7k/8/8/8/8/8/8/KQB5 w - - 0 1";
    constexpr uint32_t kWord = SH_FINDFORCEDMATE | SH_KEEPKINGONTHEEDGE;
    struct Case {
        int8_t verify;
        uint32_t word; // the word of the quicker-mate lookups
        uint8_t strict;
    } cases[] = {
        {-1, SH_ASSERTBLACKKINGSURROUNDED, 0},
        {0, 0, 1},
        {1, SH_KEEPKINGONTHEEDGE, 1},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(kFen, 9, 1, kWord);
        f.data->m_bEdgeStrict = 1;
        findmate::RecomputeSubproblemKey(node);
        {
            findmate::THeuristicsRestore restore(node);
            ffm_level::RelaxForQuickerMateLookups(node, c.verify);
            EXPECT_EQ(node.m_nHeuristics, c.word) << int(c.verify);
            EXPECT_EQ(f.data->m_bEdgeStrict, c.strict) << int(c.verify);
            if (c.verify == 0) EXPECT_EQ(node.m_nSubproblemKey, 0u);
        }
        EXPECT_EQ(node.m_nHeuristics, kWord);
        EXPECT_EQ(f.data->m_bEdgeStrict, 1);
    }
    // The members put word, key and strict flag back after their lookups.
    for (const LevelFn level : {&FindForcedMateLevel<Logged(3, -1, 9)>, &FindForcedMateLevel<Key(3, -1, 9)>,
                                &FindForcedMateLevel<Logged(3, 0, 9)>}) {
        LoggedSearch s;
        TChessboard& node = s.Node(kFen, 5, 11);
        node.m_nHeuristics = kWord;
        s.f.data->m_bEdgeStrict = 1;
        findmate::RecomputeSubproblemKey(node);
        const uint32_t key = node.m_nSubproblemKey;
        level(&node, 32766);
        EXPECT_EQ(node.m_nHeuristics, kWord);
        EXPECT_EQ(node.m_nSubproblemKey, key);
        EXPECT_EQ(s.f.data->m_bEdgeStrict, 1);
    }
}

TEST(LoggedForcedMateLevel, DepthElevenLookupsProveTheSmallerOfPliesAndEleven) {
    struct Case {
        uint16_t plies, budget, proven;
    } cases[] = {
        {9, 17, 9},   // the depth-11 lookup; 9 plies are proven
        {13, 17, 11}, // the depth-11 lookup
        {13, 15, 11}, // by depth: the smallest of budget - 2, plies and 11
        {21, 7, 5},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(kLadderFen, c.plies);
        uint16_t proven = 0;
        EXPECT_TRUE(ffm_level::LookForQuickerMateOfDepth(node, c.budget, 11, false, proven));
        EXPECT_EQ(proven, c.proven) << c.plies << " plies, budget " << c.budget;
    }
    // A member of modes 7-9 stores the lookup's mate within that bound (a
    // mate in one, which the lookup's own search does not store).
    for (const Case& c : cases) {
        if (c.budget < 17) continue;
        for (const LevelFn level :
             {&FindForcedMateLevel<Key(7, 1, 11)>, &FindForcedMateLevel<Logged(9, -1, 11)>}) {
            TSearchFixture f;
            TChessboard& node = f.SetRoot(kMateInOneFen, c.plies);
            node.m_nRootPlies = 15;
            EXPECT_EQ(level(&node, uint16_t((c.budget + 1) / 2)), 1);
            EXPECT_EQ(f.RegisterAnswer(node, c.proven), REG_MATE) << c.plies;
            EXPECT_NE(f.RegisterAnswer(node, uint16_t(c.proven - 2)), REG_MATE) << c.plies;
        }
    }
}

TEST(LoggedForcedMateLevel, AReplyThePlainSearchMatesCountsAndTheReplyLoopGoesOn) {
    // 1.Rxh1+ takes Black's queen; the child (n = 2) sees mates in two only:
    // Kg8 is mated so, Kg7 needs four more moves and is searched again by the
    // plain search, which mates it. The replies after a rescued one are still
    // searched, and only then the move mates.
    constexpr const char* kRescued = "7k/8/8/6K1/8/8/8/N1R4q w - - 0 1";
    // 1.Rxg1+ Kf7 escapes: whatever the plain search mates, the move fails.
    constexpr const char* kEscape = "6k1/8/8/5K2/8/8/8/N1R3q1 w - - 0 1";
    for (const LevelFn level :
         {&FindForcedMateLevel<Key(0, -1, 9)>, &FindForcedMateLevel<Logged(0, -1, 9)>}) {
        for (const auto& [fen, mate] : {std::pair{kRescued, 1}, std::pair{kEscape, 0}}) {
            LoggedSearch s;
            TChessboard& node = s.Node(fen, 9, 9);
            EXPECT_EQ(level(&node, 3), mate) << fen;
        }
    }
    LoggedSearch s;
    TChessboard& node = s.Node(kRescued, 9, 9);
    ASSERT_EQ((FindForcedMateLevel<Logged(0, -1, 9)>(&node, 3)), 1);
    const std::vector<std::string> lines = s.Lines();
    auto find = [&](const std::string& head, size_t from) {
        for (size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind(head, 0) == 0) return i;
        return lines.size();
    };
    const size_t capture = find("1.Rc1:h1", 0);
    const size_t rescued = find("1 ... Kh8-g7", capture);
    ASSERT_LT(rescued, lines.size());
    EXPECT_EQ(lines[rescued + 1], "1 ...end of FindForcedMate depth") << "the child does not mate it";
    EXPECT_EQ(find("2.", rescued), rescued + 2) << "the plain search's lines follow";
    const size_t next = find("1 ... Kh8-g8", rescued);
    ASSERT_LT(next, lines.size()) << "the reply after the rescued one is searched";
    EXPECT_EQ(lines[next - 1], "1 ...mate") << "the plain search mated the rescued reply";
    EXPECT_EQ(lines.back(), "1.mate");
}

// The node after a line from the root.
struct QueenTaken {
    LoggedSearch s;
    TChessboard* node = nullptr;
    QueenTaken(const char* fen, const char* line, uint16_t rootPlies, bool fallback) {
        TChessboard& root = s.Node(fen, rootPlies, rootPlies);
        node = &root;
        for (size_t at = 0; at < std::string(line).size();) {
            const std::string text(line);
            const size_t end = text.find(' ', at);
            node = &s.f.Play(*node, text.substr(at, end == std::string::npos ? std::string::npos : end - at));
            at = end == std::string::npos ? text.size() : end + 1;
        }
        s.f.data->m_bHeuristicFallback = fallback ? 1 : 0;
    }
};

TEST(LoggedForcedMateLevel, TheQueenCaptureTryAppliesToAQueenOfTheRootOnly) {
    struct Case {
        const char* fen;
        const char* line;
        bool fallback, applies;
    } cases[] = {
        {"8/7k/8/1R6/8/q7/8/R6K w - - 0 1", "a1a3 h7g6", true, true},
        {"8/7k/8/1R6/8/q7/8/R6K w - - 0 1", "a1a3 h7g6", false, false},
        // A queen that a black pawn became, taken with three plies played.
        {"8/7k/8/1R6/8/8/1p6/R6K b - - 0 1", "b2b1q a1b1 h7g6", true, false},
        // A queen of the root, taken with three plies played.
        {"8/7k/8/1R6/8/q7/8/R6K b - - 0 1", "h7g7 a1a3 g7g6", true, true},
        // A rook taken is no queen.
        {"8/7k/8/1R6/8/r7/8/R6K w - - 0 1", "a1a3 h7g6", true, false},
    };
    for (const Case& c : cases) {
        QueenTaken q(c.fen, c.line, 9, c.fallback);
        EXPECT_EQ(ffm_level::QueenCaptureFallbackApplies(*q.node), c.applies) << c.fen << " " << c.line;
    }
}

TEST(LoggedForcedMateLevel, ASuccessfulQueenCaptureTryWritesNoLine) {
    // After 1.Rxa3 Kg6 the ladder mates in three by checks. With n 3 the
    // member's own lookup looks three plies deep only; the mode-2 level of the
    // try finds the mate. Without the try the member searches on its own and
    // writes its lines.
    {
        TSearchFixture g;
        g.SetRoot("8/8/6k1/1R6/8/R7/8/7K w - - 0 1", 3);
        ASSERT_EQ(Attack(g.root), 0) << "no mate in two";
    }
    for (const bool fallback : {true, false}) {
        QueenTaken q("8/7k/8/1R6/8/q7/8/R6K w - - 0 1", "a1a3 h7g6", 7, fallback);
        q.s.f.data->m_nFFMMode = 7;
        const int8_t r = FindForcedMateLevel<Logged(7, 1, 11)>(q.node, 3);
        if (fallback) {
            EXPECT_EQ(r, 1);
            EXPECT_TRUE(q.s.Lines().empty());
        } else {
            EXPECT_FALSE(q.s.Lines().empty());
        }
    }
}

// The log-on and log-off twins of every root mode and verification give the
// same answers on published problems.
template <FfmKey K> struct Twins {
    static constexpr FfmKey kLogged{K.mode, K.verify, true, K.useTempRegister, K.limitDepthAfterQueenMove,
                                    K.depth};
    static constexpr LevelFn off = &FindForcedMateLevel<K>;
    static constexpr LevelFn on = &FindForcedMateLevel<kLogged>;
};
struct TwinPair {
    FfmKey key;
    LevelFn off, on;
};
#define FFM_TWIN(key) TwinPair{key, Twins<key>::off, Twins<key>::on},
const TwinPair kTwins[] = {BRENVOLT_FFM_ROOT_MODES(FFM_TWIN, ffm_keys::Key, 1) BRENVOLT_FFM_ROOT_MODES(
    FFM_TWIN, ffm_keys::Key, 0) BRENVOLT_FFM_ROOT_MODES(FFM_TWIN, ffm_keys::Key, -1)};
#undef FFM_TWIN

TEST(LoggedForcedMateLevel, LoggedAndUnloggedTwinsAgree) {
    TempDir dir;
    SetMovesLogDirectory(dir.Path());
    int mates = 0, runs = 0;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        // Five plies: below the short budgets, where every course of the level runs.
        if (p.moves > 2) continue;
        const uint16_t plies = 5;
        for (const TwinPair& t : kTwins) {
            int8_t results[2];
            for (int logged = 0; logged < 2; ++logged) {
                TSearchFixture f;
                f.SetRoot(p.fen, plies, 1, SH_FINDFORCEDMATE);
                f.data->m_nFFMMode = t.key.mode;
                f.data->m_nVerifyHeuristics = t.key.verify;
                findmate::RecomputeSubproblemKey(*f.root);
                results[logged] = (logged ? t.on : t.off)(f.root, 32766);
            }
            ++runs;
            mates += results[0];
            EXPECT_EQ(results[1], results[0])
                << p.id << " mode " << int(t.key.mode) << " verify " << int(t.key.verify);
        }
    }
    SetMovesLogDirectory(TestLogFolder());
    EXPECT_GT(runs, 0);
    EXPECT_GT(mates, 0);
}

} // namespace

} // namespace forcedmate_level_logged_level_test
