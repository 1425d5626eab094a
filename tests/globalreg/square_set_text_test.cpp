#include <gtest/gtest.h>

#include "chess/board/board.h"
#include "globalreg/square_set_text.h"

namespace globalreg_square_set_text_test {

namespace {

TEST(SquareSetText, ReadsSquaresOnce) {
    SquareList64 list;
    ParseSetOfSquares(list, "a1, b2 c3");
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 9);
    EXPECT_EQ(list[2], 18);
    ParseSetOfSquares(list, "a1 A1\th8");
    EXPECT_EQ(list.Count(), 2);
    ParseSetOfSquares(list, "");
    EXPECT_EQ(list.Count(), 0);
}

TEST(SquareSetText, BadTextsFailWithTheText) {
    for (const char* text : {"a1,", "a1 ", "a10", "a9", "1a", "a"}) {
        SquareList64 list;
        try {
            ParseSetOfSquares(list, text);
            ADD_FAILURE() << text;
        } catch (const NotationError& e) {
            EXPECT_EQ(e.m_strMessage, std::string("Error in ParseSetOfSquares: ") + text);
        }
    }
}

} // namespace

}  // namespace globalreg_square_set_text_test
