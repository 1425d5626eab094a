#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/queries/white_attack_analysis.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/perft_positions.h"

namespace chess_queries_white_attack_analysis_test {

namespace {

// White to move; the answer for the target square, with the node unchanged.
int Analyse(TChessboard& b, const char* target) {
    TNodeSnapshot before(b);
    const int answer = AnalyseWhiteAttackOnSquare(b, FileOf(Sq(target)), RankOf(Sq(target)));
    EXPECT_EQ(before.Differences(b), "") << target;
    return answer;
}

int AnalysePieces(const std::string& pieces, const char* target) {
    TStandaloneBoard b;
    PlacePieces(b, pieces);
    b.m_nPlies = b.m_nRootPlies = 9;
    return Analyse(b, target);
}

TEST(AnalyseWhiteAttackOnSquare, EachKindOfMoveBringsAPieceToBear) {
    EXPECT_EQ(AnalysePieces("Kh8 Ra1 ke5", "c3"), 1); // through c1 (or a3)
    EXPECT_EQ(AnalysePieces("Kh8 Pb2 ka8", "c4"), 1); // b2-b3
    EXPECT_EQ(AnalysePieces("Kh8 Pb2 pb3 ka8", "c4"), 0);
    EXPECT_EQ(AnalysePieces("Kh8 Pb2 ke8", "a5"), 1);     // b2-b4
    EXPECT_EQ(AnalysePieces("Kh1 Pg7 ka1", "c8"), 1);     // g8 = Q along the last rank
    EXPECT_EQ(AnalysePieces("Kh1 Pg7 nf8 ka1", "c8"), 1); // g8 still free
    EXPECT_EQ(AnalysePieces("Kh1 Pg7 nd8 ka1", "c8"), 0); // d8 closes the rank
}

TEST(AnalyseWhiteAttackOnSquare, LoneDistantKingAndPinnedKnight) {
    EXPECT_EQ(AnalysePieces("Kh8 ka1", "c3"), 0);
    EXPECT_EQ(AnalysePieces("Ka1 Nc3 ka8", "e3"), 1);     // Nc3-d5 (or -d1, -b5): a jump away from e3
    EXPECT_EQ(AnalysePieces("Ka1 Nc3 qe5 ka8", "e3"), 0); // pinned on the long diagonal
}

TEST(AnalyseWhiteAttackOnSquare, RookTakesTheOnePieceInItsWay) {
    EXPECT_EQ(AnalysePieces("Kh8 Rc1 pc2 ka8", "c5"), 1);
    EXPECT_EQ(AnalysePieces("Kh8 Rc1 Bc2 ka8", "c5"), 1); // the bishop steps off the file
    EXPECT_EQ(AnalysePieces("Kh8 Rc1 pc2 pc3 ka8", "c5"), 0);
}

TEST(AnalyseWhiteAttackOnSquare, BishopUncoversTheRookBehindIt) {
    EXPECT_EQ(AnalysePieces("Kh8 Ra4 Bc4 ka8", "e4"), 1); // on T's rank
    EXPECT_EQ(AnalysePieces("Kh8 Re1 Be3 ka8", "e6"), 1); // on T's file
}

TEST(AnalyseWhiteAttackOnSquare, KingTwoSquaresAwayNeedsAFreeCommonNeighbour) {
    EXPECT_EQ(AnalysePieces("Kc1 ka8", "e2"), 1);
    EXPECT_EQ(AnalysePieces("Kc1 rd8 ka8", "e2"), 0); // d1 and d2 both attacked by the rook
}

TEST(AnalyseWhiteAttackOnSquare, CastledRookAttacksAlongItsNewLines) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/4K2R w K - 0 1", 9);
    EXPECT_EQ(Analyse(root, "f4"), 1);
    // c1 only through castling: the king's steps to d1 and d2, and those that
    // would uncover the rook (to d2, e2, f2), are all taken by Black.
    SetRootFromFEN(root, "3rk3/8/8/8/6n1/2n5/8/4K2R w K - 0 1", 9);
    EXPECT_EQ(Analyse(root, "c1"), 1);
    // The rook that went h1-h2-h1 has lost the right.
    TChessboard& back =
        PlayByHand(PlayByHand(PlayByHand(PlayByHand(root, "h1-h2"), "e8-f8"), "h2-h1"), "f8-e8");
    EXPECT_EQ(Analyse(back, "c1"), 0);
}

} // namespace

