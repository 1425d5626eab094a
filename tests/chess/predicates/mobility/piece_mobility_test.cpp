// Whether one piece can still move other than along a line, whether a square
// is safe for a black piece, and whether a white piece is hemmed in.

#include "chess/predicates/mobility/piece_mobility.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "chess/board/search_data.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "support/board_builder.h"
#include "support/movegen_reference.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/reference_attacks.h"

namespace chess_predicates_mobility_piece_mobility_test {

namespace {

struct MoveExceptCase {
    const char* pieces;
    const char* square;
    int fileStep, rankStep;
    bool expected;
};

TEST(PieceHasMoveExceptDirection, WhitePiecesByKind) {
    const MoveExceptCase cases[] = {
        // The rook cannot step onto its own men; a black man on b1 can be taken.
        {"Ke3 Ra1 Pa2 Nb1 kh8", "a1", 1, 0, false},
        {"Ke3 Ra1 Pa2 nb1 kh8", "a1", 0, 1, true},
        // A blocked pawn with nothing to take; excluding the file turns the push off.
        {"Ka1 Pe4 pe5 kh8", "e4", 1, 0, false},
        {"Ka1 Pe4 kh8", "e4", 0, 1, false},
        {"Ka1 Pe4 kh8", "e4", 0, -1, false},
        {"Ka1 Pe4 kh8", "e4", 1, 0, true},
        // A capture counts unless its own step is the excluded one.
        {"Ka1 Pe4 pe5 nf5 kh8", "e4", 1, 0, true},
        {"Ka1 Pe4 pe5 nf5 kh8", "e4", -1, -1, false},
        // The king's free neighbours are all covered (b1 and b2 by the rook on b8, a2 by the one on a8).
        {"Ka1 rb8 ra8 kh8", "a1", 0, 0, false},
        {"Ka1 rb8 kh8", "a1", 0, 0, true},
        // A pinned bishop may move along the pin line only.
        {"Ka1 Bc3 qe5 kh8", "c3", 1, -1, true},
        {"Ka1 Bc3 qe5 kh8", "c3", 1, 1, false},
        // A pinned knight cannot move; a free one can, whatever the direction.
        {"Ka1 Nb2 qd4 kh8", "b2", 1, 0, false},
        {"Ka1 Nc2 qd4 kh8", "c2", 1, 0, true},
        // Empty square and a man of the other side.
        {"Ka1 kh8", "d4", 1, 0, false},
        {"Ka1 nd4 kh8", "d4", 1, 0, false},
    };
    for (const auto& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        const int s = Sq(c.square);
        EXPECT_EQ(WhitePieceHasMoveExceptDirection(b, FileOf(s), RankOf(s), c.fileStep, c.rankStep),
                  c.expected)
            << c.pieces << " " << c.square << " (" << c.fileStep << "," << c.rankStep << ")";
    }
}

TEST(PieceHasMoveExceptDirection, BlackPiecesMirrorTheWhiteRules) {
    const MoveExceptCase cases[] = {
        {"kh8 rh1 ph2 ng1 Ka8", "h1", 1, 0, false},
        {"kh8 rh1 ph2 Ng1 Ka8", "h1", 0, 1, true},
        // Black pawns move down the board.
        {"kh8 pd5 Pd4 Ka1", "d5", 1, 0, false},
        {"kh8 pd5 Ka1", "d5", 1, 0, true},
        {"kh8 pd5 Ka1", "d5", 0, 1, false},
        {"kh8 pd5 Pd4 Nc4 Ka1", "d5", 1, 0, true},
        {"kh8 pd5 Pd4 Nc4 Ka1", "d5", 1, 1, false},
        // A black bishop pinned by a white queen on the long diagonal.
        {"kh8 bf6 Qd4 Ka1", "f6", -1, 1, true},
        {"kh8 bf6 Qd4 Ka1", "f6", 1, 1, false},
        // The king: every free neighbour is covered by White.
        {"kh8 Rg1 Ra7 Ka1", "h8", 0, 0, false},
        {"kh8 Rg1 Ka1", "h8", 0, 0, true},
        {"kh8 Ka1", "d4", 1, 0, false},
        {"kh8 Nd4 Ka1", "d4", 1, 0, false},
    };
    for (const auto& c : cases) {
        TChessboard b = BoardWithPieces(c.pieces);
        const int s = Sq(c.square);
        EXPECT_EQ(BlackPieceHasMoveExceptDirection(b, FileOf(s), RankOf(s), c.fileStep, c.rankStep),
                  c.expected)
            << c.pieces << " " << c.square << " (" << c.fileStep << "," << c.rankStep << ")";
    }
}

TEST(PieceHasMoveExceptDirection, KingTestLeavesTheBoardAsItWas) {
    TChessboard b = BoardWithPieces("Kd4 Qa1 Rb2 ra8 rh5 kh8");
    const TChessboard before = b;
    EXPECT_TRUE(WhitePieceHasMoveExceptDirection(b, 3, 3, 1, 0));
    EXPECT_EQ(0, memcmp(&before, &b, sizeof b));
}

bool HemmedIn(const char* pieces, const char* square) {
    TChessboard b = BoardWithPieces(pieces);
    return IsWhitePieceHemmedIn(b, Sq(square));
}

TEST(WhitePieceHemmedIn, BishopNextToTheBlackKingOnTheEdge) {
    // a1 is free, on the edge, next to the black king and not covered by White: the king would take there.
    EXPECT_TRUE(HemmedIn("Kh8 Bb2 Pa3 Pc1 Pc3 kb1", "b2"));
    // With a1 covered by the knight on b3 the bishop has a real square.
    EXPECT_FALSE(HemmedIn("Kh8 Bb2 Pa3 Pc1 Pc3 Nb3 kb1", "b2"));
    // Knights look at their targets; rooks at their file and rank neighbours.
    EXPECT_TRUE(HemmedIn("Kh8 Na1 Pb3 Pc2 ka8", "a1"));
    EXPECT_FALSE(HemmedIn("Kh8 Na1 Pb3 ka8", "a1"));
    EXPECT_TRUE(HemmedIn("Kh8 Ra1 Pa2 Nb1 ka8", "a1"));
    EXPECT_FALSE(HemmedIn("Kh8 Ra1 Pa2 ka8", "a1"));
}

TEST(SquareSafeForBlackPiece, PawnGuardIsListedOnce) {
    TChessboard b = BoardWithPieces("Ka1 kh8 rd8 Pc4");
    SquareList23 guards{};
    uint8_t single = 7;
    EXPECT_FALSE(IsSquareSafeForBlackPiece(b, 3, 4, 3, 7, single, guards));
    EXPECT_EQ(single, 0);
    EXPECT_FALSE(IsSquareSafeForBlackPiece(b, 3, 4, 3, 7, single, guards));
    ASSERT_EQ(guards.Count(), 1);
    EXPECT_EQ(guards[0], Sq("c4"));
    // Unattacked squares are safe and list nothing.
    EXPECT_TRUE(IsSquareSafeForBlackPiece(b, 3, 2, 3, 7, single, guards));
    EXPECT_EQ(guards.Count(), 1);
}

TEST(SquareSafeForBlackPiece, DefendersDecide) {
    SquareList23 guards{};
    uint8_t single = 0;
    // d4 attacked by the white rook alone and no black defender: unsafe, the rook listed.
    TChessboard lone = BoardWithPieces("Ka1 kh8 Rh4");
    EXPECT_FALSE(IsSquareSafeForBlackPiece(lone, 3, 3, 3, 7, single, guards));
    EXPECT_EQ(single, 1);
    EXPECT_TRUE(guards.Contains(uint8_t(Sq("h4"))));
    // The only defender is the piece that moves: unsafe, nothing listed.
    guards.Clear();
    TChessboard self = BoardWithPieces("Ka1 kh8 rd8 Rh4");
    EXPECT_FALSE(IsSquareSafeForBlackPiece(self, 3, 3, 3, 7, single, guards));
    EXPECT_EQ(guards.Count(), 0);
    // A black knight on f5 also covers d4: safe.
    TChessboard covered = BoardWithPieces("Ka1 kh8 rd8 Rh4 nf5");
    EXPECT_TRUE(IsSquareSafeForBlackPiece(covered, 3, 3, 3, 7, single, guards));
    EXPECT_EQ(guards.Count(), 0);
}

TEST(SquareSafeForBlackPiece, BatteriesAndPinnedDefendersCount) {
    SquareList23 guards{};
    uint8_t single = 7;
    // The queen behind the d3 rook is a second white attacker of d5.
    TChessboard battery = BoardWithPieces("Kh1 kh8 Rd3 Qd1 nf6");
    EXPECT_TRUE(IsSquareSafeForBlackPiece(battery, 3, 4, 3, 7, single, guards));
    EXPECT_EQ(single, 0);
    // The c7 knight is pinned on the seventh rank and cannot take on d5: the
    // rook wins the square and is listed.
    TChessboard pinned = BoardWithPieces("Kh1 ka7 nc7 Rh7 Rd3");
    EXPECT_FALSE(IsSquareSafeForBlackPiece(pinned, 3, 4, 3, 7, single, guards));
    EXPECT_EQ(single, 1);
    EXPECT_TRUE(guards.Contains(uint8_t(Sq("d3"))));
}

TEST(BlackPieceGoesOnAlongLines, BoxedRookCollectsThePawnGuards) {
    SquareList23 guards{};
    guards.Add(uint8_t(Sq("a2")));
    // Every neighbour on the rook's lines is a white pawn held by another pawn.
    TChessboard b = BoardWithPieces("Ka1 kh8 rd4 Pc4 Pe4 Pd3 Pd5 Pe2");
    EXPECT_FALSE(CanBlackPieceGoOnAlongLines(b, 3, 3, 3, 3, 0, guards));
    ASSERT_EQ(guards.Count(), 4);
    EXPECT_EQ(guards[0], Sq("a2"));
    EXPECT_EQ(guards[1], Sq("d3"));
    EXPECT_EQ(guards[2], Sq("e2"));
    EXPECT_EQ(guards[3], Sq("c4"));
}

TEST(BlackPieceGoesOnAlongLines, RookWorthTakingRestoresTheList) {
    SquareList23 guards{};
    guards.Add(uint8_t(Sq("a2")));
    // Down the file: d3 is passed over next to the origin, d2 is held by the
    // rook on d1, which is worth taking.
    TChessboard b = BoardWithPieces("Ka1 kh8 rd4 Rd1 Pc4 Pe4 Pd5 Pb3 Pf3");
    EXPECT_TRUE(CanBlackPieceGoOnAlongLines(b, 3, 3, 3, 3, 0, guards));
    ASSERT_EQ(guards.Count(), 1);
    EXPECT_EQ(guards[0], Sq("a2"));
}

} // namespace

// Can one piece move, how much room has it, and is a white piece shut in?
namespace {

// A black pawn marked as blocked has no legal push; its captures still count.
TEST(PieceMobility, BlockedPawnMovesOnlyByTaking) {
    for (const bool capture : {false, true}) {
        TStandaloneBoard b;
        PlacePieces(b, capture ? "Kh1 ka8 pe5 Nd4" : "Kh1 ka8 pe5");
        b.m_aBoard[Sq("e5")] = BP | BLOCKED_PAWN_MARK;
        EXPECT_EQ(CanBlackPawnMove(b, Sq("e5")), capture) << capture;
        EXPECT_EQ(CanBlackPieceMove(b, 4, 4), capture) << capture;
    }
}

TEST(PieceMobility, BoxedRookAndEdgePins) {
    TStandaloneBoard b;
    // The rook a8 boxed in by its own pieces cannot move, though not pinned.
    PlacePieces(b, "Kh1 ra8 pa7 nb8 kd5");
    EXPECT_FALSE(CanBlackRookMove(b, 0, 7));
    PlacePieces(b, "Kh1 qa8 pa7 pb7 nb8 kd5");
    EXPECT_FALSE(CanBlackQueenMove(b, 0, 7));
    PlacePieces(b, "Kh1 qa8 pa7 nb8 kd5");
    EXPECT_TRUE(CanBlackQueenMove(b, 0, 7)); // the diagonal step to b7
    EXPECT_FALSE(CanBlackRookMove(b, 0, 7));
    PlacePieces(b, "Kh1 ra8 pa7 kd5");
    EXPECT_TRUE(CanBlackRookMove(b, 0, 7));
    // A knight on the edge whose king is off the edge is never taken as pinned.
    PlacePieces(b, "Kh1 nh5 kf5 Ra5");
    EXPECT_TRUE(CanBlackKnightMove(b, 7, 4));
    // The same knight between its king and the rook inside the board is pinned.
    PlacePieces(b, "Kh1 ne5 kf5 Ra5");
    EXPECT_FALSE(CanBlackKnightMove(b, 4, 4));
    EXPECT_TRUE(CanBlackPieceMove(b, 5, 4));  // the king has flights
    EXPECT_FALSE(CanBlackPieceMove(b, 0, 4)); // a white rook
    EXPECT_FALSE(CanBlackPieceMove(b, 0, 0)); // an empty square
    // The white knight's twin: pinned against the white king by a black rook.
    PlacePieces(b, "Ke1 Ne4 re8 kh8");
    EXPECT_FALSE(CanWhiteKnightMove(b, 4, 3));
    PlacePieces(b, "Ke1 Ne4 kh8");
    EXPECT_TRUE(CanWhiteKnightMove(b, 4, 3));
}

TEST(PieceMobility, KnightSquaresCountTheKingOnlyWithFlagOne) {
    TStandaloneBoard b;
    // Knight a1: its jumps b3 and c2, a black pawn on b3 and the black king on c2.
    PlacePieces(b, "Kh8 na1 pb3 kc2");
    EXPECT_TRUE(AreKnightSquaresBlackOrOff(b, 0, 0, 1));
    EXPECT_FALSE(AreKnightSquaresBlackOrOff(b, 0, 0, 0));
    EXPECT_FALSE(AreKnightSquaresBlackOrOff(b, 0, 0, 2));
    PlacePieces(b, "Kh8 na1 pb3 kh1");
    EXPECT_FALSE(AreKnightSquaresBlackOrOff(b, 0, 0, 1));
}

TEST(PieceMobility, OpenNeighboursAndSafeDirections) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ra8 Nb8 kh8");
    EXPECT_EQ(CountOpenDiagonalNeighbours(b, 56), 1); // b7 only
    PlacePieces(b, "Kh1 ba8 nb7 kh8");
    EXPECT_EQ(CountOpenDiagonalNeighbours(b, 56), 0);
    PlacePieces(b, "Kh1 bd4 nc3 Pe5 kh8");
    EXPECT_EQ(CountOpenDiagonalNeighbours(b, Sq("d4")), 3); // c5, e3 empty; e5 white
    // The rook d4: a white knight to take on the right, the only other open
    // way (down) is the excluded one.
    PlacePieces(b, "Kh1 rd4 Ne4 pc4 pd5 kh8");
    EXPECT_EQ(CountBlackRookSafeDirections(b, Sq("d4"), MakeDirection(0, -1)), 1);
    EXPECT_EQ(CountBlackRookSafeDirections(b, Sq("d4"), MakeDirection(1, 0)), 1);
    PlacePieces(b, "Kh1 rd4 pe4 pc4 pd5 kh8");
    EXPECT_EQ(CountBlackRookSafeDirections(b, Sq("d4"), MakeDirection(0, -1)), 0);
    // The queen form skips the excluded direction and its reverse.
    PlacePieces(b, "Kh1 qd4 pc3 pc4 pc5 pd5 pe5 pe4 pe3 kh8");
    EXPECT_EQ(CountBlackQueenSafeDirections(b, Sq("d4"), MakeDirection(0, 1)), 0);
    EXPECT_EQ(CountBlackQueenSafeDirections(b, Sq("d4"), MakeDirection(1, 0)), 1);
    EXPECT_EQ(GetCheapestWhiteCapturerCode(b, 3, 2), 0);
    PlacePieces(b, "Kh1 Qd1 Nb2 Rh3 pd3 kh8");
    EXPECT_EQ(GetCheapestWhiteCapturerCode(b, 3, 2), WN);
}

TEST(PieceMobility, QueenWalkTakesAnUnguardedWhitePiece) {
    // Only the way right is open (up and down are excluded): e4 is empty and
    // a white rook stands on f4, which the pawn e5 guards for Black.
    struct Case {
        const char* pieces;
        int expected;
    };
    const Case cases[] = {
        {"Kh1 qd4 Rf4 pc3 pc4 pc5 pd5 pe5 pd3 pe3 kh8", 1}, // nothing guards the rook: the queen takes it
        {"Kg3 qd4 Rf4 pc3 pc4 pc5 pd5 pe5 pd3 pe3 kh8", 0}, // the king guards it
    };
    TStandaloneBoard b;
    for (const Case& c : cases) {
        PlacePieces(b, c.pieces);
        EXPECT_EQ(CountBlackQueenSafeDirections(b, Sq("d4"), MakeDirection(0, 1)), c.expected) << c.pieces;
    }
}

TEST(ShutInPieces, SquaresHeldByBlackPawns) {
    TStandaloneBoard b;
    // A white pawn blocked by a black piece with nothing to take is held.
    PlacePieces(b, "Kh1 Pc4 pc5 kh8");
    EXPECT_TRUE(IsSquareHeldByBlackPawn(b, 2, 3));
    PlacePieces(b, "Kh1 Pc4 pc5 pd5 kh8");
    EXPECT_TRUE(IsSquareHeldByBlackPawn(b, 2, 3)); // then the pawn d5 guards c4
    // On the sixth rank and above nothing is held; a black officer there is not.
    PlacePieces(b, "Kh1 pb8 kh8");
    EXPECT_FALSE(IsSquareHeldByBlackPawn(b, 2, 6));
    PlacePieces(b, "Kh1 pb5 nc4 kh8");
    EXPECT_FALSE(IsSquareHeldByBlackPawn(b, 2, 3));
    PlacePieces(b, "Kh1 pb5 kh8");
    EXPECT_TRUE(IsSquareHeldByBlackPawn(b, 2, 3));
}

TEST(ShutInPieces, QueenInTheCornerAndBishopBehindItsPawns) {
    TStandaloneBoard b;
    // Queen a1; a2, b1 and b2 hold white pawns blocked by black pawns: held.
    PlacePieces(b, "Kh8 Qa1 Pa2 Pb2 pa3 pb3 Bb1 pc2 kh1");
    b.m_nPlies = b.m_nRootPlies = 9;
    TNodeSnapshot before(b);
    EXPECT_TRUE(IsWhiteQueenShutIn(b, Sq("a1")));
    EXPECT_EQ(before.Differences(b), "");
    PlacePieces(b, "Kh8 Qa1 Pa2 Pb2 pa3 pb3 kh1");
    EXPECT_FALSE(IsWhiteQueenShutIn(b, Sq("a1"))); // b1 is open
    // A bishop on c1 behind fixed pawns b2 and d2.
    PlacePieces(b, "Kh8 Bc1 Pb2 Pd2 pb3 pd3 kh1");
    EXPECT_TRUE(IsWhiteBishopShutInByOwnPawns(b, Sq("c1")));
    PlacePieces(b, "Kh8 Bc1 Pb2 Pd2 pb3 kh1");
    EXPECT_FALSE(IsWhiteBishopShutInByOwnPawns(b, Sq("c1"))); // d2 can advance
    // A rook in the corner behind a fixed pawn and a held square.
    PlacePieces(b, "Kh8 Ra1 Pa2 pa3 Nb1 kh1");
    EXPECT_FALSE(IsWhiteRookShutInByOwnPawns(b, Sq("a1")));
}

// The room counts against square-by-square walks on random positions: the
// line moves of both colours along both kinds of line, and the free runs of
// every piece, with limits from none to all.
TEST(PieceMobility, RoomCountsAgreeWithWalks) {
    std::mt19937 rng(1207);
    auto walkLineMoves = [](const uint8_t* a, int square, bool diagonal, uint8_t own) {
        int count = 0;
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr) {
                if ((df == 0 && dr == 0) || ((df != 0 && dr != 0) != diagonal)) continue;
                for (int f = (square & 7) + df, r = (square >> 3) + dr; OnBoard(f, r); f += df, r += dr) {
                    const uint8_t code = a[r * 8 + f];
                    if (code & own) break;
                    ++count;
                    if (code) break;
                }
            }
        return count;
    };
    auto walkFreeRuns = [](const uint8_t* a, int square, int limit) {
        const uint8_t kind = a[square] & KIND_MASK;
        const int f = square & 7, r = square >> 3;
        int n = 0;
        for (int df = -2; df <= 2; ++df)
            for (int dr = -2; dr <= 2; ++dr) {
                if (kind == KNIGHT) {
                    if (std::abs(df * dr) == 2 && OnBoard(f + df, r + dr) &&
                        !IsBlackPiece(a[(r + dr) * 8 + f + df]))
                        ++n;
                    continue;
                }
                if (std::abs(df) > 1 || std::abs(dr) > 1 || (df == 0 && dr == 0)) continue;
                const bool diagonal = df != 0 && dr != 0;
                if (diagonal ? !(kind == BISHOP || kind == QUEEN) : !(kind == ROOK || kind == QUEEN))
                    continue;
                if (OnBoard(f + 2 * df, r + 2 * dr) && !a[(r + dr) * 8 + f + df] &&
                    !a[(r + 2 * dr) * 8 + f + 2 * df])
                    ++n;
            }
        return std::max(0, std::min(n, limit));
    };
    for (int n = 0; n < 300; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 15, 1 + n % 14);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        for (int s = 0; s < 64; ++s) {
            for (uint8_t own : {uint8_t(WHITE), uint8_t(BLACK)})
                for (bool diagonal : {false, true})
                    ASSERT_EQ(CountLineMovesFromSquare(b, s, diagonal, own),
                              walkLineMoves(squares, s, diagonal, own))
                        << n << " " << s;
            for (int limit : {0, 1, 2, 8})
                ASSERT_EQ(CountFreeRunsFromSquare(b, s, limit), walkFreeRuns(squares, s, limit))
                    << n << " " << s << " " << limit;
        }
    }
}

