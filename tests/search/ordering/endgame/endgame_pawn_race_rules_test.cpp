// The pawn-race, lone-queen and black-pawn rules of the endgame pass, each
// driven on one move with the facts it reads given by the case.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/probes/endgame_board_tests.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_endgame_endgame_pawn_race_rules_test {

namespace {

struct RuleRun {
    TSearchFixture f;
    TChessboard* node = nullptr;
    WhiteMoveSortFacts facts;
    TEndgamePathFacts e;
    TEndgamePassFacts p;
    TEndgameMoveScore m;
    EEndgameRuleFlow flow = EEndgameRuleFlow::Continue;

    RuleRun() { facts.nLockedPosition = 1; } // the black-pawn rules stay off unless a case wants them

    // Sets the root, lets `setUp` adjust the node and the facts, plays the
    // move and runs the rules.
    void Run(const char* fen, const char* uci, uint16_t plies, const std::function<void(RuleRun&)>& setUp) {
        node = &f.SetRoot(fen, plies);
        if (setUp) setUp(*this);
        Score(uci);
    }
    void Score(const char* uci) {
        m = TEndgameMoveScore{};
        m.move = MoveFromUci(uci);
        m.chMovingPiece = node->m_aBoard[m.move.from];
        m.chFromFile = uint8_t(FileOf(m.move.from));
        m.chFromRank = uint8_t(RankOf(m.move.from));
        m.chToFile = uint8_t(FileOf(m.move.to));
        m.chToRank = uint8_t(RankOf(m.move.to));
        m.pChild = &f.Play(*node, uci);
        m.nNetLoss = nNetLoss;
        m.nBlackKingWalk = nBlackKingWalk;
        m.nBlackKingToBishopSteps = nBlackKingToBishopSteps;
        flow = ApplyEndgamePawnRaceRules(*node, facts, e, p, m);
    }
    // Per-move values the pass sets before the rules.
    int8_t nNetLoss = 0;
    uint8_t nBlackKingWalk = 255;
    uint8_t nBlackKingToBishopSteps = 255;
};

// The moves scored by the whole endgame pass from the root `fen` (nine plies
// left), whose advanced black pawn must be `pawn`; their bytes in `bytes`.
int ScoreThroughThePass(const char* fen, const char* pawn, std::vector<TMove> moves, std::vector<int8_t>& bytes) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot(fen, 9);
    WhiteMoveSortFacts facts;
    TEndgamePathFacts e;
    CollectEndgamePathFacts(root, facts, e);
    EXPECT_EQ(e.chAdvancedBlackPawn, Sq(pawn));
    const int kept = ScoreWhiteMovesEndgamePass(root, int(moves.size()), moves.data(), facts, e);
    bytes.clear();
    for (const TMove& m : moves)
        bytes.push_back(m.SignedScore());
    return kept;
}

struct Case {
    const char* what;
    const char* fen;
    const char* move;
    int coarse, fine;
};

void RunTable(const Case* begin, const Case* end, uint16_t plies,
              const std::function<void(RuleRun&)>& setUp) {
    for (const Case* c = begin; c != end; ++c) {
        RuleRun r;
        r.Run(c->fen, c->move, plies, setUp);
        EXPECT_EQ(r.m.nCoarseScore, c->coarse) << c->what;
        EXPECT_EQ(r.m.nFineScore, c->fine) << c->what;
        EXPECT_EQ(r.flow, EEndgameRuleFlow::Continue) << c->what;
    }
}

// Against a lone black bishop on b8 (a dark square), moves onto dark squares
// come first; a white bishop's move is never held back.
TEST(EndgamePawnRaceRules, BlackBishopColour) {
    const char* fen = "kb6/8/8/8/2p5/8/2P5/K4B2 w - - 0 1";
    const Case cases[] = {
        {"bishop onto a light square", fen, "f1e2", 0, 0},
        {"king onto a light square", fen, "a1b1", -2, 0},
        {"king onto a dark square", fen, "a1b2", 1, 0},
        {"pawn onto a dark square below a man", fen, "c2c3", 4, 0},
    };
    RunTable(std::begin(cases), std::end(cases), 9, [](RuleRun& r) { r.node->m_nFlags112 |= 0x10; });
    // Without the node flag nothing changes.
    RuleRun r;
    r.Run(fen, "a1b1", 9, nullptr);
    EXPECT_EQ(r.m.nCoarseScore, 0);
}

