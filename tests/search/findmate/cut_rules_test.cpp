// The cut rules of the special heuristics after a White move.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/findmate/cut_rules.h"
#include "search/findmate/level_support.h"
#include "support/hand_moves.h"
#include "support/search_fixture.h"

namespace search_findmate_cut_rules_test {

namespace {

// The position after the White move `move` from a root with the word and pass given.
struct CutRules : ::testing::Test {
    TSearchFixture f;
    TChessboard* child = nullptr;

    TChessboard& After(const char* fen, const char* move, uint32_t heuristics, uint8_t relaxStage = 1) {
        TChessboard& root = f.SetRoot(fen, 5, relaxStage, heuristics);
        child = &PlayByHand(root, move);
        return *child;
    }
};

TEST_F(CutRules, BishopLeavingTheBlackKingsDiagonals) {
    const uint32_t word = SH_KEEPKINGONTHEEDGE | SH_DONTLEAVEMAINDIAGONAL;
    const char* fen = "7k/6p1/8/8/8/2B5/8/K7 w - - 0 1";
    f.data->m_bEdgeStrict = 1;
    EXPECT_EQ(findmate::ApplyCutRules(*f.root, After(fen, "c3-d2", word)), SH_DONTLEAVEMAINDIAGONAL);
    EXPECT_EQ(findmate::ApplyCutRules(*f.root, After(fen, "c3-b2", word)), 0u); // stays on a1-h8
    EXPECT_EQ(findmate::ApplyCutRules(*f.root, After(fen, "c3-d2", word, 2)),
              0u); // no cuts without heuristics
    f.data->m_bEdgeStrict = 0;
    EXPECT_EQ(findmate::ApplyCutRules(*f.root, After(fen, "c3-d2", word)), 0u); // the loose form keeps it
}

// A pawn that promotes to a bishop is no bishop move: from c7 (on the black
// king's h2-b8 diagonal) to c8, or taking on d8, it leaves the diagonals.
TEST_F(CutRules, APromotionToABishopIsNoBishopMove) {
    const uint32_t word = SH_KEEPKINGONTHEEDGE | SH_DONTLEAVEMAINDIAGONAL;
    const char* fen = "3r4/2P5/8/8/8/8/7k/K7 w - - 0 1";
    f.data->m_bEdgeStrict = 1;
    EXPECT_EQ(findmate::ApplyCutRules(*f.root, After(fen, "c7-c8B", word)), 0u);
    EXPECT_EQ(findmate::ApplyCutRules(*f.root, After(fen, "c7-d8B", word)), 0u);
}

TEST_F(CutRules, CaptureGivingTheKingAirEndsTheSweepingRook) {
    TChessboard& c = After("k6n/8/8/8/3r4/8/8/K5B1 w - - 0 1", "g1-d4", SH_SWEEPINGWHITEROOK);
    EXPECT_EQ(findmate::ApplyCutRules(*f.root, c), 0u);
    EXPECT_EQ(c.m_nHeuristics & SH_SWEEPINGWHITEROOK, 0u);
    // A black knight retakes on d4: the heuristic stays.
    TChessboard& d = After("k7/8/2n5/8/3r4/8/8/K5B1 w - - 0 1", "g1-d4", SH_SWEEPINGWHITEROOK);
    EXPECT_EQ(findmate::ApplyCutRules(*f.root, d), 0u);
    EXPECT_NE(d.m_nHeuristics & SH_SWEEPINGWHITEROOK, 0u);
}

TEST_F(CutRules, LostWhiteFigureIsMarkedOnlyUnderAGatedHeuristic) {
    for (uint32_t extra : {0u, uint32_t(SH_KEEPKINGONTHEEDGE)}) {
        // Black's rook takes the knight (a move the heuristics test marked), then the white king moves.
        TChessboard& root = f.SetRoot("k7/8/8/8/8/8/2r3N1/K7 b - - 0 1", 6, 1, SH_DONTLOSEANYFIGURES | extra);
        TChessboard& node = PlayByHand(root, "c2-g2");
        node.m_LastMove.promo |= MOVE_MARK_80;
        TChessboard& c = PlayByHand(node, "a1-b1");
        EXPECT_EQ(findmate::ApplyCutRules(node, c), 0u);
        EXPECT_EQ((c.m_nFlags114 & findmate::F114_FIGURE_LOST) != 0, extra != 0) << extra;
    }
}

// A promotion is made by a pawn: the marked e2-e1=N leaves every White move
// free. The promoted knight's own later move holds White to taking it.
TEST_F(CutRules, PromotedFigureRuleLooksAtTheManThatMoved) {
    const uint32_t word = SH_DONTLETPROMOTEDFIGUREMOVE;
    f.data->m_bPromotedPieceStrict = 1;
    TChessboard& root = f.SetRoot("k7/8/8/8/8/8/4p3/K2R4 b - - 0 1", 6, 1, word);
    TChessboard& promoted = PlayByHand(root, "e2-e1N");
    promoted.m_LastMove.promo |= MOVE_MARK_80;
    auto after = [](TChessboard& node, const char* move) -> TChessboard& {
        TChessboard& child = PlayByHand(node, move);
        child.m_nFlags114 |= 1; // Black has promoted once
        return child;
    };
    EXPECT_EQ(findmate::ApplyCutRules(promoted, after(promoted, "d1-d7")), 0u);

    TChessboard& wait = PlayByHand(promoted, "a1-a2");
    TChessboard& jump = PlayByHand(wait, "e1-d3");
    jump.m_LastMove.promo |= MOVE_MARK_80;
    EXPECT_EQ(findmate::ApplyCutRules(jump, after(jump, "d1-d2")), uint32_t(SH_DONTLETPROMOTEDFIGUREMOVE));
    EXPECT_EQ(findmate::ApplyCutRules(jump, after(jump, "d1-d3")), 0u); // takes the knight
}

// The queen just promoted on a8 checks from a4: the black king's six flights
// are too many for a lone queen, but a fresh queen that comes down from the
// eighth rank to give check is let through.
TEST_F(CutRules, FreshQueenFromTheEighthRankMayCheck) {
    TChessboard& root = f.SetRoot("8/P7/8/4k3/8/8/8/K7 w - - 0 1", 7, 1, SH_ASSERTBLACKKINGSURROUNDED);
    TChessboard& queen = PlayByHand(root, "a7-a8Q");
    TChessboard& step = PlayByHand(queen, "e5-e4");
    EXPECT_EQ(findmate::ApplyCutRules(step, PlayByHand(step, "a8-a4")), 0u);
    // The same check from a queen that was already there is cut.
    TChessboard& old = f.SetRoot("Q7/8/8/4k3/8/8/8/K7 w - - 0 1", 7, 1, SH_ASSERTBLACKKINGSURROUNDED);
    TChessboard& wait = PlayByHand(old, "a1-b1");
    TChessboard& step2 = PlayByHand(wait, "e5-e4");
    EXPECT_EQ(findmate::ApplyCutRules(step2, PlayByHand(step2, "a8-a4")), uint32_t(SH_ASSERTBLACKKINGSURROUNDED));
}

// Black has no officer, White three: the king's allowance grows by one, and
// by one more when White's move took a black pawn. exd6 reaches the same
// board whether it takes the pawn on d6 or, en passant, the one that has just
// come to d5: four flights are within the allowance either way.
TEST_F(CutRules, APawnTakenEnPassantWidensTheAllowanceLikeAnyPawn) {
    const uint32_t word = SH_ASSERTBLACKKINGSURROUNDED;
    TChessboard& direct = After("8/5p1k/3p4/4P3/5N1B/8/8/5KB1 w - - 0 1", "e5-d6", word);
    EXPECT_EQ(findmate::ApplyCutRules(*f.root, direct), 0u);
    const TChessboard directBoard = direct;
    TChessboard& root = f.SetRoot("8/3p1p1k/8/4P3/5N1B/8/8/5KB1 b - - 0 1", 6, 1, word);
    TChessboard& doubleStep = PlayByHand(root, "d7-d5");
    TChessboard& enPassant = PlayByHand(doubleStep, "e5-d6");
    ASSERT_EQ(enPassant.m_aBoard[35], EMPTY) << "the pawn on d5 is gone";
    for (int s = 0; s < 64; ++s)
        ASSERT_EQ(enPassant.m_aBoard[s], directBoard.m_aBoard[s]) << s;
    EXPECT_EQ(findmate::ApplyCutRules(doubleStep, enPassant), 0u);
}

// The sweeping rook keeps the black pawns below it. Black king h8, pawn b5,
// knight h1 (Black has an officer, so the rule runs); the white rook starts on
// a1. A check along the king's rank and a move along the first rank are never
// cut; a quiet move up to the pawn's rank or beyond is, one below it is not.
TEST_F(CutRules, SweepingRookStaysBelowTheBlackPawns) {
    const char* fen = "7k/8/8/1p6/8/8/8/R3K2n w - - 0 1";
    const struct {
        const char* move;
        uint32_t cut;
    } cases[] = {
        {"a1-a8", 0u},                                  // check on the king's rank
        {"a1-b1", 0u},                                  // stays on the first rank
        {"a1-a3", 0u},                                  // below the pawn on b5
        {"a1-a6", uint32_t(SH_SWEEPINGWHITEROOK)},      // past the pawn's rank
        {"a1-a7", uint32_t(SH_SWEEPINGWHITEROOK)},      // past it, off the king's rank
    };
    for (const auto& c : cases)
        EXPECT_EQ(findmate::ApplyCutRules(*f.root, After(fen, c.move, SH_SWEEPINGWHITEROOK)), c.cut) << c.move;
}

// Ne3-c4 gives a double check (the rook e1 is unmasked) and leaves the king
// on e5 five flights (d4, d5, f4, f5, f6). The loose form of the surrounded king
// never cuts a double check; the strict form cuts any move that leaves more
// than two flights. A king in the corner with one flight passes both forms.
TEST_F(CutRules, SurroundedKingDoubleCheckAndTheStrictForm) {
    const uint32_t word = SH_ASSERTBLACKKINGSURROUNDED;
    const char* open = "8/8/8/4k3/8/4N3/8/4R1K1 w - - 0 1";
    const char* corner = "k7/8/1K6/8/8/8/8/7R w - - 0 1";
    for (uint8_t strict : {uint8_t(0), uint8_t(1)}) {
        f.data->m_bSurroundedStrict = strict;
        TChessboard& twice = After(open, "e3-c4", word);
        ASSERT_EQ(twice.m_chBlackCheck, 64) << "double check";
        EXPECT_EQ(findmate::ApplyCutRules(*f.root, twice), strict ? uint32_t(SH_ASSERTBLACKKINGSURROUNDED) : 0u)
            << int(strict);
        EXPECT_EQ(findmate::ApplyCutRules(*f.root, After(corner, "h1-h7", word)), 0u) << int(strict);
    }
    f.data->m_bSurroundedStrict = 0;
}

// The attacker node's flight count is kept with the whole board it was read
// from: the same record with another position, or the same squares with other
// piece counts, is counted anew; the same board gives the kept count.
TEST_F(CutRules, KeptNodeFlightsFollowEveryByteTheyRead) {
    auto plain = [](TChessboard& b) {
        TLiftedPiece king(b, b.BlackKingSquare());
        return CountBlackKingFlightSquares(b);
    };
    const char* fens[] = {"4k3/R7/8/8/8/8/8/4K3 w - - 0 1",   // the rook a7 takes d7, e7, f7: d8 and f8 left
                          "4k3/8/8/8/8/8/8/4K3 w - - 0 1",    // five flights
                          "4k3/R7/8/8/8/8/8/4K2R w - - 0 1",  // d8 and f8 again, one more rook far off
                          "4k3/8/4N3/8/8/8/8/4K3 w - - 0 1"}; // the knight e6 takes d8 and f8
    for (const char* fen : fens) {
        TChessboard& b = f.SetRoot(fen, 5, 1, SH_ASSERTBLACKKINGSURROUNDED);
        const uint8_t expected = plain(b);
        EXPECT_EQ(findmate::KeptNodeBlackKingFlights(b), expected) << fen;
        EXPECT_EQ(findmate::KeptNodeBlackKingFlights(b), expected) << fen; // read back
        EXPECT_EQ(plain(b), expected) << fen;                              // the king is back
    }
    // The knight counted out of the piece counts: the squares are the same, the answer is not.
    TChessboard& b = *f.root;
    const uint8_t withKnight = findmate::KeptNodeBlackKingFlights(b);
    b.m_aPieceCounts[CNT_WN] = 0;
    const uint8_t withoutKnight = plain(b);
    EXPECT_NE(withoutKnight, withKnight);
    EXPECT_EQ(findmate::KeptNodeBlackKingFlights(b), withoutKnight);
    b.m_aPieceCounts[CNT_WN] = 1;
    EXPECT_EQ(findmate::KeptNodeBlackKingFlights(b), withKnight);
}

} // namespace

}  // namespace search_findmate_cut_rules_test
