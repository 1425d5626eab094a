#include <gtest/gtest.h>

#include "app/solve/played/depth_ladder.h"
#include "chess/board/texts.h"

namespace app_solve_played_depth_ladder_test {

using namespace solve::played;

TEST(PlayedDepthSet, ShortOddDepthsBelowThePliesLeft) {
    struct Case {
        uint16_t plies;
        int known;
        bool thirteen;
        std::set<uint16_t> depths;
    } cases[] = {
        {1, 0, false, {1}},
        {1, -1, false, {1}},
        {5, 0, false, {1, 3, 5}},
        {5, 3, false, {1, 3, 5}},
        {9, 0, false, {1, 3, 5, 9}},
        {9, 7, false, {1, 3, 5, 7, 9}},
        {9, 9, false, {1, 3, 5, 9}},    // a known mate as long as the plies adds nothing
        {9, 11, false, {1, 3, 5, 9}},
        {11, 0, false, {1, 3, 5, 7, 11}},
        {15, 0, false, {1, 3, 5, 7, 9, 11, 15}},
        {17, 0, true, {1, 3, 5, 7, 9, 11, 13, 17}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BuildDepthSet(c.plies, c.known, c.thirteen), c.depths) << c.plies << " " << c.known;
}

TEST(PlayedDepthLadderText, GroupsLabelledByMateLengthExceptTheLast) {
    TDepthTexts texts{{3, {L"a", L"b"}}, {5, {L"c"}}, {9, {L"d"}}};
    EXPECT_EQ(BuildDepthLadderText(texts, false), L"a, b (#2)  | c (#3)  | d");
    EXPECT_EQ(BuildDepthLadderText(texts, true), L"a, b | c | d");
    EXPECT_EQ(BuildDepthLadderText({}, false), L"");
    // An emptied group leaves no separator behind.
    EXPECT_EQ(BuildDepthLadderText({{3, {}}, {5, {L"c"}}}, false), L"c");
}

TEST(PlayedDepthLadderText, MarksAreCutBeforeComparing) {
    EXPECT_EQ(StripMoveMarks(L"Qd1-d8x ideal mate"), L"Qd1-d8");
    EXPECT_EQ(StripMoveMarks(L"Rb1:b8+"), L"Rb1:b8");
    EXPECT_EQ(StripMoveMarks(L"b7-b8=Q"), L"b7-b8");
    EXPECT_EQ(StripMoveMarks(L"Kc3-d4"), L"Kc3-d4");
    TDepthTexts texts{{9, {L"Ra1-a8x", L"Kc3-d4+", L"Kc3-d4"}}};
    RemoveMoveText(texts, L"Kc3-d4", 9);
    EXPECT_EQ(texts[9], (std::vector<std::wstring>{L"Ra1-a8x", L"Kc3-d4"}));
    RemoveMoveText(texts, L"Bf1-g2", 9);  // absent text and absent depth change nothing
    RemoveMoveText(texts, L"Ra1-a8", 7);
    EXPECT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[9].size(), 2u);
}

// A table of known moves and searched key moves per depth, standing in for
// the temporary register and the engine.
struct TLadderTable {
    std::map<uint16_t, std::vector<TLadderMove>> known, searched;
    bool allSolutions = false;
    int control = 0;
    std::vector<uint16_t> setDepths, searchedDepths;
    int foundSoFar = 0;