namespace {

// The moves of the list as (from, to, promotion) triples, the node unchanged.
std::vector<MoveTuple> MovesOnto(TChessboard& b, const char* target) {
    TNodeSnapshot before(b);
    TMove out[256];
    const int n = FindWhiteMovesAttackingSquare(b, FileOf(Sq(target)), RankOf(Sq(target)), out);
    EXPECT_EQ(before.Differences(b), "") << target;
    return Tuples(out, n);
}

std::vector<MoveTuple> MovesOnto(const std::string& pieces, const char* target) {
    TStandaloneBoard b;
    PlacePieces(b, pieces);
    b.m_nPlies = b.m_nRootPlies = 9;
    return MovesOnto(b, target);
}

TEST(FindWhiteMovesAttackingSquare, RookTakesTheOnlyBlackPieceBetween) {
    EXPECT_EQ(MovesOnto("Kh1 Ra1 pa4 kh8", "a6"), (std::vector<MoveTuple>{M("a1", "a4")}));
    // A white pawn between: the rook has nothing, and the pawn's push keeps the file closed.
    EXPECT_EQ(MovesOnto("Kh1 Ra1 Pa4 kh8", "a6"), (std::vector<MoveTuple>{}));
    // Two pieces between: nothing either.
    EXPECT_EQ(MovesOnto("Kh1 Ra1 pa3 pa4 kh8", "a6"), (std::vector<MoveTuple>{}));
}

TEST(FindWhiteMovesAttackingSquare, BishopOntoTheSquareAndBeyondIt) {
    // The diagonal b1-h7 runs through the empty target e4.
    const std::vector<MoveTuple> moves = MovesOnto("Kh1 Bb1 ka8", "e4");
    for (const char* to : {"c2", "d3", "e4", "f5", "g6", "h7"})
        EXPECT_NE(std::find(moves.begin(), moves.end(), M("b1", to)), moves.end()) << to;
    // a2 lies on the other diagonal through b1 and not on a diagonal of e4.
    EXPECT_EQ(std::find(moves.begin(), moves.end(), M("b1", "a2")), moves.end());
}

TEST(FindWhiteMovesAttackingSquare, ShortCastlingWhenTheChainAllowsIt) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/4K2R w K - 0 1", 9);
    const std::vector<MoveTuple> moves = MovesOnto(root, "f5");
    EXPECT_NE(std::find(moves.begin(), moves.end(), M("e1", "g1")), moves.end());
    // The castled king on g1 guards h1, g2 and h2 itself, though it closes the
    // rook's rank beyond it.
    for (const char* guarded : {"h1", "g2", "h2"}) {
        const std::vector<MoveTuple> beside = MovesOnto(root, guarded);
        EXPECT_NE(std::find(beside.begin(), beside.end(), M("e1", "g1")), beside.end()) << guarded;
        EXPECT_EQ(Analyse(root, guarded), 1) << guarded;
    }
    // After the king went to e2 and back the right is gone.
    TChessboard& out = PlayByHand(root, "Ke1-e2");
    TChessboard& black = PlayByHand(out, "Ke8-d8");
    TChessboard& back = PlayByHand(black, "Ke2-e1");
    TChessboard& again = PlayByHand(back, "Kd8-e8");
    const std::vector<MoveTuple> later = MovesOnto(again, "f5");
    EXPECT_EQ(std::find(later.begin(), later.end(), M("e1", "g1")), later.end());
}

TEST(FindWhiteMovesAttackingSquare, LongCastlingKingGuardsItsNewNeighbours) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", 9);
    // The king on c1 guards b1 and b2; a1 stays out of reach, the king closing
    // the rook's rank.
    for (const char* target : {"b1", "b2"}) {
        const std::vector<MoveTuple> moves = MovesOnto(root, target);
        EXPECT_NE(std::find(moves.begin(), moves.end(), M("e1", "c1")), moves.end()) << target;
    }
    const std::vector<MoveTuple> corner = MovesOnto(root, "a1");
    EXPECT_EQ(std::find(corner.begin(), corner.end(), M("e1", "c1")), corner.end());
}

