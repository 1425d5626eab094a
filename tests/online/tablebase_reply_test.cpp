#include <gtest/gtest.h>

#include <string>

#include "online/tablebase_reply.h"

namespace online_tablebase_reply_test {

namespace {

TLiChessResult Parse(const std::string& reply) {
    TLiChessResult answer;
    ParseTablebaseReply(reply, answer);
    return answer;
}

std::string MoveText(const std::string& uci, const std::string& rest = "\"wdl\":-1,\"dtm\":-5,\"dtz\":3") {
    return "{\"uci\":\"" + uci + "\"," + rest + "}";
}

TEST(TablebaseReply, PositionValues) {
    // No wdl key: the category decides, and a null dtm is unknown.
    TLiChessResult a = Parse("{\"category\":\"win\",\"dtm\":null,\"dtz\":5,\"moves\":[]}");
    EXPECT_EQ(a.m_nWdl, 1);
    EXPECT_EQ(a.m_nDtm, -32768);
    EXPECT_EQ(a.m_nDtz, 5);
    EXPECT_EQ(a.m_nMoveCount, 0);
    // No moves key: no move list, the values kept.
    TLiChessResult b = Parse("{\"wdl\": -2,\"dtm\": -17,\"dtz\":-300}");
    EXPECT_EQ(b.m_nWdl, -1);
    EXPECT_EQ(b.m_nDtm, -17);
    EXPECT_EQ(b.m_nDtz, 255);
    EXPECT_EQ(b.m_nMoveCount, -1);
    // Nothing the parser knows: the failure record.
    TLiChessResult c = Parse("No internet connection");
    EXPECT_EQ(c.m_nWdl, kTablebaseWdlUnknown);
    EXPECT_EQ(c.m_nDtm, kTablebaseDtmUnknown);
    EXPECT_EQ(c.m_nDtz, kTablebaseDtzUnknown);
    EXPECT_EQ(c.m_nMoveCount, -1);
    EXPECT_FALSE(IsAcceptedTablebaseAnswer(c, false));
}

TEST(TablebaseReply, CategoriesAndDistancesToZeroing) {
    struct Case {
        const char* text;
        int8_t wdl;
    } categories[] = {{"\"win\"", 1},  {"\"cursed-win\"", 1}, {"\"loss\"", -1}, {"\"blessed-loss\"", -1},
                      {"\"draw\"", 0}, {"\"unknown\"", -2},   {" \"win\"", -2}};
    for (const Case& c : categories)
        EXPECT_EQ(ParseWdlCategory(c.text), c.wdl) << c.text;
    struct Dtz {
        const char* text;
        uint8_t dtz;
    } dtzs[] = {{"300", 254},  {"-3", 3},     {"-300", 255}, {"254", 254},  {"255", 254},
                {"-254", 254}, {"-255", 255}, {"0", 0},      {"null", 255}, {",", 255}};
    for (const Dtz& d : dtzs)
        EXPECT_EQ(ParseDtz(d.text), d.dtz) << d.text;
}

TEST(TablebaseReply, MoveEntries) {
    TLiChessResult a = Parse("{\"wdl\":1,\"dtm\":9,\"moves\":[" + MoveText("a7a8q") + "," +
                             MoveText("E1G1", "\"category\":\"draw\",\"dtm\":null") + "]}");
    ASSERT_EQ(a.m_nMoveCount, 2);
    EXPECT_EQ(a.m_vMoves[0].from, 48);
    EXPECT_EQ(a.m_vMoves[0].to, 56);
    EXPECT_EQ(a.m_vMoves[0].promotion, 12);
    EXPECT_EQ(a.m_vMoves[0].wdl, -1);
    EXPECT_EQ(a.m_vMoves[0].dtm, -5);
    EXPECT_EQ(a.m_vMoves[0].dtz, 3);
    EXPECT_EQ(a.m_vMoves[1].from, 4);
    EXPECT_EQ(a.m_vMoves[1].to, 6);
    EXPECT_EQ(a.m_vMoves[1].wdl, 0);
    EXPECT_EQ(a.m_vMoves[1].dtm, -32768);
    EXPECT_EQ(a.m_vMoves[1].dtz, 255);
    // An upper-case promotion letter, a move without its dtm, a cut-off
    // move or a square off the board leave no move list.
    for (const std::string& bad : {MoveText("a7a8Q"), MoveText("a7a8q", "\"wdl\":1"),
                                   std::string("{\"uci\":\"a7a"), MoveText("i7a8q")})
        EXPECT_EQ(Parse("{\"wdl\":1,\"dtm\":9,\"moves\":[" + bad + "]}").m_nMoveCount, -1) << bad;
}

TEST(TablebaseReply, TooManyMovesRejectTheReply) {
    std::string moves;
    for (int i = 0; i < 300; ++i)
        moves += MoveText("a1a2") + ",";
    const TLiChessResult a = Parse("{\"wdl\":1,\"dtm\":9,\"moves\":[" + moves + "]}");
    EXPECT_EQ(a.m_nMoveCount, -1);
    EXPECT_TRUE(a.m_vMoves.empty());
    EXPECT_FALSE(IsAcceptedTablebaseAnswer(a, false));
}

TEST(TablebaseReply, AcceptanceRules) {
    TLiChessResult a = Parse("{\"wdl\":null,\"dtm\":null,\"moves\":[]}");
    EXPECT_FALSE(IsAcceptedTablebaseAnswer(a, false)); // unknown value, unknown distance
    EXPECT_TRUE(IsAcceptedTablebaseAnswer(a, true));   // a stored one may be unknown
    a.m_nDtm = 7;
    EXPECT_TRUE(IsAcceptedTablebaseAnswer(a, false));
    TLiChessResult b = Parse("{\"wdl\":1,\"dtm\":9,\"moves\":[" + MoveText("a1a1") + "]}");
    EXPECT_FALSE(IsAcceptedTablebaseAnswer(b, false)); // from equals to
    b.m_vMoves[0].to = 9;
    b.m_vMoves[0].wdl = 2;
    EXPECT_FALSE(IsAcceptedTablebaseAnswer(b, false));
    b.m_vMoves[0].wdl = 0;
    EXPECT_TRUE(IsAcceptedTablebaseAnswer(b, false));
    b.m_nMoveCount = 2; // the count must match the entries
    EXPECT_FALSE(IsAcceptedTablebaseAnswer(b, false));
}

TEST(TablebaseReply, IllegalEntriesAreDropped) {
    // White Kc6, Rh1; Black Ka8: Rh1-h8 is legal, Kc6-b7 is not (next to the
    // black king), Rh1-a8 is no move at all.
    TLiChessResult a = Parse("{\"wdl\":1,\"dtm\":1,\"moves\":[" + MoveText("h1h8") + "," + MoveText("c6b7") +
                             "," + MoveText("h1a8") + "," + MoveText("c6d6") + "]}");
    ASSERT_EQ(a.m_nMoveCount, 4);
    ASSERT_TRUE(DropIllegalTablebaseMoves("k7/8/2K5/8/8/8/8/7R_w_-_-_0_64", a));
    ASSERT_EQ(a.m_nMoveCount, 2);
    EXPECT_EQ(a.m_vMoves[0].to, 63);
    EXPECT_EQ(a.m_vMoves[1].to, 43);
    EXPECT_FALSE(DropIllegalTablebaseMoves("not a position", a));
    // Black to move: only Black's moves are legal.
    TLiChessResult b =
        Parse("{\"wdl\":-1,\"dtm\":-2,\"moves\":[" + MoveText("a8b8") + "," + MoveText("a1a2") + "]}");
    ASSERT_TRUE(DropIllegalTablebaseMoves("k7/8/1K6/8/8/8/8/R7_b_-_-_0_64", b));
    ASSERT_EQ(b.m_nMoveCount, 1);
    EXPECT_EQ(b.m_vMoves[0].from, 56);
}

} // namespace

}  // namespace online_tablebase_reply_test
