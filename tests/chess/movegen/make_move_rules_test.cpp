// The rules the move-makers carry besides the board update: material and
// fortress verdicts, knight-ending cuts, heuristic changes and the probe of
// the global register.
#include <gtest/gtest.h>

#include <mutex>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_filters.h"
#include "chess/movegen/make_move_material.h"
#include "chess/movegen/make_move_probe.h"
#include "chess/movegen/make_move_summary.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/types/position_types.h"
#include "services/options.h"
#include "support/node_checks.h"

namespace chess_movegen_make_move_rules_test {

namespace {

TEST(MakeMoveMaterial, TwoKnightsAgainstABareKing) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/5K2/8/8/8/8/1N1N4 w - - 0 1", 9);
    root.m_nFlags114 |= F114_THIN_WHITE_MATERIAL; // set earlier in the line
    MadeMove quiet = PlayWhite(root, Mv("b1", "c3"));
    ASSERT_EQ(quiet.result, 1);
    EXPECT_EQ(PlayBlack(*quiet.node, Mv("h8", "g8")).result, -1);
    EXPECT_EQ(PlayBlack(*quiet.node, Mv("h8", "g8"), false).result, 1);
    // After White's capture the same position is searched.
    SetRootFromFEN(root, "7k/8/5K2/8/8/2n5/8/1N1N4 w - - 0 1", 9);
    root.m_nFlags114 |= F114_THIN_WHITE_MATERIAL;
    MadeMove capture = PlayWhite(root, Mv("b1", "c3"), false);
    ASSERT_EQ(capture.result, 1);
    EXPECT_EQ(PlayBlack(*capture.node, Mv("h8", "g8")).result, 1);
    EXPECT_EQ(PlayBlack(*capture.node, Mv("h8", "h7")).result, 1);
}

TEST(MakeMoveMaterial, LoneBishopAndTheBlackKingsNeighbours) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "6k1/6p1/8/8/8/8/8/2B1K3 b - - 0 1", 8);
    root.m_nFlags114 |= F114_THIN_WHITE_MATERIAL;
    EXPECT_EQ(PlayBlack(root, Mv("g8", "f8")).result, -1);
    EXPECT_EQ(PlayBlack(root, Mv("g8", "h8")).result, 1); // in the corner
    SetRootFromFEN(root, "7k/6p1/8/8/8/8/8/2B1K3 b - - 0 1", 8);
    root.m_nFlags114 |= F114_THIN_WHITE_MATERIAL;
    EXPECT_EQ(PlayBlack(root, Mv("h8", "g8")).result, 1);
}

TEST(MakeMoveMaterial, WrongBishopCorner) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "1k6/8/8/8/P7/8/8/2B1K3 b - - 0 1", 8); // c1 is dark, a8 light
    root.m_nFlags114 |= F114_THIN_WHITE_MATERIAL;
    MadeMove corner = PlayBlack(root, Mv("b8", "a8"), false);
    EXPECT_EQ(corner.result, -1); // the replay form keeps this test
    EXPECT_TRUE(corner.node->m_nFlags114 & F114_WRONG_BISHOP);
    EXPECT_EQ(PlayBlack(root, Mv("b8", "b7")).result, -1);
    EXPECT_EQ(PlayBlack(root, Mv("b8", "c8")).result, 1);
    // A white pawn that can capture keeps the game going.
    SetRootFromFEN(root, "1k6/8/8/1p6/P7/8/8/2B1K3 b - - 0 1", 8);
    root.m_nFlags114 |= F114_THIN_WHITE_MATERIAL;
    EXPECT_EQ(PlayBlack(root, Mv("b8", "a8")).result, 1);
}

// The pawn the corner test looks for is found on the board: a pawn count that
// lies (no white pawn stands anywhere) must not send the walk off the board.
TEST(MakeMoveMaterial, WrongBishopTestWithAPawnCountThatLies) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/8/8/8/2n5/8/B3K3 w - - 0 1", 9);
    root.m_aPieceCounts[CNT_WP] = 1;
    MadeMove capture = PlayWhite(root, Mv("a1", "c3"));
    ASSERT_EQ(capture.result, 1);
    EXPECT_FALSE(capture.node->m_nFlags114 & F114_WRONG_BISHOP);
}

