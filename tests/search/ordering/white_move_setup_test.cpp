// The set-up of the White-move ordering: its per-call facts and the choice
// between the general scorer and the endgame path.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "search/ordering/sort_white_moves.h"
#include "search/ordering/white_move_setup.h"
#include "support/search_fixture.h"

namespace search_ordering_white_move_setup_test {

namespace {

const char* Name(TWhiteMoveScorer s) { return s == TWhiteMoveScorer::General ? "general" : "endgame"; }

struct ChoiceCase {
    const char* what;
    const char* fen;
    const char* line; // moves played from the root ("" = the root itself)
    uint32_t heuristics;
    TWhiteMoveScorer expected;
};

TChessboard& NodeAfter(TSearchFixture& f, const ChoiceCase& c, uint16_t plies, uint8_t relaxStage) {
    TChessboard* node = &f.SetRoot(c.fen, plies, relaxStage, c.heuristics);
    std::string line = c.line;
    for (size_t at = 0; at < line.size();) {
        size_t end = line.find(' ', at);
        if (end == std::string::npos) end = line.size();
        node = &f.Play(*node, line.substr(at, end - at));
        at = end + 1;
    }
    return *node;
}

TEST(WhiteMoveScorerChoice, FollowsTheForcedMateModeAndTheMaterial) {
    constexpr auto G = TWhiteMoveScorer::General;
    constexpr auto E = TWhiteMoveScorer::Endgame;
    const ChoiceCase cases[] = {
        // With no white piece the endgame path runs, unless the forced-mate
        // mode orders a node below the root: there it is always general.
        {"pawn ending at the root", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "", 0, E},
        {"pawn ending at the root, forced mate", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "", SH_FINDFORCEDMATE, E},
        {"pawn ending below the root, forced mate", "4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2e3 e8d8",
         SH_FINDFORCEDMATE, G},
        // Two rooks take the general scorer; SH_CAPTUREKNIGHT comes first.
        {"two rooks", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "", 0, G},
        {"two rooks, capture knight", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "", SH_CAPTUREKNIGHT, E},
        {"two rooks, capture knight, forced mate at the root", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", "",
         SH_CAPTUREKNIGHT | SH_FINDFORCEDMATE, E},
        // Three white pieces at the root: the forced-mate mode decides first.
        {"rook, bishop, knight, capture knight", "4k3/8/8/8/8/8/8/RNB1K3 w - - 0 1", "", SH_CAPTUREKNIGHT, E},
        {"rook, bishop, knight, capture knight, forced mate", "4k3/8/8/8/8/8/8/RNB1K3 w - - 0 1", "",
         SH_CAPTUREKNIGHT | SH_FINDFORCEDMATE, G},
        // A lone rook: near kings keep the general scorer, far ones on the
        // edge the endgame path.
        {"lone rook, kings far apart", "k7/8/8/8/8/8/8/6RK w - - 0 1", "", 0, E},
        {"lone rook, kings near", "k7/8/1K6/8/8/8/8/6R1 w - - 0 1", "", 0, G},
    };
    for (const ChoiceCase& c : cases) {
        TSearchFixture f;
        TChessboard& node = NodeAfter(f, c, 5, 1);
        WhiteMoveSortFacts facts;
        const TWhiteMoveScorer got = SetUpWhiteMoveSort(node, facts, false, nullptr);
        EXPECT_STREQ(Name(got), Name(c.expected)) << c.what;
        EXPECT_EQ(f.data->m_bGeneralScoring, c.expected == G ? 1 : 0) << c.what;
    }
}

// King, bishop and a-pawns against pawns: the bishop of the a8 colour cannot
// help the a-pawn queen, so the ending is left to the endgame path; with the
// other bishop and Black's pawns holding the a- and b-files the general
// scorer takes over.
TEST(WhiteMoveScorerChoice, BishopAndRookPawnsAgainstBlockingPawns) {
    constexpr auto G = TWhiteMoveScorer::General;
    constexpr auto E = TWhiteMoveScorer::Endgame;
    const ChoiceCase cases[] = {
        {"bishop of the a8 colour", "8/4k3/p7/1p6/P7/8/8/3BK3 w - - 0 1", "", 0, E},
        {"bishop of the other colour", "8/4k3/p7/1p6/P7/8/8/2B1K3 w - - 0 1", "", 0, G},
        {"other bishop, no black pawn beside the file", "8/4k3/p7/8/P7/8/8/2B1K3 w - - 0 1", "", 0, E},
        {"other bishop, no black pawn on the file", "8/4k3/8/1p6/P7/8/8/2B1K3 w - - 0 1", "", 0, E},
    };
    for (const ChoiceCase& c : cases) {
        TSearchFixture f;
        TChessboard& node = NodeAfter(f, c, 5, 1);
        WhiteMoveSortFacts facts;
        EXPECT_STREQ(Name(SetUpWhiteMoveSort(node, facts, false, nullptr)), Name(c.expected)) << c.what;
    }
}

TEST(WhiteMoveSortSetUp, SafeModeAndMoveNumber) {
    struct Case {
        uint8_t relaxStage;
        uint8_t problemSafeMode;
        bool safe;
    } cases[] = {{1, 0, false}, {1, 1, true}, {2, 0, true}, {3, 0, true}};
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("4k3/8/8/8/8/8/8/R3K2R w - - 0 1", 7, c.relaxStage);
        f.problem.m_bSafeMode.store(c.problemSafeMode);
        WhiteMoveSortFacts facts;
        SetUpWhiteMoveSort(root, facts, false, nullptr);
        EXPECT_EQ(facts.bSafeMode, c.safe) << int(c.relaxStage) << " " << int(c.problemSafeMode);
        EXPECT_EQ(facts.nMoveNumber, 1);
        EXPECT_EQ(facts.nWhitePieces, 2);
        EXPECT_EQ(facts.nBlackPieces, 0);
    }
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/8/8/8/8/8/8/R3K2R w - - 0 1", 7, 1);
    TChessboard& node = f.Play(f.Play(root, "a1a2"), "e8f8");
    WhiteMoveSortFacts facts;
    SetUpWhiteMoveSort(node, facts, false, nullptr);
    EXPECT_EQ(facts.nMoveNumber, 2);
    EXPECT_FALSE(facts.bHintScoring);
    // No key figure: the empty move and score pair.
    EXPECT_EQ(facts.chKeyFigureSquare, 0xFF);
    EXPECT_EQ(facts.chKeyFigureKind, 0);
}

// The endgame order: signed scores ascending, equal scores in the order
// they came in (the moves are told apart by their from square).
TEST(SortBySignedScoreStably, SignedAscendingAndStable) {
    struct Case {
        std::vector<int> scores;
        std::vector<int> order; // from squares after the sort
    } cases[] = {
        {{}, {}},
        {{5}, {0}},
        {{0, 0, 0, 0}, {0, 1, 2, 3}},
        {{3, -1, 3, -1, 0}, {1, 3, 4, 0, 2}},
        {{127, -128, 127, -128}, {1, 3, 0, 2}},
        {{-1, 1, -1, 1, -2}, {4, 0, 2, 1, 3}},
    };
    for (const Case& c : cases) {
        std::vector<TMove> moves;
        for (size_t i = 0; i < c.scores.size(); ++i) {
            TMove m = MakeMove4(int(i), 63);
            m.SetScore(c.scores[i]);
            moves.push_back(m);
        }
        SortBySignedScoreStably(moves.data(), int(moves.size()));
        std::vector<int> order;
        for (const TMove& m : moves)
            order.push_back(m.from);
        EXPECT_EQ(order, c.order) << c.scores.size();
    }
    // A long list of equal scores keeps its order whole.
    std::vector<TMove> moves;
    for (int i = 0; i < 250; ++i)
        moves.push_back(MakeMove4(i % 64, i / 64, 0, 0));
    const std::vector<TMove> before = moves;
    SortBySignedScoreStably(moves.data(), int(moves.size()));
    for (size_t i = 0; i < moves.size(); ++i)
        EXPECT_EQ(moves[i].AsU32(), before[i].AsU32()) << i;
}

// The endgame path tells the quicker-mate searches that the general scorer
// is not running.
TEST(SortWhiteMoves, EndgamePathClearsTheGeneralScoringByte) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/8/8/8/8/8/PPPPPPPP/4K3 w - - 0 1", 5, 1);
    std::vector<TMove> moves;
    for (int i = 0; i < 16; ++i)
        moves.push_back(MakeMove4(8 + i % 8, 16 + i));
    int answers = 0;
    uint8_t hints = 0;
    f.data->m_bGeneralScoring = 1;
    EXPECT_EQ(SortWhiteMoves(&root, int(moves.size()), moves.data(), answers, hints), 16);
    EXPECT_EQ(f.data->m_bGeneralScoring, 0);
}

