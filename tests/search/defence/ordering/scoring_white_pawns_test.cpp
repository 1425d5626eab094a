// The white-pawn stages of the defence ordering on single replies: the
// node's most advanced free white pawn (taken, attacked, its square in front
// covered, approached), and the loss of a promotion White threatened.
#include <gtest/gtest.h>

#include <string>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "search/defence/ordering/scoring_white_pawns.h"
#include "search/defence/promotion_tests.h"

#include "scoring_stage_fixture.h"

namespace search_defence_ordering_scoring_white_pawns_test {

namespace {

struct TScores {
    int coarse, fine;
    bool operator==(const TScores&) const = default;
};
std::ostream& operator<<(std::ostream& os, const TScores& s) {
    return os << "{coarse " << s.coarse << ", fine " << s.fine << "}";
}

// The free pawn as the pass analysis records it, with bit 0x8 of the node set.
void SetFreePawn(TScoringStageRun& run, const char* square) {
    const int s = Sq(square), f = FileOf(s), r = RankOf(s);
    run.node->m_nFlags112 |= 0x8;
    run.facts.m_chFreeWhitePawn = uint8_t(s);
    run.facts.m_chFreeWhitePawnFile = int8_t(f);
    run.facts.m_chFreeWhitePawnRank = int8_t(r);
    run.facts.m_bFreeWhitePawnAttacked = IsSquareAttackedByBlack(*run.node, f, r) != 0;
    run.facts.m_bFreeWhitePawnStopAttacked = IsSquareAttackedByBlack(*run.node, f, r + 1) != 0;
}

TScores ScoreFreePawn(TScoringStageRun& run, const std::string& uci) {
    run.Make(uci);
    ScoreFreeWhitePawnStage(run.frame, run.facts, run.reply);
    return {run.frame.m_shCoarse, run.frame.m_shFine};
}

TEST(OrderingFreeWhitePawn, TakingThePawn) {
    struct Case {
        const char* fen;
        const char* whiteMove;
        const char* pawn;
        const char* reply;
        TScores expected;
    } cases[] = {
        // White's only pawn, wherever it stands.
        {"k7/8/8/3P4/1n6/8/8/6RK w - - 0 1", "h1h2", "d5", "b4d5", {-10, 0}},
        // With a second pawn: a fifth-rank pawn costs Black nothing ...
        {"k7/8/8/3P4/1n6/8/P7/7K w - - 0 1", "a2a3", "d5", "b4d5", {0, 0}},
        // ... a seventh-rank pawn is worth -5,
        {"k7/3P4/1n6/8/8/8/P7/7K w - - 0 1", "a2a3", "d7", "b6d7", {-5, 0}},
        // also taken from the square in front when White cannot retake,
        {"3r3k/3P4/8/8/8/8/P7/7K w - - 0 1", "a2a3", "d7", "d8d7", {-5, 0}},
        // but not when the white king retakes there,
        {"3r3k/3P4/4K3/8/8/8/P7/8 w - - 0 1", "a2a3", "d7", "d8d7", {0, 0}},
        // while the same capture from the side still counts.
        {"7k/2rP4/4K3/8/8/8/P7/8 w - - 0 1", "a2a3", "d7", "c7d7", {-5, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 20, c.whiteMove);
        SetFreePawn(run, c.pawn);
        EXPECT_EQ(ScoreFreePawn(run, c.reply), c.expected);
    }
}

TEST(OrderingFreeWhitePawn, ControlOfThePawnAndTheSquareInFront) {
    struct Case {
        const char* fen;
        const char* reply;
        TScores expected;
    } cases[] = {
        // The rook goes behind the pawn: it attacks the pawn and, through the
        // lifted pawn, d6: 4 x (0 - 1) + 8 x (0 - 1).
        {"k7/8/8/3P4/r7/8/P7/7K w - - 0 1", "a4d4", {0, -12}},
        // Only the white king next to the rook can take it: the gain needs
        // another black piece covering d4 ...
        {"k7/8/8/3P4/r7/4K3/P7/8 w - - 0 1", "a4d4", {0, 0}},
        // ... such as the pawn on e5.
        {"k7/8/8/3Pp3/r7/4K3/P7/8 w - - 0 1", "a4d4", {0, -12}},
        // A rook that leaves the file gives up both attacks.
        {"k2r4/8/8/3P4/8/8/P7/7K w - - 0 1", "d8h8", {0, 12}},
        // A rook behind the pawn that stays: the square in front counts as
        // attacked only with the pawn lifted, so any reply gives -8.
        {"k7/7p/8/3P4/8/8/P6K/3r4 w - - 0 1", "h7h6", {0, -8}},
        // The black king from three steps to two steps from d6.
        {"8/8/6k1/3P4/8/8/P7/7K w - - 0 1", "g6f6", {0, -1}},
        // A bishop step: no approach term.
        {"8/8/6b1/3P4/8/8/P7/k6K w - - 0 1", "g6h5", {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply);
        TScoringStageRun run(c.fen, 20, "a2a3");
        SetFreePawn(run, "d5");
        EXPECT_EQ(ScoreFreePawn(run, c.reply), c.expected);
    }
    // Nothing without bit 0x8 of the node.
    TScoringStageRun run("k7/8/8/3P4/r7/8/P7/7K w - - 0 1", 20, "a2a3");
    SetFreePawn(run, "d5");
    run.node->m_nFlags112 = 0;
    EXPECT_EQ(ScoreFreePawn(run, "a4d4"), (TScores{0, 0}));
}

// White's pawn on b7 promotes by taking the rook on c8; the rook on b8
// stops every promotion.
const char* kPromotion = "2r5/1P4k1/8/8/8/R2Q4/7P/7K w - - 0 1";
const char* kPromotionNoQueen = "2r5/1P4k1/8/8/8/R7/7P/7K w - - 0 1";

TEST(OrderingLostPromotion, ChargesOfAStoppedPromotion) {
    struct Case {
        const char* fen;
        const char* reply;
        uint16_t plies;
        uint16_t flags112;
        uint32_t heuristics;
        TScores expected;
    } cases[] = {
        // Queen and rook left: -4 and -1.
        {kPromotion, "c8b8", 18, 0, 0, {-5, 0}},
        // 19 plies or more: fine -2 as well.
        {kPromotion, "c8b8", 20, 0, 0, {-5, -2}},
        // Long-problem mode and SH_SAVEQUEEN/ROOK: -4 -2 -7 -1.
        {kPromotion, "c8b8", 18, 0x2, SH_SAVEQUEENROOK, {-14, 0}},
        // The promoted-queen rule with fewer than three officers: -4 -1 -2 -1.
        {kPromotion, "c8b8", 18, 0, SH_DONTLETPROMOTEDQUEENMOVE, {-8, 0}},
        // Without a white queen one more; a single officer counts as the mode.
        {kPromotionNoQueen, "c8b8", 18, 0x2, SH_SAVEQUEENROOK, {-15, 0}},
        // The largest charge.
        {kPromotionNoQueen, "c8b8", 20, 0, SH_DONTLETPROMOTEDFIGUREMOVE | SH_SAVEQUEENROOK, {-18, -2}},
        // A check that the pawn cannot answer by taking stops it too.
        {kPromotion, "c8c1", 18, 0, 0, {-5, 0}},
        // The promotion still stands: nothing.
        {kPromotion, "g7h8", 20, 0x2, SH_SAVEQUEENROOK, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.reply + " plies " + std::to_string(c.plies));
        TScoringStageRun run(c.fen, c.plies, "h2h3", c.heuristics);
        run.node->m_nFlags112 = c.flags112;
        run.facts.m_bWhitePawnPromotes = HasSecureWhitePromotion(*run.node);
        ASSERT_TRUE(run.facts.m_bWhitePawnPromotes);
        run.Make(c.reply);
        ScoreLostPromotionStage(run.frame, run.facts, run.reply);
        EXPECT_EQ((TScores{run.frame.m_shCoarse, run.frame.m_shFine}), c.expected);
    }
}

} // namespace

}  // namespace search_defence_ordering_scoring_white_pawns_test
