// The position summary of the move-makers: a move made with the summary of
// its position gives exactly the child and answer of the full tests, over
// whole trees, and a summary of another position is never used, whatever
// part of its key differs.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_summary.h"
#include "chess/notation/move.h"
#include "support/node_checks.h"
#include "support/perft_positions.h"

namespace chess_movegen_make_move_summary_test {

namespace {

// A move made on a copy of `board` (its parent's child) with or without the summary.
struct Made {
    TChessboard child;
    TMove move;
    int result;
};
// `vouched`: Black's search form is told the move is legal, White's that the
// summary fits the board; `fits`: Black's that the summary fits the board
// (their callers know).
Made Make(const TChessboard& board, const TMove& move, const TMoveSummary* summary, bool search,
          bool vouched = false, bool fits = false) {
    Made m{board, move, 0};
    if (board.WhiteToMove())
        m.result = !search   ? MakeWhiteMove<false>(m.child, m.move, summary)
                   : vouched ? MakeWhiteMove<true, true>(m.child, m.move, summary)
                             : MakeWhiteMove<true>(m.child, m.move, summary);
    else if (!search)
        m.result = MakeBlackMove<false>(m.child, m.move, 0, summary);
    else
        m.result = fits ? MakeBlackMove<true, true>(m.child, m.move, vouched ? 1 : 0, summary)
                        : MakeBlackMove<true>(m.child, m.move, vouched ? 1 : 0, summary);
    return m;
}

// Empty when the move made with the summary gives the answer, the move record
// and (made) the child that the full tests give; else what differs.
std::string CompareForms(const TChessboard& board, const TMove& move, const TMoveSummary* summary, bool search,
                         bool vouched = false, bool fits = false) {
    const Made with = Make(board, move, summary, search, vouched, fits);
    const Made without = Make(board, move, nullptr, search, vouched);
    const std::string name = MoveToString(move, board.m_aBoard[move.from], board.m_aBoard[move.to] != 0);
    if (with.result != without.result) return name + ": the answers differ";
    if (with.move.AsU32() != without.move.AsU32()) return name + ": the move records differ";
    if (with.result > 0 && std::memcmp(&with.child, &without.child, sizeof with.child) != 0)
        return name + ": the children differ";
    return "";
}

// The node's moves made by the counting entry of perft's last ply.
int CountMade(TChessboard& node, TMove* list, int n, const TMoveSummary* summary) {
    return node.WhiteToMove() ? CountMadeWhiteMoves(node, list, n, summary) : CountMadeBlackMoves(node, list, n, summary);
}

// Walks the tree to `depth` with the replay form, comparing every move (a
// black one in the search form as well), and the counting entries with the
// moves made one by one without the summary.
void WalkComparing(TChessboard& node, int depth, int& compared, std::string& first) {
    TMove list[248];
    const int n = GenerateMovesOfSideToMove(node, list);
    TMoveSummary summary;
    SummarizeMoves(summary, node, node.WhiteToMove());
    // The search's own summary of the mover's moves, none where its lanes stay shut.
    TMoveSummary searchSummary;
    const TMoveSummary* lanes = node.WhiteToMove() ? SummarizeWhiteLanes(searchSummary, node)
                                                   : SummarizeBlackLanes(searchSummary, node);
    TChessboard copy = node;
    copy.m_pPrev = &node;
    int oneByOne = 0;
    for (int i = 0; i < n; ++i) oneByOne += Make(copy, list[i], nullptr, false).result != 0;
    if (CountMade(node, list, n, &summary) != oneByOne && first.empty())
        first = "the counting entry differs from the moves made one by one";
    // White's entry that generates the moves itself, with the summary and without.
    if (node.WhiteToMove() && first.empty()) {
        if (CountMadeWhiteMovesOfNode(node, &summary) != oneByOne)
            first = "the generating counting entry differs from the moves made one by one";
        else if (CountMadeWhiteMovesOfNode(node, nullptr) != oneByOne)
            first = "the generating counting entry without a summary differs from the moves made one by one";
    }
    for (int i = 0; i < n; ++i) {
        const std::string difference = CompareForms(copy, list[i], &summary, false);
        ++compared;
        if (!difference.empty() && first.empty()) first = difference;
        // The search forms take the summary too: the attacker levels hand
        // White's theirs (SummarizeWhiteLanes), its fit vouched for, the
        // defender levels Black's (SummarizeBlackLanes), its fit vouched for,
        // with the legality of a legal move vouched for or not (in check as
        // well).
        if (first.empty()) {
            const bool white = node.WhiteToMove();
            const bool legal = !white && Make(copy, list[i], nullptr, true).result != 0;
            std::string searched = CompareForms(copy, list[i], &summary, true);
            if (legal && searched.empty()) searched = CompareForms(copy, list[i], &summary, true, true);
            if (lanes && searched.empty()) searched = CompareForms(copy, list[i], lanes, true, white, !white);
            if (lanes && legal && searched.empty()) searched = CompareForms(copy, list[i], lanes, true, true, true);
            if (!searched.empty()) first = "search form, " + searched;
        }
        if (depth == 1) continue;
        TChessboard& child = *NextStackRecord(node);
        child = copy;
        TMove move = list[i];
        const int made = node.WhiteToMove() ? MakeWhiteMove<false>(child, move) : MakeBlackMove<false>(child, move);
        if (made > 0) WalkComparing(child, depth - 1, compared, first);
    }
}

TEST(MoveSummary, SameChildrenAsTheFullTestsOverPublishedTrees) {
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 11);
        int compared = 0;
        std::string first;
        WalkComparing(root, 3, compared, first);
        EXPECT_EQ(first, "") << p.name;
        EXPECT_GT(compared, 1000) << p.name;
    }
}

