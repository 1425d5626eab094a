// Mate by safe checks, the only black escape, the attack test after a move,
// and the counts and scans around the black king.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/predicates/checks/battery_lines.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/board/setup.h"
#include "chess/predicates/kings/counts.h"
#include "chess/predicates/kings/king_moves_off_line.h"
#include "chess/predicates/mates/mate_by_safe_checks.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "support/board_builder.h"
#include "support/node_checks.h"
#include "support/node_snapshot.h"
#include "support/reference_attacks.h"

namespace chess_predicates_mates_mate_by_safe_checks_test {

namespace {

TEST(FindOnlyBlackEscape, StalemateMateAndOneEscape) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1", 10); // stalemate
    TMove escape{};
    EXPECT_EQ(FindOnlyBlackEscape(b, escape), 0);
    SetRootFromFEN(b, "7k/6Q1/6K1/8/8/8/8/8 b - - 0 1", 10); // mated
    EXPECT_EQ(FindOnlyBlackEscape(b, escape), 2);
    // Kh8 is met by Ra8 mate; Kf8 is the only escape.
    SetRootFromFEN(b, "6k1/8/6K1/8/8/8/8/R7 b - - 0 1", 10);
    EXPECT_EQ(FindOnlyBlackEscape(b, escape), 1);
    EXPECT_EQ(escape.from, Sq("g8"));
    EXPECT_EQ(escape.to, Sq("f8"));
}

// Every reply of the whole list made and asked for a mate in one, none
// passed over: the answer FindOnlyBlackEscape must give, whatever order it
// tries the replies in.
struct ReferenceEscapes {
    uint8_t answer = 0;
    TMove escape{};
    int mated = 0, escapes = 0, lost = 0;
};
ReferenceEscapes EveryReplyTried(TChessboard& node) {
    ReferenceEscapes r;
    if (node.m_nPlies < 2) return r;
    TMove replies[248];
    const int n = GenerateBlackReplies(node, replies);
    bool legal = false;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = replies[i];
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        if (made < 0) {
            ++r.lost;
            continue;
        }
        legal = true;
        if (IsMateInOne(child)) {
            ++r.mated;
            continue;
        }
        if (++r.escapes == 1) r.escape = replies[i];
    }
    if (r.lost || r.escapes > 1) r.answer = 0;
    else if (r.escapes == 1) r.answer = 1;
    else r.answer = legal || node.m_chBlackCheck != -1 ? 2 : 0;
    return r;
}

// The answer, the one escape and the node (and the search data's mating
// move, which the search reads elsewhere) as the reference leaves them.
void ExpectAsEveryReplyTried(TStandaloneBoard& b, const std::string& what) {
    const ReferenceEscapes expected = EveryReplyTried(b);
    TNodeSnapshot before(b);
    const TMove mating = MakeMove4(Sq("a1"), Sq("h8"));
    b.m_pSearchData->m_MatingMove = mating;
    TMove escape = MakeMove4(Sq("h1"), Sq("a8"));
    ASSERT_EQ(FindOnlyBlackEscape(b, escape), expected.answer) << what;
    if (expected.answer == 1) {
        EXPECT_EQ(escape.from, expected.escape.from) << what;
        EXPECT_EQ(escape.to, expected.escape.to) << what;
        EXPECT_EQ(escape.Kind(), expected.escape.Kind()) << what;
    }
    EXPECT_EQ(before.Differences(b), "") << what;
    EXPECT_TRUE(IsSameMove(b.m_pSearchData->m_MatingMove, mating)) << what;
}

// A capture that leaves White no way to win ends the question at once, the
// other replies aside: Kxa2 leaves the bare king, and h2 would be the only escape.
TEST(FindOnlyBlackEscape, HopelessCaptureAndOrderedReplies) {
    const char* fens[] = {
        "8/8/8/8/8/7p/P1K5/k7 b - - 0 1",
        // White threatens Qg7 mate, and only the check Ra1 escapes it, after
        // thirteen replies met by the mate.
        "6k1/5p1p/5PpQ/8/8/8/r4PPP/6K1 b - - 0 1",
        // One escape: only Kf8 (Kh8 is met by Ra8).
        "6k1/8/6K1/8/8/8/8/R7 b - - 0 1",
        // In check: Kd8 is met by Rb8 mate, two evasions escape.
        "4k3/8/2K5/8/8/8/8/1R2R3 b - - 0 1",
    };
    int lost = 0;
    for (const char* fen : fens) {
        TStandaloneBoard b;
        SetRootFromFEN(b, fen, 10);
        lost += EveryReplyTried(b).lost;
        ExpectAsEveryReplyTried(b, fen);
    }
    EXPECT_EQ(lost, 1);
    TStandaloneBoard b;
    SetRootFromFEN(b, fens[0], 10);
    TMove escape{};
    EXPECT_EQ(FindOnlyBlackEscape(b, escape), 0);
}

