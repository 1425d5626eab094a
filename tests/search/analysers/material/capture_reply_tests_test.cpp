// The per-node capture and reply tests of White's move ordering.
#include <gtest/gtest.h>

#include <vector>

#include "chess/board/search_data.h"
#include "search/analysers/material/capture_reply_tests.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"

namespace search_analysers_material_capture_reply_tests_test {

namespace {

// Runs HasUnanswerableCheck over the given moves as the node's hand-over list.
bool UnanswerableAmong(TStandaloneBoard& node, std::initializer_list<TMove> moves) {
    TMove list[16];
    int n = 0;
    for (const TMove& m : moves)
        list[n++] = m;
    TSearchData& sd = *node.m_pSearchData;
    sd.m_pHandOverMoves = list;
    sd.m_nHandOverCount = uint8_t(n);
    const bool answer = HasUnanswerableCheck(node);
    sd.m_pHandOverMoves = nullptr;
    sd.m_nHandOverCount = 0;
    return answer;
}

TEST(UnanswerableCheck, KnightCheckNobodyCanTake) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "7k/8/8/6N1/8/8/8/K7 w - - 0 1", 9);
    EXPECT_FALSE(UnanswerableAmong(node, {}));
    EXPECT_TRUE(UnanswerableAmong(node, {Mv("g5", "f7")}));
    // Nf7 on a square the king reaches and White does not guard: taken.
    TStandaloneBoard guarded;
    SetRootFromFEN(guarded, "7k/8/8/6N1/8/8/8/K7 w - - 0 1", 9);
    EXPECT_FALSE(UnanswerableAmong(guarded, {Mv("g5", "e6")}));
}

TEST(UnanswerableCheck, DoubleCheckByAnUndefendedNeighbour) {
    // Rh7 uncovers the bishop and checks itself next to the king, undefended;
    // Rg1 only uncovers the bishop.
    TStandaloneBoard battery;
    SetRootFromFEN(battery, "7k/6R1/8/8/8/8/8/B3K3 w - - 0 1", 9);
    EXPECT_FALSE(UnanswerableAmong(battery, {Mv("g7", "h7")}));
    EXPECT_TRUE(UnanswerableAmong(battery, {Mv("g7", "g1")}));
}

// A white king step counts only when it uncovers a line piece behind it on
// the line to the black king: off the rank the rook on a1 checks from afar;
// a step along the line, or with a bishop behind on a rank, checks nothing.
TEST(UnanswerableCheck, KingStepUncoversTheRook) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        bool expected;
    } const cases[] = {
        {"8/8/8/8/8/8/8/R1K4k w - - 0 1", "c1", "c2", true},
        {"8/8/8/8/8/8/8/R1K4k w - - 0 1", "c1", "b2", true},
        {"8/8/8/8/8/8/8/R1K4k w - - 0 1", "c1", "b1", false},
        {"8/8/8/8/8/8/8/B1K4k w - - 0 1", "c1", "c2", false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        EXPECT_EQ(UnanswerableAmong(node, {Mv(c.from, c.to)}), c.expected) << c.fen << " " << c.to;
    }
}

TEST(UnanswerableCheck, HandedOverListIsOnlyRead) {
    struct Case {
        const char* fen;
        std::vector<const char*> moves;
        bool expected;
    } cases[] = {
        {"4k3/3r4/8/8/8/8/8/4K2R w - - 0 1", {"h1h2", "h1h8"}, true}, // Rh8+ cannot be taken
        {"4k3/6b1/8/8/8/8/8/4K2R w - - 0 1", {"h1h8"}, false},        // the bishop takes on h8
        {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", {"h1h2", "h1g1"}, false},  // no check at all
        {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", {}, false},                // nothing handed over
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 5, 1);
        std::vector<TMove> moves;
        for (const char* m : c.moves)
            moves.push_back(MoveFromUci(m));
        f.data->m_pHandOverMoves = moves.data();
        f.data->m_nHandOverCount = uint8_t(moves.size());
        EXPECT_EQ(HasUnanswerableCheck(root), c.expected) << c.fen;
        // The list is only read: the moves are played on copies.
        for (const TMove& m : moves)
            EXPECT_EQ(m.score, 0);
    }
}

TEST(SafeWinningCapture, OnlyLegalCapturesCountInCheck) {
    // In check from the rook on e8, Bxb5 would leave the king in check.
    TStandaloneBoard checked;
    SetRootFromFEN(checked, "4r2k/8/8/1n6/8/3B4/8/4K3 w - - 0 1", 9);
    EXPECT_FALSE(HasSafeWhiteWinningCapture(checked));
    TStandaloneBoard quiet;
    SetRootFromFEN(quiet, "7k/8/8/1n6/8/3B4/8/4K3 w - - 0 1", 9);
    EXPECT_TRUE(HasSafeWhiteWinningCapture(quiet));
    // Double check: nothing but the king's captures.
    TStandaloneBoard doubleCheck;
    SetRootFromFEN(doubleCheck, "4r2k/8/8/1n6/8/3B4/2n5/4K3 w - - 0 1", 9);
    ASSERT_EQ(doubleCheck.m_chWhiteCheck, 64);
    EXPECT_FALSE(HasSafeWhiteWinningCapture(doubleCheck));
}

// gxh8=Q wins the rook for the pawn even though the knight takes the new
// queen back; a rook that lands there instead is still lost for nothing.
TEST(SafeWinningCapture, APromotionThatTakesCountsWhateverHappensToTheQueen) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "7r/5nP1/8/k7/8/8/8/K7 w - - 0 1", 9);
    EXPECT_TRUE(HasSafeWhiteWinningCapture(node));
    TStandaloneBoard rook;
    SetRootFromFEN(rook, "7r/5n2/8/k7/8/8/8/K6R w - - 0 1", 9);
    EXPECT_FALSE(HasSafeWhiteWinningCapture(rook));
}

