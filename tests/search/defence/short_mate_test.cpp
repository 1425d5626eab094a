// The short mate test and mate within three plies against playing every move,
// their ply budgets, and their use of the temporary register.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/mating_checks.h"
#include "problems/problem.h"
#include "search/defence/short_mate.h"
#include "support/mate_checks.h"
#include "support/movegen_reference.h"
#include "support/node_checks.h"
#include "support/shared_data.h"

namespace search_defence_short_mate_test {

namespace {

// How far IsShortMate looks for a budget.
int LookAhead(int plies) {
    return plies == 1 ? 1 : plies <= 4 ? 3 : 5;
}

bool SameRecord(const TChessboard& a, const TChessboard& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

constexpr const char* kTwoMover = "2K3Qb/4P2r/4Nk2/8/8/5NB1/8/8 w - - 0 1"; // published #2
constexpr const char* kFourMover = "8/8/1p3p2/8/2k5/Q7/4R3/2K5 w - - 0 1";  // #4, none shorter

TEST(ShortMate, PublishedOneAndTwoMovers) {
    int checked = 0;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves > 2) continue;
        // The stipulation's own budget (2n - 1 plies) and one move more.
        for (int plies : {2 * p.moves - 1, 2 * p.moves + 1}) {
            TStandaloneBoard root;
            SetRootFromFEN(root, p.fen, plies);
            EXPECT_TRUE(MateWithinByEveryMove(root, LookAhead(plies))) << p.id << " in " << plies;
            EXPECT_EQ(IsShortMate(root), 1) << p.id << " in " << plies;
            ++checked;
        }
        if (p.moves == 2 && p.shortest) {
            TStandaloneBoard root;
            SetRootFromFEN(root, p.fen, 1);
            EXPECT_EQ(IsShortMate(root), 0) << p.id;
        }
    }
    EXPECT_GT(checked, 90);
}

TEST(ShortMate, WhiteNodesBelowATwoMover) {
    // One tree here; more, and five-ply budgets below, in the slow tests.
    ShortMateTreeStats s = CompareShortMateBelow(kTwoMover, 5, 1);
    EXPECT_EQ(s.failures, 0) << s.first;
    EXPECT_GT(s.asked, 300);
    EXPECT_GT(s.mates, 5);
}

TEST(ShortMate, MateInTwoAgreesWithEveryMoveBelowPublishedThreeMovers) {
    // The search tries the reply that refuted White's last try first; its
    // answer must still be the one of playing every move, with and without a
    // mate. Three of White's first moves of each three-mover, each followed
    // by Black's first legal reply, leave positions with three plies.
    int asked = 0, mates = 0;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves != 3) continue;
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 5);
        TMove white[256];
        const int n = GenerateWhiteSearchMoves(root, white);
        for (int i : {0, n / 3, 2 * n / 3}) {
            if (i >= n) continue;
            MadeMove w = PlayWhite(root, white[i]);
            if (w.result <= 0) continue;
            TMove black[256];
            const int m = GenerateBlackReplies(*w.node, black);
            for (int j = 0; j < m; ++j) {
                MadeMove b = PlayBlack(*w.node, black[j]);
                if (b.result <= 0) continue;
                const bool expected = MateWithinByEveryMove(*b.node, 3);
                EXPECT_EQ(FindMateInTwoCached(*b.node), expected ? 1 : 0) << p.id << " move " << i;
                EXPECT_EQ(IsMateInTwoByReplies(*b.node), expected ? 1 : 0) << p.id << " move " << i;
                ++asked;
                mates += expected;
                break;
            }
        }
    }
    EXPECT_GT(asked, 80);
    EXPECT_GT(mates, 5);
}

