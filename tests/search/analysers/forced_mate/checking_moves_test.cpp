#include "search/analysers/forced_mate/checking_moves.h"

#include <gtest/gtest.h>

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/shared_data.h"

namespace search_analysers_forced_mate_checking_moves_test {

namespace {

// The checks of the piece that no legal black reply can answer by taking it,
// found with the move generators and the replay move-makers alone.
int CountSafeChecksByReplies(TChessboard& node, int square) {
    TMove moves[256];
    const int n = GenerateMovesOfSideToMove(node, moves);
    int count = 0;
    for (int i = 0; i < n; ++i) {
        if (moves[i].from != square) continue;
        const MadeMove made = PlayWhite(node, moves[i], false);
        if (!made.result || made.node->m_chBlackCheck == -1) continue;
        TChessboard& child = *made.node;
        const int t = moves[i].to;
        const uint8_t piece = child.m_aBoard[t];
        TMove replies[256];
        const int r = GenerateBlackReplies(child, replies);
        bool taken = false;
        for (int j = 0; j < r && !taken; ++j) {
            const MadeMove reply = PlayBlack(child, replies[j], false);
            if (reply.result && reply.node->m_aBoard[t] != piece) taken = true;
        }
        if (!taken) ++count;
    }
    return count;
}

struct CheckCase {
    const char* fen;
    const char* piece;
    int expected;
    const char* what;
};

TEST(CountPieceCheckingMoves, AgreesWithTheRepliesThatTakeTheChecker) {
    const CheckCase cases[] = {
        {"7k/8/8/8/8/8/8/K2Q4 w - - 0 1", "d1", 4, "queen in the open: d4, d8, h5, h1"},
        {"7k/8/8/8/8/8/8/K5Q1 w - - 0 1", "g1", 3,
         "h1, h2 and d4; g7 and g8 stand next to the king undefended"},
        {"3k4/1P6/8/8/8/8/8/K7 w - - 0 1", "b7", 2, "promotion on the eighth rank: queen and rook"},
        {"8/1P6/3k4/8/8/8/8/K7 w - - 0 1", "b7", 2, "promotion on the diagonal: queen and bishop"},
        {"1n6/2P5/8/4k3/8/8/8/R6K w - - 0 1", "c7", 2,
         "taking on b8 opens the diagonal through the pawn's own square: queen and bishop"},
        {"7k/8/8/8/3R4/8/1B6/K7 w - - 0 1", "d4", 14, "a rook masking the bishop's diagonal"},
        {"k7/8/8/8/N7/8/8/R6K w - - 0 1", "a4", 4, "a knight masking the rook's file"},
        {"8/8/8/3k4/8/N7/2P5/K7 w - - 0 1", "c2", 1, "a defended double step"},
        {"8/8/8/3k4/1p6/N7/2P5/K7 w - - 0 1", "c2", 0, "the double step taken en passant"},
        {"8/8/8/3k4/1p6/8/B1P5/K7 w - - 0 1", "c2", 1, "taking en passant would open the a2 bishop's line"},
        {"k7/8/8/8/8/8/8/KB6 w - - 0 1", "b1", 1, "the bishop's one check on e4"},
        {"k7/8/8/2n5/8/8/8/KB6 w - - 0 1", "b1", 0,
         "the bishop's only check lands on a square the knight guards"},
        {"6k1/8/8/8/8/5N2/8/K7 w - - 0 1", "f3", 0, "a knight two jumps away"},
        {"6k1/8/8/5N2/8/8/8/K7 w - - 0 1", "f5", 2, "a knight's checks on e7 and h6"},
    };
    for (const CheckCase& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        const TNodeSnapshot before(b);
        const int reference = CountSafeChecksByReplies(b, Sq(c.piece));
        EXPECT_EQ(CountPieceCheckingMoves(b, Sq(c.piece)), reference) << c.what;
        EXPECT_EQ(reference, c.expected) << c.what;
        EXPECT_EQ(before.Differences(b), "") << c.what;
    }
}

TEST(CountPieceCheckingMoves, CastlingChecksOnlyWithAnUnmovedKingAndRook) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "5k2/8/8/8/8/8/8/4K2R w - - 0 1", 9);
    EXPECT_EQ(CountPieceCheckingMoves(b, Sq("e1")), 1);
    // The long castling checks along the d-file.
    SetRootFromFEN(b, "3k4/8/8/8/8/8/8/R3K3 w - - 0 1", 9);
    EXPECT_EQ(CountPieceCheckingMoves(b, Sq("e1")), 1);
    // A black bishop on g1's diagonal forbids it.
    SetRootFromFEN(b, "5k2/8/8/8/8/8/7b/4K2R w - - 0 1", 9);
    EXPECT_EQ(CountPieceCheckingMoves(b, Sq("e1")), 0);
    // The king has gone to e2 and back: no castling.
    SetRootFromFEN(b, "5k2/8/8/8/8/8/8/4K2R w - - 0 1", 9);
    TChessboard* n = PlayWhite(b, Mv("e1", "e2")).node;
    n = PlayBlack(*n, Mv("f8", "e8")).node;
    n = PlayWhite(*n, Mv("e2", "e1")).node;
    n = PlayBlack(*n, Mv("e8", "f8")).node;
    ASSERT_TRUE(n->WhiteToMove());
    EXPECT_EQ(CountPieceCheckingMoves(*n, Sq("e1")), 0);
}

