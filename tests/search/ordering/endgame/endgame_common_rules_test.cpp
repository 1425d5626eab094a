// The common rules of the endgame pass and the rules of rook and queen moves,
// with the board tests they ask: the black king's way off the edge, a white
// pawn that promotes below a square, Black winning a white man, and the knight
// hunt's facts.
#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

#include "chess/board/heuristic_bits.h"
#include "chess/movegen/make_move.h"
#include "search/ordering/endgame/endgame_common_rules.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/ordering/general/general_scorer_entry.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_ordering_endgame_endgame_common_rules_test {

namespace {

using Setup = void (*)(TChessboard& node, TEndgamePathFacts& e, TEndgamePassFacts& p,
                       WhiteMoveSortFacts& facts, TEndgameMoveScore& m);

struct RuleCase {
    const char* what;
    const char* fen;
    const char* move;
    Setup setup;
    int coarse, fine;
    uint32_t heuristics = 0;
    uint16_t plies = 19;
};

// Runs the common rules on one move. The approach of rook and queen moves is
// off unless the case switches it on (nPawnCatchMode 0), so that each case
// shows its own rule.
TEndgameMoveScore RunCommonRules(const RuleCase& c, TEndgamePassFacts& p) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot(c.fen, c.plies, 2, c.heuristics);
    const TMove move = MoveFromUci(c.move);
    TEndgameMoveScore m;
    m.move = move;
    m.chMovingPiece = node.m_aBoard[move.from];
    TEndgamePathFacts e;
    WhiteMoveSortFacts facts;
    facts.nPawnCatchMode = 1;
    CollectKnightHuntFacts(node, p);
    TChessboard& child = f.Play(node, c.move);
    m.pChild = &child;
    if (c.setup) c.setup(node, e, p, facts, m);
    ApplyEndgameCommonRules(node, facts, e, p, m);
    return m;
}

void CheckCases(const RuleCase* cases, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        TEndgamePassFacts p;
        const TEndgameMoveScore m = RunCommonRules(cases[i], p);
        EXPECT_EQ(m.nCoarseScore, cases[i].coarse) << cases[i].what;
        EXPECT_EQ(m.nFineScore, cases[i].fine) << cases[i].what;
    }
}

// A black-to-move node: the position after White's `move` from the FEN.
TChessboard& BlackToMove(TSearchFixture& f, const char* fen, const char* move, uint16_t plies = 9) {
    return f.Play(f.SetRoot(fen, plies), move);
}

TEST(EndgameCommonRules, BlackKingWayOffTheEdge) {
    struct Case {
        const char* what;
        const char* pieces;
        bool leaves, reachesCentre;
    } cases[] = {
        {"corner king, b7 free", "Ke1 ka8", true, false},
        {"rook holds the b-file", "Ke1 Rb1 ka8", false, false},
        {"a black man on b7 still counts", "Ke1 ka8 pb7", true, false},
        {"king on b7 sees c6", "Ke1 kb7", true, true},
        {"queen on c1 holds the c-file, the b-file is inside but not central", "Ke1 Qc1 kb7", true, false},
        {"king on a5, rook on b-file", "Kh1 Rb1 ka5", false, false},
    };
    for (const Case& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(BlackKingCanLeaveEdge(b), c.leaves) << c.what;
        EXPECT_EQ(BlackKingCanReachCentre(b), c.reachesCentre) << c.what;
    }
}

TEST(EndgameCommonRules, UnstoppablePawnBelow) {
    struct Case {
        const char* what;
        const char* pieces;
        const char* square;
        bool expected;
    } cases[] = {
        {"pawn b6 runs, king far", "Ka1 Pb6 kh8", "b8", true},
        {"rook in front of the pawn", "Ka1 Pb6 Rb7 kh8", "b8", false},
        {"black king in the pawn's square", "Ka1 Pb6 kc8", "b8", false},
        {"a black man first", "Ka1 Pb5 bb6 kh8", "b8", false},
        {"empty file", "Ka1 Pb6 kh8", "c8", false},
        {"only the first rank holds a man", "Kc1 kh8", "c5", false},
    };
    for (const Case& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        const int s = Sq(c.square);
        EXPECT_EQ(IsUnstoppablePawnBelow(b, FileOf(s), RankOf(s)), c.expected) << c.what;
    }
}