TEST(ShortMate, StalemateIsNoMate) {
    TStandaloneBoard root;
    // b5-b6 leaves Black without a move; nothing mates within three moves.
    for (int plies : {3, 5}) {
        SetRootFromFEN(root, "k7/2K5/8/1P6/8/8/8/8 w - - 0 1", plies);
        EXPECT_EQ(IsShortMate(root), 0);
        EXPECT_FALSE(MateWithinByEveryMove(root, plies));
    }
    SetRootFromFEN(root, "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 3); // Qc7 stalemates, Qc8 mates
    EXPECT_EQ(FindMateInTwoCached(root), 1);
}

TEST(ShortMate, BudgetOfFourOnASiblingCopy) {
    TStandaloneBoard root;
    SetRootFromFEN(root, kTwoMover, 4);
    TChessboard before = root;
    EXPECT_EQ(IsShortMate(root), 1);
    EXPECT_TRUE(SameRecord(before, root));
    const TChessboard& sibling = *NextStackRecord(root);
    EXPECT_EQ(sibling.m_nPlies, 3);
    EXPECT_EQ(sibling.m_pPrev, root.m_pPrev);
    EXPECT_EQ(std::memcmp(sibling.m_aBoard, root.m_aBoard, 64), 0);

    SetRootFromFEN(root, kFourMover, 4);
    EXPECT_EQ(IsShortMate(root), 0);
}

// A node with one ply left deep in the stack is searched as three plies on
// records of its own: neither it nor its parent is overwritten.
TEST(ShortMate, ShortBudgetKeepsTheNodeAndItsParent) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/4K3/8/8/8/8/R7 b - - 0 1", 4);
    MadeMove a = PlayBlack(root, Mv("e8", "f8"));
    MadeMove b = PlayWhite(*a.node, Mv("e6", "f6"));
    MadeMove c = PlayBlack(*b.node, Mv("f8", "g8"));
    ASSERT_EQ(a.result + b.result + c.result, 3);
    ASSERT_EQ(c.node->m_nPlies, 1);
    TChessboard node = *c.node, parent = *b.node;
    EXPECT_EQ(FindMateInTwoCached(*c.node), 1); // Kg6 and Ra8
    EXPECT_TRUE(SameRecord(node, *c.node));
    EXPECT_TRUE(SameRecord(parent, *b.node));
    EXPECT_EQ(IsShortMate(*c.node), 0); // one ply: no mate in one
    TChessboard three = node;
    three.m_nPlies = 3;
    EXPECT_TRUE(MateWithinByEveryMove(three, 3));
}

class ShortMateRegister : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Problem.m_TempRegister.SetCapacity(256);
        m_Problem.m_TempRegister.m_nCapacity = 100000;
    }
    // A free-standing root of the problem, in a solve of `rootPlies`.
    void Root(TStandaloneBoard& root, const char* fen, int plies, int rootPlies) {
        SetRootFromFEN(root, fen, plies);
        root.m_nRootPlies = uint16_t(rootPlies);
        root.m_pProblem = &m_Problem;
    }
    bool Counts(const TChessboard& node, TMateCounts& counts) {
        return m_Problem.m_TempRegister.GetCounts(node.m_aBoard, counts);
    }
    void Plant(const TChessboard& node, uint16_t plies, bool isMate) {
        m_Problem.m_TempRegister.Insert(plies, node, isMate);
    }
    uint32_t Entries() const { return m_Problem.m_TempRegister.GetElementsIn(); }
    TChessProblem m_Problem;
};

TEST_F(ShortMateRegister, StoresWhatItProvesInLongSolves) {
    TStandaloneBoard root;
    Root(root, kTwoMover, 5, 11);
    EXPECT_EQ(IsShortMate(root), 1);
    TMateCounts counts{};
    ASSERT_TRUE(Counts(root, counts));
    EXPECT_EQ(counts.m_nMate, 5);
    EXPECT_GT(Entries(), 1u); // the three-ply searches below stored theirs

    TStandaloneBoard other;
    Root(other, kFourMover, 5, 11);
    EXPECT_EQ(IsShortMate(other), 0);
    ASSERT_TRUE(Counts(other, counts));
    EXPECT_EQ(counts.m_nNoMate, 5);
    EXPECT_EQ(counts.m_nMate, 0);

    Root(other, kFourMover, 3, 11);
    EXPECT_EQ(FindMateInTwoCached(other), 0);
    ASSERT_TRUE(Counts(other, counts));
    EXPECT_EQ(counts.m_nNoMate, 5); // known for five plies already: the register answered
}