// A castling made with the summary: the rook's check along a file, none, a
// black king on the first rank (the rook checks along it once the king has
// left e1), and a rook on a line from the black king; each as the full tests
// answer it, check state included.
TEST(MoveSummary, CastlingsAsTheFullTests) {
    struct Case {
        const char* fen;
        const char* to;
        int check; // the black king's state after the castling
    };
    const Case cases[] = {
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "g1", 5},
        {"3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", "c1", 3},
        {"2k5/8/8/8/8/8/8/R3K3 w Q - 0 1", "c1", -1},
        {"8/8/8/8/8/8/8/k3K2R w K - 0 1", "g1", 5},
        {"7k/8/8/8/8/8/8/4K2R w K - 0 1", "g1", -1},
        {"r3k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", "c1", -1},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 11);
        TMoveSummary summary;
        SummarizeMoves(summary, root, true);
        EXPECT_EQ(CompareForms(root, Mv("e1", c.to), &summary, false), "") << c.fen;
        const Made m = Make(root, Mv("e1", c.to), &summary, false);
        ASSERT_EQ(m.result, 1) << c.fen;
        EXPECT_EQ(int(m.child.m_chBlackCheck), c.check) << c.fen;
    }
}

// White king moves made with the summary, each onto a square a black man of
// another kind guards or leaves free: a rook along the rank through the king's
// own square, a bishop's diagonal open and closed, a knight's jump, pawns,
// the black king, a capture of a guarded and an unguarded man, and a
// castling onto a square a queen's file reaches and one no man reaches. The
// black king stands off every line of the white king and of the castling
// rook, so that the king's own lane makes the move, not the full one.
TEST(MoveSummary, KingMovesAsTheFullTests) {
    struct Case {
        const char* fen;
        const char* to;
        int result;
    };
    const Case cases[] = {
        {"k7/8/8/8/8/8/8/r3K3 w - - 0 1", "f1", 0},
        {"k7/8/8/8/8/8/8/r3K3 w - - 0 1", "e2", 1},
        {"k7/8/8/1b6/8/8/8/4K3 w - - 0 1", "e2", 0},
        {"k7/8/8/1b6/8/8/8/4K3 w - - 0 1", "f1", 0},
        {"k7/8/8/1b6/8/3P4/8/4K3 w - - 0 1", "e2", 1},
        {"k7/8/8/8/8/6n1/8/4K3 w - - 0 1", "f1", 0},
        {"k7/8/8/8/8/6n1/8/4K3 w - - 0 1", "d2", 1},
        {"k7/8/8/8/8/8/4p3/4K3 w - - 0 1", "e2", 1},
        {"k7/8/8/8/8/8/4p3/4K3 w - - 0 1", "d1", 0},
        {"k7/8/8/8/8/3p4/4p3/4K3 w - - 0 1", "e2", 0},
        {"k7/8/8/8/8/5p2/8/4K3 w - - 0 1", "e2", 0},
        {"8/8/8/8/8/8/2k5/4K3 w - - 0 1", "d1", 0},
        {"8/8/8/8/8/8/2k5/4K3 w - - 0 1", "f2", 1},
        {"1k6/8/6q1/8/8/8/8/4K2R w K - 0 1", "g1", 0},
        {"1k6/8/7q/8/8/8/8/4K2R w K - 0 1", "g1", 1},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 11);
        TMoveSummary summary;
        SummarizeMoves(summary, root, true);
        EXPECT_EQ(CompareForms(root, Mv("e1", c.to), &summary, false), "") << c.fen << " " << c.to;
        EXPECT_EQ(Make(root, Mv("e1", c.to), &summary, false).result, c.result) << c.fen << " " << c.to;
        TMove move = Mv("e1", c.to);
        EXPECT_EQ(CountMade(root, &move, 1, &summary), c.result) << c.fen << " " << c.to;
    }
}