TEST(EndgameCommonRules, BlackWinsWhitePiece) {
    struct Case {
        const char* what;
        const char* fen;
        const char* whiteMove;
        const char* square;
        int plies;
        bool expected;
    } cases[] = {
        {"king takes an unguarded rook", "8/8/8/8/8/2k5/1R5P/7K w - - 0 1", "h2h3", "b2", 1, true},
        {"the white king guards it", "8/8/8/8/8/2k5/1R5P/2K5 w - - 0 1", "h2h3", "b2", 1, false},
        {"a knight on c3 misses a1", "7k/8/8/8/8/2n5/7P/R6K w - - 0 1", "h2h3", "a1", 1, false},
        {"a knight on b3 takes it", "7k/8/8/8/8/1n6/7P/R6K w - - 0 1", "h2h3", "a1", 1, true},
        // In check only the king's own capture counts.
        {"in check, the knight does not count", "7k/8/8/8/8/1n6/7P/R5QK w - - 0 1", "g1g8", "a1", 1, false},
        // The knight forks king and rook: whatever White does, the rook falls.
        {"fork", "7k/8/8/8/3n4/8/7P/R3K3 w - - 0 1", "h2h3", "a1", 3, true},
        // The knight can attack the rook, but the rook steps away in time
        // (the bishop bars its checks on the eighth rank): the piece is
        // followed to its new square, while a1 stays attacked.
        {"rook escapes", "6bk/8/8/8/3n4/8/7P/R6K w - - 0 1", "h2h3", "a1", 3, false},
        // Black takes at once within the three plies.
        {"at once with three plies", "8/8/8/8/8/2k5/1R5P/7K w - - 0 1", "h2h3", "b2", 3, true},
        // The king walks next to an unguarded pawn that cannot run away.
        {"king wins the pawn", "8/8/5k2/3P4/8/8/8/K7 w - - 0 1", "a1a2", "d5", 3, true},
        {"king too far", "8/8/6k1/3P4/8/8/8/K7 w - - 0 1", "a1a2", "d5", 3, false},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = BlackToMove(f, c.fen, c.whiteMove);
        const TChessboard before = node;
        EXPECT_EQ(CanBlackWinWhitePiece(node, Sq(c.square), c.plies), c.expected) << c.what;
        EXPECT_EQ(0, memcmp(before.m_aBoard, node.m_aBoard, 64)) << c.what;
    }
}

// A record off the node stack cannot play moves: only an at-once capture counts.
TEST(EndgameCommonRules, BlackWinsWhitePieceOffTheStack) {
    TChessboard loose = BoardWithPieces("Kh1 Rb2 kc3");
    EXPECT_TRUE(CanBlackWinWhitePiece(loose, Sq("b2"), 3));
    TChessboard guarded = BoardWithPieces("Kc1 Rb2 kc3");
    EXPECT_FALSE(CanBlackWinWhitePiece(guarded, Sq("b2"), 3));
}

