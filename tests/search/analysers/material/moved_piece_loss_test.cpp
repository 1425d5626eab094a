// Loss of the piece White has just moved: the sacrifice patterns that make the
// loss a decoy, and the small searches behind them.
#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "search/analysers/candidate/move_analysis.h"
#include "search/analysers/material/moved_piece_loss.h"
#include "support/board_builder.h"
#include "support/movegen_reference.h"
#include "support/search_fixture.h"

namespace search_analysers_material_moved_piece_loss_test {

namespace {

void MarkBlocked(TChessboard& node, const char* square) {
    ASSERT_EQ(node.m_aBoard[Sq(square)], BP);
    node.m_aBoard[Sq(square)] = BP | BLOCKED_PAWN_MARK;
}

// A blocked pawn is a pawn, not an officer: the knight is Black's one mobile
// officer, so Black is tied up and, with no move onto a3 at all, every black
// move there is answered.
TEST(DoesRecaptureKeepBlackTied, ABlockedPawnThatCanTakeIsNoMobileOfficer) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/8/4p2n/3PP3/8/8/RNBQ2K1 w - - 0 1", 9);
    MarkBlocked(root, "e5");
    TChessboard& node = f.Play(root, "g1h1");
    EXPECT_TRUE(DoesRecaptureKeepBlackTied(node, Sq("a3")));
    // Unblocked, the pawn is still no officer.
    TSearchFixture g;
    TChessboard& plain = g.Play(g.SetRoot("7k/8/8/4p2n/3PP3/8/8/RNBQ2K1 w - - 0 1", 9), "g1h1");
    EXPECT_TRUE(DoesRecaptureKeepBlackTied(plain, Sq("a3")));
    // A second black officer that can move unties Black.
    TSearchFixture h;
    TChessboard& two = h.Play(h.SetRoot("7k/8/8/4p2n/3PP3/8/8/RNBQ2Kb w - - 0 1", 9), "g1h2");
    EXPECT_FALSE(DoesRecaptureKeepBlackTied(two, Sq("a3")));
}

// Ra2-f2 attacks the rook on f8, the one black piece that can take it, next
// to the black king: with that rook the only black officer round the king,
// taking it lures the king's last defender away. The blocked pawn on g6 stands
// in the king's box but is no officer.
TEST(AssessMovedPieceLoss, FarSacrificeCountsOfficersRoundTheKingWithoutBlockedPawns) {
    constexpr const char* kFen = "5r1k/rp6/p5p1/q7/8/2R4B/R7/1K1Q4 w - - 0 1";
    for (const bool blocked : {false, true}) {
        TSearchFixture f;
        TChessboard& parent = f.SetRoot(kFen, 9);
        if (blocked) MarkBlocked(parent, "g6");
        TChessboard& child = f.Play(parent, "a2f2");
        TMoveAnalysis r;
        r.m_Move = MoveFromUci("a2f2");
        r.m_pChild = &child;
        AssessMovedPieceLoss(parent, r, r, child);
        EXPECT_EQ(r.m_bDecoySacrifice, 1) << blocked;
    }
}

// Nc3-e4 is lost to the pawn on d5, but the pawn's capture opens the d-file
// for the rook on d1 to swing to d7 on the king's rank. The pawn on the left
// is looked at first; one on the right (f5) opens the f-file only onto White's
// own pawn, and with both there two black pieces can take.
TEST(AssessMovedPieceLoss, RookSwingBehindTheCapturingPawn) {
    struct Case {
        const char* fen;
        uint8_t decoy;
    } cases[] = {
        {"6k1/6pp/8/3p4/8/2N5/5PPP/2BR2K1 w - - 0 1", 1},
        {"6k1/6pp/8/5p2/8/2N5/5PPP/2BR2K1 w - - 0 1", 0},
        {"6k1/6pp/8/3p1p2/8/2N5/5PPP/2BR2K1 w - - 0 1", 0},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& parent = f.SetRoot(c.fen, 9);
        TChessboard& child = f.Play(parent, "c3e4");
        TMoveAnalysis r;
        r.m_Move = MoveFromUci("c3e4");
        r.m_pChild = &child;
        AssessMovedPieceLoss(parent, r, r, child);
        EXPECT_EQ(r.m_bDecoySacrifice, c.decoy) << c.fen;
        if (c.decoy) EXPECT_EQ(r.m_bMovedPieceLost, 0) << c.fen;
    }
}

// A black pawn marked as blocked is listed for its captures (en passant and
// promotions included), never for a push.
TEST(ListBlackMovesToSquare, BlockedPawnOnlyTakes) {
    struct Case {
        const char* fen;
        const char* pawn;
        const char* square;
        std::vector<std::string> expected;
    } const cases[] = {
        {"7k/8/8/8/8/3p4/2N5/K7 b - - 0 1", "d3", "c2", {"d3c2"}},
        {"7k/8/8/8/8/8/1p6/R6K b - - 0 1", "b2", "a1", {"b2a1q", "b2a1r", "b2a1b", "b2a1n"}},
        {"7k/8/8/8/8/3p4/8/K7 b - - 0 1", "d3", "d2", {}},
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& node = f.SetRoot(c.fen, 10);
        MarkBlocked(node, c.pawn);
        TMove list[64];
        EXPECT_EQ(MoveNames(list, ListBlackMovesToSquare(node, Sq(c.square), list)), c.expected) << c.fen;
    }
    // En passant onto c3 right after c2-c4.
    TSearchFixture f;
    TChessboard& root = f.SetRoot("7k/8/8/8/1p6/8/2P5/K7 w - - 0 1", 9);
    MarkBlocked(root, "b4");
    TChessboard& node = f.Play(root, "c2c4");
    TMove list[64];
    EXPECT_EQ(MoveNames(list, ListBlackMovesToSquare(node, Sq("c3"), list)),
              (std::vector<std::string>{"b4c3"}));
}

// A blocked pawn takes the moved piece on the first rank as a queen: its
// check stops Qd8 mate, which a pawn left on a1 would allow.
TEST(TestCaptureOfMovedPiece, BlockedPawnPromotesByTaking) {
    for (const bool blocked : {false, true}) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("7k/6pp/8/8/3Q4/R7/1p6/7K w - - 0 1", 9);
        if (blocked) MarkBlocked(root, "b2");
        TChessboard& child = f.Play(root, "a3a1");
        EXPECT_EQ(TestCaptureOfMovedPiece(child, Sq("a1"), Sq("b2")), 0) << blocked;
    }
}

