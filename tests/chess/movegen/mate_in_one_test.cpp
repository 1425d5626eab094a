// Mate in one against playing every move, on hand-made positions, the
// published one-movers and the nodes of the perft trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mates/mating_checks.h"
#include "support/board_builder.h"
#include "support/mate_checks.h"
#include "support/movegen_reference.h"
#include "support/node_checks.h"
#include "support/perft_positions.h"
#include "support/reference_attacks.h"
#include "support/shared_data.h"

namespace chess_movegen_mate_in_one_test {

namespace {

struct Case {
    const char* name;
    const char* fen;
    int expected;
};

// Each position judged by the test and by playing every move, both against the expected answer.
template <size_t N> void ExpectJudgedAsEveryMoveJudges(const Case (&cases)[N]) {
    for (const Case& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 9);
        EXPECT_EQ(IsMateInOne(root), c.expected) << c.name;
        EXPECT_EQ(MateByEveryMove(root), c.expected == 1) << c.name;
    }
}

TEST(MateInOne, HandMadePositions) {
    const Case cases[] = {
        {"knight promotion only", "6nb/5Ppk/6pp/8/8/8/8/K7 w - - 0 1", 1},
        {"castling", "8/8/8/8/4ppp1/4pkp1/8/2N1K2R w K - 0 1", 1},
        {"queen takes the one blocker", "Q2b3k/6pp/8/8/8/8/8/K7 w - - 0 1", 1},
        {"king uncovers the rook", "R3K2k/6pp/8/8/8/8/8/8 w - - 0 1", 1},
        {"pinned rook", "7k/6pp/8/8/8/8/8/K3R2r w - - 0 1", 0},
        {"pinned queen", "6k1/5ppp/8/8/b7/8/2Q5/3K4 w - - 0 1", 0},
        {"evasion that mates", "Rr5k/6pp/8/8/8/8/8/1K6 w - - 0 1", 1},
        // The guard read stops early: no open square, or every one guarded twice before the line men.
        {"smothered king", "6rk/6pp/8/6N1/8/8/8/K7 w - - 0 1", 1},
        {"flight guarded by two knights", "7k/4N1pp/5N2/8/8/8/8/R6K w - - 0 1", 1},
        {"flight guarded by two knights, a bishop blocks on g8", "7k/4N1pp/5N2/8/8/8/b7/R6K w - - 0 1", 0},
        // The pawn's step onto d4 checks the walled-in king; only its double step gets there.
        {"a pawn's double step", "8/8/3ppp2/3pkp2/4bb2/2P5/3P4/K7 w - - 0 1", 1},
        {"a pawn takes the checker with check", "6bk/6np/5P2/5K2/8/8/1B6/8 w - - 0 1", 1},
    };
    ExpectJudgedAsEveryMoveJudges(cases);
}

// Mates whose last flight is covered only once the move is made: through the
// lifted king, by a line opened through the square the mover left (onto a
// flight or onto the mover's new square), by the promoted piece, by the other
// rook while one rook mates, by an uncovered line past the king; and a check
// that leaves a flight free. Each is checked against playing every move.
TEST(MateInOne, FlightsCoveredAfterTheMove) {
    const Case cases[] = {
        {"rook covers the far corner through the king", "6k1/5ppp/8/8/8/8/8/4R1K1 w - - 0 1", 1},
        {"knight check opens the rook's rank to two flights", "7k/R3N3/8/8/2B5/8/8/K7 w - - 0 1", 1},
        {"pawn check protected through the square it left", "7k/8/5NP1/8/8/8/8/K5R1 w - - 0 1", 1},
        {"rook check opens the bishop's diagonal", "7k/7p/8/8/3R4/8/8/B6K w - - 0 1", 1},
        {"bishop uncovers the rook along the back rank", "R2B3k/6pp/8/8/8/8/8/K7 w - - 0 1", 1},
        {"the new rook covers what the pawn would not", "7k/1P4pp/8/8/8/8/8/K7 w - - 0 1", 1},
        {"knight check leaves the far flight free", "7k/4N3/8/8/2B5/8/8/K7 w - - 0 1", 0},
        {"the other rook keeps its rank while one mates", "7k/1R6/8/8/8/8/8/R5K1 w - - 0 1", 1},
        {"the uncovered rank reaches past the king", "R2N2k1/5ppp/8/8/8/8/8/K7 w - - 0 1", 1},
    };
    ExpectJudgedAsEveryMoveJudges(cases);
}

// Checks whose square a black man attacks: a mate when that man is pinned
// (also by a line the mover opens as it leaves), when the check is double,
// or when the man cannot take there after all (a pawn takes forward only, a
// line is blocked); no mate when the man may take. Each is checked against
// playing every move.
TEST(MateInOne, ChecksThatABlackManAttacks) {
    const Case cases[] = {
        {"the knight that could take is pinned", "7k/6np/8/8/8/8/8/B3R2K w - - 0 1", 1},
        {"the rook leaving the diagonal pins the knight", "7k/6np/8/4R3/8/8/8/B6K w - - 0 1", 1},
        {"a double check is not met by taking", "7k/5n1p/8/8/3R4/8/8/B6K w - - 0 1", 1},
        {"the pawn behind the queen takes forward only", "7k/8/4Np2/8/8/8/8/K5Q1 w - - 0 1", 1},
        {"the black rook's line is blocked", "r1N4k/6pp/8/8/8/8/8/3R3K w - - 0 1", 1},
        {"the knight that could take the pawn is pinned", "1R2n2k/5K1p/2b3P1/8/8/8/8/8 w - - 0 1", 1},
        {"the free knight takes the rook", "7k/6pp/5n2/8/8/8/8/K3R3 w - - 0 1", 0},
    };
    ExpectJudgedAsEveryMoveJudges(cases);
}

// Line checks that a black man might answer by stepping between: a mate
// when that man is pinned, when it is the man taken, when its path stays
// closed after the move (a pawn's double step through an occupied square) or
// when the check is double; no mate when it may step there (also through the
// square the checker left, or by a pawn's double step or promotion). Each is
// checked against playing every move.
TEST(MateInOne, ChecksThatABlackManMayBlock) {
    const Case cases[] = {
        {"the knight that could block is pinned", "7k/6np/8/8/8/8/1B6/R2K4 w - - 0 1", 1},
        {"the rook taken on the check square blocks nothing", "3r3k/6pp/8/8/8/8/8/K2R4 w - - 0 1", 1},
        {"the pawn's double step is stopped by a white pawn", "5N2/4p3/4P2p/7k/6pp/8/R7/2K5 w - - 0 1", 1},
        {"the discovered double check is not met by blocking", "R2B3k/7p/8/8/8/8/K7/6r1 w - - 0 1", 1},
        {"the queen takes the one man between, the knight that could block is pinned",
         "Q2b3k/6np/8/8/8/8/1B6/K7 w - - 0 1", 1},
        {"the queen takes the one man between, the knight blocks", "Q2b3k/6np/8/8/8/8/8/K7 w - - 0 1", 0},
        {"the rook blocks through the square the bishop left", "6bk/7p/8/8/8/4B3/K7/4r3 w - - 0 1", 0},
        {"the pawn blocks by its double step", "5N2/4p3/7p/7k/6pp/8/R7/2K5 w - - 0 1", 0},
        {"the pawn blocks by promoting", "8/8/8/R7/8/6K1/4p3/7k w - - 0 1", 0},
    };
    ExpectJudgedAsEveryMoveJudges(cases);
}

// Below every published problem (White's move and Black's reply) the mate
// test agrees with playing every move.
TEST(MateInOne, AgreesWithEveryMoveBelowThePublishedProblems) {
    auto problems = ReadPublishedDirectmates();
    ASSERT_FALSE(problems.empty());
    MateWalkStats total;
    for (const auto& p : problems) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 2 * p.moves + 1);
        MateWalkStats s;
        CompareMateInOneOverTree(root, 2, s);
        EXPECT_EQ(s.failures, 0) << p.id << " after " << s.first;
        total.asked += s.asked;
        total.mates += s.mates;
    }
    EXPECT_GT(total.mates, 1000);
}

