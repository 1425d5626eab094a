#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <set>
#include <vector>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/queries/square_finders.h"
#include "support/board_builder.h"
#include "support/reference_attacks.h"

namespace chess_board_finders_test {

namespace {

std::vector<int> Bytes(const uint8_t* out, int n) {
    return std::vector<int>(out, out + n);
}

TEST(Finders, XrayListsBehindQueenAndPawn) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 Qe2 Re1");
    uint8_t out[16];
    EXPECT_EQ(Bytes(out, ListWhiteAttackersOfSquare2(b, 4, 3, out)), (std::vector<int>{12, 4 + 128}));
    EXPECT_EQ(Bytes(out, ListWhiteCapturersOfSquare(b, 4, 3, out)), (std::vector<int>{12}));
    PlacePieces(b, "Kh1 ka8 Pb4 Ba3");
    EXPECT_EQ(Bytes(out, ListWhiteAttackersOfSquare2(b, 2, 4, out)), (std::vector<int>{25, 16 + 128}));
    EXPECT_EQ(Bytes(out, ListWhiteCapturersOfSquare(b, 2, 4, out)), (std::vector<int>{25}));
    // Black: pawn on d5 with a bishop behind on c6 for e4, and a doubled rook pair.
    PlacePieces(b, "Kh1 ka8 pd5 bc6 re8 re7");
    EXPECT_EQ(Bytes(out, ListBlackAttackersOfSquare2(b, 4, 3, out)),
              (std::vector<int>{Sq("d5"), Sq("c6") + 128, Sq("e7"), Sq("e8") + 128}));
}

TEST(Finders, PinnedKnightMarkedOrLeftOut) {
    TStandaloneBoard b;
    // White knight on e3 pinned by the black rook on e8 against the king on e1; it reaches d5.
    PlacePieces(b, "Ke1 kh8 Ne3 re8 pd5");
    uint8_t out[16], one = 0xEE;
    const int pinned = Sq("e3") + FOUND_PINNED;
    EXPECT_EQ(Bytes(out, ListWhiteAttackersOfSquare2(b, 3, 4, out)), (std::vector<int>{pinned}));
    EXPECT_EQ(Bytes(out, ListWhiteCapturersOfSquare(b, 3, 4, out)), (std::vector<int>{pinned}));
    EXPECT_EQ(FindWhiteCapturer(b, 3, 4, one), 1);
    EXPECT_EQ(one, pinned);
    one = 0xEE;
    EXPECT_EQ(FindWhiteAttacker(b, 3, 4, one), 1);
    EXPECT_EQ(one, pinned);
    one = 0xEE;
    EXPECT_EQ(CanWhiteCaptureOnSquare(b, 3, 4, one), 0);
    EXPECT_EQ(one, 0xEE);
    // Black knight on e6 pinned by the white rook on e1 against the king on e8; it reaches d4.
    PlacePieces(b, "Kh1 ke8 ne6 Re1 Pd4");
    EXPECT_EQ(ListBlackAttackersOfSquare2(b, 3, 3, out), 0);
    EXPECT_EQ(ListBlackCapturersOfSquare(b, 3, 3, out), 0);
    EXPECT_EQ(FindBlackCapturer(b, 3, 3, one), 0);
    EXPECT_EQ(FindBlackAttacker(b, 3, 3, one), 1);
    EXPECT_EQ(one, Sq("e6") + FOUND_PINNED);
    // The pair list knows no pins.
    EXPECT_EQ(ListBlackAttackersOfSquare(b, 3, 3, nullptr, nullptr), Sq("e6"));
}

TEST(Finders, PinnedRookTakingAlongThePinLine) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke1 kh8 Re3 re7");
    uint8_t one = 0;
    EXPECT_EQ(CanWhiteCaptureOnSquare(b, 4, 6, one), 1); // takes the pinner
    EXPECT_EQ(one, Sq("e3"));
    PlacePieces(b, "Ke1 kh8 Re3 re7 pa3");
    EXPECT_EQ(CanWhiteCaptureOnSquare(b, 0, 2, one), 0); // off the line: pinned
}

