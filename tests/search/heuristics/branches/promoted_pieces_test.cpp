#include "chess/predicates/mates/mate_by_safe_checks.h"
#include "search/heuristics/branches/promoted_pieces.h"

#include <gtest/gtest.h>

#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/perft_positions.h"
#include "support/shared_data.h"

namespace search_heuristics_branches_promoted_pieces_test {

namespace {

using Branch = TBranchVerdict (*)(TChessboard&, TMove*, bool&);

TBranchVerdict RunBranch(Branch branch, TChessboard& node, TMove* reply = nullptr) {
    bool undecided = false;
    TNodeSnapshot before(node);
    const TBranchVerdict verdict = branch(node, reply, undecided);
    EXPECT_FALSE(undecided);
    EXPECT_EQ(before.Differences(node), "");
    return verdict;
}

// Black promotes on b1, White steps Kf7, then Black's piece moves on; the
// white rook c5 holds the fifth rank, the bishop h2 the b8-h2 diagonal.
struct PromotionLine {
    TStandaloneBoard root;
    TChessboard* promoted = nullptr; // after b2-b1
    TChessboard* node = nullptr;     // after the promoted piece's move
    PromotionLine(const char* fen, int kind, const char* to, bool strict = false) {
        SetRootFromFEN(root, fen, 10);
        root.m_pSearchData->m_bPromotedPieceStrict = strict;
        MadeMove a = PlayBlack(root, Mv("b2", "b1", kind));
        EXPECT_GT(a.result, 0);
        promoted = a.node;
        MadeMove w = PlayWhite(*a.node, Mv("e6", "f7"));
        EXPECT_GT(w.result, 0);
        MadeMove b = PlayBlack(*w.node, Mv("b1", to));
        EXPECT_GT(b.result, 0);
        node = b.node;
    }
};

constexpr const char* kStart = "k7/8/4K3/2R5/8/8/1p5B/8 b - - 0 1";

TEST(PromotedPieces, PromotedQueenMoves) {
    // The promotion itself is never judged.
    PromotionLine onB5(kStart, QUEEN, "b5");
    EXPECT_EQ(RunBranch(&RunPromotedQueenBranch, *onB5.promoted), TBranchVerdict::HandOn);
    EXPECT_EQ(RunBranch(&RunPromotedFigureBranch, *onB5.promoted), TBranchVerdict::HandOn);
    // Onto a square White attacks: goes on; only the strict form marks the reply.
    TMove reply = Mv("b1", "b5");
    EXPECT_EQ(RunBranch(&RunPromotedQueenBranch, *onB5.node, &reply), TBranchVerdict::HandOn);
    EXPECT_EQ(reply.promo & 0x80, 0);
    PromotionLine strict(kStart, QUEEN, "b5", true);
    EXPECT_EQ(RunBranch(&RunPromotedQueenBranch, *strict.node, &reply), TBranchVerdict::HandOn);
    EXPECT_EQ(reply.promo & 0x80, 0x80);
    // Next to its own king with two white officers: left alone.
    PromotionLine home(kStart, QUEEN, "b7");
    EXPECT_EQ(RunBranch(&RunPromotedQueenBranch, *home.node), TBranchVerdict::HandOn);
    // A free wander with no mate in sight is cut, by both branches.
    PromotionLine wander(kStart, QUEEN, "b3");
    EXPECT_EQ(RunBranch(&RunPromotedQueenBranch, *wander.node), TBranchVerdict::Cut);
    EXPECT_EQ(RunBranch(&RunPromotedFigureBranch, *wander.node), TBranchVerdict::Cut);
    // The position test runs the branch while its bit is on.
    wander.node->m_nHeuristics = SH_DONTLETPROMOTEDQUEENMOVE;
    EXPECT_EQ(TestSpecialHeuristics(*wander.node, nullptr), SHTEST_DOUBTFUL);
}

TEST(PromotedPieces, QueenVerdictFollowsThePliesLeftWhenJudgedAgain) {
    // After f2-f1=Q Rd1-d2 Qf1-h3 White mates in two (Rd8+ Qc8 Rxc8) but not
    // in one: the same board is judged again and again with other plies
    // left, and each verdict must match its own budget, not an earlier one.
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/1K6/8/8/8/5p2/3R4 b - - 0 1", 6);
    MadeMove a = PlayBlack(root, Mv("f2", "f1", QUEEN));
    ASSERT_GT(a.result, 0);
    MadeMove w = PlayWhite(*a.node, Mv("d1", "d2"));
    ASSERT_GT(w.result, 0);
    MadeMove b = PlayBlack(*w.node, Mv("f1", "h3"));
    ASSERT_GT(b.result, 0);
    struct Case {
        uint16_t plies;
        TBranchVerdict verdict;
    };
    const Case cases[] = {{3, TBranchVerdict::HandOn}, {1, TBranchVerdict::Cut}, {3, TBranchVerdict::HandOn},
                          {1, TBranchVerdict::Cut}};
    for (const Case& c : cases) {
        b.node->m_nPlies = c.plies;
        EXPECT_EQ(RunBranch(&RunPromotedQueenBranch, *b.node), c.verdict) << "plies " << c.plies;
    }
}

TEST(PromotedPieces, StrictQueenVerdictAsksForAMateWithinThreeMoves) {
    // After c2-c1=Q Kh3-h2 Qc1-a1 (the queen shut in by its own pawns) White
    // mates in three by checks (Re8+ Rxe8 Rxe8+ Rxe8 Rxe8#) but not in two:
    // the strict form goes on only with a mate within five plies, so this
    // wander is left alone; without the third rook there is no such mate.
    struct Case {
        const char* fen;
        TBranchVerdict verdict;
    };
    const Case cases[] = {{"rr5k/6pp/4R3/4R3/4R3/7K/ppp5/8 b - - 0 1", TBranchVerdict::HandOn},
                          {"rr5k/6pp/4R3/4R3/8/7K/ppp5/8 b - - 0 1", TBranchVerdict::Cut}};
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 10);
        root.m_pSearchData->m_bPromotedPieceStrict = true;
        MadeMove a = PlayBlack(root, Mv("c2", "c1", QUEEN));
        ASSERT_GT(a.result, 0);
        MadeMove w = PlayWhite(*a.node, Mv("h3", "h2"));
        ASSERT_GT(w.result, 0);
        MadeMove b = PlayBlack(*w.node, Mv("c1", "a1"));
        ASSERT_GT(b.result, 0);
        EXPECT_EQ(RunBranch(&RunPromotedQueenBranch, *b.node), c.verdict) << c.fen;
    }
}