TEST(EndgameCommonRules, KnightHuntFacts) {
    struct Case {
        const char* what;
        const char* fen;
        int knight;
        bool defended;
        const char* approach; // "" none
    } cases[] = {
        // Knight c4, king f8: two lines beyond are the a-file and the second rank.
        {"rook on that file", "5k2/R7/8/8/2n5/8/8/6K1 w - - 0 1", Sq("c4"), false, "a2"},
        {"rook on that rank", "5k2/8/8/8/2n5/8/6R1/6K1 w - - 0 1", Sq("c4"), false, "a2"},
        {"rook two files off the knight", "5k2/8/4R3/8/2n5/8/8/6K1 w - - 0 1", Sq("c4"), false, "e2"},
        {"else the file beyond", "5k2/8/7R/8/2n5/8/8/6K1 w - - 0 1", Sq("c4"), false, "a6"},
        {"file beyond off the board", "2k5/8/7R/8/n7/8/8/6K1 w - - 0 1", Sq("a4"), false, "h2"},
        {"both off the board", "8/8/7R/8/2k5/8/n7/6K1 w - - 0 1", Sq("a2"), false, ""},
        {"king on the knight's file keeps it", "2k5/8/8/8/2n5/8/8/2R3K1 w - - 0 1", Sq("c4"), false, "c2"},
        {"no rook", "5k2/8/8/8/2n5/8/8/Q5K1 w - - 0 1", Sq("c4"), false, ""},
        {"defended knight", "5k2/8/8/1p6/2n5/8/8/R5K1 w - - 0 1", Sq("c4"), true, "a2"},
        {"first knight from a1", "5k2/8/8/8/2n5/8/4n3/R5K1 w - - 0 1", Sq("e2"), false, "c1"},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(c.fen, 9, 2, SH_CAPTUREKNIGHT);
        TEndgamePassFacts p;
        CollectKnightHuntFacts(node, p);
        EXPECT_EQ(p.chHuntedKnight, c.knight) << c.what;
        EXPECT_EQ(p.bHuntedKnightDefended, c.defended) << c.what;
        EXPECT_EQ(p.chRookApproachSquare, *c.approach ? Sq(c.approach) : 0xFF) << c.what;
    }
    // Without the heuristic, or while the search data blocks the hunt, nothing is found.
    TSearchFixture f;
    TChessboard& node = f.SetRoot("5k2/R7/8/8/2n5/8/8/6K1 w - - 0 1", 9);
    TEndgamePassFacts p;
    CollectKnightHuntFacts(node, p);
    EXPECT_EQ(p.chHuntedKnight, -1);
    node.m_nHeuristics = SH_CAPTUREKNIGHT;
    f.data->m_bCaptureKnightGate = 1;
    CollectKnightHuntFacts(node, p);
    EXPECT_EQ(p.chHuntedKnight, -1);
    EXPECT_EQ(p.chRookApproachSquare, 0xFF);
}

void LoneQueenPawns(TChessboard&, TEndgamePathFacts&, TEndgamePassFacts& p, WhiteMoveSortFacts&,
                    TEndgameMoveScore&) {
    p.bLoneQueenRules = true;
    p.listLooseBlackPawns.Clear();
    p.listLooseBlackPawns.Add(uint8_t(Sq("d5")));
    p.listLooseBlackPawns.Add(uint8_t(Sq("a5")));
}

TEST(EndgameCommonRules, LoosePawnRule) {
    const RuleCase cases[] = {
        {"queen reaches the rim pawn", "7k/8/8/p2p4/8/8/8/3Q3K w - - 0 1", "d1d2", LoneQueenPawns, -2, -2},
        {"queen attacks the inside pawn", "7k/8/8/p2p4/8/8/8/3Q3K w - - 0 1", "h1g1", LoneQueenPawns, -1, -1},
        {"a listed pawn can be taken already", "7k/8/8/p2p4/8/8/8/3Q3K w - - 0 1", "d1d2",
         [](TChessboard& n, TEndgamePathFacts& e, TEndgamePassFacts& p, WhiteMoveSortFacts& f,
            TEndgameMoveScore& m) {
             LoneQueenPawns(n, e, p, f, m);
             p.bLooseBlackPawnTaken = true;
         },
         0, 0},
        {"lone-queen rules off", "7k/8/8/p2p4/8/8/8/3Q3K w - - 0 1", "d1d2",
         [](TChessboard& n, TEndgamePathFacts& e, TEndgamePassFacts& p, WhiteMoveSortFacts& f,
            TEndgameMoveScore& m) {
             LoneQueenPawns(n, e, p, f, m);
             p.bLoneQueenRules = false;
         },
         0, 0},
        {"empty list", "7k/8/8/p2p4/8/8/8/3Q3K w - - 0 1", "d1d2",
         [](TChessboard& n, TEndgamePathFacts& e, TEndgamePassFacts& p, WhiteMoveSortFacts& f,
            TEndgameMoveScore& m) {
             LoneQueenPawns(n, e, p, f, m);
             p.listLooseBlackPawns.Clear();
         },
         0, 0},
    };
    CheckCases(cases, std::size(cases));
}

