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
    for (const TMove& m : moves)
        list.push_back(m);
    return list;
}

TEST(PlayedTableAnswer, MovesWithinThePliesFormTheResult) {
    TMoveList result;
    std::wstring answer, longer;
    BuildTableAnswerTexts({{0, List({e})}, {3, List({a, b})}, {5, List({c})}, {11, List({d})}}, 9, 9,
                          LetterText, result, answer, longer);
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
    EXPECT_EQ(longest.Value(false), 7); // the best defence counts, plus the two plies played

    TWhiteMoveValue escape;
    EXPECT_TRUE(escape.AddReply(mate5));
    EXPECT_FALSE(escape.AddReply(ReplyOutcomeFromRegister(0)));
    EXPECT_EQ(escape.Value(false), 0);

    TWhiteMoveValue material;
    material.SetNoMaterial();
    EXPECT_EQ(material.Value(true), 0);

    TWhiteMoveValue noReply; // mate or stalemate on the board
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

} // namespace app_solve_played_table_answer_test

// ---------------------------------------------------------------- on the board
#include "chess/board/board.h"
#include "chess/board/texts.h"
#include "globalreg/generator/generator_driver.h"
#include "globalreg/store/register_list.h"
#include "support/answering_prompt.h"
#include "support/register_store.h"
#include "support/search_fixture.h"

namespace app_solve_played_table_answer_test {

constexpr uint64_t kRookKey = 4, kQueenKey = 2; // king and rook, king and queen, against a king

std::set<std::string> UciSet(const TMoveList& moves) {
    std::set<std::string> set;
    for (const TMove& m : moves)
        set.insert(TSearchFixture::MoveText(m));
    return set;
}

// The tables of the suite live in a folder of their own: king and rook
// against king generated for real, so that its mate lengths are true ones.
class TableAnswerOnBoard : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        folder = new TRegisterFolder;
        AnsweringPrompt prompt;
        TSearchFixture run;
        run.SetRoot("4k3/8/8/8/8/8/8/3RK3 w - - 0 1", 3);
        generated = GenerateGlobalRegister(run.problem, nullptr, 2);
        UnloadRegisterParts(false);
    }
    static void TearDownTestSuite() {
        UnloadRegisterParts(false);
        delete folder;
        folder = nullptr;
    }
    void SetUp() override { SetLanguageId(1); }
    void TearDown() override { UnloadRegisterParts(false); }

    struct TAnswer {
        bool fromRegister;
        TMoveList result;
        std::wstring answer, longer;
    };
    TAnswer Answer(const char* fen, uint16_t plies, uint16_t stipulated) {
        TChessboard& root = fx.SetRoot(fen, plies);
        TAnswer a;
        a.fromRegister = AnswerFromGlobalRegister(root, plies, stipulated, a.result, a.answer, a.longer);
        return a;
    }
    // The first moves the plain search proves, without any table.
    std::set<std::string> SearchedKeys(const char* fen, uint16_t plies) {
        TSearchFixture plain;
        TChessboard& root = plain.SetRoot(fen, plies);
        root.m_nFlags112 &= uint16_t(~F112_GLOBAL_REGISTER);
        return plain.ProvenKeys();
    }

    static TRegisterFolder* folder;
    static int8_t generated;
    TSearchFixture fx;
};
TRegisterFolder* TableAnswerOnBoard::folder = nullptr;
int8_t TableAnswerOnBoard::generated = 0;

// The moves the table answer lists within the plies are the keys the search proves.
TEST_F(TableAnswerOnBoard, RookEndingAgreesWithThePlainSearch) {
    ASSERT_EQ(generated, 1);
    const char* fens[] = {"6k1/8/6K1/8/8/8/8/R7 w - - 0 1", "7k/8/5K2/8/8/8/8/1R6 w - - 0 1",
                          "8/8/8/8/8/2k5/8/R3K3 w - - 0 1"};
    for (const char* fen : fens)
        for (uint16_t plies : {3, 5}) {
            const TAnswer a = Answer(fen, plies, plies);
            ASSERT_TRUE(a.fromRegister) << fen;
            EXPECT_EQ(UciSet(a.result), SearchedKeys(fen, plies)) << fen << " " << plies;
            EXPECT_EQ(a.longer.empty(), !a.result.empty()) << fen;
        }
    // The quickest group first, with its mate mark; the slower ones after " | ".
    const TAnswer mate = Answer("6k1/8/6K1/8/8/8/8/R7 w - - 0 1", 3, 3);
    EXPECT_EQ(mate.answer.rfind(L"Ra1-a8x", 0), 0u) << mate.answer;
    EXPECT_NE(mate.answer.find(L" | "), std::wstring::npos) << mate.answer;
}