// The wrong-bishop flag after a white capture, made by the search form and
// by perft's counting entry with the position's summary (the capture lane):
// a pawn's capture off the rook files clears a flag set earlier even with two
// bishops, and only a lone bishop can set it.
TEST(MakeMoveMaterial, WrongBishopFlagAfterWhiteCaptures) {
    struct Case {
        const char* name;
        const char* fen;
        const char* from;
        const char* to;
        bool flagBefore, flagAfter;
    };
    const Case cases[] = {
        {"a pawn's capture off the rook files, two bishops", "k7/8/8/8/8/3p4/4P3/B1B1K3 w - - 0 1", "e2", "d3", true,
         false},
        {"a bishop's capture, two bishops", "k7/8/8/8/8/2n5/P7/B1B1K3 w - - 0 1", "a1", "c3", false, false},
        {"a bishop's capture, two bishops, the flag set earlier", "k7/8/8/8/8/2n5/P7/B1B1K3 w - - 0 1", "a1", "c3",
         true, true},
        {"a lone bishop's capture, the wrong one for the rook's pawn", "k7/8/8/8/8/2n5/P7/B3K3 w - - 0 1", "a1", "c3",
         false, true},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 9);
        if (c.flagBefore) root.m_nFlags114 |= F114_WRONG_BISHOP;
        MadeMove searched = PlayWhite(root, Mv(c.from, c.to));
        ASSERT_EQ(searched.result, 1) << c.name;
        EXPECT_EQ((searched.node->m_nFlags114 & F114_WRONG_BISHOP) != 0, c.flagAfter) << c.name;
        TMoveSummary summary;
        SummarizeMoves(summary, root, true);
        TMove move = Mv(c.from, c.to);
        ASSERT_EQ(CountMadeWhiteMoves(root, &move, 1, &summary), 1) << c.name;
        EXPECT_EQ((NextStackRecord(root)->m_nFlags114 & F114_WRONG_BISHOP) != 0, c.flagAfter) << c.name;
    }
}

TEST(MakeMoveMaterial, KingAndPawnAfterACaptureInTheLine) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/2k5/8/2n5/3P4/8/8/K7 w - - 0 1", 9);
    MadeMove capture = PlayWhite(root, Mv("d4", "c5"));
    ASSERT_EQ(capture.result, 1);
    EXPECT_TRUE(capture.node->m_nFlags112 & F112_BARE_BLACK_KING);
    EXPECT_EQ(PlayBlack(*capture.node, Mv("c7", "c6")).result, -1);
    EXPECT_EQ(PlayBlack(*capture.node, Mv("c7", "c6"), false).result, 1);
    // Set up directly, the bare-king flag was never set: no verdict.
    SetRootFromFEN(root, "8/2k5/8/2P5/8/8/8/K7 b - - 0 1", 8);
    EXPECT_EQ(PlayBlack(root, Mv("c7", "c6")).result, 1);
}

TEST(MakeMoveMaterial, KingPawnDrawTable) {
    struct Case {
        const char* fen;
        bool draw;
    } cases[] = {
        {"8/8/1k6/8/P7/8/8/7K w - - 0 1", true},   // rook pawn, king one file away ahead
        {"8/8/1k6/8/P7/8/K7/8 w - - 0 1", true},   // whatever the white king does
        {"8/8/8/8/2k5/8/P7/7K w - - 0 1", false},  // king beside, not ahead
        {"8/8/4k3/8/4P3/8/8/4K3 w - - 0 1", true}, // two squares in front
        {"4k3/8/8/4P3/8/8/8/4K3 w - - 0 1", false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 9);
        EXPECT_EQ(IsKingPawnDraw(root), c.draw) << c.fen;
    }
}

TEST(MakeMoveCuts, KnightEndingAfterACapture) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/5K2/5Nn1/4N3/8/8/8/8 w - - 0 1", 9);
    EXPECT_EQ(PlayWhite(root, Mv("e5", "g6")).result, 1); // check, no flight
    EXPECT_EQ(PlayWhite(root, Mv("f7", "g6")).result, 0);
    EXPECT_EQ(PlayWhite(root, Mv("f7", "g6"), false).result, 1);
    EXPECT_EQ(PlayWhite(root, Mv("e5", "d3")).result, 1); // no capture, no cut
}

// A knight against a lone queen after White's capture: a check of the king in
// its corner stands without further tests; off the corner a move that gives
// no check is cut (the replay form makes it).
TEST(MakeMoveCuts, KnightAgainstAQueenAfterACapture) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k6q/2b5/8/1N6/8/8/4K3/8 w - - 0 1", 9);
    EXPECT_EQ(PlayWhite(root, Mv("b5", "c7")).result, 1); // check in the corner, flights or not
    SetRootFromFEN(root, "1k5q/2b5/8/1N6/8/8/4K3/8 w - - 0 1", 9);
    EXPECT_EQ(PlayWhite(root, Mv("b5", "c7")).result, 0);
    EXPECT_EQ(PlayWhite(root, Mv("b5", "c7"), false).result, 1);
}

