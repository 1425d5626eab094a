// The tests of the root pre-analysis: line counts, the diagonal approach to
// the black king's zone, the useful bishop step, the reaches near the black
// king, the quiet mate threats, the tablebase cut of the root list and the
// sea-snake set-up.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/position_cache.h"
#include "problems/problem.h"
#include "search/analysers/candidate/root_preanalysis.h"
#include "search/ordering/tablebase_moves.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_analysers_candidate_root_preanalysis_test {

namespace {

TEST(CountRookMovesFromSquare, StopsAtWhiteMenAndCountsTheFirstBlackOne) {
    EXPECT_EQ(CountRookMovesFromSquare(BoardWithPieces("Ra1 Pa2 Nb1 Ke1 ke8"), Sq("a1")), 0);
    // a2 (black) + b1, c1, d1; the white king on e1 ends the rank.
    EXPECT_EQ(CountRookMovesFromSquare(BoardWithPieces("Ra1 pa2 Nb3 Ke1 ke8"), Sq("a1")), 4);
    EXPECT_EQ(CountBishopMovesFromSquare(BoardWithPieces("Ba1 pc3 Ke1 ke8"), Sq("a1")), 2);
}

TEST(CanReachZoneAlongDiagonal, BoxNeighboursAtOnceFartherSquaresByTheFreePath) {
    // The box around h8 is e5-h8.
    TChessboard b = BoardWithPieces("Ke1 kh8");
    const int king = Sq("h8");
    EXPECT_TRUE(CanReachZoneAlongDiagonal(b.m_aBoard, Sq("f6"), king)); // inside
    EXPECT_TRUE(CanReachZoneAlongDiagonal(b.m_aBoard, Sq("d4"), king)); // one step outside
    EXPECT_TRUE(CanReachZoneAlongDiagonal(b.m_aBoard, Sq("h4"), king));
    EXPECT_TRUE(CanReachZoneAlongDiagonal(b.m_aBoard, Sq("c3"), king)); // d4 free
    EXPECT_TRUE(CanReachZoneAlongDiagonal(b.m_aBoard, Sq("a1"), king)); // b2, c3, d4 free
    EXPECT_TRUE(CanReachZoneAlongDiagonal(b.m_aBoard, Sq("a4"), king)); // b5, c6, d7 free
    TChessboard blocked = BoardWithPieces("Ke1 kh8 Pd4 pc6");
    EXPECT_FALSE(CanReachZoneAlongDiagonal(blocked.m_aBoard, Sq("c3"), king));
    EXPECT_FALSE(CanReachZoneAlongDiagonal(blocked.m_aBoard, Sq("a1"), king));
    EXPECT_FALSE(CanReachZoneAlongDiagonal(blocked.m_aBoard, Sq("a4"), king));
    EXPECT_TRUE(CanReachZoneAlongDiagonal(blocked.m_aBoard, Sq("d4"), king)); // its own square does not block
    // A square off the board is none.
    EXPECT_FALSE(CanReachZoneAlongDiagonal(b.m_aBoard, 64, king));
    EXPECT_FALSE(CanReachZoneAlongDiagonal(b.m_aBoard, Sq("d4"), 200));
}

TEST(HasUsefulBishopStep, NextToTheKingOrIntoTheCentreWithoutExposingTheKing) {
    // Two squares from the black king: d7 is next to it whatever stands there.
    EXPECT_TRUE(HasUsefulBishopStep(BoardWithPieces("Bc6 Pd7 Ke1 ke8"), Sq("c6")));
    // a1's only neighbour b2 is not central.
    EXPECT_FALSE(HasUsefulBishopStep(BoardWithPieces("Ba1 Kh1 kh8"), Sq("a1")));
    EXPECT_TRUE(HasUsefulBishopStep(BoardWithPieces("Bb2 Kh1 kh8"), Sq("b2")));
    EXPECT_FALSE(HasUsefulBishopStep(BoardWithPieces("Bb2 Nc3 Kh1 kh8"), Sq("b2")));
    EXPECT_TRUE(HasUsefulBishopStep(BoardWithPieces("Bb2 nc3 Kh1 kh8"), Sq("b2")));
    // Pinned on the b-file: every step exposes the white king.
    EXPECT_FALSE(HasUsefulBishopStep(BoardWithPieces("Bb2 Kb1 rb8 ke8"), Sq("b2")));
    // A black bishop counts Black's men as its own.
    EXPECT_FALSE(HasUsefulBishopStep(BoardWithPieces("bb2 nc3 Kh1 kh8"), Sq("b2")));
    EXPECT_TRUE(HasUsefulBishopStep(BoardWithPieces("bb2 Nc3 Kh1 kh8"), Sq("b2")));
}

TEST(CountWhiteReachesNearBlackKing, FiveByFiveBoxWithoutTheWhiteKing) {
    // Around h8 the box is f6-h8 (the board's edge cuts it); the king's square is left out.
    struct TCase {
        const char* pieces;
        int count;
    } cases[] = {
        {"Ra7 Kf6 kh8", 3},     // the rook takes on f7, g7 and h7; the white king counts not
        {"Ra6 Kc1 kh8", 3},     // f6, g6 and h6 are two steps from the king and still count
        {"Ra7 Ne4 Kc1 kh8", 4}, // the knight adds f6; g5 is outside the box
        {"Nf6 Kc1 kh8", 2},     // g8 and h7
        {"Qg6 Kc1 kh8", 6},     // f6, h6, f7, g7, h7 and g8
        {"Ra1 Kc1 kh8 pa7", 0}, // the rook's lines miss the box
        {"Rf1 Kc1 kh8 pa7", 3}, // after Ra1-f1 it reaches f6, f7 and f8
    };
    for (const TCase& c : cases)
        EXPECT_EQ(CountWhiteReachesNearBlackKing(BoardWithPieces(c.pieces)), c.count) << c.pieces;
}

TEST(CountQuietMateThreats, QuietMovesThatThreatenMate) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 5);
    const TMove moves[] = {MoveFromUci("a1a7"), MoveFromUci("a1a8"), MoveFromUci("a1h1")};
    // a1a7 threatens Ra8 mate; a1a8 and a1h1 give check.
    EXPECT_EQ(CountQuietMateThreats(root, 3, moves), 1);
    EXPECT_EQ(CountQuietMateThreats(root, 0, moves), 0);
    // The moved rook en prise to the black king does not count.
    TChessboard& other = f.SetRoot("7k/8/8/8/8/8/8/K5R1 w - - 0 1", 5);
    const TMove exposed[] = {MoveFromUci("g1g7")};
    EXPECT_EQ(CountQuietMateThreats(other, 1, exposed), 0);
}

