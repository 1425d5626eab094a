#include "search/heuristics/branches/extended_edge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "search/analysers/searches/move_lists.h"
#include "chess/queries/square_finders.h"
#include "chess/movegen/movegen_white.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/legality.h"
#include "chess/board/lines.h"
#include "chess/board/finders.h"
#include "chess/board/fen.h"
#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/reference_attacks.h"

namespace search_heuristics_branches_extended_edge_test {

namespace {

using V = TBranchVerdict;

V RunBranch(TChessboard& node, TMove* reply = nullptr) {
    bool undecided = false;
    const V verdict = RunExtendedEdgeBranch(node, reply, undecided);
    EXPECT_FALSE(undecided);
    return verdict;
}

struct PlainCase {
    const char* fen;
    bool inclCorner;
    V expected;
    const char* why;
};

TEST(ExtendedEdge, PlainFormKeepsTheKingWithinTwoRings) {
    const PlainCase cases[] = {
        {"n7/7R/8/8/2k5/8/8/7K w - - 0 1", false, V::Cut, "c4 is inside"},
        {"n7/7R/8/8/1k6/8/8/7K w - - 0 1", false, V::HandOn, "b4"},
        {"n7/7R/8/8/8/8/2k5/7K w - - 0 1", false, V::HandOn, "c2"},
        {"n7/7R/8/8/8/2k5/8/7K w - - 0 1", false, V::Cut, "c3 without incl.corner"},
        {"n7/7R/8/8/8/2k5/8/7K w - - 0 1", true, V::HandOn, "c3 with incl.corner"},
        {"8/7R/8/8/8/2k5/8/7K w - - 0 1", false, V::HandOn, "c3, Black without officers"},
    };
    for (const PlainCase& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        b.m_pSearchData->m_bEdgeInclCorner = c.inclCorner;
        EXPECT_EQ(RunBranch(b), c.expected) << c.why;
    }
}

TEST(ExtendedEdge, DeferralMarksTheReplyAndSetsTheLimit) {
    for (int plies : {9, 3}) {
        TStandaloneBoard b;
        SetRootFromFEN(b, "n7/7R/8/8/2k5/8/8/7K w - - 0 1", plies);
        TSearchData& sd = *b.m_pSearchData;
        sd.m_nWithinEdgeC = 1;
        sd.m_nWithinEdgeD = 2;
        TMove reply = Mv("c5", "c4");
        EXPECT_EQ(RunBranch(b, &reply), V::HandOn);
        EXPECT_TRUE(reply.promo & MOVE_MARK_20);
        EXPECT_EQ(sd.m_shEdgeLeavePly, plies == 9 ? 5 : 1);
    }
    // Below a granted deferral the king may stay out until the limit.
    for (int plies : {7, 5, 3}) {
        TStandaloneBoard b;
        SetRootFromFEN(b, "n7/7R/8/8/2k5/8/8/7K w - - 0 1", plies);
        b.m_nFlags114 |= 0x100;
        b.m_pSearchData->m_shEdgeLeavePly = 5;
        EXPECT_EQ(RunBranch(b), plies >= 5 ? V::HandOn : V::Cut) << plies;
    }
}

TEST(ExtendedEdge, OneUnitShortOfTheLeadLooksOneMoveAhead) {
    // The knight d7 hangs to the rook: with C = 1 the balance reaches 1.
    for (int lead : {1, 2}) {
        TStandaloneBoard b;
        SetRootFromFEN(b, "8/3n3R/8/8/2k5/8/8/7K w - - 0 1", 9);
        b.m_pSearchData->m_nWithinEdgeC = uint8_t(lead);
        EXPECT_EQ(RunBranch(b), lead == 1 ? V::HandOn : V::Cut) << lead;
    }
}

TEST(ExtendedEdge, StrictFormLetsTheKingStepOnlyOntoTheEdge) {
    // Root king c2; White shuffles the rook.
    struct {
        const char* first;
        const char* second;
        V expected;
    } cases[] = {
        {"b1", "b2", V::Cut},    // off the edge
        {"b2", "b1", V::HandOn}, // back onto the edge
    };
    for (const auto& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, "7K/8/8/4R3/8/8/2k5/8 b - - 0 1", 10);
        root.m_pSearchData->m_pRootBoard = &root;
        root.m_pSearchData->m_bWithinEdgeStrict = 1;
        MadeMove m1 = PlayBlack(root, Mv("c2", c.first));
        ASSERT_GT(m1.result, 0);
        EXPECT_EQ(RunBranch(*m1.node), V::HandOn); // leaving the root square
        MadeMove m2 = PlayWhite(*m1.node, Mv("e5", "e6"));
        ASSERT_GT(m2.result, 0);
        MadeMove m3 = PlayBlack(*m2.node, Mv(c.first, c.second));
        ASSERT_GT(m3.result, 0);
        EXPECT_EQ(RunBranch(*m3.node), c.expected) << c.first << c.second;
    }
}

// The king steps off the edge onto e4 from d3, neither square its root
// square: without a queen or a pawn to promote only a mate in two lets it
// stand, and a quiet first move counts (the mate here begins with one).
TEST(ExtendedEdge, StrictFormTakesAQuietMateInTwo) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "R7/8/5K2/8/3k4/8/8/5NN1 b - - 0 1", 10);
    root.m_pSearchData->m_pRootBoard = &root;
    root.m_pSearchData->m_bWithinEdgeStrict = 1;
    MadeMove m1 = PlayBlack(root, Mv("d4", "d3"));
    ASSERT_GT(m1.result, 0);
    MadeMove m2 = PlayWhite(*m1.node, Mv("a8", "a7"));
    ASSERT_GT(m2.result, 0);
    MadeMove m3 = PlayBlack(*m2.node, Mv("d3", "e4"));
    ASSERT_GT(m3.result, 0);
    EXPECT_EQ(RunBranch(*m3.node), V::Accept);
}

