// The capture rules of the endgame scoring pass: the gain of a capture and
// the scores of captures that take a guard, keep a promotion or win a pawn.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_endgame_endgame_capture_rules_test {

namespace {

struct CaptureCase {
    const char* fen;
    const char* move;
    uint8_t whitePieces;     // the frame's count of white queens, rooks, bishops and knights
    bool promotionRace;      // skips the promotion-after-capture rule
    const char* guard;       // the promotion guard's square, or null
    bool unstoppable;        // White's promotion cannot be stopped
    int gain, loss, coarse, fine;
    const char* why;
};

TEndgameMoveScore ScoreCapture(TSearchFixture& f, const CaptureCase& c) {
    TChessboard& node = f.SetRoot(c.fen, 9);
    WhiteMoveSortFacts facts;
    facts.nWhitePieces = c.whitePieces;
    TEndgamePathFacts e;
    e.bUnstoppablePromotion = c.unstoppable;
    TEndgamePassFacts p;
    p.bPromotionRace = c.promotionRace;
    if (c.guard) p.chPromotionGuard = int8_t(Sq(c.guard));
    TEndgameMoveScore m;
    m.move = MoveFromUci(c.move);
    m.chMovingPiece = node.m_aBoard[m.move.from];
    m.chToFile = uint8_t(FileOf(m.move.to));
    m.chToRank = uint8_t(RankOf(m.move.to));
    m.chFromFile = uint8_t(FileOf(m.move.from));
    m.chFromRank = uint8_t(RankOf(m.move.from));
    m.pChild = &f.Play(node, c.move);
    ApplyEndgameCaptureRules(node, facts, e, p, m);
    return m;
}

TEST(EndgameCaptureRules, GainAndScoresOfCaptures) {
    const CaptureCase cases[] = {
        {"4k3/8/8/n7/8/8/8/R6K w - - 0 1", "a1a5", 1, false, nullptr, false, 9, 0, 0, -2,
         "the lone rook takes an undefended knight: 3 x 3"},
        {"4k3/8/8/n7/8/8/7P/R6K w - - 0 1", "a1a5", 1, false, nullptr, false, 3, 0, 0, -2,
         "a white pawn besides the rook: no tripling"},
        {"k7/8/8/8/8/2p5/1P6/7K w - - 0 1", "b2c3", 0, false, nullptr, false, 5, 0, 0, 0,
         "a lone pawn takes on the third rank: 3 + 2"},
        {"k7/8/8/8/8/2p5/1P5P/7K w - - 0 1", "b2c3", 0, false, nullptr, false, 3, 0, 0, 0,
         "two white pawns take on the third rank: 1 + 2"},
        {"8/8/8/3kn3/8/8/8/K3R3 w - - 0 1", "e1e5", 1, true, "e5", false, 3, 5, 0, -2,
         "the guard next to the black king, no other attacker: unchanged"},
        {"8/1k6/8/4n3/8/8/8/K3R3 w - - 0 1", "e1e5", 1, true, "e5", false, 9, 0, -3, -2,
         "the guard away from the black king"},
        {"8/8/8/3kn3/8/5N2/8/K3R3 w - - 0 1", "e1e5", 2, true, "e5", false, 3, 0, -3, -2,
         "the guard next to the black king, the knight attacks it too"},
        {"7k/1P6/8/8/8/8/1n6/2K5 w - - 0 1", "c1b2", 0, true, nullptr, true, 9, 0, -6, -2,
         "the king takes the knight and the pawn still queens"},
        {"7k/1P6/8/8/8/8/1n6/2K5 w - - 0 1", "c1b2", 0, true, nullptr, false, 9, 0, 0, -2,
         "the same capture without an unstoppable promotion"},
        {"7k/1P6/8/8/8/1p6/2K5/8 w - - 0 1", "c2b3", 0, true, nullptr, true, 3, 0, 0, 0,
         "a pawn taken on the third rank does not keep the promotion bonus"},
    };
    for (const CaptureCase& c : cases) {
        TSearchFixture f;
        const TEndgameMoveScore m = ScoreCapture(f, c);
        EXPECT_EQ(m.nGain, c.gain) << c.why;
        EXPECT_EQ(m.nLoss, c.loss) << c.why;
        EXPECT_EQ(m.nCoarseScore, c.coarse) << c.why;
        EXPECT_EQ(m.nFineScore, c.fine) << c.why;
        EXPECT_NE(m.chCapturedPiece, 0) << c.why;
    }
}

TEST(EndgameCaptureRules, QuietMoveAndQueenPromotion) {
    TSearchFixture f;
    const CaptureCase quiet{"4k3/8/8/n7/8/8/8/R6K w - - 0 1", "a1a4", 1, false, nullptr, false, 0, 0, 0, 0, ""};
    const TEndgameMoveScore m = ScoreCapture(f, quiet);
    EXPECT_EQ(m.chCapturedPiece, 0);
    EXPECT_EQ(m.nGain, 0);
    EXPECT_EQ(m.nCoarseScore, 0);
    EXPECT_EQ(m.bQueenPromotion, 0);

    TSearchFixture g;
    const CaptureCase promotion{"7k/1P6/8/8/8/8/8/K7 w - - 0 1", "b7b8q", 0, false, nullptr, false, 0, 0, 0, -1, ""};
    const TEndgameMoveScore q = ScoreCapture(g, promotion);
    EXPECT_EQ(q.bQueenPromotion, -1);
    EXPECT_EQ(q.nFineScore, -1);
    EXPECT_EQ(q.chCapturedPiece, 0);
}

} // namespace

}  // namespace search_ordering_endgame_endgame_capture_rules_test