// The watched pair of black pawns on the f- and g-files: a move onto those
// files below both pawns comes first, unless it already stood below them.
TEST(EndgamePawnRaceRules, PawnPair) {
    const Case cases[] = {
        {"king below the pair", "8/8/8/8/5pp1/8/4K3/k7 w - - 0 1", "e2f2", 0, -22},
        {"king off the pair's files", "8/8/8/8/5pp1/8/4K3/k7 w - - 0 1", "e2d2", 0, 0},
        {"king already below the pair", "8/8/8/8/5pp1/8/5K2/k7 w - - 0 1", "f2g2", 0, 0},
        // On rank 7 only rank 7 counts: pawns there, or none.
        {"rook takes on rank 7", "8/5ppR/8/8/8/8/8/k3K3 w - - 0 1", "h7g7", 0, -22},
        {"rook to rank 7 above the pawns", "8/7R/5pp1/8/8/8/8/k3K3 w - - 0 1", "h7g7", 0, 0},
    };
    RunTable(std::begin(cases), std::end(cases), 9, [](RuleRun& r) {
        r.node->m_nFlags112 |= 0x40;
        r.node->m_pSearchData->m_chBlackPasserFile = 5;
    });
}

// The free pawn on b7 is blocked by the rook on b8: the rook leaving with a
// check costs at least 5 more when it may be lost.
TEST(EndgamePawnRaceRules, BlockedFreePawnOnTheSeventh) {
    struct LossCase {
        const char* move;
        int netLoss;
        int coarse;
    } cases[] = {
        {"b8h8", 0, -2}, {"b8h8", 2, -7}, {"b8h8", 7, -9}, {"b8c8", 2, -1}, {"a1a2", 2, 0},
    };
    for (const LossCase& c : cases) {
        RuleRun r;
        r.nNetLoss = int8_t(c.netLoss);
        r.Run("1R6/1P6/8/7k/8/8/8/K7 w - - 0 1", c.move, 9, [](RuleRun& run) {
            run.p.chFreePawnRank = 6;
            run.p.chFreePawnFile = 1;
            run.p.bFreePawnBlocked = true;
            run.e.chFreeWhitePawn = uint8_t(Sq("b7"));
        });
        EXPECT_EQ(r.m.nCoarseScore, c.coarse) << c.move << " loss " << c.netLoss;
    }
}

// The black rook on h8 contests b8, the promotion square of the pawn on b7.
TEST(EndgamePawnRaceRules, ContestedPromotionSquare) {
    const char* fen = "7r/1P6/8/4k3/8/8/8/K6R w - - 0 1";
    const Case cases[] = {
        // The rook takes the contesting rook: White now sees b8 (-1) and
        // Black no longer does (-2).
        {"rook takes the contester", fen, "h1h8", -3, 0},
        // The rook now sees b8 and shuts the black rook out of it.
        {"rook between", "7r/1P6/8/4k3/8/8/8/K5R1 w - - 0 1", "g1g8", -1, 0},
        {"king move", fen, "a1a2", 0, 0},
    };
    RunTable(std::begin(cases), std::end(cases), 9, [](RuleRun& r) {
        r.p.chFreePawnRank = 6;
        r.p.chFreePawnFile = 1;
        r.p.bPromotionSquareContested = true;
        r.p.chPromotionSquareAttacker = uint8_t(Sq("h8"));
        r.e.chFreeWhitePawn = uint8_t(Sq("b7"));
    });
    // When White guarded b8 in the node, a move after which White no longer
    // sees it goes back; one after which it still does is not held back.
    const Case guardedCases[] = {
        {"guard given up", "7r/1P6/8/4k3/8/8/8/KR6 w - - 0 1", "b1c1", 1, 0},
        {"guard kept", "7r/1P6/8/4k3/8/8/8/K5R1 w - - 0 1", "g1g8", 0, 0},
    };
    RunTable(std::begin(guardedCases), std::end(guardedCases), 9, [](RuleRun& r) {
        r.p.chFreePawnRank = 6;
        r.p.chFreePawnFile = 1;
        r.p.bPromotionSquareContested = true;
        r.p.bPromotionSquareGuarded = true;
        r.p.chPromotionSquareAttacker = uint8_t(Sq("h8"));
        r.e.chFreeWhitePawn = uint8_t(Sq("b7"));
    });
}