// The lone black piece on `guard`, away from its king.
template <bool WhiteAttacked>
void GuardOn(TChessboard& node, TEndgamePathFacts&, TEndgamePassFacts& p, WhiteMoveSortFacts&,
             TEndgameMoveScore&) {
    int s = -1;
    for (int i = 0; i < 64 && s < 0; ++i)
        if (node.m_aBoard[i] == BN) s = i;
    p.bGuardSquareRule = true;
    p.chGuardSquare = uint8_t(s);
    p.chGuardSquareFile = int8_t(FileOf(s));
    p.chGuardSquareRank = int8_t(RankOf(s));
    p.nGuardSquareDistance = uint8_t(KingDistance(s, node.BlackKingSquare()));
    p.bGuardSquareWhiteAttacked = WhiteAttacked;
    p.chGuardSquarePiece = BN;
}

// With a check the piece is looked at with the king lifted (a skewer or a
// fork); without one only a pin of a piece three or more steps from its king
// counts, and a plain attack on it does not.
TEST(EndgameCommonRules, GuardSquareRule) {
    const RuleCase cases[] = {
        {"check skewers the knight", "8/8/8/3k3n/8/8/8/Q1K5 w - - 0 1", "a1a5", GuardOn<false>, -7, 0},
        {"already attacked before", "8/8/8/3k3n/8/8/8/Q1K5 w - - 0 1", "a1a5", GuardOn<true>, -1, 0},
        {"check that misses the knight", "8/8/8/3k3n/8/8/8/Q1K5 w - - 0 1", "a1a2", GuardOn<false>, 0, 0},
        {"check from a1 that misses the knight", "8/8/8/4k2n/8/8/Q7/2K5 w - - 0 1", "a2a1", GuardOn<false>, 0,
         0},
        {"check from a1 skewers the knight", "8/6n1/8/4k3/8/8/Q7/2K5 w - - 0 1", "a2a1", GuardOn<false>, -7,
         0},
        {"quiet pin, king three away", "8/8/8/2k2n2/8/8/7Q/K7 w - - 0 1", "h2h5", GuardOn<false>, -7, 0},
        {"quiet pin, king two away", "8/8/8/3k1n2/8/8/7Q/K7 w - - 0 1", "h2h5", GuardOn<false>, 0, 0},
        {"quiet attack without a pin", "8/2k5/8/5n2/8/8/8/K6Q w - - 0 1", "h1h5", GuardOn<false>, 0, 0},
        {"a move that may lose its piece", "8/8/8/3k3n/8/8/8/Q1K5 w - - 0 1", "a1a5",
         [](TChessboard& n, TEndgamePathFacts& e, TEndgamePassFacts& p, WhiteMoveSortFacts& f,
            TEndgameMoveScore& m) {
             GuardOn<false>(n, e, p, f, m);
             m.nLoss = 9;
         },
         0, 0},
    };
    CheckCases(cases, std::size(cases));
}

