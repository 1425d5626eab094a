// The restricted move-maker of the mate tests and the one-move mate tests.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/mating_moves.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace chess_predicates_mates_mating_moves_test {

namespace {

TEST(MatingMoves, OneColourPlayAndTheInPlaceTest) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "6k1/5ppp/8/8/8/8/8/3R2K1 w - - 0 1", 9);
    EXPECT_TRUE(IsMatingRookCheck(root, 3, 0, 3, 7));
    EXPECT_TRUE(IsMatingMove(root, 3, 59));
    root.m_nColorPlay |= 1;                           // light squares only; d8 is dark
    EXPECT_TRUE(IsMatingRookCheck(root, 3, 0, 3, 7)); // tested in place, without the restriction
    EXPECT_FALSE(IsMatingMove(root, 3, 59));
    EXPECT_EQ(root.m_aBoard[3], WR); // restored
    EXPECT_EQ(root.m_chBlackCheck, -1);
    SetRootFromFEN(root, "3n2k1/5ppp/8/8/8/8/8/3R2K1 w - - 0 1", 9);
    EXPECT_TRUE(IsMatingRookCheck(root, 3, 0, 3, 7));
    root.m_nColorPlay |= 1;
    EXPECT_FALSE(IsMatingRookCheck(root, 3, 0, 3, 7)); // a capture goes through the move-maker
}

TEST(MatingMoves, SeparatedBlackBishop) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k2b/p7/8/8/8/8/R7/4K1N1 w - - 0 1", 9);
    TSearchData* sd = root.m_pSearchData;
    root.m_nColorPlay |= 3;
    sd->m_aBishopRegion.Clear();
    sd->m_aBishopRegion.Add(11); // d2
    sd->m_aBishopWallPawns.Clear();
    sd->m_aBishopWallPawns.Add(48); // a7
    TChessboard& child = ChildOnNextRecord(root);
    TMove knight = Mv("g1", "e2");
    ASSERT_EQ(MakeMoveWithRestrictions(child, knight), 1);
    EXPECT_EQ(child.m_aBoard[63], 0); // the first black bishop left the board at the root
    EXPECT_EQ(child.m_aPieceCounts[CNT_BB], 0);
    TMove rook = Mv("a2", "f2");
    EXPECT_EQ(MakeMoveWithRestrictions(ChildOnNextRecord(root), rook), 0); // crosses d2
    TMove onto = Mv("a2", "d2");
    EXPECT_EQ(MakeMoveWithRestrictions(ChildOnNextRecord(root), onto), 0);
    // After Black's move from a wall square White has no move.
    MadeMove a = PlayWhite(root, Mv("g1", "f3"), false);
    MadeMove b = PlayBlack(*a.node, Mv("a7", "a6"), false);
    ASSERT_EQ(a.result + b.result, 2);
    TMove any = Mv("e1", "f1");
    EXPECT_EQ(MakeMoveWithRestrictions(ChildOnNextRecord(*b.node), any), 0);
    EXPECT_EQ(PlayWhite(*b.node, Mv("e1", "f1")).result, 0);
}

TEST(MatingMoves, SingleQueenBlockadeHoldsTheKing) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/8/8/8/8/8/8/4K3 w - - 0 1", 9);
    root.m_nHeuristics |= SH_SINGLEQUEENMATE;
    root.m_pSearchData->m_aBlockadeSquares.Clear();
    root.m_pSearchData->m_aBlockadeSquares.Add(4);
    TMove step = Mv("e1", "d1");
    EXPECT_EQ(MakeMoveWithRestrictions(ChildOnNextRecord(root), step), 0);
    EXPECT_EQ(PlayWhite(root, step).result, 0);
    EXPECT_EQ(PlayWhite(root, step, false).result, 1); // the replay form makes it
}