TEST(MateInOne, EnPassantUncoversTheDiagonal) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "kb6/p2p4/4p3/4P3/8/5B2/7K/8 b - - 0 1", 10);
    MadeMove block = PlayBlack(root, Mv("d7", "d5"));
    ASSERT_EQ(block.result, 1);
    EXPECT_EQ(IsMateInOne(*block.node), 1);
    EXPECT_TRUE(MateByEveryMove(*block.node));
}

TEST(MateInOne, NoCastlingOnceTheKingHasMoved) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/8/8/4ppp1/4pkp1/8/2N1K2R w K - 0 1", 9);
    MadeMove a = PlayWhite(root, Mv("e1", "d1"));
    MadeMove b = PlayBlack(*a.node, Mv("f3", "g2"));
    MadeMove c = PlayWhite(*b.node, Mv("d1", "e1"));
    MadeMove d = PlayBlack(*c.node, Mv("g2", "f3"));
    ASSERT_EQ(a.result + b.result + c.result + d.result, 4);
    EXPECT_EQ(IsMateInOne(*d.node), 0);
    EXPECT_FALSE(MateByEveryMove(*d.node));
}

TEST(MateInOne, PreTestDeclinesWithoutTryingMoves) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "8/8/8/3k4/8/2P5/3P4/K7 w - - 0 1", 9);
    TChessboard* child = NextStackRecord(root);
    std::memset(static_cast<void*>(child), 0xA5, sizeof *child);
    EXPECT_EQ(IsMateInOne(root), 0);
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(child);
    bool untouched = true;
    for (size_t i = 0; i < sizeof *child; ++i)
        untouched &= bytes[i] == 0xA5;
    EXPECT_TRUE(untouched);
    child->m_pSearchData = root.m_pSearchData;
}