// The lone white pawn on c3, attacked and not guarded, against a lone king.
TEST(EndgamePawnRaceRules, LoneFreePawn) {
    const Case cases[] = {
        // The pawn steps to c4, which the rook guards and the king does not reach.
        {"pawn to a safe guarded square", "8/8/8/4k3/8/2P5/8/K1R5 w - - 0 1", "c3c4", -7, 0},
        {"pawn to a guarded square the king reaches", "8/8/8/3k4/8/2P5/8/K1R5 w - - 0 1", "c3c4", -3, 0},
        // Another man moves: the pawn's own square is weighed.
        {"rook keeps guarding the pawn", "8/8/8/4k3/8/2P5/8/K1R5 w - - 0 1", "c1c2", -4, 0},
        {"rook leaves the pawn", "8/8/8/8/2k5/2P5/8/K1R5 w - - 0 1", "c1h1", 0, 0},
    };
    RunTable(std::begin(cases), std::end(cases), 9, [](RuleRun& r) {
        r.p.bBlackKingLonely = true;
        r.p.bFreePawnAttacked = true;
        r.e.chFreeWhitePawn = uint8_t(Sq("c3"));
    });
}

// A lone queen against the runaway pawn on a2 (block square a1).
TEST(EndgamePawnRaceRules, LoneQueenAndTheRunawayPawn) {
    const Case cases[] = {
        // The queen leaves the block square.
        {"queen leaves a1", "8/8/8/3k4/8/8/p7/Q3K3 w - - 0 1", "a1b1", 1, 0},
        // Taking the pawn next to the black king without support: no bonus.
        {"queen takes next to the king", "8/8/8/8/8/k7/p7/1Q2K3 w - - 0 1", "b1a2", 0, 0},
        {"queen takes far from the king", "8/8/8/8/5k2/8/p7/1Q2K3 w - - 0 1", "b1a2", -5, 0},
        // Onto the block square, or onto a clear line with it.
        {"queen to the block square", "8/8/8/8/5k2/8/p7/1Q2K3 w - - 0 1", "b1a1", -3, 0},
        {"queen onto a clear line with a1", "8/8/8/8/5k2/8/p7/1Q2K3 w - - 0 1", "b1b2", -2, 0},
        // The queen's own square b1 stands between c1 and a1 in the node.
        {"queen along the rank it leaves", "8/8/8/8/5k2/8/p7/1Q2K3 w - - 0 1", "b1c1", 0, 0},
    };
    RunTable(std::begin(cases), std::end(cases), 9, [](RuleRun& r) {
        r.facts.nLoneQueenMode = 1;
        r.e.chBlockSquare = uint8_t(Sq("a1"));
        r.e.bRunnerUndefended = true;
        r.e.bRunnerWinnable = true;
    });
}

// A lone queen against an undefended black knight on h8.
TEST(EndgamePawnRaceRules, LoneQueenAndTheBlackKnight) {
    const Case cases[] = {
        {"queen takes the knight", "7n/8/8/8/3k4/8/8/K6Q w - - 0 1", "h1h8", -7, 0},
        // A check on the knight's diagonal that Black cannot meet by taking
        // the queen or saving the knight.
        {"check that forks", "7n/8/8/2k5/8/8/8/K3Q3 w - - 0 1", "e1e5", -5, 0},
        {"forking check the king answers by taking", "7n/8/8/3k4/8/8/8/K3Q3 w - - 0 1", "e1e5", 0, 0},
        {"quiet queen move", "7n/8/8/8/3k4/8/8/K6Q w - - 0 1", "h1h2", 0, 0},
    };
    RunTable(std::begin(cases), std::end(cases), 9, [](RuleRun& r) {
        r.facts.nLoneQueenMode = 1;
        r.e.chBlackMinorSquare = int8_t(Sq("h8"));
        r.e.bBlackMinorUndefended = true;
    });
}

// Rule 9 with no advanced pawn and no running black pawn hands over to the
// black-reply rule, unless the position is locked.
TEST(EndgamePawnRaceRules, NoBlackPawnJumpsToTheReplyRule) {
    RuleRun r;
    r.Run("8/8/8/8/3k4/8/8/K6Q w - - 0 1", "h1h2", 9, [](RuleRun& run) { run.facts.nLockedPosition = 0; });
    EXPECT_EQ(r.flow, EEndgameRuleFlow::FromBlackReplyRule);
    RuleRun locked;
    locked.Run("8/8/8/8/3k4/8/8/K6Q w - - 0 1", "h1h2", 9, nullptr);
    EXPECT_EQ(locked.flow, EEndgameRuleFlow::Continue);
}