// A black pawn marked as blocked (0xA2) is a pawn, not an officer White
// wins by taking it.
TEST(SafeWinningCapture, ABlockedPawnIsNoOfficer) {
    for (const bool marked : {false, true}) {
        TStandaloneBoard node;
        SetRootFromFEN(node, "7k/8/8/3p4/8/8/8/3RK3 w - - 0 1", 9);
        if (marked) node.m_aBoard[Sq("d5")] = BP | BLOCKED_PAWN_MARK;
        EXPECT_FALSE(HasSafeWhiteWinningCapture(node)) << marked;
        EXPECT_FALSE(CanWhiteWinBlackPiece(node)) << marked;
    }
}

TEST(CaptureReplyTests, ListedSquaresAndHangingPieces) {
    TStandaloneBoard node;
    SetRootFromFEN(node, "7k/8/8/8/n7/8/1P6/R3K3 w - - 0 1", 9);
    SquareList23 empty{};
    EXPECT_EQ(RateCapturableListedSquares(node, empty), 0);
    SquareList23 rim{};
    rim.Add(uint8_t(Sq("a4")));
    EXPECT_EQ(RateCapturableListedSquares(node, rim), 2);
    // Queen and rooks only, none attacked.
    TStandaloneBoard heavy;
    SetRootFromFEN(heavy, "7k/8/8/8/8/8/8/QR2K2R b - - 0 1", 8);
    EXPECT_EQ(FindEnPriseWhitePiece(heavy), NO_SQUARE);
    TStandaloneBoard hanging;
    SetRootFromFEN(hanging, "7k/8/8/r7/8/8/8/Q3K3 b - - 0 1", 8);
    EXPECT_EQ(FindEnPriseWhitePiece(hanging), Sq("a1"));
    // Bishops are looked at before knights: both hang to pawns, the knight
    // on the lower square, and the bishop is the answer.
    TStandaloneBoard minors;
    SetRootFromFEN(minors, "7k/8/8/8/6p1/1p3B2/N7/4K3 b - - 0 1", 8);
    EXPECT_EQ(FindEnPriseWhitePiece(minors), Sq("f3"));
    // A pawn marked as blocked still takes: the bishop defended by its king
    // is lost to it as to any pawn.
    for (const bool blocked : {false, true}) {
        TStandaloneBoard guarded;
        SetRootFromFEN(guarded, "7k/8/8/8/6p1/5B2/6K1/8 b - - 0 1", 8);
        if (blocked) guarded.m_aBoard[Sq("g4")] = BP | BLOCKED_PAWN_MARK;
        EXPECT_EQ(FindEnPriseWhitePiece(guarded), Sq("f3")) << blocked;
    }
}

// Which white heavy piece Black wins: the first queen, else the first rook,
// taken by a capture that costs Black nothing; a minor piece that hangs is no
// answer here.
TEST(CaptureReplyTests, FindsTheHeavyPieceBlackWins) {
    struct Case {
        const char* what;
        const char* pieces;
        const char* expected; // "" none
    } const cases[] = {
        {"a rook takes the queen", "Kh1 Qd4 Rd1 ka8 rd8", "d4"},
        {"queen for queen, defended", "Kh1 Qd4 Rd1 ka8 qb6", ""},
        {"a bishop wins the rook", "Kh1 Re5 ka8 bc7", "e5"},
        {"the king takes a lone rook", "Kh1 Re2 kd2", "e2"},
        {"queen before rook", "Kh1 Rb1 Ra2 Qh4 ka8 bg5 pc2 pb3", "h4"},
        {"only a knight hangs", "Kh1 Nd4 Rh2 ka8 pe5", ""},
        {"nothing hangs", "Kh1 Qd1 Ra1 ka8", ""},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        EXPECT_EQ(FindAttackedWhitePiece(b), *c.expected ? Sq(c.expected) : NO_SQUARE) << c.what;
    }
}

