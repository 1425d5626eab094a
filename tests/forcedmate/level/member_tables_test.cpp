// The member tables of the forced-mate level per threat mode: together with
// the value sets the roots enter they are exactly the mode's value sets of
// the key table; the partners each member calls (the mode-3 fallback of modes
// 0-2, the mode-2 member of the queen-capture try of modes 7-9) are members
// too. Beside them what the threat mode changes in the level: the move kinds
// after a repetition, the pawn threats of mode 2, and the identity of a
// position under en passant and castling that the register and the
// repetition walks rely on.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "chess/board/castling.h"
#include "forcedmate/level/ffm_key.h"
#include "forcedmate/level/key_table.h"
#include "forcedmate/level/level_steps.h"
#include "forcedmate/roots/forced_mate_root.h"
#include "search/findmate/repetition.h"
#include "search/forced_mate_lists/mode_lists.h"
#include "support/search_fixture.h"

namespace forcedmate_level_member_tables_test {

namespace {

// (temporary register, depth limit after a queen move, quicker-mate depth).
struct RunValues {
    bool reg, limit;
    int16_t depth;
};
// One (threat mode, verification, moves log) block of a member table and the
// value sets it holds.
struct MemberBlock {
    uint8_t mode;
    int8_t verify;
    bool log;
    std::vector<RunValues> sets;
};

// The blocks whose roots enter (1, 0, 9): the other seven sets.
const std::vector<RunValues> kSeven = {{1, 1, 9}, {1, 1, 11}, {1, 0, 11}, {0, 1, 9},
                                       {0, 1, 11}, {0, 0, 9},  {0, 0, 11}};
// The log-off blocks of modes 2 and 3, whose (1, 0, 11) the roots' queen-capture
// entry reaches as well.
const std::vector<RunValues> kSix = {{1, 1, 9}, {1, 1, 11}, {0, 1, 9}, {0, 1, 11}, {0, 0, 9}, {0, 0, 11}};
// Modes 7-9, whose roots enter (1, 0, 11).
const std::vector<RunValues> kSevenOfElevenRoots = {{1, 1, 9}, {1, 1, 11}, {1, 0, 9}, {0, 1, 9},
                                                    {0, 1, 11}, {0, 0, 9},  {0, 0, 11}};

const MemberBlock kMemberTables[] = {
    // Mode 0.
    {0, -1, true, kSeven},
    {0, -1, false, kSeven},
    {0, 0, true, kSeven},
    {0, 0, false, kSeven},
    {0, 1, true, kSeven},
    {0, 1, false, kSeven},
    // Mode 1.
    {1, -1, true, kSeven},
    {1, -1, false, kSeven},
    {1, 0, true, kSeven},
    {1, 0, false, kSeven},
    {1, 1, true, kSeven},
    {1, 1, false, kSeven},
    // Mode 2: partial verification and no verification with the log ...
    {2, -1, true, kSeven},
    {2, -1, false, kSix},
    {2, 0, true, kSeven},
    // ... and the others.
    {2, 0, false, kSix},
    {2, 1, true, kSeven},
    {2, 1, false, kSix},
    // Mode 3, the same split.
    {3, -1, true, kSeven},
    {3, -1, false, kSix},
    {3, 0, true, kSeven},
    {3, 0, false, kSix},
    {3, 1, true, kSeven},
    {3, 1, false, kSix},
    // Mode 4.
    {4, 0, false, kSeven},
    {4, 1, true, kSeven},
    {4, 1, false, kSeven},
    {4, -1, true, kSeven},
    {4, -1, false, kSeven},
    {4, 0, true, kSeven},
    // Mode 5.
    {5, -1, true, kSeven},
    {5, -1, false, kSeven},
    {5, 0, true, kSeven},
    {5, 0, false, kSeven},
    {5, 1, true, kSeven},
    {5, 1, false, kSeven},
    // Mode 6.
    {6, -1, true, kSeven},
    {6, -1, false, kSeven},
    {6, 0, true, kSeven},
    {6, 0, false, kSeven},
    {6, 1, true, kSeven},
    {6, 1, false, kSeven},
    // Mode 7.
    {7, -1, true, kSevenOfElevenRoots},
    {7, -1, false, kSevenOfElevenRoots},
    {7, 0, true, kSevenOfElevenRoots},
    {7, 0, false, kSevenOfElevenRoots},
    {7, 1, true, kSevenOfElevenRoots},
    {7, 1, false, kSevenOfElevenRoots},
    // Mode 8.
    {8, -1, true, kSevenOfElevenRoots},
    {8, -1, false, kSevenOfElevenRoots},
    {8, 0, true, kSevenOfElevenRoots},
    {8, 1, true, kSevenOfElevenRoots},
    {8, 1, false, kSevenOfElevenRoots},
    {8, 0, false, kSevenOfElevenRoots},
    // Mode 9.
    {9, -1, true, kSevenOfElevenRoots},
    {9, -1, false, kSevenOfElevenRoots},
    {9, 0, false, kSevenOfElevenRoots},
    {9, 0, true, kSevenOfElevenRoots},
    {9, 1, true, kSevenOfElevenRoots},
    {9, 1, false, kSevenOfElevenRoots},
};

using KeyTuple = std::tuple<int, int, bool, bool, bool, int>;
KeyTuple Tuple(const FfmKey& k) {
    return {k.mode, k.verify, k.log, k.useTempRegister, k.limitDepthAfterQueenMove, k.depth};
}
std::string Text(const FfmKey& k) {
    return "(" + std::to_string(k.mode) + ", " + std::to_string(k.verify) + ", " + (k.log ? "on" : "off") +
           ", " + std::to_string(k.useTempRegister) + ", " + std::to_string(k.limitDepthAfterQueenMove) +
           ", " + std::to_string(k.depth) + ")";
}

std::vector<FfmKey> MembersOfMode(int mode) {
    std::vector<FfmKey> keys;
    for (const MemberBlock& b : kMemberTables)
        if (b.mode == mode)
            for (const RunValues& v : b.sets)
                keys.push_back(FfmKey{b.mode, b.verify, b.log, v.reg, v.limit, v.depth});
    return keys;
}

// The value sets of a mode that the forced-mate roots enter: the member that
// searches each reply, and in modes 2 and 3 the child of the queen-capture
// entry and its mode-3 fallback.
std::vector<FfmKey> RootSetsOfMode(int mode) {
    std::vector<FfmKey> keys;
    for (int verify : {1, 0, -1}) {
        for (bool log : {false, true})
            keys.push_back(ffm_root::ReplyKey(mode, verify, log));
        const FfmKey entry = ffm_root::EntryKey(verify);
        if (mode == 2) keys.push_back(ChildMemberOf(entry));
        if (mode == 3) keys.push_back(ModeThreeFallbackOf(entry));
    }
    return keys;
}

// Every member table line and root set of every mode.
std::set<KeyTuple> AllListed() {
    std::set<KeyTuple> all;
    for (int mode = 0; mode <= 9; ++mode) {
        for (const FfmKey& k : MembersOfMode(mode))
            all.insert(Tuple(k));
        for (const FfmKey& k : RootSetsOfMode(mode))
            all.insert(Tuple(k));
    }
    return all;
}

TEST(ForcedMateMemberTables, EachModesTablesAndRootSetsAreExactlyItsKeyTableEntries) {
    InstallFindForcedMateLevels();
    for (int mode = 0; mode <= 9; ++mode) {
        std::set<KeyTuple> listed;
        const std::vector<FfmKey> members = MembersOfMode(mode);
        EXPECT_EQ(members.size(), mode == 2 || mode == 3 ? 39u : 42u) << "mode " << mode;
        for (const FfmKey& k : members)
            EXPECT_TRUE(listed.insert(Tuple(k)).second) << "listed twice: " << Text(k);
        for (const FfmKey& k : RootSetsOfMode(mode))
            EXPECT_TRUE(listed.insert(Tuple(k)).second) << "a root set in a member table: " << Text(k);
        // The key table's entries of the mode: every value set it can name.
        std::set<KeyTuple> table;
        std::set<FindForcedMateLevelFn> bodies;
        for (int verify : {1, 0, -1})
            for (bool log : {false, true})
                for (bool reg : {false, true})
                    for (bool limit : {false, true})
                        for (int depth : {9, 10, 11}) {
                            const FfmKey k{uint8_t(mode), int8_t(verify), log, reg, limit, int16_t(depth)};
                            const FindForcedMateLevelFn member = FindForcedMateMember(k);
                            if (!member) continue;
                            table.insert(Tuple(k));
                            bodies.insert(member);
                        }
        EXPECT_EQ(table.size(), 48u) << "mode " << mode;
        EXPECT_EQ(bodies.size(), 48u) << "mode " << mode;
        EXPECT_EQ(listed, table) << "mode " << mode;
    }
}

TEST(ForcedMateMemberTables, TheModeThreeFallbackOfModesZeroToTwoIsTheModeThreeMemberOfTheSameValues) {
    const std::set<KeyTuple> all = AllListed();
    for (int mode = 0; mode <= 9; ++mode) {
        EXPECT_EQ(HasModeThreeFallback(uint8_t(mode)), mode <= 2) << mode;
        if (!HasModeThreeFallback(uint8_t(mode))) continue;
        std::vector<FfmKey> keys = MembersOfMode(mode);
        for (const FfmKey& k : RootSetsOfMode(mode))
            keys.push_back(k);
        for (const FfmKey& k : keys) {
            const FfmKey fallback = ModeThreeFallbackOf(k);
            EXPECT_EQ(fallback, (FfmKey{3, k.verify, k.log, k.useTempRegister, k.limitDepthAfterQueenMove, k.depth}))
                << Text(k);
            EXPECT_TRUE(all.count(Tuple(fallback))) << Text(k) << " falls back to " << Text(fallback);
        }
    }
    // The queen-capture entry's children search at depth 11 without the limit,
    // and so do their fallbacks.
    for (int verify : {1, 0, -1}) {
        const FfmKey entry = ffm_root::EntryKey(verify);
        EXPECT_EQ(ModeThreeFallbackOf(entry), (FfmKey{3, int8_t(verify), false, true, false, 11}));
        EXPECT_EQ(ModeThreeFallbackOf(WithRunFlags(entry, {false, true})),
                  (FfmKey{3, int8_t(verify), false, false, false, 11}));
    }
}

TEST(ForcedMateMemberTables, TheQueenCaptureTryOfModesSevenToNineAsksTheModeTwoMemberWithoutLogOrLimit) {
    const std::set<KeyTuple> all = AllListed();
    // Per member of modes 7-9: mode 2, the same verification, register use and
    // depth, the log off and no queen-move limit.
    std::set<KeyTuple> targets;
    for (int mode = 0; mode <= 9; ++mode) {
        EXPECT_EQ(HasQueenCaptureFallback(uint8_t(mode)), mode >= 7) << mode;
        if (!HasQueenCaptureFallback(uint8_t(mode))) continue;
        std::vector<FfmKey> keys = MembersOfMode(mode);
        for (const FfmKey& k : RootSetsOfMode(mode))
            keys.push_back(k);
        for (const FfmKey& k : keys) {
            const FfmKey asked = QueenCaptureMemberOf(k);
            EXPECT_EQ(asked, (FfmKey{2, k.verify, false, k.useTempRegister, false, k.depth})) << Text(k);
            EXPECT_TRUE(all.count(Tuple(asked))) << Text(k) << " asks " << Text(asked);
            targets.insert(Tuple(asked));
        }
    }
    // Three verifications, two register values, two depths.
    EXPECT_EQ(targets.size(), 12u);
    // A few lines of the mode-7 table in full.
    struct Line {
        FfmKey member, asked;
    } lines[] = {
        {{7, -1, true, true, true, 9}, {2, -1, false, true, false, 9}},
        {{7, -1, false, true, false, 9}, {2, -1, false, true, false, 9}},
        {{7, 0, true, false, true, 11}, {2, 0, false, false, false, 11}},
        {{7, 1, false, false, false, 9}, {2, 1, false, false, false, 9}},
        {{9, 0, true, true, false, 11}, {2, 0, false, true, false, 11}},
    };
    for (const Line& l : lines)
        EXPECT_EQ(QueenCaptureMemberOf(l.member), l.asked) << Text(l.member);
}

TEST(ForcedMateMemberTables, ARepetitionWidensTheListByTwoKindsOrOne) {
    struct Case {
        uint8_t mode;
        bool repeated, grandparent;
        uint8_t kind;
    } cases[] = {
        {2, true, false, 4}, {2, false, true, 3}, {2, false, false, 2}, {3, true, false, 5}, {3, false, true, 4},
        {7, true, false, 9}, {7, false, true, 8}, {8, true, false, 10}, {8, false, true, 9}, {9, true, false, 11},
        {9, false, true, 10}, {9, false, false, 9},
        // The node's own repetition decides when both hold.
        {6, true, true, 8},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ffm_level::CandidateKind(c.mode, c.repeated, c.grandparent), c.kind)
            << int(c.mode) << " " << c.repeated << " " << c.grandparent;
}

std::vector<std::string> Texts(const TMove* moves, uint8_t count) {
    std::vector<std::string> texts;
    for (uint8_t i = 0; i < count; ++i)
        texts.push_back(TSearchFixture::MoveText(moves[i]));
    return texts;
}

TEST(ForcedMateMemberTables, TheWiderKindsOfModeNineAreTheModeNineList) {
    // White with mating material and quiet threats: the lists are not empty.
    for (const char* fen : {"6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1", "7k/8/5K2/8/8/8/8/1Q6 w - - 0 1"}) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(fen, 9);
        node.m_nRootPlies = 13;
        TMove own[256], wider[256];
        const uint8_t second = GenerateFFMModeMoves<9, false>(node, own, 0);
        const uint8_t first = GenerateFFMModeMoves<9, true>(node, wider, 0);
        const std::vector<std::string> secondList = Texts(own, second), firstList = Texts(wider, first);
        EXPECT_FALSE(secondList.empty()) << fen;
        for (uint8_t kind : {10, 11, 12}) {
            EXPECT_EQ(Texts(wider, GenerateMovesOfKind(node, kind, wider, 0)), secondList) << fen << " " << int(kind);
            EXPECT_EQ(Texts(wider, GenerateFFMAttackerMoves(node, kind, wider, 0)), firstList)
                << fen << " " << int(kind);
        }
        EXPECT_EQ(GenerateMovesOfKind(node, 13, wider, 0), 0) << fen;
    }
}

TEST(ForcedMateMemberTables, AQuietPawnPushThreateningMateIsInTheModeTwoListOnly) {
    // 1.f6 threatens Qg7#; it gives no check and takes nothing.
    TSearchFixture f;
    TChessboard& node = f.SetRoot("7k/7p/8/5P2/8/8/8/K5Q1 w - - 0 1", 9);
    node.m_nRootPlies = 13;
    auto listed = [&](uint8_t (*list)(TChessboard&, TMove*, uint8_t)) {
        TMove moves[256];
        const std::vector<std::string> texts = Texts(moves, list(node, moves, 0));
        return std::set<std::string>(texts.begin(), texts.end()).count("f5f6") == 1;
    };
    EXPECT_TRUE(listed(GenerateFFMModeMoves<2, false>));
    EXPECT_TRUE(listed(GenerateFFMModeMoves<2, true>));
    EXPECT_FALSE(listed(GenerateFFMModeMoves<1, false>));
    EXPECT_FALSE(listed(GenerateFFMModeMoves<1, true>));
}

// Plays a space-separated UCI line from the root; the last node.
TChessboard* PlayUciLine(TSearchFixture& f, const std::string& line) {
    TChessboard* node = f.root;
    for (size_t at = 0; at < line.size();) {
        const size_t end = line.find(' ', at);
        node = &f.Play(*node, line.substr(at, end == std::string::npos ? std::string::npos : end - at));
        at = end == std::string::npos ? line.size() : end + 1;
    }
    return node;
}

TEST(PositionIdentity, AnEnPassantChanceLeavesTheSquaresShortOfThePosition) {
    struct Case {
        const char* fen;
        const char* line;
        bool determined;
    } cases[] = {
        // d7-d5 beside a white pawn on e5 or on c5, White not in check.
        {"4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", "d7d5", false},
        {"4k3/3p4/8/2P5/8/8/8/4K3 b - - 0 1", "d7d5", false},
        // On the edge only the one neighbour counts.
        {"4k3/p7/8/1P6/8/8/8/4K3 b - - 0 1", "a7a5", false},
        {"4k3/7p/8/6P1/8/8/8/4K3 b - - 0 1", "h7h5", false},
        {"4k3/7p/8/P7/8/8/8/4K3 b - - 0 1", "h7h5", true},
        // A single step is no double step.
        {"4k3/8/3p4/4P3/8/8/8/4K3 b - - 0 1", "d6d5", true},
        // The double step gives check itself: en passant takes the checker.
        {"4k3/3p4/8/4P3/2K5/8/8/8 b - - 0 1", "d7d5", false},
        // The double step uncovers a check by the bishop on c8.
        {"2b1k3/3p4/8/4P3/6K1/8/8/8 b - - 0 1", "d7d5", true},
    };
    // Black moves first: an even number of plies at the root.
    for (const Case& c : cases) {
        TSearchFixture f;
        f.SetRoot(c.fen, 12);
        EXPECT_EQ(IsPositionDeterminedByBoard(*PlayUciLine(f, c.line)), c.determined) << c.fen << " " << c.line;
    }
    {
        // In double check White cannot take en passant either.
        TSearchFixture f;
        f.SetRoot("4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", 12);
        TChessboard& node = *PlayUciLine(f, "d7d5");
        ASSERT_FALSE(IsPositionDeterminedByBoard(node));
        node.m_chWhiteCheck = 64;
        EXPECT_TRUE(IsPositionDeterminedByBoard(node));
    }
    // The top of a chain is determined whatever its squares suggest, also
    // where the search's root board had no rooks at home.
    TSearchFixture f, other;
    TChessboard& top = f.SetRoot("4k3/8/8/3pP3/8/8/8/R3K2R w - d6 0 1", 11);
    other.SetRoot("4k3/8/8/3pP3/8/8/R7/4K2R w - - 0 1", 11);
    f.data->m_pRootBoard = other.root;
    EXPECT_TRUE(IsPositionDeterminedByBoard(top));
    f.data->m_pRootBoard = f.root;
}

// A black pawn marked as blocked still takes en passant: after e2-e4 beside
// it the board alone does not say whether d4xe3 is open.
TEST(PositionIdentity, AMarkedPawnBesideADoubleStepTakesEnPassant) {
    for (const bool marked : {false, true}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("4k3/8/8/8/3p4/8/4P3/K7 w - - 0 1", 11);
        if (marked) root.m_aBoard[Sq("d4")] |= BLOCKED_PAWN_MARK;
        EXPECT_FALSE(IsPositionDeterminedByBoard(*PlayUciLine(f, "e2e4"))) << marked;
    }
}

TEST(PositionIdentity, CastlingRightsThatTheLineLostAreNotOnTheBoard) {
    // The king went e1-f1-e1: no right is left, the squares show two.
    TSearchFixture f;
    f.SetRoot("4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", 11);
    const TChessboard& back = *PlayUciLine(f, "e1f1 e8d8 f1e1 d8e8");
    EXPECT_EQ(CastlingRights(back) & (CASTLE_WHITE_KINGSIDE | CASTLE_WHITE_QUEENSIDE), 0);
    EXPECT_FALSE(IsPositionDeterminedByBoard(back));
    EXPECT_EQ(CastlingRights(*f.root) & (CASTLE_WHITE_KINGSIDE | CASTLE_WHITE_QUEENSIDE),
              CASTLE_WHITE_KINGSIDE | CASTLE_WHITE_QUEENSIDE);
    EXPECT_TRUE(IsPositionDeterminedByBoard(*f.root));
}

TEST(PositionIdentity, OnlyBlacksLostCastlingRightsUndoARepetition) {
    struct Case {
        const char* fen;
        const char* line;
        int earlier; // plies from the root to the earlier of the two equal positions
        bool repeats;
    } cases[] = {
        // Only White lost its rights on the way: still the same position.
        {"r3k1n1/8/8/8/8/8/8/4K2R w Kq - 0 1", "e1f1 g8h6 f1e1 h6g8", 0, true},
        // The black king went e8-d8-e8 with its rook on a8 since the root.
        {"r3k3/8/8/8/8/8/8/1N2K3 w q - 0 1", "b1c3 e8d8 c3b1 d8e8", 0, false},
        // The root had the black king on d8: neither position has a right to lose.
        {"r2k4/8/8/8/8/8/8/1N2K3 w - - 0 1", "b1c3 d8e8 c3b1 e8d8 b1c3 d8e8", 2, true},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        f.SetRoot(c.fen, 11);
        f.problem.m_nPliesCopy = 13; // the solve started above the line
        const TChessboard& later = *PlayUciLine(f, c.line);
        const TChessboard* earlier = &later;
        for (int up = int(f.root->m_nPlies - later.m_nPlies) - c.earlier; up > 0; --up)
            earlier = earlier->m_pPrev;
        EXPECT_EQ(IsSamePosition(*earlier, later), c.repeats) << c.fen << " " << c.line;
        EXPECT_EQ(FindEarlierOccurrence(later) == earlier, c.repeats) << c.fen << " " << c.line;
    }
}

} // namespace

}  // namespace forcedmate_level_member_tables_test