TEST(PromotedPieces, PromotedRookMoves) {
    // Onto an attacked square without taking an officer: goes on.
    PromotionLine quiet(kStart, ROOK, "b5");
    EXPECT_EQ(RunBranch(&RunPromotedFigureBranch, *quiet.node), TBranchVerdict::HandOn);
    // Taking the white knight there: cut (no white pawn, no mate in one).
    PromotionLine capture("k7/8/4K3/1NR5/8/8/1p5B/8 b - - 0 1", ROOK, "b5");
    EXPECT_EQ(RunBranch(&RunPromotedFigureBranch, *capture.node), TBranchVerdict::Cut);
    // The queen branch leaves rooks alone.
    EXPECT_EQ(RunBranch(&RunPromotedQueenBranch, *capture.node), TBranchVerdict::HandOn);
}

TEST(PromotedPieces, PromotedPieceIsFollowedBackAtMost32Nodes) {
    // A chain of nodes whose only arrival on b1 is a black pawn's move from
    // b2, `depth` nodes above the last one.
    auto promotedAt = [](int depth) {
        std::vector<TChessboard> chain(40, BoardWithPieces("Kh1 ka8 rb1"));
        for (int i = 0; i < 40; ++i) {
            chain[i].m_pPrev = i + 1 < 40 ? &chain[i + 1] : nullptr;
            chain[i].m_nPlies = uint16_t(10 + i);
            chain[i].m_nRootPlies = 100;
            chain[i].m_LastMove = TMove{0, 0, 0, 0};
        }
        chain[depth].m_LastMove = Mv("b2", "b1");
        chain[depth + 1].m_aBoard[Sq("b1")] = EMPTY;
        chain[depth + 1].m_aBoard[Sq("b2")] = BP;
        return IsPromotedPieceOnSquare(chain[0], Sq("b1"));
    };
    EXPECT_TRUE(promotedAt(0));
    EXPECT_TRUE(promotedAt(31));
    EXPECT_FALSE(promotedAt(32));
}