TEST(MateInOne, BlackKingZone) {
    struct ZoneCase {
        const char* fen;
        int count, pair, three; // -1: not written
    } cases[] = {
        {"8/8/8/3k4/8/8/8/K1R1B3 w - - 0 1", 5, -1, -1},    // the rook takes the c-file, the bishop nothing
        {"8/8/8/3k4/8/8/8/K1R1R3 w - - 0 1", 2, 0, -1},     // d4 and d6 left
        {"8/8/2pp4/2pkp3/3pp3/8/8/K7 w - - 0 1", 2, 1, -1}, // c4 and e6, opposite corners
        {"8/8/8/2pkp3/2ppp3/8/8/K7 w - - 0 1", 3, -1, 1},   // the whole rank above
        {"8/8/4p3/2pk4/2ppp3/8/8/K7 w - - 0 1", 3, -1, 0},  // c6, d6 and e5
        {"8/8/8/3k4/8/3P4/8/K3N3 w - - 0 1", 6, -1, -1},    // the pawn takes c4 and e4, the knight nothing
    };
    for (const ZoneCase& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 9);
        uint8_t pair = 9, three = 9;
        EXPECT_EQ(AnalyseBlackKingZone(root, pair, three), c.count) << c.fen;
        EXPECT_EQ(pair, c.pair < 0 ? 9 : c.pair) << c.fen;
        EXPECT_EQ(three, c.three < 0 ? 9 : c.three) << c.fen;
    }
}

// The zone analysis against a plain count on random positions with complete
// slots: each of the king's squares that holds no black man and that no
// white man but the queen reaches (lines blocked by any man, the king too).
TEST(MateInOne, BlackKingZoneAgreesWithAPlainCount) {
    std::mt19937 rng(1618);
    int asked = 0, pairs = 0, threes = 0;
    for (int n = 0; n < 40000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 2 + n % 9, 2 + n % 7);
        TStandaloneBoard root;
        PlaceSquares(root, squares);
        const int king = root.BlackKingSquare(), kf = king & 7, kr = king >> 3;
        if (kf < 1 || kf > 6 || kr < 1 || kr > 6 || !root.m_bSlotsComplete) continue;
        if (!NaiveAttackers(squares, king, true, true).empty()) continue;
        int cells[9], count = 0;
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr) {
                const int t = king + dr * 8 + df;
                if (t == king || (squares[t] & 0x80)) continue;
                bool reached = false;
                for (int from : NaiveAttackers(squares, t, true, true))
                    reached |= squares[from] != WQ;
                if (!reached) cells[count++] = (df + 1) * 3 + dr + 1;
            }
        uint8_t pair = 9, three = 9;
        ASSERT_EQ(AnalyseBlackKingZone(root, pair, three), count) << n;
        ++asked;
        const auto offset = [](int cell, int axis) { return axis ? cell % 3 - 1 : cell / 3 - 1; };
        if (count == 2) {
            ++pairs;
            const bool diagonal = std::abs(offset(cells[0], 0) - offset(cells[1], 0)) ==
                                  std::abs(offset(cells[0], 1) - offset(cells[1], 1));
            EXPECT_EQ(pair, diagonal ? 1 : 0) << n;
        } else {
            EXPECT_EQ(pair, 9) << n;
        }
        if (count == 3) {
            ++threes;
            const int rank = offset(cells[0], 1);
            const bool inRank = rank != 0 && offset(cells[1], 1) == rank && offset(cells[2], 1) == rank;
            EXPECT_EQ(three, inRank ? 1 : 0) << n;
        } else {
            EXPECT_EQ(three, 9) << n;
        }
    }
    EXPECT_GT(asked, 10000);
    EXPECT_GT(pairs, 100);
    EXPECT_GT(threes, 300);
}