// Random positions, Black to move: mated, stalemated, one escape found after
// replies met by mates, two escapes, in check and not.
TEST(FindOnlyBlackEscape, AgreesWithEveryReplyTriedOnRandomPositions) {
    std::mt19937 rng(259);
    int positions = 0, one = 0, oneAfterMates = 0, twoAfterMates = 0, mated = 0, inCheck = 0, lost = 0;
    for (int n = 0; n < 10000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 3 + int(rng() % 8), 1 + int(rng() % 6));
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (!RecountPosition(b, true) || b.m_chWhiteCheck >= 0) continue;
        b.m_nPlies = b.m_nRootPlies = n % 5 == 0 ? 4 : 10;
        b.m_pPrev = nullptr;
        const ReferenceEscapes r = EveryReplyTried(b);
        ++positions;
        one += r.answer == 1;
        oneAfterMates += r.answer == 1 && r.mated > 0;
        twoAfterMates += r.escapes >= 2 && r.mated >= 2;
        mated += r.answer == 2;
        inCheck += b.m_chBlackCheck >= 0;
        lost += r.lost > 0;
        ExpectAsEveryReplyTried(b, std::to_string(n));
    }
    EXPECT_GT(positions, 8000);
    EXPECT_GT(oneAfterMates, 100);
    EXPECT_GT(one, oneAfterMates);
    EXPECT_GT(twoAfterMates, 100);
    EXPECT_GT(mated, 200);
    EXPECT_GT(inCheck, 1000);
    EXPECT_GT(lost, 200);
}

TEST(IsMateBySafeChecks, MateInOneAndSafeChecksOnly) {
    TStandaloneBoard b;
    SetRootFromFEN(b, "6k1/8/6K1/8/8/8/8/R7 w - - 0 1", 9);
    TNodeSnapshot before(b);
    EXPECT_TRUE(IsMateBySafeChecks(b, 7)); // Ra8 mate
    EXPECT_EQ(before.Differences(b), "");
    // A lone king cannot check at all.
    SetRootFromFEN(b, "6k1/8/8/8/8/8/8/6K1 w - - 0 1", 9);
    EXPECT_FALSE(IsMateBySafeChecks(b, 7));
}

// The promoted-piece test's search takes a quiet first move as well: 1.Kf7
// leaves Black only Kh7, and Rh1 mates. By checks alone there is no mate.
TEST(IsForcedMateBySafeMoves, QuietFirstMoveCounts) {
    struct Case {
        const char* fen;
        int plies;
        bool safeMoves, safeChecks;
    } cases[] = {
        {"7k/8/5K2/8/8/8/8/6R1 w - - 0 1", 3, true, false},
        // One ply: no search.
        {"7k/8/5K2/8/8/8/8/6R1 w - - 0 1", 1, false, false},
        // A free black rook: after the quiet move Black has many replies.
        {"7k/8/5K2/8/8/8/8/r5R1 w - - 0 1", 3, false, false},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, c.plies);
        TNodeSnapshot before(b);
        EXPECT_EQ(IsForcedMateBySafeMoves(b, 7), c.safeMoves) << c.fen << " " << c.plies;
        EXPECT_EQ(IsMateBySafeChecks(b, 7), c.safeChecks) << c.fen << " " << c.plies;
        EXPECT_EQ(before.Differences(b), "") << c.fen;
    }
}

// The search by safe moves written out with the escape reference above: a
// move that offers nothing, after which Black is mated, or has one escape
// that does not take the moved man and after which White goes on with safe
// checks (a mate in one first), two plies less.
bool ReferenceSafeMoves(TChessboard& node, int budget, bool allMoves);
bool ReferenceSafeChecks(TChessboard& node, int budget) {
    if (IsMateInOne(node)) return true;
    return ReferenceSafeMoves(node, budget, false);
}
bool ReferenceSafeMoves(TChessboard& node, int budget, bool allMoves) {
    const int b = std::min<int>(budget, node.m_nPlies);
    if (b <= 1) return false;
    TMove moves[256];
    const int n = allMoves ? GenerateWhiteSearchMoves(node, moves) : GenerateWhiteChecks(node, moves);
    for (int i = 0; i < n; ++i) {
        if (IsOfferingWhiteMove(node, moves[i])) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        const ReferenceEscapes r = EveryReplyTried(child);
        if (r.answer == 2) return true;
        if (r.answer == 0 || r.escape.to == moves[i].to) continue;
        TChessboard& grandchild = ChildOnNextRecord(child);
        TMove escape = r.escape;
        if (MakeBlackMove(grandchild, escape, 0) == 1 && ReferenceSafeChecks(grandchild, b - 2)) return true;
    }
    return false;
}

