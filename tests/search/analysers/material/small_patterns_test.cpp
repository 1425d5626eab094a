// Small board tests of White's move ordering: pawn move counts, drawn bishop
// material, long diagonals, rooks behind the king's lines, saving a piece,
// the black king's flights, a safe capture near the king and promotion guards.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/fen.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "search/analysers/material/small_patterns.h"
#include "support/board_builder.h"

namespace search_analysers_material_small_patterns_test {

namespace {

TChessboard& FromFen(TStandaloneBoard& b, const char* fen, int plies) {
    bool castling = false, enPassant = false;
    EXPECT_TRUE(SetFromFEN(b, fen, castling, enPassant));
    b.m_nPlies = uint8_t(plies);
    return b;
}

TEST(CountBlackPawnMovesFrom, DoubleStepsPromotionsAndCaptures) {
    TStandaloneBoard b;
    FromFen(b, "4k3/3p4/8/8/8/8/8/4K3 w - - 0 1", 5);
    EXPECT_EQ(CountBlackPawnMovesFrom(b, 3, 6), 2);
    FromFen(b, "4k3/8/8/8/8/8/3p4/2R4K w - - 0 1", 5);
    EXPECT_EQ(CountBlackPawnMovesFrom(b, 3, 1), 8);
    // A blocked pawn beside a white king: no push, the king is never taken.
    FromFen(b, "4k3/8/8/8/8/8/3p4/2KN4 w - - 0 1", 5);
    EXPECT_EQ(CountBlackPawnMovesFrom(b, 3, 1), 0);
    // Pinned along its file it still pushes; pinned on a diagonal it may only take the pinner.
    FromFen(b, "4k3/4p3/3N4/8/8/8/8/4RK2 w - - 0 1", 5);
    EXPECT_EQ(CountBlackPawnMovesFrom(b, 4, 6), 2);
    FromFen(b, "4k3/3p4/2B1N3/8/8/8/8/5K2 w - - 0 1", 5);
    EXPECT_EQ(CountBlackPawnMovesFrom(b, 3, 6), 1);
}

TEST(CountBlackPawnMoves, ChecksAndTheSumOverPawns) {
    TStandaloneBoard b;
    FromFen(b, "4k3/3p4/8/8/8/8/3p4/2R4K b - - 0 1", 6);
    EXPECT_EQ(CountBlackPawnMoves(b), 10);
    // Double check: nothing, even though the pawn could take a checker.
    FromFen(b, "4k3/3p2N1/8/1B6/8/8/8/4RK2 b - - 0 1", 6);
    b.m_chBlackCheck = 64;
    EXPECT_EQ(CountBlackPawnMoves(b), 0);
    // Single check by the bishop: of the pawn's moves only the block c7-c6 counts.
    FromFen(b, "4k3/2p5/8/1B6/8/8/8/5K2 b - - 0 1", 6);
    b.m_chBlackCheck = int8_t(Sq("b5"));
    EXPECT_EQ(CountBlackPawnMoves(b), 1);
}

TEST(IsSameColourBishopsAgainstRookPawns, TheDrawnMaterial) {
    struct Case {
        const char* pieces;
        bool drawn;
    } cases[] = {
        {"Kc1 Bc4 kh8 pa2 pa5", true},
        {"Kc1 Bc4 kh8 pa2 ph3", false},
        {"Kc1 Bc4 Bd5 kh8 ph3 ph5", true},   // both on light squares
        {"Kc1 Bc4 Bd4 kh8 ph3", false},       // one of each colour
        {"Kc1 Bc4 Pb2 kh8 ph3", false},       // a white pawn
        {"Kc1 Bc4 kh8 ph3 nb8", false},       // a black knight
        {"Kc1 Bc4 kh8", false},               // no black pawn
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        EXPECT_EQ(IsSameColourBishopsAgainstRookPawns(b), c.drawn) << c.pieces;
        b.m_bSlotsComplete = 0; // the board scan answers the same
        EXPECT_EQ(IsSameColourBishopsAgainstRookPawns(b), c.drawn) << c.pieces;
    }
}

TEST(LongDiagonals, FirstBlackPieceAndMembership) {
    TStandaloneBoard b;
    PlacePieces(b, "Kb1 kh8 nc3 bg2 pb7");
    EXPECT_EQ(FindFirstBlackPieceOnLongDiagonal(b.m_aBoard, Sq("e5")), Sq("c3"));
    EXPECT_EQ(FindFirstBlackPieceOnLongDiagonal(b.m_aBoard, Sq("e4")), Sq("g2"));
    // On neither long diagonal: the h1-a8 scan.
    EXPECT_EQ(FindFirstBlackPieceOnLongDiagonal(b.m_aBoard, Sq("c7")), Sq("g2"));
    EXPECT_EQ(FindFirstBlackPieceOnLongDiagonal(b.m_aBoard, 200), Sq("g2"));
    PlacePieces(b, "Kb1 kh7");
    EXPECT_EQ(FindFirstBlackPieceOnLongDiagonal(b.m_aBoard, Sq("a1")), NO_SQUARE);
    EXPECT_TRUE(IsOnLongDiagonal(Sq("a1")));
    EXPECT_TRUE(IsOnLongDiagonal(Sq("d5")));
    EXPECT_TRUE(IsOnLongDiagonal(Sq("a8")));
    EXPECT_FALSE(IsOnLongDiagonal(Sq("b1")));
    EXPECT_FALSE(IsOnLongDiagonal(64));
}

TEST(HasWhiteRookBehindOnKingLine, TheScanBeyondTheSquareDoesNotStop) {
    TStandaloneBoard b;
    // King e8; the square e6 with e7 empty; a rook on e1 behind a knight on e3.
    PlacePieces(b, "Kh1 Re1 Ne3 ke8");
    EXPECT_TRUE(HasWhiteRookBehindOnKingLine(b, 4, 5));
    // A piece between the king and the square closes the line.
    PlacePieces(b, "Kh1 Re1 Ne7 ke8");
    EXPECT_FALSE(HasWhiteRookBehindOnKingLine(b, 4, 5));
    // Along the rank: king e8, square c7 is on the next rank; queen on a7.
    PlacePieces(b, "Kh1 Qa7 ke8");
    EXPECT_TRUE(HasWhiteRookBehindOnKingLine(b, 2, 6));
    // A rook on the near side does not count.
    PlacePieces(b, "Kh1 Rg7 ke8");
    EXPECT_FALSE(HasWhiteRookBehindOnKingLine(b, 2, 6));
}

TEST(PieceAttacksSquareThrough, TheEmptiedSquareOnlyForTheCall) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Rd1 Nd4 kh8");
    EXPECT_TRUE(PieceAttacksSquareThrough(b, Sq("d1"), Sq("d8"), Sq("d4")));
    EXPECT_FALSE(PieceAttacksSquareThrough(b, Sq("d1"), Sq("d8"), Sq("d5")));
    EXPECT_EQ(b.m_aBoard[Sq("d4")], WN);
}

TEST(CanBlackSavePiece, FleeingTakingOrMeetingThePiecesAttacker) {
    TStandaloneBoard b;
    // The knight on a8 attacked by the rook can flee to b6 or c7.
    FromFen(b, "n3k3/8/8/8/8/8/8/R5K1 b - - 0 1", 6);
    EXPECT_TRUE(CanBlackSavePiece(b, 0, 7));
    // The queen covers both flights and nothing can shield the knight.
    FromFen(b, "n3k3/8/3Q4/8/8/8/8/R5K1 b - - 0 1", 6);
    const TChessboard before = b;
    EXPECT_FALSE(CanBlackSavePiece(b, 0, 7));
    EXPECT_EQ(std::memcmp(&before, static_cast<TChessboard*>(&b), sizeof(TChessboard)), 0);
}

TEST(MaxBlackKingFlightsAfterReply, NoLegalReplyGivesZero) {
    TStandaloneBoard b;
    FromFen(b, "k7/P7/1K6/8/8/8/8/8 b - - 0 1", 6); // stalemate
    EXPECT_EQ(MaxBlackKingFlightsAfterReply(b), 0);
    FromFen(b, "8/8/8/3k4/8/8/8/K7 b - - 0 1", 6);
    EXPECT_EQ(MaxBlackKingFlightsAfterReply(b), 8);
}

TEST(IsSpareBlackRookBesideKing, WatchedFiguresPlusOneRookNextToTheKing) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 kg8 rh8 nb8");
    TSearchData& sd = *b.m_pSearchData;
    sd.m_nUnblockFigures = 1;
    b.m_aFigureSquares[0] = uint8_t(Sq("b8"));
    EXPECT_TRUE(IsSpareBlackRookBesideKing(b));
    PlacePieces(b, "Ka1 kg8 rh5 nb8");
    b.m_aFigureSquares[0] = uint8_t(Sq("b8"));
    EXPECT_FALSE(IsSpareBlackRookBesideKing(b));
    sd.m_nUnblockFigures = 0;
    EXPECT_FALSE(IsSpareBlackRookBesideKing(b));
}

