// The white knight's standing against the black pawns and the undefended
// black pawns' ways down their files, for the endgame rules of White's move
// ordering.
#include "search/probes/endgame_board_tests.h"

#include <gtest/gtest.h>

#include <string>

#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"

namespace search_probes_endgame_board_tests_test {

namespace {

TEST(KnightAgainstBlackPawns, NearThePathOfEveryPawn) {
    struct Case {
        const char* fen;
        const char* pawn; // "" for none
        int expected;
    };
    const Case cases[] = {
        {"7k/8/8/8/8/1N6/p7/7K w - - 0 1", "a2", 1},
        // Two files off and two ranks above the pawn still counts as near its path.
        {"7k/8/8/8/2N5/8/p7/7K w - - 0 1", "a2", 1},
        {"N6k/8/8/8/8/8/7p/7K w - - 0 1", "h2", 0},   // seven files away
        {"7k/8/8/1p6/2N5/8/p7/7K w - - 0 1", "a2", 0}, // the b5 pawn takes the knight
        {"7k/8/8/8/2N5/8/8/7K w - - 0 1", "", 2},      // no pawn to look at
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        const TNodeSnapshot before(node);
        const SquareList23 none{};
        const int pawn = *c.pawn ? Sq(c.pawn) : -1;
        int knight = -1;
        for (int s = 0; s < 64; ++s)
            if (node.m_aBoard[s] == WN) knight = s;
        ASSERT_GE(knight, 0) << c.fen;
        EXPECT_EQ(int(KnightAgainstBlackPawns(node, knight, pawn, none, none)), c.expected) << c.fen;
        EXPECT_EQ(before.Differences(node), "");
    }
}

// The undefended black pawns by their way down the file: a white man on the
// path, a white pawn beside a path square or a white piece that can take on
// one stops a pawn; the white king beside the path does not (its walks to
// the pawns are weighed apart).
TEST(SplitUndefendedBlackPawns, StoppersOnTheWayDownTheFile) {
    struct Case {
        const char* fen;
        const char* stoppable; // squares, "" for none
        const char* free;
    };
    const Case cases[] = {
        {"7k/8/8/p7/8/1K6/8/8 w - - 0 1", "", "a5"},  // the king beside a4, a3 and a2
        {"7k/8/8/p7/8/8/1P6/7K w - - 0 1", "a5", ""}, // a pawn beside a2
        {"7k/8/8/p7/8/N7/8/7K w - - 0 1", "a5", ""},  // a knight on the path
        {"7k/8/8/p7/8/8/8/1R5K w - - 0 1", "a5", ""}, // the rook takes on a1
        {"7k/8/1p6/p7/8/8/8/7K w - - 0 1", "", "b6"}, // a5 is defended and left out
        {"7k/8/8/p7/K7/8/8/8 w - - 0 1", "", "a5"},   // the king on the path stops nothing
    };
    for (const Case& c : cases) {
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 9);
        const TNodeSnapshot before(node);
        SquareList23 stoppable{}, free{};
        SplitUndefendedBlackPawns(node, stoppable, free);
        auto names = [](const SquareList23& list) {
            std::string out;
            for (int i = 0; i < list.Count(); ++i)
                out +=
                    std::string(out.empty() ? "" : " ") + char('a' + list[i] % 8) + char('1' + list[i] / 8);
            return out;
        };
        EXPECT_EQ(names(stoppable), c.stoppable) << c.fen;
        EXPECT_EQ(names(free), c.free) << c.fen;
        EXPECT_EQ(before.Differences(node), "");
    }
}

// The small board tests' edge cases: the other pawns' safe moves, the first
// black piece by kind, the kings' walk and the rook's middle file.
TEST(EndgameBoardTests, EdgeCases) {
    struct PawnCase {
        const char* pieces;
        bool expected; // for the pawn on d4
    } pawns[] = {
        {"Ka1 Pd4 Pb2 kh8", false}, // d4 itself and the pawn below its rank are not asked
        {"Ka1 Pd4 Ph4 kh8", true},
        {"Ka1 Pa4 Pd4 kh8", true},              // from the first square of d4's rank
        {"Ka1 Pd4 Ph4 pg6 kh8", false},         // h5 is covered
        {"Ka1 Pd4 Ph4 pg5 kh8", true},          // the pawn on g5 is loose
        {"Ka1 Pd4 Ph4 ph5 pg5 pf6 kh8", false}, // and here defended
    };
    for (const PawnCase& c : pawns)
        EXPECT_EQ(OtherWhitePawnHasSafeMove(BoardWithPieces(c.pieces), Sq("d4")), c.expected) << c.pieces;

    struct FirstCase {
        const char* pieces;
        const char* expected;
    } firsts[] = {
        {"Ka1 kh8 rh5 qa2", "h5"},     // a rook before a queen on a lower square
        {"Ka1 kh8 rb2 nh7", "h7"},     // a knight before a rook
        {"Ka1 kh8 na3 rh5 bg7", "g7"}, // a bishop first
    };
    for (const FirstCase& c : firsts)
        EXPECT_EQ(int(FindFirstBlackPiece(BoardWithPieces(c.pieces))), Sq(c.expected)) << c.pieces;
    EXPECT_EQ(int(FindFirstBlackPiece(BoardWithPieces("Ka1 kh8 ph7"))), 255);

    struct WalkCase {
        const char* pieces;
        int expected;
    } walks[] = {
        {"Ke4 kd5", 255}, // next to each other
        {"Ke3 kd5", 0},
        {"Ke1 kd5", 2},
    };
    for (const WalkCase& c : walks) {
        TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(int(BlackKingWalkToWhiteKing(b)), c.expected) << c.pieces;
    }

    // Two second-rank pawns four files apart: the rook guards the file between.
    SquareList23 list{};
    list.Add(uint8_t(Sq("b2")));
    list.Add(uint8_t(Sq("f2")));
    EXPECT_EQ(int(RookBetweenTwoPawnsFile(BoardWithPieces("Kh3 Rh1 kh8 pb2 pf2"), list)), 3);
    // Not with a white bishop beside the rook.
    EXPECT_EQ(int(RookBetweenTwoPawnsFile(BoardWithPieces("Kh3 Rh1 Ba1 kh8 pb2 pf2"), list)), 0);
    list.Add(uint8_t(Sq("c4")));
    EXPECT_EQ(int(RookBetweenTwoPawnsFile(BoardWithPieces("Kh3 Rh1 kh8 pb2 pf2 pc4"), list)), 0); // beside b
}

// The black pawns that may run: those of the source list first, then every
// black pawn no white pawn can meet on its own or a neighbouring file below it.
TEST(CollectDangerousBlackPawns, SourceFirstThenPawnsNoWhitePawnMeets) {
    const TChessboard b = BoardWithPieces("Ka1 kh8 pa5 ph6 Pg2 pd7");
    SquareList23 source{}, out{};
    source.Add(uint8_t(Sq("a5")));
    source.Add(uint8_t(Sq("c4"))); // empty: not taken over
    CollectDangerousBlackPawns(b, source, out);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(int(out[0]), Sq("a5"));
    EXPECT_EQ(int(out[1]), Sq("d7")); // h6 meets the g2 pawn
}

// The column of black pawns above a square is guarded when a black piece
// stands beside one of them in its own way.
TEST(IsBlackPawnColumnGuarded, APieceBesideAPawnAbove) {
    struct Case {
        const char* pieces;
        bool expected;
    } cases[] = {
        {"Ka1 kh8 pd4 nf5", true},     // a knight's jump from d4
        {"Ka1 kh8 pd4 pd5 re5", true}, // a rook beside the second pawn
        {"Ka1 kh8 pd4 bc5", true},     // a bishop diagonally above d4
        {"Ka1 kh8 pd4 re6", false},    // e6 is beside no pawn of the column
        {"Ka1 kh8 pd5 nf5", false},    // d4 holds no black pawn
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBlackPawnColumnGuarded(BoardWithPieces(c.pieces), Sq("d3")), c.expected) << c.pieces;
}

// Black pawns marked as blocked are black pawns to these tests: they take,
// they stand in a column and on a file, only their push is barred.
TEST(EndgameBoardTests, BlockedBlackPawnsArePawns) {
    auto marked = [](const char* pieces) {
        TChessboard b = BoardWithPieces(pieces);
        for (uint8_t& code : b.m_aBoard)
            if (code == BP) code = BP | BLOCKED_PAWN_MARK;
        return b;
    };
    EXPECT_TRUE(IsBlackPawnColumnGuarded(marked("Ka1 kh8 pd4 pd5 re5"), Sq("d3")));
    TChessboard b = marked("Ka1 kh8 pa5 ph6 Pg2 pd7");
    SquareList23 source{}, out{};
    source.Add(uint8_t(Sq("a5")));
    CollectDangerousBlackPawns(b, source, out);
    ASSERT_EQ(out.Count(), 2);
    EXPECT_EQ(int(out[1]), Sq("d7"));
    TStandaloneBoard node;
    SetRootFromFEN(node, "7k/8/8/1p6/2N5/8/p7/7K w - - 0 1", 9);
    node.m_aBoard[Sq("b5")] = node.m_aBoard[Sq("a2")] = BP | BLOCKED_PAWN_MARK;
    const SquareList23 none{};
    EXPECT_EQ(int(KnightAgainstBlackPawns(node, Sq("c4"), Sq("a2"), none, none)), 0); // b5 takes the knight
}

// White's piece takes the black pawn on q: every other black pawn on the
// second rank must stay unable to queen.
TEST(CaptureKeepsPromotionsStopped, TheCapturerMustStillGuard) {
    TChessboard stays = BoardWithPieces("Kd5 Rb8 kh7 pb2 pb5");
    const TNodeSnapshot before(stays);
    EXPECT_TRUE(CaptureKeepsPromotionsStopped(stays, Sq("b8"), Sq("b5"))); // b1 is still watched
    EXPECT_EQ(before.Differences(stays), "");
    TChessboard leaves = BoardWithPieces("Kd5 Rh1 ke8 pb2 ph5");
    EXPECT_FALSE(CaptureKeepsPromotionsStopped(leaves, Sq("h1"), Sq("h5"))); // the rook leaves the first rank
    EXPECT_TRUE(CaptureKeepsPromotionsStopped(leaves, Sq("h1"), Sq("b2"))); // the only second-rank pawn goes
    // A second-rank pawn marked as blocked queens by taking, never by its push.
    const struct {
        const char* pieces;
        bool stopped;
    } marked[] = {
        {"Kd5 Rh1 Nc1 ke8 pb2 ph5", false}, // b2xc1 once the rook has gone
        {"Kd5 Rh1 ke8 pb2 ph5", true},      // nothing to take, b2-b1 barred
    };
    for (const auto& c : marked) {
        TChessboard b = BoardWithPieces(c.pieces);
        b.m_aBoard[Sq("b2")] = BP | BLOCKED_PAWN_MARK;
        EXPECT_EQ(CaptureKeepsPromotionsStopped(b, Sq("h1"), Sq("h5")), c.stopped) << c.pieces;
    }
}

// The black king's region: the squares it reaches over squares White does
// not attack; its room is the smaller of the region's file and rank spans.
TEST(BlackKingRoom, RegionBehindARookLine) {
    TChessboard file = BoardWithPieces("Kf1 Rg1 kh8"); // the king guards the rook
    SquareList64 region{};
    ListBlackKingRegion(file, region);
    EXPECT_EQ(region.Count(), 7); // h8 down to h2; h1 is on the rook's rank
    EXPECT_EQ(int(region[0]), Sq("h8"));
    EXPECT_EQ(int(BlackKingRoom(file)), 1);

    TChessboard checked = BoardWithPieces("Ka1 Ra8 kh8");
    checked.m_chBlackCheck = int8_t(Sq("a8"));
    const TNodeSnapshot before(checked);
    ListBlackKingRegion(checked, region);
    EXPECT_FALSE(region.Contains(uint8_t(Sq("h8")))); // in check its own square is not listed
    EXPECT_FALSE(region.Contains(uint8_t(Sq("g8"))));
    EXPECT_TRUE(region.Contains(uint8_t(Sq("h7"))));
    EXPECT_EQ(before.Differences(checked), "");
}

} // namespace

}  // namespace search_probes_endgame_board_tests_test