// A capture en passant is a capture in the strict form's excuse for a king
// step that follows White's capture: White's dxc6 excuses Kc7, while Black's
// cxb3 answered by axb3 is an exchange and excuses nothing; and taking a
// checking pawn en passant is a capture of the checker, not an interposition.
TEST(ExtendedEdge, StrictFormCountsCapturesEnPassant) {
    struct Line {
        const char* fen;
        int plies;
        std::vector<std::pair<const char*, const char*>> moves;
        V expected;
    } lines[] = {
        {"k7/2p5/8/3P4/8/8/8/4K2R b - - 0 1", 12,
         {{"a8", "b8"}, {"h1", "h2"}, {"c7", "c5"}, {"d5", "c6"}, {"b8", "c7"}}, V::HandOn},
        {"k7/8/8/8/2p5/8/PP6/4K2R w - - 0 1", 11,
         {{"h1", "h2"}, {"a8", "b8"}, {"b2", "b4"}, {"c4", "b3"}, {"a2", "b3"}, {"b8", "b7"}}, V::Cut},
        // exd3 takes the checking pawn: no interposition, so the king stays inside unexcused.
        {"8/8/8/5k2/4p3/8/3P4/K6R b - - 0 1", 12, {{"f5", "e5"}, {"d2", "d4"}, {"e4", "d3"}}, V::Cut},
    };
    for (const Line& line : lines) {
        TStandaloneBoard root;
        SetRootFromFEN(root, line.fen, line.plies);
        root.m_pSearchData->m_pRootBoard = &root;
        root.m_pSearchData->m_bWithinEdgeStrict = 1;
        TChessboard* node = &root;
        for (const auto& [from, to] : line.moves) {
            MadeMove m = node->WhiteToMove() ? PlayWhite(*node, Mv(from, to)) : PlayBlack(*node, Mv(from, to));
            ASSERT_GT(m.result, 0) << from << to;
            node = m.node;
        }
        EXPECT_EQ(RunBranch(*node), line.expected) << line.fen;
    }
}