// The watched figures on c8 and g8: Black's officers must be those and one
// rook beside the king, no more and no fewer.
TEST(IsSpareBlackRookBesideKing, ExactlyOneSpareRook) {
    const struct {
        const char* pieces;
        bool expected;
    } cases[] = {
        {"Kh1 ka8 bc8 ng8 rb8", true},      // one rook next to the king is spared
        {"Kh1 ka8 bc8 ng8 rb8 pa7", true},  // pawns need no place
        {"Kh1 ka8 bc8 ng8", false},         // the figures alone: no spare rook
        {"Kh1 ka8 bc8 ng8 rb8 ra7", false}, // only one rook is spared
        {"Kh1 ka8 bc8 ng8 rd8", false},     // a rook away from the king
        {"Kh1 ka8 bc8 ng8 qb8", false},     // a queen next to the king
        {"Kh1 ka8 bc8 nf6 rb8", false},     // the knight left its square
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        b.m_pSearchData->m_nUnblockFigures = 2;
        b.m_aFigureSquares[0] = uint8_t(Sq("c8"));
        b.m_aFigureSquares[1] = uint8_t(Sq("g8"));
        EXPECT_EQ(IsSpareBlackRookBesideKing(b), c.expected) << c.pieces;
    }
}

TEST(IsLastCaptureSafeNearBlackKing, OnlyACaptureNearTheKingThatStands) {
    TStandaloneBoard parent;
    PlacePieces(parent, "Ka1 Rf1 kh8 pf6");
    parent.m_nPlies = 5;
    TChessboard child = parent;
    child.m_pPrev = &parent;
    PlacePieces(child, "Ka1 Rf6 kh8");
    child.m_pPrev = &parent;
    child.m_LastMove = TMove{uint8_t(Sq("f1")), uint8_t(Sq("f6")), 0, 0};
    EXPECT_TRUE(IsLastCaptureSafeNearBlackKing(child));
    // The king can take back on g7.
    PlacePieces(parent, "Ka1 Rg1 kh8 pg7");
    PlacePieces(child, "Ka1 Rg7 kh8");
    child.m_pPrev = &parent;
    child.m_LastMove = TMove{uint8_t(Sq("g1")), uint8_t(Sq("g7")), 0, 0};
    EXPECT_FALSE(IsLastCaptureSafeNearBlackKing(child));
    // No parent: absent, never read.
    child.m_pPrev = nullptr;
    EXPECT_FALSE(IsLastCaptureSafeNearBlackKing(child));
}

