// The general scorer's stage of rules by capture, piece and line, and the
// board tests that serve only it.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/ordering/general/general_scorer.h"
#include "search/ordering/general/general_scorer_capture_rules.h"
#include "search/ordering/general/general_scorer_stages.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_general_general_scorer_capture_rules_test {

namespace {

TEST(IsBlackPieceShutIn, BishopsOnTheEdge) {
    struct Case {
        const char* pieces;
        const char* square;
        int expected;
    } cases[] = {
        {"Kc1 bh1 Pg2 rh8 ka8", "h1", 1},
        {"Kc1 bh1 Pg2 pe2 rh8 ka8", "h1", 2},         // a black pawn on e2, towards the white king
        {"Kc1 bh1 Pg2 ka8", "h1", 0},                 // Black has no rook or queen
        {"Kc1 bh1 rh8 ka8", "h1", 0},                 // g2 is free
        {"Kh1 be1 Pd2 Pf2 pb2 qa8 kb8", "e1", 1},     // the black pawn is on the far side
        {"Ka1 be1 Pd2 Pf2 pb2 qa8 kb8", "e1", 2},     // and here towards the white king
        {"Kc2 be1 Pd2 Pf2 pb2 qa8 kh8", "e1", 1},     // the white king is off the first rank
        {"Kc1 ba5 Pb4 pb6 rh8 kh7", "a5", 1},         // pawns of either colour
        {"Kc1 ba5 Pb4 rh8 kh7", "a5", 0},
        {"Kc1 bd4 Pc3 Pe3 pc5 pe5 rh8 kh7", "d4", 0}, // not on the edge
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(IsBlackPieceShutIn(b, Sq(c.square)), c.expected) << c.pieces;
    }
}

TEST(IsBlackPieceShutIn, RooksAmongTheirOwnMen) {
    struct Case {
        const char* pieces;
        int expected;
    } cases[] = {
        // h7 cannot push, the bishop on g8 is hemmed in by pawns, the king and
        // the bishop still guard g8 and h7 without the rook.
        {"Ka1 kf8 bg8 rh8 pf7 ph7 Ph6", 1},
        {"Ka1 kf8 bg8 rh8 pf7 ph7", 0},        // h7 can push
        {"Ka1 kf8 bg8 rh8 pf7 ph7 Ph6 Bg6", 0}, // h7 can take on g6
        {"Ka1 ka8 bg8 rh8 pf7 ph7 Ph6", 0},    // nothing guards g8 once the rook is gone
        {"Ka1 kf8 bg8 rh8 ph7 Ph6", 0},        // f7 is free: the bishop is not hemmed in
        {"Ka1 kf8 Bg8 rh8 ph7 Ph6", 0},        // a white neighbour
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        const TChessboard before = b;
        EXPECT_EQ(IsBlackPieceShutIn(b, Sq("h8")), c.expected) << c.pieces;
        EXPECT_EQ(b.m_aBoard[Sq("h8")], before.m_aBoard[Sq("h8")]);
    }
    // The rook on a6 stands right in front of the a7 pawn: that pawn is stuck
    // (the rook itself blocks it), the bishop on b6 hems in by pawns, and each
    // neighbour is still guarded by Black once the rook is gone.
    TChessboard front = BoardWithPieces("Kh1 kh8 ra6 pa7 pa5 Pa4 bb6 pc5 pc7");
    EXPECT_EQ(IsBlackPieceShutIn(front, Sq("a6")), 1);
    EXPECT_EQ(front.m_aBoard[Sq("a6")], BR);
    TChessboard knight = BoardWithPieces("Ka1 kf8 nh8 pg8 ph7 Ph6");
    EXPECT_EQ(IsBlackPieceShutIn(knight, Sq("h8")), 0);
    EXPECT_EQ(IsBlackPieceShutIn(knight, Sq("e4")), 0);
    EXPECT_EQ(IsBlackPieceShutIn(knight, 64), 0);
}

TEST(IsEdgeSquareOnlyKnightGuarded, KnightsAndTheKingOnly) {
    struct Case {
        const char* pieces;
        const char* square;
        bool expected;
    } cases[] = {
        {"Kh1 Ba4 nb2 kh8", "a4", true},
        {"Kh1 Ba4 nb2 ra8 kh8", "a4", false},  // a rook guards it too
        {"Kh1 Ba4 nb2 kb5", "a4", false},      // the king next to it, White does not guard it
        {"Kh1 Ra1 Ba4 nb2 kb5", "a4", true},   // White guards it
        {"Kh1 Ba4 kb5", "a4", false},          // the king alone
        {"Kh1 Ba4 kh8", "a4", false},          // nobody
        {"Kh1 Bc4 nb2 kh8", "c4", false},      // not on the edge
    };
    for (const Case& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(IsEdgeSquareOnlyKnightGuarded(b, Sq(c.square)), c.expected) << c.pieces;
    }
}

TEST(IsLineOpenToBlackSlider, TheSliderBeyondTheSquare) {
    struct Case {
        const char* pieces;
        const char* move;
        const char* square;
        bool expected;
    } cases[] = {
        {"Ka1 Re1 ne5 re8 kh8", "e1e4", "e5", true},
        {"Ka1 Re1 ne5 qe8 kh8", "e1e4", "e5", true},
        {"Ka1 Re1 ne5 be8 kh8", "e1e4", "e5", false},  // a bishop on a file
        {"Ka1 Re1 ne5 Re7 re8 kh8", "e1e4", "e5", false}, // a white man first
        {"Ka1 Re1 ne5 kh8", "e1e4", "e5", false},     // nothing beyond
        {"Ka1 Re1 Pe4 ne5 re8 kh8", "e1e3", "e5", false}, // e4 is not empty
        {"Ka1 Re1 ne5 re8 kh8", "e1e5", "e5", false},  // the move goes to the square
        {"Ka1 Rd1 ne5 re8 kh8", "d1d3", "e5", false},  // not on one line
        {"Kh1 Bb2 nd4 bg7 ka8", "b2c3", "d4", true},   // a diagonal
        {"Kh1 Bb2 nd4 rg7 ka8", "b2c3", "d4", false},  // a rook on a diagonal
    };
    for (const Case& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(IsLineOpenToBlackSlider(b, MoveFromUci(c.move), Sq(c.square)), c.expected)
            << c.pieces << " " << c.move;
    }
}

// One move of a position (White to move) ready for the stage: the child
// played, the noted values filled in, the piece counts and the first black
// pawn taken from the board.
struct StageRun {
    StageRun(const char* fen, const char* uci, int score, int sub = 1) {
        node = &f.SetRoot(fen, 5);
        m.move = MoveFromUci(uci);
        m.chMover = node->m_aBoard[m.move.from];
        m.chCaptured = node->m_aBoard[m.move.to];
        m.nMoverValue = ScorerMoverValue(m.chMover);
        m.nCaptureValue = ScorerCaptureValue(*node, m.chCaptured);
        m.pChild = &f.Play(*node, uci);
        m.nScore = int16_t(score);
        m.nSub = int16_t(sub);
        const uint8_t* n = node->m_aPieceCounts;
        facts.nWhitePieces = uint8_t(n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN]);
        facts.nBlackPieces = uint8_t(n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN]);
        for (int s = 0; s < 64; ++s)
            if ((node->m_aBoard[s] & ~BLOCKED_PAWN_MARK) == BP) {
                g.chFirstBlackPawn = uint8_t(s);
                g.chFirstBlackPawnRank = uint8_t(RankOf(s));
                break;
            }
    }
    int Run() {
        uint8_t byte3 = 77;
        EXPECT_EQ(ApplyCapturePieceLineRules(*node, facts, g, m, byte3), TScoreOutcome::Continue);
        EXPECT_EQ(byte3, 77);
        return m.nScore;
    }

    TSearchFixture f;
    TChessboard* node = nullptr;
    WhiteMoveSortFacts facts;
    TGeneralScorerFacts g;
    TGeneralScoredMove m;
};