// Random positions, White to move with three to seven plies: both searches
// agree with the reference, found mates after a single escape among them.
TEST(IsForcedMateBySafeMoves, AgreesWithTheReferenceOnRandomPositions) {
    std::mt19937 rng(116);
    int positions = 0, safeMoves = 0, safeChecks = 0, deeper = 0;
    for (int n = 0; n < 3000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 4 + int(rng() % 6), 1 + int(rng() % 4));
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (!RecountPosition(b, true) || b.m_chBlackCheck >= 0) continue;
        const int plies = 3 + 2 * (n % 3);
        b.m_nPlies = b.m_nRootPlies = uint16_t(plies);
        b.m_pPrev = nullptr;
        ++positions;
        const bool moves = ReferenceSafeMoves(b, 7, true), checks = ReferenceSafeChecks(b, 7);
        TNodeSnapshot before(b);
        ASSERT_EQ(IsForcedMateBySafeMoves(b, 7), moves) << n;
        ASSERT_EQ(IsMateBySafeChecks(b, 7), checks) << n;
        EXPECT_EQ(before.Differences(b), "") << n;
        safeMoves += moves;
        safeChecks += checks;
        // A mate by safe moves that is neither a mate in one nor a mate in two.
        deeper += moves && plies > 3 && !IsMateInOne(b) && !ReferenceSafeMoves(b, 3, true);
    }
    EXPECT_GT(positions, 2000);
    EXPECT_GT(safeMoves, 100);
    EXPECT_GT(safeChecks, 80);
    EXPECT_GT(deeper, 20);
}

TEST(IsSquareAttackedByBlackAfterMove, CastlingAndEnPassantMoveTheSecondPiece) {
    TStandaloneBoard b;
    PlacePieces(b, "Ke1 Rh1 kh8 rf8");
    b.m_nPlies = b.m_nRootPlies = 9;
    TNodeSnapshot before(b);
    // After 0-0 the rook stands on f1 under the rook f8; the king on g1 is not attacked.
    EXPECT_TRUE(IsSquareAttackedByBlackAfterMove(b, 5, 0, MakeMove4(Sq("e1"), Sq("g1"))));
    EXPECT_FALSE(IsSquareAttackedByBlackAfterMove(b, 6, 0, MakeMove4(Sq("e1"), Sq("g1"))));
    EXPECT_EQ(before.Differences(b), "");
    // En passant takes the pawn d5 off the rank of the rook a5.
    PlacePieces(b, "Ke1 Pe5 pd5 ra5 kh8");
    EXPECT_FALSE(IsSquareAttackedByBlack2(b, 7, 4));
    EXPECT_TRUE(IsSquareAttackedByBlackAfterMove(b, 7, 4, MakeMove4(Sq("e5"), Sq("d6"))));
    // A queen promotion closes the rank for the rook a8.
    PlacePieces(b, "Ke1 Pb7 kh8 ra8");
    EXPECT_TRUE(IsSquareAttackedByBlack2(b, 2, 7));
    EXPECT_FALSE(IsSquareAttackedByBlackAfterMove(b, 2, 7, MakeMove4(Sq("b7"), Sq("b8"), PROMO_QUEEN)));
}