TEST(EndgameCommonRules, RootProbeAndTwoKnights) {
    const RuleCase cases[] = {
        {"root probe's move", "k7/8/8/8/8/8/8/K4NN1 w - - 0 1", "f1e3",
         [](TChessboard&, TEndgamePathFacts& e, TEndgamePassFacts&, WhiteMoveSortFacts&, TEndgameMoveScore&) {
             e.bRootProbeMove = true;
             e.mvRootProbe = MoveFromUci("f1e3");
         },
         -7, 0},
        {"another move", "k7/8/8/8/8/8/8/K4NN1 w - - 0 1", "f1d2",
         [](TChessboard&, TEndgamePathFacts& e, TEndgamePassFacts&, WhiteMoveSortFacts&, TEndgameMoveScore&) {
             e.bRootProbeMove = true;
             e.mvRootProbe = MoveFromUci("f1e3");
         },
         0, 0},
        {"edge king held", "k7/8/1K6/8/8/8/8/5NN1 w - - 0 1", "f1e3",
         [](TChessboard&, TEndgamePathFacts& e, TEndgamePassFacts&, WhiteMoveSortFacts&, TEndgameMoveScore&) {
             e.bTwoKnightsMode = true;
             e.nEdgeBand = 0;
         },
         -2, 0},
        {"edge king leaves", "k7/8/8/8/8/8/8/4KNN1 w - - 0 1", "f1e3",
         [](TChessboard&, TEndgamePathFacts& e, TEndgamePassFacts&, WhiteMoveSortFacts&, TEndgameMoveScore&) {
             e.bTwoKnightsMode = true;
             e.nEdgeBand = 0;
         },
         2, 0},
        {"band 1, centre free", "8/1k6/8/8/8/8/8/4KNN1 w - - 0 1", "f1e3",
         [](TChessboard&, TEndgamePathFacts& e, TEndgamePassFacts&, WhiteMoveSortFacts&, TEndgameMoveScore&) {
             e.bTwoKnightsMode = true;
             e.nEdgeBand = 1;
         },
         2, 0},
        {"band 2 does nothing", "8/8/2k5/8/8/8/8/4KNN1 w - - 0 1", "f1e3",
         [](TChessboard&, TEndgamePathFacts& e, TEndgamePassFacts&, WhiteMoveSortFacts&, TEndgameMoveScore&) {
             e.bTwoKnightsMode = true;
             e.nEdgeBand = 2;
         },
         0, 0},
    };
    CheckCases(cases, std::size(cases));
}

void RookChecker(TChessboard& node, TEndgamePathFacts&, TEndgamePassFacts& p, WhiteMoveSortFacts&,
                 TEndgameMoveScore&) {
    const int s = node.m_chWhiteCheck;
    p.chWhiteCheckerCode = node.m_aBoard[s];
    p.chWhiteCheckerFile = uint8_t(FileOf(s));
    p.chWhiteCheckerRank = uint8_t(RankOf(s));
}

TEST(EndgameCommonRules, TakingTheChecker) {
    const RuleCase cases[] = {
        // The bishop guards h4: the king cannot take back.
        {"free rook", "7R/8/8/8/6kr/8/5B2/7K w - - 0 1", "h8h4", RookChecker, -5, 0},
        {"free queen", "7R/8/8/8/6kq/8/5B2/7K w - - 0 1", "h8h4", RookChecker, -9, 0},
        // The king takes back: the edge distances weigh the exchange (h4: 0, g4: 1).
        {"rook taken back", "7R/8/8/8/6kr/8/8/7K w - - 0 1", "h8h4", RookChecker, 0, -1},
        {"queen taken back", "7Q/8/8/8/6kr/8/8/7K w - - 0 1", "h8h4", RookChecker, -1, -1},
        {"checker away from the king", "7R/8/8/8/5k1r/8/8/7K w - - 0 1", "h8h4", RookChecker, 0, 0},
        // The king itself takes: no rook or queen rule.
        {"king takes", "8/8/8/8/8/5k2/7r/Q6K w - - 0 1", "h1h2", RookChecker, 0, 0},
    };
    CheckCases(cases, std::size(cases));
}

