#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>

#include "chess/board/search_data.h"
#include "online/tablebase_answer.h"
#include "problems/window_moves.h"
#include "support/problem_test_helpers.h"

namespace problems_window_moves_test {

namespace {

TEST(WindowMoves, RecordsCompareByMoveAndMarkNotText) {
    std::vector<TMoveWithText> list = {
        MakeMoveWithText({MakeMove4(12, 28), "e2-e4"}, 1),
        MakeMoveWithText({MakeMove4(6, 21), "Ng1-f3"}, 0),
        MakeMoveWithText({MakeMove4(12, 28), "e2-e4"}, 0),
    };
    TMoveWithText probe{MakeMove4(12, 28, 0, 77), "something else", 0};
    auto it = FindMoveWithText(list.cbegin(), list.cend(), probe);
    EXPECT_EQ(it - list.cbegin(), 2);
    probe.m_nMark = 5;
    EXPECT_EQ(FindMoveWithText(list.cbegin(), list.cend(), probe), list.cend());
    EXPECT_EQ(CountUnmarkedMoves(list.cbegin(), list.cend()), 2u);
    SwapMovesWithText(list[0], list[1]);
    EXPECT_EQ(list[0].m_sText, "Ng1-f3");
    EXPECT_EQ(GetMoveAndMark(list[1]).second, 1);
    SwapMovesWithText(list[0], list[0]);
    EXPECT_EQ(list[0].m_sText, "Ng1-f3");
    list[2].m_nMark = 200;
    SortMovesWithTextByMark(list);
    EXPECT_EQ(list[0].m_nMark, 0);
    EXPECT_EQ(list[2].m_nMark, 200);
}

// The choice among losing defences names the first reply without the threat
// mark, so a list longer than a sort's small-range cut-off must keep its order.
TEST(WindowMoves, SortByMarkKeepsTheBuildersOrder) {
    std::vector<TMoveWithText> list;
    for (uint8_t i = 0; i < 40; ++i)
        list.push_back({MakeMove4(i, uint8_t(63 - i)), std::to_string(i), uint8_t((i * 7) % 3 == 0 ? 0 : 1)});
    SortMovesWithTextByMark(list);
    std::vector<int> unmarked, marked;
    for (size_t k = 0; k < list.size(); ++k) {
        (list[k].m_nMark ? marked : unmarked).push_back(std::stoi(list[k].m_sText));
    }
    for (size_t k = 1; k < list.size(); ++k)
        EXPECT_LE(list[k - 1].m_nMark, list[k].m_nMark);
    EXPECT_TRUE(std::is_sorted(unmarked.begin(), unmarked.end()));
    EXPECT_TRUE(std::is_sorted(marked.begin(), marked.end()));
    EXPECT_EQ(unmarked.size() + marked.size(), 40u);
}

TEST(WindowMoves, TablebaseMovesGroupedFromWhitesSide) {
    TStandaloneBoard board;
    SetPieces(board, {{4, WK}, {60, BK}, {12, WP}, {21, BN}, {0, WR}});
    board.m_nPlies = 7; // White to move
    TLiChessResult answer;
    answer.m_vMoves = {
        {0, 8, 0, 0, -1, -7, 3},              // Ra1-a2: mate in 7 plies for White
        {0, 16, 0, 0, -1, -6, 4},             // an even distance counts as the next odd one
        {12, 21, 0, 0, 1, 5, 0},              // e2:f3, Black wins
        {4, 5, 0, 0, 0, int16_t(0x8000), 9},  // a draw without distance
        {4, 3, 0, 0, -3, int16_t(0x8000), 0}, // nothing known
        {4, 11, 0, 0, -1, 0, 0},              // no distance, White wins
    };
    answer.m_nMoveCount = int16_t(answer.m_vMoves.size());
    std::map<int16_t, std::vector<TMoveWithText>> groups;
    ASSERT_TRUE(GroupTablebaseMoves(&answer, groups, board));
    ASSERT_EQ(groups[7].size(), 2u);
    EXPECT_EQ(groups[7][0].m_sText, "Ra1-a2");
    EXPECT_EQ(groups[7][0].m_nMark, 3);
    ASSERT_EQ(groups[-5].size(), 1u);
    EXPECT_EQ(groups[-5][0].m_sText, "e2:f3"); // a pawn changing file captures
    EXPECT_EQ(groups[0].size(), 1u);
    EXPECT_EQ(groups[int16_t(0x8000)].size(), 1u);
    EXPECT_EQ(groups[32767].size(), 1u);

    board.m_nPlies = 6; // Black to move: the distance stands as given
    groups.clear();
    GroupTablebaseMoves(&answer, groups, board);
    EXPECT_EQ(groups[-7].size(), 1u);
    EXPECT_EQ(groups[5].size(), 1u);
    EXPECT_EQ(groups[-32767].size(), 1u);
}

TEST(WindowMoves, NoTablebaseAnswerLeavesTheGroupsAlone) {
    TStandaloneBoard board;
    std::map<int16_t, std::vector<TMoveWithText>> groups;
    groups[3] = {};
    EXPECT_FALSE(GroupTablebaseMoves(nullptr, groups, board));
    TLiChessResult noList;
    EXPECT_FALSE(GroupTablebaseMoves(&noList, groups, board));
    EXPECT_EQ(groups.size(), 1u);
}

TEST(WindowMoves, PlayedPositionResetKeepsThePassMarks) {
    TStandaloneBoard board;
    TSearchData& sd = *board.m_pSearchData;
    sd.m_nRelaxationCount = 3;
    sd.m_nPassHeuristics = 0x44;
    sd.m_nFFMMode = 7;
    ResetSearchDataForPlayedPosition(sd);
    EXPECT_EQ(sd.m_nRelaxationCount, 3);
    EXPECT_EQ(sd.m_nPassHeuristics, 0x44u);
    EXPECT_EQ(sd.m_nFFMMode, 2);
    EXPECT_EQ(sd.m_pRootBoard, &board);
}

class ShortKey : public ::testing::Test {
  protected:
    TStandaloneBoard m_Root;
    std::deque<TChessboard> m_Line;
    // Plays plain moves on copies of the board (counts follow the pieces).
    const TChessboard* Play(std::initializer_list<TMove> moves) {
        const TChessboard* node = &m_Root;
        for (TMove m : moves) {
            TChessboard child = ChildNode(*node, m);
            uint8_t piece = child.m_aBoard[m.from];
            child.m_aBoard[m.to] = piece;
            child.m_aBoard[m.from] = 0;
            child.m_chBlackCheck = -1;
            m_Line.push_back(child);
            node = &m_Line.back();
        }
        return node;
    }
    void SetUp() override {
        SetPieces(m_Root, {{4, WK}, {60, BK}, {12, WP}, {6, WN}, {52, BP}, {57, BN}});
        m_Root.m_nPlies = 9;
    }
};

TEST_F(ShortKey, EarlierMovesMustAgreeWithEarlierHints) {
    TSortIndicationMap map;
    ParseSortIndicationList(map, "1.e2-e4; 2.Ng1-f3; 3.d4");
    // The line 1.e4 e5 2.Nf3 Nc6, after White's candidate of move 3.
    const TChessboard* after3 =
        Play({MakeMove4(12, 28), MakeMove4(52, 36), MakeMove4(6, 21), MakeMove4(57, 42), MakeMove4(4, 12)});
    EXPECT_TRUE(FindByShortKey(map, 3, after3));
    // A different second move breaks the chain.
    m_Line.clear();
    const TChessboard* other =
        Play({MakeMove4(12, 28), MakeMove4(52, 36), MakeMove4(6, 23), MakeMove4(57, 42), MakeMove4(4, 12)});
    EXPECT_FALSE(FindByShortKey(map, 3, other));
    // A hint under 0 covers every move number.
    map[0].push_back(map.at(2)[0]);
    map[0].back().to = 23;
    map[0].back().moveNumber = 0;
    EXPECT_TRUE(FindByShortKey(map, 3, other));
}

TEST_F(ShortKey, FirstNumberedHintOrZeroAloneIsTrue) {
    TSortIndicationMap map;
    ParseSortIndicationList(map, "1.e4; 2.d4");
    const TChessboard* after1 = Play({MakeMove4(12, 28)});
    EXPECT_TRUE(FindByShortKey(map, 1, after1));
    ParseSortIndicationList(map, "Nf3; 2.d4");
    EXPECT_TRUE(FindByShortKey(map, 2, after1));
    EXPECT_TRUE(FindByShortKey(TSortIndicationMap{}, 4, after1));
    ASSERT_NE(FindSortIndicationsOfMove(map, 2), nullptr);
    EXPECT_EQ(FindSortIndicationsOfMove(map, 3), nullptr);
}

TEST_F(ShortKey, LineShorterThanTheHintsIsNotWalkedOffTheRoot) {
    TSortIndicationMap map;
    ParseSortIndicationList(map, "1.e4; 5.d4");
    const TChessboard* after1 = Play({MakeMove4(12, 28)});
    EXPECT_TRUE(FindByShortKey(map, 5, after1));
}

} // namespace

} // namespace problems_window_moves_test
