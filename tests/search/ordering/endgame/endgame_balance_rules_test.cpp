// The balance, check and threat rules of the endgame pass: gain against loss,
// the promotion guard's attack on a move's square, checks that win a piece,
// and quiet moves that leave a white piece hanging.
#include <gtest/gtest.h>

#include <string>

#include "search/ordering/endgame/endgame_pass_stages.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_endgame_endgame_balance_rules_test {

namespace {

struct Case {
    const char* what;
    const char* fen;
    const char* move;
    int gain, loss;
    bool deepPawnCapture = false;
    bool unstoppable = false;
    bool rescore = false;
    const char* guard = "";     // the promotion guard's square
    const char* loosePawn = ""; // one listed loose black pawn
    const char* target = "";    // a white piece Black wins in the node
    // Expected.
    int gainAfter, coarse, fine, netLoss;
};

// Runs the rules on one move from the position; the capture rules' values
// (gain and loss) are given by the case.
TEndgameMoveScore RunBalanceRules(const Case& c, TEndgamePassFacts& p) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot(c.fen, 19);
    const TMove move = MoveFromUci(c.move);
    const uint8_t moving = node.m_aBoard[move.from];
    TChessboard& child = f.Play(node, c.move);
    TEndgamePathFacts e;
    e.bUnstoppablePromotion = c.unstoppable;
    WhiteMoveSortFacts facts;
    p.bRescore = c.rescore;
    p.listLooseBlackPawns.Clear();
    if (*c.guard) p.chPromotionGuard = int8_t(Sq(c.guard));
    if (*c.loosePawn) p.listLooseBlackPawns.Add(uint8_t(Sq(c.loosePawn)));
    if (*c.target) {
        p.chTargetSquare = uint8_t(Sq(c.target));
        p.nTargetValue = PieceValue(node.m_aBoard[p.chTargetSquare]);
    }
    TEndgameMoveScore m;
    m.move = move;
    m.pChild = &child;
    m.chMovingPiece = moving;
    m.nGain = uint8_t(c.gain);
    m.nLoss = uint8_t(c.loss);
    m.bDeepPawnCapture = c.deepPawnCapture;
    ApplyEndgameBalanceRules(node, facts, e, p, m);
    return m;
}

