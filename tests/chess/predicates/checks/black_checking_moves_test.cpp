#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/checks/checking_white_moves.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/perft_positions.h"
#include "support/reference_attacks.h"

namespace chess_predicates_checks_black_checking_moves_test {

namespace {

int KingOf(const TChessboard& b, uint8_t code) {
    for (int s = 0; s < 64; ++s)
        if (b.m_aBoard[s] == code) return s;
    return -1;
}

bool KingAttacked(const TChessboard& b, bool whiteKing) {
    return !NaiveAttackers(b.m_aBoard, KingOf(b, whiteKing ? WK : BK), !whiteKing, false).empty();
}

// The black king's neighbours on the board that hold no black man and that no
// white man reaches, the king staying where it is.
int RecountFlights(const TChessboard& b) {
    const int k = KingOf(b, BK);
    int n = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = FileOf(k) + df, r = RankOf(k) + dr;
            if ((df || dr) && OnBoard(f, r) && !IsBlackPiece(b.m_aBoard[SquareOf(f, r)]) &&
                NaiveAttackers(b.m_aBoard, SquareOf(f, r), true, true).empty())
                ++n;
        }
    return n;
}

struct TWalk {
    int nodes = 0, mismatches = 0;
    std::string first;

    void Mismatch(const TChessboard& node, const std::string& what) {
        if (mismatches++ == 0) {
            std::ostringstream out;
            out << what << " at a node with last move " << int(node.m_LastMove.from) << "-"
                << int(node.m_LastMove.to) << ", board";
            for (int s = 0; s < 64; ++s)
                out << ' ' << int(node.m_aBoard[s]);
            first = out.str();
        }
    }

    // Compares the predicates with the moves played at every node above
    // `depth`, and the flight count at every node of the tree.
    void Visit(TChessboard& node, int depth) {
        ++nodes;
        if (CountBlackKingFlightSquares(node) != RecountFlights(node)) Mismatch(node, "flight count");
        if (depth == 0) return;
        TMove list[248];
        const int n = GenerateMovesOfSideToMove(node, list);
        const bool white = node.WhiteToMove();
        bool anyCheck = false, anyOfficerCheck = false;
        for (int i = 0; i < n; ++i) {
            const TMove move = list[i];
            TChessboard& child = ChildOnNextRecord(node);
            TMove played = move;
            const int made =
                white ? MakeWhiteMove<false>(child, played) : MakeBlackMove<false>(child, played);
            if (!made) continue;
            const bool check = KingAttacked(child, !white);
            if (white) {
                TNodeSnapshot before(node);
                if (IsCheckingWhiteMove(node, move) != check)
                    Mismatch(node, "IsCheckingWhiteMove " + std::to_string(move.from) + "-" +
                                       std::to_string(move.to));
                if (!before.Differences(node).empty()) Mismatch(node, "IsCheckingWhiteMove changed the node");
            } else {
                anyCheck = anyCheck || check;
                const uint8_t code = node.m_aBoard[move.from];
                if ((code == BB || code == BR || code == BQ || code == BN) &&
                    NaiveReaches(child.m_aBoard, move.to, KingOf(child, WK)))
                    anyOfficerCheck = true;
            }
            Visit(child, depth - 1);
        }
        if (white) return;
        TNodeSnapshot before(node);
        if (BlackHasCheckingMove(node) != anyCheck) Mismatch(node, "BlackHasCheckingMove");
        const uint8_t* c = node.m_aPieceCounts;
        const bool officers = c[CNT_BQ] + c[CNT_BR] + c[CNT_BB] + c[CNT_BN] != 0;
        const bool canGive = BlackPieceCanGiveCheck(node);
        if ((!officers && canGive) || (node.m_chBlackCheck == -1 && canGive != anyOfficerCheck))
            Mismatch(node, "BlackPieceCanGiveCheck");
        if (!before.Differences(node).empty()) Mismatch(node, "a checking test changed the node");
    }
};

TEST(CheckingMovesOnPerftTrees, AgreeWithPlayingEveryMove) {
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 11);
        TWalk walk;
        walk.Visit(root, 3);
        EXPECT_EQ(walk.mismatches, 0) << p.name << ": " << walk.first;
        EXPECT_GT(walk.nodes, 1000) << p.name;
    }
}

