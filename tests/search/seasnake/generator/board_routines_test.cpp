#include "search/seasnake/generator/board_routines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/perft_positions.h"
#include "support/search_fixture.h"

namespace search_seasnake_generator_board_routines_test {

namespace {

std::vector<MoveTuple> Sorted(std::vector<MoveTuple> v) {
    std::sort(v.begin(), v.end());
    return v;
}

// The legal moves onto the square from the routine (with the slots used or
// not) must be exactly the legal moves of the full generator that end there.
// Castling and en passant in check (the capture does not end on the checker's
// square) are left out of the comparison.
struct OntoSquareStats {
    int nodes = 0, checks = 0, failures = 0;
    std::string first;
};

void CompareOntoSquare(TChessboard& node, OntoSquareStats& stats) {
    ++stats.nodes;
    if (node.m_chWhiteCheck != -1) ++stats.checks;
    TMove all[256];
    const uint8_t n = FilterLegalWhiteMoves(node, all, GenerateAllWhiteMoves(node, all));
    for (int s = 0; s < 64; ++s) {
        std::vector<MoveTuple> expected;
        for (uint8_t i = 0; i < n; ++i) {
            const TMove& m = all[i];
            const bool castling = node.m_aBoard[m.from] == WK && std::abs(FileOf(m.from) - FileOf(m.to)) == 2;
            const bool enPassant = node.m_aBoard[m.from] == WP && node.m_aBoard[m.to] == EMPTY &&
                                   FileOf(m.from) != FileOf(m.to);
            if (m.to == s && !castling && !(enPassant && node.m_chWhiteCheck != -1))
                expected.emplace_back(m.from, m.to, m.Kind());
        }
        for (uint8_t slots = 0; slots < 2; ++slots) {
            if (slots && !node.m_bSlotsComplete) continue;
            TChessboard copy = node;
            copy.m_bSlotsComplete = slots;
            TMove list[64];
            uint8_t k = GenerateWhiteMovesToSquare(copy, s, list);
            k = FilterLegalWhiteMoves(node, list, k);
            std::vector<MoveTuple> got;
            for (uint8_t i = 0; i < k; ++i) {
                const bool enPassant = node.m_aBoard[list[i].from] == WP && node.m_aBoard[s] == EMPTY &&
                                       FileOf(list[i].from) != FileOf(s);
                if (!(enPassant && node.m_chWhiteCheck != -1)) got.emplace_back(list[i].from, list[i].to, list[i].Kind());
            }
            if (Sorted(got) != Sorted(expected) && stats.failures++ == 0)
                stats.first = "square " + std::to_string(s) + (slots ? " (slots)" : " (scan)");
        }
    }
}

void WalkWhiteNodes(TChessboard& node, int depth, OntoSquareStats& stats) {
    if (node.WhiteToMove()) CompareOntoSquare(node, stats);
    if (depth == 0) return;
    TMove moves[256];
    const int n = node.WhiteToMove() ? GenerateAllWhiteMoves(node, moves) : GenerateAllBlackMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove m = moves[i];
        const int made = node.WhiteToMove() ? MakeWhiteMove<false>(child, m) : MakeBlackMove<false>(child, m);
        if (made > 0) WalkWhiteNodes(child, depth - 1, stats);
    }
}

TEST(GenerateWhiteMovesToSquare, AgreesWithTheFullGeneratorOnThePerftTrees) {
    OntoSquareStats total;
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        std::string fen = p.fen;
        const size_t space = fen.find(' ');
        fen[space + 1] = 'w';
        SetRootFromFEN(root, fen.substr(0, space + 2) + " - - 0 1", 11);
        OntoSquareStats stats;
        WalkWhiteNodes(root, 2, stats);
        EXPECT_EQ(stats.failures, 0) << p.name << ": " << stats.first;
        total.nodes += stats.nodes;
        total.checks += stats.checks;
    }
    EXPECT_GT(total.checks, 20);
}