    TLadderHooks Hooks() {
        TLadderHooks h;
        h.m_fnAllSolutions = [this] { return allSolutions; };
        h.m_fnControl = [this] { return control; };
        h.m_fnSetDepth = [this](uint16_t d) { setDepths.push_back(d); };
        h.m_fnKnownMoves = [this](uint16_t d) { return known[d]; };
        h.m_fnSearch = [this](uint16_t d, bool& found) {
            searchedDepths.push_back(d);
            found = !searched[d].empty();
            return searched[d];
        };
        h.m_fnFoundSoFar = [this](const TLadderMove&) { ++foundSoFar; };
        h.m_fnPauseStep = [this] { control = 0; };
        return h;
    }
};

const TMove m1 = MakeMove4(1, 17), m2 = MakeMove4(2, 18), m3 = MakeMove4(3, 19), m4 = MakeMove4(4, 20);

TEST(PlayedDepthLadder, KnownMovesAreListedBeforeAnySearch) {
    SetLanguageId(1);
    for (bool all : {true, false}) {
        TLadderTable t;
        t.allSolutions = all;
        t.known[3] = {{m1, L"m1"}, {m2, L"m2"}};
        t.known[5] = {{m1, L"m1"}, {m3, L"m3"}};  // m1 keeps its depth 3
        TMoveList result;
        std::wstring answer;
        uint8_t found = 0;
        RunDepthLadder({1, 3, 5, 9}, false, t.Hooks(), found, result, answer);
        EXPECT_EQ(found, 1);
        if (all) {
            EXPECT_EQ(answer, L"m1, m2 (#2 or less)  | m3");
            ASSERT_EQ(result.size(), 3u);
            EXPECT_TRUE(IsSameMove(result[2], m3));
            EXPECT_EQ(t.searchedDepths, (std::vector<uint16_t>{1, 3, 5, 9}));
            EXPECT_EQ(t.foundSoFar, 3);
        } else {
            // A mate found ends both sweeps: depths 5 and 9 are never searched.
            EXPECT_EQ(answer, L"m1, m2");
            EXPECT_EQ(result.size(), 2u);
            EXPECT_TRUE(t.searchedDepths.empty());
            EXPECT_EQ(t.setDepths, (std::vector<uint16_t>{1, 3}));
            EXPECT_EQ(t.foundSoFar, 0);
        }
    }
}

TEST(PlayedDepthLadder, SearchKeepsTheShortestDepthOfEachMove) {
    TLadderTable t;
    t.allSolutions = true;
    t.searched[5] = {{m2, L"m2+"}};
    t.searched[7] = {{m1, L"m1"}};
    t.searched[9] = {{m1, L"m1"}, {m3, L"m3x"}, {m2, L"m2"}};
    TMoveList result;
    std::wstring answer;
    uint8_t found = 0;
    RunDepthLadder({1, 3, 5, 7, 9}, false, t.Hooks(), found, result, answer);
    EXPECT_EQ(answer, L"m2+ (#3)  | m1 (#4)  | m3x");
    ASSERT_EQ(result.size(), 3u);
    EXPECT_TRUE(IsSameMove(result[0], m2));
    EXPECT_TRUE(IsSameMove(result[1], m1));
    EXPECT_TRUE(IsSameMove(result[2], m3));
}

TEST(PlayedDepthLadder, SearchMovesAKnownMoveToItsShorterDepth) {
    TLadderTable t;
    t.allSolutions = true;
    t.known[9] = {{m4, L"m4"}, {m1, L"m1"}};
    t.searched[5] = {{m4, L"m4+"}};
    TMoveList result;
    std::wstring answer;
    uint8_t found = 0;
    RunDepthLadder({1, 3, 5, 9}, false, t.Hooks(), found, result, answer);
    // After known moves, the rebuilt text carries no labels.
    EXPECT_EQ(answer, L"m4+ | m1");
    ASSERT_EQ(result.size(), 2u);
    EXPECT_TRUE(IsSameMove(result[0], m4));
}

TEST(PlayedDepthLadder, PauseHoldsAndSkipOrStopEnds) {
    for (int control : {1, 2, 3}) {
        TLadderTable t;
        t.control = control;  // the pause step resumes the ladder
        t.searched[3] = {{m1, L"m1"}};
        TMoveList result;
        std::wstring answer;
        uint8_t found = 0;
        RunDepthLadder({1, 3, 5}, true, t.Hooks(), found, result, answer);
        if (control == 1) {
            EXPECT_EQ(t.searchedDepths, (std::vector<uint16_t>{1, 3}));
            EXPECT_EQ(answer, L"m1");
        } else {
            EXPECT_TRUE(t.setDepths.empty());
            EXPECT_TRUE(answer.empty());
            EXPECT_EQ(found, 0);
        }
    }
}

}  // namespace app_solve_played_depth_ladder_test
