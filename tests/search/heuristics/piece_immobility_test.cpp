// Immobility of black pieces, freedom of white pieces, and the line tests.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/predicates/checks/line_pin_tests.h"
#include "chess/predicates/mobility/black_piece_immobility.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "search/heuristics/mobility/piece_freedom.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_heuristics_piece_immobility_test {

namespace {

TEST(BlackPieceImmobile, NeighbourStage) {
    TChessboard queen = BoardWithPieces("Ka1 kh8 qd4 pc3 pd3 pe3 pc4 pe4 pc5 pd5 pe5");
    EXPECT_TRUE(IsBlackPieceImmobile(queen, Sq("d4"), false, false));
    // The rook's only free orthogonal neighbour holds its king.
    TChessboard rook = BoardWithPieces("Ka1 kh8 rh7 ph6 pg7");
    EXPECT_FALSE(IsBlackPieceImmobile(rook, Sq("h7"), false, false));
    EXPECT_TRUE(IsBlackPieceImmobile(rook, Sq("h7"), true, false));
    // A bishop next to a white pawn that a second white pawn defends.
    TChessboard bishop = BoardWithPieces("Ka1 kh8 ba8 Pb7 Pc6");
    EXPECT_TRUE(IsBlackPieceImmobile(bishop, Sq("a8"), true, false));
    TChessboard loose = BoardWithPieces("Ka1 kh8 ba8 Pb7");
    EXPECT_FALSE(IsBlackPieceImmobile(loose, Sq("a8"), true, false));
    // The pawn d4 is covered by the rook d2 and, behind it, the rook d1:
    // two white guards, so it blocks even though the knight attacks d2.
    TChessboard covered = BoardWithPieces("Ka1 Rd1 Rd2 Pd4 kh8 bc5 pb4 pb6 pd6 nb3");
    EXPECT_TRUE(IsBlackPieceImmobile(covered, Sq("c5"), true, false));
    // Black's attackers of the pawn count the same way: with the queen c3
    // behind the bishop d4, and the knight f7, there are three, and the pawn
    // e5 is a way out although the pawn f4 defends it.
    TChessboard won = BoardWithPieces("Kh1 Pe5 Pf4 kh8 bd4 qc3 nf7 pc5 pe3");
    EXPECT_FALSE(IsBlackPieceImmobile(won, Sq("d4"), true, false));
    // A knight looks at its targets only, whatever `deep` says.
    TChessboard knight = BoardWithPieces("Kh1 kh8 na1 pb3 pc2");
    EXPECT_TRUE(IsBlackPieceImmobile(knight, Sq("a1"), true, true));
    TChessboard free = BoardWithPieces("Kh1 kh8 na1 pb3");
    EXPECT_FALSE(IsBlackPieceImmobile(free, Sq("a1"), true, true));
}

TEST(BlackPieceImmobile, LineStageWithPinsAndUnsafeSquares) {
    // The queen d7 may take the knight c7 that the pawn b6 defends: the rook
    // e7 behind her on the rank backs the capture, a defender worth less than
    // a queen.
    TChessboard queen = BoardWithPieces("Ka1 Nc7 Pb6 kd8 qd7 re7 bc8 be8 pc6 pd6 pe6");
    EXPECT_FALSE(IsBlackPieceImmobile(queen, Sq("d7"), true, true));
    TStandaloneBoard b;
    // The rook pinned on the e-file can still go along it.
    SetRootFromFEN(b, "4k3/4r3/8/8/8/8/8/K3R3 w - - 0 1", 9);
    EXPECT_FALSE(IsBlackPieceImmobile(b, Sq("e7"), true, true));
    // Without a free neighbour the line stage is not asked.
    SetRootFromFEN(b, "6kr/7p/8/8/8/8/8/K7 w - - 0 1", 9);
    EXPECT_TRUE(IsBlackPieceImmobile(b, Sq("h8"), true, true));
}

enum class TLineKind { Queen, Rook, Bishop };

bool LineStageBlocked(TChessboard& node, TLineKind kind, int square) {
    const int f = FileOf(square), r = RankOf(square);
    SquareList23 squares{}, guards{};
    uint8_t safeSquares = 0;
    switch (kind) {
    case TLineKind::Queen: return IsBlackQueenLineBlocked(node, f, r, squares, guards);
    case TLineKind::Rook: return IsBlackRookLineBlocked(node, f, r, safeSquares, guards);
    case TLineKind::Bishop: return IsBlackBishopLineBlocked(node, f, r, safeSquares, guards, 1);
    }
    return false;
}

TEST(BlackPieceImmobile, LineStageByKind) {
    struct Case {
        const char* fen;
        TLineKind kind;
        const char* square;
        bool blocked;
        const char* why;
    };
    const Case cases[] = {
        {"7k/8/8/8/8/2N4K/PP6/r1b5 b - - 0 1", TLineKind::Rook, "a1", true, "b1 and a2 are both lost"},
        {"7k/8/8/8/8/7K/PP6/r1b5 b - - 0 1", TLineKind::Rook, "a1", false, "Rxa2 is safe"},
        {"7k/8/8/8/8/2N4K/PP6/rBb5 b - - 0 1", TLineKind::Rook, "a1", false, "any officer taken counts for a rook"},
        {"rk6/1p6/p7/8/8/8/8/K7 b - - 0 1", TLineKind::Rook, "a8", true, "a7 is safe but leads nowhere"},
        {"rk6/1p6/8/8/8/8/8/K7 b - - 0 1", TLineKind::Rook, "a8", false, "from a7 the file is open"},
        {"qk6/pp6/8/8/8/8/8/K7 b - - 0 1", TLineKind::Queen, "a8", true, "no move at all"},
        {"qn5k/Pp6/8/8/8/8/8/K7 b - - 0 1", TLineKind::Queen, "a8", false, "the pawn falls safely"},
        {"qn5k/Rp6/1P6/8/8/8/8/K7 b - - 0 1", TLineKind::Queen, "a8", false, "a rook taken counts even when guarded"},
        {"bk6/1p6/8/8/8/8/8/K7 b - - 0 1", TLineKind::Bishop, "a8", true, "walled in by its own pawn"},
        {"k7/1b6/8/8/8/8/8/K7 b - - 0 1", TLineKind::Bishop, "b7", false, "the long diagonal is open"},
        // Its only move takes a knight that a pawn guards: any white officer
        // on the diagonal lets a bishop out.
        {"7b/6N1/5P2/8/8/8/8/k6K b - - 0 1", TLineKind::Bishop, "h8", false, "Bxg7 counts"},
        // The queen's only empty neighbour is covered by the knight.
        {"q1b5/pp6/2N5/7k/8/8/8/4K3 b - - 0 1", TLineKind::Queen, "a8", true, "b8 is not safe"},
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 10);
        const TNodeSnapshot before(node);
        EXPECT_EQ(LineStageBlocked(node, c.kind, Sq(c.square)), c.blocked) << c.fen << ": " << c.why;
        EXPECT_EQ(before.Differences(node), "") << c.fen;
    }
}