TEST(GenerateWhiteMovesToSquare, PromotionsChecksAndEnPassant) {
    const struct {
        const char* fen;
        const char* square;
        std::vector<MoveTuple> expected; // in the routine's order
    } cases[] = {
        // A pawn on the seventh rank: queen, rook, bishop, knight.
        {"4k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b8",
         {M("b7", "b8", 12), M("b7", "b8", 8), M("b7", "b8", 4), M("b7", "b8", 16)}},
        // Two captures onto the eighth rank, each four times, the a-side pawn first.
        {"2r1k3/1P1P4/8/8/8/8/8/4K3 w - - 0 1", "c8",
         {M("b7", "c8", 12), M("b7", "c8", 8), M("b7", "c8", 4), M("b7", "c8", 16), M("d7", "c8", 12),
          M("d7", "c8", 8), M("d7", "c8", 4), M("d7", "c8", 16)}},
        // Double check (rook e8, knight d3): the king two squares away gives
        // nothing, a square next to it its step alone, even on the rook's line.
        {"4r2k/8/8/8/8/3n4/6N1/4K3 w - - 0 1", "g1", {}},
        {"4r2k/8/8/8/8/3n4/6N1/4K3 w - - 0 1", "f1", {M("e1", "f1")}},
        {"4r2k/8/8/8/8/3n4/6N1/4K3 w - - 0 1", "e2", {M("e1", "e2")}},
        // Single check by the rook: a square off the line takes the king's step
        // alone; a square between takes the interpositions; the checker's own
        // square every capture, the king's included.
        {"4r2k/8/8/8/8/8/3R4/1B2K3 w - - 0 1", "d1", {M("e1", "d1")}},
        {"4r2k/8/8/8/8/8/3R4/1B2K3 w - - 0 1", "e4", {M("b1", "e4")}},
        {"4r2k/8/8/8/8/8/3R4/1B2K3 w - - 0 1", "e2", {M("d2", "e2"), M("e1", "e2")}},
        {"7k/8/8/8/8/2N5/8/3rK3 w - - 0 1", "d1", {M("c3", "d1"), M("e1", "d1")}},
        // Knights, then the line pieces, then the pawns, then the king.
        {"7k/8/8/8/1N6/8/3PK3/RQ6 w - - 0 1", "d3",
         {M("b4", "d3"), M("b1", "d3"), M("d2", "d3"), M("e2", "d3")}},
        // Out of check the rook takes on b8; in check from h1 a move there is no help.
        {"1n2k3/8/8/8/8/8/8/1R2K3 w - - 0 1", "b8", {M("b1", "b8")}},
        {"1n2k3/8/8/8/8/8/8/1R2K2r w - - 0 1", "b8", {}},
        // A square of White's own takes no move.
        {"7k/8/8/8/8/8/3PK3/R2Q4 w - - 0 1", "d2", {}},
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 11);
        TMove list[64];
        const uint8_t n = GenerateWhiteMovesToSquare(b, Sq(c.square), list);
        EXPECT_EQ(Tuples(list, n), c.expected) << c.fen << " onto " << c.square;
    }
    // En passant onto the sixth rank right after the black double step.
    AfterMove after("4k3/3p4/8/2P1P3/8/8/8/4K3 b - - 0 1", "d7-d5");
    TMove list[64];
    const uint8_t n = GenerateWhiteMovesToSquare(*after.node, Sq("d6"), list);
    EXPECT_EQ(Tuples(list, n), (std::vector<MoveTuple>{M("c5", "d6"), M("e5", "d6")}));
    // ... and not when the pawn came with a single step.
    AfterMove single("4k3/8/3p4/2P1P3/8/8/8/4K3 b - - 0 1", "d6-d5");
    EXPECT_EQ(GenerateWhiteMovesToSquare(*single.node, Sq("d6"), list), 0);
}

