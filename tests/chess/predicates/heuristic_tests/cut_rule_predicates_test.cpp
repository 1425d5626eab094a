// Membership of a move in a move-list record and in a vector of moves; the
// pieces that can be won after a move; the black king's room; the trace of a
// promoted black piece back to its pawn.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/board/square_lists.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/kings/black_king_neighbourhood.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/reference_attacks.h"

namespace chess_predicates_heuristic_tests_cut_rule_predicates_test {

namespace {

TEST(MoveLists, MembershipIgnoresMarksAndScore) {
    // A record in the form of a solve slot: count in byte 1, moves from byte 4.
    uint8_t record[4 + 3 * 4] = {0, 3, 1, 0};
    const TMove moves[3] = {MakeMove4(Sq("e2"), Sq("e4")),
                            MakeMove4(Sq("a7"), Sq("a8"), PROMO_QUEEN | 0x20, 9),
                            MakeMove4(Sq("g1"), Sq("f3"), 0, 100)};
    std::memcpy(record + 4, moves, sizeof moves);
    EXPECT_TRUE(MoveListContains(record, MakeMove4(Sq("a7"), Sq("a8"), PROMO_QUEEN)));
    EXPECT_FALSE(MoveListContains(record, MakeMove4(Sq("a7"), Sq("a8"), PROMO_ROOK)));
    EXPECT_TRUE(MoveListContains(record, MakeMove4(Sq("g1"), Sq("f3"))));
    EXPECT_FALSE(MoveListContains(record, MakeMove4(Sq("e2"), Sq("e3"))));
    record[1] = 0;
    EXPECT_FALSE(MoveListContains(record, MakeMove4(Sq("e2"), Sq("e4"))));
    EXPECT_FALSE(MoveListContains(nullptr, MakeMove4(Sq("e2"), Sq("e4"))));

    const std::vector<TMove> vector(moves, moves + 3);
    EXPECT_TRUE(MoveVectorContains(vector, Sq("a7"), Sq("a8"), PROMO_QUEEN));
    EXPECT_TRUE(MoveVectorContains(vector, Sq("a7"), Sq("a8"), PROMO_QUEEN | 0x80));
    EXPECT_FALSE(MoveVectorContains(vector, Sq("a7"), Sq("a8"), 0));
    EXPECT_FALSE(MoveVectorContains({}, Sq("e2"), Sq("e4"), 0));
}

} // namespace

namespace {


TEST(MovedPieceEnPrise, CheaperTakerEvenTradeAndTheKings) {
    // Nf3xe5 takes a bishop; the pawn d6 takes back.
    EXPECT_TRUE(IsMovedWhitePieceEnPrise(*AfterMove("4k3/8/3p4/4b3/8/5N2/8/4K3 w - - 0 1", "f3:e5").node));
    // A bishop that takes a rook is never en prise, whoever takes back.
    EXPECT_FALSE(IsMovedWhitePieceEnPrise(*AfterMove("4k3/8/3p4/4r3/8/8/1B6/4K3 w - - 0 1", "b2:e5").node));
    // Nd5xe3 takes a knight; the pawn d2 takes back: an even trade for Black.
    AfterMove knights("4k3/8/8/3n4/8/4N3/3P4/4K3 b - - 0 1", "d5:e3");
    EXPECT_FALSE(IsMovedBlackPieceEnPrise(*knights.node));
    // Taking a pawn instead, the cheaper pawn wins the knight.
    EXPECT_TRUE(IsMovedBlackPieceEnPrise(*AfterMove("4k3/8/8/3n4/8/4P3/3P4/4K3 b - - 0 1", "d5:e3").node));
    // Attacked only by the black king and guarded only by the white king: kept.
    EXPECT_FALSE(IsMovedWhitePieceEnPrise(*AfterMove("8/8/8/3k4/8/4K3/3N4/8 w - - 0 1", "d2-e4").node));
    // Attacked by the black king and a rook, guarded by the white king alone: lost.
    EXPECT_TRUE(IsMovedWhitePieceEnPrise(*AfterMove("8/8/8/3k4/7r/4K3/3N4/8 w - - 0 1", "d2-e4").node));
    // A lone white king takes a black piece that nothing else attacks.
    EXPECT_TRUE(IsMovedBlackPieceEnPrise(*AfterMove("k7/8/8/8/8/2K5/8/3n4 b - - 0 1", "d1-b2").node));
    EXPECT_FALSE(IsMovedBlackPieceEnPrise(*AfterMove("k7/8/8/8/8/2K5/8/b2n4 b - - 0 1", "d1-b2").node));
}

TEST(MovedPieceEnPrise, AnEnPassantCaptureIsAnEvenTrade) {
    // d4xe3 takes a pawn; the rook e1 alone attacks e3 and nothing guards it.
    EXPECT_FALSE(IsMovedBlackPieceEnPrise(*AfterMove("4k3/8/8/8/3p4/4P3/8/K3R3 b - - 0 1", "d4:e3").node));
    // Taking the e-pawn en passant wins the same pawn: an even trade too.
    AfterMove enPassant("4k3/8/8/8/3pP3/8/8/K3R3 b - e3 0 1", "d4:e3");
    ASSERT_EQ(enPassant.node->m_aBoard[SquareOf(4, 3)], EMPTY) << "the capture was en passant";
    EXPECT_FALSE(IsMovedBlackPieceEnPrise(*enPassant.node));
    // White's en-passant capture goes on to the takers as any pawn-takes-pawn does.
    EXPECT_TRUE(IsMovedWhitePieceEnPrise(*AfterMove("k3r3/8/8/3Pp3/8/8/8/4K3 w - e6 0 1", "d5:e6").node));
}

// The black king alone on `king` with White's pieces; plies 10 (Black to move).
TStandaloneBoard* KingPosition(const std::string& pieces) {
    auto* b = new TStandaloneBoard;
    PlacePieces(*b, pieces);
    UpdateCheckStates(*b);
    b->m_nPlies = b->m_nRootPlies = 10;
    return b;
}

TEST(BlackKingMobility, FourFlightsOnTheEdgeCountThree) {
    // Black king b2 with flights a1, a2, a3 and b1; the rook c8 holds the c-file,
    // the knight d4 b3 and c2.
    std::unique_ptr<TStandaloneBoard> b(KingPosition("Kh6 Rc8 Nd4 kb2 pb3"));
    TNodeSnapshot before(*b);
    for (int mode : {0, 1, -1, 254}) {
        EXPECT_EQ(CountBlackKingMoves(*b, 3, mode), 3) << mode;
        EXPECT_EQ(CountBlackKingMovesHalvingEdges(*b, 3, mode), 2) << mode;
    }
    EXPECT_EQ(CountBlackKingMoves(*b, 4, 0), 4);
    EXPECT_EQ(before.Differences(*b), "");
}

TEST(BlackKingMobility, FlightSquaresOnTheBorderCountOnce) {
    std::unique_ptr<TStandaloneBoard> b(KingPosition("Kh8 ke1"));
    // d2, e2, f2 and one of d1 and f1.
    EXPECT_TRUE(HasMoreBlackKingFlightSquares(*b, 1));
    EXPECT_TRUE(HasMoreBlackKingFlightSquares(*b, 3));
    EXPECT_FALSE(HasMoreBlackKingFlightSquares(*b, 4));
}

TEST(BlackKingMobility, LooseDefenderIsRecountedAboveTheAllowance) {
    // The knight d7 blocks the rook d1 from d8; nothing defends it and the
    // rook and the bishop b5 attack it. Within the allowance the plain count
    // (d8, e7, f7, f8) stands; above it the knight is taken off and d8 is lost.
    std::unique_ptr<TStandaloneBoard> b(KingPosition("Kh1 Rd1 Bb5 ke8 nd7"));
    TNodeSnapshot before(*b);
    EXPECT_EQ(CountBlackKingMoves(*b, 4, 0), 4);
    EXPECT_EQ(CountBlackKingMoves(*b, 0, 0), 3);
    EXPECT_EQ(before.Differences(*b), "");
}

// The plain walks the counts are checked against: every square round the
// king tried in turn, the whole list taken before any answer is read.
struct TPlainFlights {
    uint8_t squares[8];
    int count = 0, border = 0;
    void List(const TChessboard& b) {
        const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
        count = border = 0;
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr) {
                const int f = kf + df, r = kr + dr;
                if ((df == 0 && dr == 0) || !OnBoard(f, r) || IsBlackPiece(b.At(f, r))) continue;
                if (IsAttackedByWhiteThroughOwnPiece(b, f, r)) continue;
                squares[count++] = uint8_t(SquareOf(f, r));
                if (f == 0 || f == 7 || r == 0 || r == 7) ++border;
            }
    }
    int Count(bool halving) const { return halving ? count - border / 2 : count; }
};

// The room of mode 0: the plain list, "4 against 3", the recount without the loose guards.
int PlainKingMoves(TChessboard& b, int allowed, bool halving) {
    TLiftedPiece king(b, b.BlackKingSquare());
    TPlainFlights fl;
    fl.List(b);
    int k = fl.Count(halving);
    if (k <= allowed) return k;
    const uint8_t* n = b.m_aPieceCounts;
    if (k == 4 && allowed == 3 && n[CNT_WQ] + n[CNT_WR] && FourAgainstThree(b, fl.squares, fl.count, nullptr) == 3)
        return 3;
    TLooseBlackGuardsLift lift(b);
    fl.List(b);
    return fl.Count(halving);
}

bool PlainMoreFlightSquares(TChessboard& b, int n) {
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    TLiftedPiece king(b, b.BlackKingSquare());
    int count = 0;
    bool borderCounted = false;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            if (IsBlackPiece(b.At(f, r)) || IsAttackedByWhite(b, f, r)) continue;
            if (f == 0 || f == 7 || r == 0 || r == 7) {
                if (borderCounted) continue;
                borderCounted = true;
            }
            if (++count > n) return true;
        }
    return false;
}

