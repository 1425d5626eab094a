// The stalemate tests against the reference legality test.
#include <gtest/gtest.h>

#include <cstring>

#include "chess/board/fen.h"

#include "chess/movegen/make_move.h"
#include "chess/predicates/mates/stalemate.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "support/movegen_reference.h"
#include "support/node_checks.h"
#include "support/perft_positions.h"
#include "support/shared_data.h"

namespace chess_predicates_mates_stalemate_test {

namespace {

bool StalematedByReference(TChessboard& node) {
    if (node.m_chBlackCheck >= 0) return false;
    for (TMove m : PseudoLegalMoves(node))
        if (ReferenceIsLegal(node, m)) return false;
    return true;
}

TEST(Stalemate, HandMadePositions) {
    const struct {
        const char* name;
        const char* fen;
        bool stalemate;
    } cases[] = {
        {"king in the corner", "k7/2Q5/1K6/8/8/8/8/8 b - - 0 1", true},
        {"mate is no stalemate", "kQ6/8/1K6/8/8/8/8/8 b - - 0 1", false},
        {"a pawn can take", "k7/2Q5/1K6/8/8/8/5p2/6N1 b - - 0 1", false},
        {"a blocked pawn", "k7/2Q5/1K6/8/8/8/5p2/5N2 b - - 0 1", true},
        {"a knight can jump", "k7/2Q5/1K6/8/8/8/8/6n1 b - - 0 1", false},
        {"a pinned bishop moves along the pin", "k7/1bK5/1P6/8/8/8/8/7B b - - 0 1", false},
        {"a pawn stuck behind a knight", "8/8/8/8/5p2/5P2/4PK2/5N1k b - - 0 1", true},
        // The pawn on the king's file is pinned by the rook: taking the knight would expose the king.
        {"a pinned pawn on the king's file", "4R3/8/4p1K1/1N1Nk3/2Q5/8/8/8 b - - 0 1", true},
    };
    for (const auto& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 10);
        TChessboard before = root;
        EXPECT_EQ(StalematedByReference(root), c.stalemate) << c.name;
        EXPECT_EQ(IsBlackStalemated(&root), c.stalemate) << c.name;
        EXPECT_EQ(std::memcmp(&before, &root, sizeof before), 0) << c.name;
    }
}

TEST(Stalemate, AgreesWithTheReferenceBelowPublishedPositions) {
    int asked = 0, stalemates = 0, failures = 0;
    std::string first;
    auto ask = [&](TChessboard& node) {
        ++asked;
        bool real = StalematedByReference(node);
        stalemates += real;
        if (IsBlackStalemated(&node) != real && failures++ == 0) first = GetFENString(node, true);
    };
    std::vector<std::string> fens;
    for (const PerftPosition& p : PublishedPerftPositions())
        fens.push_back(p.fen);
    for (const auto& p : ReadPublishedDirectmates())
        fens.push_back(p.fen);
    for (const std::string& fen : fens) {
        TStandaloneBoard root;
        SetRootFromFEN(root, fen, 7);
        for (TMove m : PseudoLegalMoves(root)) {
            TChessboard& child = ChildOnNextRecord(root);
            if (MakeWhiteMove<false>(child, m) == 1) ask(child);
        }
    }
    EXPECT_EQ(failures, 0) << first;
    EXPECT_GT(asked, 3000);
}

TEST(Stalemate, EnPassantCountsAsAMove) {
    // Black's only move is the en-passant capture, right after the double step.
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/8/8/5p2/5P2/4PK2/5N1k w - - 0 1", 9);
    MadeMove step = PlayWhite(root, Mv("e2", "e4"));
    ASSERT_EQ(step.result, 1);
    EXPECT_FALSE(StalematedByReference(*step.node));
    EXPECT_FALSE(IsBlackStalemated(step.node));
    EXPECT_TRUE(CanBlackPawnMove(*step.node, String2Square("f4")));
}

TEST(Stalemate, WhiteMovesOntoASquare) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/8/1K6/8/8/8/8/6B1 w - - 0 1", 9);
    EXPECT_TRUE(DoAllWhiteMovesStalemate(&root, String2Square("h2")));  // Bh2 takes b8 from the king
    EXPECT_FALSE(DoAllWhiteMovesStalemate(&root, String2Square("d4"))); // b8 stays free
    EXPECT_TRUE(DoAllWhiteMovesStalemate(&root, String2Square("a1")));  // nothing gets there
    EXPECT_TRUE(DoAllWhiteMovesStalemate(&root, String2Square("c7")));  // Kc7 opens a7 to the bishop
}

} // namespace

}  // namespace chess_predicates_mates_stalemate_test