TEST(EndgameBalanceRules, GainLossAndTheRulesAfterIt) {
    const Case cases[] = {
        // A capture worth 3 that loses 5, Black keeping a pawn: the gain is
        // cut to 1 and the move costs 4 coarse units.
        {"knight for rook", "k7/p7/8/8/3n4/8/8/3RK3 w - - 0 1", "d1d4", 3, 5, false, false, false, "", "", "", 1, 4, 0,
         4},
        // With an unstoppable promotion a gain of 3 or more grows by 2.
        {"unstoppable promotion", "k7/p7/8/8/3n4/8/8/3RK3 w - - 0 1", "d1d4", 5, 9, false, true, false, "", "", "", 7,
         2, 0, 2},
        // A quiet move that may lose 3.
        {"quiet loss", "k7/p7/8/8/3n4/8/8/3RK3 w - - 0 1", "e1f2", 0, 3, false, false, false, "", "", "", 0, 3, 0, 3},
        // A deep pawn capture books the balance on the fine score.
        {"deep pawn capture", "k7/p7/8/8/3n4/8/8/3RK3 w - - 0 1", "d1d4", 3, 5, true, false, false, "", "", "", 1, 0, 4,
         4},
        // Black is left with a bare king and White keeps a second rook: the
        // capture wins whatever the moving rook costs.
        {"bare king, rook kept", "k7/8/8/8/3n4/8/7R/3RK3 w - - 0 1", "d1d4", 3, 5, false, false, false, "", "", "", 6,
         -1, 0, -1},
        // Bare king, but the moving rook was White's last piece.
        {"bare king, nothing kept", "k7/8/8/8/3n4/8/8/3RK3 w - - 0 1", "d1d4", 3, 5, false, false, false, "", "", "", 1,
         4, 0, 4},
        // The guard (knight f6) and a loose pawn (d5) both attack the rook's new square.
        {"guard and loose pawn", "7k/8/5n2/3p4/8/8/8/K3R3 w - - 0 1", "e1e4", 0, 0, false, false, false, "f6", "d5", "",
         0, 0, -7, 0},
        // Only the guard attacks the new square.
        {"guard alone", "7k/8/5n2/3p4/8/8/8/K3R3 w - - 0 1", "e1e4", 0, 0, false, false, false, "f6", "c5", "", 0, 0, 0,
         0},
        // A queen check that also attacks the undefended rook on a8.
        {"check wins a rook", "r3k3/8/8/8/8/8/8/4K2Q w - - 0 1", "h1e4", 0, 0, false, false, false, "", "", "", 0, -5, 0,
         0},
        // Nd6+ with the rook on c5's bishop: Bxd6 takes the knight, but there
        // e5xd6 wins the bishop back and no reply keeps it guarded, so the
        // bishop remains a target of the check (-3).
        {"check whose capture Black cannot keep", "4k3/8/8/2b1P3/4N3/8/8/2R4K w - - 0 1", "e4d6", 0, 0, false, false,
         false, "", "", "", 0, -3, 0, 0},
        // Qe4+ skewers the king on b7 against the rook on a8, which only the
        // king guards: with the king off its square the rook hangs, and no
        // king step (a7 is shut, b8 and b6 are the knight's) guards it again.
        {"skewer of a rook only the king guards", "r7/pk1N4/8/8/7Q/8/8/6K1 w - - 0 1", "h4e4", 0, 0, false, false,
         false, "", "", "", 0, -5, 0, 0},
        // Nf6+ drives the king from the rook it alone guards: f7 is its one
        // square (the bishop holds e7 and f8), and there the rook on d8 hangs
        // to the queen. Without the bishop Ke7 keeps guarding it.
        {"check that drives the king from its rook", "3rk3/8/8/Q1B5/6N1/8/8/6K1 w - - 0 1", "g4f6", 0, 0, false,
         false, false, "", "", "", 0, -5, 0, 0},
        {"check after which the king keeps its rook", "3rk3/8/8/Q7/6N1/8/8/6K1 w - - 0 1", "g4f6", 0, 0, false, false,
         false, "", "", "", 0, 0, 0, 0},
        // A check while the pass is rescoring costs 3 more; a quiet move does not.
        {"check, rescoring", "k7/8/8/8/8/8/1R6/4K3 w - - 0 1", "b2a2", 0, 0, false, false, true, "", "", "", 0, -3, 0, 0},
        {"quiet, rescoring", "k7/8/8/8/8/8/1R6/4K3 w - - 0 1", "b2b3", 0, 0, false, false, true, "", "", "", 0, 0, 0, 0},
        // The rook on d1 hangs: a king move leaves it hanging (+5 - 5), moving it saves it (-5).
        {"hanging rook stays", "4k3/8/8/3r4/8/8/8/3R3K w - - 0 1", "h1g1", 0, 0, false, false, false, "", "", "d1", 0, 0,
         0, 0},
        {"hanging rook saved", "4k3/8/8/3r4/8/8/8/3R3K w - - 0 1", "d1a1", 0, 0, false, false, false, "", "", "d1", 0, -5,
         0, 0},
        // The knight on b3 wins the rook on a1; a new queen on a8 that Black
        // cannot take guards it along the file (-5); a king move does not (0).
        {"promotion guards the hanging rook", "8/P7/7k/8/8/1n6/8/R3K3 w - - 0 1", "a7a8q", 0, 0, false, false, false, "",
         "", "a1", 0, -5, 0, 0},
        {"king move leaves the rook hanging", "8/P7/7k/8/8/1n6/8/R3K3 w - - 0 1", "e1e2", 0, 0, false, false, false, "",
         "", "a1", 0, 0, 0, 0},
        // A minor piece that hangs weighs like a heavy one: the pawn on d4
        // wins the knight on e3 after a king move (+3); moving the knight
        // itself out of the pawn's reach costs nothing.
        {"hanging knight", "4k3/8/8/8/3p4/4N3/8/7K w - - 0 1", "h1g1", 0, 0, false, false, false, "", "", "", 0, 3, 0,
         0},
        {"hanging knight moves", "4k3/8/8/8/3p4/4N3/8/7K w - - 0 1", "e3g4", 0, 0, false, false, false, "", "", "", 0,
         0, 0, 0},
        // Nothing hangs and nothing is targeted: the quiet rules change nothing.
        {"quiet, nothing hangs", "4k3/8/8/8/8/8/8/3R3K w - - 0 1", "h1g1", 0, 0, false, false, false, "", "", "", 0, 0, 0,
         0},
    };
    for (const Case& c : cases) {
        TEndgamePassFacts p;
        const TEndgameMoveScore m = RunBalanceRules(c, p);
        EXPECT_EQ(m.nGain, c.gainAfter) << c.what;
        EXPECT_EQ(m.nCoarseScore, c.coarse) << c.what;
        EXPECT_EQ(m.nFineScore, c.fine) << c.what;
        EXPECT_EQ(m.nNetLoss, c.netLoss) << c.what;
    }
}

} // namespace

}  // namespace search_ordering_endgame_endgame_balance_rules_test
