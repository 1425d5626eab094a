// The legality filters, Black's legal-reply test and the interposer finder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/line_capture_predicates.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"
#include "support/movegen_reference.h"
#include "support/reference_attacks.h"

namespace chess_movegen_legality_test {

namespace {

using Names = std::vector<std::string>;

Names FilteredBlackEvasions(TChessboard& b) {
    TMove list[64];
    uint8_t n = GenerateBlackEvasions(b, list);
    return MoveNames(list, FilterLegalBlackMoves(b, list, n));
}

TEST(Legality, KingLiftedAgainstALineChecker) {
    TStandaloneBoard b;
    // Bishop c3 checks g7 along the long diagonal; every other square is covered,
    // and h8 only through the king itself.
    SetUpFen(b, "5N2/4N1k1/R7/8/8/2B5/8/K4R2 b - - 0 1");
    ASSERT_EQ(b.m_chBlackCheck, Sq("c3"));
    EXPECT_EQ(BlackHasLegalMove(b), 0);
    EXPECT_TRUE(FilteredBlackEvasions(b).empty());
    const TChessboard before = b;
    TMove step = MakeMove4(Sq("g7"), Sq("h8"));
    EXPECT_EQ(FilterLegalBlackMoves(b, &step, 1), 0);
    EXPECT_EQ(std::memcmp(&before, &b, sizeof b), 0);
}

TEST(Legality, DoubleCheckLeavesOnlyTheKing) {
    TStandaloneBoard b;
    // Rook a8 and knight f7 check h8; the knights on b6 and d6 could each take one checker.
    SetUpFen(b, "R6k/5Npp/1n1n4/8/8/8/8/K7 b - - 0 1");
    ASSERT_EQ(b.m_chBlackCheck, 64);
    EXPECT_EQ(BlackHasLegalMove(b), 0);
    EXPECT_TRUE(FilteredBlackEvasions(b).empty());
    // Without the knight check the capture of the rook is a reply.
    SetUpFen(b, "R6k/6pp/1n6/8/8/8/8/K7 b - - 0 1");
    EXPECT_EQ(BlackHasLegalMove(b), 1);
    EXPECT_EQ(FilteredBlackEvasions(b), (Names{"b6a8", "b6c8"}));
}

TEST(Legality, InterposerSkipsAPinnedBishop) {
    TStandaloneBoard b;
    // Rook e1 checks e8; the bishop on f7 is pinned by the bishop on h5, so
    // for e6 the queen on g4 (next in the order) is taken.
    SetUpFen(b, "4k3/5b2/8/7B/6q1/8/8/K3R3 b - - 0 1");
    uint8_t out[2] = {0xEE, 0xEE};
    EXPECT_EQ(FindBlackInterposer(b, 4, 5, out), 1);
    EXPECT_EQ(out[0], 6);
    EXPECT_EQ(out[1], 3);
    // For e7 nothing but the pinned bishop could come.
    out[0] = out[1] = 0xEE;
    SetUpFen(b, "4k3/5b2/8/7B/8/8/8/K3R3 b - - 0 1");
    EXPECT_EQ(FindBlackInterposer(b, 4, 6, out), 0);
    EXPECT_EQ(out[0], 0xEE);
    EXPECT_EQ(BlackHasLegalMove(b), 1); // the king still steps to d8 and so on
}

// e2-e4 checks the black king on f5; every king step is covered and the only
// candidate reply is d4xe3 en passant.
void EnPassantOnlyReply(TStandaloneBoard& root, TChessboard*& node, bool bishop) {
    PlacePieces(root, std::string("Ka1 Ra6 Rh4 Nc4 Nh3 Pe2 kf5 pd4") + (bishop ? " Bd3" : ""));
    root.m_nPlies = root.m_nRootPlies = 9;
    node = &PlayByHand(root, "e2-e4");
    ASSERT_EQ(node->m_chBlackCheck, Sq("e4"));
}

TEST(Legality, EnPassantReplyToAPawnCheck) {
    TStandaloneBoard root;
    TChessboard* node = nullptr;
    EnPassantOnlyReply(root, node, false);
    EXPECT_EQ(BlackHasLegalMove(*node), 1);
    EXPECT_EQ(FilteredBlackEvasions(*node), (Names{"d4e3"}));
}

// The pawn marked as blocked may still take en passant: only its push is barred.
TEST(Legality, BlockedPawnTakesEnPassant) {
    TStandaloneBoard root;
    TChessboard* node = nullptr;
    PlacePieces(root, "Ka1 Ra6 Rh4 Nc4 Nh3 Pe2 kf5 pd4");
    root.m_aBoard[Sq("d4")] = BP | BLOCKED_PAWN_MARK;
    root.m_nPlies = root.m_nRootPlies = 9;
    node = &PlayByHand(root, "e2-e4");
    ASSERT_EQ(node->m_chBlackCheck, Sq("e4"));
    EXPECT_EQ(BlackHasLegalMove(*node), 1);
    TMove list[4] = {MakeMove4(Sq("d4"), Sq("e3"))};
    EXPECT_EQ(FilterLegalBlackMoves(*node, list, 1), 1);
    // Out of check the same capture that bares the king on its rank is refused.
    for (const bool blocked : {false, true}) {
        TStandaloneBoard start;
        PlacePieces(start, "Ka1 Rh4 Pe2 ka4 pd4");
        if (blocked) start.m_aBoard[Sq("d4")] = BP | BLOCKED_PAWN_MARK;
        start.m_nPlies = start.m_nRootPlies = 9;
        TChessboard& after = PlayByHand(start, "e2-e4");
        ASSERT_EQ(after.m_chBlackCheck, -1);
        TMove take[4] = {MakeMove4(Sq("d4"), Sq("e3"))};
        EXPECT_EQ(FilterLegalBlackMoves(after, take, 1), 0) << blocked;
    }
}

// A problem's position with a pawn marked as blocked and no other black
// pawn: the marked pawn on g7 takes the checking knight, so the check is no
// mate, and the square is one Black can take on.
TEST(Legality, MarkedPawnOfAProblemTakesTheChecker) {
    TStandaloneBoard b;
    WriteSquares(b, "Ra8 Nf6 Be3 Rg1 Ka1 kh7 pg7");
    b.m_aBoard[Sq("g7")] = BP | BLOCKED_PAWN_MARK;
    b.m_nPlies = b.m_nRootPlies = 20;
    ASSERT_TRUE(CheckPosition(b, true));
    ASSERT_EQ(b.m_chBlackCheck, Sq("f6"));
    EXPECT_EQ(FilteredBlackEvasions(b), (Names{"g7f6"}));
    EXPECT_EQ(BlackHasLegalMove(b), 1);
    EXPECT_TRUE(CanBlackTakeOnSquare(b, 5, 5));
}

// Taking the e4 pawn opens the bishop's diagonal d3-f5: the capture is no reply.
TEST(Legality, EnPassantReplyThatOpensALineIsRefused) {
    TStandaloneBoard root;
    TChessboard* node = nullptr;
    EnPassantOnlyReply(root, node, true);
    EXPECT_EQ(BlackHasLegalMove(*node), 0);
    EXPECT_TRUE(FilteredBlackEvasions(*node).empty());
}

TEST(Legality, CastlingJudgedAgainstTheRootAndTheChain) {
    TStandaloneBoard root;
    SetUpFen(root, "4k2r/8/8/8/8/8/8/4K3 b k - 0 1");
    TMove castle = MakeMove4(60, 62);
    EXPECT_EQ(FilterLegalBlackMoves(root, &castle, 1), 1);
    // The rook went to h7 and came back: a chain move ended on h8.
    TChessboard& back =
        PlayByHand(PlayByHand(PlayByHand(PlayByHand(root, "h8-h7"), "e1-d1"), "h7-h8"), "d1-e1");
    ASSERT_EQ(back.m_aBoard[63], BR);
    EXPECT_EQ(FilterLegalBlackMoves(back, &castle, 1), 0);
    // An attacked passed square.
    SetUpFen(root, "4k2r/8/8/8/8/8/8/4KR2 b k - 0 1");
    EXPECT_EQ(FilterLegalBlackMoves(root, &castle, 1), 0);
}

TEST(Legality, SingleQueenBlockadeHoldsTheWhiteKing) {
    TStandaloneBoard b;
    SetUpFen(b, "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    b.m_nHeuristics |= SH_SINGLEQUEENMATE;
    b.m_pSearchData->m_aBlockadeSquares.Add(4);
    TMove list[16];
    uint8_t n = GenerateWhitePieceMoves(b, 4, list);
    EXPECT_EQ(MoveNames(list, FilterLegalWhiteMoves(b, list, n)), (Names{"e1g1", "e1c1"}));
    n = GenerateWhitePieceMoves(b, 4, list);
    EXPECT_EQ(MoveNames(list, FilterPinnedWhiteMoves(b, list, n)), (Names{"e1g1", "e1c1"}));
    // In check the blockade does not apply.
    SetUpFen(b, "4k3/8/8/8/8/8/8/R3K2r w Q - 0 1");
    b.m_nHeuristics |= SH_SINGLEQUEENMATE;
    n = GenerateWhiteEvasions(b, list);
    EXPECT_EQ(MoveNames(list, FilterLegalWhiteMoves(b, list, n)), (Names{"e1e2", "e1d2", "e1f2"}));
    // Without the heuristic FilterPinnedWhiteMoves lets the king steps stand.
    SetUpFen(b, "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1");
    n = GenerateWhitePieceMoves(b, 4, list);
    EXPECT_EQ(FilterPinnedWhiteMoves(b, list, n), n);
}

TEST(Legality, PinnedWhitePiecesLeavingTheirLine) {
    TStandaloneBoard b;
    // The rook on e4 may move along the e-file, the knight on d2 not at all.
    SetUpFen(b, "k3r3/8/8/8/4R3/8/3N4/4K2b w - - 0 1");
    TMove list[32];
    uint8_t n = GenerateWhitePieceMoves(b, Sq("e4"), list);
    EXPECT_EQ(MoveNames(list, FilterPinnedWhiteMoves(b, list, n)),
              (Names{"e4e5", "e4e6", "e4e7", "e4e8", "e4e3", "e4e2"}));
    SetUpFen(b, "k7/8/8/b7/8/8/3N4/4K3 w - - 0 1");
    n = GenerateWhitePieceMoves(b, Sq("d2"), list);
    EXPECT_EQ(FilterPinnedWhiteMoves(b, list, n), 0);
}

// The interposer finder against plain walks on random positions: the first
// black man (pawn push, knight from the lowest square up, the first piece of
// each diagonal and then of each rank and file) that steps onto the empty
// square without exposing its king; the form on the caller's occupied
// squares answers the same.
TEST(Legality, InterposerAgreesWithWalks) {
    std::mt19937 rng(808);
    int found = 0;
    for (int n = 0; n < 300; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 6 + n % 9, 6 + n % 10);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        const uint64_t occupied = board_geometry::OccupiedSquares(b.m_aBoard);
        for (int t = 0; t < 64; ++t) {
            if (squares[t]) continue;
            const int f = t & 7, r = t >> 3;
            auto free = [&](int p) { return !MoveExposesBlackKing(b, p & 7, p >> 3, f, r); };
            int expected = -1;
            if (r <= 5 && squares[t + 8] == BP && free(t + 8)) expected = t + 8;
            else if (r == 4 && squares[t + 8] == 0 && squares[t + 16] == BP && free(t + 16)) expected = t + 16;
            for (int p = 0; p < 64 && expected < 0; ++p)
                if (squares[p] == BN && std::abs((p & 7) - f) * std::abs((p >> 3) - r) == 2 &&
                    !IsOnWhiteLineToBlackKing(b, p & 7, p >> 3))
                    expected = p;
            const int rays[8][3] = {{1, 1, 0x84}, {1, -1, 0x84}, {-1, 1, 0x84}, {-1, -1, 0x84},
                                    {0, -1, 0x88}, {0, 1, 0x88}, {-1, 0, 0x88}, {1, 0, 0x88}};
            for (const auto& d : rays) {
                if (expected >= 0) break;
                const int p = board_geometry::FirstPieceOnRay(squares, t, d[0], d[1]);
                if (p >= 0 && (squares[p] & d[2]) == d[2] && free(p)) expected = p;
            }
            uint8_t one[2] = {0xEE, 0xEE}, two[2] = {0xEE, 0xEE};
            ASSERT_EQ(FindBlackInterposer(b, f, r, one), expected >= 0 ? 1 : 0) << n << " " << t;
            ASSERT_EQ(FindBlackInterposer(b, occupied, f, r, two), expected >= 0 ? 1 : 0) << n << " " << t;
            if (expected < 0) continue;
            ++found;
            ASSERT_EQ(one[1] * 8 + one[0], expected) << n << " " << t;
            ASSERT_EQ(two[1] * 8 + two[0], expected) << n << " " << t;
        }
    }
    EXPECT_GT(found, 2000);
}

// Random positions: the filters keep exactly the moves that leave the king
// safe, in their order; in check the evasions hold all of them.
// The king-step verdicts answer as the move-maker's own test of a step: the
// square attacked once the king stands on it and has left its square. The
// first step of a list and every other move are left to the move-maker.
TEST(Legality, KingStepVerdictsAgreeWithTheStepsOwnTest) {
    std::mt19937 rng(20261225);
    int legal = 0, refused = 0;
    for (int n = 0; n < 600; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 1 + n % 15, n % 10);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (n % 3 == 0) b.m_bSlotsComplete = 0;
        TMove list[256];
        const int count = GenerateAllBlackMoves(b, list);
        TBlackKingStepVerdicts verdicts(b);
        bool stepSeen = false;
        for (int i = 0; i < count; ++i) {
            const TMove m = list[i];
            const int verdict = verdicts.Verdict(m);
            const bool step = b.m_aBoard[m.from] == BK && std::abs((m.to & 7) - (m.from & 7)) <= 1 &&
                              std::abs((m.to >> 3) - (m.from >> 3)) <= 1;
            if (!step || !stepSeen) {
                if (step) stepSeen = true;
                ASSERT_EQ(verdict, -1) << n << " " << i;
                continue;
            }
            TChessboard moved = b; // the step as the move-maker makes it before its test
            moved.m_aBoard[m.to] = BK;
            moved.m_aBoard[m.from] = 0;
            const bool attacked = IsAttackedByWhite(moved, m.to & 7, m.to >> 3) != 0;
            ASSERT_EQ(verdict, attacked ? 0 : 1) << n << " " << i;
            (attacked ? refused : legal)++;
        }
    }
    EXPECT_GT(legal, 300);
    EXPECT_GT(refused, 300);
}

TEST(Legality, FiltersAgreeWithPlayingTheMove) {
    std::mt19937 rng(11);
    int inCheck = 0, mates = 0;
    for (int n = 0; n < 3000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 8, 8);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (!UpdateCheckStates(b)) continue;
        const bool white = n % 2 == 0;
        if ((white ? b.m_chBlackCheck : b.m_chWhiteCheck) >= 0) continue;
        b.m_nPlies = b.m_nRootPlies = white ? 9 : 8;
        TMove all[256];
        int count = 0;
        for (int s = 0; s < 64; ++s)
            count += white ? GenerateWhitePieceMoves(b, s, all + count)
                           : GenerateBlackPieceMoves(b, s, all + count);
        std::vector<TMove> legal;
        for (int i = 0; i < count; ++i)
            if (ReferenceIsLegal(b, all[i])) legal.push_back(all[i]);
        const int check = white ? b.m_chWhiteCheck : b.m_chBlackCheck;
        TMove list[256];
        uint8_t generated;
        if (check >= 0) {
            ++inCheck;
            generated = white ? GenerateWhiteEvasions(b, list) : GenerateBlackEvasions(b, list);
        } else {
            std::copy(all, all + count, list);
            generated = uint8_t(count);
        }
        const uint8_t kept =
            white ? FilterLegalWhiteMoves(b, list, generated) : FilterLegalBlackMoves(b, list, generated);
        Names got = MoveNames(list, kept), want = MoveNames(legal.data(), int(legal.size()));
        if (check >= 0) {
            std::sort(got.begin(), got.end());
            std::sort(want.begin(), want.end());
            if (!white) {
                EXPECT_EQ(BlackHasLegalMove(b), legal.empty() ? 0 : 1) << n;
                mates += legal.empty();
            }
        }
        EXPECT_EQ(got, want) << "position " << n;
    }
    EXPECT_GT(inCheck, 100);
    EXPECT_GT(mates, 3);
}

