#include <gtest/gtest.h>

#include <deque>

#include "problems/problem.h"
#include "support/problem_test_helpers.h"

namespace problems_variants_test {

namespace {

TVariantMove VM(TMove m, const char* text) {
    return TVariantMove{m, text, L""};
}

const TMove e4 = MakeMove4(12, 28), e5 = MakeMove4(52, 36), Nf3 = MakeMove4(6, 21), Nc6 = MakeMove4(57, 42),
            Bc4 = MakeMove4(5, 26), Bb5 = MakeMove4(5, 33), Nf6 = MakeMove4(62, 45);

class Variants : public ::testing::Test {
  protected:
    ThreadSettingsScope m_Scope{1, 0};
    TChessProblem m_Problem;
    std::deque<TChessboard> m_Line; // nodes of the played line; stable addresses

    void Add(const std::wstring& name, std::vector<TVariantMove> moves) {
        m_Problem.m_mapVariants[name] = TProblemVariant{name, std::move(moves)};
    }
    // Plays the moves from the root (the board itself is not changed) and shows the last node.
    const TChessboard* Play(std::initializer_list<TMove> moves) {
        m_Line.clear();
        const TChessboard* node = m_Problem.m_pBoard;
        for (TMove m : moves) {
            m_Line.push_back(ChildNode(*node, m));
            node = &m_Line.back();
        }
        m_Problem.m_pCurrentNode = const_cast<TChessboard*>(node);
        return node;
    }
};

TEST_F(Variants, MainVariantIsStoredUnderTheLanguagesName) {
    Add(L"Wariant g\u0142\u00f3wny", {VM(e4, "e2-e4")});
    Add(L"Main variant", {VM(e4, "e2-e4"), VM(e5, "e7-e5")});
    Add(L"\u041e\u0441\u043d\u043e\u0432\u043d\u0438\u0439 \u0432\u0430\u0440\u0456\u0430\u043d\u0442", {});
    for (int id : {0, 1, 2, 7}) {
        SetLanguageId(id);
        const TProblemVariant* main = m_Problem.FindMainVariant();
        ASSERT_NE(main, nullptr) << id;
        EXPECT_EQ(main->m_sName, MainVariantName(id));
    }
    EXPECT_EQ(std::wstring(MainVariantName(7)), L"Main variant");
}

TEST_F(Variants, UkrainianFindsNothingUnderTheEnglishName) {
    Add(L"Main variant", {VM(e4, "e2-e4")});
    SetLanguageId(2);
    EXPECT_EQ(m_Problem.FindMainVariant(), nullptr);
    EXPECT_EQ(m_Problem.GetMainVariantAgreement(m_Problem.m_pBoard, {}), 0);
    EXPECT_FALSE(m_Problem.IsMainVariantShown());
}

TEST_F(Variants, BestAgreeingVariantIsTheFirstInNameOrderWithTheLargestCount) {
    Add(L"b", {VM(e4, ""), VM(e5, ""), VM(Bc4, "")});
    Add(L"a", {VM(e4, ""), VM(e5, ""), VM(Nf3, "")});
    Add(L"c", {VM(e4, ""), VM(Nc6, "")});
    const TChessboard* shown = Play({e4, e5});
    TProblemVariant* best = nullptr;
    EXPECT_EQ(m_Problem.FindBestAgreeingVariant(shown, {}, &best), 2);
    ASSERT_NE(best, nullptr);
    EXPECT_EQ(best->m_sName, L"a");
    // The move to replay next decides between a and b.
    EXPECT_EQ(m_Problem.FindBestAgreeingVariant(shown, {Bc4}, &best), 3);
    EXPECT_EQ(best->m_sName, L"b");
}

TEST_F(Variants, AgreementCountsThePlayedLineThenTheMovesAfter) {
    TProblemVariant longer{L"x", {VM(e4, ""), VM(e5, ""), VM(Nf3, ""), VM(Nc6, ""), VM(Bb5, "")}};
    const TChessboard* shown = Play({e4, e5});
    // Moves to replay: the next one is the last record.
    EXPECT_EQ(CountVariantAgreement(shown, {Nf6, Nc6, Nf3}, longer), 4);
    EXPECT_EQ(CountVariantAgreement(shown, {}, longer), 2);
    TProblemVariant shorter{L"y", {VM(e4, "")}};
    EXPECT_EQ(CountVariantAgreement(shown, {Nf3}, shorter), 1);
    TProblemVariant other{L"z", {VM(e4, ""), VM(Nc6, ""), VM(Nf3, "")}};
    EXPECT_EQ(CountVariantAgreement(shown, {Nf3}, other), 1); // stops at the first disagreement
    TProblemVariant promotion{L"p", {VM(MakeMove4(12, 28, QUEEN), "")}};
    EXPECT_EQ(CountVariantAgreement(shown, {}, promotion), 0);
}

TEST_F(Variants, NextMovesOfAgreeingVariantsAreReportedOnlyWhenTheyBranch) {
    Add(L"a", {VM(e4, "e2-e4"), VM(e5, "e7-e5"), VM(Nf3, "Ng1-f3")});
    Add(L"b", {VM(e4, "e2-e4"), VM(e5, "e7-e5"), VM(Bc4, "Bf1-c4")});
    Add(L"c", {VM(e4, "e2-e4"), VM(Nc6, "Nb8-c6")});
    const TChessboard* shown = Play({e4, e5});
    TVariantsByNode diverging, alive;
    TVariantsByText next;
    next["stale"] = {};
    m_Problem.GroupVariantsAlongLine(shown, diverging, alive, next);
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next.count("Ng1-f3"), 1u);
    EXPECT_EQ(next.count("Bf1-c4"), 1u);
    // c leaves the line after White's first move.
    const TChessboard* afterE4 = &m_Line[0];
    ASSERT_EQ(diverging.count(afterE4), 1u);
    EXPECT_EQ((*diverging[afterE4].begin())->m_sName, L"c");
    EXPECT_EQ(alive[afterE4].size(), 3u);

