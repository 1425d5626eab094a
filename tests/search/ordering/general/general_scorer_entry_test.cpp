// The general White-move scorer's facts on entry: the facts of a table of
// positions, the slow-mate mode's gates, the two-rooks corner net, the white
// king's walk to the black king and the sweeping rook's target.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/ordering/general/general_scorer_entry.h"
#include "search/ordering/general/general_scorer_stages.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_general_general_scorer_entry_test {

namespace {

std::vector<TMove> Moves(std::initializer_list<const char*> uci) {
    std::vector<TMove> moves;
    for (const char* m : uci)
        moves.push_back(MoveFromUci(m));
    return moves;
}

// The facts of the root of a FEN; the moves are the list being scored and
// are handed over as the scorer's frame does before it asks for the facts.
TGeneralScorerFacts FactsOf(TSearchFixture& f, const std::string& fen, std::vector<TMove> moves,
                            uint8_t relaxStage = 1, uint32_t heuristics = 0, uint16_t plies = 9) {
    TChessboard& root = f.SetRoot(fen, plies, relaxStage, heuristics);
    f.data->m_pHandOverMoves = moves.data();
    f.data->m_nHandOverCount = uint8_t(moves.size());
    TGeneralScorerFacts g;
    const WhiteMoveSortFacts facts;
    CollectGeneralScorerFacts(root, int(moves.size()), moves.data(), facts, g);
    f.data->m_pHandOverMoves = nullptr;
    f.data->m_nHandOverCount = 0;
    return g;
}

TEST(CollectGeneralScorerFacts, FactsOfATableOfPositions) {
    struct Case {
        const char* fen;
        std::initializer_list<const char*> moves;
        int firstBlackPawn, firstBlackPawnRank;
        bool loneBishop;
        int pinned, safePromotion;
        bool safeCheck, captureInCheck;
        int zoneScore, flights;
    } cases[] = {
        // Rook and king around a cornered king: g8 (rook), g7 (king, rook)
        // attacked, + 4 on the edge + 1 in the corner; h7 is the one flight.
        {"7k/8/5K2/8/8/8/8/6R1 w - - 0 1", {"g1g2"}, 0xFF, 8, false, 0, 0xFF, false, false, 8, 1},
        // A lone bishop against a pawn: the king on the eighth rank has all five squares.
        {"4k3/p7/8/8/8/8/8/2B1K3 w - - 0 1", {"c1d2"}, Sq("a7"), 6, true, 0, 0xFF, false, false, 4, 5},
        // The knight is pinned by the rook on e4.
        {"4k3/8/8/8/4r3/8/4N3/4K3 w - - 0 1", {"e1d1"}, 0xFF, 8, false, 1, 0xFF, false, false, 4, 5},
        // White in check takes the queen with the king.
        {"4k3/8/8/8/8/8/3q4/R3K3 w - - 0 1", {"e1d2"}, 0xFF, 8, false, 0, 0xFF, false, true, 4, 5},
        // In check without a capture in the list.
        {"4k3/8/8/8/8/8/3q4/R3K3 w - - 0 1", {"e1f1"}, 0xFF, 8, false, 0, 0xFF, false, false, 4, 5},
        // A free promotion on b8 and a safe check by the rook on h8.
        {"4k3/1P6/8/8/8/8/8/4K2R w - - 0 1", {"h1h8", "b7b8q"}, 0xFF, 8, false, 0, Sq("b7"), true, false, 4, 5},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        const TGeneralScorerFacts g = FactsOf(f, c.fen, Moves(c.moves));
        EXPECT_EQ(g.chFirstBlackPawn, c.firstBlackPawn) << c.fen;
        EXPECT_EQ(g.chFirstBlackPawnRank, c.firstBlackPawnRank) << c.fen;
        EXPECT_EQ(g.bLoneWhiteBishop, c.loneBishop) << c.fen;
        EXPECT_EQ(g.nPinnedWhitePieces, c.pinned) << c.fen;
        EXPECT_EQ(g.chSafePromotionPawn, c.safePromotion) << c.fen;
        EXPECT_EQ(g.bHasSafeCheck, c.safeCheck) << c.fen;
        EXPECT_EQ(g.bWhiteCaptureInCheck, c.captureInCheck) << c.fen;
        EXPECT_EQ(g.nKingZoneScore, c.zoneScore) << c.fen;
        EXPECT_EQ(g.nBlackKingFlights, c.flights) << c.fen;
        // Facts of switched-off heuristics keep their "none" values.
        EXPECT_EQ(g.chDiagonalSquare, 0xFF) << c.fen;
        EXPECT_EQ(g.chSweepTarget, -1) << c.fen;
        EXPECT_EQ(g.chRouteSteps, -1) << c.fen;
        EXPECT_FALSE(g.bTwoRooksNet) << c.fen;
        EXPECT_FALSE(g.bQueenAgainstRook) << c.fen;
    }
}

TEST(CollectGeneralScorerFacts, MaterialAndSafeMode) {
    TSearchFixture f;
    const TGeneralScorerFacts g = FactsOf(f, "r1b1k1n1/pp6/8/8/8/8/PPP5/QR2K1NB w - - 0 1", Moves({"g1f3"}));
    EXPECT_EQ(g.nWQ9, 9);
    EXPECT_EQ(g.nWR5, 5);
    EXPECT_EQ(g.nWN, 1);
    EXPECT_EQ(g.nWB, 1);
    EXPECT_EQ(g.nWP, 3);
    EXPECT_EQ(g.nBQ9, 0);
    EXPECT_EQ(g.nBR5, 5);
    EXPECT_EQ(g.nBN, 1);
    EXPECT_EQ(g.nBB, 1);
    EXPECT_EQ(g.nBP, 2);

    struct Case {
        uint8_t relaxStage, problemSafeMode;
        bool safeMode;
    } cases[] = {{1, 0, false}, {1, 1, true}, {2, 0, true}, {3, 0, true}};
    for (const Case& c : cases) {
        TSearchFixture s;
        s.problem.m_bSafeMode.store(c.problemSafeMode);
        EXPECT_EQ(FactsOf(s, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", Moves({"a1a2"}), c.relaxStage).bSafeMode, c.safeMode)
            << int(c.relaxStage) << " " << int(c.problemSafeMode);
    }
}

TEST(CollectGeneralScorerFacts, MainDiagonalPiece) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/6p1/8/8/8/8/1B6/K7 w - - 0 1", 9, 1, SH_DONTLEAVEMAINDIAGONAL);
    f.data->m_nMainDiagonalSquare = uint8_t(Sq("b2"));
    const std::vector<TMove> moves = Moves({"b2c3"});
    TGeneralScorerFacts g;
    CollectGeneralScorerFacts(root, 1, moves.data(), WhiteMoveSortFacts{}, g);
    // The bishop on b2 shares the long diagonal with the king on h8: c3..f6
    // are free up to the pawn on g7, a1 holds the white king.
    EXPECT_EQ(g.chDiagonalSquare, Sq("b2"));
    EXPECT_EQ(g.nDiagonalFree, 4);

    // A traced square off the king's diagonals.
    f.data->m_nMainDiagonalSquare = uint8_t(Sq("c1"));
    CollectGeneralScorerFacts(root, 1, moves.data(), WhiteMoveSortFacts{}, g);
    EXPECT_EQ(g.chDiagonalSquare, 0xFF);
    EXPECT_EQ(g.nDiagonalFree, 0);

    // No square stored: nothing is traced.
    f.data->m_nMainDiagonalSquare = 0xFF;
    CollectGeneralScorerFacts(root, 1, moves.data(), WhiteMoveSortFacts{}, g);
    EXPECT_EQ(g.chDiagonalSquare, 0xFF);
}

TEST(CollectGeneralScorerFacts, SweepingRookAndQueenHunt) {
    TSearchFixture f;
    const TGeneralScorerFacts sweep =
        FactsOf(f, "7k/8/8/3p4/8/p7/8/3R3K w - - 0 1", Moves({"d1d2"}), 1, SH_SWEEPINGWHITEROOK);
    EXPECT_EQ(sweep.chSweepTarget, -Sq("d5"));
    // A rook on the pawn's rank aims at the pawn's file only when the rook
    // would take a pawn up its own file; the pawn on d5 is not on the a-file.
    TSearchFixture r;
    EXPECT_EQ(FactsOf(r, "7k/8/8/R2p4/8/8/8/7K w - - 0 1", Moves({"a5a6"}), 1, SH_SWEEPINGWHITEROOK).chSweepTarget, 0);
    // With the sweeping rook the first pass notes whether White can win a
    // black piece: the rook takes the loose knight; a black rook attacking a
    // white knight is no win for White.
    TSearchFixture w1, w2;
    EXPECT_TRUE(FactsOf(w1, "7k/8/8/8/R2n4/8/8/K7 w - - 0 1", Moves({"a4a5"}), 1, SH_SWEEPINGWHITEROOK)
                    .bWhiteCanWinPiece);
    EXPECT_FALSE(FactsOf(w2, "7k/8/8/8/r2N4/8/8/K7 w - - 0 1", Moves({"d4e6"}), 1, SH_SWEEPINGWHITEROOK)
                     .bWhiteCanWinPiece);

    // The queen on d4 hunts the rook; the pawn on e5 is its lone, undefended
    // attacker. The hunt is looked at only from 23 plies on.
    struct Case {
        uint16_t plies;
        int defender;
    } cases[] = {{23, Sq("e5")}, {21, -1}};
    for (const Case& c : cases) {
        TSearchFixture h;
        TChessboard& root = h.SetRoot("k7/r7/8/4p3/3Q4/8/8/4K3 w - - 0 1", c.plies, 1);
        h.data->m_nMarkedSquare = uint8_t(Sq("d4"));
        TGeneralScorerFacts g;
        const std::vector<TMove> moves = Moves({"d4e5"});
        CollectGeneralScorerFacts(root, 1, moves.data(), WhiteMoveSortFacts{}, g);
        EXPECT_TRUE(g.bQueenAgainstRook) << c.plies;
        EXPECT_EQ(h.data->m_chQueenHuntDefender, c.defender) << c.plies;
    }
    TSearchFixture none;
    EXPECT_FALSE(FactsOf(none, "k7/r7/8/4p3/3Q4/8/8/4K3 w - - 0 1", Moves({"d4e5"}), 1, 0, 23).bQueenAgainstRook);
}

TEST(ComputeSlowMateMode, DepthLimitAndKingZoneGates) {
    struct Case {
        const char* fen;
        uint16_t plies;
        uint32_t heuristics;
        uint8_t forcedMateDepth;
        uint8_t safePromotion;
        bool expected;
    } cases[] = {
        // Bare kings: no attacker of the zone, so the mode is on within 41 plies.
        {"7k/8/8/8/8/8/8/K7 w - - 0 1", 41, 0, 0, 0xFF, true},
        {"7k/8/8/8/8/8/8/K7 w - - 0 1", 43, 0, 0, 0xFF, false},
        {"7k/8/8/8/8/8/8/K7 w - - 0 1", 15, SH_SWEEPINGWHITEROOK, 0, 0xFF, true},
        {"7k/8/8/8/8/8/8/K7 w - - 0 1", 17, SH_SWEEPINGWHITEROOK, 0, 0xFF, false},
        // A safe promotion switches it off.
        {"7k/8/8/8/8/8/8/K7 w - - 0 1", 9, 0, 0, 12, false},
        // The forced-mate limit of 21 needs depth 5, nine pieces and four heavy ones.
        {"rnbqk3/8/8/8/8/8/8/RNBQK2R w - - 0 1", 23, SH_FINDFORCEDMATE, 5, 0xFF, false},
        {"rnbqk3/8/8/8/8/8/8/RNBQK2R w - - 0 1", 21, SH_FINDFORCEDMATE, 5, 0xFF, true},
        {"rnbqk3/8/8/8/8/8/8/RNBQK2R w - - 0 1", 23, SH_FINDFORCEDMATE, 4, 0xFF, true},
        {"rnbqk3/8/8/8/8/8/8/RNBQK2R w - - 0 1", 23, 0, 5, 0xFF, true},
        {"rnbqk3/8/8/8/8/8/8/1NBQK2R w - - 0 1", 23, SH_FINDFORCEDMATE, 5, 0xFF, true}, // eight pieces
        // A queen, the king on the seventh rank near the white king and a pawn
        // about to promote beside him: off.
        {"8/5Pk1/8/4K3/8/8/8/3Q4 w - - 0 1", 9, 0, 0, 0xFF, false},
        // Without the queen the zone decides: two attackers only.
        {"8/5Pk1/8/4K3/8/8/8/3R4 w - - 0 1", 9, 0, 0, 0xFF, true},
        // Three attackers of the zone and no black defender: off.
        {"6k1/8/8/8/8/8/1B6/K4R1R w - - 0 1", 9, 0, 0, 0xFF, false},
        // A black defender of the zone: on again.
        {"6k1/5n2/8/8/8/8/1B6/K4R1R w - - 0 1", 9, 0, 0, 0xFF, true},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, c.plies, 1, c.heuristics);
        f.data->m_nForcedMateDepth = c.forcedMateDepth;
        TGeneralScorerFacts g;
        g.chSafePromotionPawn = c.safePromotion;
        EXPECT_EQ(ComputeSlowMateMode(root, g), c.expected) << c.fen << " plies " << c.plies;
    }
}

TEST(TwoRooksCornerNet, ShapeOfTheMaterialAndTheKing) {
    struct Case {
        const char* pieces;
        bool expected;
    } cases[] = {
        {"ka8 Rb7 Rb1 Ke1 Bd4 bh5", true},
        {"kb8 Rc7 Rb1 Ke1 Nd4 nh5", true},       // one step from the corner, knights
        {"kc8 Rb7 Rb1 Ke1 Bd4 bh5", false},      // two files from the corner
        {"kb7 Rc6 Rc1 Ke1 Bd4 bh5", false},      // off the edge
        {"ka8 Rb7 Rb1 Ke1 Bd4 Qh1 bh5", false},  // a white queen
        {"ka8 Rb7 Rb1 Ke1 Bd4 Ne4 bh5", false},  // two minor pieces
        {"ka8 Rb7 Ke1 Bd4 bh5", false},          // one rook
        {"ka8 Rb7 Rb1 Ke1 Bd4 rh5", false},      // a black rook
        {"ka8 Rb7 Rb1 Ke1 Bd4 bh5 nh6", false},  // two black minor pieces
        {"ka8 Rb7 Rb1 Ke1 Bd4 bh5 ph4", true},   // pawns do not matter
    };
    for (const Case& c : cases)
        EXPECT_EQ(HasTwoRooksCornerNetShape(BoardWithPieces(c.pieces)), c.expected) << c.pieces;
    // Neither side may be in check.
    TChessboard b = BoardWithPieces("ka8 Rb7 Rb1 Ke1 Bd4 bh5");
    b.m_chWhiteCheck = int8_t(Sq("h5"));
    EXPECT_FALSE(HasTwoRooksCornerNetShape(b));
}

TEST(TwoRooksCornerNet, CutLinesMeasureAndTheNodeFlag) {
    constexpr uint16_t kNetBit = 0x200;
    // The rook on b7 closes the eighth rank, the rook on b1 the a-file; the
    // bishop on d4 reaches a1 (cut file) and h8 (cut rank).
    TChessboard b = BoardWithPieces("ka8 Rb7 Rb1 Ke1 Bd4 bh5");
    TGeneralScorerFacts g;
    SetUpTwoRooksNet(b, g, true);
    EXPECT_TRUE(g.bTwoRooksNet);
    EXPECT_EQ(g.chCutRank, 7);
    EXPECT_EQ(g.chCutFile, 0);
    EXPECT_EQ(g.nNetMeasure, 2);
    EXPECT_TRUE(b.m_nFlags114 & kNetBit);

    // The second rook stands two files off: no cut file, the net stays off
    // but the node keeps its flag.
    TChessboard c = BoardWithPieces("ka8 Rb7 Rc1 Ke1 Bd4 bh5");
    TGeneralScorerFacts h;
    SetUpTwoRooksNet(c, h, true);
    EXPECT_FALSE(h.bTwoRooksNet);
    EXPECT_EQ(h.chCutRank, 7);
    EXPECT_EQ(h.chCutFile, 0xFF);
    EXPECT_TRUE(c.m_nFlags114 & kNetBit);

    // No net: the flag is cleared.
    SetUpTwoRooksNet(b, g, false);
    EXPECT_FALSE(g.bTwoRooksNet);
    EXPECT_FALSE(b.m_nFlags114 & kNetBit);
}

TEST(FindWhiteKingRouteToNet, WalkToTheBlackKing) {
    constexpr uint32_t kOneColour = SH_ONECOLORPLAYPOSSIBLE | SH_AREKINGSNEAR;
    struct Case {
        const char* fen;
        uint8_t colourMode;
        uint32_t heuristics;
        int firstStep, steps;
    } cases[] = {
        // a1 to a5: a1 b2 a3 b4 a5 (or another walk of five squares), b2 tried first.
        {"8/8/8/k7/8/8/8/K7 w - - 0 1", 0, 0, Sq("b2"), 4},
        // One-colour play on the light squares keeps the king off b2.
        {"8/8/8/k7/8/8/8/K7 w - - 0 1", 1, SH_ONECOLORPLAYPOSSIBLE, Sq("a2"), 4},
        // Walled in by its own men: no route.
        {"k7/8/8/8/8/8/PP6/KB6 w - - 0 1", 0, 0, 0xFF, 0xFF},
        // The black rook, defended by the pawn, and its lines shut the king in.
        {"k7/8/8/8/8/2p5/1r6/K7 w - - 0 1", 0, 0, 0xFF, 0xFF},
        // Under the edge heuristic the king keeps off the squares where it
        // would shut its bishop off the net: Bd3 covers h7, Ne7 g8, Ph6 g7,
        // and every short walk from f3 (h5 taken) passes f5, which would free
        // h7. With f5 and e4 refused there is no walk within the plies left.
        {"7k/4N3/7P/7P/8/3B1K2/8/8 w - - 0 1", 1, kOneColour | SH_KEEPKINGONTHEEDGE, 0xFF, 0xFF},
        // Without the edge heuristic the bishop's line is not watched.
        {"7k/4N3/7P/7P/8/3B1K2/8/8 w - - 0 1", 1, kOneColour, Sq("g4"), 5},
        // A bishop that cannot reach the king's zone (its line shut at c2)
        // refuses nothing, although the black king has h7 free.
        {"7k/4N3/7P/7P/8/5K2/2P5/1B6 w - - 0 1", 1, kOneColour | SH_KEEPKINGONTHEEDGE, Sq("g4"), 5},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 15, 1, c.heuristics);
        root.m_nColorPlay = uint8_t((root.m_nColorPlay & ~3u) | c.colourMode);
        const TChessboard before = root;
        const TWhiteKingRoute route = FindWhiteKingRouteToNet(root);
        EXPECT_EQ(route.chFirstStep, c.firstStep) << c.fen;
        EXPECT_EQ(route.nSteps, c.steps) << c.fen;
        EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0) << c.fen; // a king tried elsewhere is put back
    }
}

