// The order in which the per-piece generators write their records.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/movegen_reference.h"
#include "support/reference_attacks.h"

namespace chess_movegen_movegen_order_test {

namespace {

using Names = std::vector<std::string>;

Names White(const TChessboard& b, const char* square) {
    TMove list[32];
    return MoveNames(list, GenerateWhitePieceMoves(b, Sq(square), list));
}

Names Black(const TChessboard& b, const char* square) {
    TMove list[32];
    return MoveNames(list, GenerateBlackPieceMoves(b, Sq(square), list));
}

// A root board with the given pieces; White to move when `whiteToMove`.
void Root(TStandaloneBoard& b, const std::string& pieces, bool whiteToMove) {
    PlacePieces(b, pieces);
    b.m_nPlies = b.m_nRootPlies = whiteToMove ? 9 : 8;
}

TEST(MovegenOrder, QueenRookLinesThenBishopLines) {
    TStandaloneBoard b;
    Root(b, "Qd4", true);
    EXPECT_EQ(White(b, "d4"),
              (Names{"d4d5", "d4d6", "d4d7", "d4d8", "d4d3", "d4d2", "d4d1", "d4e4", "d4f4",
                     "d4g4", "d4h4", "d4c4", "d4b4", "d4a4", "d4e5", "d4f6", "d4g7", "d4h8",
                     "d4c5", "d4b6", "d4a7", "d4e3", "d4f2", "d4g1", "d4c3", "d4b2", "d4a1"}));
    // Black's queen the same way; a rook on a8 goes south first, then east.
    Root(b, "qd4 ra8", false);
    EXPECT_EQ(Black(b, "d4").size(), 27u);
    EXPECT_EQ(Black(b, "d4")[0], "d4d5");
    EXPECT_EQ(Black(b, "d4")[14], "d4e5");
    Root(b, "ra8", false);
    EXPECT_EQ(Black(b, "a8"), (Names{"a8a7", "a8a6", "a8a5", "a8a4", "a8a3", "a8a2", "a8a1", "a8b8", "a8c8",
                                     "a8d8", "a8e8", "a8f8", "a8g8", "a8h8"}));
}

TEST(MovegenOrder, SlidersStopAtPiecesAndTakeOnlyEnemies) {
    TStandaloneBoard b;
    Root(b, "Rd4 Pd6 nf4 Bb2 pc3 Na1", true);
    EXPECT_EQ(White(b, "d4"),
              (Names{"d4d5", "d4d3", "d4d2", "d4d1", "d4e4", "d4f4", "d4c4", "d4b4", "d4a4"}));
    EXPECT_EQ(White(b, "b2"), (Names{"b2c3", "b2a3", "b2c1"}));
}

TEST(MovegenOrder, KnightJumpsAndEmptyOrForeignSquares) {
    TStandaloneBoard b;
    Root(b, "Na1 nh8 Kd4", true);
    EXPECT_EQ(White(b, "a1"), (Names{"a1b3", "a1c2"}));
    EXPECT_EQ(Black(b, "h8"), (Names{"h8g6", "h8f7"}));
    EXPECT_TRUE(White(b, "h8").empty());
    EXPECT_TRUE(Black(b, "a1").empty());
    EXPECT_TRUE(Black(b, "c3").empty());
    // King steps: south, south-west, south-east, north, north-west, north-east, west, east.
    EXPECT_EQ(White(b, "d4"), (Names{"d4d3", "d4c3", "d4e3", "d4d5", "d4c5", "d4e5", "d4c4", "d4e4"}));
}

TEST(MovegenOrder, PromotionsInFourKindsLeaveByteThree) {
    TStandaloneBoard b;
    Root(b, "Pb7 ra8 Ke1 ke8", true);
    TMove list[16];
    for (TMove& m : list)
        m.score = 0x5A;
    const uint8_t n = GenerateWhitePawnMoves(b, 1, 6, list);
    EXPECT_EQ(MoveNames(list, n),
              (Names{"b7b8q", "b7b8r", "b7b8b", "b7b8n", "b7a8q", "b7a8r", "b7a8b", "b7a8n"}));
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(list[i].score, 0x5A) << i;
    Root(b, "pg2 Nh1 Ke1 ke8", false);
    EXPECT_EQ(Black(b, "g2"),
              (Names{"g2g1q", "g2g1r", "g2g1b", "g2g1n", "g2h1q", "g2h1r", "g2h1b", "g2h1n"}));
}

TEST(MovegenOrder, EnPassantNeedsTheDoubleStepAndAParent) {
    TStandaloneBoard root;
    Root(root, "Ke1 ke8 Pe5 pd7", false);
    TChessboard& after = PlayByHand(root, "d7-d5");
    EXPECT_EQ(White(after, "e5"), (Names{"e5e6", "e5d6"}));
    // The same board at a root node (no parent), even with the double step recorded.
    TStandaloneBoard bare;
    Root(bare, "Ke1 ke8 Pe5 pd5", true);
    bare.m_LastMove = MakeMove4(Sq("d7"), Sq("d5"));
    EXPECT_EQ(White(bare, "e5"), (Names{"e5e6"}));

    Root(root, "Ke1 ke8 pd4 Pe2 Pc2", true);
    EXPECT_EQ(Black(PlayByHand(root, "e2-e4"), "d4"), (Names{"d4d3", "d4e3"}));
    EXPECT_EQ(Black(PlayByHand(root, "c2-c4"), "d4"), (Names{"d4d3", "d4c3"}));
    // A single step next to the pawn gives nothing.
    Root(root, "Ke1 ke8 pd4 Pe3", true);
    EXPECT_EQ(Black(PlayByHand(root, "e3-e4"), "d4"), (Names{"d4d3"}));
}

// A pawn marked as blocked keeps its captures, its capture-promotions and its
// capture en passant; only the push is left out, in check or not.
TEST(MovegenOrder, MarkedBlackPawnOnlyTakes) {
    TStandaloneBoard b;
    Root(b, "pg2 Nh1 Ke1 ke8 pc5 Pb4 Pd4", false);
    b.m_aBoard[Sq("g2")] |= BLOCKED_PAWN_MARK;
    b.m_aBoard[Sq("c5")] |= BLOCKED_PAWN_MARK;
    EXPECT_EQ(Black(b, "g2"), (Names{"g2h1q", "g2h1r", "g2h1b", "g2h1n"}));
    EXPECT_EQ(Black(b, "c5"), (Names{"c5b4", "c5d4"}));
    TMove list[64];
    EXPECT_EQ(MoveNames(list, GenerateAllBlackMoves(b, list)).size(), Black(b, "e8").size() + 6);
    b.m_aBoard[Sq("g2")] = BP | BLOCKED_PAWN_MARK;
    b.m_aBoard[Sq("h1")] = EMPTY;
    EXPECT_EQ(Black(b, "g2"), Names{});

    TStandaloneBoard root;
    Root(root, "Ke1 ke8 pd4 Pe2", true);
    root.m_aBoard[Sq("d4")] |= BLOCKED_PAWN_MARK;
    EXPECT_EQ(Black(PlayByHand(root, "e2-e4"), "d4"), (Names{"d4e3"}));
}

TEST(MovegenOrder, CastlingAfterTheStepsWhenFullyLegal) {
    TStandaloneBoard b;
    Root(b, "Ke1 Ra1 Rh1 kh8 na3", true); // the knight attacks b1 only among the castling squares
    Names moves = White(b, "e1");
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(Names(moves.end() - 2, moves.end()), (Names{"e1g1", "e1c1"}));
    Root(b, "Ke1 Ra1 Rh1 kh8 nb2", true); // now d1 is attacked
    moves = White(b, "e1");
    EXPECT_EQ(moves.back(), "e1g1");
    EXPECT_EQ(std::count(moves.begin(), moves.end(), "e1c1"), 0);

    Root(b, "ke8 ra8 rh8 Kh1", false);
    moves = Black(b, "e8");
    EXPECT_EQ(moves.size(), 7u);
    EXPECT_EQ(Names(moves.end() - 2, moves.end()), (Names{"e8g8", "e8c8"}));
    b.m_chBlackCheck = 0; // in check: no castling whatever attacks the squares
    EXPECT_EQ(Black(b, "e8").size(), 5u);
}

TEST(MovegenOrder, NoCastlingAfterTheKingWentAndCameBack) {
    TStandaloneBoard root;
    Root(root, "Ke1 Ra1 Rh1 kh8 pa7", true);
    TChessboard& back =
        PlayByHand(PlayByHand(PlayByHand(PlayByHand(root, "e1-e2"), "a7-a6"), "e2-e1"), "a6-a5");
    for (const std::string& m : White(back, "e1"))
        EXPECT_TRUE(m != "e1g1" && m != "e1c1") << m;
    // A rook that left its corner and came back.
    TChessboard& rook =
        PlayByHand(PlayByHand(PlayByHand(PlayByHand(root, "h1-h2"), "a7-a6"), "h2-h1"), "a6-a5");
    EXPECT_EQ(White(rook, "e1").back(), "e1c1");
}

// The moves of a king, knight, bishop, rook or queen of colour `white` walked
// square by square in the generators' order (king steps S, SW, SE, N, NW, NE,
// W, E; knight jumps -17, +15, -10, +6, -15, +17, -6, +10; rays N, S, E, W,
// then NE, NW, SE, SW), without castling: the form the bit forms replaced.
Names WalkedMoves(const uint8_t* a, int square, bool white, bool capturesOnly) {
    static constexpr int kKing[8][2] = {{0, -1}, {-1, -1}, {1, -1}, {0, 1}, {-1, 1}, {1, 1}, {-1, 0}, {1, 0}};
    static constexpr int kKnight[8][2] = {{-1, -2}, {-1, 2}, {-2, -1}, {-2, 1}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};
    static constexpr int kRays[8][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    const uint8_t own = white ? WHITE : BLACK, enemy = white ? BLACK : WHITE;
    const uint8_t kind = a[square] & KIND_MASK;
    Names names;
    auto put = [&](int to) {
        TMove m{};
        m.from = uint8_t(square);
        m.to = uint8_t(to);
        names.push_back(MoveName(m));
    };
    auto steps = [&](const int (&d)[8][2]) {
        for (const auto& s : d) {
            const int f = (square & 7) + s[0], r = (square >> 3) + s[1];
            if (unsigned(f) > 7 || unsigned(r) > 7) continue;
            const uint8_t c = a[r * 8 + f];
            if (capturesOnly ? (c & enemy) != 0 : (c & own) == 0) put(r * 8 + f);
        }
    };
    auto rays = [&](int first, int last) {
        for (int k = first; k < last; ++k)
            for (int f = (square & 7) + kRays[k][0], r = (square >> 3) + kRays[k][1]; unsigned(f) < 8 && unsigned(r) < 8;
                 f += kRays[k][0], r += kRays[k][1]) {
                const uint8_t c = a[r * 8 + f];
                if (!c) {
                    if (!capturesOnly) put(r * 8 + f);
                    continue;
                }
                if (c & enemy) put(r * 8 + f);
                break;
            }
    };
    if (kind == KING) steps(kKing);
    else if (kind == KNIGHT) steps(kKnight);
    else if (kind == QUEEN) rays(0, 8);
    else if (kind == ROOK) rays(0, 4);
    else if (kind == BISHOP) rays(4, 8);
    return names;
}

// The per-piece generators, their capture twins and the whole-side lists give
// the walked moves in the walked order on random positions (kings off their
// home squares, so no castling; pawns are compared as the whole lists hold
// them, from the per-pawn routines).
TEST(MovegenOrder, PieceMovesMatchASquareBySquareWalkOnRandomPositions) {
    std::mt19937 rng(81);
    int compared = 0;
    for (int n = 0; n < 300; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 15, 1 + (n * 7) % 15);
        if (squares[4] == WK || squares[60] == BK) continue;
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        b.m_nPlies = b.m_nRootPlies = 9;
        TMove list[256];
        Names whole;
        for (int s = 0; s < 64; ++s) {
            const uint8_t c = squares[s];
            if (!IsWhitePiece(c)) continue;
            const Names piece = MoveNames(list, GenerateWhitePieceMoves(b, s, list));
            if ((c & KIND_MASK) == PAWN) {
                whole.insert(whole.end(), piece.begin(), piece.end());
                continue;
            }
            ASSERT_EQ(piece, WalkedMoves(squares, s, true, false)) << n << " " << s;
            ASSERT_EQ(MoveNames(list, GenerateCapturesOfPiece(b, s, list)), WalkedMoves(squares, s, true, true))
                << n << " " << s;
            whole.insert(whole.end(), piece.begin(), piece.end());
            ++compared;
        }
        if (b.m_chWhiteCheck < 0) {
            ASSERT_EQ(MoveNames(list, GenerateAllWhiteMoves(b, list)), whole) << n;
        }
        b.m_nPlies = 8;
        whole.clear();
        for (int s = 0; s < 64; ++s) {
            const uint8_t c = squares[s];
            if (!IsBlackPiece(c)) continue;
            const Names piece = MoveNames(list, GenerateBlackPieceMoves(b, s, list));
            if ((c & KIND_MASK) != PAWN) {
                ASSERT_EQ(piece, WalkedMoves(squares, s, false, false)) << n << " " << s;
                ++compared;
            }
            whole.insert(whole.end(), piece.begin(), piece.end());
        }
        if (b.m_chBlackCheck < 0) {
            ASSERT_EQ(MoveNames(list, GenerateAllBlackMoves(b, list)), whole) << n;
        }
    }
    EXPECT_GT(compared, 1500);
}

// A record's byte 3 belongs to the caller: the generators leave it as it was.
TEST(MovegenOrder, GeneratorsLeaveTheScoreByte) {
    TStandaloneBoard b;
    Root(b, "Qd4 Nb1 Ke2 Pa2 ke8 rh8", true);
    TMove list[64];
    for (TMove& m : list) m.score = 0xA5;
    const int n = GenerateAllWhiteMoves(b, list);
    ASSERT_GT(n, 30);
    for (int i = 0; i < n; ++i) EXPECT_EQ(list[i].score, 0xA5) << i;
}

TEST(MovegenOrder, PawnNearTheBlackKingKeepsTheLineClosed) {
    TStandaloneBoard b;
    Root(b, "Pe3 ke8 Kh1 nd4 nf4", true);
    TMove list[16];
    EXPECT_EQ(MoveNames(list, GenerateWhitePawnMovesNearKing(b, 4, 2, list)), (Names{"e3d4", "e3f4"}));
    EXPECT_EQ(MoveNames(list, GenerateWhitePawnMoves(b, 4, 2, list)), (Names{"e3e4", "e3d4", "e3f4"}));
    Root(b, "Pc6 ke8 Kh1 nb7 nd7", true);
    EXPECT_EQ(MoveNames(list, GenerateWhitePawnMovesNearKing(b, 2, 5, list)), (Names{"c6c7", "c6b7"}));
}

} // namespace

}  // namespace chess_movegen_movegen_order_test
