// The board questions of the ordering of Black's replies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/predicates/checks/checking_white_moves.h"
#include "search/defence/ordering/defence_ordering_tests.h"
#include "support/board_builder.h"
#include "support/node_snapshot.h"

namespace search_defence_ordering_defence_ordering_tests_test {

namespace {

void Place(TStandaloneBoard& b, const std::string& pieces, uint16_t plies = 9) {
    PlacePieces(b, pieces);
    UpdateCheckStates(b);
    b.m_nPlies = b.m_nRootPlies = plies;
    b.m_nHeuristics = 0;
}

TEST(SortMovesByScore, SignedAscending) {
    TMove moves[4] = {MakeMove4(0, 1, 0, 5), MakeMove4(0, 2, 0, 200), MakeMove4(0, 3, 0, 0),
                      MakeMove4(0, 4, 0, 127)};
    SortMovesByScore(moves, moves + 4);
    EXPECT_EQ(moves[0].to, 2); // -56
    EXPECT_EQ(moves[1].to, 3);
    EXPECT_EQ(moves[2].to, 1);
    EXPECT_EQ(moves[3].to, 4);
}

// The order the search was built on: the library's sort under the signed score.
std::vector<uint32_t> LibraryOrder(std::vector<TMove> moves) {
    std::sort(moves.begin(), moves.end(), [](const TMove& x, const TMove& y) { return x.SignedScore() < y.SignedScore(); });
    std::vector<uint32_t> order;
    for (const TMove& m : moves)
        order.push_back(m.AsU32());
    return order;
}

std::vector<uint32_t> SortedOrder(std::vector<TMove> moves) {
    SortMovesByScore(moves.data(), moves.data() + moves.size());
    std::vector<uint32_t> order;
    for (const TMove& m : moves)
        order.push_back(m.AsU32());
    return order;
}

// Distinct moves (from, to and promotion byte from the index) with the scores given.
std::vector<TMove> MovesWithScores(const std::vector<int>& scores) {
    std::vector<TMove> moves;
    for (size_t i = 0; i < scores.size(); ++i)
        moves.push_back(MakeMove4(int(i % 64), int(i / 64 % 64), int(i / 4096), scores[i]));
    return moves;
}

// Scores that drive the library's sort to its worst partitions (the
// adversary gives a score only when a comparison needs one), so that a list
// runs out of partition depth and falls to the heap sort.
std::vector<int> WorstPartitionScores(int n) {
    const int gas = n;
    std::vector<int> value(static_cast<size_t>(n), gas);
    int solid = 0, candidate = 0;
    std::vector<int> index(static_cast<size_t>(n));
    std::iota(index.begin(), index.end(), 0);
    std::sort(index.begin(), index.end(), [&](int x, int y) {
        if (value[size_t(x)] == gas && value[size_t(y)] == gas) value[size_t(x == candidate ? x : y)] = solid++;
        if (value[size_t(x)] == gas) candidate = x;
        else if (value[size_t(y)] == gas) candidate = y;
        return value[size_t(x)] < value[size_t(y)];
    });
    for (int& v : value)
        v -= 100;
    return value;
}

// A small linear congruential generator: the same lists on every run.
struct TScoreDraws {
    uint32_t state;
    uint32_t operator()() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

TEST(SortMovesByScore, SameOrderAsTheLibrarySortTiesIncluded) {
    TScoreDraws next{12345};
    int lists = 0;
    // Random lists of every length a node can have, with few or many distinct
    // scores (ties everywhere, or almost none), and a tail of dropped replies.
    for (int length = 0; length <= 256; ++length) {
        for (int spread : {1, 3, 8, 40, 256}) {
            std::vector<int> scores(static_cast<size_t>(length));
            for (int& v : scores)
                v = spread == 256 ? int(next() % 256) - 128 : int(next() % unsigned(spread)) * (256 / spread) - 100;
            if (length > 4 && spread == 8)
                for (int k = length - length / 4; k < length; ++k)
                    scores[size_t(k)] = 127;
            const std::vector<TMove> moves = MovesWithScores(scores);
            ASSERT_EQ(SortedOrder(moves), LibraryOrder(moves)) << "length " << length << " spread " << spread;
            ++lists;
        }
    }
    // Shaped lists: sorted, reversed, all equal, organ pipe, and the worst partitions.
    for (int length : {17, 33, 64, 100, 150, 200}) {
        std::vector<std::vector<int>> shapes(5, std::vector<int>(size_t(length)));
        for (int i = 0; i < length; ++i) {
            shapes[0][size_t(i)] = i - 100;
            shapes[1][size_t(i)] = 100 - i;
            shapes[2][size_t(i)] = -3;
            shapes[3][size_t(i)] = std::min(i, length - i) - 50;
        }
        shapes[4] = WorstPartitionScores(length);
        for (const std::vector<int>& scores : shapes) {
            const std::vector<TMove> moves = MovesWithScores(scores);
            ASSERT_EQ(SortedOrder(moves), LibraryOrder(moves)) << "shaped length " << length;
            ++lists;
        }
    }
    EXPECT_EQ(lists, 257 * 5 + 6 * 5);
}

// Lists shaped like a node's scored replies: scores bunched near zero, a
// few far out, dropped replies (127) anywhere, lengths around those of a
// node with a queen; many seeds, so that every way the partitions and the
// short runs meet ties is met.
TEST(SortMovesByScore, SameOrderAsTheLibrarySortOnReplyLists) {
    TScoreDraws next{777};
    int lists = 0;
    for (int round = 0; round < 20000; ++round) {
        const int length = 2 + int(next() % 80);
        const int width = 1 + int(next() % 12);
        const int dropped = int(next() % 4);
        std::vector<int> scores(static_cast<size_t>(length));
        for (int& v : scores) {
            const uint32_t r = next();
            if (int(r % 16) < dropped) v = 127;
            else if (r % 23 == 0) v = int(next() % 256) - 128;
            else v = int(next() % unsigned(2 * width + 1)) - width;
        }
        const std::vector<TMove> moves = MovesWithScores(scores);
        ASSERT_EQ(SortedOrder(moves), LibraryOrder(moves)) << "round " << round << " length " << length;
        ++lists;
    }
    EXPECT_EQ(lists, 20000);
}

TEST(FindUncoveredWhiteAttacks, PawnsNeverKnightOnlyAwayFromTheKing) {
    TStandaloneBoard b;
    uint8_t targets[16], attackers[16];
    // d4 was vacated: the rook d1 now sees d7 (a knight nothing defends).
    Place(b, "Kh1 Rd1 nd7 ka8");
    EXPECT_EQ(FindUncoveredWhiteAttacks(b, Sq("d4"), targets, attackers), 1);
    EXPECT_EQ(targets[0], Sq("d7"));
    EXPECT_EQ(attackers[0], Sq("d1"));
    // Next to the black king the knight does not count: the rook is worth more.
    Place(b, "Kh1 Rd1 nd7 kc8");
    EXPECT_EQ(FindUncoveredWhiteAttacks(b, Sq("d4"), targets, attackers), 0);
    // A pawn behind the square never counts.
    Place(b, "Kh1 Rd1 pd7 ka8");
    EXPECT_EQ(FindUncoveredWhiteAttacks(b, Sq("d4"), targets, attackers), 0);
    // A queen worth more than the rook it attacks counts only if the rook is loose.
    Place(b, "Kh1 Qd1 rd7 ka8");
    EXPECT_EQ(FindUncoveredWhiteAttacks(b, Sq("d4"), targets, attackers), 1);
    b.m_nHeuristics = SH_SWEEPINGWHITEROOK;
    EXPECT_EQ(FindUncoveredWhiteAttacks(b, Sq("d4"), targets, attackers), 0);
    // An occupied square uncovers nothing.
    Place(b, "Kh1 Rd1 Pd4 nd7 ka8");
    EXPECT_EQ(FindUncoveredWhiteAttacks(b, Sq("d4"), targets, attackers), 0);
}

TEST(ListKnightChecksOnWhiteKing, JumpsOntoCheckingSquares) {
    TStandaloneBoard b;
    Place(b, "Ke1 nb5 ka8");
    TMove out[8];
    // b5 to e1: 3 files + 4 ranks = 7, odd: nothing, whatever the board.
    EXPECT_EQ(ListKnightChecksOnWhiteKing(b, 1, 4, out), 0);
    // From c5 (distance 6) the jumps to d3 check the king e1.
    EXPECT_EQ(Tuples(out, ListKnightChecksOnWhiteKing(b, 2, 4, out)),
              (std::vector<MoveTuple>{M("c5", "d3")}));
}

TEST(IsSquareSafeForBlack, StoppedByItsOwnPawnOrAWhitePiece) {
    TStandaloneBoard b;
    Place(b, "Kh8 pc4 pc3 ka8", 10);
    EXPECT_EQ(IsSquareSafeForBlack(b, 2, 3), 0);
    Place(b, "Kh8 pc3 ka8", 10);
    EXPECT_EQ(IsSquareSafeForBlack(b, 2, 2), 1);
    Place(b, "Kh8 pc3 Rc1 ka8", 10);
    EXPECT_EQ(IsSquareSafeForBlack(b, 2, 2), 0);
    // White to move with the king next to the pawn and nothing guarding it: stopped.
    Place(b, "Kd3 pc3 ka8", 9);
    EXPECT_EQ(IsSquareSafeForBlack(b, 2, 2), 0);
}

TEST(IsFileOpenAhead, EighthRankAndBlackKingIgnored) {
    TStandaloneBoard b;
    Place(b, "Ka1 Pd4 kd6 Pe8");
    EXPECT_FALSE(IsFileOpenAhead(b, 3, 3));
    Place(b, "Ka1 Pd4 pe6 kh8");
    EXPECT_TRUE(IsFileOpenAhead(b, 3, 3));
    Place(b, "Kc7 Pd4 kh8");
    EXPECT_TRUE(IsFileOpenAhead(b, 3, 3));
}

TEST(DoesPromotionGiveCheck, KnightCapturePromotionAJumpAway) {
    TStandaloneBoard b;
    Place(b, "Kh1 Pb7 nc8 kd6");
    EXPECT_TRUE(DoesPromotionGiveCheck(b, MakeMove4(Sq("b7"), Sq("c8"), PROMO_KNIGHT)));
    EXPECT_FALSE(DoesPromotionGiveCheck(b, MakeMove4(Sq("b7"), Sq("c8"), PROMO_BISHOP)));
}

TEST(ListWhitePiecesMovingToSquare, PawnsKnightsThenLinePieces) {
    TStandaloneBoard b;
    Place(b, "Kh1 Pd2 Nb3 Rd8 Bh8 ka8");
    b.m_bSlotsComplete = 0; // the board scan
    TSquarePair out[16];
    const int n = ListWhitePiecesMovingToSquare(b, 3, 3, out);
    std::vector<int> squares;
    for (int i = 0; i < n; ++i)
        squares.push_back(SquareOf(out[i].file, out[i].rank));
    EXPECT_EQ(squares, (std::vector<int>{Sq("d2"), Sq("b3"), Sq("h8"), Sq("d8")}));
    // A piece pinned against its king for the step is left out.
    Place(b, "Ke1 Ne2 re8 ka8");
    EXPECT_EQ(ListWhitePiecesMovingToSquare(b, 3, 3, out), 0);
}

TEST(HasSafeWhiteQueenMove, TakesTheQueenOrFindsASafeSquare) {
    TStandaloneBoard b;
    Place(b, "Kh1 Qd1 qd8 ka8");
    EXPECT_TRUE(HasSafeWhiteQueenMove(b, Sq("d1")));
    // Walled in by its own pawns the queen has no move at all.
    Place(b, "Kh1 Qa1 Pa2 Pb1 Pb2 ka8");
    EXPECT_FALSE(HasSafeWhiteQueenMove(b, Sq("a1")));
}

// The queen's only square is b2, beside the black king: the queen that would
// stand there is no defender of it, and one other white man is enough to keep
// the king from taking her.
TEST(HasSafeWhiteQueenMove, OneDefenderBesideTheQueenMakesTheSquareSafe) {
    TStandaloneBoard b;
    Place(b, "Kh8 Qa1 Pa2 Bb1 pb2 kc3");
    EXPECT_FALSE(HasSafeWhiteQueenMove(b, Sq("a1")));
    // The king a3 alone guards b2: Kc3xb2 is illegal, Qxb2 is safe.
    Place(b, "Ka3 Qa1 Pa2 Bb1 pb2 kc3");
    EXPECT_TRUE(HasSafeWhiteQueenMove(b, Sq("a1")));
    Place(b, "Ka3 Qa1 Pa2 Bb1 Nd3 pb2 kc3");
    EXPECT_TRUE(HasSafeWhiteQueenMove(b, Sq("a1")));
}

} // namespace

}  // namespace search_defence_ordering_defence_ordering_tests_test
