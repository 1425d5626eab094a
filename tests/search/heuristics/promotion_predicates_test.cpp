// The promotion-distance, promotion-race and safe-promotion predicates.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "search/defence/promotion_tests.h"
#include "search/heuristics/pawns/promotion_race.h"
#include "search/heuristics/pawns/safe_promotion.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_promotion_predicates_test {

namespace {

TEST(PromotionDistance, NoPawnAndBlockedPawns) {
    EXPECT_EQ(GetWhitePromotionDistance(BoardWithPieces("Ka1 kh8 Qd1")), 0xFFFF);
    // e4 blocked by e6 with nothing to take on the neighbouring files: 7 - 3 + 2.
    EXPECT_EQ(GetWhitePromotionDistance(BoardWithPieces("Ka1 kh8 Pe4 pe6")), 6);
    // A black pawn on d5 ahead on a neighbouring file: 7 - 3.
    EXPECT_EQ(GetWhitePromotionDistance(BoardWithPieces("Ka1 kh8 Pe4 pe6 pd5")), 4);
    // The best pawn counts; the double step is not credited.
    EXPECT_EQ(GetWhitePromotionDistance(BoardWithPieces("Ka1 kh8 Pa2 Pg6")), 2);
    EXPECT_EQ(GetWhitePromotionDistance(BoardWithPieces("Ka1 kh8 Pa2")), 6);
    // The blocker on the pawn's own file is asked by the plain pawn code: a
    // pawn marked as blocked there adds nothing; beside the file it counts.
    TChessboard b = BoardWithPieces("Ka1 kh8 Pe4 pe6");
    b.m_aBoard[Sq("e6")] = BP | BLOCKED_PAWN_MARK;
    EXPECT_EQ(GetWhitePromotionDistance(b), 4);
    b = BoardWithPieces("Ka1 kh8 Pe4 pe6 pd5");
    b.m_aBoard[Sq("d5")] = BP | BLOCKED_PAWN_MARK;
    EXPECT_EQ(GetWhitePromotionDistance(b), 4);
}

// Black's one officer must stand on the square the king takes on: a pawn
// marked as blocked there is a pawn, not that officer.
TEST(PromotionDistanceAfterKingRecapture, OnlyTheOneOfficerCounts) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/8/P7/4p3/3K4/8/8/7n w - - 0 1", 9);
    b.m_aBoard[Sq("e5")] = BP | BLOCKED_PAWN_MARK;
    EXPECT_EQ(GetPromotionDistanceAfterKingRecapture(b, Sq("e5")), 0xFF);
    SetRootFromFEN(b, "7k/8/P7/4n3/3K4/8/8/8 w - - 0 1", 9);
    EXPECT_NE(GetPromotionDistanceAfterKingRecapture(b, Sq("e5")), 0xFF);
}

TEST(SafePromotionDistance, SeventhRankPawnLowPawnsAndMate) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/4P3/8/8/8/8/8/K7 w - - 0 1", 9);
    EXPECT_EQ(GetSafePromotionDistance(b, true), 1);
    SetRootFromFEN(b, "k7/4P3/8/8/8/8/8/K7 b - - 0 1", 10);
    EXPECT_EQ(GetSafePromotionDistance(b, true), 1); // Black passes first
    SetRootFromFEN(b, "k7/8/8/8/4P3/8/8/K7 w - - 0 1", 9);
    EXPECT_EQ(GetSafePromotionDistance(b, true), 0xFF); // only pawns below the fifth rank
    SetRootFromFEN(b, "k7/8/8/8/8/8/8/K1Q5 w - - 0 1", 9);
    EXPECT_EQ(GetSafePromotionDistance(b, true), 0xFF); // no pawn
    SetRootFromFEN(b, "k7/8/4P3/8/8/8/8/K7 w - - 0 1", 9);
    EXPECT_EQ(GetSafePromotionDistance(b, true), 2); // a free file from the sixth rank
    // The promotion square covered by a black rook: no safe promotion.
    SetRootFromFEN(b, "k6r/4P3/8/8/8/8/8/K7 w - - 0 1", 9);
    EXPECT_EQ(GetSafePromotionDistance(b, false), 0xFF);
    // Black is mated on the way.
    SetRootFromFEN(b, "7k/6Q1/6K1/8/8/8/P7/8 b - - 0 1", 10);
    EXPECT_EQ(GetSafePromotionDistance(b, true), 1);
}