// Tablebase map: a1a7 mates in 5, a1a8 in 7, a1b1 wins at unknown length,
// a1c1 draws, and a move not in any list (h1h2) mates in 3.
TTablebaseValueMap SampleMap() {
    TTablebaseValueMap map;
    map[5].push_back(MakeMove4(Sq("a1"), Sq("a7"), 0, 11));
    map[7].push_back(MakeMove4(Sq("a1"), Sq("a8"), 0, 12));
    map[TB_WON_UNKNOWN].push_back(MakeMove4(Sq("a1"), Sq("b1"), 0, 13));
    map[TB_DRAWN].push_back(MakeMove4(Sq("a1"), Sq("c1"), 0, 14));
    map[3].push_back(MakeMove4(Sq("h1"), Sq("h2"), 0, 15));
    return map;
}

TEST(KeepTablebaseRootMoves, KeepsTheWinsWithinThePliesLeft) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 5);
    const TTablebaseValueMap map = SampleMap();
    using Keep = int (*)(const TChessboard&, TMove*, int, const TTablebaseValueMap&);
    const Keep root = KeepTablebaseRootMoves;
    const Keep winning = [](const TChessboard& n, TMove* m, int c, const TTablebaseValueMap& v) {
        return FilterMovesByOnlineAnswer(n, m, c, v);
    };
    for (Keep keep : {root, winning}) {
        const bool setsScore = keep == winning;
        TMove moves[] = {MakeMove4(Sq("a1"), Sq("c1"), 0, 1), MakeMove4(Sq("a1"), Sq("a8"), 0, 2),
                         MakeMove4(Sq("a1"), Sq("b1"), 0, 3), MakeMove4(Sq("a1"), Sq("a7"), 0, 4)};
        // Five plies: the mate in 5 and the win of unknown length stay, in list order.
        node.m_nPlies = 5;
        ASSERT_EQ(keep(node, moves, 4, map), 2);
        EXPECT_EQ(Tuples(moves, 2), (std::vector<MoveTuple>{M("a1", "b1"), M("a1", "a7")}));
        EXPECT_EQ(moves[0].score, setsScore ? 13 : 3);
        EXPECT_EQ(moves[1].score, setsScore ? 11 : 4);
        // One ply: the win of unknown length qualifies at any plies left.
        node.m_nPlies = 1;
        ASSERT_EQ(keep(node, moves, 2, map), 1);
        EXPECT_EQ(moves[0].to, Sq("b1"));
    }
}

TEST(KeepTablebaseRootMoves, ListUnchangedWhenNoListedMoveQualifies) {
    TSearchFixture f;
    TChessboard& node = f.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 3);
    const TTablebaseValueMap map = SampleMap();
    for (bool winning : {false, true}) {
        // a1c1 draws, a1a8 mates too late; h1h2, which qualifies, is not in the list.
        TMove moves[] = {MakeMove4(Sq("a1"), Sq("c1"), 0, 1), MakeMove4(Sq("a1"), Sq("a8"), 0, 2)};
        const int kept = winning ? FilterMovesByOnlineAnswer(node, moves, 2, map)
                                 : KeepTablebaseRootMoves(node, moves, 2, map);
        EXPECT_EQ(kept, 2);
        EXPECT_EQ(Tuples(moves, 2), (std::vector<MoveTuple>{M("a1", "c1"), M("a1", "a8")}));
        EXPECT_EQ(moves[0].score, 1);
        EXPECT_EQ(moves[1].score, 2);
        TTablebaseValueMap empty;
        EXPECT_EQ(winning ? FilterMovesByOnlineAnswer(node, moves, 2, empty)
                          : KeepTablebaseRootMoves(node, moves, 2, empty),
                  2);
    }
}