    m_Problem.m_mapVariants[L"b"].m_vMoves[2] = VM(Nf3, "Ng1-f3");
    diverging.clear();
    alive.clear();
    m_Problem.GroupVariantsAlongLine(shown, diverging, alive, next);
    EXPECT_TRUE(next.empty());
}

TEST_F(Variants, WithoutVariantsTheGroupingOnlyEmptiesTheNextMoves) {
    const TChessboard* shown = Play({e4});
    TVariantsByNode diverging, alive;
    diverging[shown] = {};
    TVariantsByText next;
    next["x"] = {};
    m_Problem.GroupVariantsAlongLine(shown, diverging, alive, next);
    EXPECT_EQ(diverging.size(), 1u);
    EXPECT_TRUE(alive.empty());
    EXPECT_TRUE(next.empty());
    TProblemVariant* best = reinterpret_cast<TProblemVariant*>(1);
    EXPECT_EQ(m_Problem.FindBestAgreeingVariant(shown, {}, &best), 0);
    EXPECT_EQ(best, reinterpret_cast<TProblemVariant*>(1));
}

TEST_F(Variants, MainVariantShownOnlyWhenTheWholeLineIsPlayed) {
    SetLanguageId(1);
    Add(L"Main variant", {});
    m_Problem.m_pBoard->m_nPlies = 3;
    m_Problem.m_pCurrentNode = m_Problem.m_pBoard;
    EXPECT_FALSE(m_Problem.IsMainVariantShown()); // the root, even with an empty main variant
    m_Problem.m_mapVariants[L"Main variant"].m_vMoves = {VM(e4, ""), VM(e5, ""), VM(Nf3, "")};
    Play({e4, e5});
    EXPECT_FALSE(m_Problem.IsMainVariantShown());
    Play({e4, e5, Nf3});
    EXPECT_TRUE(m_Problem.IsMainVariantShown());
    Play({e4, e5, Bc4});
    EXPECT_FALSE(m_Problem.IsMainVariantShown());
}

} // namespace

}  // namespace problems_variants_test