// A man that is the first on a line from the other king: with a line piece
// of its side and of the line's kind right behind it, its move uncovers a
// check (or gives two); with the other side's man between, or with nothing
// behind, its move gives only its own check. A castling whose rook stands
// first on a diagonal from the black king. Each move as the full tests answer
// it, in both forms, check state included.
TEST(MoveSummary, FirstMenOfTheLinesAsTheFullTests) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        int check; // the other king's check state after the move
    };
    const Case cases[] = {
        {"4k3/8/8/8/4N3/8/8/4R1K1 w - - 0 1", "e4", "c5", SquareOf(4, 0)},
        {"4k3/8/8/8/4N3/8/8/4R1K1 w - - 0 1", "e4", "d6", 64},
        {"4k3/8/8/8/4N3/8/4p3/4R1K1 w - - 0 1", "e4", "c5", -1},
        {"4k3/8/8/8/4N3/8/4p3/4R1K1 w - - 0 1", "e4", "d6", SquareOf(3, 5)},
        {"4k3/8/8/8/4N3/8/8/6K1 w - - 0 1", "e4", "f6", SquareOf(5, 5)},
        {"7k/8/8/8/3K4/8/1B6/8 w - - 0 1", "d4", "d3", SquareOf(1, 1)},
        {"7k/8/8/8/3K4/8/1N6/8 w - - 0 1", "d4", "d3", -1},
        {"7k/8/8/8/8/2P5/1Q6/K7 w - - 0 1", "c3", "c4", SquareOf(1, 1)},
        {"7k/8/8/8/8/2P5/1R6/K7 w - - 0 1", "c3", "c4", -1},
        {"k7/8/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1", -1},
        {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1", "g1", SquareOf(5, 0)},
        {"1k6/8/8/8/4n3/8/8/R3K3 b - - 0 1", "e4", "c3", -1},
        {"4K3/8/8/8/4n3/8/8/4r1k1 b - - 0 1", "e4", "c5", SquareOf(4, 0)},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        const bool white = std::string(c.fen).find(" w ") != std::string::npos;
        SetRootFromFEN(root, c.fen, white ? 11 : 10);
        TMoveSummary summary;
        SummarizeMoves(summary, root, white);
        for (const bool search : {false, true}) {
            EXPECT_EQ(CompareForms(root, Mv(c.from, c.to), &summary, search), "") << c.fen << " " << c.to;
            const Made m = Make(root, Mv(c.from, c.to), &summary, search);
            ASSERT_EQ(m.result, 1) << c.fen << " " << c.to;
            EXPECT_EQ(int(white ? m.child.m_chBlackCheck : m.child.m_chWhiteCheck), c.check) << c.fen << " " << c.to;
        }
    }
}

// The counting entry leaves the depth mark of the children's ply as the moves
// made one by one leave it: cleared once any move is made, kept when none is;
// for either side's moves.
TEST(MoveSummary, CountingEntryLeavesTheDepthMarkAsTheMovesDo) {
    struct Case {
        const char* name;
        const char* fen;
        const char* from;
        const char* to;
        bool made;
    };
    const char* white = "4k3/4r3/8/8/8/8/4B3/1N2K3 w - - 0 1";
    const char* black = "1n2k3/4b3/8/8/8/8/4R3/4K3 b - - 0 1";
    const Case cases[] = {
        {"a man's plain move", white, "b1", "c3", true},
        {"a king's move", white, "e1", "d1", true},
        {"the pinned bishop's move", white, "e2", "d3", false},
        {"a black man's plain move", black, "b8", "c6", true},
        {"a black king's move", black, "e8", "d8", true},
        {"the pinned black bishop's move", black, "e7", "d6", false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, c.fen == white ? 11 : 10);
        TSearchData* sd = root.m_pSearchData;
        const int ply = root.m_nPlies - 1;
        sd->m_aDepthMark[ply] = 7;
        TChessboard copy = root;
        copy.m_pPrev = &root;
        const Made one = Make(copy, Mv(c.from, c.to), nullptr, false);
        EXPECT_EQ(one.result != 0, c.made) << c.name;
        const uint16_t markOneByOne = sd->m_aDepthMark[ply];
        sd->m_aDepthMark[ply] = 7;
        TMoveSummary summary;
        SummarizeMoves(summary, root, root.WhiteToMove());
        TMove move = Mv(c.from, c.to);
        EXPECT_EQ(CountMade(root, &move, 1, &summary), c.made ? 1 : 0) << c.name;
        EXPECT_EQ(sd->m_aDepthMark[ply], markOneByOne) << c.name;
        EXPECT_EQ(sd->m_aDepthMark[ply], c.made ? 0 : 7) << c.name;
    }
}