TEST(CountPieceCheckingMoves, EnPassantChecksOnlyThroughTheRankOrADiagonal) {
    struct EnPassantCase {
        const char* fen; // Black to move: d7-d5 is played first
        int expected;
        const char* what;
    };
    const EnPassantCase cases[] = {
        {"8/3p4/8/k3P2R/8/8/8/K7 b - - 0 1", 1, "exd6 opens the fifth rank to the h5 rook"},
        {"3R4/3p4/8/4P3/8/3k4/8/K7 b - - 0 1", 0, "on the d-file the pawn lands on d6 and shuts the rook out"},
    };
    for (const EnPassantCase& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        TChessboard* n = PlayBlack(b, Mv("d7", "d5")).node;
        ASSERT_TRUE(n && n->WhiteToMove()) << c.what;
        EXPECT_EQ(CountSafeChecksByReplies(*n, Sq("e5")), c.expected) << c.what;
        EXPECT_EQ(CountPieceCheckingMoves(*n, Sq("e5")), c.expected) << c.what;
    }
}

TEST(CountPieceCheckingMoves, BlackToMovePassesFirstAndBadSquaresCountNothing) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/8/8/8/8/8/8/K2Q4 b - - 0 1", 10);
    EXPECT_EQ(CountPieceCheckingMoves(b, Sq("d1")), 4);
    SetRootFromFEN(b, "7k/8/8/8/8/8/8/K2Q4 w - - 0 1", 9);
    EXPECT_EQ(CountPieceCheckingMoves(b, 64), 0);
    EXPECT_EQ(CountPieceCheckingMoves(b, 255), 0);
    EXPECT_EQ(CountPieceCheckingMoves(b, Sq("h8")), 0); // a black piece
}

TEST(CountPieceCheckingMoves, NeverCountsACheckThatAReplyCanTakeOnPublishedProblems) {
    const std::vector<PublishedProblem> problems = ReadPublishedDirectmates();
    ASSERT_FALSE(problems.empty());
    int pieces = 0, fewer = 0;
    for (const PublishedProblem& p : problems) {
        TStandaloneBoard b;
        SetRootFromFEN(b, p.fen, 9);
        for (int s = 0; s < 64; ++s) {
            if (!IsWhitePiece(b.m_aBoard[s])) continue;
            const TNodeSnapshot before(b);
            const int count = CountPieceCheckingMoves(b, s);
            const int reference = CountSafeChecksByReplies(b, s);
            EXPECT_LE(count, reference) << p.id << " square " << s;
            EXPECT_EQ(before.Differences(b), "") << p.id << " square " << s;
            ++pieces;
            if (count < reference) ++fewer;
        }
    }
    // The count's candidates leave out two kinds of check on purpose: castling
    // that checks along the first rank, and a capturing promotion whose line
    // to the king runs back through the pawn's own square. Everything else
    // agrees.
    EXPECT_GT(pieces, 900);
    EXPECT_LE(fewer, 2);
}

} // namespace

}  // namespace search_analysers_forced_mate_checking_moves_test
