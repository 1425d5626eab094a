// The choice of White's forced-mate list: no list outside the modes, the
// move kinds, the member rule, the mode-0 candidates and the candidate test
// of every mode against its list.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "registers/temporary_register.h"
#include "search/findmate/short_probe_levels.h"
#include "search/forced_mate_lists/candidates.h"
#include "search/forced_mate_lists/mode_lists.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace search_forced_mate_lists_mode_dispatch_test {

namespace {

std::set<std::string> Texts(const TMove* moves, int n) {
    std::set<std::string> out;
    for (int i = 0; i < n; ++i)
        out.insert(TSearchFixture::MoveText(moves[i]));
    return out;
}

// White has checks, quiet threats and captures here.
constexpr const char* kBusy = "2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1";

TEST(ForcedMateDispatch, NoModeNoMoves) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot(kBusy, 9);
    TMove moves[256];
    for (const uint8_t mode : {uint8_t(255), uint8_t(10)}) {
        fx.data->m_nFFMMode = mode;
        EXPECT_EQ(GenerateFFMMovesOfCurrentMode(root, moves, 0), 0) << int(mode);
        EXPECT_EQ(DispatchForcedMateCandidates(root, moves, 0), 0) << int(mode);
    }
    fx.data->m_nFFMMode = 0;
    EXPECT_GT(GenerateFFMMovesOfCurrentMode(root, moves, 0), 0);
    EXPECT_GT(DispatchForcedMateCandidates(root, moves, 0), 0);
}

TEST(ForcedMateDispatch, KindsAboveNine) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot(kBusy, 3);
    TMove a[256], b[256];
    for (const uint8_t kind : {uint8_t(10), uint8_t(11), uint8_t(12)}) {
        const int n9 = GenerateMovesOfKind(root, 9, a, 0);
        const int nk = GenerateMovesOfKind(root, kind, b, 0);
        EXPECT_EQ(Texts(a, n9), Texts(b, nk)) << int(kind);
        const int f9 = GenerateFFMAttackerMoves(root, 9, a, 0);
        const int fk = GenerateFFMAttackerMoves(root, kind, b, 0);
        EXPECT_EQ(Texts(a, f9), Texts(b, fk)) << int(kind);
    }
    EXPECT_GT(GenerateMovesOfKind(root, 12, a, 0), 0);
    EXPECT_EQ(GenerateMovesOfKind(root, 13, a, 0), 0);
    EXPECT_EQ(GenerateFFMAttackerMoves(root, 13, a, 0), 0);
    EXPECT_EQ(GenerateFFMAttackerMoves(root, 255, a, 0), 0);
}

TEST(ForcedMateDispatch, MemberRule) {
    struct Case {
        int8_t verify;
        uint8_t custom, preliminary;
        bool first;
    };
    const Case cases[] = {
        {-1, 0, 0, false}, {-1, 0, 1, false}, {0, 1, 0, true}, {1, 0, 0, true}, {0, 0, 0, false}, {1, 0, 1, true},
    };
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot(kBusy, 9);
    fx.data->m_nFFMMode = 3;
    TMove a[256], b[256];
    for (const Case& c : cases) {
        fx.data->m_nVerifyHeuristics = c.verify;
        fx.data->m_bFFMCustom = c.custom;
        fx.data->m_bFFMPreliminary = c.preliminary;
        EXPECT_EQ(UsesFirstMembers(root), c.first) << int(c.verify) << int(c.custom) << int(c.preliminary);
        const int n = GenerateFFMMovesOfCurrentMode(root, a, 0);
        const int m = c.first ? GenerateFFMAttackerMoves(root, 3, b, 0) : GenerateMovesOfKind(root, 3, b, 0);
        EXPECT_EQ(Texts(a, n), Texts(b, m));
    }
}

