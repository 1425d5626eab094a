// The endgame scoring pass seen through the White-move ordering: the fixed
// bytes of refused, repeating, mating and hinted moves, the kept count and
// the frame's tail behind the pass.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/movegen/drivers.h"
#include "search/ordering/sort_white_moves.h"
#include "search/ordering/white_move_setup.h"
#include "support/search_fixture.h"

namespace search_ordering_endgame_endgame_pass_test {

namespace {

constexpr uint16_t kPreferredMovesOn = 0x8000; // turns hint scoring on; an empty table matches nothing

std::vector<TMove> Moves(const std::vector<std::string>& ucis) {
    std::vector<TMove> moves;
    for (const std::string& uci : ucis)
        moves.push_back(MoveFromUci(uci));
    return moves;
}

// The ordering at `node`, which must take the endgame path.
int SortOnEndgamePath(TChessboard& node, std::vector<TMove>& moves) {
    WhiteMoveSortFacts probe;
    TChessboard copy = node;
    EXPECT_EQ(SetUpWhiteMoveSort(copy, probe, false, nullptr), TWhiteMoveScorer::Endgame);
    int answers = 0;
    uint8_t hints = 0;
    return SortWhiteMoves(&node, int(moves.size()), moves.data(), answers, hints);
}

std::string Order(const std::vector<TMove>& moves, int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += (i ? " " : "") + TSearchFixture::MoveText(moves[i]);
    return text;
}

// The black king on f2 guards g1 and g2: both king moves are refused.
TEST(EndgamePass, RefusedMovesAreDroppedWithByte127) {
    for (bool hintScoring : {false, true}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("8/8/8/8/8/8/P4k2/7K w - - 0 1", 9, 1);
        if (hintScoring) root.m_nFlags112 |= kPreferredMovesOn;
        std::vector<TMove> moves = Moves({"h1g1", "h1g2"});
        moves.push_back(MakeMove4(64 + 7, 6)); // a from-square off the board is never played
        EXPECT_EQ(SortOnEndgamePath(root, moves), 0) << hintScoring;
        for (const TMove& m : moves) // no hint matched: every byte one lower
            EXPECT_EQ(m.SignedScore(), hintScoring ? 126 : 127) << hintScoring;
    }
    TSearchFixture f;
    TChessboard& root = f.SetRoot("8/8/8/8/8/8/P4k2/7K w - - 0 1", 9, 1);
    std::vector<TMove> none;
    EXPECT_EQ(SortOnEndgamePath(root, none), 0);
}

// g6-g7 mates: every reply known mated gives -127, and the decrement of a
// call where no hint matched takes it to -128. The refused Kf7-g8 ends last.
TEST(EndgamePass, MatingMoveComesFirstAndTakesTheDecrement) {
    for (bool hintScoring : {false, true}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/5K1p/6P1/8/8/8/8/8 w - - 0 1", 9, 1);
        if (hintScoring) root.m_nFlags112 |= kPreferredMovesOn;
        std::vector<TMove> moves = Moves({"f7g8", "f7e6", "g6h7", "g6g7"});
        EXPECT_EQ(SortOnEndgamePath(root, moves), 3) << hintScoring;
        EXPECT_EQ(TSearchFixture::MoveText(moves[0]), "g6g7") << hintScoring;
        EXPECT_EQ(moves[0].SignedScore(), hintScoring ? -128 : -127) << hintScoring;
        EXPECT_EQ(TSearchFixture::MoveText(moves[3]), "f7g8") << hintScoring;
        EXPECT_EQ(moves[3].SignedScore(), hintScoring ? 126 : 127) << hintScoring;
    }
}

// After Ke1-d1 Ke8-d8 Kd1-e1 Kd8-e8 the move Ke1-d1 repeats the position
// four plies up: 126 in safe mode (the last pass), scored as any move
// otherwise. A '~' hint on Ke1-f1 gives 125, still before the repetition.
TEST(EndgamePass, RepetitionInSafeModeAndTheTildeHint) {
    for (uint8_t relaxStage : {uint8_t(1), uint8_t(2)}) {
        TSearchFixture f;
        TChessboard* node = &f.SetRoot("4k3/7p/8/8/8/8/P7/4K3 w - - 0 1", 11, relaxStage);
        for (const char* uci : {"e1d1", "e8d8", "d1e1", "d8e8"})
            node = &f.Play(*node, uci);
        const TSortIndication worst{0, 255, 5 /* f1 */, 255, 0, 0, 3, 1, 0};
        f.problem.m_mapMainVariantSortIndications.Make()[3].push_back(worst);
        std::vector<TMove> moves = Moves({"e1d1", "e1f1", "e1e2"});
        EXPECT_EQ(SortOnEndgamePath(*node, moves), 3);
        if (relaxStage == 2) {
            EXPECT_EQ(Order(moves, 3), "e1e2 e1f1 e1d1");
            // A '~' match counts as a hint match: no decrement.
            EXPECT_EQ(moves[1].SignedScore(), 125);
            EXPECT_EQ(moves[2].SignedScore(), 126);
        } else {
            EXPECT_EQ(TSearchFixture::MoveText(moves[2]), "e1f1");
            EXPECT_LT(moves[0].SignedScore(), 125);
            EXPECT_LT(moves[1].SignedScore(), 125);
        }
    }
}

// A plain hint puts its move first at -128 and spares the others the
// decrement.
TEST(EndgamePass, HintedMoveFirst) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/7p/8/8/8/8/P7/4K3 w - - 0 1", 11, 1);
    const TSortIndication hint{0, 255, 16 /* a3 */, 255, 0, 0, 1, 0, 0};
    f.problem.m_mapMainVariantSortIndications.Make()[1].push_back(hint);
    std::vector<TMove> moves = Moves({"e1d1", "e1e2", "a2a3", "a2a4"});
    EXPECT_EQ(SortOnEndgamePath(root, moves), 4);
    EXPECT_EQ(TSearchFixture::MoveText(moves[0]), "a2a3");
    EXPECT_EQ(moves[0].SignedScore(), -128);
    for (int i = 1; i < 4; ++i)
        EXPECT_GT(moves[i].SignedScore(), -128);
}

// SH_SKIPWORSTWHITEMOVES: 30 legal moves keep 25 ((4 x 30) / 5 = 24, raised to 25).
TEST(EndgamePass, SkipWorstTrimsTheLegalMoves) {
    TSearchFixture f;
    TChessboard& root =
        f.SetRoot("4k3/8/8/8/8/8/1PPPPPP1/R3K2R w - - 0 1", 9, 1, SH_CAPTUREKNIGHT | SH_SKIPWORSTWHITEMOVES);
    TMove generated[256];
    const int n = GenerateWhiteSearchMoves(root, generated);
    ASSERT_GE(n, 30);
    std::vector<TMove> moves(generated, generated + 30);
    EXPECT_EQ(SortOnEndgamePath(root, moves), 25);
    for (const TMove& m : moves)
        EXPECT_LT(m.SignedScore(), 125);
}

} // namespace

}  // namespace search_ordering_endgame_endgame_pass_test
