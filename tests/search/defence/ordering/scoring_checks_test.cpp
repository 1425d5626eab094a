// The checking-reply stage of the defence ordering on single replies: the
// kind of check, discovered checks, skewers and the pin of a white piece.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "search/defence/attack_reach.h"
#include "search/defence/ordering/scoring_checks.h"
#include "search/defence/ordering/sort_defence_moves.h"
#include "support/board_builder.h"
#include "support/reference_attacks.h"

#include "scoring_stage_fixture.h"

namespace search_defence_ordering_scoring_checks_test {

namespace {

struct TStageResult {
    int coarse, fine, discovered;
    bool operator==(const TStageResult&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TStageResult& r) {
    return os << "{coarse " << r.coarse << ", fine " << r.fine << ", discovered " << r.discovered << "}";
}

TStageResult Score(TScoringStageRun& run, const std::string& uci) {
    run.Make(uci);
    ScoreCheckingReply(run.frame, run.facts, run.reply);
    return {run.frame.m_shCoarse, run.frame.m_shFine, run.frame.m_bDiscoveredCheck};
}

// White's king on d2: the black rook checks from a2, the queen from b4, and
// the pawn on f2 promotes to a checking knight.
const char* kChecks = "rq5k/8/8/8/8/8/3K1p1P/8 w - - 0 1";

TEST(OrderingCheckingReplies, KindOfCheckAndPass) {
    struct Case {
        const char* reply;
        uint16_t plies;
        uint16_t flags112;
        bool secondPass;
        TStageResult expected;
    } cases[] = {
        // Quiet: nothing.
        {"a8a7", 20, 0, false, {0, 0, 0}},
        // Deep node, a checker White cannot win: a plain -6, as on a shallower node.
        {"a8a2", 20, 0, false, {0, -6, 0}},
        {"a8a2", 18, 0, false, {0, -6, 0}},
        // A knight promotion with check: -2 whatever the depth.
        {"f2f1n", 20, 0, false, {0, -2, 0}},
        {"f2f1n", 18, 0, false, {0, -2, 0}},
        // Long-problem mode: coarse -3, the queen one fine point more.
        {"a8a2", 20, 0x2, false, {-3, 0, 0}},
        {"b8b4", 20, 0x2, false, {-3, -1, 0}},
        // Second pass: coarse -15 and nothing else.
        {"a8a2", 20, 0, true, {-15, 0, 0}},
        {"f2f1n", 20, 0x2, true, {-15, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + " plies " + std::to_string(c.plies));
        TScoringStageRun run(kChecks, c.plies, "h2h3");
        run.node->m_nFlags112 = c.flags112;
        run.frame.m_bSecondPass = c.secondPass;
        EXPECT_EQ(Score(run, c.reply), c.expected);
    }
    // Deep node, a checker the c1 knight wins: the moved piece's weight less 5
    // (rook 3), so the check that hangs its piece comes after the safe one.
    TScoringStageRun hanging("r6k/8/8/8/8/8/3K3P/2N5 w - - 0 1", 20, "h2h3");
    EXPECT_EQ(Score(hanging, "a8a2"), (TStageResult{0, -2, 0}));
    TScoringStageRun shallow("r6k/8/8/8/8/8/3K3P/2N5 w - - 0 1", 18, "h2h3");
    EXPECT_EQ(Score(shallow, "a8a2"), (TStageResult{0, -6, 0}));
}

TEST(OrderingCheckingReplies, DiscoveredCheckFlagAndMaterialTerms) {
    // The bishop on e3 uncovers the rook's check on the e-file. White's only
    // officer is the rook on a3 (rook weight 3, bishop 2).
    const char* fen = "4r2k/8/8/8/8/R3b3/7P/4K3 w - - 0 1";
    struct Case {
        const char* reply;
        TStageResult expected;
    } cases[] = {
        // A double check next to the white king, on a square Black does not
        // guard: the king wins the bishop, so its weight less 5; no flag.
        {"e3d2", {0, -3, 0}},
        // Otherwise no white man can take the e8 rook that gives the check:
        // the kind-of-check term is the plain -6.
        // Away from the king and hitting the white rook: coarse -3.
        {"e3c5", {-3, -6, 1}},
        // Away, but the rook is not hit.
        {"e3g5", {0, -6, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        TScoringStageRun run(fen, 20, "h2h3");
        EXPECT_EQ(Score(run, c.reply), c.expected);
    }
    // The same discovered check with three white officers adds no material term.
    TScoringStageRun run("4r2k/8/8/8/8/R3b3/1N5P/1N2K3 w - - 0 1", 20, "h2h3");
    EXPECT_EQ(Score(run, "e3c5"), (TStageResult{0, -6, 1}));
}

TEST(OrderingCheckingReplies, SkewerOfAWhitePieceBehindTheKing) {
    // The queen checks from b2 along b2-c3-d4 with the undefended white rook
    // on f6 behind the king: no interposition, the queen two squares away and
    // not attacked. One white officer: coarse -2; White cannot win the
    // queen, so the kind-of-check term is the plain fine -6.
    const char* fen = "1q5k/8/5R2/8/3K4/8/7P/8 w - - 0 1";
    TScoringStageRun run(fen, 20, "h2h3");
    EXPECT_EQ(Score(run, "b8b2"), (TStageResult{-2, -6, 0}));
    // With Black materially strong and no white pawn to take the queen: -5 more.
    run.facts.m_bNoWhiteMaterialEdge = true;
    EXPECT_EQ(Score(run, "b8b2"), (TStageResult{-7, -6, 0}));
    // Three white officers: the checker-safe term is -1.
    TScoringStageRun three("1q5k/8/5R2/8/3K4/8/7P/6NN w - - 0 1", 20, "h2h3");
    EXPECT_EQ(Score(three, "b8b2"), (TStageResult{-1, -6, 0}));
    // The minimal analysis of shallow nodes leaves out the skewer and attack terms.
    run.facts.m_bMinimalAnalysis = true;
    EXPECT_EQ(Score(run, "b8b2"), (TStageResult{0, -6, 0}));
}

TEST(OrderingCheckingReplies, SkewerWonBackByAKnightForkAfterTheKingTakes) {
    // The queen checks from c3 next to the king with the white queen on f6
    // behind it. The king may take the undefended checker, but then the
    // knight on f2 checks from e4 and hits f6: coarse -2 (one white officer)
    // and the queen's weight 4; fine 4 - 5.
    TScoringStageRun run("k1q5/8/5Q2/8/3K4/8/5n1P/8 w - - 0 1", 20, "h2h3");
    EXPECT_EQ(Score(run, "c8c3"), (TStageResult{-6, -1, 0}));
    // Without the knight Black has nothing after the capture.
    TScoringStageRun none("k1q5/8/5Q2/8/3K4/8/7P/8 w - - 0 1", 20, "h2h3");
    EXPECT_EQ(Score(none, "c8c3"), (TStageResult{0, -1, 0}));
}

TEST(OrderingCheckingReplies, PinOfAWhitePieceCountsWhenBlackIsStrong) {
    // The rook to e4 pins the white knight on e3 against the king on e1.
    const char* fen = "7k/8/8/8/r7/4N3/7P/4K3 w - - 0 1";
    TScoringStageRun run(fen, 20, "h2h3");
    EXPECT_EQ(Score(run, "a4e4"), (TStageResult{0, 0, 0}));
    run.facts.m_bNoWhiteMaterialEdge = true;
    EXPECT_EQ(Score(run, "a4e4"), (TStageResult{-5, 0, 0}));
    // No pin from a4-b4: nothing.
    EXPECT_EQ(Score(run, "a4b4"), (TStageResult{0, 0, 0}));
    // A pinning rook that a white pawn takes for nothing: no term.
    TScoringStageRun hit("7k/8/8/8/r7/3PN3/7P/4K3 w - - 0 1", 20, "h2h3");
    hit.facts.m_bNoWhiteMaterialEdge = true;
    EXPECT_EQ(Score(hit, "a4e4"), (TStageResult{0, 0, 0}));
}

TEST(OrderingCheckingReplies, PairedMembersGiveTheSameLists) {
    // No reply decides the node: the members that differ only in their kind's
    // reporting or in the moves log order the replies alike.
    using Member = int (*)(TChessboard*, int, TMove*);
    struct Pair {
        const char* name;
        Member a, b;
    } pairs[] = {
        {"FindMate / BestDefence", SortDefenceMoves<EDefenceKind::FindMate, false, false>,
         SortDefenceMoves<EDefenceKind::BestDefence, false, false>},
        {"ForcedMate / with log", SortDefenceMoves<EDefenceKind::ForcedMate, false, false>,
         SortDefenceMoves<EDefenceKind::ForcedMate, false, true>},
        {"FindMate small / with log", SortDefenceMoves<EDefenceKind::FindMate, true, false>,
         SortDefenceMoves<EDefenceKind::FindMate, true, true>},
    };
    const std::vector<const char*> replies = {"a8a7", "a8a2", "b8b4", "f2f1n", "f2f1q", "h8g8"};
    for (const Pair& p : pairs) {
        SCOPED_TRACE(p.name);
        std::vector<TMove> lists[2];
        int results[2];
        for (int side = 0; side < 2; ++side) {
            TScoringStageRun run(kChecks, 20, "h2h3");
            for (const char* r : replies)
                lists[side].push_back(MoveFromUci(r));
            results[side] = (side ? p.b : p.a)(run.node, int(lists[side].size()), lists[side].data());
        }
        EXPECT_EQ(results[0], results[1]);
        ASSERT_EQ(results[0], int(replies.size()));
        for (size_t i = 0; i < replies.size(); ++i) {
            EXPECT_EQ(lists[0][i].AsU32(), lists[1][i].AsU32()) << i;
        }
        // The checks come first.
        EXPECT_LT(lists[0][0].SignedScore(), 0);
    }
}


// The quiet replies' gate of the stage lets through every reply whose pin
// term can count: on random boards, with each black man taken as the one
// that moved last, the gate answers yes wherever the pin test does, and no
// for most men.
TEST(OrderingCheckingReplies, PinGateLetsEveryPinThrough) {
    std::mt19937 rng(20261231);
    int pins = 0, closed = 0, asked = 0;
    for (int n = 0; n < 20000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 2 + n % 12, 1 + n % 9);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        for (int s = 0; s < 64; ++s) {
            if (!IsBlackPiece(squares[s]) || squares[s] == BK) continue;
            b.m_LastMove = MakeMove4((s + 8) & 63, s);
            const bool pin = DoesLastMovePinWhitePiece(b), gate = PinTermMayApply(b);
            if (pin) ASSERT_TRUE(gate) << n << " " << s;
            pins += pin;
            closed += !gate;
            ++asked;
        }
    }
    EXPECT_GT(pins, 25);
    EXPECT_GT(closed, asked / 2);
}

} // namespace

}  // namespace search_defence_ordering_scoring_checks_test