TEST(ApplyCapturePieceLineRules, CapturesByValueAndTheUnblockRule) {
    const char* pawn = "4k3/8/8/4p3/8/8/8/K3R3 w - - 0 1";
    const char* knight = "4k3/8/8/4n3/8/8/8/K3R3 w - - 0 1";
    struct Case {
        const char* fen;
        bool unblock, relaxed, mateSoon;
        int sub, expected;
    } cases[] = {
        // A pawn taken with check costs one point; the unblock rule is skipped.
        {pawn, true, false, false, 1, 9},
        {pawn, true, false, false, 0, 10}, // no base value left: nothing
        // The lone knight: 10 - 2, a quarter of it since Black has no pawn.
        {knight, false, false, false, 1, 2},
        // Under SH_DONTLETFIGUREUNBLOCK a checking capture of a piece that
        // could get away comes first, unless relaxed or mating soon.
        {knight, true, false, false, 1, 1},
        {knight, true, false, false, 0, 1},
        {knight, true, true, false, 1, 2},
        {knight, true, false, true, 1, 2},
    };
    for (const Case& c : cases) {
        StageRun r(c.fen, "e1e5", 10, c.sub);
        if (c.unblock) r.node->m_nHeuristics |= SH_DONTLETFIGUREUNBLOCK;
        r.f.data->m_bUnblockRelaxed = c.relaxed;
        r.m.t.bMateSoon = c.mateSoon;
        EXPECT_EQ(r.Run(), c.expected) << c.fen << " " << c.unblock << c.relaxed << c.mateSoon << c.sub;
    }
}