TEST(SafeWhitePromotion, QueenWithTheMarkAndNoPawn) {
    TChessboard b = BoardWithPieces("Ka1 Qd1 kh8");
    EXPECT_FALSE(HasPromotedQueenOrSafePromotion(b));
    b.m_nFlags114 |= F114_WHITE_QUEEN_PROMOTED;
    EXPECT_TRUE(HasPromotedQueenOrSafePromotion(b));
}

TEST(SafeWhitePromotion, PawnPinnedOnADiagonalDoesNotCount) {
    TStandaloneBoard b;
    // The c8 bishop pins d7 against the king on f5; a8 guards the capture on c8.
    SetRootFromFEN(b, "r1b4k/3P4/8/5K2/8/8/8/8 w - - 0 1", 9);
    EXPECT_FALSE(HasPromotedQueenOrSafePromotion(b));
    SetRootFromFEN(b, "r1b4k/3P4/8/8/8/8/8/5K2 w - - 0 1", 9);
    EXPECT_TRUE(HasPromotedQueenOrSafePromotion(b));
    // The black king alone covers the promotion square, which White defends.
    SetRootFromFEN(b, "8/2kPK3/8/8/8/8/8/8 w - - 0 1", 9);
    EXPECT_TRUE(HasPromotedQueenOrSafePromotion(b));
    // In check from the eighth rank the capture of the checker is tested.
    SetRootFromFEN(b, "3r3k/2P5/8/8/8/8/8/3K4 w - - 0 1", 9);
    EXPECT_TRUE(HasPromotedQueenOrSafePromotion(b));
    SetRootFromFEN(b, "r6k/2P5/8/8/8/8/8/K7 w - - 0 1", 9);
    EXPECT_FALSE(HasPromotedQueenOrSafePromotion(b)); // another check: the pawn does not count
}

TEST(SafeWhitePromotion, GuardedCaptureCountsForAPinnedPawn) {
    // a7 is pinned by the a8 rook, but c7xb8 comes first: after Rxb8 the pin
    // is gone and a7xb8 promotes, so the two pawns against one attacker count.
    TStandaloneBoard b;
    SetRootFromFEN(b, "rnB4k/P1P5/8/8/8/8/8/K7 w - - 0 1", 9);
    EXPECT_TRUE(HasPromotedQueenOrSafePromotion(b));
    EXPECT_EQ(HasPromotedQueenOrSafePromotion(b), HasSecureWhitePromotion(b));
    SetRootFromFEN(b, "rnB4k/P1P5/8/8/8/8/8/1K6 w - - 0 1", 9);
    EXPECT_TRUE(HasPromotedQueenOrSafePromotion(b));
    // Without the second pawn the pinned capture does not count.
    SetRootFromFEN(b, "rnB4k/P7/8/8/8/8/8/K7 w - - 0 1", 9);
    EXPECT_FALSE(HasPromotedQueenOrSafePromotion(b));
}

// In check from a knight on c8, d7xc8 (or b7xc8) takes the checker; the rook
// on a8 retakes, but the other pawn takes back and promotes again, so the
// capture counts while a single black man guards c8.
TEST(SafeWhitePromotion, CaptureOfTheCheckerKeepsTheSecondPawnChance) {
    const struct {
        const char* fen;
        bool promotes;
    } cases[] = {
        {"r1n4k/1P1P4/3K4/8/8/8/8/8 w - - 0 1", true},
        {"r1n4k/3P4/3K4/8/8/8/8/8 w - - 0 1", false},  // no second pawn
        {"r1n4k/1P1P4/b2K4/8/8/8/8/8 w - - 0 1", false}, // a6 guards c8 as well once b7 is gone
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        EXPECT_EQ(HasPromotedQueenOrSafePromotion(b), c.promotes) << c.fen;
        EXPECT_EQ(HasSafeWhitePromotionAfterQueenPromotion(b), c.promotes) << c.fen;
        EXPECT_FALSE(HasSecureWhitePromotion(b)) << c.fen; // the reply ordering's form has no such chance
    }
}