// With Black to move and not in check, a black man can move exactly when one
// of its moves other than castling is legal (played out on the board).
TEST(CanBlackPieceMove, EveryManWithALegalMoveOnRandomPositions) {
    std::mt19937 rng(4242);
    int mobile = 0, stuck = 0;
    for (int n = 0; n < 6000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 2 + n % 7, 3 + n % 8);
        int whiteKing = 0, blackKing = 0;
        for (int s = 0; s < 64; ++s) {
            if (squares[s] == WK) whiteKing = s;
            if (squares[s] == BK) blackKing = s;
        }
        if (!NaiveAttackers(squares, blackKing, true, true).empty()) continue;
        if (!NaiveAttackers(squares, whiteKing, false, true).empty()) continue;
        TStandaloneBoard root;
        PlaceSquares(root, squares);
        root.m_nPlies = root.m_nRootPlies = 8;
        const std::vector<TMove> moves = PseudoLegalMoves(root);
        for (int s = 0; s < 64; ++s) {
            if (!IsBlackPiece(squares[s])) continue;
            bool expected = false;
            for (const TMove& m : moves) {
                const bool castling = squares[s] == BK && std::abs((m.to & 7) - (m.from & 7)) == 2;
                if (m.from == s && !castling && ReferenceIsLegal(root, m)) expected = true;
            }
            EXPECT_EQ(CanBlackPieceMove(root, s & 7, s >> 3), expected) << n << " square " << s;
            (expected ? mobile : stuck) += 1;
        }
    }
    EXPECT_GT(mobile, 5000);
    EXPECT_GT(stuck, 500);
}

TEST(IsBlackMovePossible, ByKindWithCastlingAndThePinTest) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
        int possible;
    } cases[] = {
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", "e8", "g8", 1},  // castling short
        {"r3k2r/8/8/8/8/8/8/4KR2 b kq - 0 1", "e8", "g8", 0}, // over f8, which White holds
        {"4k3/4n3/8/8/8/8/8/4RK2 b - - 0 1", "e7", "c6", 0},  // the knight is pinned
        {"4k3/4r3/8/8/8/8/8/4RK2 b - - 0 1", "e7", "e3", 1},  // the rook moves along the pin
        {"4k3/8/8/2p5/2P5/8/8/4K3 b - - 0 1", "c5", "c4", 0}, // a blocked pawn
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", "d4", "d5", 0},     // no man on the square
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        EXPECT_EQ(IsBlackMovePossible(b, Sq(c.from), Sq(c.to), 0), c.possible);
    }
}

} // namespace

} // namespace chess_predicates_mobility_piece_mobility_test