// The candidate test of a mode asks whether its list has a move: it answers
// 0 exactly where the list is empty, and its moves are moves of that list.
// The positions: those after a first move and a reply in published problems;
// every mode, both members, with and without the knight-cycle flag.
TEST(ForcedMateCandidates, NoneExactlyWhereTheListIsEmpty) {
    int positions = 0, empty = 0, problems = 0;
    auto compare = [&](TChessboard& node, TSearchData& data, const std::string& where) {
        ++positions;
        for (uint8_t mode = 0; mode <= 9; ++mode) {
            for (const int8_t verify : {int8_t(1), int8_t(0)}) {
                for (const uint8_t flag : {uint8_t(0), uint8_t(1)}) {
                    SCOPED_TRACE(where + " mode " + std::to_string(mode) + " verify " + std::to_string(verify) +
                                 " flag " + std::to_string(flag));
                    data.m_nFFMMode = mode;
                    data.m_nVerifyHeuristics = verify;
                    TMove list[256], candidates[256];
                    const int n = GenerateFFMMovesOfCurrentMode(node, list, flag);
                    const int c = DispatchForcedMateCandidates(node, candidates, flag);
                    EXPECT_EQ(c == 0, n == 0);
                    const std::set<std::string> listed = Texts(list, n);
                    for (const std::string& m : Texts(candidates, c))
                        EXPECT_EQ(listed.count(m), 1u) << m;
                    empty += n == 0;
                }
            }
        }
    };
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (p.moves < 2 || p.moves > 3 || problems >= 12) continue;
        ++problems;
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot(p.fen, 5);
        fx.data->m_bFFMAddCapturesNearBlackKing = 1;
        TMove first[256];
        const int nf = GenerateAllWhiteMoves(root, first);
        for (int i = 0; i < nf && i < 6; ++i) {
            TChessboard& afterWhite = ChildOnNextRecord(root);
            TMove m = first[i];
            if (!MakeWhiteMove(afterWhite, m)) continue;
            TMove replies[256];
            const int nr = GenerateBlackReplies(afterWhite, replies);
            for (int j = 0; j < nr && j < 3; ++j) {
                TChessboard& afterReply = ChildOnNextRecord(afterWhite);
                if (MakeBlackMove(afterReply, replies[j], 0) <= 0) continue;
                compare(afterReply, *fx.data,
                        p.id + " " + TSearchFixture::MoveText(first[i]) + " " + TSearchFixture::MoveText(replies[j]));
            }
        }
    }
    // Both answers occur: some lists are empty there.
    EXPECT_GT(positions, 100);
    EXPECT_GT(empty, 0);
}

TEST(ForcedMateDispatch, ModeZeroWithoutChecks) {
    // The queen on a2 has no check (a3 and c4 block, b2 is White's own), nor
    // have the king and the pawn.
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("7k/8/8/8/2p5/p7/QP6/K7 w - - 0 1", 9);
    fx.data->m_nFFMMode = 0;
    TMove moves[256];
    EXPECT_EQ(DispatchForcedMateCandidates(root, moves, 0), 0);
    EXPECT_EQ(GenerateFFMMovesOfCurrentMode(root, moves, 0), 0);
}

} // namespace

namespace {

// With the forced-mate run on, every threat mode may miss keys but never
// proves a first move that is not a published key.
TEST(ForcedMateDispatch, PublishedKeysStayRight) {
    int checked = 0;
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        if (p.moves < 2 || p.moves > 3 || checked >= 12) continue;
        const std::set<std::string> keys = SplitUciList(p.keys);
        for (const uint8_t mode : {uint8_t(0), uint8_t(2), uint8_t(5), uint8_t(9)}) {
            SCOPED_TRACE(p.id + " mode " + std::to_string(mode));
            TSearchFixture fx;
            fx.SetRoot(p.fen, uint16_t(2 * p.moves - 1), 2, SH_FINDFORCEDMATE);
            fx.data->m_nFFMMode = mode;
            for (const std::string& key : fx.ProvenKeys())
                EXPECT_EQ(keys.count(key), 1u) << key;
        }
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

} // namespace

namespace {

// The short probe takes the list of mode m only with a budget of m - 2 moves
// or more. White's king moves are no candidate of mode 5 here: with the list
// the probe has no move and answers at once, storing nothing; without it the
// king moves are searched (two moves: Black finds no escape within the short
// horizon; three: Black escapes and the position is stored as refuted under
// these heuristics).
TEST(ForcedMateDispatch, ShortProbeUsesTheListFromModeLessTwo) {
    const char* fen = "7k/8/8/8/8/p7/P7/K7 w - - 0 1";
    struct Case {
        uint8_t mode;
        int depth;
        int8_t result;
        uint8_t stored;
    };
    const Case cases[] = {
        {5, 3, SHORT_PROBE_NO_MATE, REG_UNKNOWN},
        {5, 2, SHORT_PROBE_HOLDS, REG_UNKNOWN},
        {6, 3, SHORT_PROBE_NO_MATE, REG_DOUBTFUL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mode " + std::to_string(c.mode) + " depth " + std::to_string(c.depth));
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot(fen, 11, 2, SH_FINDFORCEDMATE);
        fx.data->m_nFFMMode = c.mode;
        TMove moves[256];
        ASSERT_EQ(GenerateFFMMovesOfCurrentMode(root, moves, 0), 0);
        EXPECT_EQ(FindShortMateLevel(root, c.depth), c.result);
        EXPECT_EQ(fx.RegisterAnswer(root, 11), c.stored);
    }
}

} // namespace

}  // namespace search_forced_mate_lists_mode_dispatch_test