// The pawn on h2: the knight on g3 holds h1, and putting it there stalemates
// Black (the white king takes a2 and b2, the knight on d2 b1). The first find
// asks for a restart; with the rescore flag set the promotion counts as not
// held (Y = 0).
TEST(EndgamePawnRaceRules, StalemateBlockadeRestartsOnce) {
    const char* fen = "8/8/8/8/4P3/1K4N1/3N3p/k7 w - - 0 1";
    auto setUp = [](RuleRun& r) {
        r.facts.nLockedPosition = 0;
        r.facts.nWhitePieces = 2;
        r.e.chAdvancedBlackPawn = int8_t(Sq("h2"));
        r.e.chAdvancedPawnFile = 7;
        r.e.chAdvancedPawnRank = 1;
    };
    RuleRun first;
    first.Run(fen, "e4e5", 9, setUp);
    EXPECT_EQ(first.flow, EEndgameRuleFlow::Restart);
    EXPECT_FALSE(first.p.bRescore) << "the pass sets the flag, not the rule";

    RuleRun again;
    again.Run(fen, "e4e5", 9, [&](RuleRun& r) {
        setUp(r);
        r.p.bRescore = true;
    });
    EXPECT_EQ(again.flow, EEndgameRuleFlow::Continue);
    EXPECT_EQ(again.m.nCoarseScore, 0);
    EXPECT_EQ(again.m.nFineScore, 0);

    // Without the knight on d2 Black keeps b1: White holds the promotion
    // (Y = 1), one coarse unit and six fine ones against a bare black army.
    RuleRun held;
    held.Run("8/8/8/8/4P3/1K4N1/7p/k7 w - - 0 1", "e4e5", 9, setUp);
    EXPECT_EQ(held.flow, EEndgameRuleFlow::Continue);
    EXPECT_EQ(held.m.nCoarseScore, -1);
    EXPECT_EQ(held.m.nFineScore, -6);
}

// A pawn on the third rank (h3) gets no promotion term, even when it counts
// as stoppable, but the white king's way to the failing pawn on a5 still
// counts, halved when a black pawn guards it.
TEST(EndgamePawnRaceRules, KingWalkToFailingPawns) {
    struct WalkCase {
        const char* what;
        const char* fen;
        const char* move;
        int fine;
    } cases[] = {
        {"one step nearer", "k7/8/8/p7/8/7p/7B/6K1 w - - 0 1", "g1f1", -1},
        {"two steps nearer", "k7/8/8/p7/8/7p/7B/6K1 w - - 0 1", "g1f2", -2},
        {"two steps nearer, guarded", "k7/8/1p6/p7/8/7p/7B/6K1 w - - 0 1", "g1f2", -1},
        {"one step nearer, guarded", "k7/8/1p6/p7/8/7p/7B/6K1 w - - 0 1", "g1f1", 0},
        {"one step away", "k7/8/8/p7/8/7p/7B/6K1 w - - 0 1", "g1h1", 1},
    };
    for (const WalkCase& c : cases) {
        RuleRun r;
        r.Run(c.fen, c.move, 9, [](RuleRun& run) {
            run.facts.nLockedPosition = 0;
            run.e.chAdvancedBlackPawn = int8_t(Sq("h3"));
            run.e.chAdvancedPawnFile = 7;
            run.e.chAdvancedPawnRank = 2;
            run.e.bAdvancedPawnStoppable = true;
            run.e.aBlackPawnsFailing.Add(uint8_t(Sq("a5")));
        });
        EXPECT_EQ(r.m.nCoarseScore, 0) << c.what;
        EXPECT_EQ(r.m.nFineScore, c.fine) << c.what;
    }
    // No advanced pawn but a failing one: the pawn's own terms have no square
    // to read; the king's way still counts and the later rules run in full.
    RuleRun r;
    r.Run("k7/8/8/p7/8/7p/7B/6K1 w - - 0 1", "g1f2", 9, [](RuleRun& run) {
        run.facts.nLockedPosition = 0;
        run.e.aBlackPawnsFailing.Add(uint8_t(Sq("a5")));
    });
    EXPECT_EQ(r.flow, EEndgameRuleFlow::Continue);
    EXPECT_EQ(r.m.nCoarseScore, 0);
    EXPECT_EQ(r.m.nFineScore, -2);
}