// At the root a flat general order (a run of equal scores over seven tenths
// of at least 16 moves) goes to the endgame path, unless the first move checks.
TEST(WhiteMoveScorerChoice, RootHandOverToTheEndgamePath) {
    struct Case {
        const char* what;
        const char* fen;
        bool atRoot;
        int kept, run;
        const char* first;
        bool handOver;
    } cases[] = {
        {"16 moves, 12 equal", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", true, 16, 12, "a1a2", true},
        {"16 moves, 11 equal", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", true, 16, 11, "a1a2", false},
        {"first move checks", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", true, 16, 12, "a1a8", false},
        {"15 moves", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", true, 15, 15, "a1a2", false},
        {"below the root", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", false, 16, 16, "a1a2", false},
        {"three pieces", "4k3/8/8/8/8/8/8/RN2K2R w - - 0 1", true, 16, 12, "a1a2", true},
        {"four pieces", "4k3/8/8/8/8/8/8/RNB1K2R w - - 0 1", true, 16, 16, "a1a2", false},
        {"a black piece counts", "4k2n/8/8/8/8/8/8/RN2K2R w - - 0 1", true, 16, 16, "a1a2", false},
        {"40 moves, 29 equal", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", true, 40, 29, "a1a2", true},
        {"40 moves, 28 equal", "4k3/8/8/8/8/8/8/R3K2R w - - 0 1", true, 40, 28, "a1a2", false},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard* node = &f.SetRoot(c.fen, 5, 1);
        if (!c.atRoot) node = &f.Play(f.Play(*node, "h1h2"), "e8d8");
        EXPECT_EQ(IsRootEndgameHandOver(*node, c.kept, c.run, MoveFromUci(c.first)), c.handOver) << c.what;
    }
}

// After Rh1+ Kg8 the king stands beside its walled-in queen. White can take
// the loose knight on a1, but the capture neither checks nor threatens mate,
// so it does not hold the blocked-figure rule back. Two plies nearer the end
// the blocked-figure list proves short mates after Black's replies with five
// plies or fewer left, which must not play their moves over the position
// they start from.
TEST(WhiteMoveSortSetUp, DynamicUnblockIsHeldBackOnlyByAForcingCapture) {
    for (const int plies : {11, 9}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("4bq2/4pppk/8/8/8/2B5/8/nRK5 w - - 0 1", plies, 1, SH_KEEPKINGONTHEEDGE);
        TChessboard& node = f.Play(f.Play(root, "b1h1"), "h7g8");
        TSearchData& sd = *node.m_pSearchData;
        node.m_nFlags114 |= F114_NEW_BOARD;
        sd.m_bApplyDLFUDynamically = 1;
        sd.m_nOrderingNesting = uint8_t(sd.m_bInRootOrdering + 1);
        WhiteMoveSortFacts facts;
        uint8_t switchedOn = 0;
        SetUpWhiteMoveSort(node, facts, false, &switchedOn);
        EXPECT_TRUE(node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) << plies;
        if (plies == 11) EXPECT_TRUE(facts.bUnblockSwitchedOn);
    }
}

// A lone white queen (with pawns only) against a bare king or a lone minor
// piece: the mode that sends the node to the endgame path.
TEST(WhiteMoveSortSetUp, LoneQueenMode) {
    struct Case {
        const char* what;
        const char* fen;
        int mode;
    } cases[] = {
        {"king in the middle", "8/8/8/4k3/8/8/8/1Q2K3 w - - 0 1", 1},
        {"king on the edge, not in a corner", "4k3/8/8/8/8/8/8/Q3K3 w - - 0 1", 1},
        {"king in the corner, white king far", "k7/8/8/8/8/8/7Q/4K3 w - - 0 1", 1},
        {"king in the corner, white king near", "k7/8/1K6/8/8/8/7Q/8 w - - 0 1", 0},
        {"king on the edge behind three pawns", "4k3/3ppp2/1K6/8/8/8/8/7Q w - - 0 1", 0},
        {"a queen and a rook", "8/8/8/4k3/8/8/8/1QR1K3 w - - 0 1", 0},
        {"against a bishop", "8/8/8/4k3/8/8/8/1Q2K1b1 w - - 0 1", 1},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 5, 1);
        WhiteMoveSortFacts facts;
        const TWhiteMoveScorer got = SetUpWhiteMoveSort(root, facts, false, nullptr);
        EXPECT_EQ(facts.nLoneQueenMode, c.mode) << c.what;
        if (c.mode > 0) {
            EXPECT_EQ(got, TWhiteMoveScorer::Endgame) << c.what;
        }
    }
}

} // namespace

}  // namespace search_ordering_white_move_setup_test