// Mates longer than the plies left are named, by the move number from the
// problem's start, in the longer-mates text; nothing is played.
TEST_F(TableAnswerOnBoard, OnlyLongerMatesGoToTheLongerText) {
    const char* fen = "8/8/8/8/8/2k5/8/R3K3 w - - 0 1"; // no mate within three plies
    ASSERT_TRUE(SearchedKeys(fen, 3).empty());
    const TAnswer a = Answer(fen, 3, 7);
    ASSERT_TRUE(a.fromRegister);
    EXPECT_TRUE(a.result.empty());
    EXPECT_EQ(a.longer.rfind(L" >> #", 0), 0u) << a.longer;
    EXPECT_FALSE(a.answer.empty());
    // The heuristics word is as before.
    EXPECT_EQ(fx.root->m_nHeuristics, 0u);
}

// A table that does not know a reply position answers "unknown" (0xFFFF):
// the answer is dropped and the position searched, never a mate of -1 plies.
TEST_F(TableAnswerOnBoard, UnknownTableEntryDropsTheAnswer) {
    {
        TGlobalRegister queen(kQueenKey);
        WriteBytes(queen.GetRegisterFileName(0, false, false),
                   PlainRegisterData(queen.CountPositionsOfType(), REGISTER_FLAG_PAWNS48, 255));
    }
    const TAnswer a = Answer("6k1/8/6K1/8/8/8/8/Q7 w - - 0 1", 5, 5);
    EXPECT_FALSE(a.fromRegister);
    EXPECT_TRUE(a.result.empty());
    EXPECT_TRUE(a.answer.empty());
    EXPECT_TRUE(a.longer.empty());
}

// King and two knights cannot mate a bare king without its help; after a
// capture on the edge the rules leave it to the search.
TEST_F(TableAnswerOnBoard, TwoKnightsAgainstABareKing) {
    const TAnswer none = Answer("8/8/8/4k3/8/8/8/2NNK3 w - - 0 1", 5, 5);
    EXPECT_TRUE(none.fromRegister);
    EXPECT_TRUE(none.result.empty());
    EXPECT_TRUE(none.answer.empty());
    EXPECT_TRUE(none.longer.empty());
    // With a pawn beside them, or after the king on the edge took it, the
    // rules leave the position to the search.
    const TAnswer capture = Answer("7k/7P/8/8/8/8/8/4KNN1 w - - 0 1", 5, 5);
    EXPECT_FALSE(capture.fromRegister);
}

TEST(PlayedMinorMaterial, LoneBishopAndKnightRules) {
    TSearchFixture fx;
    struct Case {
        const char* fen;
        TReplyVerdict verdict;
        bool captured = false; // the last two moves took a man
    } cases[] = {
        {"7k/8/8/8/8/8/8/4KNN1 w - - 0 1", TReplyVerdict::NoMate},
        {"7k/8/8/8/8/8/8/4KNN1 w - - 0 1", TReplyVerdict::Undecided, true}, // the king helped into the net
        {"8/8/8/4k3/8/8/8/4KNN1 w - - 0 1", TReplyVerdict::NoMate, true},   // off the edge
        {"7k/8/8/8/8/8/8/r3KNN1 w - - 0 1", TReplyVerdict::NoMate}, // a rook, and no mate within three plies
        {"6rk/8/7K/4N3/8/8/8/6N1 w - - 0 1", TReplyVerdict::Undecided},  // ... and with one (Ne5-f7)
        {"8/8/8/4k3/8/8/8/2B1K3 w - - 0 1", TReplyVerdict::NoMate},      // no black man beside the king
        {"1k6/2p5/8/8/8/8/8/2B1K3 w - - 0 1", TReplyVerdict::Undecided}, // on b8 with a man beside it
        {"8/4p3/4k3/8/8/8/8/2B1K3 w - - 0 1", TReplyVerdict::NoMate},    // one man, an open square
        {"8/3pp3/4k3/8/8/8/8/2B1K3 w - - 0 1", TReplyVerdict::Undecided},
        {"8/8/8/4k3/8/8/8/2N1K3 w - - 0 1", TReplyVerdict::NoMate},
        {"k7/p7/8/8/8/8/8/2N1K3 w - - 0 1", TReplyVerdict::Undecided}, // a pawn on the king's rook file
        {"8/8/8/8/8/8/8/R3K2k w - - 0 1", TReplyVerdict::Undecided},   // a rook: the rules do not decide
        {"8/8/8/4k3/8/8/4P3/4K3 w - - 0 1", TReplyVerdict::Undecided},
    };
    for (const Case& c : cases) {
        TChessboard& root = fx.SetRoot(c.fen, 5);
        EXPECT_EQ(MinorMaterialVerdict(root, c.captured, false, false), c.verdict) << c.fen;
    }
}

} // namespace app_solve_played_table_answer_test