// Each case: the position summarized, the position played on (one square or
// one king field away), the move, and what the full tests answer there.
struct StaleCase {
    const char* name;
    const char* summarized;
    const char* played;
    const char* from;
    const char* to;
    int result;
    int check; // the other king's check state after a made move
};

TEST(MoveSummary, ASummaryOfAnotherPositionIsNotUsed) {
    const StaleCase cases[] = {
        // The pinning rook stands on the eighth rank (the last 16 squares).
        {"pinner on rank 8", "4k3/8/8/8/8/8/3N4/3K4 w - - 0 1", "3rk3/8/8/8/8/8/3N4/3K4 w - - 0 1", "d2", "f3", 0,
         -1},
        // ... on the fourth rank (the second 16 squares).
        {"pinner on rank 4", "4k3/8/8/8/8/8/3N4/3K4 w - - 0 1", "4k3/8/8/8/3r4/8/3N4/3K4 w - - 0 1", "d2", "f3", 0,
         -1},
        // ... on the sixth rank (the third 16 squares), pinning a black man.
        {"black pinned from rank 6", "3k4/3n4/8/8/8/8/8/4K3 b - - 0 1", "3k4/3n4/3R4/8/8/8/8/4K3 b - - 0 1", "d7",
         "f6", 0, -1},
        // A blocker on the second rank (the first 16 squares) stops a check.
        {"blocker on rank 2", "4k3/8/8/8/8/8/8/R6K w - - 0 1", "4k3/8/8/8/8/8/4P3/R6K w - - 0 1", "a1", "e1", 1,
         -1},
    };
    for (const StaleCase& c : cases) {
        TStandaloneBoard summarized, played;
        const bool white = std::string(c.summarized).find(" w ") != std::string::npos;
        SetRootFromFEN(summarized, c.summarized, white ? 11 : 10);
        SetRootFromFEN(played, c.played, white ? 11 : 10);
        TMoveSummary summary;
        SummarizeMoves(summary, summarized, white);
        EXPECT_EQ(CompareForms(played, Mv(c.from, c.to), &summary, false), "") << c.name;
        const Made m = Make(played, Mv(c.from, c.to), &summary, false);
        EXPECT_EQ(m.result, c.result) << c.name;
        TMove move = Mv(c.from, c.to);
        EXPECT_EQ(CountMade(played, &move, 1, &summary), c.result != 0 ? 1 : 0) << c.name;
        if (m.result > 0) {
            EXPECT_EQ(white ? m.child.m_chBlackCheck : m.child.m_chWhiteCheck, c.check) << c.name;
        }
    }

    // The king fields are part of the key: the same squares, the black king's
    // field one rank lower, where the knight's move checks it.
    TStandaloneBoard summarized, played;
    SetRootFromFEN(summarized, "4k3/8/8/8/8/2N5/8/4K3 w - - 0 1", 11);
    SetRootFromFEN(played, "4k3/8/8/8/8/2N5/8/4K3 w - - 0 1", 11);
    played.m_chBlackKingRank = 6; // e7
    TMoveSummary summary;
    SummarizeMoves(summary, summarized, true);
    EXPECT_EQ(CompareForms(played, Mv("c3", "d5"), &summary, false), "");
    Made m = Make(played, Mv("c3", "d5"), &summary, false);
    ASSERT_EQ(m.result, 1);
    EXPECT_EQ(m.child.m_chBlackCheck, SquareOf(3, 4)); // the knight on d5 checks e7

    // A summary of Black's moves is not used for White's: by it the knight on
    // f3 would check the white king.
    SetRootFromFEN(summarized, "4k3/8/8/8/8/8/7N/4K3 w - - 0 1", 11);
    SummarizeMoves(summary, summarized, false);
    EXPECT_EQ(CompareForms(summarized, Mv("h2", "f3"), &summary, false), "");
    m = Make(summarized, Mv("h2", "f3"), &summary, false);
    ASSERT_EQ(m.result, 1);
    EXPECT_EQ(m.child.m_chBlackCheck, -1);
}

} // namespace

