#include "search/heuristics/kings/king_edge_helpers.h"

#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_kings_king_edge_helpers_test {

namespace {

struct SquareCase {
    const char* fen;
    const char* square;
    bool expected;
};

TEST(WhiteTakesPieceOn, KingPieceEnPassantAndCheck) {
    const SquareCase cases[] = {
        {"4k3/8/8/8/8/3p4/4K3/8 w - - 0 1", "d3", true},      // the king takes a loose pawn
        {"4k3/8/8/8/2p5/3p4/4K3/8 w - - 0 1", "d3", false},   // c4 guards it
        {"4k3/8/8/8/2p5/3p4/4K3/3R4 w - - 0 1", "d3", true},  // the rook takes instead
        {"k3r3/8/8/8/8/3p4/4K3/3R4 w - - 0 1", "d3", true},   // in check: the king may still take
        {"k3r3/8/8/8/2p5/3p4/4K3/3R4 w - - 0 1", "d3", false}, // in check the rook does not count
        {"k3r3/8/8/8/B7/8/4K3/8 w - - 0 1", "e8", true},      // the checker itself
        {"4k3/8/8/8/8/3p4/8/4K3 w - - 0 1", "d3", false},     // nothing reaches it
    };
    for (const SquareCase& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        EXPECT_EQ(CanWhiteTakePieceOn(b, Sq(c.square)), c.expected) << c.fen;
    }
    TStandaloneBoard b;
    SetRootFromFEN(b, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 9);
    EXPECT_FALSE(CanWhiteTakePieceOn(b, 64));
    EXPECT_FALSE(CanWhiteTakePieceOn(b, 255));
}

TEST(WhiteTakesPieceOn, EnPassantAfterTheDoubleStep) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", 10);
    MadeMove step = PlayBlack(root, Mv("d7", "d5"), false);
    ASSERT_EQ(step.result, 1);
    EXPECT_TRUE(CanWhiteTakePieceOn(*step.node, Sq("d5")));
    // The single step gives White no such capture.
    TStandaloneBoard root2;
    SetRootFromFEN(root2, "4k3/8/3p4/4P3/8/8/8/4K3 b - - 0 1", 10);
    MadeMove single = PlayBlack(root2, Mv("d6", "d5"), false);
    ASSERT_EQ(single.result, 1);
    EXPECT_FALSE(CanWhiteTakePieceOn(*single.node, Sq("d5")));
}

TEST(WhitePawnPromotesUnhindered, PushesCapturesAndLines) {
    const struct {
        const char* fen;
        bool expected;
    } cases[] = {
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", true},   // a8 free and out of reach
        {"1k6/P7/8/8/8/8/8/4K3 w - - 0 1", false},  // the king takes on a8
        {"1k6/P7/8/8/8/8/8/R3K3 w - - 0 1", true},  // the rook behind guards a8
        {"7r/P7/8/8/8/8/8/4K2k w - - 0 1", false},  // the rook on the rank takes
        {"1r5k/P7/8/8/8/8/8/4K3 w - - 0 1", true},  // axb8 cannot be answered
        {"r6k/P7/8/8/8/8/8/4K3 w - - 0 1", false},  // blocked and nothing to take
        {"7k/rP1K4/8/8/8/8/8/8 w - - 0 1", false},  // the pawn screens its king
        {"5b2/6P1/7K/8/3k4/8/8/8 w - - 0 1", true}, // gxf8 takes the pinning bishop
        {"5n1K/6P1/8/4b3/8/8/k7/8 w - - 0 1", false}, // every move leaves the pin line
        {"4k3/8/P7/8/8/8/8/4K3 w - - 0 1", false},  // not yet on the seventh rank
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        const TChessboard before = b;
        EXPECT_EQ(CanWhitePawnPromoteUnhindered(b), c.expected) << c.fen;
        EXPECT_EQ(std::memcmp(before.m_aBoard, b.m_aBoard, 64), 0) << c.fen;
        EXPECT_EQ(std::memcmp(before.m_aPieceCounts, b.m_aPieceCounts, 10), 0) << c.fen;
    }
}

