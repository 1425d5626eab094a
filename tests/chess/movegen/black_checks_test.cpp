// Black's checking moves by geometry, against playing every black move, and
// the captures of one white piece.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "chess/board/search_data.h"
#include "chess/movegen/black_checks.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "support/board_builder.h"
#include "support/movegen_reference.h"
#include "support/node_checks.h"
#include "support/perft_positions.h"

namespace chess_movegen_black_checks_test {

namespace {

std::vector<MoveTuple> Checks(const TChessboard& node) {
    TMove list[256];
    return Tuples(list, GenerateBlackCheckingMoves(node, list));
}

bool Has(const std::vector<MoveTuple>& list, const MoveTuple& m) {
    return std::find(list.begin(), list.end(), m) != list.end();
}

TEST(BlackCheckingMoves, CastlingWhoseRookChecks) {
    TStandaloneBoard root;
    // The white king on f2 with the f-file free up to f8.
    SetRootFromFEN(root, "4k2r/8/8/8/8/8/5K2/8 b k - 0 1", 10);
    EXPECT_TRUE(Has(Checks(root), MoveTuple{60, 62, 0}));
    // g8 attacked by a white bishop: no castling.
    SetRootFromFEN(root, "4k2r/8/8/8/2B5/8/5K2/8 b k - 0 1", 10);
    EXPECT_FALSE(Has(Checks(root), MoveTuple{60, 62, 0}));
    // The black king in check: no castling.
    SetRootFromFEN(root, "4k2r/8/8/8/8/8/5K2/4R3 b k - 0 1", 10);
    EXPECT_FALSE(Has(Checks(root), MoveTuple{60, 62, 0}));
    // The rook has been away and back: the right is gone although the board looks the same.
    SetRootFromFEN(root, "4k2r/8/8/8/8/8/8/5K2 b k - 0 1", 10);
    MadeMove a = PlayBlack(root, Mv("h8", "h7"));
    MadeMove b = PlayWhite(*a.node, Mv("f1", "f2"));
    MadeMove c = PlayBlack(*b.node, Mv("h7", "h8"));
    ASSERT_EQ(a.result + b.result + c.result, 3);
    TChessboard& back = *PlayWhite(*c.node, Mv("f2", "f3")).node;
    EXPECT_FALSE(Has(Checks(back), MoveTuple{60, 62, 0}));
    SetRootFromFEN(root, "4k2r/8/8/8/8/8/8/5K2 b k - 0 1", 10);
    EXPECT_TRUE(Has(Checks(root), MoveTuple{60, 62, 0}));
}

TEST(BlackCheckingMoves, PromotionsByTheGeometryOfTheKing) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke2 kh8 pg2");
    EXPECT_EQ(Checks(b), (std::vector<MoveTuple>{M("g2", "g1", PROMO_KNIGHT)}));
    PlacePieces(b, "Ka1 kh8 pg2");
    EXPECT_EQ(Checks(b), (std::vector<MoveTuple>{M("g2", "g1", PROMO_QUEEN), M("g2", "g1", PROMO_ROOK)}));
    PlacePieces(b, "Kc5 kh8 pg2");
    EXPECT_EQ(Checks(b), (std::vector<MoveTuple>{M("g2", "g1", PROMO_QUEEN), M("g2", "g1", PROMO_BISHOP)}));
    // A capture onto f1 with the king on f4: up the f-file.
    PlacePieces(b, "Kf4 kh8 pg2 Nf1 Ng1");
    EXPECT_EQ(Checks(b), (std::vector<MoveTuple>{M("g2", "f1", PROMO_QUEEN), M("g2", "f1", PROMO_ROOK)}));
}

TEST(BlackCheckingMoves, KnightsAndUncoveredLines) {
    TStandaloneBoard b;
    // Two files and two ranks from the king: no knight check.
    PlacePieces(b, "Kd4 kh8 nf6");
    EXPECT_TRUE(Checks(b).empty());
    // One and one: the two squares of the table that are on the board and free.
    PlacePieces(b, "Kd4 kh8 ne5");
    EXPECT_EQ(Checks(b), (std::vector<MoveTuple>{M("e5", "c6"), M("e5", "f3")}));
    // A knight between a black rook and the king uncovers the file with every move,
    // after its own direct checks.
    PlacePieces(b, "Kd1 kh8 nd5 rd8");
    std::vector<MoveTuple> list = Checks(b);
    ASSERT_EQ(list.size(), 2u + 8u);
    EXPECT_EQ(list[0], M("d5", "e3"));
    EXPECT_EQ(list[1], M("d5", "c3"));
    // A bishop on the other colour than the king can still uncover a rook.
    PlacePieces(b, "Kd1 kh8 bd4 rd8");
    list = Checks(b);
    EXPECT_EQ(list.size(), 12u);
    for (const MoveTuple& m : list)
        EXPECT_EQ(std::get<0>(m), Sq("d4"));
}

TEST(BlackCheckingMoves, PawnCaptureThatChecksTwiceIsListedTwice) {
    TStandaloneBoard b;
    // e3xd2 checks the king on e1 and opens the e-file for the rook on e8.
    PlacePieces(b, "Ke1 kh8 pe3 Nd2 re8");
    std::vector<MoveTuple> list = Checks(b);
    EXPECT_EQ(std::count(list.begin(), list.end(), M("e3", "d2")), 2);
}

TEST(BlackCheckingMoves, CapturesOfOnePiece) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ka8 Qd4 rd7 bb6 nf6 pd3");
    TMove list[32];
    // Orthogonal captures first, then the diagonal ones.
    EXPECT_EQ(Tuples(list, GenerateCapturesOfPiece(b, Sq("d4"), list)),
              (std::vector<MoveTuple>{M("d4", "d7"), M("d4", "d3"), M("d4", "f6"), M("d4", "b6")}));
    EXPECT_EQ(GenerateCapturesOfPiece(b, Sq("d7"), list), 0);
    EXPECT_EQ(GenerateCapturesOfPiece(b, Sq("e4"), list), 0);
}