// A black man's quiet move on a defender node's summary, its fit vouched
// for: the lane's plain end holds only where the node's facts allow it (no
// white minor promotion just played, no single-queen switch a ply down) and
// the copy watches neither figures nor White's material. Each case gives the
// answer, the child and the depth mark of the full tests; those of the cases
// whose end is not plain differ from a plain end's.
TEST(MoveSummary, QuietBlackMoveEndsAsTheFullTests) {
    struct EndCase {
        const char* name;
        const char* fen;
        int plies;
        const char* white[2]; // White's move played first, or none
        int promo;
        uint32_t heuristics;  // switched on at the black node
        uint16_t flags114;    // set at the black node
        const char* move[2];
        bool plainFact;       // BlackManMoveEndsPlainly at the black node
        int result;
    };
    const EndCase cases[] = {
        {"plain", "4k3/p7/8/8/8/8/8/3QK3 b - - 0 1", 8, {}, 0, 0, 0, {"a7", "a6"}, true, 1},
        {"after a knight promotion", "8/1P2k3/8/8/8/p7/8/4K3 w - - 0 1", 9, {"b7", "b8"}, PROMO_KNIGHT, 0, 0,
         {"a3", "a2"}, false, -1},
        {"after a bishop promotion", "8/1P2k3/8/8/8/p7/8/4K3 w - - 0 1", 9, {"b7", "b8"}, PROMO_BISHOP, 0, 0,
         {"a3", "a2"}, false, -1},
        {"a watched figure moves", "4k3/p7/8/8/8/8/8/3QK3 b - - 0 1", 8, {}, 0, SH_DONTLETFIGUREUNBLOCK, 0,
         {"a7", "a6"}, true, 1},
        {"thin white material", "4k3/p7/8/8/8/8/8/4K3 b - - 0 1", 8, {}, 0, 0, F114_THIN_WHITE_MATERIAL,
         {"a7", "a6"}, true, -1},
        {"single queen a ply down", "4k3/p7/8/8/8/8/8/3QK3 b - - 0 1", 12, {}, 0, 0, 0, {"a7", "a6"}, false, 1},
    };
    for (const EndCase& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, c.plies);
        root.m_nRelaxStage = 1;
        TChessboard* node = &root;
        if (c.white[0]) {
            TChessboard& child = ChildOnNextRecord(root);
            TMove w = Mv(c.white[0], c.white[1], c.promo);
            ASSERT_EQ(MakeWhiteMove<false>(child, w), 1) << c.name;
            node = &child;
        }
        node->m_nHeuristics |= c.heuristics;
        node->m_nFlags114 |= c.flags114;
        if (c.heuristics & SH_DONTLETFIGUREUNBLOCK) node->m_aFigureSquares[0] = Mv(c.move[0], c.move[1]).from;
        EXPECT_EQ(BlackManMoveEndsPlainly(*node), c.plainFact) << c.name;
        TMoveSummary summary;
        const TMoveSummary* lanes = SummarizeBlackLanes(summary, *node);
        ASSERT_NE(lanes, nullptr) << c.name;
        uint16_t* mark = &node->m_pSearchData->m_aDepthMark[node->m_nPlies - 1];
        auto make = [&](const TMoveSummary* s) {
            *mark = 7;
            TChessboard copy = *node;
            copy.m_pPrev = node;
            TMove move = Mv(c.move[0], c.move[1]);
            Made m{copy, move, 0};
            m.result = s ? MakeBlackMove<true, true>(m.child, m.move, 0, s) : MakeBlackMove<true>(m.child, m.move, 0);
            return std::make_pair(m, *mark);
        };
        const auto [with, withMark] = make(lanes);
        const auto [without, withoutMark] = make(nullptr);
        EXPECT_EQ(without.result, c.result) << c.name;
        EXPECT_EQ(with.result, without.result) << c.name;
        EXPECT_EQ(withMark, withoutMark) << c.name;
        if (with.result > 0) EXPECT_EQ(std::memcmp(&with.child, &without.child, sizeof with.child), 0) << c.name;
    }
}

} // namespace chess_movegen_make_move_summary_test