TEST(ExtendedEdge, TwoStepEscapesOfTheKing) {
    struct {
        const char* fen;
        int expected;
    } cases[] = {
        {"8/8/8/4k3/8/8/8/K7 w - - 0 1", 16},
        {"1R5K/8/8/8/8/8/8/k7 w - - 0 1", 1}, // only a3, through a2
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        EXPECT_EQ(CountBlackKingTwoStepEscapes(b), c.expected) << c.fen;
        EXPECT_EQ(b.m_aBoard[b.BlackKingSquare()], BK);
    }
}

// The count asks White's attacks of all squares at once: it must agree with a
// walk over a board without the king asking each piece on its own, through
// the common neighbours of the king and each far square, slots complete or not.
TEST(ExtendedEdge, TwoStepEscapesAgreeWithAWalkOnRandomPositions) {
    std::mt19937 rng(20261223);
    int counted = 0;
    for (int n = 0; n < 800; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 12, n % 10);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (n % 3 == 0) b.m_bSlotsComplete = 0;
        uint8_t lifted[64];
        const int bk = CopyWithoutBlackKing(squares, lifted);
        const auto open = [&](int s) { return !IsBlackPiece(squares[s]) && NaiveAttackers(lifted, s, true, true).empty(); };
        int expected = 0;
        for (int s = 0; s < 64; ++s) {
            if (KingDistance(s, bk) != 2 || !open(s)) continue;
            for (int t = 0; t < 64; ++t)
                if (KingDistance(t, bk) == 1 && KingDistance(t, s) == 1 && open(t)) {
                    ++expected;
                    break;
                }
        }
        ASSERT_EQ(CountBlackKingTwoStepEscapes(b), expected) << n;
        ASSERT_TRUE(std::equal(squares, squares + 64, b.m_aBoard)) << n;
        counted += expected;
    }
    EXPECT_GT(counted, 2000);
}

// The queen's answer as a walk over all her legal moves, as the test stood
// before it dropped the moves onto squares that cannot answer.
bool QueenWinsByWalk(TChessboard& node, int file, int rank) {
    int queen = 0;
    while (queen < 64 && node.m_aBoard[queen] != WQ) ++queen;
    const int officer = SquareOf(file, rank), bk = node.BlackKingSquare();
    const auto shareALine = [](int a, int b) {
        const int df = FileOf(a) - FileOf(b), dr = RankOf(a) - RankOf(b);
        return a != b && (df == 0 || dr == 0 || df == dr || df == -dr);
    };
    TMove moves[64];
    uint8_t count = GenerateWhitePieceMoves(node, queen, moves);
    count = FilterLegalWhiteMoves(node, moves, count);
    for (int i = 0; i < count; ++i) {
        const int to = moves[i].to;
        if (to == officer) {
            TChessboard& copy = ChildOnNextRecord(node);
            TMove move = moves[i];
            if (!MakeWhiteMove(copy, move)) return false;
            uint8_t found = 0;
            if (FindBlackCapturer(copy, file, rank, found)) return false;
            return KingDistance(bk, officer) != 1 || FindWhiteAttacker(copy, file, rank, found) != 0;
        }
        if (!shareALine(to, bk) || !shareALine(to, officer)) continue;
        if (MoveExposesWhiteKing(node, FileOf(queen), RankOf(queen), FileOf(to), RankOf(to))) continue;
        TChessboard& copy = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(copy, move)) continue;
        if (!board_geometry::LineIsClear(copy.m_aBoard, to, bk) || !board_geometry::LineIsClear(copy.m_aBoard, to, officer))
            continue;
        uint8_t found = 0;
        if (FindBlackCapturer(copy, FileOf(to), RankOf(to), found)) continue;
        if (KingDistance(bk, to) == 1 && !FindWhiteAttacker(copy, FileOf(to), RankOf(to), found)) continue;
        uint8_t attackers[64];
        if (FindBlackAttackersOfSquare(copy, file, rank, attackers)) continue;
        const int gap = KingDistance(officer, bk);
        if (gap > 2) return true;
        if (gap == 2 && CanWhiteCoverSquaresBetween(copy, file, rank, FileOf(bk), RankOf(bk))) return true;
    }
    return false;
}