TEST(QueenLineLimit, PliesLeftLessExcessBlackPawns) {
    EXPECT_EQ(QueenLineLimit(23, 2, 0), 2); // (23 - 8 - 11) / 2
    EXPECT_EQ(QueenLineLimit(23, 0, 0), 6);
    EXPECT_EQ(QueenLineLimit(23, 1, 3), 6); // fewer black pawns take nothing off
    EXPECT_EQ(QueenLineLimit(45, 0, 0), 9); // at most 9
    EXPECT_EQ(QueenLineLimit(23, 5, 0), 0); // at least 0
}

TEST(FindSweepingRookTarget, TakesAnUncoveredPawnOnItsFile) {
    struct Case {
        const char* pieces;
        int expected;
    } cases[] = {
        {"Kh1 kh8 Rd1 pa3 pd5", -Sq("d5")}, // the second listed pawn stands on the rook's file
        {"Kh1 kh8 pa3 pd5", 0},             // no rook
        {"Kh1 kh8 Rd1", 0},                 // no pawn
        {"Kh1 kh8 Rd1 pa3 pc4 pd5", -Sq("d5")}, // the third listed pawn; c4 is passed over
        {"Kh1 kh8 Rd1 pa2 pb2 pd5", 0},          // the second listed pawn is below the third rank
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(FindSweepingRookTarget(b), c.expected) << c.pieces;
    }
}