TEST(BackRankSquareUnguarded, NoneOneTakeableOrTwo) {
    const struct {
        const char* fen;
        int file;
        bool expected;
    } cases[] = {
        {"6k1/8/8/8/8/8/8/4K3 w - - 0 1", 0, true},         // nobody goes to a8
        {"4k2r/8/8/8/8/8/8/4K3 w - - 0 1", 6, false},       // the rook guards g8
        {"4k2r/8/8/8/8/8/8/4K2R w - - 0 1", 6, true},       // ... and White takes it
        {"4k2r/4n3/8/8/8/8/8/4K2R w - - 0 1", 6, false},    // two guards
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        EXPECT_EQ(IsBackRankSquareUnguardedWithout(b, c.file, 7, 200), c.expected) << c.fen;
    }
    // With the knight's square emptied only the takeable rook is left.
    TStandaloneBoard b;
    SetRootFromFEN(b, "4k2r/4n3/8/8/8/8/8/4K2R w - - 0 1", 9);
    EXPECT_TRUE(IsBackRankSquareUnguardedWithout(b, 6, 7, Sq("e7")));
    EXPECT_EQ(b.m_aBoard[Sq("e7")], BN);
    EXPECT_EQ(b.m_aPieceCounts[CNT_BN], 1);
    EXPECT_FALSE(IsBackRankSquareUnguardedWithout(b, 6, 7, 200)); // nothing emptied
    EXPECT_FALSE(IsBackRankSquareUnguardedWithout(b, 8, 7, 200)); // off the board
}

TEST(BlackInterpositions, WalkedFromTheCheckerWithFourPromotions) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "4K3/8/8/8/8/3n4/2p5/R6k b - - 0 1", 10);
    TMove out[128];
    const int n = ListBlackInterpositions(b, Sq("a1"), Sq("h1"), out);
    const std::vector<MoveTuple> expected = {
        M("c2", "c1", PROMO_QUEEN), M("c2", "c1", PROMO_ROOK), M("c2", "c1", PROMO_BISHOP),
        M("c2", "c1", PROMO_KNIGHT), M("d3", "c1"), M("d3", "e1"),
    };
    EXPECT_EQ(Tuples(out, n), expected);
    EXPECT_EQ(ListBlackInterpositions(b, Sq("a1"), 99, out), 0);
}

TEST(MateWithinPlies, OneCapOrACopyBesideTheNode) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/1K6/8/8/8/8/7R w - - 0 1", 9);
    int calls = 0;
    const TChessboard* seen = nullptr;
    int seenPlies = 0;
    const TChessboard* seenPrev = &b;
    auto tester = [&](TChessboard& n) {
        ++calls;
        seen = &n;
        seenPlies = n.m_nPlies;
        seenPrev = n.m_pPrev;
        return true;
    };
    EXPECT_TRUE(IsMateWithinPlies(b, 3, tester));
    EXPECT_NE(seen, &b);
    EXPECT_EQ(seenPlies, 3);
    EXPECT_EQ(seenPrev, b.m_pPrev);
    EXPECT_EQ(b.m_nPlies, 9);

    b.m_nPlies = 3;
    EXPECT_TRUE(IsMateWithinPlies(b, 5, tester));
    EXPECT_EQ(seen, &b);

    // One ply left: the mate in one answers without the tester.
    b.m_nPlies = 1;
    calls = 0;
    auto never = [&](TChessboard&) {
        ++calls;
        return false;
    };
    EXPECT_TRUE(IsMateWithinPlies(b, 5, never)); // Rh8 mates
    EXPECT_EQ(calls, 0);
}

TEST(WhiteTookBlackOfficer, CapturedOfficerAndWhatIsLeft) {
    const struct {
        const char* fen;
        const char* from;
        const char* to;
        bool expected;
    } cases[] = {
        {"4k3/8/8/8/8/8/3r4/3QK3 w - - 0 1", "d1", "d2", true},          // the last officer
        {"4k3/8/8/8/8/8/3p4/3QK3 w - - 0 1", "d1", "d2", false},         // a pawn
        {"n3k3/8/8/8/8/8/3r4/3QK3 w - - 0 1", "d1", "d2", false},        // a free knight is left
        {"n3k3/8/1p6/8/8/8/3r4/3QK3 w - - 0 1", "d1", "d2", false},      // c7 is still open to it
        {"n3k3/2p5/1p6/8/8/8/3r4/3QK3 w - - 0 1", "d1", "d2", true},     // the knight on a8 is boxed in
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1", "d2", false},           // nothing taken
    };
    for (const auto& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 9);
        MadeMove w = PlayWhite(root, Mv(c.from, c.to), false);
        ASSERT_EQ(w.result, 1) << c.fen;
        EXPECT_EQ(WhiteJustTookBlackOfficer(*w.node), c.expected) << c.fen;
    }
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/3QK3 w - - 0 1", 9);
    EXPECT_FALSE(WhiteJustTookBlackOfficer(root)); // no parent
}

