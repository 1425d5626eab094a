#include "search/heuristics/mobility/unblocked_short_mates.h"

#include <gtest/gtest.h>

#include <string>

#include "chess/predicates/mates/short_search_register.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_heuristics_mobility_unblocked_short_mates_test {

namespace {

// Ra8 mates at once.
constexpr const char* kMateInOne = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";
// 1.Rc3 leaves only Ka8, a step into the corner, and 2.Rc8 mates.
constexpr const char* kCornerStep = "1k6/8/1K6/8/8/8/2R5/8 w - - 0 1";
// 1.Kb6 leaves only Kb8, a king step off the corner, before 2.Rh8 mates.
constexpr const char* kEdgeStep = "k7/8/2K5/8/8/8/8/7R w - - 0 1";
// No mate at all: bare kings and a rook far away.
constexpr const char* kNoMate = "8/8/8/3k4/8/8/8/R5K1 w - - 0 1";
// 1.Rxf8+ Bxf8 2.Qxf8 mate: the rook is offered, taking on a defended square.
constexpr const char* kSacrifice = "Q4r1k/4b1pp/8/8/8/8/8/5RK1 w - - 0 1";
// 1.Rh2 threatens Rh8 mate; Black's only move a5 does not stop it.
constexpr const char* kQuietThreat = "k7/2K5/p7/8/3B4/8/8/7R w - - 0 1";

struct Node {
    TStandaloneBoard node;
    Node(const char* fen, int plies) { SetRootFromFEN(node, fen, plies); }
    std::string Squares() const { return std::string(reinterpret_cast<const char*>(node.m_aBoard), 64); }
};

TEST(FindForcedReplyMateInTwo, ForcedRepliesAndKingSteps) {
    struct Case {
        const char* fen;
        bool mate;
    };
    const Case cases[] = {
        {kMateInOne, true},  // no legal reply
        {kCornerStep, true}, // a king step into the corner is a forced reply
        {kEdgeStep, false},  // one off the corner is not
        {kNoMate, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        Node n(c.fen, 3);
        const std::string before = n.Squares();
        EXPECT_EQ(FindForcedReplyMateInTwo(n.node), c.mate);
        EXPECT_EQ(n.Squares(), before);
    }
    // With a single ply the mate in one still counts; the reply does not fit.
    Node one(kMateInOne, 1);
    EXPECT_TRUE(FindForcedReplyMateInTwo(one.node));
    Node cornerOne(kCornerStep, 1);
    EXPECT_FALSE(FindForcedReplyMateInTwo(cornerOne.node));
}

// A copy of the fixture's root with the root as its parent, so that the
// register may be read and written for it.
struct RegisterNode {
    TSearchFixture fx;
    TChessboard node;
    RegisterNode(const char* fen, uint16_t rootPlies, uint16_t plies) {
        fx.SetRoot(fen, rootPlies);
        node = *fx.root;
        node.m_pPrev = fx.root;
        node.m_nPlies = plies;
    }
    TShortResult Stored() {
        TShortResult r;
        if (!LookUpShortResult(node, r)) return TShortResult{};
        return r;
    }
};

TEST(FindForcedReplyMateInTwo, RegisterEntriesAndStores) {
    // A mate within two plies answers without a search.
    RegisterNode known(kNoMate, 11, 3);
    known.fx.problem.m_TempRegister.Add(2, known.node, true);
    EXPECT_TRUE(FindForcedReplyMateInTwo(known.node));
    // A no-mate within three plies answers false, though the mate is there.
    RegisterNode refuted(kCornerStep, 11, 3);
    refuted.fx.problem.m_TempRegister.Add(3, refuted.node, false);
    EXPECT_FALSE(FindForcedReplyMateInTwo(refuted.node));
    // A found mate is stored as three plies ...
    RegisterNode stored(kCornerStep, 11, 3);
    EXPECT_TRUE(FindForcedReplyMateInTwo(stored.node));
    EXPECT_EQ(stored.Stored().m_nMate, 3);
    // ... but not in a solve of 9 plies or fewer, nor when the mate is a
    // white move that leaves no reply.
    RegisterNode shortSolve(kCornerStep, 9, 3);
    EXPECT_TRUE(FindForcedReplyMateInTwo(shortSolve.node));
    EXPECT_EQ(shortSolve.Stored().m_nMate, 0);
    RegisterNode noReply(kMateInOne, 11, 3);
    EXPECT_TRUE(FindForcedReplyMateInTwo(noReply.node));
    EXPECT_EQ(noReply.Stored().m_nMate, 0);
}

// With two plies left the register answers only inside a quicker-mate
// look-up whose mates may use extra moves; moves the look-up saved do not
// open it for this search.
TEST(FindForcedReplyMateInTwo, TwoPliesReadTheRegisterOnlyWithExtraMoves) {
    const struct {
        int16_t extra, saved;
        bool mate;
    } kCases[] = {{1, 0, true}, {0, 1, false}, {0, 0, false}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(testing::Message() << "extra " << c.extra << " saved " << c.saved);
        RegisterNode known(kNoMate, 11, 2);
        known.fx.problem.m_TempRegister.Add(2, known.node, true);
        TSearchData& sd = *known.fx.data;
        sd.m_nQuickerMateNesting = 1;
        sd.m_shAdditionalMoves = c.extra;
        sd.m_shQuickerMateSavedMoves = c.saved;
        EXPECT_EQ(FindForcedReplyMateInTwo(known.node), c.mate);
        sd.m_nQuickerMateNesting = 0;
    }
}

TEST(FindMateBySafeMoves, BudgetAndSafety) {
    Node edge(kEdgeStep, 5);
    EXPECT_TRUE(FindMateBySafeMoves(edge.node, 3));  // Kb6 Kb8 Rh8
    EXPECT_FALSE(FindMateBySafeMoves(edge.node, 1)); // only a mate in one
    Node fewPlies(kEdgeStep, 1);
    EXPECT_FALSE(FindMateBySafeMoves(fewPlies.node, 7));
    Node corner(kCornerStep, 5);
    EXPECT_TRUE(FindMateBySafeMoves(corner.node, 7));
    // Every way to mate here offers a piece first.
    Node sacrifice(kSacrifice, 5);
    const std::string before = sacrifice.Squares();
    EXPECT_FALSE(FindMateBySafeMoves(sacrifice.node, 7));
    EXPECT_EQ(sacrifice.Squares(), before);
}

TEST(FindCheckingMateWithSacrifice, OffersOnlyWithAQueen) {
    Node sacrifice(kSacrifice, 5);
    EXPECT_TRUE(FindCheckingMateWithSacrifice(sacrifice.node));
    // One ply is too few for the offer and the mate after it.
    Node one(kSacrifice, 1);
    EXPECT_FALSE(FindCheckingMateWithSacrifice(one.node));
    // Without the queen the rook is never offered.
    Node noQueen("5r1k/4b1pp/8/8/8/8/8/5RK1 w - - 0 1", 5);
    EXPECT_FALSE(FindCheckingMateWithSacrifice(noQueen.node));
    // The step looks for a mate in one first; the first level does not.
    Node mate(kMateInOne, 1);
    EXPECT_TRUE(FindCheckingMateWithSacrificeStep(mate.node, 7));
    EXPECT_FALSE(FindCheckingMateWithSacrifice(mate.node));
}

TEST(FindQuietThreatMate, QuietMovesThreateningMate) {
    Node quiet(kQuietThreat, 3);
    EXPECT_TRUE(FindQuietThreatMate(quiet.node));
    Node one(kQuietThreat, 1);
    EXPECT_FALSE(FindQuietThreatMate(one.node));
    // The mate in one is a check, which this search never plays.
    Node check(kMateInOne, 3);
    EXPECT_FALSE(FindQuietThreatMate(check.node));
}

} // namespace

}  // namespace search_heuristics_mobility_unblocked_short_mates_test