// The counts that stop early, strike squares out as bits and reuse the first
// list agree with the plain walks on random positions, every allowance and
// mode, the slots complete or not; above the allowance a dead-end mode gives
// the count or 0.
TEST(BlackKingMobility, CountsAgreeWithThePlainWalksOnRandomPositions) {
    std::mt19937 rng(8112026);
    int above = 0, withSlots = 0;
    for (int i = 0; i < 3000; ++i) {
        uint8_t squares[64];
        RandomSquares(rng, squares, i % 2 ? 9 : 14, i % 2 ? 7 : 14);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        UpdateCheckStates(b);
        b.m_nPlies = b.m_nRootPlies = 10;
        withSlots += b.m_bSlotsComplete;
        TNodeSnapshot before(b);
        for (int allowed = 0; allowed <= 8; ++allowed)
            for (bool halving : {false, true}) {
                const int plain = PlainKingMoves(b, allowed, halving);
                auto count = [&](int mode) {
                    return halving ? CountBlackKingMovesHalvingEdges(b, allowed, mode)
                                   : CountBlackKingMoves(b, allowed, mode);
                };
                ASSERT_EQ(count(0), plain) << i << " " << allowed << " " << halving;
                above += plain > allowed;
                for (int mode : {1, -1, 254}) {
                    const int m = count(mode);
                    if (plain <= allowed)
                        ASSERT_EQ(m, plain) << i << " " << allowed << " " << mode;
                    else
                        ASSERT_TRUE(m == plain || m == 0) << i << " " << allowed << " " << mode;
                }
                // The mode the safe promotion picks, asked only above the allowance.
                ASSERT_EQ(count(kKingMovesBySafePromotion), count(HasSafeWhitePromotion(b) ? 1 : 0))
                    << i << " " << allowed << " " << halving;
            }
        for (int n = 0; n <= 8; ++n)
            ASSERT_EQ(HasMoreBlackKingFlightSquares(b, n), PlainMoreFlightSquares(b, n)) << i << " " << n;
        ASSERT_EQ(before.Differences(b), "") << i;
    }
    EXPECT_GT(above, 3000);
    EXPECT_GT(withSlots, 500);
}