// The white moves of a random position: every step of the king (and both
// castlings from e1 with a rook in the corner), the line and knight moves, a
// pawn's pushes and diagonals (onto an empty square the en-passant form),
// each promotion kind on the last rank.
std::vector<TMove> WhiteTryMoves(const uint8_t* s) {
    std::vector<TMove> moves;
    for (int from = 0; from < 64; ++from) {
        const uint8_t code = s[from];
        if (!IsWhitePiece(code)) continue;
        const uint8_t kind = code & KIND_MASK;
        for (int to = 0; to < 64; ++to) {
            if (to == from || IsWhitePiece(s[to]) || s[to] == BK) continue;
            const int df = FileOf(to) - FileOf(from), dr = RankOf(to) - RankOf(from);
            bool tried = false;
            if (kind == KING)
                tried = (std::abs(df) <= 1 && std::abs(dr) <= 1) ||
                        (from == Sq("e1") && (to == Sq("g1") || to == Sq("c1")) &&
                         s[to == Sq("g1") ? Sq("h1") : Sq("a1")] == WR);
            else if (kind == PAWN)
                tried = (dr == 1 && std::abs(df) <= 1 && (df != 0 || !s[to])) ||
                        (dr == 2 && df == 0 && RankOf(from) == 1 && !s[to] && !s[from + 8]);
            else
                tried = NaiveReaches(s, from, to);
            if (!tried) continue;
            if (kind == PAWN && RankOf(to) == 7) {
                for (const uint8_t promo : {PROMO_QUEEN, PROMO_ROOK, PROMO_BISHOP, PROMO_KNIGHT})
                    moves.push_back(MakeMove4(from, to, promo));
            } else {
                moves.push_back(MakeMove4(from, to));
            }
        }
    }
    return moves;
}

// The board bytes after the move, played by hand.
void PlayByHand(const uint8_t* s, const TMove& m, uint8_t* after) {
    std::copy(s, s + 64, after);
    const uint8_t piece = s[m.from];
    after[m.from] = EMPTY;
    after[m.to] = m.Kind() ? uint8_t(WHITE | m.Kind()) : piece;
    if (piece == WK && m.from == Sq("e1") && (m.to == Sq("g1") || m.to == Sq("c1"))) {
        const bool shortSide = m.to == Sq("g1");
        after[shortSide ? Sq("f1") : Sq("d1")] = WR;
        after[shortSide ? Sq("h1") : Sq("a1")] = EMPTY;
    }
    if (piece == WP && FileOf(m.from) != FileOf(m.to) && !s[m.to])
        after[SquareOf(FileOf(m.to), RankOf(m.from))] = EMPTY;
}

TEST(IsSquareAttackedByBlackAfterMove, AgreesWithAReferenceWalkOnRandomPositions) {
    std::mt19937 rng(81);
    int castlings = 0, enPassants = 0, promotions = 0;
    for (int n = 0; n < 150; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 12, 12);
        if (n % 3 == 0) {
            // Room for both castlings and a pawn beside a black pawn on the fifth rank.
            for (const int sq : {Sq("b1"), Sq("c1"), Sq("d1"), Sq("f1"), Sq("g1")})
                if (squares[sq] != BK && squares[sq] != WK) squares[sq] = EMPTY;
            if (squares[Sq("e1")] != BK) {
                for (int sq = 0; sq < 64; ++sq)
                    if (squares[sq] == WK) squares[sq] = EMPTY;
                squares[Sq("e1")] = WK;
                squares[Sq("a1")] = WR;
                squares[Sq("h1")] = WR;
            }
            const int pawn = SquareOf(int(rng() % 7), 4);
            if (!squares[pawn] && !squares[pawn + 1] && !squares[pawn + 9]) {
                squares[pawn] = WP;
                squares[pawn + 1] = BP;
            }
        }
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        TNodeSnapshot before(b);
        for (const TMove& m : WhiteTryMoves(squares)) {
            uint8_t after[64];
            PlayByHand(squares, m, after);
            castlings += b.m_aBoard[m.from] == WK && std::abs(FileOf(m.to) - FileOf(m.from)) == 2;
            enPassants += b.m_aBoard[m.from] == WP && FileOf(m.from) != FileOf(m.to) &&
                          squares[SquareOf(FileOf(m.to), RankOf(m.from))] == BP && !squares[m.to];
            promotions += m.Kind() != 0;
            for (int sq = 0; sq < 64; ++sq) {
                const bool expected = !NaiveAttackers(after, sq, false, false).empty();
                ASSERT_EQ(IsSquareAttackedByBlackAfterMove(b, FileOf(sq), RankOf(sq), m), expected)
                    << n << " " << int(m.from) << "-" << int(m.to) << " " << sq;
            }
            ASSERT_EQ(before.Differences(b), "") << n << " " << int(m.from) << "-" << int(m.to);
        }
    }
    EXPECT_GT(castlings, 20);
    EXPECT_GT(enPassants, 10);
    EXPECT_GT(promotions, 20);
}

