#include "search/heuristics/kings/surrounded_king_predicates.h"

#include <gtest/gtest.h>

#include <string>

#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/perft_positions.h"

namespace search_heuristics_kings_surrounded_king_predicates_test {

namespace {

// Black king e5 with d5, e4, f4 and f5 blocked by its own pawns: d6, e6, f6
// and d4 are free.
constexpr const char* kFourFree = "Kh1 ke5 pd5 pe4 pf4 pf5";

TEST(SurroundedKingPredicates, RookClosingTheFreeRankCountsAsSurrounded) {
    struct Case {
        const char* extra;
        uint8_t expected;
    } cases[] = {
        {" Ra1", 3},     // Ra6 shuts d6-e6-f6, and nothing can take it there
        {" Ra1 pa4", 4}, // the a-file is blocked
        {" Ra1 pc6", 4}, // the sixth rank is blocked
        {" Ra1 nc7", 4}, // a6 is covered by the black knight
    };
    for (const Case& c : cases) {
        TChessboard node = BoardWithPieces(std::string(kFourFree) + c.extra);
        TNodeSnapshot before(node);
        EXPECT_EQ(CountBlackKingFreeSquares(node, 3, -1), c.expected) << c.extra;
        EXPECT_EQ(before.Differences(node), "") << c.extra;
    }
}

TEST(SurroundedKingPredicates, ModesAndWeightedCount) {
    // Black king h4 with g5 blocked: g3, g4, h3, h5 free, two of them on the
    // edge; three white queens far away.
    TChessboard node = BoardWithPieces("Ka8 Qa1 Qb1 Qc1 kh4 pg5");
    EXPECT_EQ(CountBlackKingFreeSquares(node, 4, 0), 4);
    // Four against three with no three of them on one file or rank: the
    // queens hold no line, so the recount stands.
    EXPECT_EQ(CountBlackKingFreeSquares(node, 3, 0), 4);
    EXPECT_EQ(CountBlackKingFreeSquaresManyQueens(node, 3), 3);
    EXPECT_EQ(CountBlackKingFreeSquaresManyQueens(node, 2), 3);
    // A lone black king in the corner with a rook cutting it off: the free
    // square g8 is within the threshold (a count within it comes back as some
    // value at most the threshold), and counts one against none allowed.
    TChessboard corner = BoardWithPieces("Kf6 Rh1 kh8");
    EXPECT_LE(CountBlackKingFreeSquares(corner, 3, -1), 3);
    EXPECT_EQ(CountBlackKingFreeSquares(corner, 0, 0), 1);
}

TEST(SurroundedKingPredicates, QueenClosingALine) {
    struct Case {
        const char* pieces;
        int file, rank;
        const char* queen;
        bool onFile; // CanQueenCloseFile, else CanQueenCloseRank
        bool expected;
    } cases[] = {
        {"Kh1 Qa1 ke5", 3, 5, "a1", true, true},            // Qd1 sees d6 up the free file
        {"Kh1 Qa1 ke5 pd3", 3, 5, "a1", true, false},       // d-file blocked; Qd4 is next to the king
        {"Kh1 Qb2 ke7 Pc2", 3, 6, "b2", true, true},        // diagonally to d4
        {"Kh1 Qb2 ke7 Pc2 pe5", 3, 6, "b2", true, false},   // ... which the pawn covers
        {"Kh1 Qa6 ke5", 3, 5, "a6", false, false},          // on the rank with nothing between: no move to make
        {"Kh1 Qa6 ke5 Pb6", 3, 5, "a6", false, true},       // a white piece between shuts the line through it
        {"Kh1 Qa6 ke5 pb6", 3, 5, "a6", false, true},       // a loose black pawn is taken
        {"Kh1 Qa6 ke5 pb6 pc7", 3, 5, "a6", false, false},  // ... unless it is defended
        {"Kh1 Qa1 ke5", 0, 5, "a1", false, true},           // up the a-file onto a6
    };
    for (const Case& c : cases) {
        TChessboard node = BoardWithPieces(c.pieces);
        const bool got = c.onFile ? CanQueenCloseFile(node, c.file, c.rank, Sq(c.queen))
                                  : CanQueenCloseRank(node, c.file, c.rank, Sq(c.queen));
        EXPECT_EQ(got, c.expected) << c.pieces << " " << c.file << c.rank;
    }
}

TEST(SurroundedKingPredicates, QueenReachingTheKingZone) {
    const TChessboard node = BoardWithPieces("Kh1 ke5 pc5");
    struct Case {
        const char* square;
        bool expected;
    } cases[] = {
        {"c3", true},  // king distance 2
        {"d1", true},  // free d-file up to d4
        {"a5", false}, // the rank is blocked by c5
        {"a1", true},  // the long diagonal reaches d4
        {"h8", true},  // diagonal h8-f6
        {"a7", false}, // the near-diagonal a7-b6-c5 is blocked before d4
    };
    for (const Case& c : cases)
        EXPECT_EQ(QueenReachesKingZone(node, Sq(c.square)), c.expected) << c.square;
}

TEST(SurroundedKingPredicates, DiscoverySquaresOfTheWhiteKing) {
    uint8_t out[8];
    TChessboard open = BoardWithPieces("Kc6 Be4 ka8");
    EXPECT_EQ(ListWhiteKingDiscoverySquares(open, out), 6);
    TChessboard blocked = BoardWithPieces("Kc6 Be4 ka8 pb7");
    EXPECT_EQ(ListWhiteKingDiscoverySquares(blocked, out), 0);
    TChessboard rook = BoardWithPieces("Kc6 Re4 ka8");
    EXPECT_EQ(ListWhiteKingDiscoverySquares(rook, out), 0);
    // Squares Black covers are not listed: the rook on b1 takes b5 and b6.
    TChessboard covered = BoardWithPieces("Kc6 Be4 ka8 rb1");
    EXPECT_EQ(ListWhiteKingDiscoverySquares(covered, out), 4);
}

TEST(SurroundedKingPredicates, GuardsAroundTheKingAndQueenWins) {
    // The knight f7 next to the king g8 is loose once the rook f1 covers it.
    TChessboard loose = BoardWithPieces("Kh1 Qa2 Rf1 kg8 nf7");
    EXPECT_EQ(FindQueenWinNextToBlackKing(loose, true), Sq("f7"));
    EXPECT_EQ(FindQueenWinNextToBlackKing(loose, false), Sq("f7"));
    // Defended by the rook f8: no win.
    TChessboard defended = BoardWithPieces("Kh1 Qa2 Rf1 kg8 nf7 rf8");
    EXPECT_EQ(FindQueenWinNextToBlackKing(defended, false), NO_SQUARE);
    // Without the white rook the black king retakes.
    TChessboard kingRetakes = BoardWithPieces("Kh1 Qa2 kg8 nf7");
    EXPECT_EQ(FindQueenWinNextToBlackKing(kingRetakes, false), NO_SQUARE);

    // Around g8 only f7 is covered (by the rook f8; the king itself never counts).
    EXPECT_EQ(CountBlackGuardsAroundKing(BoardWithPieces("Kh1 kg8 rf8 ph7")), 1);
    // Around g7: the bishop h7 covers g6 and g8, a pawn there covers g6 but never counts.
    EXPECT_EQ(CountBlackGuardsAroundKing(BoardWithPieces("Kh1 kg7 bh7")), 2);
    EXPECT_EQ(CountBlackGuardsAroundKing(BoardWithPieces("Kh1 kg7 ph7")), 0);
}

TEST(SurroundedKingPredicates, WhiteKingApproachKeepingTheNet) {
    // Kings three apart; Kf6 keeps the rook's net (g8 the only flight).
    TChessboard net = BoardWithPieces("Ke5 Ra7 kh8");
    EXPECT_TRUE(HasWhiteKingApproachKeepingNet(net));
    // A black rook that checks on the f-file afterwards spoils it.
    TChessboard check = BoardWithPieces("Ke5 Ra7 kh8 rb1");
    EXPECT_FALSE(HasWhiteKingApproachKeepingNet(check));
    TChessboard far = BoardWithPieces("Kd4 Ra7 kh8");
    EXPECT_FALSE(HasWhiteKingApproachKeepingNet(far));
}

// Every predicate leaves the node as it found it, over the published perft
// positions and their children.
TEST(SurroundedKingPredicates, LeaveTheNodeAsTheyFoundIt) {
    int calls = 0;
    auto all = [&](TChessboard& n) {
        TNodeSnapshot before(n);
        uint8_t out[8];
        CountBlackKingFreeSquares(n, 3, -1);
        CountBlackKingFreeSquares(n, 2, 1);
        CountBlackKingFreeSquaresManyQueens(n, 2);
        ListWhiteKingDiscoverySquares(n, out);
        HasWhiteKingApproachKeepingNet(n);
        CountBlackGuardsAroundKing(n);
        FindQueenWinNextToBlackKing(n, true);
        FindQueenWinNextToBlackKing(n, false);
        for (int s = 0; s < 64; s += 5) {
            QueenReachesKingZone(n, s);
            CanQueenCloseFile(n, FileOf(s), RankOf(s), (s * 7) & 63);
            CanQueenCloseRank(n, FileOf(s), RankOf(s), (s * 11) & 63);
        }
        ++calls;
        EXPECT_EQ(before.Differences(n), "");
    };
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 7);
        all(root);
        TMove moves[248];
        const int n = GenerateMovesOfSideToMove(root, moves);
        for (int i = 0; i < n; i += 3) {
            TChessboard& child = ChildOnNextRecord(root);
            if (!MakeWhiteMove<false>(child, moves[i])) continue;
            all(child);
        }
    }
    EXPECT_GT(calls, 20);
}

} // namespace

}  // namespace search_heuristics_kings_surrounded_king_predicates_test
