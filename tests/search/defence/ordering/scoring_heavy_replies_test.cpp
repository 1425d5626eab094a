// The piece stage of rook and queen replies in the defence ordering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "search/defence/attack_reach.h"
#include "scoring_piece_replies_fixture.h"
#include "search/defence/ordering/sort_defence_moves.h"

namespace search_defence_ordering_scoring_heavy_replies_test {

namespace {

// The occupied squares of the child the reply was made on.
uint64_t ChildOccupied(const TScoringStageRun& run) { return board_geometry::OccupiedSquares(run.reply.m_pChild->m_aBoard); }

// Rook a4-g4: White attacks g4 with the bishop e2 and the knight f2, Black
// defends it with the bishop d7 only. With the king on g1 the rook checks.
const char* kRookOutnumberedCheck = "7k/3b4/8/8/r7/8/P3BN2/6K1 w - - 0 1";
const char* kRookOutnumbered = "7k/3b4/8/8/r7/8/P3BN2/7K w - - 0 1";

TEST(OrderingRookReply, LostWhenOutnumbered) {
    auto minimal = [](TScoringStageRun& r) { r.facts.m_bMinimalAnalysis = true; };
    auto discovered = [](TScoringStageRun& r) { r.frame.m_bDiscoveredCheck = 1; };
    auto heuristicsPass = [](TScoringStageRun& r) { r.node->m_nRelaxStage = 1; };
    auto plainPass = [](TScoringStageRun& r) { r.node->m_nRelaxStage = 2; };
    const TPieceCase cases[] = {
        {"with check, 20 plies", kRookOutnumberedCheck, "a4g4", {6, 0}},
        {"without check", kRookOutnumbered, "a4g4", {3, 0}},
        // Left to the position terms: g4 on the white king's file (y = 1),
        // mobility 12 to 14.
        {"minimal analysis", kRookOutnumberedCheck, "a4g4", {0, -1}, minimal},
        {"discovered check", kRookOutnumberedCheck, "a4g4", {0, -1}, discovered},
        {"small shape", kRookOutnumberedCheck, "a4g4", {0, -1}, nullptr, true},
        // The best-defence analysis makes the test in every pass; the mate
        // searches make it only in the quick first pass.
        {"last relaxation stage, best defence",
         kRookOutnumberedCheck,
         "a4g4",
         {6, 0},
         plainPass,
         false,
         0,
         EDefenceKind::BestDefence},
        {"heuristics pass", kRookOutnumberedCheck, "a4g4", {0, -1}, heuristicsPass},
        {"last relaxation stage", kRookOutnumberedCheck, "a4g4", {0, -1}, plainPass},
        {"heuristics pass, forced-mate search",
         kRookOutnumberedCheck,
         "a4g4",
         {0, -1},
         heuristicsPass,
         false,
         0,
         EDefenceKind::ForcedMate},
        {"quick pass, forced-mate search",
         kRookOutnumberedCheck,
         "a4g4",
         {6, 0},
         nullptr,
         false,
         0,
         EDefenceKind::ForcedMate},
        {"discovered check, best defence",
         kRookOutnumberedCheck,
         "a4g4",
         {0, -1},
         discovered,
         false,
         0,
         EDefenceKind::BestDefence},
    };
    RunCases(std::begin(cases), std::end(cases), 20, "a2a3");
    // Below 12 plies the check adds 2, not 3.
    const TPieceCase shallow[] = {{"with check, 10 plies", kRookOutnumberedCheck, "a4g4", {5, 0}}};
    RunCases(std::begin(shallow), std::end(shallow), 10, "a2a3");
}

// Rxc5+ takes the pawn next to the white king d5, which alone can take back,
// while the black pawn c2 stands ready to promote: the king's capture lets it
// through, so the rook is not judged lost and only the position terms count
// (c5 on the king's rank, 9 moves from c8 and 8 from c5).
TEST(OrderingRookReply, CheckingCaptureWhileAPawnPromotes) {
    const char* takesNextToKing = "2r4k/8/8/2PK4/8/8/2p4P/8 w - - 0 1";
    auto promoting = [](TScoringStageRun& r) {
        r.facts.m_bBlackPromotionThreat = true;
        r.facts.m_chPromotingBlackPawn = uint8_t(Sq("c2"));
    };
    const TPieceCase cases[] = {
        {"a pawn about to promote", takesNextToKing, "c8c5", {0, -1}, promoting},
        {"no promotion threat", takesNextToKing, "c8c5", {6, 0}},
    };
    RunCases(std::begin(cases), std::end(cases), 20, "h2h3");
}

TEST(OrderingRookReply, CheapestAttacker) {
    auto figure = [](TScoringStageRun& r) {
        std::memset(r.node->m_aFigureSquares, 0xFF, sizeof r.node->m_aFigureSquares);
        r.node->m_aFigureSquares[3] = uint8_t(Sq("a7"));
    };
    // The pawn c3 takes on d4 though the bishop f6 defends it.
    const char* pawnTakes = "7k/8/5b2/8/r7/2P5/7P/7K w - - 0 1";
    // The knight f6 takes on h7, the king h8 takes back.
    const char* knightTakes = "7k/r6P/5N2/8/8/8/1P6/2K5 w - - 0 1";
    const char* knightTakesQuiet = "7k/r7/5N2/8/8/8/1P6/2K5 w - - 0 1";
    const TPieceCase pawn[] = {{"a white pawn", pawnTakes, "a4d4", {3, 0}}};
    RunCases(std::begin(pawn), std::end(pawn), 20, "h2h3");
    const TPieceCase knights[] = {
        {"a knight, capture next to the king", knightTakes, "a7h7", {0, -1}},
        {"a knight, quiet", knightTakesQuiet, "a7h7", {0, 2}},
        {"a knight, quiet, a watched figure moves", knightTakesQuiet, "a7h7", {1, 2}, figure, false,
         SH_DONTLETFIGUREUNBLOCK},
        {"a watched figure without the heuristic", knightTakesQuiet, "a7h7", {0, 2}, figure},
    };
    RunCases(std::begin(knights), std::end(knights), 20, "b2b3");
}

TEST(OrderingRookReply, LongProblemModeDistanceToItsKing) {
    auto longMode = [](TScoringStageRun& r) { r.node->m_nFlags112 |= 0x2; };
    const char* fromG7 = "7k/6r1/8/8/8/8/7P/K7 w - - 0 1";
    const char* fromC7 = "7k/2r5/8/8/8/8/7P/K7 w - - 0 1";
    const TPieceCase cases[] = {
        {"distance 1 to 5", fromG7, "g7c7", {1, 0}, longMode},
        {"distance 1 to 2", fromG7, "g7g6", {1, 0}, longMode},
        {"distance 5 to 1", fromC7, "c7g7", {-1, 0}, longMode},
        {"distance 5 to 4: both capped at 3", fromC7, "c7d7", {0, 0}, longMode},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(OrderingRookReply, KeyLineAndMobility) {
    auto cFile = [](TScoringStageRun& r) { r.fx.problem.m_chKeyLineFile = 2; };
    const char* fromG1 = "7k/8/8/8/8/8/K6P/6r1 w - - 0 1";
    // Rook b8 (6 moves) to e8 (13, or 11 with the knight e3 in the way).
    const char* fromB8 = "1r5k/1p6/8/8/8/8/7P/7K w - - 0 1";
    const char* knightE3 = "1r5k/1p6/8/8/8/4N3/7P/7K w - - 0 1";
    // Rook a8 (13 moves) to a1 (14) onto the white king's rank.
    const char* fromA8 = "r6k/8/8/8/8/8/7P/7K w - - 0 1";
    const TPieceCase cases[] = {
        {"onto the key line", fromG1, "g1c1", {-3, 0}, cFile, false, SH_KEYLINE},
        {"key line without the heuristic", fromG1, "g1c1", {0, 0}, cFile},
        {"off the key line, same mobility", fromG1, "g1g5", {0, 0}, cFile, false, SH_KEYLINE},
        {"mobility +7", fromB8, "b8e8", {0, -1}},
        {"mobility +5 and an undefended knight on its file", knightE3, "b8e8", {0, -2}},
        {"onto the white king's rank", fromA8, "a8a1", {0, -1}},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(OrderingRookReply, MobilityCachesTheNodesCountPerFromSquare) {
    // Rook b8 has 6 moves (e8: 13), rook a4 has 14 (a5: 14).
    TScoringStageRun run("1r5k/1p6/8/8/r7/8/7P/7K w - - 0 1", 20, "h2h3");
    ClearLineCaches(run);
    EXPECT_EQ(PieceStage(run, "b8e8"), TScorePair(0, -1));
    EXPECT_EQ(run.facts.m_aBlackRookMovesCache[Sq("b8")], 6);
    // The other rook counts from its own square: a count kept for the first
    // rook would give (14 - 6) / 4 here.
    EXPECT_EQ(PieceStage(run, "a4a5"), TScorePair(0, 0));
    EXPECT_EQ(run.facts.m_aBlackRookMovesCache[Sq("a4")], 14);
    // A second reply of the same rook reads the node's count from the cache.
    run.facts.m_aBlackRookMovesCache[Sq("b8")] = 14;
    EXPECT_EQ(PieceStage(run, "b8e8"), TScorePair(0, 0));
}

TEST(OrderingHeavyReply, KingLineTermCachesTheFromSquare) {
    // From a8 the queen's diagonal reaches g2 and h1 next to the white king
    // on h2 (2 squares); from d8 and e8 it reaches none, from b7 again g2 and h1.
    TScoringStageRun run("q6k/8/8/8/8/8/P6K/8 w - - 0 1", 20, "a2a3");
    ClearLineCaches(run);
    run.Make("a8d8");
    EXPECT_EQ(KingLineSquaresTerm<BQ>(run.frame, run.facts, run.reply, ChildOccupied(run)), 2);
    EXPECT_EQ(run.facts.m_aWhiteKingLineCache[Sq("a8")], 2);
    EXPECT_EQ(run.facts.m_aBlackKingLineCache[Sq("a8")], 255); // fewer than three white line pieces
    // A second reply of the same piece reads the node's count from the cache.
    run.facts.m_aWhiteKingLineCache[Sq("a8")] = 5;
    run.Make("a8e8");
    EXPECT_EQ(KingLineSquaresTerm<BQ>(run.frame, run.facts, run.reply, ChildOccupied(run)), 5);
    run.Make("a8b7");
    EXPECT_EQ(KingLineSquaresTerm<BQ>(run.frame, run.facts, run.reply, ChildOccupied(run)), 5 - 2);
}

TEST(OrderingHeavyReply, KingLineTermWithThreeWhiteLinePieces) {
    // From a8 the queen reaches g2, h1 next to the white king on h2 and f8,
    // g8 next to its own king on g8; from a5 nothing near either king.
    TScoringStageRun run("q5k1/8/8/8/8/8/P6K/8 w - - 0 1", 20, "a2a3");
    ClearLineCaches(run);
    run.facts.m_nWhiteLinePieces = 3;
    run.Make("a8a5");
    EXPECT_EQ(KingLineSquaresTerm<BQ>(run.frame, run.facts, run.reply, ChildOccupied(run)), 4);
    EXPECT_EQ(run.facts.m_aWhiteKingLineCache[Sq("a8")], 2);
    EXPECT_EQ(run.facts.m_aBlackKingLineCache[Sq("a8")], 2);
}

// Queen a8 boxed in by its pawns a7, b7, c7 and the rook d8: b8 and c8 (a = 2).
TEST(OrderingQueenReply, Mobility) {
    const TPieceCase cases[] = {
        // c8: b8, a8 and d7, e6, f5 up to its pawn g4: b = 5, (5 - 2) / 4 = 0, 5 > 4.
        {"2 to 5", "q2r3k/ppp5/8/8/6p1/8/P7/7K w - - 0 1", "a8c8", {-1, 0}},
        // With the pawn on f5: b = 4, not above 2 x 2.
        {"2 to 4", "q2r3k/ppp5/8/5p2/8/8/P7/7K w - - 0 1", "a8c8", {0, 0}},
        // The open diagonal down to h3: b = 7, (7 - 2) / 4 = 1.
        {"2 to 7", "q2r3k/ppp5/8/8/8/8/P7/7K w - - 0 1", "a8c8", {-1, 0}},
        // a = 4 (b8..e8), b = 8 (d8..a8, d7..a4): 4 / 6 = 0 and 8 is not above 8.
        {"4 to 8", "q4r1k/pp2pp2/8/8/8/8/P7/7K w - - 0 1", "a8e8", {0, 0}},
    };
    RunCases(std::begin(cases), std::end(cases), 20, "a2a3");
}

TEST(OrderingQueenReply, LostQueen) {
    // Qa4xd4: the rook d1 takes back, nothing of Black's defends d4. With
    // the king on g1 the capture checks along d4-g1.
    const char* takesQueenCheck = "8/7k/8/8/q2Q4/8/P7/3R2K1 w - - 0 1";
    const char* takesQueen = "8/7k/8/8/q2Q4/8/P7/3R3K w - - 0 1";
    // Qa4-c4: the pawn b3 attacks c4, the bishop e6 defends it.
    const char* cheapAttacker = "7k/8/4b3/8/q7/1P6/P7/7K w - - 0 1";
    const char* quietToD4 = "8/7k/8/8/q7/8/P7/3R3K w - - 0 1";
    auto longMode = [](TScoringStageRun& r) { r.node->m_nFlags112 |= 0x2; };
    auto minimal = [](TScoringStageRun& r) { r.facts.m_bMinimalAnalysis = true; };
    const TPieceCase cases[] = {
        {"takes the queen", takesQueen, "a4d4", {4, 0}},
        {"takes the queen, forced-mate search",
         takesQueen,
         "a4d4",
         {1, 0},
         nullptr,
         false,
         SH_FINDFORCEDMATE},
        {"takes the queen with check", takesQueenCheck, "a4d4", {4, 6}},
        {"takes the queen with check, long-problem mode", takesQueenCheck, "a4d4", {8, 0}, longMode},
        {"a cheaper attacker", cheapAttacker, "a4c4", {5, 0}},
        // Without the loss test a capture has neither the mobility nor the
        // king-line term, though from d4 the queen sees g1 next to the white king.
        {"minimal analysis", takesQueen, "a4d4", {0, 0}, minimal},
        {"small shape", takesQueen, "a4d4", {0, 0}, nullptr, true},
        // The quiet move to d4 gets both: a = 7 + 12 from a4, b = 13 + 14 from
        // d4, (27 - 19) / 6 = 1; g1 newly seen gives fine -1.
        {"quiet, minimal analysis", quietToD4, "a4d4", {-1, -1}, minimal},
        {"quiet, small shape", quietToD4, "a4d4", {-1, -1}, nullptr, true},
    };
    RunCases(std::begin(cases), std::end(cases), 20, "a2a3");
}

TEST(OrderingQueenReply, TheOrderingSearchesALostQueenLast) {
    // The queen a4 can go to c4, where the pawn b3 takes it, or to a5. In
    // the ordering of a node with 20 plies left the lost queen comes last.
    for (bool lostFirst : {true, false}) {
        SCOPED_TRACE(lostFirst);
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/8/4b3/8/q7/1P6/P7/7K w - - 0 1", 21);
        TChessboard& node = f.Play(root, "a2a3");
        TMove moves[2] = {MoveFromUci(lostFirst ? "a4c4" : "a4a5"), MoveFromUci(lostFirst ? "a4a5" : "a4c4")};
        ASSERT_EQ((SortDefenceMoves<EDefenceKind::FindMate, false, false>(&node, 2, moves)), 2);
        EXPECT_EQ(TSearchFixture::MoveText(moves[0]), "a4a5");
        EXPECT_EQ(TSearchFixture::MoveText(moves[1]), "a4c4");
        EXPECT_GE(moves[1].SignedScore() - moves[0].SignedScore(), 4 * 5 - 8);
    }
}


// The term with the moved piece given agrees with the plain counts that read
// the piece off the board, for every rook and queen reply of a few crowded
// positions, with two and with three white line pieces.
TEST(OrderingHeavyReply, KingLineTermAgreesWithThePlainCounts) {
    const char* positions[] = {"r2q3k/1p4p1/8/3r4/8/2B5/P5K1/3R4 w - - 0 1", "1q5k/8/8/r7/4N3/8/PP4P1/7K w - - 0 1",
                               "7k/2r5/8/8/q3B3/8/P4RK1/8 w - - 0 1"};
    int terms = 0, nonzero = 0;
    for (const char* fen : positions)
        for (int lines : {2, 3}) {
            TScoringStageRun probe(fen, 20, "a2a3");
            std::vector<TMove> replies;
            for (int from = 0; from < 64; ++from) {
                const uint8_t code = probe.node->m_aBoard[from];
                if (code != BR && code != BQ) continue;
                for (int to = 0; to < 64; ++to) {
                    TChessboard& child = ChildOnNextRecord(*probe.node);
                    TMove m = MakeMove4(from, to);
                    if (to != from && !IsBlackPiece(probe.node->m_aBoard[to]) && MakeBlackMove(child, m, 0) > 0)
                        replies.push_back(MakeMove4(from, to));
                }
            }
            ASSERT_GT(replies.size(), 10u) << fen;
            for (const TMove& m : replies) {
                TScoringStageRun run(fen, 20, "a2a3");
                ClearLineCaches(run);
                run.facts.m_nWhiteLinePieces = uint8_t(lines);
                const std::string uci = TSearchFixture::MoveText(m);
                SCOPED_TRACE(std::string(fen) + " " + uci);
                TChessboard& child = run.Make(uci);
                const TChessboard& node = *run.node;
                const uint64_t before = board_geometry::OccupiedSquares(node.m_aBoard), after = ChildOccupied(run);
                int expected = CountLineSquaresNextToSquare(node, before, node.WhiteKingSquare(), m.from) -
                               CountLineSquaresNextToSquare(child, after, child.WhiteKingSquare(), m.to);
                if (lines > 2)
                    expected += CountLineSquaresNextToSquare(node, before, node.BlackKingSquare(), m.from) -
                                CountLineSquaresNextToSquare(child, after, child.BlackKingSquare(), m.to);
                const int term = node.m_aBoard[m.from] == BR
                                     ? KingLineSquaresTerm<BR>(run.frame, run.facts, run.reply, after)
                                     : KingLineSquaresTerm<BQ>(run.frame, run.facts, run.reply, after);
                ASSERT_EQ(term, expected);
                ++terms;
                nonzero += expected != 0;
            }
        }
    EXPECT_GT(nonzero, terms / 10);
}

} // namespace

}  // namespace search_defence_ordering_scoring_heavy_replies_test