TEST_F(ShortMateRegister, NoWhiteMoveIsStoredAsNoMate) {
    TStandaloneBoard root;
    Root(root, "8/8/8/8/8/1k6/p7/K7 w - - 0 1", 5, 11); // White has no move
    EXPECT_EQ(IsShortMate(root), 0);
    TMateCounts counts{};
    ASSERT_TRUE(Counts(root, counts));
    EXPECT_EQ(counts.m_nNoMate, 5);
}

TEST_F(ShortMateRegister, FewPliesReadOnlyInQuickerMateLookUps) {
    TStandaloneBoard root;
    Root(root, kTwoMover, 2, 11);
    Plant(root, 3, false); // not true, so only the register can give it
    uint32_t planted = Entries();
    EXPECT_EQ(FindMateInTwoCached(root), 1);
    TSearchData& sd = *root.m_pSearchData;
    sd.m_nQuickerMateNesting = 1;
    sd.m_shQuickerMateSavedMoves = 1;
    EXPECT_EQ(FindMateInTwoCached(root), 0);
    sd.m_shQuickerMateSavedMoves = 0;
    EXPECT_EQ(FindMateInTwoCached(root), 1);
    // The extra moves a look-up grants its mates are not what opens it here.
    sd.m_shAdditionalMoves = 1;
    EXPECT_EQ(FindMateInTwoCached(root), 1);
    sd.m_shAdditionalMoves = 0;
    sd.m_nQuickerMateNesting = 0;
    EXPECT_EQ(Entries(), planted); // never written with fewer than three plies
}

TEST_F(ShortMateRegister, AnsweredFromTheRegister) {
    TStandaloneBoard root;
    Root(root, kFourMover, 5, 11);
    Plant(root, 5, true); // not true, so only the register can give it
    EXPECT_EQ(IsShortMate(root), 1);

    TStandaloneBoard other;
    Root(other, kTwoMover, 5, 11);
    Plant(other, 7, true); // a longer mate does not answer: the search runs
    EXPECT_EQ(IsShortMate(other), 1);
    TMateCounts counts{};
    ASSERT_TRUE(Counts(other, counts));
    EXPECT_EQ(counts.m_nMate, 5);

    Root(other, kTwoMover, 3, 11);
    Plant(other, 3, false); // a planted no-mate answers the three-ply search
    EXPECT_EQ(FindMateInTwoCached(other), 0);
}

TEST_F(ShortMateRegister, ShortSolvesLeaveTheRegisterAlone) {
    TStandaloneBoard root;
    Root(root, kFourMover, 5, 9);
    Plant(root, 5, true);
    uint32_t planted = Entries();
    EXPECT_EQ(IsShortMate(root), 0);
    Root(root, kTwoMover, 5, 9);
    EXPECT_EQ(IsShortMate(root), 1);
    EXPECT_EQ(FindMateInTwoCached(root), 1);
    EXPECT_EQ(Entries(), planted);
}

TEST_F(ShortMateRegister, StoppedThreadsStoreNothing) {
    TStandaloneBoard root;
    Root(root, kTwoMover, 5, 11);
    m_Problem.m_nControl = 3;
    m_Problem.m_shControlThreadNo = -1;
    EXPECT_EQ(IsShortMate(root), 1);
    EXPECT_EQ(Entries(), 0u);
    m_Problem.m_shControlThreadNo = int16_t(root.m_pSearchData->m_shThreadNo + 1); // another thread's stop
    EXPECT_EQ(IsShortMate(root), 1);
    EXPECT_GT(Entries(), 0u);
}