TEST(MateInOne, PublishedOneMovers) {
    auto problems = ReadPublishedDirectmates();
    ASSERT_FALSE(problems.empty());
    int oneMovers = 0;
    for (const auto& p : problems) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 2 * p.moves + 1);
        // A longer problem has no mate in one when its shortest mate is longer.
        EXPECT_EQ(IsMateInOne(root) != 0, MateByEveryMove(root)) << p.id;
        if (p.moves == 1) {
            ++oneMovers;
            EXPECT_EQ(IsMateInOne(root), 1) << p.id;
        }
    }
    EXPECT_GT(oneMovers, 0);
}

TEST(MateInOne, AgreesWithEveryMoveOnThePerftTrees) {
    MateWalkStats total;
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 7);
        MateWalkStats s;
        CompareMateInOneOverTree(root, 2, s);
        EXPECT_EQ(s.failures, 0) << p.name << " after " << s.first;
        total.asked += s.asked;
        total.mates += s.mates;
    }
    EXPECT_GT(total.mates, 0);
}

namespace {

// Moves the black king to a random edge square, where mates are common;
// false when that square is taken or the white king stands next to it.
bool PutBlackKingOnEdge(std::mt19937& rng, uint8_t* squares) {
    const int edge = int(rng() % 28), file = edge < 8 ? edge : edge < 16 ? edge - 8 : edge < 22 ? 0 : 7;
    const int rank = edge < 8 ? 7 : edge < 16 ? 0 : 1 + (edge - 16) % 6;
    const int to = rank * 8 + file;
    if (squares[to]) return false;
    for (int s = 0; s < 64; ++s)
        if (squares[s] == BK) squares[s] = 0;
    squares[to] = BK;
    bool apart = true;
    for (int s = 0; s < 64; ++s)
        if (squares[s] == WK) apart = std::abs((s & 7) - file) > 1 || std::abs((s >> 3) - rank) > 1;
    return apart;
}

// Whether the given king is attacked by the given side; a board without
// that king counts as attacked, so that it is skipped.
bool KingAttacked(const uint8_t* squares, uint8_t king, bool byWhite) {
    for (int s = 0; s < 64; ++s)
        if (squares[s] == king) return !NaiveAttackers(squares, s, byWhite, true).empty();
    return true;
}

} // namespace

// Random positions (neither king attacked, White to move), the black king
// moved to a free edge square so that mates are common: the candidate
// screens read from the occupied squares agree with playing every move.
TEST(MateInOne, AgreesWithEveryMoveOnRandomPositions) {
    std::mt19937 rng(2718);
    MateWalkStats total;
    for (int n = 0; n < 12000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 2 + n % 5, 1 + n % 4);
        if (!PutBlackKingOnEdge(rng, squares) || KingAttacked(squares, BK, true) || KingAttacked(squares, WK, false))
            continue;
        TStandaloneBoard root;
        PlaceSquares(root, squares);
        root.m_nPlies = root.m_nRootPlies = 9;
        MateWalkStats s;
        CompareMateInOneOverTree(root, 0, s);
        ASSERT_EQ(s.failures, 0) << n;
        total.asked += s.asked;
        total.mates += s.mates;
    }
    EXPECT_GT(total.asked, 5000);
    EXPECT_GT(total.mates, 150);
}

