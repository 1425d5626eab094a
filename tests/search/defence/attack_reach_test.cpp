// Attack and reach tests of a black piece.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>

#include "chess/board/attacks.h"
#include "search/defence/attack_reach.h"
#include "support/board_builder.h"

namespace search_defence_attack_reach_test {

namespace {

TEST(DoesBlackPieceAttackWhiteFigure, LinesPassKingAndPawns) {
    EXPECT_TRUE(DoesBlackPieceAttackWhiteFigure(BoardWithPieces("Kh1 Na4 Pa2 kb5 ra1"), Sq("a1")));
    EXPECT_FALSE(DoesBlackPieceAttackWhiteFigure(BoardWithPieces("Kh1 Na4 pa2 kb5 ra1"), Sq("a1")));
    EXPECT_FALSE(DoesBlackPieceAttackWhiteFigure(BoardWithPieces("Kh1 kb5 pe4 nd3"), Sq("e4")));
    EXPECT_TRUE(DoesBlackPieceAttackWhiteFigure(BoardWithPieces("Kh1 Bf3 kb5 pe4"), Sq("e4")));
    EXPECT_FALSE(DoesBlackPieceAttackWhiteFigure(BoardWithPieces("Kh1 Pf3 kb5 pe4"), Sq("e4")));
    EXPECT_TRUE(DoesBlackPieceAttackWhiteFigure(BoardWithPieces("Kh1 Rc4 kb8 nb6"), Sq("b6")));
    // The king on the line is passed over too.
    EXPECT_TRUE(DoesBlackPieceAttackWhiteFigure(BoardWithPieces("Kc3 Ra5 kh8 qe1"), Sq("e1")));
}

TEST(DoesBlackPieceAttackWhiteNearKing, WithinTwoOfTheBlackKing) {
    EXPECT_TRUE(DoesBlackPieceAttackWhiteNearKing(BoardWithPieces("Ka1 Pg6 kg8 rd6"), Sq("d6")));
    // A white pawn far from the black king is passed; the next one near it counts.
    EXPECT_TRUE(DoesBlackPieceAttackWhiteNearKing(BoardWithPieces("Ka1 Pb4 Pf4 kg6 bd2"), Sq("d2")));
    EXPECT_FALSE(DoesBlackPieceAttackWhiteNearKing(BoardWithPieces("Ka1 Pb4 kg6 bd2"), Sq("d2")));
    EXPECT_TRUE(DoesBlackPieceAttackWhiteNearKing(BoardWithPieces("Ka1 Pf6 kg8 ne4"), Sq("e4")));
}

TEST(IsBlackPieceNearWhiteKing, ByKind) {
    struct Case {
        const char* pieces;
        const char* square;
        bool near;
    };
    const Case cases[] = {
        {"Ke1 kh8 nh4", "h4", false}, // (3, 3)
        {"Ke1 kh8 nh3", "h3", true},  // (3, 2)
        {"Ke1 kh8 na1", "a1", false}, // (4, 0)
        {"Ke1 kh8 ng2", "g2", true},
        {"Ke1 kc3 ph8", "c3", true}, // kings two apart
        {"Ke1 kc4 ph8", "c4", false},
        {"Ke4 kh8 pc6", "c6", true},  // pawn up to two ranks above, two files aside
        {"Ke4 kh8 pc3", "c3", false}, // below the king
        {"Ke4 kh8 pe7", "e7", false},
        {"Ke1 kh8 rd8", "d8", true}, // walks down the d-file to the king's neighbourhood
        {"Ke1 kh8 rd8 Nd5", "d8", false},
        {"Ke1 kh8 ra2", "a2", true}, // along the rank
        {"Ke1 kh8 ra3", "a3", false},
        {"Ke1 kh8 bh4", "h4", true}, // the diagonal passes f2
        {"Ke1 kh8 bh4 Pg3", "h4", false},
        {"Ke1 kh8 be3", "e3", true}, // on the king's file, two ranks up
        {"Ke1 kh8 be4", "e4", false},
        {"Ke1 kh8 qa5", "a5", true}, // neither rook walk applies: the bishop's diagonal
    };
    for (const Case& c : cases) {
        const TChessboard b = BoardWithPieces(c.pieces);
        EXPECT_EQ(IsBlackPieceNearWhiteKing(b, FileOf(Sq(c.square)), RankOf(Sq(c.square))), c.near)
            << c.pieces;
    }
}

// A pawn marked as blocked takes towards the king like any pawn: the pawn's
// rule, not a piece's.
TEST(IsBlackPieceNearWhiteKing, APawnMarkedAsBlockedIsAPawn) {
    for (const char* square : {"c6", "c3"}) {
        TChessboard b = BoardWithPieces((std::string("Ke4 kh8 p") + square).c_str());
        const bool plain = IsBlackPieceNearWhiteKing(b, FileOf(Sq(square)), RankOf(Sq(square)));
        b.m_aBoard[Sq(square)] |= BLOCKED_PAWN_MARK;
        EXPECT_EQ(IsBlackPieceNearWhiteKing(b, FileOf(Sq(square)), RankOf(Sq(square))), plain) << square;
    }
}

TEST(IsBlackPieceNearWhiteKing, KnightOffsets) {
    // Offsets (3, 3), (3, 2) and (4, 0) from a white king on d4.
    EXPECT_FALSE(IsBlackPieceNearWhiteKing(BoardWithPieces("Kd4 kh8 ng7"), 6, 6));
    EXPECT_TRUE(IsBlackPieceNearWhiteKing(BoardWithPieces("Kd4 kh8 ng6"), 6, 5));
    EXPECT_FALSE(IsBlackPieceNearWhiteKing(BoardWithPieces("Kd4 kh8 nh4"), 7, 3));
}

// A pawn marked as blocked still takes, so it attacks and stands near the
// white king as any pawn does.
TEST(DoesBlackPieceAttackWhiteFigure, MarkedPawnAttacksLikeAnyPawn) {
    TChessboard b = BoardWithPieces("Kh1 Bf3 kb5 pe4");
    b.m_aBoard[Sq("e4")] |= BLOCKED_PAWN_MARK;
    EXPECT_TRUE(DoesBlackPieceAttackWhiteFigure(b, Sq("e4")));
    TChessboard near = BoardWithPieces("Ka1 Pf3 kg4 pe4");
    near.m_aBoard[Sq("e4")] |= BLOCKED_PAWN_MARK;
    EXPECT_TRUE(DoesBlackPieceAttackWhiteNearKing(near, Sq("e4")));
    TChessboard reach = BoardWithPieces("Ke4 kh8 pc6");
    reach.m_aBoard[Sq("c6")] |= BLOCKED_PAWN_MARK;
    EXPECT_TRUE(IsBlackPieceNearWhiteKing(reach, 2, 5));
}

// The test on the board's own occupied squares.
bool MinorOnLines(const TChessboard& b, int square) {
    return HasUndefendedWhiteMinorOnLines(b, square, board_geometry::OccupiedSquares(b.m_aBoard));
}

TEST(HasUndefendedWhiteMinorOnLines, FirstPieceOfEachLine) {
    EXPECT_TRUE(MinorOnLines(BoardWithPieces("Kh1 kh8 Nd7"), Sq("d2")));
    EXPECT_FALSE(MinorOnLines(BoardWithPieces("Kh1 kh8 Nd7 Rd8"), Sq("d2")));
    EXPECT_FALSE(MinorOnLines(BoardWithPieces("Kh1 kh8 Nd7 pd5"), Sq("d2")));
    EXPECT_FALSE(MinorOnLines(BoardWithPieces("Kh1 kh8 Ng2 pe2"), Sq("b2")));
    EXPECT_FALSE(
        MinorOnLines(BoardWithPieces("Kh1 kh8 Bg2"), Sq("b2"))); // the king guards it
    // Each of the four lines, and a diagonal that does not count.
    EXPECT_TRUE(MinorOnLines(BoardWithPieces("Kh1 kh8 Nb4"), Sq("g4")));  // left
    EXPECT_TRUE(MinorOnLines(BoardWithPieces("Kh1 kh8 Ng4"), Sq("b4")));  // right
    EXPECT_TRUE(MinorOnLines(BoardWithPieces("Kh1 kh8 Bd1"), Sq("d6")));  // down
    EXPECT_FALSE(MinorOnLines(BoardWithPieces("Kh1 kh8 Nf6"), Sq("d4"))); // diagonal
    EXPECT_FALSE(MinorOnLines(BoardWithPieces("Kh1 kh8 Nd7"), 64));
    // Either of a pair, and a third knight that leaves White's slots incomplete.
    EXPECT_TRUE(MinorOnLines(BoardWithPieces("Kh1 kh8 Na6 Nd7"), Sq("d2")));
    EXPECT_TRUE(MinorOnLines(BoardWithPieces("Kh1 kh8 Nd7 Na6"), Sq("d2")));
    EXPECT_TRUE(MinorOnLines(BoardWithPieces("Kh1 kh8 Bg4 Bb6"), Sq("b2")));
    EXPECT_FALSE(MinorOnLines(BoardWithPieces("Kh1 kh8 Bg5 Bc6"), Sq("b2")));
    EXPECT_TRUE(MinorOnLines(BoardWithPieces("Kh1 kh8 Na1 Nb1 Nd7"), Sq("d2")));
}

// The count for the line piece on `piece`, read on the board of `pieces`.
int LineSquares(const char* pieces, const char* target, const char* piece) {
    const TChessboard b = BoardWithPieces(pieces);
    return CountLineSquaresNextToSquare(b, board_geometry::OccupiedSquares(b.m_aBoard), Sq(target), Sq(piece));
}

// The count as the squares' walk gives it: from the piece along each line
// that passes near the target, towards it, every square of the box up to
// and with the first man.
int WalkedLineSquares(const TChessboard& b, int target, int piece) {
    const int tf = target % 8, tr = target / 8, pf = piece % 8, pr = piece / 8;
    const auto sign = [](int v) { return (v > 0) - (v < 0); };
    const auto near = [&](int f, int r) { return std::abs(f - tf) <= 1 && std::abs(r - tr) <= 1; };
    std::set<int> seen;
    const auto walk = [&](int sf, int sr) {
        if (sf == 0 && sr == 0) {
            if (near(pf, pr)) seen.insert(piece);
            return;
        }
        for (int f = pf + sf, r = pr + sr; f >= 0 && f < 8 && r >= 0 && r < 8; f += sf, r += sr) {
            if (near(f, r)) seen.insert(r * 8 + f);
            if (b.m_aBoard[r * 8 + f]) break;
        }
    };
    const uint8_t code = b.m_aBoard[piece];
    const int df = tf - pf, dr = tr - pr;
    if (code & ROOK) {
        if (std::abs(df) <= 1) walk(0, sign(dr));
        if (std::abs(dr) <= 1) walk(sign(df), 0);
    }
    if (code & BISHOP) {
        if (std::abs(df - dr) <= 2) walk(df ? sign(df) : sign(dr), dr ? sign(dr) : sign(df));
        if (std::abs(df + dr) <= 2) walk(df ? sign(df) : -sign(dr), dr ? sign(dr) : -sign(df));
    }
    return int(seen.size());
}

TEST(CountLineSquaresNextToSquare, RookBishopQueen) {
    EXPECT_EQ(LineSquares("Kh8 kh6 Ra1", "c2", "a1"), 3);
    // A piece ends the walk after being counted.
    EXPECT_EQ(LineSquares("Kh8 kh6 Ra1 nc1", "c2", "a1"), 2);
    // Down the target's file: c3, c2 and c1.
    EXPECT_EQ(LineSquares("Kh8 kh6 Rc8", "c2", "c8"), 3);
    // Bishop a1 towards c3's neighbourhood: b2, c3, d4.
    EXPECT_EQ(LineSquares("Kh8 kh6 Ba1", "c3", "a1"), 3);
    // A bishop level with the target: the two walks pass it above and below (b4, b2).
    EXPECT_EQ(LineSquares("Kh8 kh6 Ba3", "c3", "a3"), 2);
    // A queen makes both kinds of walk; squares met twice count once.
    EXPECT_EQ(LineSquares("Kh8 kh6 Qa3", "c3", "a3"), 5);
    // Targets in the corners and on the edge: the box is cut by the board.
    EXPECT_EQ(LineSquares("Kh8 kh6 Ra8", "a1", "a8"), 2);
    EXPECT_EQ(LineSquares("Kc8 kc6 Ba1", "h8", "a1"), 2);
    EXPECT_EQ(LineSquares("Kc8 kc6 Ra1", "h1", "a1"), 2);
    EXPECT_EQ(LineSquares("Kc8 kc6 Ra4", "h4", "a4"), 2);
    // A rook beside the target on its rank: the file walk has no step and
    // counts the rook's own square (d1), the rank walk e1 (and f1 when e1 is empty).
    EXPECT_EQ(LineSquares("Ke1 kh8 Rd1", "e1", "d1"), 2);
    EXPECT_EQ(LineSquares("Kh2 kh8 Rd1", "e1", "d1"), 3);
    EXPECT_EQ(LineSquares("Kh2 kh8 Re2", "e1", "e2"), 2);
    // Far from every line through the target's box: nothing.
    EXPECT_EQ(LineSquares("Kh8 kh6 Ra1", "e5", "a1"), 0);
    EXPECT_EQ(LineSquares("Kh8 kh6 Bb1", "e1", "b1"), 0);
}

// The count (the bands that answer before the walk, then the rays read from
// the occupied squares) agrees with the squares' walk: every target against
// each line piece of a few crowded boards, the piece moved over every empty
// square, and on random boards.
TEST(CountLineSquaresNextToSquare, AgreesWithTheSquaresWalk) {
    int counted = 0;
    const auto compare = [&](const TChessboard& b, int piece, const std::string& what) {
        const uint64_t occupied = board_geometry::OccupiedSquares(b.m_aBoard);
        for (int target = 0; target < 64; ++target) {
            const int walked = WalkedLineSquares(b, target, piece);
            if (walked != 0)
                ASSERT_EQ(attack_reach_detail::WalkLineSquaresNextToSquare(b, occupied, target, piece), walked)
                    << what << " " << piece << " " << target;
            ASSERT_EQ(CountLineSquaresNextToSquare(b, occupied, target, piece), walked) << what << " " << piece << " " << target;
            counted += walked != 0;
        }
    };
    for (const char* pieces : {"Ke1 ke8 Rd4 Pd6 pf4 nc5", "Kg1 kb8 Bd4 Pe5 pc3 Nb2", "Kh1 ka8 Qe4 Pe6 pg4 rc4 Bb7"}) {
        const TChessboard start = BoardWithPieces(pieces);
        int from = -1;
        for (int s = 0; s < 64 && from < 0; ++s)
            if (start.m_aBoard[s] == WR || start.m_aBoard[s] == WB || start.m_aBoard[s] == WQ) from = s;
        ASSERT_GE(from, 0) << pieces;
        for (int piece = 0; piece < 64; ++piece) {
            if (piece != from && start.m_aBoard[piece]) continue;
            TChessboard b = start;
            b.m_aBoard[piece] = start.m_aBoard[from];
            if (piece != from) b.m_aBoard[from] = EMPTY;
            compare(b, piece, pieces);
        }
    }
    // Random boards: a black line piece on every square in turn, among up to
    // twenty men of any kind (the walks read only the squares).
    uint32_t state = 2024;
    const auto next = [&state] {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    };
    const uint8_t men[] = {WP, WN, WB, WR, WQ, BP, BN, BB, BR, BQ};
    const uint8_t liners[] = {BR, BB, BQ, WR, WB, WQ};
    for (int round = 0; round < 300; ++round) {
        TChessboard b = BoardWithPieces("Ka1 kh8");
        const int crowd = int(next() % 21);
        for (int k = 0; k < crowd; ++k) {
            const int s = int(next() % 64);
            if (b.m_aBoard[s] == EMPTY) b.m_aBoard[s] = men[next() % 10];
        }
        const int piece = int(next() % 64);
        if (b.m_aBoard[piece] == WK || b.m_aBoard[piece] == BK) continue;
        b.m_aBoard[piece] = liners[next() % 6];
        compare(b, piece, "random board " + std::to_string(round));
    }
    EXPECT_GT(counted, 5000);
}

TEST(DoesLastMovePinWhitePiece, ByTheScreeningPiece) {
    struct Case {
        const char* pieces;
        const char* moved;
        bool pins;
    };
    const Case cases[] = {
        {"Ke1 ka8 re8", "e8", false},     // direct check
        {"Ke1 ka8 re8 Qe4", "e8", false}, // the queen moves along the file
        {"Ke1 ka8 re8 Pe4", "e8", false}, {"Ke1 ka8 re8 Ne4", "e8", true},
        {"Ke1 ka8 re8 Be4", "e8", true},  {"Ke1 ka8 re8 Be4 Ne2", "e8", false}, // two pieces between
        {"Ke1 ka8 re8 ne4", "e8", false},                                       // a black piece between
        {"Ke1 ka8 bh4 Nf2", "h4", true},  {"Ke1 ka8 bh4 Bf2", "h4", false},
        {"Ke1 ka8 rh4 Nf2", "h4", false}, // a rook on a diagonal
        {"Ke1 ka8 rd8 Nd2", "d8", false}, // not on a line of the king
    };
    for (const Case& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        b.m_LastMove = MakeMove4(Sq("a1"), Sq(c.moved));
        EXPECT_EQ(DoesLastMovePinWhitePiece(b), c.pins) << c.pieces;
    }
}

TEST(CanBlackKnightForkSquare, SafeCheckingSquareNextToTheTarget) {
    // The knight b4 checks from c2, which also attacks a3.
    EXPECT_TRUE(CanBlackKnightForkSquare(BoardWithPieces("Ke1 Ra3 kh8 nb4"), Sq("a3")));
    // Odd sum distance from the king: false at once.
    EXPECT_FALSE(CanBlackKnightForkSquare(BoardWithPieces("Ke1 Ra2 kh8 nb4"), Sq("a2")));
    // c2 defended by a white piece.
    EXPECT_FALSE(CanBlackKnightForkSquare(BoardWithPieces("Ke1 Ra3 Qh2 kh8 nb4"), Sq("a3")));
    // A knight on the target square never counts.
    EXPECT_FALSE(CanBlackKnightForkSquare(BoardWithPieces("Ke1 Na3 kh8 nb4"), Sq("a3")));
}

} // namespace

}  // namespace search_defence_attack_reach_test
