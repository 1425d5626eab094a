// The piece stage of pawn replies in the defence ordering, with its tail.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "scoring_piece_replies_fixture.h"

namespace search_defence_ordering_scoring_pawn_replies_test {

namespace {

auto LongMode = [](TScoringStageRun& r) { r.node->m_nFlags112 |= 0x2; };
auto Light = [](TScoringStageRun& r) { r.facts.m_bLightAnalysis = true; };

TEST(OrderingPawnReply, ReachWithinThePliesLeft) {
    // Six plies in the node, five in the child: two white moves, so a pawn
    // two steps short of promotion is out of reach, one step short is not.
    const TPieceCase cases[] = {
        {"to rank index 2", "7k/8/8/8/2p5/8/7P/7K w - - 0 1", "c4c3", {0, 0}},
        {"to rank index 1", "7k/8/8/8/8/2p5/7P/7K w - - 0 1", "c3c2", {0, -8}},
    };
    RunCases(std::begin(cases), std::end(cases), 6, "h2h3");
    const TPieceCase deeper[] = {
        {"to rank index 2, more plies", "7k/8/8/8/2p5/8/7P/7K w - - 0 1", "c4c3", {0, -2}, Light},
        {"a promotion gets the tail only", "7k/8/8/8/8/8/1p5P/7K w - - 0 1", "b2b1q", {0, 0}},
    };
    RunCases(std::begin(deeper), std::end(deeper), 20, "h2h3");
}

TEST(OrderingPawnReply, SecondRank) {
    const TPieceCase cases[] = {
        {"free road, no black queen", "7k/8/8/8/8/p7/7P/7K w - - 0 1", "a3a2", {0, -8}},
        {"free road, with a black queen", "4q2k/8/8/8/8/p7/7P/7K w - - 0 1", "a3a2", {0, -5}},
        // The rook b2 attacks a2, nothing defends it.
        {"pawn lost", "7k/8/8/8/8/p7/1R5P/7K w - - 0 1", "a3a2", {0, -2}},
        // The bishop c4 defends a2: -2 - 6 + 1.
        {"pawn attacked and defended", "7k/8/8/8/2b5/p7/1R5P/7K w - - 0 1", "a3a2", {0, -7}},
        // The rook b1 holds a1.
        {"promotion square held by White", "7k/8/8/8/8/p7/7P/1R5K w - - 0 1", "a3a2", {0, -2}},
        // The knight a1 blocks the road: +4 with few officers, unless the
        // pawn endgame is in focus (then the occupied square ends the terms).
        {"promotion square occupied", "7k/8/8/8/8/p7/7P/N6K w - - 0 1", "a3a2", {0, 4}},
        {"promotion square occupied, pawn endgame", "7k/8/8/8/8/p7/7P/N6K w - - 0 1", "a3a2", {0, -2},
         [](TScoringStageRun& r) {
             r.facts.m_bPawnEndgameFocus = true;
             r.facts.m_bLightAnalysis = true;
         }},
    };
    RunCases(std::begin(cases), std::end(cases), 20, "h2h3");
}

TEST(OrderingPawnReply, BlockedRoad) {
    const char* whiteBishop = "7k/8/8/2p5/8/8/2B4P/7K w - - 0 1";
    const char* blackPawn = "7k/8/8/2p5/8/2p5/7P/7K w - - 0 1";
    auto officers = [](TScoringStageRun& r) { r.facts.m_nBlackOfficers = 2; };
    auto focus = [](TScoringStageRun& r) {
        r.facts.m_bPawnEndgameFocus = true;
        r.facts.m_bLightAnalysis = true;
    };
    const TPieceCase cases[] = {
        {"white piece, few officers", whiteBishop, "c5c4", {0, 4}},
        {"white piece, three officers", whiteBishop, "c5c4", {0, 0}, officers},
        {"black pawn", blackPawn, "c5c4", {0, 4}},
        {"pawn-endgame focus: no scan", whiteBishop, "c5c4", {0, -1}, focus},
    };
    RunCases(std::begin(cases), std::end(cases), 20, "h2h3");
}

TEST(OrderingPawnReply, StopperUnderSaveQueenRook) {
    // After b3-b2 the rook e1, defended by the bishop h4, covers b1.
    const char* covered = "7k/8/8/K7/7b/1p6/8/4r3 w - - 0 1";
    const char* rookUndefended = "7k/8/8/K7/8/1p6/8/4r3 w - - 0 1";
    // The rook h2 wins the pawn on b2.
    const char* pawnLost = "7k/8/8/K7/7b/1p6/7R/4r3 w - - 0 1";
    // ... unless the bishop a3 takes back.
    const char* retaken = "7k/8/8/K7/7b/bp6/7R/4r3 w - - 0 1";
    // The queen d6 forks: Qh2+ checks the king h8 and sees b2 along the
    // second rank, too far for the king to guard it.
    const char* queenFork = "7k/8/3Q4/K7/7b/1p6/8/4r3 w - - 0 1";
    // ... unless the bishop d4 guards the pawn.
    const char* forkGuarded = "7k/8/3Q4/K7/3b3b/1p6/8/4r3 w - - 0 1";
    const TPieceCase cases[] = {
        {"covered promotion square", covered, "b3b2", {-7, -8}, nullptr, false, SH_SAVEQUEENROOK},
        {"heuristic off", covered, "b3b2", {0, -8}},
        {"small shape", covered, "b3b2", {0, -8}, nullptr, true, SH_SAVEQUEENROOK},
        {"light analysis", covered, "b3b2", {0, -8}, Light, false, SH_SAVEQUEENROOK},
        {"the covering rook undefended", rookUndefended, "b3b2", {0, -8}, nullptr, false, SH_SAVEQUEENROOK},
        {"White wins the pawn", pawnLost, "b3b2", {0, -2}, nullptr, false, SH_SAVEQUEENROOK},
        {"White takes, Black takes back", retaken, "b3b2", {-7, -7}, nullptr, false, SH_SAVEQUEENROOK},
        {"the queen forks king and pawn", queenFork, "b3b2", {0, -8}, nullptr, false, SH_SAVEQUEENROOK},
        {"the forked pawn is guarded", forkGuarded, "b3b2", {-7, -8}, nullptr, false, SH_SAVEQUEENROOK},
    };
    RunCases(std::begin(cases), std::end(cases), 20, "a5a6");
}

TEST(OrderingPawnReply, LongProblemMode) {
    // The queen b1 covers a2 and a1.
    const char* queenB1 = "7k/8/8/8/8/p6K/8/1q6 w - - 0 1";
    auto furtherPawn = [](TScoringStageRun& r) {
        LongMode(r);
        r.facts.m_bPawnEndgameFocus = true;
        r.facts.m_aRunningBlackPawns.Add(uint8_t(Sq("f2")));
    };
    auto laterPawn = [](TScoringStageRun& r) {
        LongMode(r);
        r.facts.m_bPawnEndgameFocus = true;
        r.facts.m_aOtherBlackPawns.Add(uint8_t(Sq("f5")));
    };
    auto longLight = [](TScoringStageRun& r) {
        LongMode(r);
        Light(r);
    };
    const TPieceCase cases[] = {
        {"second rank, both squares covered", queenB1, "a3a2", {-5, -2}, LongMode},
        {"second rank, light analysis", queenB1, "a3a2", {-1, -2}, longLight},
        {"second rank, small shape", queenB1, "a3a2", {-1, -2}, LongMode, true},
    };
    RunCases(std::begin(cases), std::end(cases), 20, "h3g4");
    const TPieceCase lists[] = {
        {"a listed pawn further advanced", "7k/8/8/8/2p5/8/7P/7K w - - 0 1", "c4c3", {0, -3}, furtherPawn},
        {"listed pawns behind", "7k/8/8/8/2p5/8/7P/7K w - - 0 1", "c4c3", {-1, 0}, laterPawn},
    };
    RunCases(std::begin(lists), std::end(lists), 20, "h2h3");
}

TEST(OrderingPawnReply, DoubleStep) {
    const char* e7 = "7k/4p3/8/8/8/8/7P/7K w - - 0 1";
    auto safeMode = [](TScoringStageRun& r) {
        Light(r);
        r.fx.problem.m_bSafeMode = 1;
    };
    auto relaxed = [](TScoringStageRun& r) {
        Light(r);
        r.node->m_nRelaxStage = 2;
    };
    auto longLight = [](TScoringStageRun& r) {
        LongMode(r);
        Light(r);
    };
    const TPieceCase cases[] = {
        {"plain mode", e7, "e7e5", {0, 1}, Light},                 // -1 advance, +2 double step
        {"long-problem mode", e7, "e7e5", {-1, 1}, longLight},    // -1 coarse, -1 and +2 fine
        {"single step", e7, "e7e6", {0, -1}, Light},
        {"safe mode", e7, "e7e5", {0, -1}, safeMode},
        {"last relaxation stage", e7, "e7e5", {0, -1}, relaxed},
    };
    RunCases(std::begin(cases), std::end(cases), 20, "h2h3");
}

TEST(OrderingPawnReply, Tail) {
    // The knight e7 covers g8: the king h8 has no flight until h7 is freed.
    const char* noFlight = "7k/4N1pp/8/8/8/8/7P/K7 w - - 0 1";
    const char* flight = "7k/6pp/8/8/8/8/7P/K7 w - - 0 1";
    auto diagonal = [](TScoringStageRun& r) { r.node->m_nFlags112 |= 0x200; };
    const TPieceCase cases[] = {
        {"leaving the king, no flight before", noFlight, "h7h6", {-2, 0}},
        {"leaving the king, a flight before", flight, "h7h6", {-1, 0}},
        // The bishop d3 covers h7 once the pawn has left it.
        {"the freed square covered by White", "7k/6pp/8/8/8/3B4/7P/K7 w - - 0 1", "h7h6", {0, 0}},
        {"onto the long diagonal", "7k/8/8/8/2p5/8/7P/7K w - - 0 1", "c4c3", {-1, 0}, diagonal},
        {"off the long diagonal", "7k/8/8/8/3p4/8/7P/7K w - - 0 1", "d4d3", {0, 0}, diagonal},
    };
    // Six plies: the pushes are out of reach, only the tail counts.
    RunCases(std::begin(cases), std::end(cases), 6, "h2h3");
}

TEST(OrderingPawnReply, AfterAWhiteKingMove) {
    const char* fen = "7k/8/8/2p5/8/8/Q7/1RB4K w - - 0 1";
    auto black = [](int n) { return [n](TScoringStageRun& r) { r.facts.m_nBlackOfficers = uint8_t(n); }; };
    const TPieceCase kingMoved[] = {
        {"three officers each", fen, "c5c4", {0, 1}, black(3)},
        {"two black officers", fen, "c5c4", {0, 0}, black(2)},
    };
    RunCases(std::begin(kingMoved), std::end(kingMoved), 6, "h1g1");
    const TPieceCase queenMoved[] = {{"a queen move", fen, "c5c4", {0, 0}, black(3)}};
    RunCases(std::begin(queenMoved), std::end(queenMoved), 6, "a2a3");
}

TEST(OrderingPawnReply, BlockedPawnCaptureIsAPawnReply) {
    // A pawn marked as blocked may still capture; it is judged as a pawn.
    TScoringStageRun run("7k/8/8/8/8/p7/1N5P/7K w - - 0 1", 20, "h2h3");
    ClearLineCaches(run);
    run.facts.m_bLightAnalysis = true;
    run.node->m_aBoard[Sq("a3")] |= BLOCKED_PAWN_MARK;
    // a3xb2: rank index 1, b1 empty; b2 and b1 are not attacked by White.
    EXPECT_EQ(PieceStage(run, "a3b2"), TScorePair(0, -8));
}

} // namespace

}  // namespace search_defence_ordering_scoring_pawn_replies_test