TEST(ApplyCapturePieceLineRules, PiecesBesideTheBlackKing) {
    struct Case {
        const char* fen;
        const char* move;
        int expected;
    } cases[] = {
        // The rook beside the king, alone near it: (30 - 3) / 3.
        {"8/8/2k5/2r5/8/8/7p/K1R5 w - - 0 1", "c1c5", 9},
        // A second black man near the king: 30 - 3 only.
        {"8/3n4/2k5/2r5/8/8/7p/K1R5 w - - 0 1", "c1c5", 27},
        // The rook is Black's last piece and Black has no pawn: a quarter more.
        {"8/8/2k5/2r5/8/8/8/K1R5 w - - 0 1", "c1c5", 2},
        // A pawn taking it on the sixth rank with the file ahead free: halved.
        {"8/8/3r4/2k1P3/8/8/7p/K7 w - - 0 1", "e5d6", 4},
        {"1n6/8/3r4/2k1P3/8/8/7p/K7 w - - 0 1", "e5d6", 9}, // the knight guards d7
    };
    for (const Case& c : cases) {
        StageRun r(c.fen, c.move, 30);
        EXPECT_EQ(r.Run(), c.expected) << c.fen;
    }
}

TEST(ApplyCapturePieceLineRules, ShutInPiecesAreNotHurried) {
    struct Case {
        const char* fen;
        int expected;
    } cases[] = {
        {"k6r/8/8/7R/8/8/4p1P1/2K4b w - - 0 1", 11}, // shut in for good: one more
        {"k6r/8/8/7R/8/8/6P1/2K4b w - - 0 1", 10},   // shut in: unchanged
        {"k7/8/8/7R/8/8/4p1P1/2K4b w - - 0 1", 8},   // no black rook: not shut in, and it could take g2
    };
    for (const Case& c : cases) {
        StageRun r(c.fen, "h5h1", 10);
        EXPECT_EQ(r.Run(), c.expected) << c.fen;
    }
}