TEST(MatingMoves, EnPassantFlagComesBack) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "4k3/3p4/8/4P3/8/8/8/4K3 b - - 0 1", 10);
    MadeMove push = PlayBlack(root, Mv("d7", "d5"));
    TMove ep = Mv("e5", "d6");
    ep.score = 77;
    ASSERT_EQ(MakeMoveWithRestrictions(ChildOnNextRecord(*push.node), ep), 1);
    EXPECT_EQ(ep.score, 1);
}

TEST(MatingMoves, MateInTwoOnPublishedProblems) {
    int checked = 0;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves > 3 || !p.shortest) continue;
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 2 * p.moves + 1);
        // Every one- and two-mover mates within three plies; the three-movers
        // of the file have no shorter mate.
        EXPECT_EQ(FindMateInTwoCached(root), p.moves <= 2 ? 1 : 0) << p.id;
        ++checked;
    }
    EXPECT_GT(checked, 30);
}

TEST(MatingMoves, StoringFormsRecordTheMateAndRestoreTheNode) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "6k1/5ppp/8/8/8/8/8/3R2K1 w - - 0 1", 9);
    TMove& found = root.m_pSearchData->m_MatingMove;
    found = MakeMove4(0, 0, 0, 0x33);
    const TChessboard before = root;
    EXPECT_TRUE(StoreIfMatingRookMove(root, 3, 0, 3, 7)); // quiet: judged in place
    EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0);
    EXPECT_EQ(found.AsU32(), MakeMove4(3, 59, 0, 0x33).AsU32());
    found = MakeMove4(0, 0, 0, 0);
    EXPECT_FALSE(StoreIfMatingRookMove(root, 3, 0, 3, 6)); // d7: no check at all, no mate
    EXPECT_EQ(found.AsU32(), 0u);
    // A capture is made in the child slot and recorded as made.
    SetRootFromFEN(root, "3n2k1/5ppp/8/8/8/8/8/3R2K1 w - - 0 1", 9);
    EXPECT_TRUE(StoreIfMatingRookMove(root, 3, 0, 3, 7));
    EXPECT_EQ(MoveTuple(found.from, found.to, found.promo), M("d1", "d8"));
    // A knight pinned against its king on a diagonal never mates.
    SetRootFromFEN(root, "6k1/5ppp/8/8/8/2b5/3N4/4K3 w - - 0 1", 9);
    found = MakeMove4(0, 0, 0, 0);
    const TChessboard pinned = root;
    EXPECT_FALSE(StoreIfMatingKnightMove(root, 3, 1, 4, 3));
    EXPECT_EQ(std::memcmp(&pinned, &root, sizeof root), 0);
    EXPECT_EQ(found.AsU32(), 0u);
}

// The piece on `from` (a rook, bishop or knight) checks the black king from
// `to` by itself, the square it leaves counted as empty.
bool ChecksFromTarget(TChessboard& node, int from, int to) {
    const uint8_t code = node.m_aBoard[from];
    const int king = node.BlackKingSquare();
    const int df = (king & 7) - (to & 7), dr = (king >> 3) - (to >> 3);
    const int adf = df < 0 ? -df : df, adr = dr < 0 ? -dr : dr;
    if (code == WN) return adf * adr == 2;
    const bool straight = df == 0 || dr == 0, slanted = adf == adr;
    if (!((code == WR && straight) || (code == WB && slanted)) || to == king) return false;
    node.m_aBoard[from] = 0;
    const bool clear = board_geometry::LineIsClear(node.m_aBoard, to, king);
    node.m_aBoard[from] = code;
    return clear;
}

struct StoringStats {
    int checks = 0, mates = 0, failures = 0;
    std::string first;
};