TEST(AppendThreatMovesOfPiece, ListsQuietMateThreatsOnce) {
    // Black king h8 behind its pawns; the rook on a2 threatens the back rank.
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/6pp/1b6/8/8/8/R7/K7 w - - 0 1", 11);
    TMove list[64];
    const uint8_t n = AppendThreatMovesOfPiece(b, Sq("a2"), 0, list);
    const auto moves = Tuples(list, n);
    auto has = [&](const char* to) { return std::find(moves.begin(), moves.end(), M("a2", to)) != moves.end(); };
    EXPECT_TRUE(has("e2"));  // Re8 mate next
    EXPECT_FALSE(has("a8")); // a check is never a threat move here
    EXPECT_FALSE(has("a5")); // the bishop takes it
    EXPECT_FALSE(has("a7")); // ... here too
    EXPECT_FALSE(has("g2")); // no threat
    // Asked again on the same list, nothing is added twice.
    EXPECT_EQ(AppendThreatMovesOfPiece(b, Sq("a2"), n, list), n);
    EXPECT_EQ(b.m_nPlies, 11); // the node is unchanged
}

TEST(HasWhiteKingMoveForcingQuickerMate, FindsTheKingWalkAndRestoresTheFlagWord) {
    const struct {
        const char* fen;
        int expected;
    } cases[] = {
        {"7k/R7/5K2/8/8/8/8/8 w - - 0 1", 1}, // every king move keeps the rook mate close
        {"7k/8/5K2/8/8/8/8/2B5 w - - 0 1", 0}, // a bishop alone never mates
    };
    for (const auto& c : cases) {
        TSearchFixture fixture;
        TChessboard& b = fixture.SetRoot(c.fen, 15, 2, SH_SEASNAKE);
        const uint32_t key = b.m_nSubproblemKey;
        EXPECT_EQ(HasWhiteKingMoveForcingQuickerMate(b), c.expected) << c.fen;
        EXPECT_TRUE(b.m_nHeuristics & SH_SEASNAKE);
        EXPECT_EQ(b.m_nSubproblemKey, key);
    }
}

TEST(CountPromotableBlackPawns, StepOrCaptureDownward) {
    const struct {
        const char* pieces;
        int expected;
    } cases[] = {
        {"Ke4 ke8 pa2", 1},             // free square below
        {"Ke4 ke8 pa2 Ra1", 0},         // blocked by a white rook, nothing to take
        {"Ke4 ke8 pa2 Ra1 Nb1", 1},     // ... but a knight diagonally below
        {"Ke4 ke8 ph2 Rh1 Bg1", 1},     // the h-pawn takes towards g1
        {"Ke4 ke8 pa2 na1", 0},         // blocked by its own knight
        {"Ke4 ke8 pa2 pc2 pe2 Pe1", 2}, // two free, one blocked by a pawn
        {"Ke4 ke8 pa3", 0},             // not yet on the second rank
    };
    for (const auto& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(CountPromotableBlackPawns(b), c.expected) << c.pieces;
    }
}

TEST(HasNoFixedWhiteGuardBelow, KingsPawnsAndHeldPieces) {
    const struct {
        const char* pieces;
        const char* square;
        int expected;
    } cases[] = {
        {"Kd2 ke8", "c1", 0},            // first rank: the king stands next to it
        {"Ke2 ke8", "c1", 1},            // ... two squares away
        {"Kh1 ke8 Pc2", "d6", 0},        // a white pawn in the three files below
        {"Kh1 ke8 Pc2 Nd3", "d6", 0},    // ... whatever else stands there
        {"Kh1 ke8 Ra1", "a4", 1},        // a rook below that is free to move
        {"Kh1 ke8 Nb1", "a4", 1},        // a knight off the file that guards none of it
        {"Kh1 ke8 Na1 pc4 pd3", "a4", 0}, // a knight whose squares black pawns hold
        {"Kh1 ke8 Na1 pc4", "a4", 1},     // ... one of them still free
    };
    for (const auto& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(HasNoFixedWhiteGuardBelow(b, FileOf(Sq(c.square)), RankOf(Sq(c.square))), c.expected)
            << c.pieces << " below " << c.square;
    }
}

} // namespace

}  // namespace search_seasnake_generator_board_routines_test