TEST_F(ShortMateRegister, EnPassantAndCastlingNodesAreNotLookedUp) {
    // After d7-d5 the white pawn on e5 may take en passant: the same squares
    // mean another position, so the planted answer is not read.
    TStandaloneBoard root;
    Root(root, "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", 12, 12);
    MadeMove step = PlayBlack(root, Mv("d7", "d5"));
    ASSERT_EQ(step.result, 1);
    Plant(*step.node, 5, true);
    EXPECT_EQ(IsShortMate(*step.node), 0);
    TMateCounts counts{};
    ASSERT_TRUE(Counts(*step.node, counts));
    EXPECT_EQ(counts.m_nNoMate, 0); // nothing stored over it
    TStandaloneBoard same;
    Root(same, "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", 11, 11);
    EXPECT_EQ(IsShortMate(same), 1); // the position reached otherwise is read

    // The king went away and came back: the castling right is gone, the board looks the same.
    TStandaloneBoard castle;
    Root(castle, "4k3/8/8/8/8/8/8/4K2R w K - 0 1", 13, 13);
    MadeMove a = PlayWhite(castle, Mv("e1", "d1"));
    MadeMove b = PlayBlack(*a.node, Mv("e8", "d8"));
    MadeMove c = PlayWhite(*b.node, Mv("d1", "e1"));
    MadeMove d = PlayBlack(*c.node, Mv("d8", "e8"));
    ASSERT_EQ(a.result + b.result + c.result + d.result, 4);
    Plant(*d.node, 5, true);
    EXPECT_EQ(IsShortMate(*d.node), 0);
    ASSERT_TRUE(Counts(*d.node, counts));
    EXPECT_EQ(counts.m_nNoMate, 0);
}

TEST_F(ShortMateRegister, OneColourPlayKeysCarryTheMarker) {
    TStandaloneBoard root;
    Root(root, kFourMover, 5, 11);
    root.m_nColorPlay = 1;
    EXPECT_EQ(IsShortMate(root), 0);
    TMateCounts counts{};
    EXPECT_FALSE(Counts(root, counts)); // not under the bare board
    int square = 1;
    while (root.m_aBoard[square])
        square += 2; // the first empty odd square
    TChessboard marked = root;
    marked.m_aBoard[square] = BB;
    ASSERT_TRUE(Counts(marked, counts));
    EXPECT_EQ(counts.m_nNoMate, 5);
    EXPECT_EQ(root.m_aBoard[square], EMPTY); // the marker is gone again
}

// The twin of the three-ply test with a continuation shares the plain test's
// register frame.
TEST_F(ShortMateRegister, TwinsLeaveTheRegisterAloneInShortSolves) {
    TStandaloneBoard root;
    Root(root, kFourMover, 3, 9);
    Plant(root, 3, true); // not true, so only the register could give it
    const uint32_t planted = Entries();
    EXPECT_EQ(FindMateInTwoOrThreeCached(root), 0);
    Root(root, kTwoMover, 3, 9);
    EXPECT_EQ(FindMateInTwoOrThreeCached(root), 1);
    EXPECT_EQ(Entries(), planted);
}

TEST_F(ShortMateRegister, MateInFourIsAHitForTheFivePlyForm) {
    TStandaloneBoard root;
    Root(root, kFourMover, 3, 11);
    Plant(root, 4, true);
    Plant(root, 2, false);
    TMateCounts counts{};
    ASSERT_TRUE(Counts(root, counts));
    ASSERT_EQ(counts.m_nMate, 4);
    ASSERT_EQ(counts.m_nNoMate, 2);
    EXPECT_EQ(FindMateInTwoOrThreeCached(root), 1); // answered from the register
    EXPECT_EQ(FindMateInTwoCached(root), 0);        // searched: no mate in two
}

TEST_F(ShortMateRegister, TwinsNeverCountAStalemateAsMate) {
    TStandaloneBoard root;
    // b5-b6 leaves Black without a move.
    for (int plies : {3, 5}) {
        Root(root, "k7/2K5/8/1P6/8/8/8/8 w - - 0 1", plies, 11);
        EXPECT_EQ(FindMateInTwoOrThreeCached(root), 0) << plies;
    }
}

TEST_F(ShortMateRegister, TwinsStoreNothingAfterAnOpenDoubleStep) {
    TStandaloneBoard root;
    Root(root, "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", 12, 12);
    MadeMove step = PlayBlack(root, Mv("d7", "d5"));
    ASSERT_EQ(step.result, 1);
    TChessboard three = *step.node;
    three.m_nPlies = 3;
    const uint32_t before = Entries();
    EXPECT_EQ(FindMateInTwoOrThreeCached(three), 0);
    EXPECT_EQ(FindMateInTwoCached(three), 0);
    EXPECT_EQ(Entries(), before);
}

