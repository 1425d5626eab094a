// Catching black pawns, the loss of the piece that has just moved and Black's
// escape from White's checks.
#include <gtest/gtest.h>

#include "chess/board/square_lists.h"
#include "search/probes/moved_piece_loss.h"
#include "search/probes/pawn_catching.h"
#include "search/probes/reply_ordering_tests.h"
#include "support/node_snapshot.h"
#include "support/search_fixture.h"

namespace search_probes_pawn_and_loss_test {

namespace {

int Sq(const char* name) {
    return SquareOf(name[0] - 'a', name[1] - '1');
}

TEST(CatchBlackPawn, KingNextToAnUndefendedPawnAtAnyPlyCount) {
    for (uint8_t plies = 1; plies <= 3; ++plies) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/8/8/8/3p4/4K3/8/8 w - - 0 1", 5);
        EXPECT_TRUE(CanCatchBlackPawn(root, Sq("d4"), Sq("e3"), plies)) << int(plies);
    }
    TSearchFixture f;
    TChessboard& defended = f.SetRoot("7k/8/8/2p5/3p4/4K3/8/8 w - - 0 1", 3);
    EXPECT_FALSE(CanCatchBlackPawn(defended, Sq("d4"), Sq("e3"), 3));
}

TEST(CatchBlackPawn, TwoPawnsNeedExactlyTwoListed) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/8/8/3p3p/4K3/8/7R w - - 0 1", 3);
    SquareList23 one;
    one.Clear();
    one.Add(uint8_t(Sq("d4")));
    EXPECT_FALSE(CanCatchTwoBlackPawns(root, one));
    TChessboard& three = f.SetRoot("7k/8/8/8/p2p3p/4K3/8/7R w - - 0 1", 3);
    SquareList23 list;
    list.Clear();
    for (const char* s : {"a4", "d4", "h4"})
        list.Add(uint8_t(Sq(s)));
    EXPECT_FALSE(CanCatchTwoBlackPawns(three, list));
}

// At White's last ply the piece takes now: not a pawn another black piece
// guards, and beside the black king only with a second white attacker.
TEST(CatchBlackPawn, PieceAtTheLastPly) {
    const struct {
        const char* fen;
        bool caught;
    } cases[] = {
        {"7k/8/8/8/3p4/8/8/3RK3 w - - 0 1", true},
        {"7k/8/8/5n2/3p4/8/8/3RK3 w - - 0 1", false}, // the f5 knight guards d4
        {"8/8/8/4k3/3p4/8/8/3RK3 w - - 0 1", false},  // the king retakes
        {"8/8/8/4k3/3p4/1N6/8/3RK3 w - - 0 1", true}, // the b3 knight backs the rook
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 5);
        EXPECT_EQ(CanCatchBlackPawn(root, Sq("d4"), Sq("d1"), 1), c.caught) << c.fen;
    }
}

// Rd4xd7 uncovers the a1 bishop's check: the b8 knight may not take back, so
// the pawn is won. Without the bishop the knight guards d7 whatever the rook
// does first.
TEST(CatchBlackPawn, CaptureUnderADiscoveredCheck) {
    TSearchFixture f;
    TChessboard& check = f.SetRoot("1n5k/3p4/8/8/3R4/8/8/B3K3 w - - 0 1", 5);
    EXPECT_TRUE(CanCatchBlackPawn(check, Sq("d7"), Sq("d4"), 3));
    TSearchFixture g;
    TChessboard& guarded = g.SetRoot("1n5k/3p4/8/8/3R4/8/8/4K3 w - - 0 1", 5);
    EXPECT_FALSE(CanCatchBlackPawn(guarded, Sq("d7"), Sq("d4"), 3));
}

// Black to move: a reply that takes the catcher saves the pawn; a stalemated
// Black saves nothing; otherwise every reply must leave the pawn to be taken.
TEST(CatchBlackPawn, BlackToMove) {
    const struct {
        const char* fen;
        const char* pawn;
        const char* catcher;
        bool caught;
    } cases[] = {
        {"7k/8/8/8/3p4/8/8/3R3K b - - 0 1", "d4", "d1", true},  // d4-d3 or a king move: Rxd
        {"7k/8/8/8/3p4/4n3/8/3R3K b - - 0 1", "d4", "d1", false}, // Ne3xd1
        {"k7/8/1Q6/8/3p4/3P4/8/7K b - - 0 1", "d4", "b6", true},  // stalemate
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 4);
        EXPECT_EQ(CanCatchBlackPawn(root, Sq(c.pawn), Sq(c.catcher), 2), c.caught) << c.fen;
    }
    // A pawn marked as blocked has not got away: it cannot even step, and the rook takes it.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/8/8/3p4/8/8/3R3K b - - 0 1", 4);
    root.m_aBoard[Sq("d4")] = BP | BLOCKED_PAWN_MARK;
    EXPECT_TRUE(CanCatchBlackPawn(root, Sq("d4"), Sq("d1"), 2));
}