TEST(MakeMoveCuts, CanBlackCaptureOn) {
    TStandaloneBoard root;
    // The king takes an undefended piece next to it; a defended one it cannot.
    SetRootFromFEN(root, "4k3/3Q4/8/8/8/8/8/4K3 b - - 0 1", 8);
    EXPECT_TRUE(CanBlackCaptureOn(root, 51));
    SetRootFromFEN(root, "4k3/3Q4/8/8/8/8/8/3RK3 b - - 0 1", 8);
    EXPECT_FALSE(CanBlackCaptureOn(root, 51));
    // En passant of a pawn that has just double-stepped.
    SetRootFromFEN(root, "4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1", 9);
    MadeMove push = PlayWhite(root, Mv("e2", "e4"));
    EXPECT_TRUE(CanBlackCaptureOn(*push.node, 28));
    EXPECT_FALSE(CanBlackCaptureWhiteHeavyPiece(*push.node, NO_SQUARE));
}

TEST(MakeMoveHeuristics, RelaxationAfterTheLastBlackOfficerFalls) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/r2QK3 w - - 0 1", 13);
    TSearchData* sd = root.m_pSearchData;
    sd->m_bRelaxOnCapture = sd->m_bRelaxOnBareBlack = 1;
    sd->m_bEdgeStrict = 0;
    root.m_nHeuristics = SH_KEEPKINGONTHEEDGE;
    MadeMove take = PlayWhite(root, Mv("d1", "a1"));
    ASSERT_EQ(take.result, 1);
    EXPECT_EQ(take.node->m_nHeuristics, SH_KEEPKINGWITHINEXTEDGE | SH_SAVEQUEENROOK);
    EXPECT_EQ(take.node->m_nSubproblemKey, GetSubproblemKey(*take.node));
    // Not while a black pawn is about to promote.
    SetRootFromFEN(root, "4k3/8/8/8/8/8/1p6/r2QK3 w - - 0 1", 13);
    root.m_nHeuristics = SH_KEEPKINGONTHEEDGE;
    EXPECT_EQ(PlayWhite(root, Mv("d1", "a1")).node->m_nHeuristics, SH_KEEPKINGONTHEEDGE);
    // The knight heuristic goes when its knight is taken.
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/n2QK3 w - - 0 1", 13);
    root.m_nHeuristics = SH_CAPTUREKNIGHT | SH_KEEPKINGWITHINEXTEDGE;
    EXPECT_EQ(PlayWhite(root, Mv("d1", "a1")).node->m_nHeuristics, 0u);
}

TEST(MakeMoveHeuristics, PromotedQueenCheckingAlongTheRank) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/4P3/8/8/8/8/8/4K2R w - - 0 1", 13);
    root.m_pSearchData->m_bEdgeStrict = 0;
    root.m_nHeuristics = SH_KEEPKINGONTHEEDGE;
    MadeMove rank = PlayWhite(root, Mv("e7", "e8", PROMO_QUEEN));
    ASSERT_EQ(rank.result, 1);
    EXPECT_EQ(rank.node->m_nHeuristics, 0u);
    // A diagonal check keeps the edge heuristics.
    SetRootFromFEN(root, "8/4P3/8/8/k7/8/8/4K2R w - - 0 1", 13);
    root.m_nHeuristics = SH_KEEPKINGONTHEEDGE;
    MadeMove diagonal = PlayWhite(root, Mv("e7", "e8", PROMO_QUEEN));
    ASSERT_EQ(diagonal.result, 1);
    EXPECT_EQ(diagonal.node->m_chBlackCheck, 60);
    EXPECT_EQ(diagonal.node->m_nHeuristics, SH_KEEPKINGONTHEEDGE);
}