// Black to move in the position of the FEN (plies 10).
struct BlackToMove {
    TStandaloneBoard root;
    BlackToMove(const BlackToMove&) = delete;
    explicit BlackToMove(const std::string& fen) { SetRootFromFEN(root, fen, 10); }
};

bool BlackChecks(const std::string& fen) {
    BlackToMove b(fen);
    return BlackHasCheckingMove(b.root);
}

TEST(BlackHasCheckingMove, PromotionsCheckAsQueenOrKnight) {
    EXPECT_TRUE(BlackChecks("7k/8/8/8/8/8/3p4/7K b - - 0 1"));  // d1=Q along the first rank
    EXPECT_TRUE(BlackChecks("7k/8/8/8/6K1/8/3p4/8 b - - 0 1")); // d1=Q on the diagonal only
    EXPECT_TRUE(BlackChecks("7k/8/8/8/8/8/3p1K2/8 b - - 0 1")); // d1=N
    EXPECT_FALSE(BlackChecks("7k/8/8/8/8/7K/3p4/8 b - - 0 1"));
}

TEST(BlackHasCheckingMove, CastlingChecksThroughTheRookAndNeedsTheRight) {
    // O-O-O: the rook lands on d8 and sees the king g8 over the emptied e8;
    // the pawns keep the black king on the last rank, so nothing else checks.
    BlackToMove b("r3k1K1/3ppp2/8/8/8/8/8/8 b q - 0 1");
    EXPECT_TRUE(BlackHasCheckingMove(b.root));
    EXPECT_FALSE(BlackChecks("r3k3/8/8/8/8/6PK/8/8 b q - 0 1")); // the rook on d8 sees nothing
    // The rook went a8-a7-a8: the right is gone.
    TChessboard& back =
        PlayByHand(PlayByHand(PlayByHand(PlayByHand(b.root, "a8-a7"), "g8-h8"), "a7-a8"), "h8-g8");
    EXPECT_FALSE(BlackHasCheckingMove(back));
}

TEST(BlackHasCheckingMove, DoubleCheckLeavesOnlyDiscoveringKingSteps) {
    // Black in double check from the rook a5 and the knight d3; the black king
    // e5 screens the black rook e8 from the white king e1, so Kd4 checks.
    BlackToMove b("4r3/8/8/R3k3/8/3N4/8/4K3 b - - 0 1");
    ASSERT_EQ(b.root.m_chBlackCheck, 64);
    EXPECT_TRUE(BlackHasCheckingMove(b.root));
    EXPECT_FALSE(BlackChecks("4r3/8/8/R3k3/8/3N4/4P3/4K3 b - - 0 1"));
}

TEST(BlackHasCheckingMove, EnPassantThatOpensTheRank) {
    // White's d2-d4 lands beside the black pawn e4; taking it empties the rank
    // between the rook a4 and the white king h4.
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/r3p2K/8/3P4/8 w - - 0 1", 11);
    TChessboard& node = PlayByHand(root, "d2-d4");
    EXPECT_TRUE(BlackHasCheckingMove(node));
    EXPECT_TRUE(IsEnPassantDiscoveredCheck(node, 4, 3));
}

TEST(BlackHasCheckingMove, EnPassantLandingPawnClosesTheDiagonalAgain) {
    // d4xe3 leaves the diagonal c5-g1, but the pawn lands on e3, on the same
    // diagonal beyond d4: the bishop g1 stays shut off (the knight d3 stops the push).
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/8/8/2K5/3p4/3N4/4P3/6b1 w - - 0 1", 11);
    TChessboard& node = PlayByHand(root, "e2-e4");
    EXPECT_FALSE(IsEnPassantDiscoveredCheck(node, 3, 3));
    EXPECT_FALSE(BlackHasCheckingMove(node));
}