TEST(ApplyCapturePieceLineRules, LossOfMaterial) {
    // The white queen on d5 is lost to the pawn on c6 whatever the knight does.
    const char* hanging = "k7/8/2p5/3Q4/8/8/8/K5N1 w - - 0 1";
    struct Case {
        const char* fen;
        const char* move;
        bool quarter, loses, marked;
        int score, whitePieces, zoneAfter, expected;
    } cases[] = {
        {hanging, "g1f3", true, true, false, 10, 2, 0x7FFF, (10 + 5 * 3) / 4},
        {hanging, "g1f3", true, false, false, 10, 2, 0x7FFF, 2},
        {hanging, "g1f3", false, true, false, 10, 2, 0x7FFF, 10 + 4 * 9},
        {hanging, "g1f3", false, true, false, 10, 2, 0, 2 * (10 + 4 * 9)}, // the king zone fell by 10
        {hanging, "g1f3", false, true, false, 1, 2, 0x7FFF, 1 + 4 * 9},     // few white pieces
        {hanging, "g1f3", false, true, false, 1, 4, 0x7FFF, 1},
        {hanging, "g1f3", false, false, false, 10, 2, 0x7FFF, 10},
        // Taking a queen pays for the loss.
        {"k7/8/2p5/3Q4/8/5q2/8/K5N1 w - - 0 1", "g1f3", false, true, false, 10, 2, 0x7FFF, 10},
        // A marked move to an edge square only a knight guards.
        {"k7/8/2p5/3Q2n1/8/8/8/K5N1 w - - 0 1", "g1h3", false, true, true, 10, 2, 0x7FFF, 10},
        {"k7/8/2p5/3Q2n1/8/8/8/K5N1 w - - 0 1", "g1h3", false, true, false, 10, 2, 0x7FFF, 46},
    };
    for (const Case& c : cases) {
        StageRun r(c.fen, c.move, c.score, 0);
        r.m.t.bQuarterScore = c.quarter;
        r.m.t.bLosesMaterial = c.loses;
        r.m.bMarked = c.marked;
        r.facts.nWhitePieces = uint8_t(c.whitePieces);
        r.m.t.nZoneAfter = int16_t(c.zoneAfter);
        r.g.nKingZoneAttack = 10;
        EXPECT_EQ(r.Run(), c.expected) << c.fen << " " << c.move << " " << c.score;
    }
}

TEST(ApplyCapturePieceLineRules, PromotionKeyFigureAndGrowth) {
    {
        // A queen promotion Black cannot take, with check: a third, and no more.
        StageRun r("k7/2P5/8/8/8/8/8/K7 w - - 0 1", "c7c8q", 24);
        EXPECT_EQ(r.Run(), 8);
        StageRun s("k7/2P5/8/8/8/8/8/K7 w - - 0 1", "c7c8q", 21);
        EXPECT_EQ(s.Run(), 7);
    }
    {
        // The key figure, not attacked, on a fixed move: 4 + 18.
        StageRun r("k7/8/8/8/8/8/8/K5N1 w - - 0 1", "g1f3", 10);
        r.facts.chKeyFigureSquare = uint8_t(Sq("g1"));
        r.m.t.bFixed = 1;
        EXPECT_EQ(r.Run(), 32);
    }
    {
        // Growth in check: 10 + 5 + 1; the king under the switched-on list one less.
        StageRun r("k7/8/8/8/8/8/8/K6r w - - 0 1", "a1a2", 10);
        r.m.t.bGrow = 1;
        EXPECT_EQ(r.Run(), 16);
        StageRun s("k7/8/8/8/8/8/8/K6r w - - 0 1", "a1a2", 10);
        s.m.t.bGrow = 1;
        s.facts.bUnblockSwitchedOn = true;
        EXPECT_EQ(s.Run(), 15);
        StageRun quiet("k6r/8/8/8/8/8/8/K7 w - - 0 1", "a1a2", 10);
        quiet.m.t.bGrow = 1;
        EXPECT_EQ(quiet.Run(), 10);
    }
}