// The bishop h8 walks over g7 (next to its own square) and meets f6, e5 and
// d4: three squares that a single white man each makes unsafe let it out,
// whether those men are pawns or knights; a square two men guard is no such
// square.
TEST(BlackPieceImmobile, BishopEscapesPastThreeSinglyGuardedSquares) {
    const struct {
        const char* pieces;
        bool escape;
    } cases[] = {
        {"Ka2 Pg5 Pf4 Pe3 kf8 bh8 pc3", true},
        {"Ka2 Ng4 Nb3 kf8 bh8 pc3", true},
        {"Ka2 Pg5 Pf4 kf8 bh8 pd4", false},
        {"Ka2 Pg5 Pf4 Pe3 Nb3 kf8 bh8 pc3", false},
    };
    for (const auto& c : cases) {
        TChessboard node = BoardWithPieces(c.pieces);
        SquareList23 guards{};
        EXPECT_EQ(HasBishopLineEscape(node, 7, 7, 7, 7, 1, guards), c.escape) << c.pieces;
        if (c.escape) EXPECT_FALSE(IsBlackPieceImmobile(node, Sq("h8"), true, true)) << c.pieces;
    }
}

TEST(WhitePieceFreedom, ImmobileRookAndFreeKnight) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "k7/8/8/8/8/8/P7/RN5K w - - 0 1", 9);
    EXPECT_TRUE(IsWhitePieceImmobile(b, Sq("a1")));
    // The knight on a1: c2 is covered by the e4 bishop, but the b3 pawn can step away.
    SetRootFromFEN(b, "k7/8/8/8/4b3/1P6/8/N6K w - - 0 1", 9);
    EXPECT_FALSE(IsWhitePieceImmobile(b, Sq("a1")));
    // With the pawn rammed the knight is stuck.
    SetRootFromFEN(b, "k7/8/8/8/1p2b3/1P6/8/N6K w - - 0 1", 9);
    EXPECT_TRUE(IsWhitePieceImmobile(b, Sq("a1")));
    EXPECT_EQ(CountImmobileWhitePieces(b), 1);
    EXPECT_TRUE(IsWhitePieceMobile(b, 7, 0)); // the king has flight squares
    // Every jump onto a white man: stuck by the first rule, whether or not
    // those men could make room.
    SetRootFromFEN(b, "k7/8/8/8/8/1P6/2P5/N6K w - - 0 1", 9);
    EXPECT_TRUE(IsWhitePieceImmobile(b, Sq("a1")));
}