// The king takes the d4 pawn beside it and the rook the h5 pawn; two pawns
// far from the king both need the rook.
TEST(CatchBlackPawn, TwoPawnsOneForTheKingOneForThePiece) {
    const struct {
        const char* fen;
        const char* a;
        const char* b;
        bool caught;
    } cases[] = {
        {"k7/8/8/7p/3p4/3K4/8/7R w - - 0 1", "d4", "h5", true},
        {"k7/8/8/pp6/8/8/8/4K2R w - - 0 1", "a5", "b5", false},
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 5);
        SquareList23 list;
        list.Clear();
        list.Add(uint8_t(Sq(c.a)));
        list.Add(uint8_t(Sq(c.b)));
        EXPECT_EQ(CanCatchTwoBlackPawns(root, list), c.caught) << c.fen;
    }
}

TEST(LossOfMovedPiece, QueenOntoAKnightsSquareIsLost) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/8/8/2n5/8/7Q/8/4K3 w - - 0 1", 3);
    TChessboard& child = f.Play(root, "h3d3");
    for (int flag = 0; flag <= 1; ++flag) {
        EXPECT_EQ(GetLossOfLastMovedWhitePiece(child, flag), 9) << flag;
        EXPECT_EQ(child.m_pSearchData->m_nLostPieceSquare, NO_SQUARE);
    }
    // Out of the knight's reach the queen is safe.
    TChessboard& safe = f.Play(f.SetRoot("4k3/8/8/2n5/8/7Q/8/4K3 w - - 0 1", 3), "h3h2");
    EXPECT_EQ(GetLossOfLastMovedWhitePiece(safe, 1), 0);
}

// What Black wins by taking the piece that has just moved: discovered checks,
// a pawn's double step and the exchange on a minor piece's square.
TEST(LossOfMovedPiece, DiscoveredChecksDoubleStepsAndExchanges) {
    struct Case {
        const char* fen;
        const char* move;
        int flag;
        int expected;
    } cases[] = {
        // A knight uncovers the rook's check where the black king cannot reach it.
        {"4k3/8/8/8/4N3/8/8/K3R3 w - - 0 1", "e4c5", 1, 0},
        // A knight uncovers the bishop's check beside the undefended king: no
        // rook or queen on the board makes its check value 2 count 3.
        {"7k/8/5N2/8/8/8/8/B6K w - - 0 1", "f6h7", 1, 3},
        {"7k/8/5N2/8/8/R7/8/B6K w - - 0 1", "f6h7", 1, 2},
        // A double step the d4 pawn takes en passant onto an unwatched e3.
        {"7k/8/8/8/3p4/8/4P3/K7 w - - 0 1", "e2e4", 1, 1},
        // With e3 watched by the knight nothing is lost.
        {"7k/8/8/8/3p4/8/4P1N1/K7 w - - 0 1", "e2e4", 1, 0},
        // The knight takes the bishop and the pawn takes back: even, and
        // with the flag one less than the bishop.
        {"6k1/8/8/5n2/8/2P5/5B2/K7 w - - 0 1", "f2d4", 1, 2},
        {"6k1/8/8/5n2/8/2P5/5B2/K7 w - - 0 1", "f2d4", 0, 0},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& child = f.Play(f.SetRoot(c.fen, 3), c.move);
        EXPECT_EQ(int(GetLossOfLastMovedWhitePiece(child, c.flag)), c.expected) << c.fen << " " << c.move;
    }
}

// A black pawn marked as blocked still takes the moved man: a bishop it
// attacks, and a pawn's double step past it en passant.
TEST(LossOfMovedPiece, BlockedBlackPawnStillTakes) {
    struct Case {
        const char* fen;
        const char* pawn;
        const char* move;
    } cases[] = {
        {"4k3/8/8/3p4/8/8/8/4K2B w - - 0 1", "d5", "h1e4"},
        {"4k3/8/8/8/3p4/8/4P3/K7 w - - 0 1", "d4", "e2e4"},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        const int plain = GetLossOfLastMovedWhitePiece(f.Play(f.SetRoot(c.fen, 3), c.move), 1);
        EXPECT_GE(plain, 1) << c.fen;
        TSearchFixture g;
        TChessboard& root = g.SetRoot(c.fen, 3);
        root.m_aBoard[Sq(c.pawn)] = BP | BLOCKED_PAWN_MARK;
        EXPECT_EQ(int(GetLossOfLastMovedWhitePiece(g.Play(root, c.move), 1)), plain) << c.fen;
    }
}