// Only a win or loss of known length is an answer with a distance: drawn,
// won at an unknown distance, lost and undecided are not.
TEST(HasOnlineAnswerWithDistance, OnlyAKnownLengthCounts) {
    TTablebaseValueMap map;
    EXPECT_FALSE(HasOnlineAnswerWithDistance(map));
    for (int16_t value : {TB_DRAWN, TB_WON_UNKNOWN, TB_LOST, TB_UNDECIDED})
        map[value].push_back(MakeMove4(Sq("a1"), Sq("a2"), 0, 0));
    EXPECT_FALSE(HasOnlineAnswerWithDistance(map));
    map[-6].push_back(MakeMove4(Sq("a1"), Sq("a3"), 0, 0));
    EXPECT_TRUE(HasOnlineAnswerWithDistance(map));
    EXPECT_TRUE(HasOnlineAnswerWithDistance(SampleMap()));
}

TEST(PrepareSeaSnakeRootData, WorksOnlyWithARecordAndLeavesTheBoard) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 9);
    f.problem.m_SeaSnakeGuardMap.Make()[3][4].m_nCount = 0;
    ClearSeaSnakeRecord(f.data->m_SeaSnake);
    PrepareSeaSnakeRootData(root);
    EXPECT_EQ(f.problem.m_SeaSnakeGuardMap->size(), 1u); // no record: nothing done
    f.data->m_SeaSnake.m_chPendulumSquare2 = uint8_t(Sq("g7"));
    f.data->m_SeaSnake.m_chPendulumSquare1 = uint8_t(Sq("f7"));
    f.data->m_bSeaSnakeState = 1;
    uint8_t before[64];
    std::memcpy(before, root.m_aBoard, 64);
    const int whiteKing = root.WhiteKingSquare();
    PrepareSeaSnakeRootData(root);
    EXPECT_TRUE(f.problem.m_SeaSnakeGuardMap->empty());
    EXPECT_EQ(std::memcmp(before, root.m_aBoard, 64), 0);
    EXPECT_EQ(root.WhiteKingSquare(), whiteKing);
}

TEST(PrepareSeaSnakeRootData, StoresTheRootRouteMaskInThePositionCache) {
    // Without the record's state only the mask is built: the cache then holds
    // the root's entry, and the squares Black attacks are not usable in it.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/6K1/8/8/8/8/R7 w - - 0 1", 9);
    ClearSeaSnakeRecord(f.data->m_SeaSnake);
    f.data->m_SeaSnake.m_chPendulumSquare2 = uint8_t(Sq("g7"));
    f.data->m_SeaSnake.m_chPendulumSquare1 = uint8_t(Sq("f7"));
    f.data->m_SeaSnake.m_chApproachSquare = uint8_t(Sq("f7"));
    f.data->m_bSeaSnakeState = 0;
    ASSERT_EQ(FindInPositionCache(f.problem.m_PositionCache, &root, uint8_t(Sq("g7")), uint8_t(Sq("f7"))),
              nullptr);
    PrepareSeaSnakeRootData(root);
    const TPositionCacheEntryPtr entry =
        FindInPositionCache(f.problem.m_PositionCache, &root, uint8_t(Sq("g7")), uint8_t(Sq("f7")));
    ASSERT_NE(entry, nullptr);
    for (const char* attacked : {"g8", "h7"}) EXPECT_EQ(entry->m_aSquareMap[Sq(attacked)], 0) << attacked;
    EXPECT_EQ(f.problem.m_PositionCache.Size(), 1u);
}

TEST(PrepareSeaSnakeRootData, TheTiedWhitePiecesBecomeTheCandidateSquares) {
    // The black king has no flight; the bishop pinned on the eighth rank is
    // frozen, and the rook that pins it is tied to its post and so becomes a
    // candidate square of the search data. The white king is too far for the
    // triangle step.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("R5bk/7p/7P/8/8/8/8/K7 w - - 0 1", 21);
    f.data->m_SeaSnake.m_chPendulumSquare2 = uint8_t(Sq("d8"));
    f.data->m_SeaSnake.m_chPendulumSquare1 = uint8_t(Sq("d7"));
    f.data->m_bSeaSnakeState = 1;
    f.data->m_SeaSnakeSquares1.Clear();
    PrepareSeaSnakeRootData(root);
    EXPECT_TRUE(f.data->m_SeaSnakeSquares1.Contains(uint8_t(Sq("a8"))));
}

} // namespace

}  // namespace search_analysers_candidate_root_preanalysis_test