// A black move is safe unless it breaks a pin, or lands where a white piece
// can take and no other black piece can take back.
TEST(BlackMoveToSquareSafe, PinsAndTheRecaptureOnTheTargetDecide) {
    const struct {
        const char* fen;
        const char* from;
        const char* to;
        bool expected;
    } cases[] = {
        {"4k3/8/8/3n4/8/8/1P6/4K3 b - - 0 1", "d5", "c3", false},  // a pawn takes the knight
        {"4k3/8/8/3n4/8/8/1P6/4K3 b - - 0 1", "d5", "e3", true},   // nobody attacks e3
        {"4k3/4n3/8/8/8/8/8/4R1K1 b - - 0 1", "e7", "c6", false},  // the knight is pinned
        {"4k3/8/2n5/4p3/8/4P3/8/4K3 b - - 0 1", "c6", "d4", true}, // the e5 pawn takes back
        {"4k3/8/8/3r4/8/8/8/4K3 b - - 0 1", "d5", "d2", false},    // the white king takes on d2
        {"3rk3/8/8/3r4/8/8/8/4K3 b - - 0 1", "d5", "d2", false},   // the d8 rook stands behind the mover
        {"3rk3/8/8/3q4/8/8/8/2R1K3 b - - 0 1", "d5", "c5", false}, // the rook takes, nothing takes back
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        EXPECT_EQ(IsBlackMoveToSquareSafe(b, Sq(c.from), Sq(c.to)), c.expected) << c.fen << " " << c.from << c.to;
    }
}

TEST(BlackPawnsFrozen, EmptyFrontAndNoPawns) {
    EXPECT_TRUE(AreBlackPawnsFrozen(BoardWithPieces("Ka1 kh8")));
    EXPECT_FALSE(AreBlackPawnsFrozen(BoardWithPieces("Ka1 kh8 pd5")));
    EXPECT_TRUE(AreBlackPawnsFrozen(BoardWithPieces("Ka1 kh8 pd5 Pd4")));
    EXPECT_FALSE(AreBlackPawnsFrozen(BoardWithPieces("Ka1 kh8 pd5 Pd4 Pe4"))); // e4 can be taken
}

TEST(HeuristicLineTests, LiftedSquareIsPutBack) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "4k3/8/8/8/4r3/8/4B3/4K3 w - - 0 1", 9);
    TNodeSnapshot before(b);
    EXPECT_TRUE(IsOnLineToWhiteKing(b, 4, 1, 3, 2, Sq("h5"))); // e2 pinned by e4
    EXPECT_EQ(before.Differences(b), "");
    // With the rook lifted the bishop is free.
    EXPECT_FALSE(IsOnLineToWhiteKing(b, 4, 1, 3, 2, Sq("e4")));
    EXPECT_EQ(before.Differences(b), "");
    EXPECT_EQ(b.m_aBoard[Sq("e4")], BR);
}

TEST(HeuristicLineTests, LoneBlockerToTheBlackKing) {
    // A black pawn on e4 between the c2 bishop and the king on g6.
    EXPECT_TRUE(IsLoneBlockerToBlackKing(BoardWithPieces("Ka1 Bc2 kg6 pe4"), 4, 3, 2, 1));
    // With e3 occupied and nothing to take, the pawn cannot leave.
    EXPECT_FALSE(IsLoneBlockerToBlackKing(BoardWithPieces("Ka1 Bc2 Ne3 kg6 pe4"), 4, 3, 2, 1));
    // A black rook between a white rook and the king on one rank never is.
    EXPECT_FALSE(IsLoneBlockerToBlackKing(BoardWithPieces("Ka1 Rb5 kh5 re5"), 4, 4, 1, 4));
    EXPECT_TRUE(IsLoneBlockerToBlackKing(BoardWithPieces("Ka1 Rb5 kh5 ne5"), 4, 4, 1, 4));
}

TEST(HeuristicLineTests, SquareHeldByBlack) {
    SquareList23 excluded{}, record{};
    SquareList64 ignored{};
    // One black defender and no white attacker.
    EXPECT_TRUE(IsSquareHeldByBlack(BoardWithPieces("Ka1 kh8 rd8"), 3, 3, excluded, record, ignored));
    // A white knight attacking: not held, and the knight is recorded.
    EXPECT_FALSE(IsSquareHeldByBlack(BoardWithPieces("Ka1 Nf5 kh8 rd8"), 3, 3, excluded, record, ignored));
    EXPECT_TRUE(record.Contains(uint8_t(Sq("f5"))));
    // A white rook behind another on the file is recorded too: not held.
    SquareList23 excludedRook{}, rooks{};
    excludedRook.Add(uint8_t(Sq("e2")));
    EXPECT_FALSE(IsSquareHeldByBlack(BoardWithPieces("Ka1 Re2 Re1 kh8"), 4, 4, excludedRook, rooks, ignored));
    EXPECT_TRUE(rooks.Contains(uint8_t(Sq("e1"))));
    // Two defenders outside the lists hold it whatever attacks.
    EXPECT_TRUE(IsSquareHeldByBlack(BoardWithPieces("Ka1 Nf5 kh8 rd8 bb6"), 3, 3, excluded, record, ignored));
}

} // namespace

}  // namespace search_heuristics_piece_immobility_test