TEST(EndgameCommonRules, KnightHuntRule) {
    const RuleCase cases[] = {
        // Knight c4, king c8: the rook's target is c2.
        {"rook takes the knight", "2k5/8/8/8/2n5/8/8/2R3K1 w - - 0 1", "c1c4", nullptr, -3, 0,
         SH_CAPTUREKNIGHT},
        {"onto the target on the knight's file", "2k5/8/8/8/2n5/8/8/2R3K1 w - - 0 1", "c1c2", nullptr, -2, 0,
         SH_CAPTUREKNIGHT},
        {"along the knight's rank with check", "5k2/8/8/8/2n4R/8/8/6K1 w - - 0 1", "h4f4", nullptr, -2, 0,
         SH_CAPTUREKNIGHT},
        {"along the rank, no check", "5k2/R7/8/8/2n5/8/8/6K1 w - - 0 1", "a7a4", nullptr, -1, 0,
         SH_CAPTUREKNIGHT},
        {"onto the target alone", "5k2/R7/8/8/2n5/8/8/6K1 w - - 0 1", "a7a2", nullptr, -1, 0,
         SH_CAPTUREKNIGHT},
        {"line blocked", "5k2/R7/8/8/1Pn5/8/8/6K1 w - - 0 1", "a7a4", nullptr, 0, 0, SH_CAPTUREKNIGHT},
        {"defended knight", "5k2/R7/8/1p6/2n5/8/8/6K1 w - - 0 1", "a7a4", nullptr, 0, 0, SH_CAPTUREKNIGHT},
        {"no hunt", "5k2/R7/8/8/2n5/8/8/6K1 w - - 0 1", "a7a4", nullptr, 0, 0, 0},
    };
    CheckCases(cases, std::size(cases));
}

void ApproachOn(TChessboard&, TEndgamePathFacts& e, TEndgamePassFacts&, WhiteMoveSortFacts& facts,
                TEndgameMoveScore&) {
    facts.nPawnCatchMode = 0;
    e.chAdvancedBlackPawn = -1;
}
void ApproachWithBlackPawn(TChessboard& n, TEndgamePathFacts& e, TEndgamePassFacts& p,
                           WhiteMoveSortFacts& facts, TEndgameMoveScore& m) {
    ApproachOn(n, e, p, facts, m);
    e.chAdvancedBlackPawn = int8_t(Sq("a2"));
}

TEST(EndgameCommonRules, ApproachRule) {
    // Manhattan distances to e8: h1 10, h7 4, h8 3.
    const RuleCase cases[] = {
        {"rook, no black pawn: doubled", "4k3/8/8/8/8/8/8/K6R w - - 0 1", "h1h7", ApproachOn, 0, -10},
        {"rook, black pawn runs", "4k3/8/8/8/8/8/8/K6R w - - 0 1", "h1h7", ApproachWithBlackPawn, 0, -6},
        {"rook check, no flight: doubled", "4k3/8/4K3/8/8/8/8/7R w - - 0 1", "h1h8", ApproachWithBlackPawn, 0,
         -11},
        {"rook check with flights", "4k3/8/8/8/8/8/8/K6R w - - 0 1", "h1h8", ApproachWithBlackPawn, 0, -7},
        {"rook moves away: doubled the other way", "4k3/8/8/8/8/8/7R/K7 w - - 0 1", "h2h1", ApproachOn, 0, 2},
        {"queen is never doubled", "4k3/8/8/8/8/8/8/K6Q w - - 0 1", "h1h7", ApproachOn, 0, -6},
        {"promotion race", "4k3/8/8/8/8/8/8/K6R w - - 0 1", "h1h7",
         [](TChessboard& n, TEndgamePathFacts& e, TEndgamePassFacts& p, WhiteMoveSortFacts& f,
            TEndgameMoveScore& m) {
             ApproachOn(n, e, p, f, m);
             p.bPromotionRace = true;
         },
         0, 0},
        {"no-move table switch", "4k3/8/8/8/8/8/8/K6R w - - 0 1", "h1h7",
         [](TChessboard& n, TEndgamePathFacts& e, TEndgamePassFacts& p, WhiteMoveSortFacts& f,
            TEndgameMoveScore& m) {
             ApproachOn(n, e, p, f, m);
             f.bNoMoveTableSwitch = true;
         },
         0, 0},
        {"knight move", "4k3/8/8/8/8/8/8/K6N w - - 0 1", "h1g3", ApproachOn, 0, 0},
        {"king move", "4k3/8/8/8/8/8/8/K6R w - - 0 1", "a1b2", ApproachOn, 0, 0},
        // The hunt's line move takes the place of the approach.
        {"knight hunt's line move", "5k2/R7/8/8/2n5/8/8/6K1 w - - 0 1", "a7a4", ApproachOn, -1, 0,
         SH_CAPTUREKNIGHT},
    };
    CheckCases(cases, std::size(cases));
}