TEST(PromotedPieces, UnmaskedLinesAndRecentPromotions) {
    // The bishop c3 stands between the rook c1 and c8 and can step off the file.
    TChessboard open = BoardWithPieces("Kh1 Rc1 Bc3 ka8");
    EXPECT_TRUE(CanWhiteUnmaskLineToSquare(open, Sq("c8")));
    // A black piece in between is no mask White can lift.
    TChessboard black = BoardWithPieces("Kh1 Rc1 bc3 ka8");
    EXPECT_FALSE(CanWhiteUnmaskLineToSquare(black, Sq("c8")));
    // Two pieces in between: nothing.
    TChessboard two = BoardWithPieces("Kh1 Rc1 Bc3 Nc5 ka8");
    EXPECT_FALSE(CanWhiteUnmaskLineToSquare(two, Sq("c8")));

    // White promoted to a queen with its last move.
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/2P5/8/8/8/8/p7/7K w - - 0 1", 9);
    MadeMove w = PlayWhite(root, Mv("c7", "c8", QUEEN));
    ASSERT_GT(w.result, 0);
    MadeMove b = PlayBlack(*w.node, Mv("a8", "a7"));
    ASSERT_GT(b.result, 0);
    EXPECT_TRUE(IsRecentWhiteQueenPromotion(*b.node));
    EXPECT_FALSE(IsRecentWhiteQueenPromotion(root));
}

TEST(PromotedPieces, ForcedMateBySafeChecks) {
    // Rook and king against the bare king: Rh8 mates at once.
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/1K6/8/8/8/8/7R w - - 0 1", 3);
    EXPECT_TRUE(IsMateBySafeChecks(root, 7));
    // baird:722 (published #2) mates only by the quiet Bg5: no line of safe
    // checks leads there, whatever the budget.
    TStandaloneBoard quiet;
    SetRootFromFEN(quiet, "8/2R1BB2/8/4k3/8/2K2P2/8/8 w - - 0 1", 3);
    EXPECT_FALSE(IsMateBySafeChecks(quiet, 7));
    // A bare white king cannot mate.
    TStandaloneBoard bare;
    SetRootFromFEN(bare, "k7/8/1K6/8/8/8/8/8 w - - 0 1", 5);
    EXPECT_FALSE(IsMateBySafeChecks(bare, 7));
}

TEST(PromotedPieces, WithThreePliesSafeMovesNeverMateWhereMateInTwoFails) {
    // The queen rule skips the search by safe moves with three plies left once
    // the mate in two has failed: the one must imply the other. Positions
    // below the published three- and four-movers, White to move with three
    // plies, with and without a mate.
    int asked = 0, safeMates = 0, mates = 0;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves != 3 && p.moves != 4) continue;
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 5);
        TMove white[256];
        const int n = GenerateWhiteSearchMoves(root, white);
        for (int i = 0; i < n; i += 4) {
            MadeMove w = PlayWhite(root, white[i]);
            if (w.result <= 0) continue;
            TMove black[256];
            const int m = GenerateBlackReplies(*w.node, black);
            for (int j = 0; j < m; ++j) {
                MadeMove b = PlayBlack(*w.node, black[j]);
                if (b.result <= 0) continue;
                TNodeSnapshot before(*b.node);
                const bool safe = IsMateBySafeChecks(*b.node, 7);
                const bool mate = FindMateInTwoCached(*b.node) != 0;
                EXPECT_TRUE(!safe || mate) << p.id << " move " << i;
                EXPECT_EQ(before.Differences(*b.node), "") << p.id;
                ++asked;
                safeMates += safe;
                mates += mate;
                break;
            }
        }
    }
    EXPECT_GT(asked, 300);
    EXPECT_GT(safeMates, 3);
    EXPECT_GT(mates, safeMates);
}

TEST(PromotedPieces, PredicatesLeaveTheNodeAsTheyFoundIt) {
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 3);
        if (!root.WhiteToMove()) continue;
        TNodeSnapshot before(root);
        for (int s = 0; s < 64; s += 3) {
            CanWhiteUnmaskLineToSquare(root, s);
            IsPromotedPieceOnSquare(root, s);
        }
        IsRecentWhiteQueenPromotion(root);
        IsMateBySafeChecks(root, 3);
        EXPECT_EQ(before.Differences(root), "") << p.name;
    }
}

} // namespace

}  // namespace search_heuristics_branches_promoted_pieces_test