TEST(MakeMoveHeuristics, MarkedKingMoveLeavesTheEdgeZone) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "6k1/8/8/8/8/8/8/R3K3 b - - 0 1", 10);
    TSearchData* sd = root.m_pSearchData;
    root.m_nHeuristics = SH_KEEPKINGONTHEEDGE;
    sd->m_nWithinEdgeD = 2; // the departure is granted for two moves
    sd->m_bEdgeStrict = 0;
    MadeMove edge = PlayBlack(root, Mv("g8", "f8", MOVE_MARK_20));
    EXPECT_FALSE(edge.node->m_nFlags114 & F114_EDGE_LEFT);
    sd->m_bEdgeStrict = 1;
    edge = PlayBlack(root, Mv("g8", "f8", MOVE_MARK_20));
    EXPECT_TRUE(edge.node->m_nFlags114 & F114_EDGE_LEFT);
    EXPECT_EQ(sd->m_shEdgeLeavePly, 6);
    EXPECT_FALSE(PlayBlack(root, Mv("g8", "f8")).node->m_nFlags114 & F114_EDGE_LEFT); // unmarked
}

TEST(MakeMoveHeuristics, KeyWhiteFigure) {
    TStandaloneBoard root;
    TSearchData* sd = root.m_pSearchData;
    sd->m_nKeyWhiteFigureSquare = 2; // c1: its diagonal runs through h6 and g5
    sd->m_bKeyFigureOnLine = 0;
    SetRootFromFEN(root, "8/8/7k/8/8/8/8/R3K3 b - - 0 1", 2);
    root.m_nHeuristics = SH_KEYWHITEFIGURE;
    EXPECT_EQ(PlayBlack(root, Mv("h6", "g5")).node->m_nHeuristics, SH_KEYWHITEFIGURE);
    EXPECT_EQ(PlayBlack(root, Mv("h6", "h5")).node->m_nHeuristics, 0u); // two plies: no search
    EXPECT_EQ(sd->m_bKeyFigureTestBusy, 0);
}

TEST(MakeMoveHeuristics, SingleMinorPieceShieldingAQueenLine) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/4N3/8/8/8/4QK2 b - - 0 1", 12);
    uint8_t square = 0;
    EXPECT_EQ(LiftSingleWhiteMinorPiece(root, square), 0);
    EXPECT_EQ(root.m_aBoard[36], WN);
    SetRootFromFEN(root, "4k3/8/8/4N3/8/8/8/Q4K2 b - - 0 1", 12);
    EXPECT_EQ(LiftSingleWhiteMinorPiece(root, square), WN);
    EXPECT_EQ(square, 36);
    EXPECT_EQ(root.m_aBoard[36], 0);
    EXPECT_EQ(root.m_aPieceCounts[CNT_WN], 0);
}

// A register entered in the process-wide list for the length of a test:
// complete as a plain table in memory, or read from its (empty) data file.
class LoadedRegister {
  public:
    LoadedRegister(uint64_t key, bool complete, bool diskBased) : m_nKey(key), m_Register(key) {
        m_Register.m_bLoaded = 1;
        m_Register.m_bBitMode = 0;
        if (complete) m_Register.AttachPlainData(std::make_unique<uint8_t[]>(1), 1);
        if (diskBased) m_Register.m_pDiskFile = std::tmpfile();
        TGlobalRegisterList& list = GlobalRegisterList();
        std::lock_guard<platform::CriticalSection> a(list.m_csRegisters);
        std::lock_guard<platform::CriticalSection> b(list.m_csUsage);
        list.m_mapRegisters[key] = &m_Register;
        list.NoteRegistersChanged();
        list.m_mapUsage[&m_Register] = {};
    }
    ~LoadedRegister() {
        TGlobalRegisterList& list = GlobalRegisterList();
        std::lock_guard<platform::CriticalSection> a(list.m_csRegisters);
        std::lock_guard<platform::CriticalSection> b(list.m_csUsage);
        list.m_mapRegisters.erase(m_nKey);
        list.NoteRegistersChanged();
        list.m_mapUsage.erase(&m_Register);
    }
    int Uses() { return GlobalRegisterList().GetUsage(&m_Register).m_nUses; }

  private:
    uint64_t m_nKey;
    TGlobalRegister m_Register;
};

class OptionValue {
  public:
    explicit OptionValue(uint8_t v) : m_nSaved(MaxMemRatioForPrecalculatedData.exchange(v)) {}
    ~OptionValue() { MaxMemRatioForPrecalculatedData = m_nSaved; }

  private:
    uint8_t m_nSaved;
};

TEST(MakeMoveProbe, PositionTypeKeys) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/R3K3 w - - 0 1", 9);
    EXPECT_EQ(GetPosTypeKey(root), 2u * 0x2);
    SetRootFromFEN(root, "4k3/p7/8/8/8/8/P7/RQ2K3 w - - 0 1", 9);
    EXPECT_EQ(GetPosTypeKey(root), 2u * 0x125A);
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 9);
    EXPECT_EQ(GetPosTypeKey(root), 0u);
    SetRootFromFEN(root, "r3k3/pppp4/8/8/8/8/8/R3K3 w - - 0 1", 9);
    EXPECT_EQ(GetPosTypeKey(root), 0u); // six men besides the kings
}