TEST(WillWhitePawnPromote, RaceOfAPawnAgainstTheBareKing) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "8/8/8/8/8/P7/8/K6k w - - 0 1", 9);
    EXPECT_TRUE(WillWhitePawnPromote(b)); // the black king is below the pawn
    SetRootFromFEN(b, "8/8/1k6/8/8/P7/8/K7 w - - 0 1", 9);
    EXPECT_FALSE(WillWhitePawnPromote(b)); // it stands in front
    SetRootFromFEN(b, "7k/8/8/8/8/8/8/K2Q4 w - - 0 1", 9);
    EXPECT_FALSE(WillWhitePawnPromote(b)); // no pawn
}

// The sixth-rank step: after g6-g7 the pawn counts when no black piece can
// come to guard g8 and Black has no check, however many other moves Black has.
TEST(WillWhitePawnPromote, SixthRankPawnUnlessABlackPieceCanGuardTheSquare) {
    const struct {
        const char* fen;
        bool promotes;
    } cases[] = {
        {"k7/p7/6P1/8/8/8/8/n6K w - - 0 1", true},  // the knight and the a-pawn can move, but not to g8's guard
        {"k7/p7/6P1/3n4/8/8/8/7K w - - 0 1", false}, // Nd5 reaches e7 or f6
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        EXPECT_EQ(WillWhitePawnPromote(b), c.promotes) << c.fen;
    }
}

TEST(PromotionRace, BlackStopsTheSixthRankPawnWithItsKing) {
    TStandaloneBoard b;
    // The king on d8 takes the pawn once it reaches e7 or stops it on e8.
    SetRootFromFEN(b, "3k4/8/4P3/8/8/8/8/K7 w - - 0 1", 9);
    EXPECT_TRUE(CanBlackStopSixthRankPawn(b, 44));
    // Far away it cannot.
    SetRootFromFEN(b, "k7/8/4P3/8/8/8/8/K7 w - - 0 1", 9);
    EXPECT_FALSE(CanBlackStopSixthRankPawn(b, 44));
}

// The king's recapture on d2 counts only while Black has no officer, or its
// one officer stands on d2: a black pawn there, blocked mark or not, is no
// officer, and the knight a8 still stands.
TEST(PromotionRace, KingRecaptureOfAPawnWhileAnOfficerStandsElsewhere) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "4k3/7P/8/8/8/8/3p4/3K4 w - - 0 1", 9);
    const uint8_t bare = GetPromotionDistanceAfterKingRecapture(b, Sq("d2"));
    ASSERT_NE(bare, 0xFF) << "with no black officer Kxd2 is followed by h8";
    SetRootFromFEN(b, "n3k3/7P/8/8/8/8/3p4/3K4 w - - 0 1", 9);
    EXPECT_EQ(GetPromotionDistanceAfterKingRecapture(b, Sq("d2")), 0xFF);
    b.m_aBoard[Sq("d2")] = uint8_t(BP | BLOCKED_PAWN_MARK);
    EXPECT_EQ(GetPromotionDistanceAfterKingRecapture(b, Sq("d2")), 0xFF);
}

} // namespace

namespace {

TEST(CaptureIntoKnownMate, OnlyAnAnswerKnownToMateCounts) {
    TStandaloneBoard root;
    // Black's rook checks from g7; Qxg7 leaves Black no reply and in check.
    SetRootFromFEN(root, "7k/r7/6K1/8/8/8/1Q6/8 b - - 0 1", 10);
    MadeMove mate = PlayBlack(root, Mv("a7", "g7"), false);
    ASSERT_EQ(mate.result, 1);
    EXPECT_TRUE(CanWhiteCaptureIntoKnownMate(*mate.node));
    // Qxd5 leaves Black legal replies whose fate no register knows: no shortcut.
    SetRootFromFEN(root, "7k/8/8/r7/8/8/8/K2Q4 b - - 0 1", 10);
    MadeMove open = PlayBlack(root, Mv("a5", "d5"), false);
    ASSERT_EQ(open.result, 1);
    EXPECT_FALSE(CanWhiteCaptureIntoKnownMate(*open.node));
}

} // namespace

}  // namespace search_heuristics_promotion_predicates_test