TEST(BlackKingMobility, StepIntoCentreAndCapturableNeighbour) {
    // From b6 the centre squares next to the king are c5 and c6; the rook h6
    // holds c6 and c5 holds a black knight that White does not attack.
    std::unique_ptr<TStandaloneBoard> b(KingPosition("Kh1 kb6 nc5 Rh6"));
    EXPECT_EQ(HasBlackKingStepIntoCentre(*b), 1);
    std::unique_ptr<TStandaloneBoard> held(KingPosition("Kh1 kb6 nc5 Rh6 Be3"));
    EXPECT_EQ(HasBlackKingStepIntoCentre(*held), 0);
    // A black knight next to the king, undefended, attacked by two white pieces.
    std::unique_ptr<TStandaloneBoard> two(KingPosition("Kh1 ke8 nd7 Rd1 Bb5"));
    EXPECT_TRUE(HasCapturableBlackNeighbour(*two));
    std::unique_ptr<TStandaloneBoard> one(KingPosition("Kh1 ke8 nd7 Rd1"));
    EXPECT_FALSE(HasCapturableBlackNeighbour(*one));
    std::unique_ptr<TStandaloneBoard> defended(KingPosition("Kh1 ke8 nd7 bc8 Rd1 Bb5"));
    EXPECT_FALSE(HasCapturableBlackNeighbour(*defended));
    // Next to the white king any white piece able to take is enough.
    std::unique_ptr<TStandaloneBoard> king(KingPosition("Ke6 ke8 nd7 Rd1"));
    EXPECT_TRUE(HasCapturableBlackNeighbour(*king));
}