TEST(FindWhiteMovesAttackingSquare, PinnedPawnAndUncoveringPieces) {
    // b2 is two ranks below c4 and one file aside: the push b2-b3 attacks c4.
    EXPECT_EQ(MovesOnto("Kh1 Pb2 ka8", "c4"), (std::vector<MoveTuple>{M("b2", "b3")}));
    // Pinned along the rank (Kg2, rook a2) the pawn may not leave it.
    EXPECT_EQ(MovesOnto("Kg2 Pb2 ra2 kh8", "c4"), (std::vector<MoveTuple>{}));
    // A knight between the target and a white rook on the rank: every knight
    // move uncovers the rook.
    const std::vector<MoveTuple> knight = MovesOnto("Kh1 Ra4 Nc4 kh8", "f4");
    EXPECT_EQ(knight.size(), 8u);
    // A bishop on the target's file with a rook behind: every bishop move,
    // written once even where it also sees the target.
    const std::vector<MoveTuple> bishop = MovesOnto("Kh1 Rd1 Bd3 kh8", "d6");
    EXPECT_EQ(bishop.size(), std::set<MoveTuple>(bishop.begin(), bishop.end()).size());
    EXPECT_NE(std::find(bishop.begin(), bishop.end(), M("d3", "a6")), bishop.end());
    EXPECT_NE(std::find(bishop.begin(), bishop.end(), M("d3", "e2")), bishop.end());
}

TEST(FindWhiteMovesAttackingSquare, KingStepAlongTheLineUncoversNothing) {
    // The king on d4 screens the bishop a1 from g7; stepping back to c3 keeps
    // the diagonal closed, every other safe step opens it.
    const std::vector<MoveTuple> moves = MovesOnto("Kd4 Ba1 kh8", "g7");
    EXPECT_EQ(std::find(moves.begin(), moves.end(), M("d4", "c3")), moves.end());
    EXPECT_EQ(std::find(moves.begin(), moves.end(), M("d4", "e5")), moves.end());
    EXPECT_NE(std::find(moves.begin(), moves.end(), M("d4", "d5")), moves.end());
}

// Every listed move is legal and leaves a white piece bearing on the square
// (or a bishop or queen on it); out of check, whenever the one-answer form
// finds a move the list is not empty.
void CheckListsOnNode(TChessboard& node, const char* name, int& listed) {
    for (int t = 0; t < 64; ++t) {
        TMove out[256];
        const int n = FindWhiteMovesAttackingSquare(node, FileOf(t), RankOf(t), out);
        if (node.m_chWhiteCheck == -1 && AnalyseWhiteAttackOnSquare(node, FileOf(t), RankOf(t))) {
            EXPECT_GT(n, 0) << name << " " << t;
        }
        for (int i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = out[i];
            ASSERT_TRUE(MakeWhiteMove<false>(child, move)) << name << " " << MoveToString(out[i], 0, false);
            const uint8_t on = child.m_aBoard[t];
            EXPECT_TRUE(IsSquareAttackedByWhite(child, FileOf(t), RankOf(t)) || on == WB || on == WQ)
                << name << " target " << t << " " << MoveToString(out[i], 0, false);
            ++listed;
        }
    }
}

// On the published perft positions and, for every fifth pair of moves, the
// positions two plies later.
TEST(FindWhiteMovesAttackingSquare, EveryListedMoveBearsOnTheSquare) {
    int listed = 0, pairs = 0;
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 9);
        if (!root.WhiteToMove()) continue;
        CheckListsOnNode(root, p.name, listed);
        TMove white[256];
        const int nw = GenerateAllWhiteMoves(root, white);
        for (int i = 0; i < nw; ++i) {
            TChessboard& child = ChildOnNextRecord(root);
            if (!MakeWhiteMove<false>(child, white[i])) continue;
            TMove black[256];
            const int nb = GenerateAllBlackMoves(child, black);
            for (int j = 0; j < nb; ++j) {
                if (++pairs % 5) continue;
                TChessboard& grandchild = ChildOnNextRecord(child);
                if (MakeBlackMove<false>(grandchild, black[j]) == 0) continue;
                CheckListsOnNode(grandchild, p.name, listed);
            }
        }
    }
    EXPECT_GT(listed, 1000);
}

} // namespace

}  // namespace chess_queries_white_attack_analysis_test