// The offer test as it was first written, each man lifted in full and every
// line walked on the board bytes: the reference for the answers and for the
// white slots the test leaves.
uint8_t LiftingDiscoveredChecker(TChessboard& node, const TMove& m) {
    const uint8_t* a = node.m_aBoard;
    if (a[m.from] == WP && FileOf(m.from) != FileOf(m.to) && !a[m.to]) return GetEnPassantDiscoveredChecker(node, m);
    const int bk = node.BlackKingSquare();
    const int df = FileOf(m.from) - FileOf(bk), dr = RankOf(m.from) - RankOf(bk);
    const bool straight = df == 0 || dr == 0, diagonal = !straight && std::abs(df) == std::abs(dr);
    if (!straight && !diagonal) return 0xFF;
    const int sf = (df > 0) - (df < 0), sr = (dr > 0) - (dr < 0);
    for (int s = bk + sr * 8 + sf; s != m.from; s += sr * 8 + sf)
        if (a[s]) return 0xFF;
    const int mf = (FileOf(m.to) > FileOf(m.from)) - (FileOf(m.to) < FileOf(m.from));
    const int mr = (RankOf(m.to) > RankOf(m.from)) - (RankOf(m.to) < RankOf(m.from));
    const int tf = FileOf(m.to) - FileOf(m.from), tr = RankOf(m.to) - RankOf(m.from);
    const bool lineMove = tf == 0 || tr == 0 || std::abs(tf) == std::abs(tr);
    if (lineMove && ((mf == sf && mr == sr) || (mf == -sf && mr == -sr))) return 0xFF;
    const int behind = board_geometry::FirstPieceOnRay(a, m.from, sf, sr);
    if (behind < 0) return 0xFF;
    return (straight ? IsWhiteRookOrQueen(a[behind]) : IsWhiteBishopOrQueen(a[behind])) ? uint8_t(behind) : 0xFF;
}

bool LiftingOffer(TChessboard& node, const TMove& m) {
    const uint8_t line = LiftingDiscoveredChecker(node, m);
    if (!(line & 0x80)) return IsSquareAttackedByBlackAfterMove(node, FileOf(line), RankOf(line), m);
    const int to = m.to, bk = node.BlackKingSquare();
    TLiftedPiece piece(node, m.from);
    uint8_t found;
    if (FindBlackCapturer(node, FileOf(to), RankOf(to), found)) return true;
    if (KingDistance(to, bk) != 1) return false;
    TLiftedPiece king(node, bk);
    return !FindWhiteAttacker(node, FileOf(to), RankOf(to), found);
}

TEST(IsOfferingWhiteMove, AgreesWithTheLiftingFormAndLeavesItsSlots) {
    std::mt19937 rng(115);
    int lines = 0, offers = 0, kingSide = 0, turned = 0, unreached = 0, struck = 0;
    for (int n = 0; n < 300; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 4 + int(rng() % 10), 4 + int(rng() % 10));
        if (n % 2 == 0) {
            // Pairs of rooks, bishops and knights, whose slots a lift turns round.
            for (const uint8_t code : {WR, WR, WB, WB, WN, WN}) {
                const int sq = int(rng() % 64);
                if (squares[sq] != WK && squares[sq] != BK) squares[sq] = code;
            }
        }
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (b.m_aBoard[b.BlackKingSquare()] != BK || b.m_aBoard[b.WhiteKingSquare()] != WK) continue;
        const uint64_t occupied = board_geometry::OccupiedSquares(b.m_aBoard);
        const TBlackStrikes strikes(b, occupied);
        for (const TMove& m : WhiteTryMoves(squares)) {
            TChessboard reference = b, tested = b;
            const uint8_t line = LiftingDiscoveredChecker(reference, m);
            ASSERT_EQ(GetDiscoveredCheckerOfMove(tested, occupied, m), line) << n << " " << int(m.from) << "-" << int(m.to);
            ASSERT_EQ(GetDiscoveredCheckerOfMove(tested, m), line);
            const bool expected = LiftingOffer(reference, m);
            ASSERT_EQ(IsOfferingWhiteMove(tested, occupied, m), expected) << n << " " << int(m.from) << "-" << int(m.to);
            // Byte for byte the node the lifting form leaves, the slot order included.
            ASSERT_EQ(TNodeSnapshot(reference).Differences(tested), "");
            ASSERT_TRUE(std::equal(reference.m_aWhitePieceSquares, reference.m_aWhitePieceSquares + 7,
                                   tested.m_aWhitePieceSquares));
            TChessboard again = b;
            ASSERT_EQ(IsOfferingWhiteMove(again, m), expected);
            // With Black's strikes read once for the node: the same answer and the same node.
            TChessboard struckNode = b;
            ASSERT_EQ(IsOfferingWhiteMove(struckNode, occupied, m, strikes), expected)
                << n << " " << int(m.from) << "-" << int(m.to);
            ASSERT_EQ(TNodeSnapshot(reference).Differences(struckNode), "");
            ASSERT_TRUE(std::equal(reference.m_aWhitePieceSquares, reference.m_aWhitePieceSquares + 7,
                                   struckNode.m_aWhitePieceSquares));
            unreached += (line & 0x80) && !((strikes.reached >> m.to) & 1);
            struck += (line & 0x80) && ((strikes.sure >> m.to) & 1);
            lines += !(line & 0x80);
            offers += expected;
            kingSide += (line & 0x80) && KingDistance(m.to, b.BlackKingSquare()) == 1;
            turned += !std::equal(b.m_aWhitePieceSquares, b.m_aWhitePieceSquares + 7, reference.m_aWhitePieceSquares);
        }
    }
    EXPECT_GT(lines, 50);
    EXPECT_GT(offers, 500);
    EXPECT_GT(kingSide, 100);
    EXPECT_GT(turned, 50);
    EXPECT_GT(unreached, 500);
    EXPECT_GT(struck, 500);
}