// On random positions with one white queen, the answer for every black
// officer is that of the walk over all the queen's moves.
TEST(ExtendedEdge, QueenWinsALoneOfficerAgreesWithAWalkOnRandomPositions) {
    std::mt19937 rng(20261229);
    int asked = 0, won = 0;
    for (int n = 0; n < 1500 && asked < 400; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, n % 6, 1 + n % 5);
        for (uint8_t& code : squares)
            if (code == WQ) code = EMPTY;
        int q = int(rng() % 64);
        while (squares[q]) q = (q + 1) % 64;
        squares[q] = WQ;
        TStandaloneBoard scratch;
        PlaceSquares(scratch, squares);
        if (IsAttackedByWhite(scratch, scratch.m_chBlackKingFile, scratch.m_chBlackKingRank)) continue;
        TStandaloneBoard b;
        SetRootFromFEN(b, GetFENString(scratch, false), 9);
        for (int s = 0; s < 64; ++s) {
            if (!IsBlackPiece(squares[s]) || squares[s] == BK || IsBlackPawnCode(squares[s])) continue;
            const bool expected = QueenWinsByWalk(b, FileOf(s), RankOf(s));
            ASSERT_EQ(CanQueenWinLoneBlackOfficer(b, FileOf(s), RankOf(s)), expected) << GetFENString(b, false) << " " << s;
            ++asked;
            won += expected;
        }
    }
    EXPECT_GT(asked, 300);
    EXPECT_GT(won, 20);
}

TEST(ExtendedEdge, QueenWinsALoneOfficer) {
    struct {
        const char* fen;
        const char* officer;
        bool expected;
    } cases[] = {
        {"8/8/8/3k4/8/8/1n6/Q6K w - - 0 1", "b2", true},   // Qxb2, nothing takes back
        {"8/8/8/8/8/2k5/1n6/Q6K w - - 0 1", "b2", false},  // the king takes back
        {"8/1k6/8/8/8/5r2/8/Q6K w - - 0 1", "f3", false},  // no check sees the rook
        {"k7/7r/8/8/8/8/8/4Q1K1 w - - 0 1", "h7", true},   // Qe4+ skewers the rook
        {"k4n2/7r/8/8/8/8/8/4Q1K1 w - - 0 1", "h7", false}, // the knight guards it
        // The knight is pinned only while the king stands on a8: after Qe4+
        // Ka7 it is free and takes back on h7.
        {"k4n1R/7r/8/8/8/8/8/4Q1K1 w - - 0 1", "h7", false},
        // Qb8+ drives the king off the g-file, and the pawn pinned by the rook
        // now takes back on f4.
        {"6k1/8/8/6p1/5n2/8/8/KQ4R1 w - - 0 1", "f4", false},
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 9);
        const int s = Sq(c.officer);
        EXPECT_EQ(CanQueenWinLoneBlackOfficer(b, FileOf(s), RankOf(s)), c.expected) << c.fen;
    }
}

TEST(ExtendedEdge, RunsInThePositionTestUnderItsBit) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "n7/7R/8/8/2k5/8/8/7K w - - 0 1", 9);
    b.m_nHeuristics = SH_KEEPKINGWITHINEXTEDGE;
    EXPECT_EQ(TestSpecialHeuristics(b, nullptr), SHTEST_DOUBTFUL);
    // With the sweeping rook on, Black without officers against White's
    // officers leaves the branch asleep.
    TStandaloneBoard bare;
    SetRootFromFEN(bare, "8/7R/8/8/2k5/8/8/7K w - - 0 1", 9);
    bare.m_nHeuristics = SH_KEEPKINGWITHINEXTEDGE | SH_SWEEPINGWHITEROOK;
    EXPECT_EQ(RunBranch(bare), V::HandOn);
    bare.m_nHeuristics = SH_KEEPKINGWITHINEXTEDGE;
    EXPECT_EQ(RunBranch(bare), V::Cut);
}

} // namespace

}  // namespace search_heuristics_branches_extended_edge_test