void RaceWithTarget(TChessboard&, TEndgamePathFacts&, TEndgamePassFacts& p, WhiteMoveSortFacts&,
                    TEndgameMoveScore&) {
    p.bPromotionRace = true;
    p.nTargetValue = 3;
}

TEST(EndgameCommonRules, PawnBehindRule) {
    const RuleCase cases[] = {
        {"three steps from the king", "4k3/8/8/8/8/8/8/K6R w - - 0 1", "h1h6", RaceWithTarget, 0, 0},
        {"two steps from the king", "4k3/8/7R/8/8/8/8/K7 w - - 0 1", "h6e6", RaceWithTarget, 0, 1},
        {"guarded by the king", "4k3/8/7R/3K4/8/8/8/8 w - - 0 1", "h6e6", RaceWithTarget, 0, 0},
        {"above a running pawn", "7k/R7/1P6/8/8/8/8/K7 w - - 0 1", "a7b7", RaceWithTarget, 0, 1},
        {"no target", "4k3/8/7R/8/8/8/8/K7 w - - 0 1", "h6e6",
         [](TChessboard& n, TEndgamePathFacts& e, TEndgamePassFacts& p, WhiteMoveSortFacts& f,
            TEndgameMoveScore& m) {
             RaceWithTarget(n, e, p, f, m);
             p.nTargetValue = 0;
         },
         0, 0},
    };
    CheckCases(cases, std::size(cases));
}

template <bool OtherPawnMoves>
void FreePawn(TChessboard& node, TEndgamePathFacts& e, TEndgamePassFacts& p, WhiteMoveSortFacts&,
              TEndgameMoveScore&) {
    node.m_nFlags112 |= F112_UNHEMMED_KING;
    for (int s = 63; s >= 0; --s)
        if (node.m_aBoard[s] == WP) {
            e.chFreeWhitePawn = uint8_t(s);
            break;
        }
    p.bOtherPawnMoves = OtherPawnMoves;
}

TEST(EndgameCommonRules, FreePawnInDanger) {
    struct Case {
        RuleCase rule;
        bool lostAlone;
    } cases[] = {
        {{"king wins the pawn", "8/8/5k2/3P4/8/8/8/K7 w - - 0 1", "a1a2", FreePawn<false>, 2, 0}, true},
        {{"another pawn can move", "8/8/5k2/3P4/8/8/7P/K7 w - - 0 1", "a1a2", FreePawn<true>, 1, 0}, false},
        {{"guarded by a pawn", "8/8/5k2/3P4/2P5/8/8/K7 w - - 0 1", "a1a2", FreePawn<false>, 0, 0}, false},
        {{"king too far", "8/8/6k1/3P4/8/8/8/K7 w - - 0 1", "a1a2", FreePawn<false>, 0, 0}, false},
        // With one ply to come only an at-once capture counts; the pawn that
        // moved is looked at on its new square.
        {{"pawn steps next to the king", "8/4k3/8/3P4/8/8/8/K7 w - - 0 1", "d5d6", FreePawn<false>, 2, 0, 0,
          3},
         true},
        {{"pawn steps away", "8/8/8/3P4/2k5/8/8/K7 w - - 0 1", "d5d6", FreePawn<false>, 0, 0, 0, 3}, false},
    };
    for (const Case& c : cases) {
        TEndgamePassFacts p;
        const TEndgameMoveScore m = RunCommonRules(c.rule, p);
        EXPECT_EQ(m.nCoarseScore, c.rule.coarse) << c.rule.what;
        EXPECT_EQ(m.nFineScore, c.rule.fine) << c.rule.what;
        EXPECT_EQ(m.bFreePawnLostAlone, c.lostAlone) << c.rule.what;
    }
}