// Through the whole pass: the knight going to g3 sets the stalemating
// blockade in front of h2 (the white king holds a2 and b2, the knight on d2
// b1). The pass restarts once and scores every move again with the rescore
// flag, under which a check costs three coarse units more; the blockade is
// then only not counted as holding the promotion, and the pass ends.
TEST(EndgamePawnRaceRules, StalemateBlockadeRestartsThePassOnce) {
    const char* fen = "3Q2R1/8/8/8/8/1K6/3NN2p/k7 w - - 0 1";
    auto score = [&](std::vector<TMove> moves, std::vector<int8_t>& bytes) {
        return ScoreThroughThePass(fen, "h2", moves, bytes);
    };
    std::vector<int8_t> alone, withBlockade;
    EXPECT_EQ(score({MoveFromUci("g8g1")}, alone), 1);
    EXPECT_EQ(score({MoveFromUci("g8g1"), MoveFromUci("e2g3")}, withBlockade), 2);
    EXPECT_EQ(withBlockade[0], alone[0] - 12) << "the check was scored again while rescoring";
    std::vector<int8_t> blockadeAlone;
    EXPECT_EQ(score({MoveFromUci("e2g3")}, blockadeAlone), 1);
    EXPECT_EQ(blockadeAlone[0], withBlockade[1]);
}

// g7-g8=Q against the pawn on c2: the test whether Black's promotion wins a
// white piece plays White's answers (castling among them) on the node's next
// record, which is the child being scored. The move is played there again, so
// the rules after it read the position after g8=Q and not the node with O-O.
TEST(EndgamePawnRaceRules, PromotionTestLeavesTheChildAsPlayed) {
    const char* fen = "8/6P1/8/8/k7/8/2p5/4K2R w K - 0 1";
    RuleRun r;
    r.Run(fen, "g7g8q", 9, [](RuleRun& run) {
        run.facts.nLockedPosition = 0;
        run.e.chAdvancedBlackPawn = int8_t(Sq("c2"));
        run.e.chAdvancedPawnFile = 2;
        run.e.chAdvancedPawnRank = 1;
    });
    TSearchFixture g;
    const TChessboard& played = g.Play(g.SetRoot(fen, 9), "g7g8q");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.m.pChild->m_aBoard), 64),
              std::string(reinterpret_cast<const char*>(played.m_aBoard), 64));
    EXPECT_EQ(TSearchFixture::MoveText(r.m.pChild->m_LastMove), "g7g8q");

    // Through the whole pass the move keeps the score of its own position.
    std::vector<int8_t> bytes;
    EXPECT_EQ(ScoreThroughThePass(fen, "c2", {MoveFromUci("g7g8q")}, bytes), 1);
    EXPECT_EQ(bytes[0], -7);
}

// In one-colour play the black king's walk to the white king (none here:
// 255) against White's king walk of 5 weighs 6 coarse and 12 fine units; the
// coarse part is left out while a knight races two failing pawns elsewhere.
TEST(EndgamePawnRaceRules, OneColourPlayWalk) {
    struct WalkCase {
        const char* what;
        const char* move;
        bool racing;
        int coarse, fine;
    } cases[] = {
        {"rook move", "h1h3", false, 6, 12},
        {"king move", "a1b1", false, 0, 0},
        {"rook move during the race", "h1h3", true, 0, 12},
    };
    for (const WalkCase& c : cases) {
        RuleRun r;
        r.Run("8/8/p7/8/3k4/p7/8/K6R w - - 0 1", c.move, 9, [&](RuleRun& run) {
            run.node->m_nColorPlay |= 1;
            run.p.bColourTechnique = true;
            run.p.nKingWalk = 5;
            if (c.racing) {
                run.facts.nPawnCatchMode = 1;
                run.e.chAdvancedBlackPawn = int8_t(Sq("a3"));
                run.e.aBlackPawnsFailing.Add(uint8_t(Sq("a3")));
                run.e.aBlackPawnsFailing.Add(uint8_t(Sq("a6")));
            }
        });
        EXPECT_EQ(r.m.nCoarseScore, c.coarse) << c.what;
        EXPECT_EQ(r.m.nFineScore, c.fine) << c.what;
    }
}

