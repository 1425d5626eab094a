// The evasion generators, the blocker lists they use, and the iteration over
// White's moves.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "chess/board/finders.h"
#include "chess/board/setup.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/queries/reach_finders.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/movegen_reference.h"
#include "support/reference_attacks.h"

namespace chess_movegen_evasions_test {

namespace {

using Names = std::vector<std::string>;

Names WhiteEvasions(const TChessboard& b) {
    TMove list[64];
    return MoveNames(list, GenerateWhiteEvasions(b, list));
}

TEST(Evasions, KingStepsThenCapturesThenInterpositions) {
    TStandaloneBoard b;
    SetUpFen(b, "k3r3/8/8/1B6/8/8/8/4K3 w - - 0 1");
    ASSERT_EQ(b.m_chWhiteCheck, 60);
    EXPECT_EQ(WhiteEvasions(b), (Names{"e1e2", "e1d2", "e1f2", "e1d1", "e1f1", "b5e8", "b5e2"}));
    // A pawn taking a checker on the eighth rank promotes in four kinds.
    SetUpFen(b, "7r/6P1/8/8/8/8/8/k6K w - - 0 1");
    EXPECT_EQ(WhiteEvasions(b), (Names{"h1h2", "h1g2", "h1g1", "g7h8q", "g7h8r", "g7h8b", "g7h8n"}));
    // Interpositions walk from the king towards the checker; a pawn double step counts.
    SetUpFen(b, "k7/8/8/b7/8/8/1PP5/4K3 w - - 0 1");
    EXPECT_EQ(WhiteEvasions(b), (Names{"e1e2", "e1d2", "e1f2", "e1d1", "e1f1", "c2c3", "b2b4"}));
    // A pawn takes a checker diagonally in front.
    SetUpFen(b, "k7/8/8/8/8/4b3/5P2/2K5 w - - 0 1");
    EXPECT_EQ(WhiteEvasions(b), (Names{"c1c2", "c1b2", "c1d2", "c1b1", "c1d1", "f2e3"}));
}

TEST(Evasions, DoubleCheckGivesKingStepsOnly) {
    TStandaloneBoard b;
    // Rook e8 and bishop b4 both check; the knight on c6 could take b4, the queen e8.
    SetUpFen(b, "k3r3/8/2N5/7Q/1b6/8/8/4K3 w - - 0 1");
    ASSERT_EQ(b.m_chWhiteCheck, 64);
    EXPECT_EQ(WhiteEvasions(b), (Names{"e1e2", "e1d2", "e1f2", "e1d1", "e1f1"}));
    SetUpFen(b, "R6k/5Npp/1n6/8/8/8/8/K7 b - - 0 1");
    TMove list[64];
    EXPECT_EQ(MoveNames(list, GenerateBlackEvasions(b, list)), (Names{"h8g8"}));
}

TEST(Evasions, BlackTwinCapturesInterposesAndPromotes) {
    TStandaloneBoard b;
    // Black king e8 checked by a rook on e1; the pawn on d2 takes it with promotion,
    // the knight on c3 and the bishop on h5 can interpose.
    SetUpFen(b, "4k3/8/8/7b/8/2n5/3p4/K3R3 b - - 0 1");
    TMove list[64];
    EXPECT_EQ(MoveNames(list, GenerateBlackEvasions(b, list)),
              (Names{"e8e7", "e8d7", "e8f7", "e8d8", "e8f8", "d2e1q", "d2e1r", "d2e1b", "d2e1n", "c3e4",
                     "c3e2", "h5e2"}));
}

TEST(Evasions, EnPassantOfTheCheckingPawnAlsoAtARoot) {
    TStandaloneBoard root;
    SetUpFen(root, "4k3/3p4/8/2P5/4K3/8/8/8 b - - 0 1");
    TChessboard& after = PlayByHand(root, "d7-d5");
    ASSERT_EQ(after.m_chWhiteCheck, 35);
    EXPECT_EQ(WhiteEvasions(after).back(), "c5d6");
    // A root node whose last move records the double step gets the capture too.
    TStandaloneBoard bare;
    SetUpFen(bare, "4k3/8/8/2Pp4/4K3/8/8/8 w - - 0 1");
    bare.m_LastMove = MakeMove4(51, 35);
    EXPECT_EQ(WhiteEvasions(bare).back(), "c5d6");
    // Black: e2-e4 checks the king on f5; the pawn on d4 takes en passant.
    SetUpFen(root, "8/8/8/5k2/3p4/8/4P3/K7 w - - 0 1");
    TChessboard& black = PlayByHand(root, "e2-e4");
    TMove list[64];
    Names moves = MoveNames(list, GenerateBlackEvasions(black, list));
    EXPECT_EQ(moves.back(), "d4e3");
}

// A black pawn marked as blocked may not push, but it takes the checker, with
// the four promotions on the first rank, and takes a checking pawn en passant.
TEST(Evasions, BlockedBlackPawnTakesAndPromotes) {
    TStandaloneBoard b;
    SetUpFen(b, "4k3/8/8/7b/8/2n5/3p4/K3R3 b - - 0 1");
    b.m_aBoard[Sq("d2")] = BP | BLOCKED_PAWN_MARK;
    TMove list[64];
    EXPECT_EQ(MoveNames(list, GenerateBlackEvasions(b, list)),
              (Names{"e8e7", "e8d7", "e8f7", "e8d8", "e8f8", "d2e1q", "d2e1r", "d2e1b", "d2e1n", "c3e4",
                     "c3e2", "h5e2"}));
    TStandaloneBoard root;
    SetUpFen(root, "8/8/8/5k2/3p4/8/4P3/K7 w - - 0 1");
    root.m_aBoard[Sq("d4")] = BP | BLOCKED_PAWN_MARK;
    TChessboard& black = PlayByHand(root, "e2-e4");
    EXPECT_EQ(MoveNames(list, GenerateBlackEvasions(black, list)).back(), "d4e3");
}

TEST(Evasions, IterationOverWhitePieces) {
    TStandaloneBoard b;
    SetUpFen(b, "4k3/8/8/8/8/8/P7/R3K3 w - - 0 1");
    TMove list[64];
    uint8_t count = 0, position = 0;
    std::vector<int> pieces;
    while (GetWhiteMovesOrEvasions(b, list, count, position))
        pieces.push_back(position - 1);
    EXPECT_EQ(pieces, (std::vector<int>{0, 4, 8})); // a1, e1, a2 in square order
    position = 64;
    count = 7;
    EXPECT_FALSE(GetWhiteMovesOrEvasions(b, list, count, position));
    EXPECT_EQ(count, 7);
    // In check: the evasions are added to the count in one call that returns false.
    SetUpFen(b, "k3r3/8/8/1B6/8/8/8/4K3 w - - 0 1");
    count = 3;
    position = 0;
    EXPECT_FALSE(GetWhiteMovesOrEvasions(b, list, count, position));
    EXPECT_EQ(count, 10);
    EXPECT_EQ(position, 0);
}

// Every blocker listed can step onto the square by a generated non-capturing
// move, and every such piece is listed.
// The iteration reads the white men from the board at once: it must visit
// them as the square-by-square scan does, each with its generator's list.
TEST(Evasions, IterationVisitsTheWhiteMenInSquareOrderOnRandomPositions) {
    std::mt19937 rng(20261222);
    for (int n = 0; n < 300; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 15, 1 + n % 10);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        b.m_chWhiteCheck = -1;
        std::vector<std::pair<int, int>> expected, visited; // (square, moves)
        TMove list[256];
        for (int s = 0; s < 64; ++s)
            if (IsWhitePiece(b.m_aBoard[s]))
                if (const int count = GenerateWhitePieceMoves(b, s, list)) expected.push_back({s, count});
        uint8_t count = 0, position = 0;
        while (GetWhiteMovesOrEvasions(b, list, count, position)) visited.push_back({position - 1, count});
        ASSERT_EQ(visited, expected) << n;
    }
}

TEST(Evasions, BlockerListsMatchTheGenerators) {
    std::mt19937 rng(5);
    for (int n = 0; n < 400; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 12, 12);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (n % 2) b.m_bSlotsComplete = 0;
        b.m_chWhiteCheck = b.m_chBlackCheck = -1;
        TMove list[256];
        for (int white = 0; white < 2; ++white) {
            std::set<std::pair<int, int>> expected; // (to, from)
            for (int s = 0; s < 64; ++s) {
                if (b.m_aBoard[s] == (white ? WK : BK)) continue;
                int count = white ? GenerateWhitePieceMoves(b, s, list) : GenerateBlackPieceMoves(b, s, list);
                const bool pawn = (b.m_aBoard[s] & KIND_MASK) == PAWN;
                for (int i = 0; i < count; ++i) {
                    const TMove& m = list[i];
                    // Onto an empty square, a pawn by a push only (not en passant).
                    if (b.m_aBoard[m.to] == 0 && (!pawn || FileOf(m.from) == FileOf(m.to)))
                        expected.insert({m.to, m.from});
                }
            }
            std::set<std::pair<int, int>> listed;
            for (int to = 0; to < 64; ++to) {
                if (b.m_aBoard[to]) continue;
                TSquarePair pairs[16];
                uint8_t* bytes = reinterpret_cast<uint8_t*>(pairs);
                int count = white ? FindWhitePiecesThatCanMoveTo(b, to & 7, to >> 3, bytes)
                                  : FindBlackPiecesThatCanMoveTo(b, to & 7, to >> 3, bytes);
                for (int i = 0; i < count; ++i)
                    listed.insert({to, pairs[i].rank * 8 + pairs[i].file});
            }
            EXPECT_EQ(listed, expected) << "white " << white << " position " << n;
        }
    }
}

