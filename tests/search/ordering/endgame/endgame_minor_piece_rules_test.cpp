// The endgame pass's rules for bishop, queen and knight moves: the knight
// hunt, the black king's diagonals, centralisation, the bishop's reach of the
// black king's zone, and the knight's approach and its fight with the black
// pawns.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_endgame_endgame_minor_piece_rules_test {

namespace {

struct RuleInput {
    TEndgamePathFacts e;
    TEndgamePassFacts p;
    WhiteMoveSortFacts facts;
    TEndgameMoveScore m;
};

// Plays the move from the position and runs the rule group of its piece with
// the facts that `prepare` sets (every pass fact at its start value).
TEndgameMoveScore RunPieceRules(const char* fen, const char* move,
                                const std::function<void(RuleInput&)>& prepare, uint32_t heuristics = 0,
                                uint8_t knightGate = 0) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot(fen, 19, 2, heuristics);
    f.data->m_bCaptureKnightGate = knightGate;
    auto s = std::make_unique<RuleInput>();
    std::fill(std::begin(s->p.aSquareMarks), std::end(s->p.aSquareMarks), uint8_t(0xFF));
    s->facts.nLockedPosition = 0;
    s->e.nEdgeBand = 2;
    const TMove mv = MoveFromUci(move);
    s->m.move = mv;
    s->m.chMovingPiece = node.m_aBoard[mv.from];
    TChessboard& child = f.Play(node, move);
    s->m.pChild = &child;
    if (prepare) prepare(*s);
    ApplyEndgamePieceRules(node, s->facts, s->e, s->p, s->m);
    return s->m;
}

struct Case {
    const char* what;
    const char* fen;
    const char* move;
    std::function<void(RuleInput&)> prepare;
    int coarse, fine;
    uint32_t heuristics = 0;
    uint8_t knightGate = 0;
};

void RunCases(const Case* begin, const Case* end) {
    for (const Case* c = begin; c != end; ++c) {
        const TEndgameMoveScore m = RunPieceRules(c->fen, c->move, c->prepare, c->heuristics, c->knightGate);
        EXPECT_EQ(m.nCoarseScore, c->coarse) << c->what;
        EXPECT_EQ(m.nFineScore, c->fine) << c->what;
    }
}

auto Hunt(const char* knight, int gain = 0, int loss = 0) {
    return [=](RuleInput& s) {
        s.p.chHuntedKnight = int8_t(Sq(knight));
        s.m.nGain = uint8_t(gain);
        s.m.nLoss = uint8_t(loss);
    };
}