template <int Steps, int StartFine>
void KingsWalk(TChessboard& node, TEndgamePathFacts&, TEndgamePassFacts& p, WhiteMoveSortFacts&,
               TEndgameMoveScore& m) {
    p.nKingsSteps = int8_t(Steps == 99 ? int8_t(FindWhiteKingRouteToNet(node).nSteps) : Steps);
    m.nFineScore = int8_t(StartFine);
}
void KingsWalkColourPlay(TChessboard& node, TEndgamePathFacts& e, TEndgamePassFacts& p, WhiteMoveSortFacts& f,
                         TEndgameMoveScore& m) {
    KingsWalk<99, 0>(node, e, p, f, m);
    node.m_nColorPlay = 1;
    p.bColourPlayTest = true;
}

TEST(EndgameCommonRules, KingsWalkRule) {
    constexpr uint32_t kNear = SH_AREKINGSNEAR | SH_ONECOLORPLAYPOSSIBLE;
    const RuleCase cases[] = {
        // The walk to h8 is one step shorter from b2 than from a1, and as long from a2.
        {"a step nearer", "7k/8/8/8/8/8/8/K7 w - - 0 1", "a1b2", KingsWalk<99, 0>, 0, -8, kNear},
        {"a step sideways", "7k/8/8/8/8/8/8/K7 w - - 0 1", "a1a2", KingsWalk<99, 0>, 0, 0, kNear},
        // The king is shut in by its own men after the move: 8 x (12 - 5),
        // wrapping in a byte from 100.
        {"no walk after", "7k/8/8/8/8/8/PP6/KB5N w - - 0 1", "h1g3", KingsWalk<5, 100>, 0, int8_t(100 + 56),
         kNear},
        {"no walk either way", "7k/8/8/8/8/8/PP6/KB5N w - - 0 1", "h1g3", KingsWalk<-1, 0>, 0, 0, kNear},
        {"one heuristic only", "7k/8/8/8/8/8/8/K7 w - - 0 1", "a1b2", KingsWalk<99, 0>, 0, 0,
         SH_AREKINGSNEAR},
        {"one-colour play with a black piece to take", "7k/8/8/8/8/8/8/K7 w - - 0 1", "a1b2",
         KingsWalkColourPlay, 0, 0, kNear},
    };
    CheckCases(cases, std::size(cases));

    // Without a walk before the move, the walk after it is weighed against 12 steps.
    TSearchFixture f;
    TChessboard& node = f.SetRoot("7k/8/8/8/8/8/8/K7 w - - 0 1", 19, 2, kNear);
    TEndgameMoveScore m;
    m.move = MoveFromUci("a1b2");
    m.chMovingPiece = WK;
    TChessboard& child = f.Play(node, "a1b2");
    m.pChild = &child;
    const int after = FindWhiteKingRouteToNet(child).nSteps;
    ASSERT_LT(after, 12);
    TEndgamePathFacts e;
    TEndgamePassFacts p;
    WhiteMoveSortFacts facts;
    p.nKingsSteps = -1;
    ApplyEndgameCommonRules(node, facts, e, p, m);
    EXPECT_EQ(m.nFineScore, 8 * (after - 12));
}

} // namespace

}  // namespace search_ordering_endgame_endgame_common_rules_test