// The loose black pawns White can take: 1 while only inner squares (files b
// to g, ranks 2 to 7) are takeable, however many; 2 at once for the rim.
TEST(CaptureReplyTests, RatesTheListedPawnsWhiteCanTake) {
    struct Case {
        const char* what;
        const char* fen;
        const char* squares[3];
        int expected;
    } cases[] = {
        {"empty list", "7k/8/8/p2p4/8/8/3Q4/7K w - - 0 1", {}, 0},
        {"rim pawn at once", "7k/8/8/p2p4/8/8/3Q4/7K w - - 0 1", {"d5", "a5"}, 2},
        {"one inside pawn", "7k/8/8/p2p4/8/8/8/3Q3K w - - 0 1", {"a5", "d5"}, 1},
        {"two inside pawns", "7k/8/8/3p4/6p1/8/8/3Q3K w - - 0 1", {"g4", "d5"}, 1},
        {"pawn defended by the king", "8/8/3k4/3p4/8/8/8/3Q3K w - - 0 1", {"d5"}, 0},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(c.fen, 9);
        SquareList23 list{};
        for (const char* s : c.squares)
            if (s) list.Add(uint8_t(Sq(s)));
        EXPECT_EQ(RateCapturableListedSquares(node, list), c.expected) << c.what;
    }
}

// A pawn that outruns the king after every reply answers them all; a king in
// the pawn's square, or no white pawn, leaves a reply unanswered.
TEST(ReplyTests, PawnRaceAfterEveryReply) {
    TSearchFixture f;
    EXPECT_TRUE(DoesEveryReplyLoseMaterialOrRace(f.SetRoot("8/8/7P/8/8/8/8/k3K3 b - - 0 1", 9)));
    TSearchFixture g;
    EXPECT_FALSE(DoesEveryReplyLoseMaterialOrRace(g.SetRoot("6k1/8/7P/8/8/8/8/4K3 b - - 0 1", 9)));
    TSearchFixture h;
    EXPECT_FALSE(DoesEveryReplyLoseMaterialOrRace(h.SetRoot("8/8/8/8/8/8/8/k3K3 b - - 0 1", 9)));
}

// After White's pawn took on d6, Ke8 and Kf7 catch the pawn but leave a white
// pawn below the king's new file, with d6 two files off: the race answers
// them, the other king moves lose to d7 and d8. An en-passant capture onto d6
// takes a black pawn as much as a capture of a pawn standing there.
TEST(ReplyTests, PawnRaceAfterAnEnPassantCapture) {
    struct Case {
        const char* fen;
        const char* blackMove;
        const char* whiteMove;
    } cases[] = {
        {"5k2/8/3p4/4P3/8/4P3/5PP1/1K6 w - - 0 1", nullptr, "e5-d6"},
        {"5k2/3p4/8/4P3/8/4P3/5PP1/1K6 b - - 0 1", "d7-d5", "e5-d6"},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, c.blackMove ? 12 : 13);
        TChessboard* node = &root;
        if (c.blackMove) node = &PlayByHand(*node, c.blackMove);
        node = &PlayByHand(*node, c.whiteMove);
        ASSERT_EQ(node->m_aBoard[Sq("d5")], EMPTY);
        EXPECT_TRUE(DoesEveryReplyLoseMaterialOrRace(*node)) << c.fen;
    }
}

TEST(ReplyTests, StalemateMateAndInterposition) {
    TStandaloneBoard mated, stalemated;
    SetRootFromFEN(mated, "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 8);
    SetRootFromFEN(stalemated, "7k/5Q2/7K/8/8/8/8/8 b - - 0 1", 8);
    EXPECT_TRUE(DoesEveryReplyLoseMaterialOrRace(mated));
    EXPECT_FALSE(DoesEveryReplyLoseMaterialOrRace(stalemated));
    EXPECT_TRUE(AreAllRepliesMatedShortly(mated));
    EXPECT_FALSE(AreAllRepliesMatedShortly(stalemated));
    // The rook's check can be blocked by the bishop.
    TStandaloneBoard block;
    SetRootFromFEN(block, "k7/8/8/8/8/8/2b5/R3K3 b - - 0 1", 8);
    EXPECT_FALSE(AreKingEscapesMatedQuickly(block));
}

} // namespace

} // namespace search_analysers_material_capture_reply_tests_test