// A side in a single check from afar: the interpositions of its evasion
// list are those its blocker finder lists on each square from the king
// towards the checker, in that order, the slots complete or not (White's
// list asks the finder only where some white man may reach).
TEST(Evasions, InterpositionsAreTheBlockerFinderListsOnRandomPositions) {
    std::mt19937 rng(20261231);
    int checks[2] = {0, 0}, interpositions[2] = {0, 0}, emptySquares[2] = {0, 0};
    for (int n = 0; n < 12000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 3 + n % 13, 2 + n % 11);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (!UpdateCheckStates(b)) continue;
        if (n % 3 == 0) b.m_bSlotsComplete = 0;
        for (int white = 0; white < 2; ++white) {
            const int check = white ? b.m_chWhiteCheck : b.m_chBlackCheck;
            const int king = white ? b.WhiteKingSquare() : b.BlackKingSquare();
            if (check < 0 || check >= 64 || KingDistance(check, king) < 2) continue;
            const int df = FileOf(check) - FileOf(king), dr = RankOf(check) - RankOf(king);
            if (df != 0 && dr != 0 && df != dr && df != -dr) continue; // a knight's check
            ++checks[white];
            const int by = ((dr > 0) - (dr < 0)) * 8 + ((df > 0) - (df < 0));
            Names expected;
            for (int s = king + by; s != check; s += by) {
                TSquarePair pairs[16];
                uint8_t* bytes = reinterpret_cast<uint8_t*>(pairs);
                const int count = white ? FindWhitePiecesThatCanMoveTo(b, s & 7, s >> 3, bytes)
                                        : FindBlackPiecesThatCanMoveTo(b, s & 7, s >> 3, bytes);
                emptySquares[white] += count == 0;
                for (int i = 0; i < count; ++i) {
                    const int from = pairs[i].rank * 8 + pairs[i].file;
                    const std::string name = SquareName(from) + SquareName(s);
                    const bool promotes = white ? RankOf(s) == 7 && b.m_aBoard[from] == WP
                                                : RankOf(s) == 0 && IsBlackPawnCode(b.m_aBoard[from]);
                    if (!promotes) {
                        expected.push_back(name);
                        continue;
                    }
                    for (const char* kind : {"q", "r", "b", "n"}) expected.push_back(name + kind);
                }
            }
            TMove list[256];
            const int count = white ? GenerateWhiteEvasions(b, list) : GenerateBlackEvasions(b, list);
            Names listed;
            for (int i = 0; i < count; ++i) {
                const TMove& m = list[i];
                if (m.from == king || m.to == check) continue;
                listed.push_back(MoveName(m));
            }
            interpositions[white] += int(expected.size());
            ASSERT_EQ(listed, expected) << "position " << n << " white " << white;
        }
    }
    for (int white = 0; white < 2; ++white) {
        EXPECT_GT(checks[white], 300) << white;
        EXPECT_GT(interpositions[white], 150) << white;
        EXPECT_GT(emptySquares[white], 300) << white;
    }
}

} // namespace

}  // namespace chess_movegen_evasions_test