TEST(ApplyCapturePieceLineRules, KeySquareRemoteKingAndMarkedCapture) {
    {
        // A pawn capture while the black king holds the key square: 6 less, not below 0.
        for (const auto& [score, expected] : {std::pair{10, 4}, std::pair{3, 0}}) {
            StageRun r("k7/8/8/8/8/2p5/1P6/K7 w - - 0 1", "b2c3", score, 0);
            r.node->m_nHeuristics |= SH_KEYSQUARE;
            r.f.data->m_chKeySquare = uint8_t(Sq("a8"));
            EXPECT_EQ(r.Run(), expected);
        }
    }
    {
        // Remote-king mode with no route square: the move that decides the route is halved.
        StageRun r("k7/8/8/8/8/8/8/K5N1 w - - 0 1", "g1f3", 10);
        r.facts.bRemoteKingMode = true;
        r.facts.chRouteMoveFrom = uint8_t(Sq("g1"));
        r.facts.chRouteMoveTo = uint8_t(Sq("f3"));
        EXPECT_EQ(r.Run(), 5);
        StageRun s("k7/8/8/8/8/8/8/K5N1 w - - 0 1", "g1e2", 10);
        s.facts.bRemoteKingMode = true;
        s.facts.chRouteMoveFrom = uint8_t(Sq("g1"));
        s.facts.chRouteMoveTo = uint8_t(Sq("f3"));
        EXPECT_EQ(s.Run(), 10);
    }
    {
        // Black has just taken White's marked piece on e5: a move that opens
        // no line from there to a black slider waits 16.
        for (const auto& [move, expected] : {std::pair{"e1e4", 10}, std::pair{"a1b1", 26}}) {
            StageRun r("4r2k/8/8/4n3/8/8/8/K3R3 w - - 0 1", move, 10);
            r.node->m_LastMove = MakeMove4(Sq("d7"), Sq("e5"));
            r.g.bLastMoveTookMarked = true;
            EXPECT_EQ(r.Run(), expected) << move;
        }
    }
}

// Lists black figures under SH_DONTLETFIGUREUNBLOCK on the node and its child.
void ListFigures(StageRun& r, std::initializer_list<const char*> squares) {
    int k = 0;
    for (TChessboard* b : {r.node, r.m.pChild}) {
        b->m_nHeuristics |= SH_DONTLETFIGUREUNBLOCK;
        std::fill(b->m_aFigureSquares, b->m_aFigureSquares + 8, uint8_t(0xFF));
        k = 0;
        for (const char* s : squares)
            b->m_aFigureSquares[k++] = uint8_t(Sq(s));
    }
    r.f.data->m_nUnblockFigures = uint8_t(k);
}

TEST(ApplyCapturePieceLineRules, ListedFigures) {
    {
        // The white queen takes the checking bishop, a listed figure still on
        // its square from the root. When Black's officers are the listed
        // figures and one spare rook beside the king, nothing changes; else
        // the capture in check comes forward to 2, also when the figures are
        // all there is.
        for (const auto& [fen, expected] : {std::pair{"6r1/7k/8/8/8/2b5/8/K1Q5 w - - 0 1", 10},
                                            std::pair{"8/7k/8/8/8/2b5/8/K1Q5 w - - 0 1", 2},
                                            std::pair{"6n1/7k/8/8/8/2b5/8/K1Q5 w - - 0 1", 2}}) {
            StageRun r(fen, "c1c3", 10, 0);
            ListFigures(r, {"c3"});
            EXPECT_EQ(r.Run(), expected) << fen;
        }
    }
    {
        // Remote-king mode: a knight check under a black pawn next to a listed
        // figure (the bishop on g8) comes forward by a quarter.
        const char* fen = "4k1b1/5p2/8/8/6N1/8/8/K7 w - - 0 1";
        StageRun r(fen, "g4f6", 20);
        r.facts.bRemoteKingMode = true;
        ListFigures(r, {"g8"});
        EXPECT_EQ(r.Run(), 15);
        StageRun unlisted(fen, "g4f6", 20);
        unlisted.facts.bRemoteKingMode = true;
        ListFigures(unlisted, {"a8"});
        EXPECT_EQ(unlisted.Run(), 20);
    }
}

} // namespace

}  // namespace search_ordering_general_general_scorer_capture_rules_test