TEST(BlackEscapesMate, StalemateEscapesAndMateDoesNot) {
    TSearchFixture f;
    TChessboard& stalemate = f.Play(f.SetRoot("k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", 3), "c1c7");
    EXPECT_TRUE(CanBlackEscapeMate(stalemate, 2));
    TChessboard& mate = f.Play(f.SetRoot("k7/8/1K6/8/8/8/8/1Q6 w - - 0 1", 3), "b1b7");
    EXPECT_FALSE(CanBlackEscapeMate(mate, 2));
}

// At White's last ply Black escapes only when White has no spare move that
// keeps its piece: Ra1-a2, White's only move that counts, holds even where
// it repeats the position of four plies before.
TEST(BlackEscapesMate, ARepeatingSpareMoveStillHolds) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/8/8/p7/P7/8/RK6 w - - 0 1", 15);
    EXPECT_FALSE(CanBlackEscapeMate(root, 1));
    TChessboard* back = &root;
    for (const char* m : {"a1a2", "h8g8", "a2a1", "g8h8"})
        back = &f.Play(*back, m);
    EXPECT_FALSE(CanBlackEscapeMate(*back, 1));
    // Without the rook White has no spare move at all.
    TChessboard& bare = f.SetRoot("7k/8/8/8/p7/P7/8/1K6 w - - 0 1", 15);
    EXPECT_TRUE(CanBlackEscapeMate(bare, 1));
}

// A check whose piece Black can take never counts: with the h8 rook, Rc8 is
// White's only check and Black escapes; without it Rc8 mates.
TEST(BlackEscapesMate, ACheckBlackCanTakeIsNoThreat) {
    TSearchFixture f;
    EXPECT_TRUE(CanBlackEscapeMate(f.SetRoot("k6r/8/1K6/8/8/8/P7/2R5 w - - 0 1", 3), 3));
    EXPECT_FALSE(CanBlackEscapeMate(f.SetRoot("k7/8/1K6/8/8/8/P7/2R5 w - - 0 1", 3), 3));
}

// A white pawn checks the black king with its next move: a capture or a push
// onto the square diagonally in front of the king, a pin allowing it only
// along the pin line.
TEST(WhitePawnCheck, CapturesPushesAndPins) {
    const struct {
        const char* fen;
        bool check;
        const char* why;
    } cases[] = {
        {"8/8/4k3/3n4/4P2K/8/8/8 w - - 0 1", true, "e4xd5"},
        {"8/8/4k3/3n4/r3P2K/8/8/8 w - - 0 1", false, "e4 pinned on its rank"},
        {"3r4/8/4k3/8/3P4/8/8/3K4 w - - 0 1", true, "d4-d5 along the pin file"},
        {"8/8/8/4k3/8/8/3P4/4K3 w - - 0 1", true, "d2-d4"},
        {"8/8/8/4k3/8/3B4/3P4/4K3 w - - 0 1", false, "d3 closed"},
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        EXPECT_EQ(CanWhitePawnCheckBlackKing(f.SetRoot(c.fen, 5)), c.check) << c.why;
    }
}

// The b2 pawn is held by the one white piece on b1's line; a move of that
// piece keeps it held when it stays on the line or checks the black king.
TEST(PromotionGuard, TheOnlyGuardMustKeepTheSquare) {
    const struct {
        const char* fen;
        const char* from;
        const char* to;
        bool kept;
        const char* why;
    } cases[] = {
        {"k7/8/8/8/8/7K/1p6/7R w - - 0 1", "h1", "h5", false, "the rook leaves the first rank"},
        {"k7/8/8/8/8/7K/1p6/7R w - - 0 1", "h1", "d1", true, "the rook stays on it"},
        {"k7/8/8/8/8/7K/1p6/7R w - - 0 1", "h1", "h8", true, "the rook checks"},
        {"k7/8/8/8/8/2N4K/1p6/7R w - - 0 1", "h1", "h5", true, "the c3 knight guards b1 too"},
        {"k7/8/8/8/8/7K/8/7R w - - 0 1", "h1", "h5", true, "no pawn on its 2nd rank"},
    };
    for (const auto& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 5);
        TNodeSnapshot before(root);
        EXPECT_EQ(MoveKeepsPromotionGuard(root, Sq(c.from), Sq(c.to)), c.kept) << c.why;
        EXPECT_EQ(before.Differences(root), "") << c.why;
    }
}

} // namespace

}  // namespace search_probes_pawn_and_loss_test