// Two rooks keeping the king on the h-file within the next edge: closing a
// line between the rooks goes back, bringing a rook near the king's rank
// comes first.
TEST(EndgamePawnRaceRules, TwoRooksAtTheEdge) {
    const Case cases[] = {
        {"rooks join on the first rank", "8/8/8/7k/8/8/1R6/R3K3 w - - 0 1", "b2b1", -4, 0},
        {"rook near the king's rank", "8/8/8/7k/8/8/1R6/R3K3 w - - 0 1", "b2b6", 4, 0},
        {"king move", "8/8/8/7k/8/8/1R6/R3K3 w - - 0 1", "e1d1", 0, 0},
        {"king in the middle", "8/8/8/4k3/8/8/1R6/R3K3 w - - 0 1", "b2b1", 0, 0},
    };
    RunTable(std::begin(cases), std::end(cases), 9,
             [](RuleRun& r) { r.node->m_nHeuristics |= SH_KEEPKINGWITHINEXTEDGE; });
}

// The lone queen against a black bishop on h7 far from its king, with long
// play left: a move after which the king is still more than four steps from
// the bishop comes later.
TEST(EndgamePawnRaceRules, LoneQueenAndTheFarBishop) {
    struct BishopCase {
        const char* what;
        const char* move;
        int steps;
        int fine;
    } cases[] = {
        {"king stays far from the bishop", "a1a2", 4, 18},
        {"king gets near enough", "a1a2", 5, 0},
        {"queen takes the bishop", "h1h7", 255, 0},
    };
    for (const BishopCase& c : cases) {
        RuleRun r;
        r.nBlackKingToBishopSteps = uint8_t(c.steps);
        r.Run("8/7b/8/8/2k5/8/8/K6Q w - - 0 1", c.move, 17, [](RuleRun& run) {
            run.facts.nLoneQueenMode = 1;
            run.e.chBlackMinorSquare = int8_t(Sq("h7"));
            run.p.nBlackKingToBishop = 9;
        });
        EXPECT_EQ(r.m.nFineScore, c.fine) << c.what;
        EXPECT_EQ(r.m.nCoarseScore, 0) << c.what;
    }
}

// The black king's room with the lone queen and long play left: its change
// goes to the coarse score, or to the fine one under the colour technique;
// a move that takes a piece is left alone.
TEST(EndgamePawnRaceRules, BlackKingRoom) {
    const char* fen = "8/7n/8/4k3/8/8/8/K6Q w - - 0 1";
    struct RoomCase {
        const char* what;
        const char* move;
        bool colourTechnique;
        bool coarse; // where the change goes; none for a capture
        bool none;
    } cases[] = {
        {"queen cuts the king off", "h1h4", false, true, false},
        {"queen cuts, colour technique", "h1h4", true, false, false},
        {"queen takes the knight", "h1h7", false, false, true},
    };
    for (const RoomCase& c : cases) {
        RuleRun r;
        int before = 0;
        r.Run(fen, c.move, 17, [&](RuleRun& run) {
            run.facts.nLoneQueenMode = 1;
            run.p.nKingWalk = 10;
            run.p.bColourTechnique = c.colourTechnique;
            before = BlackKingRoom(*run.node);
            run.p.nBlackKingRoom = uint8_t(before);
        });
        const int d = int(BlackKingRoom(*r.m.pChild)) - before;
        if (!c.none) {
            EXPECT_NE(d, 0) << c.what << ": the queen move changes the room";
        }
        EXPECT_EQ(r.m.nCoarseScore, c.none || !c.coarse ? 0 : d) << c.what;
        EXPECT_EQ(r.m.nFineScore, c.none || c.coarse ? 0 : d) << c.what;
    }
}

// The danger of the advanced black pawn's next step, and the unstoppable
// pawn's square in front held by the white king.
TEST(EndgamePawnRaceRules, AdvancedBlackPawnStep) {
    struct StepCase {
        const char* what;
        const char* fen;
        const char* move;
        const char* pawn;
        bool unstoppable;
        int coarse, fine;
    } cases[] = {
        // A free pawn on the second rank: danger 3 on the coarse score and two
        // fine units more.
        {"free pawn on c2", "k7/8/8/8/8/8/2p5/7K w - - 0 1", "h1g1", "c2", false, 3, 2},
        // On the fourth rank the danger (2) weighs twice on the fine score.
        {"free pawn on c4", "7k/8/8/8/2p5/8/4K3/8 w - - 0 1", "e2e1", "c4", false, 0, 4},
        // The white king next to c3, the square in front, stops the runner.
        {"king in front of the runner", "7k/8/8/8/2p5/8/4K3/8 w - - 0 1", "e2d2", "c4", true, -3, 0},
    };
    for (const StepCase& c : cases) {
        RuleRun r;
        r.Run(c.fen, c.move, 9, [&](RuleRun& run) {
            run.facts.nLockedPosition = 0;
            run.e.chAdvancedBlackPawn = int8_t(Sq(c.pawn));
            run.e.bBlackPawnUnstoppable = c.unstoppable;
        });
        EXPECT_EQ(r.m.nCoarseScore, c.coarse) << c.what;
        EXPECT_EQ(r.m.nFineScore, c.fine) << c.what;
    }
}