TEST(TempoMoveForcingReturn, OnlyTheKingsWayBackIsLeft) {
    // After Ka8-b8 every quiet rook move leaves Black only Kb8-a8.
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/1PK1B3/8/8/8/8/7R b - - 0 1", 10);
    MadeMove b1 = PlayBlack(root, Mv("a8", "b8"), false);
    ASSERT_EQ(b1.result, 1);
    TMove found[1];
    ASSERT_EQ(FindTempoMoveForcingReturn(*b1.node, found), 1);
    EXPECT_EQ(found[0].from, Sq("h1"));
    // Without the pawn a7 stays open to the king except after Rh7, which
    // covers the whole seventh rank.
    TStandaloneBoard root2;
    SetRootFromFEN(root2, "k7/8/2K1B3/8/8/8/8/7R b - - 0 1", 10);
    MadeMove b2 = PlayBlack(root2, Mv("a8", "b8"), false);
    ASSERT_EQ(b2.result, 1);
    ASSERT_EQ(FindTempoMoveForcingReturn(*b2.node, found), 1);
    EXPECT_EQ(found[0].from, Sq("h1"));
    EXPECT_EQ(found[0].to, Sq("h7"));
    // No last move to take back at the root.
    TStandaloneBoard start;
    SetRootFromFEN(start, "1k6/8/1PK1B3/8/8/8/8/7R w - - 0 1", 9);
    EXPECT_EQ(FindTempoMoveForcingReturn(start, found), 0);
}

TEST(BlackPawnPushTolerated, StoppedAheadOrCaughtByTheKing) {
    const struct {
        const char* fen;
        const char* from;
        const char* to;
        bool expected;
    } cases[] = {
        {"4k3/8/3p4/8/3p4/8/8/4K3 b - - 0 1", "d6", "d5", true},   // its own pawn stands ahead
        {"3k4/3p4/8/8/8/8/8/K7 b - - 0 1", "d7", "d6", true},      // the king reaches d1 in time
        {"3k3K/3p4/8/8/8/8/8/8 b - - 0 1", "d7", "d6", false},     // nothing stops it
        {"3k4/3p4/8/8/8/2P5/8/7K b - - 0 1", "d7", "d6", true},    // c3 takes on d4
        {"3k4/3p4/8/8/8/3N4/8/7K b - - 0 1", "d7", "d6", true},    // the knight blocks d3
        {"3k3K/8/8/8/8/8/8/r7 b - - 0 1", "a1", "a2", false},      // not a pawn
        // Nothing stops h6-h1 (the rook on a3 bars the king's way over the
        // third rank) and White mates at once with Rd8, but only the white
        // king could step beside the pawn to g6: a king does not count.
        {"k7/pp3K1p/8/8/8/r7/8/3R4 b - - 0 1", "h7", "h6", false},
        {"k7/pp3K1p/8/8/4B3/r7/8/3R4 b - - 0 1", "h7", "h6", true}, // the bishop reaches g6
    };
    for (const auto& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 10);
        MadeMove b = PlayBlack(root, Mv(c.from, c.to), false);
        ASSERT_EQ(b.result, 1) << c.fen;
        EXPECT_EQ(IsBlackPawnPushTolerated(*b.node), c.expected) << c.fen;
    }
}

TEST(WhiteMoveLeavingSingleReply, OnlyWhenTheCandidateListHoldsOneMove) {
    // In check from a1, White's one move is Rc1, and it gives no check: no
    // candidate at all.
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/pp6/8/2R5/8/8/6PP/r6K w - - 0 1", 9);
    TMove move{};
    EXPECT_FALSE(FindWhiteMoveLeavingSingleReply(b, move));
}

// The candidates are White's checks that Black cannot answer by taking the
// checker; only one of them may be on offer, and it must leave the black
// king one defence at most (a flight or an interposition).
TEST(WhiteMoveLeavingSingleReply, TheOneCheckBlackCannotTake) {
    const struct {
        const char* fen;
        const char* from; // nullptr: no move found
        const char* to;
        const char* why;
    } cases[] = {
        // Rc8 mates, though White has many quiet threats besides.
        {"k7/pp6/8/2R5/8/8/6PP/7K w - - 0 1", "c5", "c8", "a mating check"},
        // Ra8+ leaves the king g7 alone.
        {"6k1/5p1p/8/8/8/8/6PP/R6K w - - 0 1", "a1", "a8", "one flight"},
        // Ra8+ and Rb8+: two safe checks, none is taken.
        {"6k1/5ppp/8/8/8/8/R7/1R5K w - - 0 1", nullptr, nullptr, "two checks"},
        // Rd8+ is taken by the rook on a8: no safe check.
        {"r5k1/5ppp/8/8/8/8/8/3R3K w - - 0 1", nullptr, nullptr, "the checker is taken"},
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        TMove move{};
        const bool found = FindWhiteMoveLeavingSingleReply(b, move);
        EXPECT_EQ(found, c.from != nullptr) << c.why;
        if (found && c.from) EXPECT_TRUE(IsSameMove(move, Mv(c.from, c.to))) << c.why;
    }
}

} // namespace

}  // namespace search_heuristics_kings_king_edge_helpers_test