// Random positions with Black in check: the yes or no of the legal-reply test
// against playing every move, over positions answered only by taking the
// checker, only by the king, only by stepping between, and mates, in single
// and double check (the test tries the capture first, the king next).
TEST(Legality, BlackHasLegalMoveAgreesOnEveryKindOfReply) {
    std::mt19937 rng(2026);
    int captureOnly = 0, kingOnly = 0, blockOnly = 0, mates = 0, doubleChecks = 0, pinnedTakers = 0;
    for (int n = 0; n < 40000; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 6 + n % 8, 3 + n % 9);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (!UpdateCheckStates(b) || b.m_chBlackCheck < 0 || b.m_chWhiteCheck >= 0) continue;
        b.m_nPlies = b.m_nRootPlies = 8;
        const int king = b.BlackKingSquare(), check = b.m_chBlackCheck;
        TMove all[256];
        int count = 0;
        for (int s = 0; s < 64; ++s) count += GenerateBlackPieceMoves(b, s, all + count);
        int byKing = 0, byCapture = 0, byBlock = 0;
        for (int i = 0; i < count; ++i) {
            const bool legal = ReferenceIsLegal(b, all[i]);
            if (all[i].from == king) {
                byKing += legal;
            } else if (all[i].to == check) {
                byCapture += legal;
                pinnedTakers += !legal && check < 64;
            } else {
                byBlock += legal;
            }
        }
        ASSERT_EQ(BlackHasLegalMove(b), byKing + byCapture + byBlock ? 1 : 0) << n;
        doubleChecks += check == 64;
        mates += byKing + byCapture + byBlock == 0;
        captureOnly += byCapture && !byKing && !byBlock;
        kingOnly += byKing && !byCapture && !byBlock;
        blockOnly += byBlock && !byKing && !byCapture;
    }
    EXPECT_GT(captureOnly, 50);
    EXPECT_GT(kingOnly, 1000);
    EXPECT_GT(blockOnly, 30);
    EXPECT_GT(mates, 300);
    EXPECT_GT(doubleChecks, 1000);
    EXPECT_GT(pinnedTakers, 10);
}

} // namespace

}  // namespace chess_movegen_legality_test
