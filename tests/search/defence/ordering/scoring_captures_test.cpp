// The capture stage of the defence ordering on single replies: the weight of
// the white piece taken, the rescue of a threatened black officer, the loss
// of White's last rook or queen (also in the forced-mate search), the second
// look for a white promotion and the capture near a surrounded black king.
#include <gtest/gtest.h>

#include <string>

#include "chess/board/heuristic_bits.h"
#include "scoring_stage_fixture.h"
#include "search/defence/ordering/scoring_captures.h"

namespace search_defence_ordering_scoring_captures_test {

namespace {

template <bool bSmall = false>
std::pair<int, int> Score(TScoringStageRun& run, const std::string& uci) {
    try {
        run.Make(uci);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what();
        return {999, 999};
    }
    run.frame.m_nCaptureValue = 99;
    ScoreCaptureStage<bSmall>(run.frame, run.facts, run.reply);
    return {run.frame.m_shCoarse, run.frame.m_shFine};
}

struct Case {
    const char* fen;
    const char* reply;
    int value;
    int coarse;
    int fine;
};

// Positions where White keeps too little to mate after the capture hold two
// black pawns next to the black king: the move-maker then keeps the reply.
void RunCases(const Case* begin, const Case* end, uint32_t heuristics, const char* white = "e1f2") {
    for (const Case* c = begin; c != end; ++c) {
        SCOPED_TRACE(std::string(c->fen) + " " + c->reply);
        TScoringStageRun run(c->fen, 20, white, heuristics);
        run.facts.m_bMinimalAnalysis = true;
        EXPECT_EQ(Score(run, c->reply), std::make_pair(c->coarse, c->fine));
        EXPECT_EQ(run.frame.m_nCaptureValue, c->value);
    }
}

TEST(OrderingCaptures, WeightOfThePieceTakenAndLostMajorPieces) {
    const Case cases[] = {
        // A quiet reply: nothing, and the value is 0.
        {"4k3/3p1p2/2n5/8/3B4/8/8/1N2K3 w - - 0 1", "c6b4", 0, 0, 0},
        // A bishop with no queen or rook on the board counts 3; with a rook 2.
        {"4k3/3p1p2/2n5/8/3B4/8/8/1N2K3 w - - 0 1", "c6d4", 3, -3, 0},
        {"4k3/8/2n5/8/3B4/8/8/4K2R w - - 0 1", "c6d4", 2, -2, 0},
        // White's only rook, no pawn, one knight left: fine -2 and coarse -11.
        {"4k3/3p1p2/2n5/8/3R4/8/8/1N2K3 w - - 0 1", "c6d4", 3, -14, -2},
        // Two knights left: fine -2 only.
        {"4k3/8/2n5/8/3R4/8/8/1N2K1N1 w - - 0 1", "c6d4", 3, -3, -2},
        // One of two rooks while Black keeps a queen: fine -2; without it nothing.
        {"q3k3/8/2n5/8/3R4/8/8/4K2R w - - 0 1", "c6d4", 3, -3, -2},
        {"4k3/8/2n5/8/3R4/8/8/4K2R w - - 0 1", "c6d4", 3, -3, 0},
        // White's only queen with a pawn left: fine -2.
        {"4k3/8/2n5/8/3Q4/8/7P/4K3 w - - 0 1", "c6d4", 4, -4, -2},
    };
    RunCases(std::begin(cases), std::end(cases), 0);
}

TEST(OrderingCaptures, ForcedMateLastRookAndQueen) {
    const Case cases[] = {
        // White's only rook, no pawn and a lone bishop: -3 - 11.
        {"4k3/3p1p2/2n5/8/3R4/8/8/2B1K3 w - - 0 1", "c6d4", 3, -14, 0},
        // A white pawn that cannot promote at once: -3 - 7.
        {"4k3/8/2n5/8/3R4/8/7P/2B1K3 w - - 0 1", "c6d4", 3, -10, 0},
        // Two minor pieces and no pawn: -7 as well.
        {"4k3/8/2n5/8/3R4/8/8/1NB1K3 w - - 0 1", "c6d4", 3, -10, 0},
        // The pawn on g7 promotes safely: the last-major rule instead, fine -6.
        {"4k3/6P1/2n5/8/3R4/8/8/2B1K3 w - - 0 1", "c6d4", 3, -3, -6},
        // One of two rooks: the last-major rule (nothing: Black has no rook or queen).
        {"4k3/8/2n5/8/3R4/8/8/2B1K2R w - - 0 1", "c6d4", 3, -3, 0},
        // The queen with no white pawn that could promote: -4 - 11, whatever else White keeps.
        {"4k3/8/2n5/8/3Q4/8/8/R1B1K3 w - - 0 1", "c6d4", 4, -15, 0},
        // The pawn on a7 promotes with check along the eighth rank: fine -6.
        {"7k/P7/2n5/8/1Q6/8/8/4K3 w - - 0 1", "c6b4", 4, -4, -6},
    };
    RunCases(std::begin(cases), std::end(cases), SH_FINDFORCEDMATE);
    // Without the forced-mate search the checking promotion changes nothing: fine -2.
    const Case plain[] = {{"7k/P7/2n5/8/1Q6/8/8/4K3 w - - 0 1", "c6b4", 4, -4, -2}};
    RunCases(std::begin(plain), std::end(plain), 0);
}

TEST(OrderingCaptures, SecondLookForAWhitePromotion) {
    const char* bishop = "4k3/8/2n5/8/3B4/8/8/4K2R w - - 0 1";
    const char* bishopAndPawn = "4k3/6P1/2n5/8/3B4/8/8/4K2R w - - 0 1";
    // Bit 0x100 of m_nFlags112: the capture counts twice without a promotion.
    for (const char* fen : {bishop, bishopAndPawn}) {
        SCOPED_TRACE(fen);
        TScoringStageRun run(fen, 20, "e1f2");
        run.node->m_nFlags112 = uint16_t(run.node->m_nFlags112 | 0x100);
        EXPECT_EQ(Score(run, "c6d4"), std::make_pair(fen == bishop ? -4 : -2, 0));
    }
    // Black well ahead with four officers, in the forced-mate search: the
    // same second count; with three officers noted no second look.
    const char* ahead = "r2qk2r/8/2n5/8/3B4/8/8/4K2R w - - 0 1";
    for (int officers : {4, 3}) {
        SCOPED_TRACE(officers);
        TScoringStageRun run(ahead, 20, "e1f2", SH_FINDFORCEDMATE);
        run.facts.m_bMinimalAnalysis = true;
        run.facts.m_nBlackOfficers = uint8_t(officers);
        EXPECT_EQ(Score(run, "c6d4"), std::make_pair(officers == 4 ? -4 : -2, 0));
    }
}

TEST(OrderingCaptures, CaptureNearASurroundedKing) {
    const Case cases[] = {
        // Two white officers, the capture two squares from the king: -5.
        {"8/8/2n1k3/8/3B4/8/8/4K2R w - - 0 1", "c6d4", 2, -7, 0},
        // A safe white promotion (g7-g8): nothing.
        {"8/6P1/2n1k3/8/3B4/8/8/4K2R w - - 0 1", "c6d4", 2, -2, 0},
        // Four white officers: nothing.
        {"8/8/2n1k3/8/3B4/8/8/1N2K1NR w - - 0 1", "c6d4", 2, -2, 0},
        // Three squares from the king: nothing.
        {"8/4k3/2n5/8/3B4/8/8/4K2R w - - 0 1", "c6d4", 2, -2, 0},
    };
    RunCases(std::begin(cases), std::end(cases), SH_ASSERTBLACKKINGSURROUNDED);
}

TEST(OrderingCaptures, RescueOfAThreatenedOfficer) {
    // The bishop on b6 attacks the black queen on d8.
    const char* fen = "2nqk3/8/1B6/8/8/8/8/4K2R w - - 0 1";
    struct Rescue {
        const char* reply;
        uint32_t heuristics;
        uint8_t mode;
        uint8_t addNearKing;
        uint8_t preliminary;
        bool minimal;
        bool small;
        int coarse;
    } cases[] = {
        {"c8b6", 0, 0, 0, 0, false, false, -6}, // the knight removes the attacker: -2 - 4
        {"d8b6", 0, 0, 0, 0, false, false, -2}, // the queen takes its own attacker
        {"c8b6", 0, 0, 0, 0, true, false, -2},  // minimal analysis
        {"c8b6", 0, 0, 0, 0, false, true, -2},  // the small shape
        // Forced-mate search: mode 3 only with the captures near the king (the
        // queen stands next to it); from mode 5 always; never preliminary.
        {"c8b6", SH_FINDFORCEDMATE, 3, 0, 0, false, false, -2},
        {"c8b6", SH_FINDFORCEDMATE, 3, 1, 0, false, false, -6},
        {"c8b6", SH_FINDFORCEDMATE, 5, 0, 0, false, false, -6},
        {"c8b6", SH_FINDFORCEDMATE, 5, 0, 1, false, false, -2},
    };
    for (const Rescue& c : cases) {
        SCOPED_TRACE(std::string(c.reply) + " mode " + std::to_string(c.mode));
        TScoringStageRun run(fen, 20, "e1f2", c.heuristics);
        TSearchData& sd = *run.node->m_pSearchData;
        sd.m_nFFMMode = c.mode;
        sd.m_bFFMAddCapturesNearBlackKing = c.addNearKing;
        sd.m_bFFMPreliminary = c.preliminary;
        sd.m_bFFMCustom = 0;
        run.facts.m_bMinimalAnalysis = c.minimal;
        EXPECT_EQ(c.small ? Score<true>(run, c.reply) : Score(run, c.reply), std::make_pair(c.coarse, 0));
    }
}

TEST(OrderingCaptures, WhitePawnTakenGoesToThePawnTerms) {
    // A pawn taken on the fifth rank: fine +3, none in long-problem mode.
    for (uint16_t flags : {uint16_t(0), uint16_t(0x2)}) {
        SCOPED_TRACE(flags);
        TScoringStageRun run("4k3/8/2n5/4P3/8/8/8/4K2R w - - 0 1", 20, "e1f2");
        run.node->m_nFlags112 = uint16_t(run.node->m_nFlags112 | flags);
        EXPECT_EQ(Score(run, "c6e5"), std::make_pair(-1, flags ? 0 : 3));
        EXPECT_EQ(run.frame.m_nCaptureValue, 1);
    }
}

} // namespace

}  // namespace search_defence_ordering_scoring_captures_test