TEST(CameFromBlackPawnNotAfterQueenLoss, PromotedQueenTracedBackToItsPawn) {
    // 1.Kg2 b1=Q 2.Kh2 Qb5: the queen came from the pawn b2.
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/8/1p5K/8 w - - 0 1", 11);
    TChessboard& a = PlayByHand(root, "Kh2-g2");
    TChessboard& b = PlayByHand(a, "b2-b1Q");
    TChessboard& c = PlayByHand(b, "Kg2-h2");
    TChessboard& d = PlayByHand(c, "Qb1-b5");
    EXPECT_TRUE(CameFromBlackPawnNotAfterQueenLoss(d, Sq("b5")));
    EXPECT_FALSE(CameFromBlackPawnNotAfterQueenLoss(d, Sq("h8")));
}

TEST(CameFromBlackPawnNotAfterQueenLoss, NotRightAfterWhiteTookTheQueen) {
    // 1...Kh7 (quiet) 2.Rxa1 (takes the queen) b1=Q 3.Kg2 Qb5.
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/8/1p5K/q6R b - - 0 1", 12);
    TChessboard& quiet = PlayByHand(root, "Kh8-h7");
    TChessboard& takes = PlayByHand(quiet, "Rh1:a1");
    TChessboard& promotes = PlayByHand(takes, "b2-b1Q");
    TChessboard& white = PlayByHand(promotes, "Kh2-g2");
    TChessboard& moves = PlayByHand(white, "Qb1-b5");
    EXPECT_FALSE(CameFromBlackPawnNotAfterQueenLoss(moves, Sq("b5")));
    // 1...Qxh1+ (a capture) 2.Kxh1 b1=Q 3.Kg2 Qb5: Black's move before took
    // a piece, so the queen counts as promoted.
    TStandaloneBoard root2;
    SetRootFromFEN(root2, "7k/8/8/8/8/8/1p5K/q6R b - - 0 1", 12);
    TChessboard& capture = PlayByHand(root2, "Qa1:h1");
    TChessboard& back = PlayByHand(capture, "Kh2:h1");
    TChessboard& promotes2 = PlayByHand(back, "b2-b1Q");
    TChessboard& white2 = PlayByHand(promotes2, "Kh1-g2");
    TChessboard& moves2 = PlayByHand(white2, "Qb1-b5");
    EXPECT_TRUE(CameFromBlackPawnNotAfterQueenLoss(moves2, Sq("b5")));
}

// A pawn marked as blocked that takes and promotes leaves a promoted piece
// like any pawn.
TEST(CameFromBlackPawnNotAfterQueenLoss, MarkedPawnPromotingByCapture) {
    // 1.Kg2 bxa1=Q 2.Kh2 Qa5.
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/8/8/8/1p5K/N7 w - - 0 1", 11);
    root.m_aBoard[Sq("b2")] |= BLOCKED_PAWN_MARK;
    TChessboard& a = PlayByHand(root, "Kh2-g2");
    TChessboard& b = PlayByHand(a, "b2:a1Q");
    TChessboard& c = PlayByHand(b, "Kg2-h2");
    TChessboard& d = PlayByHand(c, "Qa1-a5");
    EXPECT_TRUE(CameFromBlackPawnNotAfterQueenLoss(d, Sq("a5")));
}

} // namespace

}  // namespace chess_predicates_heuristic_tests_cut_rule_predicates_test