// Random positions with white pawns just below the black king (up to three
// ranks down, up to two files aside), often a black man on a square from
// which a pawn checks and often the king walled in by its own men: the
// pawns' pushes, double steps and captures onto those squares, and the
// checks they uncover, agree with playing every move.
TEST(MateInOne, PawnChecksAgreeWithEveryMoveOnRandomPositions) {
    std::mt19937 rng(5081);
    MateWalkStats total;
    for (int n = 0; n < 20000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 2 + n % 5, 1 + n % 4);
        if (n % 3 && !PutBlackKingOnEdge(rng, squares)) continue;
        const int king = int(std::find(squares, squares + 64, BK) - squares), kf = king & 7, kr = king >> 3;
        if (kr < 2) continue;
        for (int i = 0, pawns = 1 + n % 3; i < pawns; ++i) {
            const int f = kf - 2 + int(rng() % 5), r = kr - 1 - int(rng() % 3);
            if (f >= 0 && f <= 7 && r >= 1 && !squares[r * 8 + f]) squares[r * 8 + f] = WP;
        }
        const int side = kf + (rng() % 2 ? 1 : -1);
        const uint8_t blackMen[] = {BP, BN, BB, BR};
        if (n % 2 && side >= 0 && side <= 7 && !squares[(kr - 1) * 8 + side])
            squares[(kr - 1) * 8 + side] = blackMen[rng() % 4];
        // Half of the kings are walled in by their own men, so that a single check often mates.
        for (int z = 0; z < 64 && n % 4 >= 2; ++z)
            if (std::abs((z & 7) - kf) <= 1 && std::abs((z >> 3) - kr) <= 1 && !squares[z] && rng() % 3)
                squares[z] = (z >> 3) >= 1 && (z >> 3) <= 6 && rng() % 2 ? BP : BB;
        if (KingAttacked(squares, BK, true) || KingAttacked(squares, WK, false)) continue;
        TStandaloneBoard root;
        PlaceSquares(root, squares);
        root.m_nPlies = root.m_nRootPlies = 9;
        MateWalkStats s;
        CompareMateInOneOverTree(root, 0, s);
        ASSERT_EQ(s.failures, 0) << n;
        total.asked += s.asked;
        total.mates += s.mates;
    }
    EXPECT_GT(total.asked, 5000) << total.mates;
    EXPECT_GT(total.mates, 150);
}

// Random positions with the white king in check, the black king on an edge
// and often walled in by its own men, a white knight or two near it: the
// evasions that mate (a knight's check, a line piece's, a line opened by the
// man that moves, castling never) agree with playing every move.
TEST(MateInOne, EvasionsAgreeWithEveryMoveOnRandomPositions) {
    std::mt19937 rng(3907);
    MateWalkStats total;
    int inCheck = 0;
    for (int n = 0; n < 200000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 3 + n % 5, 2 + n % 4);
        if (!PutBlackKingOnEdge(rng, squares)) continue;
        const int king = int(std::find(squares, squares + 64, BK) - squares), kf = king & 7, kr = king >> 3;
        for (int i = 0, knights = 1 + n % 2; i < knights; ++i) {
            const int f = kf - 3 + int(rng() % 7), r = kr - 3 + int(rng() % 7);
            if (f >= 0 && f <= 7 && r >= 0 && r <= 7 && !squares[r * 8 + f]) squares[r * 8 + f] = WN;
        }
        for (int z = 0; z < 64 && n % 4; ++z)
            if (std::abs((z & 7) - kf) <= 1 && std::abs((z >> 3) - kr) <= 1 && !squares[z] && rng() % 3)
                squares[z] = (z >> 3) >= 1 && (z >> 3) <= 6 && rng() % 2 ? BP : BB;
        if (!NaiveAttackers(squares, king, true, true).empty()) continue;
        const int whiteKing = int(std::find(squares, squares + 64, WK) - squares);
        const std::vector<int> checkers = NaiveAttackers(squares, whiteKing, false, false);
        if (checkers.empty()) continue;
        TStandaloneBoard root;
        PlaceSquares(root, squares);
        root.m_nPlies = root.m_nRootPlies = 9;
        root.m_chWhiteCheck = int8_t(checkers.size() > 1 ? 64 : checkers[0]);
        ++inCheck;
        MateWalkStats s;
        CompareMateInOneOverTree(root, 0, s);
        ASSERT_EQ(s.failures, 0) << n;
        total.asked += s.asked;
        total.mates += s.mates;
    }
    EXPECT_GT(inCheck, 20000);
    EXPECT_GT(total.mates, 100) << total.asked;
}