// At every White node (not in check) of the tree: each checking move made by
// the restricted move-maker is a mate exactly when the storing forms say so,
// and the node is left byte for byte as it was.
void CompareStoringFormsOverTree(TChessboard& node, int depth, StoringStats& stats) {
    if (node.WhiteToMove() && node.m_chWhiteCheck < 0) {
        TMove moves[256];
        const int n = GenerateWhiteSearchMoves(node, moves);
        for (int i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = moves[i];
            if (!MakeMoveWithRestrictions(child, move) || child.m_chBlackCheck < 0) continue;
            const bool mate = !BlackHasLegalMove(child);
            ++stats.checks;
            stats.mates += mate;
            const int from = moves[i].from, to = moves[i].to;
            const int ff = from & 7, fr = from >> 3, tf = to & 7, tr = to >> 3;
            // The general form always; the piece forms for a quiet or capturing
            // move of the piece that checks from its target by itself.
            enum Form { General, Rook, Bishop, Knight };
            std::vector<Form> forms = {General};
            const uint8_t code = node.m_aBoard[from];
            if (moves[i].Kind() == 0 && ChecksFromTarget(node, from, to))
                forms.push_back(code == WR ? Rook : code == WB ? Bishop : Knight);
            for (Form form : forms) {
                if (form != General && code != WR && code != WB && code != WN) continue;
                const TChessboard before = node;
                node.m_pSearchData->m_MatingMove = MakeMove4(0, 0, 0, 0);
                bool answer = false;
                switch (form) {
                case General: answer = StoreIfMatingMove(node, from, to, moves[i].Kind()); break;
                case Rook: answer = StoreIfMatingRookMove(node, ff, fr, tf, tr); break;
                case Bishop: answer = StoreIfMatingBishopMove(node, ff, fr, tf, tr); break;
                case Knight: answer = StoreIfMatingKnightMove(node, ff, fr, tf, tr); break;
                }
                const TMove found = node.m_pSearchData->m_MatingMove;
                bool ok = answer == mate && std::memcmp(&before, &node, sizeof node) == 0;
                if (answer) ok = ok && found.from == from && found.to == to;
                if (!ok && stats.failures++ == 0)
                    stats.first = "form " + std::to_string(int(form)) + " " + MoveToString(moves[i], code, false);
            }
        }
    }
    if (depth == 0) return;
    TMove moves[256];
    const int n = GenerateMovesOfSideToMove(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int made = node.WhiteToMove() ? MakeWhiteMove<false>(child, move) : MakeBlackMove<false>(child, move, 0);
        if (made > 0) CompareStoringFormsOverTree(child, depth - 1, stats);
    }
}

TEST(MatingMoves, StoringFormsAgreeWithTheMoveMakerOnPublishedTrees) {
    StoringStats stats;
    int problems = 0;
    for (const auto& p : ReadPublishedDirectmates()) {
        if (p.moves > 2) continue;
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 9);
        ASSERT_EQ(root.m_nHeuristics, 0u);
        ASSERT_EQ(root.m_nColorPlay & 3, 0);
        CompareStoringFormsOverTree(root, 2, stats);
        EXPECT_EQ(stats.failures, 0) << p.id << ": " << stats.first;
        ++problems;
    }
    EXPECT_GT(problems, 40);
    EXPECT_GT(stats.checks, 5000);
    EXPECT_GT(stats.mates, 100);
}

// The coordinate form made by the move-maker: a mate needs a check.
TEST(IsCheckmatingMove, MateOnlyWhenTheMoveChecks) {
    TSearchFixture f;
    TChessboard& mate = f.SetRoot("k7/8/1K6/8/8/8/8/7R w - - 0 1", 3);
    EXPECT_TRUE(IsCheckmatingMove(mate, 7, 0, 7, 7));  // Rh8#
    EXPECT_FALSE(IsCheckmatingMove(mate, 7, 0, 7, 6)); // Rh7: no check

    // Nb5 leaves Black without a move but gives no check: stalemate, not mate.
    TSearchFixture g;
    TChessboard& stalemate = g.SetRoot("k7/2K5/8/8/3N4/8/8/8 w - - 0 1", 3);
    EXPECT_FALSE(IsCheckmatingMove(stalemate, 3, 3, 1, 4));
}

} // namespace

}  // namespace chess_predicates_mates_mating_moves_test