TEST(FindSoleBlackPromotionGuard, ZeroAtOnceForAnUnguardedFreePawn) {
    TStandaloneBoard b;
    // b7 queens freely: 0 at once, though the g7 pawn's square is guarded.
    PlacePieces(b, "Ka1 Pb7 Pg7 ka4 ne7");
    EXPECT_EQ(FindSoleBlackPromotionGuard(b), 0);
    // The rook on h8 alone guards b8, far from its king.
    PlacePieces(b, "Ka1 Pb7 ka4 rh8");
    EXPECT_EQ(FindSoleBlackPromotionGuard(b), Sq("h8"));
    // Defended by the knight, the rook does not count.
    PlacePieces(b, "Ka1 Pb7 ka4 rh8 nf7");
    EXPECT_EQ(FindSoleBlackPromotionGuard(b), NO_SQUARE);
}

TEST(ListLoneBlockingBlackPawns, AnUnprotectedBlockerWithAFreePathBehind) {
    TStandaloneBoard b;
    PlacePieces(b, "Ka1 Pd4 kh8 pd5");
    SquareList23 list{};
    ListLoneBlockingBlackPawns(b, list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.m_aSquares[0], Sq("d5"));
    // Protected by the c6 pawn: not listed.
    PlacePieces(b, "Ka1 Pd4 kh8 pd5 pc6");
    ListLoneBlockingBlackPawns(b, list);
    EXPECT_EQ(list.Count(), 0);
}

TEST(GetLoneUnprotectedPawnAttacker, OnlyAnUndefendedPawnCounts) {
    struct Case {
        const char* pieces;
        const char* square;
        int expected;
    } cases[] = {
        {"ka8 Ke1 Qd4 pe5", "d4", Sq("e5")}, // the pawn alone guards d4
        {"ka8 Ke1 Qd4 pe5 pf6", "d4", 0},    // the pawn is defended itself
        {"ka8 Ke1 Qd4 pe5 rd8", "d4", 0},    // a second defender
        {"ka8 Ke1 Qd4 nb5", "d4", 0},        // the lone defender is a knight
        {"ka8 Ke1 Qd4", "d4", 0},            // no defender
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetLoneUnprotectedPawnAttacker(BoardWithPieces(c.pieces), Sq(c.square)), c.expected) << c.pieces;
    EXPECT_EQ(GetLoneUnprotectedPawnAttacker(BoardWithPieces("ka8 Ke1 Qd4 pe5"), 200), 0);
}

TEST(FindShortestRookWin, TheRookTakenAtOnceOrAfterAQueenFork) {
    TStandaloneBoard b;
    auto place = [&](const char* pieces) {
        PlacePieces(b, pieces);
        b.m_nPlies = b.m_nRootPlies = 9;
    };
    // The queen takes the rook at once: the goal test alone, no first move.
    place("Ke3 Qd1 ka8 rd5");
    TMove out{1, 2, 3, 4};
    EXPECT_EQ(FindShortestRookWin(b, out, 3), 1);
    EXPECT_TRUE(out.IsNull());
    // A queen check that forks king and rook (Qc6+) wins it with one move.
    place("Ke3 Qc3 ka8 rh1");
    out = TMove{1, 2, 3, 4};
    EXPECT_EQ(FindShortestRookWin(b, out, 3), 2);
    EXPECT_EQ(out.from, Sq("c3"));
    // Without a queen nothing is searched.
    place("Ke3 Rc3 ka8 rh1");
    EXPECT_EQ(FindShortestRookWin(b, out, 3), 0);
    EXPECT_EQ(FindShortestRookWin(b, out, 0), 0);
}

} // namespace

}  // namespace search_analysers_material_small_patterns_test