// White in check, mated only by an evasion that checks through a line it
// opens and lands on no square a piece checks from: the king's step off the
// rook's file (a pawn checks it), and a pawn's en passant capture of the
// checking pawn that opens the rook's file. Judged as playing every move does.
TEST(MateInOne, EvasionsThatCheckOnlyByUncovering) {
    TStandaloneBoard root;
    SetRootFromFEN(root, "6rk/6p1/8/6p1/7K/8/8/7R w - - 0 1", 9);
    ASSERT_GE(root.m_chWhiteCheck, 0);
    EXPECT_EQ(IsMateInOne(root), 1) << "the king uncovers the rook";
    EXPECT_TRUE(MateByEveryMove(root)) << "the king uncovers the rook";
    AfterMove line("3rkr2/3p1p2/1N6/4P3/2K5/8/8/4R3 b - - 0 1", "d7-d5");
    ASSERT_GE(line.node->m_chWhiteCheck, 0);
    EXPECT_EQ(IsMateInOne(*line.node), 1) << "en passant opens the rook's file";
    EXPECT_TRUE(MateByEveryMove(*line.node)) << "en passant opens the rook's file";
}

// The leaf form records the first mating move it finds.
TEST(FindMateInOneMove, RecordsTheFirstMateInScanOrder) {
    struct Record {
        const char* name;
        const char* fen;
        const char* from;
        const char* to;
        int promo;
    };
    const Record cases[] = {
        {"castling", "8/8/8/8/4ppp1/4pkp1/8/2N1K2R w K - 0 1", "e1", "g1", 0},
        // Every flight guarded (g2 by the bishop): castling comes before Rf1, which mates too.
        {"castling, no free flight", "8/8/8/8/4ppp1/4pkpB/8/2N1K2R w K - 0 1", "e1", "g1", 0},
        {"queen before rook", "7k/P5pp/8/8/8/8/8/K7 w - - 0 1", "a7", "a8", PROMO_QUEEN},
        {"lowest square first", "7k/6pp/8/8/8/8/R7/KR6 w - - 0 1", "b1", "b8", 0},
        {"quiet queen check", "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", "c1", "c8", 0},
        // Qb8 and Qe8 both mate: the queen's rays run file step outer, rank step inner.
        {"queen rays in list order", "7k/6pp/8/4Q3/8/8/8/K7 w - - 0 1", "e5", "b8", 0},
        {"knight promotion", "6nb/5Ppk/6pp/8/8/8/8/K7 w - - 0 1", "f7", "f8", PROMO_KNIGHT},
        {"evasion", "Rr5k/6pp/8/8/8/8/8/1K6 w - - 0 1", "a8", "b8", 0},
        // Ng6 mates by a double check (the knight may not be taken); the
        // knight's uncovering moves f3, f5 and g2 mate too, after its own check.
        {"the screen's double check first", "7k/6p1/8/4n3/7N/8/B7/2K4R w - - 0 1", "h4", "g6", 0},
    };
    for (const Record& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 9);
        TMove& found = root.m_pSearchData->m_MatingMove;
        found = MakeMove4(0, 0, 0, 0x5A);
        const TChessboard before = root;
        ASSERT_TRUE(FindMateInOneMove(root)) << c.name;
        EXPECT_EQ(MoveTuple(found.from, found.to, found.promo), M(c.from, c.to, c.promo)) << c.name;
        EXPECT_EQ(std::memcmp(&before, &root, sizeof root), 0) << c.name;
    }
    TStandaloneBoard root;
    SetRootFromFEN(root, "7k/6pp/8/8/8/8/8/K3R2r w - - 0 1", 9); // the pinned rook
    root.m_pSearchData->m_MatingMove = MakeMove4(1, 2, 3, 4);
    EXPECT_FALSE(FindMateInOneMove(root));
    EXPECT_EQ(root.m_pSearchData->m_MatingMove.AsU32(), MakeMove4(1, 2, 3, 4).AsU32());
}