// Every published one- and two-mover, and every shortest three-mover, with
// three plies in a long solve: the first call stores, the second answers from
// the register without touching the child slot, and both agree with the
// answer of a short solve (no register). The continuation form stores a
// no-mate as three plies but reads only one of five or more, so its no-mates
// are searched again.
TEST_F(ShortMateRegister, PublishedProblemsStoredAndHit) {
    int rows = 0, mates = 0;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves > 3 || (p.moves == 3 && !p.shortest)) continue;
        ++rows;
        const bool expected = p.moves <= 2;
        using Test = uint8_t (*)(TChessboard&);
        for (Test test : {Test(FindMateInTwoCached), Test(FindMateInTwoOrThreeCached)}) {
            const bool hits = expected || test == Test(FindMateInTwoCached);
            TStandaloneBoard plain;
            Root(plain, p.fen.c_str(), 3, 3);
            EXPECT_EQ(test(plain) != 0, expected) << p.id;
            TStandaloneBoard root;
            Root(root, p.fen.c_str(), 3, 11);
            EXPECT_EQ(test(root) != 0, expected) << p.id;
            TMateCounts counts{};
            ASSERT_TRUE(Counts(root, counts)) << p.id;
            EXPECT_EQ(expected ? counts.m_nMate : counts.m_nNoMate, 3) << p.id;
            TChessboard* slot = NextStackRecord(root);
            std::memset(static_cast<void*>(slot), 0x5A, sizeof *slot);
            EXPECT_EQ(test(root) != 0, expected) << p.id;
            const uint8_t* bytes = reinterpret_cast<const uint8_t*>(slot);
            auto marked = [](uint8_t v) { return v == 0x5A; };
            const bool untouched = std::all_of(bytes, bytes + sizeof *slot, marked);
            EXPECT_EQ(untouched, hits) << p.id;
            slot->m_pSearchData = root.m_pSearchData;
        }
        mates += expected;
    }
    EXPECT_GT(rows, 80);
    EXPECT_GT(mates, 10);
}

// With five plies the continuation form proves only true mates, some of them
// only through a check that leaves at most two replies; those are stored as five plies.
TEST_F(ShortMateRegister, ContinuationFindsSomeThreeMovers) {
    int found = 0, checked = 0;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves != 3 || !p.shortest || checked >= 30) continue;
        ++checked;
        TStandaloneBoard root;
        Root(root, p.fen.c_str(), 5, 11);
        if (!FindMateInTwoOrThreeCached(root)) continue;
        ++found;
        TMateCounts counts{};
        ASSERT_TRUE(Counts(root, counts)) << p.id;
        EXPECT_EQ(counts.m_nMate, 5) << p.id; // no mate in two: the continuation was needed
    }
    EXPECT_GT(found, 0);
}

// A mate in two whose first move checks, by every white move: the reference
// for the mates the selective form finds beyond the checks.
bool HasCheckingMateInTwo(TChessboard& node) {
    TMove moves[256];
    const int n = GenerateMovesOfSideToMove(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move) || child.m_chBlackCheck == -1) continue;
        if (AllBlackRepliesAllowMateInOne(child)) return true;
    }
    return false;
}

// The selective form: checks, king approaches and captures of the black king's
// guards. It never claims a mate the plain test denies, stores only mates,
// and finds some published mates whose key gives no check.
TEST_F(ShortMateRegister, SelectiveFormOnPublishedProblems) {
    int beyondChecks = 0;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves > 3 || (p.moves == 3 && !p.shortest)) continue;
        const bool expected = p.moves <= 2;
        TStandaloneBoard root;
        Root(root, p.fen.c_str(), 3, 11);
        const uint32_t before = Entries();
        const bool found = FindSelectiveMateInTwoOrThreeCached(root) != 0;
        EXPECT_TRUE(!found || expected) << p.id;
        TMateCounts counts{};
        if (found) {
            ASSERT_TRUE(Counts(root, counts)) << p.id;
            EXPECT_EQ(counts.m_nMate, 3) << p.id;
            TStandaloneBoard plain; // a short solve: no register to answer from
            Root(plain, p.fen.c_str(), 3, 3);
            beyondChecks += !HasCheckingMateInTwo(plain);
        } else {
            EXPECT_EQ(Entries(), before) << p.id; // a no-mate is not stored
        }
    }
    EXPECT_GT(beyondChecks, 0);
}

} // namespace

}  // namespace search_defence_short_mate_test