// The rook-swing pattern's capturing pawn may be one marked as blocked.
TEST(AssessMovedPieceLoss, RookSwingBehindABlockedCapturingPawn) {
    TSearchFixture f;
    TChessboard& parent = f.SetRoot("6k1/6pp/8/3p4/8/2N5/5PPP/2BR2K1 w - - 0 1", 9);
    MarkBlocked(parent, "d5");
    TChessboard& child = f.Play(parent, "c3e4");
    TMoveAnalysis r;
    r.m_Move = MoveFromUci("c3e4");
    r.m_pChild = &child;
    AssessMovedPieceLoss(parent, r, r, child);
    EXPECT_EQ(r.m_bDecoySacrifice, 1);
}

TEST(TestCaptureOfMovedPiece, AnIllegalCaptureCountsAsAnswered) {
    TSearchFixture f;
    // The bishop on e4 is pinned against its king by the rook on e1: Be4xc2 is illegal.
    TChessboard& root = f.SetRoot("4k3/8/8/8/4b3/8/3Q4/4R1K1 w - - 0 1", 9);
    TChessboard& child = f.Play(root, "d2c2");
    EXPECT_EQ(TestCaptureOfMovedPiece(child, Sq("c2"), Sq("e4")), 2);
}

} // namespace

} // namespace search_analysers_material_moved_piece_loss_test