// With one ply left a mating check is a mate at once, and the mating-check
// search walks the same candidates in the same order as the mate search but
// judges every one of them, with no flight pre-test. So the two must record
// the same first mate: a candidate the pre-test drops that would have mated,
// or a change of order, shows up here. Random positions with the black king
// anywhere (free flights, which the pre-test reads) or on an edge (mates
// common, often more than one), White in check or not.
TEST(FindMateInOneMove, RecordsWhatTheUnscreenedScanFindsFirst) {
    std::mt19937 rng(4711);
    auto matingMoves = [](TChessboard& node) {
        int count = 0;
        for (TMove m : PseudoLegalMoves(node)) {
            TChessboard& child = ChildOnNextRecord(node);
            if (!MakeWhiteMove<false>(child, m) || child.m_chBlackCheck < 0) continue;
            bool reply = false;
            for (TMove r : PseudoLegalMoves(child))
                reply = reply || ReferenceIsLegal(child, r);
            count += !reply;
        }
        return count;
    };
    int asked = 0, mates = 0, several = 0, inCheck = 0;
    for (int n = 0; n < 50000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 4 + n % 7, 1 + n % 4);
        if (n % 2 && !PutBlackKingOnEdge(rng, squares)) continue;
        if (KingAttacked(squares, BK, true)) continue;
        TStandaloneBoard root;
        PlaceSquares(root, squares);
        root.m_nPlies = root.m_nRootPlies = 1;
        const std::vector<int> checkers = NaiveAttackers(squares, root.WhiteKingSquare(), false, false);
        if (checkers.size() > 1) root.m_chWhiteCheck = 64;
        if (checkers.size() == 1) root.m_chWhiteCheck = int8_t(checkers[0]);
        ++asked;
        inCheck += root.m_chWhiteCheck >= 0;
        TMove& found = root.m_pSearchData->m_MatingMove;
        found = MakeMove4(0, 0, 0);
        const bool mate = FindMateInOneMove(root);
        const TMove first = found;
        found = MakeMove4(0, 0, 0);
        const bool check = FindMatingCheck(root) != 0;
        ASSERT_EQ(mate, check) << n;
        if (!mate) continue;
        ++mates;
        EXPECT_EQ(MoveTuple(first.from, first.to, first.promo), MoveTuple(found.from, found.to, found.promo))
            << n;
        several += matingMoves(root) > 1;
    }
    EXPECT_GT(asked, 20000);
    EXPECT_GT(mates, 1000);
    EXPECT_GT(several, 300);
    EXPECT_GT(inCheck, 1000);
}

// When several moves mate, the one recorded belongs to the white man on the
// lowest square, and a line man or knight that mates by a check of its own
// records such a move before one that only uncovers another man's line. The
// mating moves are found by playing every move, not by the scan's candidates.
TEST(FindMateInOneMove, TheLowestMatingManAndItsOwnChecksFirst) {
    std::mt19937 rng(1618);
    int mates = 0, several = 0, ownCheckFirst = 0;
    for (int n = 0; n < 40000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 4 + n % 7, 1 + n % 4);
        if (!PutBlackKingOnEdge(rng, squares)) continue;
        int whiteKing = 0, blackKing = 0;
        for (int s = 0; s < 64; ++s) {
            if (squares[s] == WK) whiteKing = s;
            if (squares[s] == BK) blackKing = s;
        }
        if (!NaiveAttackers(squares, blackKing, true, true).empty()) continue;
        if (!NaiveAttackers(squares, whiteKing, false, false).empty()) continue; // the scan, not the evasions
        TStandaloneBoard root;
        PlaceSquares(root, squares);
        root.m_nPlies = root.m_nRootPlies = 1;
        // Every mating move by playing it: its man's square, and whether the
        // man on the target checks by itself.
        struct Mate {
            int from;
            bool ownCheck;
        };
        std::vector<Mate> found;
        for (TMove m : PseudoLegalMoves(root)) {
            TChessboard& child = ChildOnNextRecord(root);
            if (!MakeWhiteMove<false>(child, m) || child.m_chBlackCheck < 0) continue;
            bool reply = false;
            for (TMove r : PseudoLegalMoves(child))
                reply = reply || ReferenceIsLegal(child, r);
            if (reply) continue;
            const std::vector<int> checkers = NaiveAttackers(child.m_aBoard, blackKing, true, false);
            found.push_back(
                {m.from, std::find(checkers.begin(), checkers.end(), int(m.to)) != checkers.end()});
        }
        TMove& recorded = root.m_pSearchData->m_MatingMove;
        recorded = MakeMove4(0, 0, 0);
        ASSERT_EQ(FindMateInOneMove(root), !found.empty()) << n;
        if (found.empty()) continue;
        ++mates;
        several += found.size() > 1;
        int lowest = 64;
        bool ownCheck = false;
        for (const Mate& m : found)
            lowest = std::min(lowest, m.from);
        for (const Mate& m : found)
            ownCheck = ownCheck || (m.from == lowest && m.ownCheck);
        EXPECT_EQ(int(recorded.from), lowest) << n;
        const uint8_t man = root.m_aBoard[lowest];
        if (!ownCheck || man == WP || man == WK) continue;
        ++ownCheckFirst;
        TChessboard& child = ChildOnNextRecord(root);
        TMove move = recorded;
        ASSERT_TRUE(MakeWhiteMove<false>(child, move)) << n;
        const std::vector<int> checkers = NaiveAttackers(child.m_aBoard, blackKing, true, false);
        EXPECT_NE(std::find(checkers.begin(), checkers.end(), int(recorded.to)), checkers.end()) << n;
    }
    EXPECT_GT(mates, 1000);
    EXPECT_GT(several, 300);
    EXPECT_GT(ownCheckFirst, 300);
}