TEST(MakeMoveProbe, LoadedRegisterWithTheOptionOff) {
    OptionValue off(0);
    LoadedRegister reg(2 * 0x2, true, false); // K+R against K
    TStandaloneBoard root;
    SetRootFromFEN(root, "n3k3/8/8/8/8/8/8/R3K3 w - - 0 1", 7);
    MadeMove take = PlayWhite(root, Mv("a1", "a8"));
    ASSERT_EQ(take.result, 1);
    EXPECT_TRUE(take.node->m_nFlags112 & F112_GLOBAL_REGISTER); // 6 plies left
    SetRootFromFEN(root, "n3k3/8/8/8/8/8/8/R3K3 w - - 0 1", 5);
    EXPECT_FALSE(PlayWhite(root, Mv("a1", "a8")).node->m_nFlags112 & F112_GLOBAL_REGISTER); // 4, no queen
    EXPECT_EQ(reg.Uses(), 0);
}

TEST(MakeMoveProbe, DiskRegisterNeedsThirteenPlies) {
    OptionValue on(20);
    LoadedRegister reg(2 * 0x2, true, true);
    TStandaloneBoard root;
    SetRootFromFEN(root, "n3k3/8/8/8/8/8/8/R3K3 w - - 0 1", 15);
    EXPECT_TRUE(PlayWhite(root, Mv("a1", "a8")).node->m_nFlags112 & F112_GLOBAL_REGISTER); // 14 left
    SetRootFromFEN(root, "n3k3/8/8/8/8/8/8/R3K3 w - - 0 1", 13);
    EXPECT_FALSE(PlayWhite(root, Mv("a1", "a8")).node->m_nFlags112 & F112_GLOBAL_REGISTER); // 12 left
    EXPECT_EQ(reg.Uses(), 0); // every use was given back
}

// Under SH_SINGLEQUEENMATE the switch after a black move probes the register
// again (clearing the bit here, where none is loaded), but only after a
// capture or promotion by one of the last two moves and never inside the
// quicker-mate or short-mate look-ups.
TEST(MakeMoveProbe, SingleQueenSwitchProbesOnlyAfterMaterialChangesOutsideLookups) {
    OptionValue off(0);
    struct Case {
        const char* whiteTo;
        uint8_t quickerNesting, shortNesting;
        bool cleared;
    };
    const Case cases[] = {
        {"d5", 0, 0, true},  // Qxd5, then a quiet king move
        {"d4", 0, 0, false}, // two quiet moves
        {"d5", 1, 0, false},
        {"d5", 0, 1, false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, "k7/1r6/8/3n4/8/8/8/3Q3K w - - 0 1", 13);
        root.m_nHeuristics = SH_SINGLEQUEENMATE;
        root.m_nSubproblemKey = GetSubproblemKey(root);
        MadeMove white = PlayWhite(root, Mv("d1", c.whiteTo));
        ASSERT_EQ(white.result, 1) << c.whiteTo;
        white.node->m_nFlags112 |= F112_GLOBAL_REGISTER;
        TSearchData* sd = root.m_pSearchData;
        sd->m_nQuickerMateNesting = c.quickerNesting;
        sd->m_nShortMateNesting = c.shortNesting;
        MadeMove black = PlayBlack(*white.node, Mv("a8", "b8"));
        ASSERT_EQ(black.result, 1) << c.whiteTo;
        EXPECT_EQ((black.node->m_nFlags112 & F112_GLOBAL_REGISTER) == 0, c.cleared)
            << c.whiteTo << " " << int(c.quickerNesting) << " " << int(c.shortNesting);
        sd->m_nQuickerMateNesting = 0;
        sd->m_nShortMateNesting = 0;
    }
}

TEST(MakeMoveProbe, BareKingsClearTheBit) {
    OptionValue on(20);
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/8/8/8/8/1n6/K3k3 w - - 0 1", 15);
    root.m_nFlags112 |= F112_GLOBAL_REGISTER;
    MadeMove take = PlayWhite(root, Mv("a1", "b2"), false);
    ASSERT_EQ(take.result, 1);
    EXPECT_FALSE(take.node->m_nFlags112 & F112_GLOBAL_REGISTER);
}

} // namespace

}  // namespace chess_movegen_make_move_rules_test