TEST(FindSweepingRookTarget, ACoveredPawnGoesWhenTheRookInItsPlaceMates) {
    // d7 is covered (the e3 pawn, guarded by f4, stands beside it), but the
    // rook on d7 would mate: g8 is the white king's, h8 the bishop's.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("5K2/3p3k/6pp/8/5p2/4p3/8/B2R4 w - - 0 1", 9, 1);
    const TChessboard before = root;
    EXPECT_EQ(FindSweepingRookTarget(root), -Sq("d7"));
    // The trial placement puts pawn, rook, slot and counts back.
    EXPECT_EQ(std::memcmp(before.m_aBoard, root.m_aBoard, 64), 0);
    EXPECT_EQ(std::memcmp(before.m_aPieceCounts, root.m_aPieceCounts, 10), 0);
    EXPECT_EQ(std::memcmp(before.m_aWhitePieceSquares, root.m_aWhitePieceSquares, 7), 0);

    // Without the bishop the king escapes to h8: the pawn stays.
    TSearchFixture g;
    TChessboard& free = g.SetRoot("5K2/3p3k/6pp/8/5p2/4p3/8/3R4 w - - 0 1", 9, 1);
    EXPECT_NE(FindSweepingRookTarget(free), -Sq("d7"));
}

TEST(CanBlackAttackSquareAfterMove, ABlackMoveThatBearsOnTheSquare) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("1r5k/8/8/8/8/8/8/K5R1 w - - 0 1", 9, 1);
    TChessboard& node = f.Play(root, "g1g2");
    EXPECT_TRUE(CanBlackAttackSquareAfterMove(node, Sq("d4"))); // Rb4 or Rd8
    EXPECT_FALSE(CanBlackAttackSquareAfterMove(node, 64));

    TChessboard& bare = f.SetRoot("7k/8/8/8/8/8/8/K5R1 w - - 0 1", 9, 1);
    TChessboard& kingOnly = f.Play(bare, "g1g2");
    EXPECT_FALSE(CanBlackAttackSquareAfterMove(kingOnly, Sq("d4"))); // the king is too far
    EXPECT_TRUE(CanBlackAttackSquareAfterMove(kingOnly, Sq("h6")));  // Kh7 bears on h6
}

} // namespace

}  // namespace search_ordering_general_general_scorer_entry_test