// With no heuristic active the leaf form answers as IsMateInOne at every node
// with White to move, and the move it records mates.
void CompareRecordedMateOverTree(TChessboard& node, int depth, int& asked, int& mates, int& failures) {
    if (node.WhiteToMove()) {
        ++asked;
        bool plain = IsMateInOne(node) != 0, found = FindMateInOneMove(node);
        bool mated = false;
        if (found) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove m = node.m_pSearchData->m_MatingMove;
            mated = MakeMoveWithRestrictions(child, m) && child.m_chBlackCheck >= 0;
            mated = mated && !BlackHasLegalMove(child);
            ++mates;
        }
        if (plain != found || found != mated) ++failures;
    }
    if (depth == 0) return;
    for (TMove m : PseudoLegalMoves(node)) {
        TChessboard& child = ChildOnNextRecord(node);
        int made = node.WhiteToMove() ? MakeWhiteMove<false>(child, m) : MakeBlackMove<false>(child, m);
        if (made) CompareRecordedMateOverTree(child, depth - 1, asked, mates, failures);
    }
}

TEST(FindMateInOneMove, AgreesWithIsMateInOneOnThePerftTrees) {
    int asked = 0, mates = 0;
    for (const PerftPosition& p : PublishedPerftPositions()) {
        TStandaloneBoard root;
        SetRootFromFEN(root, p.fen, 7);
        int failures = 0;
        CompareRecordedMateOverTree(root, 2, asked, mates, failures); // every White node of 3 plies
        EXPECT_EQ(failures, 0) << p.name;
    }
    EXPECT_GT(asked, 1000);
    EXPECT_GT(mates, 0);
}

// The window's form records the mates found among the evasions, by castling
// and by uncovering a line; a direct check answers without a record.
TEST(IsMateInOneRecording, RecordsOnlyIndirectMates) {
    struct Record {
        const char* name;
        const char* fen;
        const char* from; // null: nothing recorded
        const char* to;
    };
    const Record cases[] = {
        {"castling", "8/8/8/8/4ppp1/4pkp1/8/2N1K2R w K - 0 1", "e1", "g1"},
        {"evasion", "Rr5k/6pp/8/8/8/8/8/1K6 w - - 0 1", "a8", "b8"},
        {"uncovered rook", "RN5k/6pp/8/8/8/8/8/K7 w - - 0 1", "b8", nullptr},
        {"direct queen check", "k7/8/1K6/8/8/8/8/2Q5 w - - 0 1", nullptr, nullptr},
    };
    for (const Record& c : cases) {
        TStandaloneBoard root;
        SetRootFromFEN(root, c.fen, 9);
        TMove& found = root.m_pSearchData->m_MatingMove;
        found = MakeMove4(0, 0, 0, 0x5A);
        ASSERT_TRUE(IsMateInOneRecording(root)) << c.name;
        if (!c.from) {
            EXPECT_EQ(found.AsU32(), MakeMove4(0, 0, 0, 0x5A).AsU32()) << c.name;
            continue;
        }
        EXPECT_EQ(found.from, Sq(c.from)) << c.name;
        if (c.to) {
            EXPECT_EQ(found.to, Sq(c.to)) << c.name;
        }
        EXPECT_EQ(found.Kind(), 0) << c.name;
    }
    TStandaloneBoard root;
    SetRootFromFEN(root, "k7/2K5/1P6/8/8/8/8/8 w - - 0 1", 9);
    EXPECT_FALSE(IsMateInOneRecording(root));
}

} // namespace

} // namespace chess_movegen_mate_in_one_test
