#include <gtest/gtest.h>

#include "app/solve/played/table_answer.h"
#include "globalreg/store/global_register.h"

namespace app_solve_played_table_answer_test {

using namespace solve::played;

const TMove a = MakeMove4(1, 9), b = MakeMove4(2, 10), c = MakeMove4(3, 11), d = MakeMove4(4, 12),
            e = MakeMove4(5, 13);

// Names the moves by letter, as the answer shows them.
std::wstring LetterText(const TMoveList& moves, bool) {
    std::wstring text;
    for (size_t i = 0; i < moves.size(); ++i) {
        if (i) text += L", ";
        text += wchar_t(L'a' + moves[i].from - 1);
    }
    return text;
}

TMoveList List(std::initializer_list<TMove> moves) {
    TMoveList list;
    for (const TMove& m : moves) list.push_back(m);
    return list;
}

TEST(PlayedTableAnswer, MovesWithinThePliesFormTheResult) {
    TMoveList result;
    std::wstring answer, longer;
    BuildTableAnswerTexts({{0, List({e})}, {3, List({a, b})}, {5, List({c})}, {11, List({d})}}, 9, 9, LetterText,
                          result, answer, longer);
    ASSERT_EQ(result.size(), 3u);
    EXPECT_TRUE(IsSameMove(result[0], a));
    EXPECT_TRUE(IsSameMove(result[1], b));
    EXPECT_TRUE(IsSameMove(result[2], c));
    EXPECT_EQ(answer, L"a, b | c >> #6 d");
    EXPECT_EQ(longer, L"");
}

TEST(PlayedTableAnswer, OnlyLongerMatesFillTheLongerText) {
    TMoveList result;
    std::wstring answer, longer;
    BuildTableAnswerTexts({{11, List({d})}, {13, List({e})}}, 9, 9, LetterText, result, answer, longer);
    EXPECT_TRUE(result.empty());
    EXPECT_EQ(answer, L"d >> #7 e");
    EXPECT_EQ(longer, L" >> #6 d >> #7 e");
    // Counted from the problem's start: 4 plies already played of a #7.
    result.clear();
    answer.clear();
    longer.clear();
    BuildTableAnswerTexts({{11, List({d})}}, 9, 13, LetterText, result, answer, longer);
    EXPECT_EQ(longer, L" >> #8 d");
}

TEST(PlayedTableAnswer, WhiteMoveValueFromItsReplies) {
    const TReplyOutcome mate3{TReplyVerdict::Mate, 3}, mate5{TReplyVerdict::Mate, 5};
    TWhiteMoveValue longest;
    EXPECT_TRUE(longest.AddReply(mate3));
    EXPECT_TRUE(longest.AddReply(mate5));
    EXPECT_TRUE(longest.AddReply(mate3));
    EXPECT_EQ(longest.Value(false), 7);  // the best defence counts, plus the two plies played

    TWhiteMoveValue escape;
    EXPECT_TRUE(escape.AddReply(mate5));
    EXPECT_FALSE(escape.AddReply(ReplyOutcomeFromRegister(0)));
    EXPECT_EQ(escape.Value(false), 0);

    TWhiteMoveValue material;
    material.SetNoMaterial();
    EXPECT_EQ(material.Value(true), 0);

    TWhiteMoveValue noReply;  // mate or stalemate on the board
    EXPECT_EQ(noReply.Value(true), 1);
    EXPECT_EQ(noReply.Value(false), 0);
}

TEST(PlayedTableAnswer, UnknownRegisterAnswerIsUndecided) {
    EXPECT_EQ(ReplyOutcomeFromRegister(kRegisterUnknown).m_eVerdict, TReplyVerdict::Undecided);
    EXPECT_EQ(ReplyOutcomeFromRegister(0).m_eVerdict, TReplyVerdict::NoMate);
    const TReplyOutcome mate = ReplyOutcomeFromRegister(7);
    EXPECT_EQ(mate.m_eVerdict, TReplyVerdict::Mate);
    EXPECT_EQ(mate.m_nPlies, 7);
    // An unknown reply among mates must not let the move read as a mate.
    TWhiteMoveValue value;
    EXPECT_TRUE(value.AddReply(ReplyOutcomeFromRegister(3)));
    EXPECT_FALSE(value.AddReply(ReplyOutcomeFromRegister(kRegisterUnknown)));
    EXPECT_TRUE(value.IsUndecided());
}

}  // namespace app_solve_played_table_answer_test
