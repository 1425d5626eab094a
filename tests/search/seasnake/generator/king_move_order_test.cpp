#include "search/seasnake/generator/king_move_order.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_seasnake_generator_king_move_order_test {

namespace {

struct TScored {
    std::string move;
    int score;
    bool operator==(const TScored& o) const { return move == o.move && score == o.score; }
};
std::ostream& operator<<(std::ostream& os, const TScored& s) { return os << s.move << ":" << s.score; }

using Order = uint8_t (*)(TChessboard&, uint8_t, TMove*, uint8_t, uint8_t, uint8_t, const int8_t*, uint8_t,
                          uint8_t);

std::vector<TScored> Ordered(Order order, TChessboard& node, const std::vector<const char*>& uci, uint8_t t,
                             uint8_t k, uint8_t n, const int8_t* map) {
    TMove moves[16];
    int count = 0;
    for (const char* m : uci) moves[count++] = MoveFromUci(m);
    EXPECT_EQ(order(node, uint8_t(count), moves, t, k, n, map, 0, 0), count);
    std::vector<TScored> out;
    for (int i = 0; i < count; ++i) out.push_back({TSearchFixture::MoveText(moves[i]), int8_t(moves[i].score)});
    return out;
}

TChessboard& SeaSnakeRoot(TSearchFixture& fx, const char* fen, uint8_t p2 = NO_SQUARE, uint8_t p1 = NO_SQUARE) {
    TChessboard& root = fx.SetRoot(fen, 11);
    ClearSeaSnakeRecord(fx.data->m_SeaSnake);
    fx.data->m_SeaSnake.m_chPendulumSquare2 = p2;
    fx.data->m_SeaSnake.m_chPendulumSquare1 = p1;
    return root;
}

TEST(SeaSnakeKingMoveOrder, PawnMovesAndThePieceMovedLast) {
    // White moved the rook last: moving it again, like any pawn move, comes
    // first; the others are scored by their distance from "none" (h0).
    TSearchFixture fx;
    TChessboard& root = SeaSnakeRoot(fx, "7k/8/8/8/8/8/6PP/R1B1K3 w - - 0 1");
    TChessboard& node = fx.Play(fx.Play(root, "a1a2"), "h8g8");
    const int8_t map[64] = {};
    const std::vector<const char*> moves = {"c1d2", "e1e2", "a2a3", "h2h3"};
    EXPECT_EQ(Ordered(OrderSeaSnakeKingMoves, node, moves, NO_SQUARE, NO_SQUARE, NO_SQUARE, map),
              (std::vector<TScored>{{"h2h3", -127}, {"a2a3", -124}, {"e1e2", 27}, {"c1d2", 36}}));
    EXPECT_EQ(Ordered(OrderSeaSnakeKingMovesSimple, node, moves, NO_SQUARE, NO_SQUARE, NO_SQUARE, map),
              (std::vector<TScored>{{"h2h3", -128}, {"a2a3", -125}, {"e1e2", 27}, {"c1d2", 36}}));
}

TEST(SeaSnakeKingMoveOrder, KingStepNextToThePendulum) {
    // Kd2 is the preferred square, next to pendulum square 1 (c3).
    TSearchFixture fx;
    TChessboard& root = SeaSnakeRoot(fx, "7k/8/8/8/8/8/8/4K3 w - - 0 1", uint8_t(Sq("c4")), uint8_t(Sq("c3")));
    int8_t map[64] = {};
    map[Sq("d2")] = 1;
    const uint8_t t = uint8_t(Sq("c2")), k = uint8_t(Sq("b2")), n = uint8_t(Sq("d2"));
    EXPECT_EQ(Ordered(OrderSeaSnakeKingMovesSimple, root, {"e1f1", "e1d2"}, t, k, n, map)[0],
              (TScored{"e1d2", -128}));
    EXPECT_EQ(Ordered(OrderSeaSnakeKingMoves, root, {"e1f1", "e1d2"}, t, k, n, map)[0], (TScored{"e1d2", -127}));
}

TEST(SeaSnakeKingMoveOrder, PawnCaptures) {
    TSearchFixture fx;
    int8_t map[64] = {};
    // The king takes a pawn with nothing below it but the king's own square.
    TChessboard& root = SeaSnakeRoot(fx, "7k/8/8/4p3/4K3/8/8/8 w - - 0 1");
    map[Sq("e5")] = 1;
    EXPECT_EQ(Ordered(OrderSeaSnakeKingMoves, root, {"e4d4", "e4e5"}, NO_SQUARE, NO_SQUARE, NO_SQUARE, map)[0],
              (TScored{"e4e5", -127}));
    EXPECT_EQ(Ordered(OrderSeaSnakeKingMovesSimple, root, {"e4d4", "e4e5"}, NO_SQUARE, NO_SQUARE, NO_SQUARE, map)[0],
              (TScored{"e4e5", -128}));
    // A rook taking a pawn goes just below the best score of the list.
    TChessboard& rook = SeaSnakeRoot(fx, "7k/p7/8/8/8/8/8/R1B1K3 w - - 0 1");
    const int8_t none[64] = {};
    EXPECT_EQ(Ordered(OrderSeaSnakeKingMoves, rook, {"c1d2", "e1e2", "a1a7"}, NO_SQUARE, NO_SQUARE, NO_SQUARE, none),
              (std::vector<TScored>{{"a1a7", 26}, {"e1e2", 27}, {"c1d2", 36}}));
}

TEST(SeaSnakeKingMoveOrder, PendulumCaptureAndReleasedPawns) {
    TSearchFixture fx;
    const int8_t none[64] = {};
    // The rook takes the pendulum bishop on pendulum square 2: 80 off its distance score (45).
    TChessboard& rook = SeaSnakeRoot(fx, "7k/8/8/3b4/8/8/8/3RK3 w - - 0 1", uint8_t(Sq("d5")), uint8_t(Sq("d6")));
    for (Order order : {Order(OrderSeaSnakeKingMoves), Order(OrderSeaSnakeKingMovesSimple)})
        EXPECT_EQ(Ordered(order, rook, {"d1d5"}, NO_SQUARE, NO_SQUARE, NO_SQUARE, none)[0], (TScored{"d1d5", -35}));
    // Once tracking is released, a king capture counts only diagonally in
    // front of the reference square; otherwise it is an ordinary step (45 - 20).
    TChessboard& king = SeaSnakeRoot(fx, "7k/8/8/4p3/4K3/8/8/8 w - - 0 1");
    king.m_nFlags112 |= 0x1000;
    int8_t map[64] = {};
    map[Sq("e5")] = 1;
    EXPECT_EQ(Ordered(OrderSeaSnakeKingMoves, king, {"e4e5"}, NO_SQUARE, NO_SQUARE, NO_SQUARE, map)[0],
              (TScored{"e4e5", 25}));
    EXPECT_EQ(Ordered(OrderSeaSnakeKingMovesSimple, king, {"e4e5"}, NO_SQUARE, NO_SQUARE, NO_SQUARE, map)[0],
              (TScored{"e4e5", 25}));
    const uint8_t d4 = uint8_t(Sq("d4"));
    EXPECT_EQ(Ordered(OrderSeaSnakeKingMoves, king, {"e4e5"}, NO_SQUARE, d4, NO_SQUARE, map)[0].score, -127);
    EXPECT_EQ(Ordered(OrderSeaSnakeKingMovesSimple, king, {"e4e5"}, NO_SQUARE, d4, NO_SQUARE, map)[0].score, -128);
}

TEST(SeaSnakeKingMoveOrder, EqualLeadersThatAllowACheckGoBehind) {
    // Kd1 and Kf1 score alike; after Kf1 the pawn checks on g2.
    TSearchFixture fx;
    TChessboard& root = SeaSnakeRoot(fx, "7k/8/8/8/8/6p1/8/4K3 w - - 0 1");
    const int8_t map[64] = {};
    const uint8_t e8 = uint8_t(Sq("e8"));
    for (Order order : {Order(OrderSeaSnakeKingMoves), Order(OrderSeaSnakeKingMovesSimple)}) {
        EXPECT_EQ(Ordered(order, root, {"e1f1", "e1d1"}, e8, e8, NO_SQUARE, map),
                  (std::vector<TScored>{{"e1d1", 63}, {"e1f1", 64}}));
        // A single move is scored but not raised.
        EXPECT_EQ(Ordered(order, root, {"e1f1"}, e8, e8, NO_SQUARE, map), (std::vector<TScored>{{"e1f1", 63}}));
    }
}

} // namespace

}  // namespace search_seasnake_generator_king_move_order_test