TEST(EndgameBishopQueenRules, KnightHunt) {
    const Case cases[] = {
        // Landing on the knight: -2 and no centralisation term.
        {"queen takes the knight", "8/8/8/3k4/8/2n5/8/Q3K3 w - - 0 1", "a1c3", Hunt("c3", 3, 0), -2, 0,
         SH_CAPTUREKNIGHT},
        // c6 is three ranks above the knight: weight (2 + 2) / 2 + 1 = 3; the
        // queen may be lost there and no pawn takes on c6, so the loss counts.
        {"three above the knight, loss counts", "8/8/Q7/8/4k3/2n5/8/4K3 w - - 0 1", "a6c6", Hunt("c3", 0, 9),
         -9, -3, SH_CAPTUREKNIGHT},
        // A black pawn on b7 may take on c6: the loss is left to that capture.
        {"three above the knight, pawn takes", "8/1p6/Q7/8/4k3/2n5/8/4K3 w - - 0 1", "a6c6", Hunt("c3", 0, 9),
         0, -3, SH_CAPTUREKNIGHT},
        // Leaving f3, three files from the knight: weight (2 + 2) / 2 + 1 = 3.
        {"leaving three files from the knight", "8/8/8/8/8/2n2Q2/k7/4K3 w - - 0 1", "f3f5", Hunt("c3"), 0, 3,
         SH_CAPTUREKNIGHT},
        // On the edge the square weighs (0 + 2) / 2 + 1 = 2.
        {"onto an edge square of the hunt", "8/8/8/8/8/2n5/k7/4K2Q w - - 0 1", "h1f1", Hunt("c1"), 0, -2,
         SH_CAPTUREKNIGHT},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(EndgameBishopQueenRules, KnightHuntNeedsItsConditions) {
    // The same capture of the knight without the hunt gets no -2.
    const Case cases[] = {
        {"hunt gated off in the search data", "8/8/8/3k4/8/2n5/8/Q3K3 w - - 0 1", "a1c3", Hunt("c3", 3, 0), 0,
         0, SH_CAPTUREKNIGHT, 1},
        {"no hunt heuristic", "8/8/8/3k4/8/2n5/8/Q3K3 w - - 0 1", "a1c3", Hunt("c3", 3, 0), 0, 0},
        {"king near the edge", "8/8/8/3k4/8/2n5/8/Q3K3 w - - 0 1", "a1c3",
         [](RuleInput& s) {
             Hunt("c3", 3, 0)(s);
             s.e.nEdgeBand = 1;
         },
         0, 0, SH_CAPTUREKNIGHT},
    };
    for (const Case& c : cases) {
        const TEndgameMoveScore m = RunPieceRules(c.fen, c.move, c.prepare, c.heuristics, c.knightGate);
        EXPECT_EQ(m.nCoarseScore, c.coarse) << c.what;
    }
}

TEST(EndgameBishopQueenRules, BlackKingDiagonals) {
    auto corner = [](RuleInput& s) {
        s.e.bBlackKingInCorner = true;
        s.e.nEdgeBand = 0;
    };
    auto edge = [](RuleInput& s) { s.e.nEdgeBand = 0; };
    const Case cases[] = {
        // From the long diagonal of a cornered king onto a square off it (the
        // pawn on g7 keeps the king out of check).
        {"cornered king, bishop leaves the diagonal", "7k/6p1/8/8/8/2B5/8/4K3 w - - 0 1", "c3d2", corner, 5,
         0},
        {"cornered king, queen leaves the diagonal", "7k/6p1/8/8/8/2Q5/8/4K3 w - - 0 1", "c3c4", corner, 5,
         0},
        {"cornered king, bishop stays on it", "7k/6p1/8/8/8/2B5/8/4K3 w - - 0 1", "c3b2", corner, 1, 0},
        {"edge king, bishop leaves the diagonal", "4k3/3p4/2B5/8/8/8/8/7K w - - 0 1", "c6d5", edge, 3, 0},
        {"edge king, bishop stays on it", "4k3/3p4/2B5/8/8/8/8/7K w - - 0 1", "c6a4", edge, 1, 0},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(EndgameBishopQueenRules, Centralisation) {
    auto locked = [](RuleInput& s) { s.facts.nLockedPosition = 1; };
    const Case cases[] = {
        // a1 -> c3: T = 1 - 3 = -2; diagonal squares 7 -> 10, M = 3, floor(3 / 2) = 1; P = -3.
        {"bishop towards the centre", "8/8/8/8/4k3/8/8/B3K3 w - - 0 1", "a1c3", nullptr, 0, -3},
        {"bishop, locked position", "8/8/8/8/4k3/8/8/B3K3 w - - 0 1", "a1c3", locked, 0, -1},
        {"queen gets half", "8/8/8/8/4k3/8/8/Q3K3 w - - 0 1", "a1c3", nullptr, 0, -1},
        {"queen, locked position", "8/8/8/8/4k3/8/8/Q3K3 w - - 0 1", "a1c3", locked, 0, 0},
        // c3 -> a1: T = 2; M = 7 - 10 = -3, floor(-3 / 2) = -2; P = 4.
        {"bishop into the corner", "8/8/8/8/4k3/2B5/8/4K3 w - - 0 1", "c3a1", nullptr, 0, 4},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(EndgameBishopQueenRules, BishopReachesTheKingZone) {
    // From b1 (c2 blocked by its own pawn) the bishop neither reaches the zone
    // of the king on f8 nor steps inside; from a2 it does both. Centralisation:
    // T = 0, M = 7 - 1 = 6, so the fine score gets -3.
    const Case cases[] = {
        {"the bishop reaches the zone", "5k2/8/8/8/8/8/2P5/1B5K w - - 0 1", "b1a2", nullptr, -1, -3},
        // The rook on a8 takes on a2: no bonus.
        {"Black takes the bishop there", "r4k2/8/8/8/8/8/2P5/1B5K w - - 0 1", "b1a2", nullptr, 0, -3},
        // Already able to step inside from c3: no bonus for a move to a1.
        {"already reaching", "8/8/8/8/4k3/2B5/8/4K3 w - - 0 1", "c3a1", nullptr, 0, 4},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(EndgameBishopQueenRules, RookMovesGetNothing) {
    const TEndgameMoveScore m = RunPieceRules("7k/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a7", [](RuleInput& s) {
        s.e.bBlackKingInCorner = true;
        s.e.nEdgeBand = 0;
    });
    EXPECT_EQ(m.nCoarseScore, 0);
    EXPECT_EQ(m.nFineScore, 0);
}

TEST(EndgameKnightRules, ApproachAndBlackPawns) {
    auto target = [](RuleInput& s) { s.p.chTargetSquare = uint8_t(Sq("c3")); };
    auto outruns = [](RuleInput& s) {
        s.e.chAdvancedBlackPawn = int8_t(Sq("a3"));
        s.e.bBlackPawnOutruns = true;
    };
    auto passing = [](RuleInput& s) { s.e.aBlackPawnsPassing.Add(uint8_t(Sq("e4"))); };
    const Case cases[] = {
        // Towards the king on h8 by one step (5 -> 4): with a rook x 8, without x 7.
        {"approach with a rook", "7k/8/8/8/8/2N5/8/R3K3 w - - 0 1", "c3e4", nullptr, 0, -8},
        {"approach without heavy pieces", "7k/8/8/8/8/2N5/8/4K3 w - - 0 1", "c3e4", nullptr, 0, -7},
        {"moving away", "7k/8/8/8/4N3/8/8/R3K3 w - - 0 1", "e4c3", nullptr, 0, 8},
        // A black rook left on the board: only the sign counts.
        {"black rook", "r6k/8/8/8/8/2N5/8/R3K3 w - - 0 1", "c3e4", nullptr, 0, -1},
        // The knight was the piece Black wins and no heavy piece hangs after it.
        {"leaving the target square", "7k/8/8/8/8/2N5/8/R3K3 w - - 0 1", "c3e4", target, 0, -1},
        // Any white piece left to Black brings the full approach back (one
        // step x 8): a bishop that still hangs to the pawn on g5 as well as a
        // rook.
        {"a bishop left hanging", "7k/8/8/6p1/5B2/2N5/8/R3K3 w - - 0 1", "c3e4", target, 0, -8},
        {"a rook left hanging", "7k/8/8/6p1/5R2/2N5/8/4K3 w - - 0 1", "c3e4", target, 0, -8},
        // Taking a passing black pawn keeps A unscaled; with a black-pawn list
        // and no heavy piece only the sign counts.
        {"takes a passing pawn", "7k/8/8/8/4p3/2N5/8/R3K3 w - - 0 1", "c3e4",
         [&](RuleInput& s) {
             passing(s);
             s.m.nGain = 1;
         },
         0, -1},
        // Far from the runaway pawn on a3 (7 steps), the knight comes one
        // nearer (6): the coarse score gets -1; A = 1 x 7 with no pawn list.
        {"runaway pawn outruns", "7N/8/8/8/3k4/p7/8/4K3 w - - 0 1", "h8g6", outruns, -1, -7},
    };
    RunCases(std::begin(cases), std::end(cases));
}

} // namespace

} // namespace search_ordering_endgame_endgame_minor_piece_rules_test