TEST(BlackEvasionGivesCheck, InterposingAlongItsOwnLineUncoversNothing) {
    // Black in check from the rook h4; e5-e4 blocks it but keeps the e-file
    // between the rook e8 and the white king closed.
    BlackToMove b("4r3/8/8/4p3/k6R/8/8/4K3 b - - 0 1");
    ASSERT_EQ(b.root.m_chBlackCheck, Sq("h4"));
    EXPECT_FALSE(BlackHasCheckingMove(b.root));
}

TEST(BlackEvasionGivesCheck, KingMayNotTakeAGuardedChecker) {
    // Kxd4 would leave the e-file between the rook e8 and the white king, but
    // the bishop c3 guards d4; every other king square is held by a black pawn.
    BlackToMove b("4r3/8/3p1p2/3pkp2/3P1p2/2B5/8/4K3 b - - 0 1");
    ASSERT_EQ(b.root.m_chBlackCheck, Sq("d4"));
    EXPECT_FALSE(BlackHasCheckingMove(b.root));
}

TEST(BlackEvasionGivesCheck, PromotionChecksThroughTheSquareThePawnLeft) {
    // Black in check on the first rank; the pawn takes or blocks on it and the
    // new queen checks along the line the pawn itself stood on.
    const struct {
        const char* fen;
        bool checks;
    } cases[] = {
        {"8/8/8/K7/8/8/3p4/4R1k1 b - - 0 1", true},    // dxe1=Q, diagonal e1-a5 over d2
        {"8/8/8/8/7K/8/5p2/2k1R3 b - - 0 1", true},    // fxe1=Q, diagonal e1-h4 over f2
        {"8/8/8/4K3/8/8/4p3/R6k b - - 0 1", true},     // e1=Q blocks and checks up the e-file
        {"8/8/8/4K3/8/8/3p4/4R1k1 b - - 0 1", true},   // dxe1=Q along the open e-file
        {"8/8/8/K7/8/2P5/3p4/4R1k1 b - - 0 1", false}, // the pawn c3 keeps the diagonal shut
    };
    for (const auto& c : cases) {
        BlackToMove b(c.fen);
        ASSERT_NE(b.root.m_chBlackCheck, -1) << c.fen;
        EXPECT_EQ(BlackHasCheckingMove(b.root), c.checks) << c.fen;
        TWalk walk; // the answer agrees with playing every evasion
        walk.Visit(b.root, 1);
        EXPECT_EQ(walk.mismatches, 0) << c.fen << ": " << walk.first;
    }
}

TEST(BlackPieceCanGiveCheck, PawnsOnlyNeverCount) {
    BlackToMove b("7k/8/8/8/8/8/3p4/4K3 b - - 0 1"); // d1=Q would check
    EXPECT_TRUE(BlackHasCheckingMove(b.root));
    EXPECT_FALSE(BlackPieceCanGiveCheck(b.root));
}

TEST(BlackPieceCanGiveCheck, EdgePieceIsFreeUnlessItsKingSharesTheEdge) {
    // The rook on a3 with the black king on c1: the diagonal ends at a3, no pin.
    BlackToMove free("8/8/8/8/8/r7/1B6/2k3K1 b - - 0 1");
    EXPECT_TRUE(BlackPieceCanGiveCheck(free.root)); // Ra3-a1 or Ra3-g3
    // With the black king on a1 and a white rook on a8 the rook may only move along the file.
    BlackToMove pinned("R7/8/8/8/8/r7/8/k5K1 b - - 0 1");
    EXPECT_FALSE(BlackPieceCanGiveCheck(pinned.root));
}

} // namespace

}  // namespace chess_predicates_checks_black_checking_moves_test