TEST(Finders, KingsInTheLists) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke3 ke5 ph8");
    TSquarePair pairs[16];
    uint64_t counter = 0;
    EXPECT_EQ(ListWhiteAttackersOfSquare(b, 4, 3, pairs, &counter), Sq("e3"));
    EXPECT_EQ(counter, 0u);
    PlacePieces(b, "Ke3 ke5 Nc3 ph8");
    EXPECT_EQ(ListWhiteAttackersOfSquare(b, 4, 3, pairs, &counter), 64);
    ASSERT_EQ(counter, 1u);
    EXPECT_EQ(pairs[0].file, 2);
    EXPECT_EQ(pairs[0].rank, 2);
    uint8_t out[16];
    EXPECT_EQ(Bytes(out, ListBlackCapturersOfSquare(b, 4, 3, out)), std::vector<int>{}); // never the king
    EXPECT_EQ(Bytes(out, ListBlackAttackersOfSquare2(b, 4, 3, out)), (std::vector<int>{Sq("e5")}));
    EXPECT_EQ(Bytes(out, ListWhiteCapturersOfSquare(b, 4, 3, out)), (std::vector<int>{Sq("e3"), Sq("c3")}));
    uint8_t one = 0xEE;
    EXPECT_EQ(FindBlackAttacker(b, 4, 3, one), 0); // the king is not tried
    EXPECT_EQ(FindWhiteAttacker(b, 4, 3, one), 1);
    EXPECT_EQ(one, Sq("e3"));
}

// Every finder against the slow reference on random positions: the same set of
// pieces, pin marks by the plain rule (the move exposes the king), x-ray
// entries behind the first piece of a line.
TEST(Finders, AgreeWithReferenceOnRandomPositions) {
    std::mt19937 rng(4242);
    int pinnedMarks = 0, xrays = 0;
    for (int n = 0; n < 250; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 15, 15);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        for (int t = 0; t < 64; ++t) {
            int f = t & 7, r = t >> 3;
            for (int white = 0; white < 2; ++white) {
                int king = white ? b.WhiteKingSquare() : b.BlackKingSquare();
                std::vector<int> direct = NaiveAttackers(squares, t, white, false);
                bool kingNear = !NaiveAttackers(squares, t, white, true).empty() &&
                                NaiveAttackers(squares, t, white, true).size() != direct.size();
                auto isPinned = [&](int p) {
                    return white ? MoveExposesWhiteKing(b, p & 7, p >> 3, f, r)
                                 : MoveExposesBlackKing(b, p & 7, p >> 3, f, r);
                };
                // Pair list: the check-state result and the written pieces.
                TSquarePair pairs[16];
                uint64_t counter = 0;
                uint8_t result = white ? ListWhiteAttackersOfSquare(b, f, r, pairs, &counter)
                                       : ListBlackAttackersOfSquare(b, f, r, pairs, &counter);
                size_t all = direct.size() + (kingNear ? 1 : 0);
                uint8_t expected = all == 0  ? 255
                                   : all > 1 ? 64
                                             : (kingNear ? uint8_t(king) : uint8_t(direct[0]));
                ASSERT_EQ(result, expected) << n << " " << t;
                std::set<int> listed;
                for (uint64_t i = 0; i < counter; ++i)
                    listed.insert(pairs[i].rank * 8 + pairs[i].file);
                ASSERT_EQ(listed, std::set<int>(direct.begin(), direct.end()));

                // Capturer list: every direct attacker (and the white king), pinned ones marked or left out.
                uint8_t out[16];
                int count = white ? ListWhiteCapturersOfSquare(b, f, r, out)
                                  : ListBlackCapturersOfSquare(b, f, r, out);
                std::set<int> expectedCapturers;
                for (int p : direct) {
                    bool pinned = isPinned(p);
                    if (white)
                        expectedCapturers.insert(p + (pinned ? FOUND_PINNED : 0));
                    else if (!pinned)
                        expectedCapturers.insert(p);
                    pinnedMarks += pinned;
                }
                if (white && kingNear) expectedCapturers.insert(king);
                ASSERT_EQ(std::set<int>(out, out + count), expectedCapturers)
                    << n << " " << t << " " << white;

                // Single finders return one of the candidates, or none when there is none.
                uint8_t one = 0xEE;
                uint8_t found = white ? FindWhiteCapturer(b, f, r, one) : FindBlackCapturer(b, f, r, one);
                if (white) {
                    ASSERT_EQ(found, direct.empty() ? 0 : 1);
                    if (found) {
                        ASSERT_TRUE(expectedCapturers.count(one));
                    }
                    uint8_t free = 0xEE;
                    bool anyFree =
                        std::any_of(direct.begin(), direct.end(), [&](int p) { return !isPinned(p); });
                    ASSERT_EQ(CanWhiteCaptureOnSquare(b, f, r, free), anyFree ? 1 : 0);
                    if (anyFree) {
                        ASSERT_TRUE(expectedCapturers.count(free)) << int(free);
                    }
                } else {
                    ASSERT_EQ(found, expectedCapturers.empty() ? 0 : 1);
                    if (found) {
                        ASSERT_TRUE(expectedCapturers.count(one));
                    }
                }

                // Attackers with x-rays: the capturers plus the pieces that a removal of
                // the first piece of their line lets through.
                int xcount = white ? ListWhiteAttackersOfSquare2(b, f, r, out)
                                   : ListBlackAttackersOfSquare2(b, f, r, out);
                ASSERT_LE(xcount, 16);
                std::set<int> seen;
                for (int i = 0; i < xcount; ++i) {
                    int sq = out[i] & FOUND_SQUARE_MASK;
                    ASSERT_TRUE(seen.insert(sq).second) << "listed twice";
                    if (out[i] & FOUND_XRAY) {
                        ++xrays;
                        ASSERT_FALSE(std::count(direct.begin(), direct.end(), sq));
                        ASSERT_TRUE((squares[sq] & 0x0C) != 0) << "x-ray entries are line pieces";
                    } else if (!(kingNear && sq == king)) {
                        ASSERT_TRUE(std::count(direct.begin(), direct.end(), sq)) << n << " " << t;
                    }
                    if (sq != king || !kingNear) {
                        ASSERT_EQ((out[i] & FOUND_PINNED) != 0, white && isPinned(sq));
                    }
                }
                for (int p : direct)
                    if (white || !isPinned(p)) {
                        ASSERT_TRUE(seen.count(p));
                    }
            }
        }
    }
    EXPECT_GT(pinnedMarks, 40);
    EXPECT_GT(xrays, 100);
}