TEST(BlackKingCounts, BoxAroundTheKingAndNextPiece) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh8 ka1 pb2 pc3 pd3 pa4");
    EXPECT_EQ(CountBlackPawnsNearBlackKing(b), 2); // b2 and c3; d3 and a4 lie outside
    PlacePieces(b, "Kh8 ka1 nc3 pd2 rh7");
    EXPECT_EQ(NextBlackPieceSquare(b.m_aBoard, 255), Sq("c3"));
    EXPECT_EQ(NextBlackPieceSquare(b.m_aBoard, Sq("c3")), Sq("h7"));
    EXPECT_EQ(NextBlackPieceSquare(b.m_aBoard, 63), 255);
}

TEST(BlackKingCounts, ZoneReachAndAttackers) {
    TStandaloneBoard b;
    PlacePieces(b, "Kh1 ke8 nb5 ng5 Ra7 Qd1 Pd6 Nh6");
    EXPECT_FALSE(ReachesBlackKingZone(b, 1, 4)); // three files and three ranks away
    EXPECT_TRUE(ReachesBlackKingZone(b, 6, 4));  // two files and three ranks
    // The rook a7 and the knight h6 reach the zone; the pawn d6 is left out and
    // the queen d1 is shut off by it.
    SquareList23 list{};
    EXPECT_EQ(CollectAttackersOfBlackKingZone(b, list), 2);
    PlacePieces(b, "Kh1 ke8 rd1 bb5 qa4");
    EXPECT_TRUE(ReachesBlackKingZone(b, 3, 0));  // along the free d-file
    EXPECT_TRUE(ReachesBlackKingZone(b, 1, 4));  // the diagonal b5-d7
    EXPECT_FALSE(ReachesBlackKingZone(b, 0, 3)); // a4-d7 is closed by b5
}

TEST(GenerateWhiteKingMovesOffLine, StepsThatLeaveTheLine) {
    TStandaloneBoard b;
    PlacePieces(b, "Kd4 kd8 Qd1");
    b.m_nPlies = b.m_nRootPlies = 9;
    TMove out[16];
    const std::vector<MoveTuple> moves = Tuples(out, GenerateWhiteKingMovesOffLine(b, 3, 3, out));
    EXPECT_EQ(moves, (std::vector<MoveTuple>{M("d4", "c3"), M("d4", "e3"), M("d4", "c5"), M("d4", "e5"),
                                             M("d4", "c4"), M("d4", "e4")}));
    // On the black king's rank with the squares between empty: the steps off
    // the rank, then the castling after which the rook checks from f1.
    TStandaloneBoard c;
    SetRootFromFEN(c, "8/8/8/8/8/8/8/k3K2R w K - 0 1", 9);
    const std::vector<MoveTuple> first = Tuples(out, GenerateWhiteKingMovesOffLine(c, 4, 0, out));
    EXPECT_EQ(first, (std::vector<MoveTuple>{M("e1", "e2"), M("e1", "d2"), M("e1", "f2"), M("e1", "g1")}));
}

} // namespace

}  // namespace chess_predicates_mates_mate_by_safe_checks_test