// A check while the unstoppable pawn on c2 is one step from promotion: one
// fine unit when Black cannot take the checker, and four coarse units when
// the checker also watches c1 and Black has no piece.
TEST(EndgamePawnRaceRules, CheckAgainstTheRunner) {
    const Case cases[] = {
        {"rook on the pawn's file", "2k5/8/8/7R/8/8/2p5/7K w - - 0 1", "h5c5", -4, -1},
        {"knight watching c1", "8/8/8/N7/3k4/8/2p5/7K w - - 0 1", "a5b3", -4, -1},
        {"king takes the rook", "2k5/7R/8/8/8/8/2p5/7K w - - 0 1", "h7c7", 0, 0},
        {"rook off the pawn's file", "8/8/8/7R/2k5/8/2p5/7K w - - 0 1", "h5h4", 0, -1},
    };
    RunTable(std::begin(cases), std::end(cases), 9, [](RuleRun& r) {
        r.facts.nLockedPosition = 0;
        r.e.chAdvancedBlackPawn = int8_t(Sq("c2"));
        r.e.bBlackPawnUnstoppable = true;
    });
}

// The pawn on c2 counts as stoppable but is not attacked in the node. The
// rook taking its file attacks it where Black cannot defend it (two coarse
// units); a king move leaves c1 to the pawn: Y = 0 against the stoppable
// fact (one unit later), and the free step's danger 3 on top.
TEST(EndgamePawnRaceRules, StoppablePawnOnTheSecondRank) {
    const Case cases[] = {
        {"rook attacks the pawn", "7k/8/8/6R1/8/8/2p5/4K3 w - - 0 1", "g5c5", -2, 0},
        {"king move", "7k/8/8/6R1/8/8/2p5/4K3 w - - 0 1", "e1f1", 4, 2},
    };
    RunTable(std::begin(cases), std::end(cases), 9, [](RuleRun& r) {
        r.facts.nLockedPosition = 0;
        r.e.chAdvancedBlackPawn = int8_t(Sq("c2"));
        r.e.bAdvancedPawnStoppable = true;
    });
}

// The runaway pawn on a2 that White cannot simply win: a queen check from
// a6, on the pawn's file, that Black must answer with the king comes first,
// and more so with three failing pawns; a check whose line to the pawn is
// blocked does not.
TEST(EndgamePawnRaceRules, LoneQueenCheckOnTheRunawayPawnsLine) {
    struct CheckCase {
        const char* what;
        const char* fen;
        const char* move;
        int failing;
        int coarse;
    } cases[] = {
        {"check on the pawn's file", "Q7/8/4k3/8/8/8/p7/7K w - - 0 1", "a8a6", 0, -4},
        {"the same with three failing pawns", "Q7/8/4k3/8/8/8/p7/7K w - - 0 1", "a8a6", 3, -6},
        {"a man between the queen and the pawn", "Q7/8/4k3/8/8/P7/p7/7K w - - 0 1", "a8a6", 0, 0},
    };
    for (const CheckCase& c : cases) {
        RuleRun r;
        r.Run(c.fen, c.move, 9, [&](RuleRun& run) {
            run.facts.nLoneQueenMode = 1;
            run.e.chBlockSquare = uint8_t(Sq("a1"));
            run.e.bRunnerUndefended = true;
            for (const char* sq : {"h7", "g7", "f7"})
                if (run.e.aBlackPawnsFailing.Count() < c.failing)
                    run.e.aBlackPawnsFailing.Add(uint8_t(Sq(sq)));
        });
        EXPECT_EQ(r.m.nCoarseScore, c.coarse) << c.what;
        EXPECT_EQ(r.m.nFineScore, 0) << c.what;
    }
}

} // namespace

}  // namespace search_ordering_endgame_endgame_pawn_race_rules_test