// The black capturers in the finders' order, by plain walks: pawns (the one
// on the lower file first), knights from the lowest square up, the first
// piece of each diagonal (up-right, up-left, down-right, down-left), then of
// each rank and file (down, up, left, right); pinned pieces left out.
std::vector<int> BlackCapturersInOrder(const TChessboard& b, int t) {
    const uint8_t* a = b.m_aBoard;
    const int f = t & 7, r = t >> 3;
    std::vector<int> order;
    auto take = [&](int p) {
        if (!MoveExposesBlackKing(b, p & 7, p >> 3, f, r)) order.push_back(p);
    };
    if (r <= 5)
        for (int side : {-1, 1})
            if (unsigned(f + side) < 8 && (a[t + 8 + side] & BP) == BP) take(t + 8 + side);
    for (int p = 0; p < 64; ++p) {
        const int df = std::abs((p & 7) - f), dr = std::abs((p >> 3) - r);
        if (df * dr == 2 && a[p] == BN) take(p);
    }
    const int steps[8][3] = {{1, 1, 0x84}, {-1, 1, 0x84}, {1, -1, 0x84}, {-1, -1, 0x84},
                             {0, -1, 0x88}, {0, 1, 0x88}, {-1, 0, 0x88}, {1, 0, 0x88}};
    for (const auto& d : steps)
        for (int x = f + d[0], y = r + d[1]; unsigned(x) < 8 && unsigned(y) < 8; x += d[0], y += d[1]) {
            const uint8_t c = a[y * 8 + x];
            if (!c) continue;
            if ((c & d[2]) == d[2]) take(y * 8 + x);
            break;
        }
    return order;
}

