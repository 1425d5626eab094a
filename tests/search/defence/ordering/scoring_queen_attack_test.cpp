// The queen stages of the defence ordering on single replies: a black piece
// that attacks the white queen, or uncovers a line piece onto it, and the
// queen-loss test when White is left with too little.
#include <gtest/gtest.h>

#include <string>

#include "chess/predicates/move_lists/defence_probes.h"
#include "search/defence/ordering/scoring_queen_attack.h"

#include "scoring_stage_fixture.h"

namespace search_defence_ordering_scoring_queen_attack_test {

namespace {

struct TScores {
    int coarse, fine;
    bool operator==(const TScores&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TScores& s) {
    return os << "{coarse " << s.coarse << ", fine " << s.fine << "}";
}

template <bool bSmall = false> TScores Score(TScoringStageRun& run, const std::string& uci) {
    run.Make(uci);
    ScoreQueenAttackStage<bSmall>(run.frame, run.facts, run.reply);
    return {run.frame.m_shCoarse, run.frame.m_shFine};
}

// White: king d1, queen h1 boxed in by its own pawns g2 and h2; g1, f1 and
// e1 are covered by the knight on f3, the bishop on a6 (once the knight on
// d3 has moved) and the rook on e8. The knight d3-f2 forks king and queen
// from a square White does not attack.
const char* kFork = "k3r3/8/b7/8/8/3n1n2/P5PP/3K3Q w - - 0 1";

TEST(OrderingQueenAttack, KnightForkOfKingAndTrappedQueen) {
    struct Case {
        const char* fen;
        uint16_t flags112;
        bool minimal;
        TScores expected;
    } cases[] = {
        // Attack (fine -2), lost queen (-7), check (-3) against one officer (-1).
        {kFork, 0, false, {-11, -2}},
        // Long-problem mode: the attack costs a coarse point instead.
        {kFork, 0x2, false, {-12, 0}},
        // A white rook: no queen-loss test; check term with two officers.
        {"k3r3/8/b7/8/8/3n1n2/P5PP/R2K3Q w - - 0 1", 0, false, {-4, -2}},
        // Without the knight on f3 the queen escapes to g1: no -7.
        {"k3r3/8/b7/8/8/3n4/P5PP/3K3Q w - - 0 1", 0, false, {-4, -2}},
        // A white bishop on g3 guards f2: the knight is simply taken ...
        {"k3r3/8/b7/8/8/3n1nB1/P5PP/3K3Q w - - 0 1", 0, false, {0, 0}},
        // ... unless the node is too shallow to ask; one minor piece still
        // loses the queen.
        {"k3r3/8/b7/8/8/3n1nB1/P5PP/3K3Q w - - 0 1", 0, true, {-11, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " flags " + std::to_string(c.flags112));
        TScoringStageRun run(c.fen, 20, "a2a3");
        run.node->m_nFlags112 = c.flags112;
        run.facts.m_bMinimalAnalysis = c.minimal;
        EXPECT_EQ(Score(run, "d3f2"), c.expected);
    }
}

TEST(OrderingQueenAttack, GateOfCompleteSlotsAndTheQueen) {
    TScoringStageRun run(kFork, 20, "a2a3");
    run.node->m_bSlotsComplete = 0; // e.g. after a second white queen
    EXPECT_EQ(Score(run, "d3f2"), (TScores{0, 0}));
    // The small shape asks no guard: the knight on a guarded square counts.
    TScoringStageRun small("k3r3/8/b7/8/8/3n1nB1/P5PP/3K3Q w - - 0 1", 20, "a2a3");
    EXPECT_EQ(Score<true>(small, "d3f2"), (TScores{-11, -2}));
}

TEST(OrderingQueenAttack, RookOnTheQueensLine) {
    // Queen d4, white king h7: the rook d8-d7 lands on the queen's file and
    // checks along the seventh rank.
    struct Case {
        const char* fen;
        bool minimal;
        TScores expected;
    } cases[] = {
        // A pawn between: no attack, but the check (-2) against one officer (-1).
        {"k2r4/7K/3P4/8/3Q4/8/P7/8 w - - 0 1", false, {-3, 0}},
        // Clear line, rook unprotected: the check term alone ...
        {"k2r4/7K/8/8/3Q4/8/P7/8 w - - 0 1", false, {-3, 0}},
        // ... unless the node is shallow: then also the attack (the queen has room).
        {"k2r4/7K/8/8/3Q4/8/P7/8 w - - 0 1", true, {-3, -2}},
        // The bishop on e8 protects d7: attack and check.
        {"k2rb3/7K/8/8/3Q4/8/P7/8 w - - 0 1", false, {-3, -2}},
        // Three white officers: the check costs two points only.
        {"k2rb3/7K/8/8/3Q4/8/P7/NN6 w - - 0 1", false, {-2, -2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TScoringStageRun run(c.fen, 20, "a2a3");
        run.facts.m_bMinimalAnalysis = c.minimal;
        EXPECT_EQ(Score(run, "d8d7"), c.expected);
    }
    // A rook that leaves the queen's lines gets nothing, checking or not.
    TScoringStageRun off("k2r4/7K/8/8/3Q4/8/P7/8 w - - 0 1", 20, "a2a3");
    EXPECT_EQ(Score(off, "d8c8"), (TScores{0, 0}));
}

TEST(OrderingQueenAttack, BishopAndPawnAttackers) {
    struct Case {
        const char* fen;
        const char* reply;
        TScores expected;
    } cases[] = {
        // Bishop h8-e5 on the queen's diagonal, protected by d6, checking h2:
        // the attack, but never a check term.
        {"k6b/8/3p4/8/8/8/PQ5K/8 w - - 0 1", "h8e5", {0, -2}},
        // The same bishop unprotected.
        {"k6b/8/8/8/8/8/PQ5K/8 w - - 0 1", "h8e5", {0, 0}},
        // Pawn e6-e5 diagonally above the queen on d4, protected by f6.
        {"k7/8/4pp2/8/3Q4/8/P7/7K w - - 0 1", "e6e5", {0, -2}},
        // Unprotected.
        {"k7/8/4p3/8/3Q4/8/P7/7K w - - 0 1", "e6e5", {0, 0}},
        // Two files aside.
        {"k7/8/5pp1/8/3Q4/8/P7/7K w - - 0 1", "f6f5", {0, 0}},
        // A pawn that takes the queen leaves no queen to score.
        {"k7/8/5p2/4p3/3Q4/8/P7/7K w - - 0 1", "e5d4", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 20, "a2a3");
        EXPECT_EQ(Score(run, c.reply), c.expected);
    }
    // En passant onto a square diagonally above the queen counts as a pawn
    // attack (the pawn on c4 protects d3).
    TScoringStageRun ep("k7/8/8/8/2p1p3/8/2QP4/7K w - - 0 1", 20, "d2d4");
    EXPECT_EQ(Score(ep, "e4d3"), (TScores{0, -2}));
    // A pawn marked as blocked may still take, and attacks the queen like
    // any pawn: f6xe5, protected by d6.
    TScoringStageRun blocked("k7/8/3p1p2/4N3/3Q4/8/P7/7K w - - 0 1", 20, "a2a3");
    blocked.node->m_aBoard[Sq("f6")] = uint8_t(BP | BLOCKED_PAWN_MARK);
    EXPECT_EQ(Score(blocked, "f6e5"), (TScores{0, -2}));
}

TEST(OrderingQueenAttack, NoRowForTheQueenOrAPromotingPawn) {
    // Shallow nodes ask no guard, so a misplaced row would show at once.
    struct Case {
        const char* fen;
        const char* reply;
    } cases[] = {
        // The black queen lands on the white queen's rank.
        {"k7/q7/8/8/3Q4/8/P7/7K w - - 0 1", "a7a4"},
        // A pawn promotes to a rook on the queen's rank: the moved piece is a pawn.
        {"k7/8/8/8/8/8/Pp6/4Q2K w - - 0 1", "b2b1r"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 20, "a2a3");
        run.facts.m_bMinimalAnalysis = true;
        EXPECT_EQ(Score(run, c.reply), (TScores{0, 0}));
    }
}

// White: king f1, queen h1 behind the pawn g2; the black knight on h4 shuts
// the h-file of the rook on h8, which the bishop on f6 protects; the knight
// on f3 covers g1, so the queen has no safe square once the file is open.
const char* kDiscovered = "k6r/8/5b2/8/7n/5n2/P5P1/5K1Q w - - 0 1";

TEST(OrderingQueenAttack, DiscoveredAttackOnTheQueen) {
    struct Case {
        const char* fen;
        const char* reply;
        TScores expected;
    } cases[] = {
        // The knight opens the file: the queen is lost.
        {kDiscovered, "h4f5", {-7, 0}},
        // The knight also forks king and queen from g3: both stages charge
        // (attack, -7, check -3 -1, and -7 for the open file).
        {kDiscovered, "h4g3", {-18, -2}},
        // A white rook: White does without the queen.
        {"k6r/8/5b2/8/7n/5n2/P5P1/R4K1Q w - - 0 1", "h4f5", {0, 0}},
        // A black pawn on h3 still stands between.
        {"k6r/8/5b2/8/7n/5n1p/P5P1/5K1Q w - - 0 1", "h4f5", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 20, "a2a3");
        EXPECT_EQ(Score(run, c.reply), c.expected);
    }
}

// The pipeline's gate of the stage lets through every reply the stage
// scores, by the direct attack and by the uncovered line alike, and turns
// away replies with neither.
TEST(OrderingQueenAttack, PipelineGateLetsThroughEveryScoredReply) {
    struct Case {
        const char* fen;
        const char* reply;
        bool applies;
    } cases[] = {
        // The knight lands off the queen's jumps: only the opened file lets it through.
        {kDiscovered, "h4f5", true},
        {kDiscovered, "h4g3", true},
        {kDiscovered, "f6e5", false},
        {kFork, "d3f2", true},
        {kFork, "d3b4", false},
        // With a white rook the queen cannot be lost: the opened file does not count.
        {"k6r/8/5b2/8/7n/5n2/P5P1/R4K1Q w - - 0 1", "h4f5", false},
        // A rook onto the queen's rank, a bishop onto her diagonal, a pawn
        // below her; from squares off her lines, other squares do not count.
        {"k7/8/8/1r6/7Q/8/P7/K7 w - - 0 1", "b5b6", false},
        {"k7/8/8/1r6/7Q/8/P7/K7 w - - 0 1", "b5b4", true},
        {"k7/1b6/8/8/8/8/P7/K5Q1 w - - 0 1", "b7c6", false},
        {"k7/b7/8/8/8/8/P7/K5Q1 w - - 0 1", "a7b6", true},
        {"k7/8/8/8/8/1p6/P7/K1Q5 w - - 0 1", "b3b2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 20, "a2a3");
        const TScores scores = Score(run, c.reply);
        EXPECT_EQ(QueenAttackStageApplies(*run.node, *run.reply.m_pChild, run.reply), c.applies);
        if (!(scores == TScores{0, 0})) {
            EXPECT_TRUE(c.applies);
        }
    }
}

TEST(OrderingQueenAttack, UncoveredLinePieceSeenFromTheQueen) {
    // The line piece is found beyond the from-square, away from the queen,
    // and counts only while protected (the queen lifted for that test).
    TScoringStageRun run(kDiscovered, 20, "a2a3");
    TChessboard& child = run.Make("h4f5");
    EXPECT_EQ(FindUncoveredLinePiece(child, 7, 0), Sq("h8"));
    TScoringStageRun bare("k6r/8/8/8/7n/5n2/P5P1/5K1Q w - - 0 1", 20, "a2a3");
    TChessboard& loose = bare.Make("h4f5");
    EXPECT_EQ(FindUncoveredLinePiece(loose, 7, 0), 0xFF);
}

TEST(OrderingQueenAttack, QueenLossTest) {
    // The queen on h1 of the fork position after d3-f2: trapped, no promotion.
    TScoringStageRun run(kFork, 20, "a2a3");
    TChessboard& child = run.Make("d3f2");
    EXPECT_TRUE(IsWhiteQueenLost(child, Sq("h1")));
    // A white bishop and knight: White keeps enough without the queen.
    TScoringStageRun minors("k3r3/8/b7/8/8/3n1n2/P5PP/1N1K2BQ w - - 0 1", 20, "a2a3");
    EXPECT_FALSE(IsWhiteQueenLost(minors.Make("d3f2"), Sq("h1")));
}

} // namespace

}  // namespace search_defence_ordering_scoring_queen_attack_test