// Every legal black move that checks is listed, and every listed move that is
// legal checks (castling aside, whose rook the list only follows down its file).
struct WalkStats {
    int nodes = 0, checks = 0, failures = 0;
    std::string first;
};

void CompareOverTree(TChessboard& node, int depth, WalkStats& s) {
    if (!node.WhiteToMove() && node.m_chWhiteCheck == -1) {
        ++s.nodes;
        std::vector<MoveTuple> listed = Checks(node);
        std::set<MoveTuple> checking, legalNonChecking;
        for (TMove m : PseudoLegalMoves(node)) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = m;
            if (!MakeBlackMove<false>(child, move, 0)) continue;
            MoveTuple t{m.from, m.to, m.Kind()};
            (child.m_chWhiteCheck != -1 ? checking : legalNonChecking).insert(t);
        }
        s.checks += int(checking.size());
        std::string bad;
        for (const MoveTuple& t : checking) {
            bool castling = std::get<0>(t) == 60 && (std::get<1>(t) == 62 || std::get<1>(t) == 58);
            if (!Has(listed, t) && !castling)
                bad += " missing " + MoveName(MakeMove4(std::get<0>(t), std::get<1>(t), std::get<2>(t)));
        }
        for (const MoveTuple& t : listed)
            if (legalNonChecking.count(t))
                bad += " no check " + MoveName(MakeMove4(std::get<0>(t), std::get<1>(t), std::get<2>(t)));
        if (!bad.empty() && s.failures++ == 0) s.first = GetLastMoveText(node).text + ":" + bad;
    }
    if (depth == 0) return;
    for (TMove m : PseudoLegalMoves(node)) {
        TChessboard& child = ChildOnNextRecord(node);
        int made = node.WhiteToMove() ? MakeWhiteMove<false>(child, m) : MakeBlackMove<false>(child, m);
        if (made) CompareOverTree(child, depth - 1, s);
    }
}

TEST(BlackCheckingMoves, AgreeWithEveryMoveOnThePerftTrees) {
    WalkStats total;
    for (const PerftPosition& p : PublishedPerftPositions()) {
        for (int side = 0; side < 2; ++side) {
            TStandaloneBoard root;
            std::string fen = p.fen;
            // Each position once with each side to move.
            size_t space = fen.find(' ');
            fen[space + 1] = side ? 'b' : 'w';
            SetRootFromFEN(root, fen.substr(0, space + 2) + " - - 0 1", side ? 10 : 11);
            if (side && root.m_chWhiteCheck != -1) continue; // not a position with Black to move
            WalkStats s;
            CompareOverTree(root, 2, s);
            EXPECT_EQ(s.failures, 0) << p.name << " after " << s.first;
            total.nodes += s.nodes;
            total.checks += s.checks;
        }
    }
    EXPECT_GT(total.checks, 100);
}

} // namespace

}  // namespace chess_movegen_black_checks_test