// The order matters where a caller keeps the first piece found: the black
// capturer list runs in the finders' order, the single finder gives its first
// entry, and the form on the caller's occupied squares gives what the board
// form gives (also with a square emptied for the call).
TEST(Finders, BlackCapturersInTheFindersOrder) {
    std::mt19937 rng(515);
    int many = 0;
    for (int n = 0; n < 300; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 6 + n % 10, 6 + n % 11);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        const uint64_t occupied = board_geometry::OccupiedSquares(b.m_aBoard);
        for (int t = 0; t < 64; ++t) {
            const int f = t & 7, r = t >> 3;
            const std::vector<int> order = BlackCapturersInOrder(b, t);
            many += order.size() > 1;
            uint8_t out[16];
            const int count = ListBlackCapturersOfSquare(b, f, r, out);
            ASSERT_EQ(Bytes(out, count), order) << n << " " << t;
            uint8_t one = 0xEE, two = 0xEE;
            ASSERT_EQ(FindBlackCapturer(b, f, r, one), order.empty() ? 0 : 1) << n << " " << t;
            ASSERT_EQ(FindBlackCapturer(b, occupied, f, r, two), order.empty() ? 0 : 1) << n << " " << t;
            if (!order.empty()) {
                ASSERT_EQ(one, order[0]) << n << " " << t;
                ASSERT_EQ(two, order[0]) << n << " " << t;
            }
            const int gone = (t * 5 + n) & 63;
            if (squares[gone] == WK || squares[gone] == BK) continue;
            uint8_t three = 0xEE, four = 0xEE;
            const uint8_t without = FindBlackCapturerWithout(b, f, r, three, gone);
            {
                TRawSquareLift lifted(b, gone);
                ASSERT_EQ(FindBlackCapturer(b, f, r, four), without) << n << " " << t << " " << gone;
            }
            if (without) ASSERT_EQ(three, four);
        }
    }
    EXPECT_GT(many, 300);
}

TEST(Finders, FindBlackCapturerWithoutRestoresTheSquare) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 rd8 Nd6 Pd4");
    uint8_t one = 0xEE;
    EXPECT_EQ(FindBlackCapturer(b, 3, 3, one), 0);
    EXPECT_EQ(FindBlackCapturerWithout(b, 3, 3, one, Sq("d6")), 1);
    EXPECT_EQ(one, Sq("d8"));
    EXPECT_EQ(b.m_aBoard[Sq("d6")], WN);
}

// The counts stand for the lists where only their size is read: every count
// and every limit, on boards with few men (where no x-ray can stand and the
// count skips the x-ray walk) and with many, pins and x-rays counted.
TEST(Finders, CountsAgreeWithTheListsOnRandomPositions) {
    std::mt19937 rng(8181);
    int xrayBoards = 0, plainBoards = 0, counted = 0;
    for (int n = 0; n < 600; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 12, 1 + (n / 12) % 12);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        for (int t = 0; t < 64; ++t) {
            const int f = t & 7, r = t >> 3;
            uint8_t out[32];
            const int white = ListWhiteAttackersOfSquare2(b, f, r, out);
            const int black = FindBlackAttackersOfSquare(b, f, r, out);
            for (int marked = 0; marked < black; ++marked) xrayBoards += out[marked] >= 128;
            plainBoards += white + black > 0;
            for (int limit = 0; limit <= white + 1; ++limit)
                ASSERT_EQ(CountWhiteAttackersOfSquare(b, f, r, uint8_t(limit)), std::min(white, limit))
                    << n << " " << t << " " << limit;
            for (int limit = 0; limit <= black + 1; ++limit)
                ASSERT_EQ(CountBlackAttackersOfSquare(b, f, r, uint8_t(limit)), std::min(black, limit))
                    << n << " " << t << " " << limit;
            ASSERT_EQ(CountWhiteAttackersOfSquare(b, f, r), white);
            ASSERT_EQ(CountBlackAttackersOfSquare(b, f, r), black);
            counted += white > 1 || black > 1;
        }
    }
    EXPECT_GT(xrayBoards, 200);
    EXPECT_GT(plainBoards, 5000);
    EXPECT_GT(counted, 2000);
}

} // namespace

}  // namespace chess_board_finders_test
