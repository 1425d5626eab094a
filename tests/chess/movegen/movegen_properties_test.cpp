// Properties of the generators over random positions: the capture-only family
// against the full lists, and no heap allocation on any path.
#include <gtest/gtest.h>

#include <random>

#include "chess/board/setup.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "support/board_builder.h"
#include "support/movegen_reference.h"
#include "support/reference_attacks.h"

namespace chess_movegen_movegen_properties_test {

#if defined(BRENVOLT_SANITIZED)
// Part of the sanitizer runtime's common interface.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*, size_t),
                                                         void (*freeHook)(const volatile void*));
#define BRENVOLT_ALLOCATION_HOOKS 1
#endif

namespace {

#ifdef BRENVOLT_ALLOCATION_HOOKS
thread_local bool g_bCountAllocations = false;
thread_local int g_nAllocations = 0;

void CountAllocation(const volatile void*, size_t) {
    if (g_bCountAllocations) ++g_nAllocations;
}
void IgnoreFree(const volatile void*) {}
#endif

} // namespace

namespace {

TEST(MovegenProperties, CaptureFamilyIsTheCapturesOfTheFullLists) {
    std::mt19937 rng(3);
    int captures = 0;
    for (int n = 0; n < 1500; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 12, 12);
        TStandaloneBoard b;
        PlaceSquares(b, squares);
        if (!UpdateCheckStates(b) || b.m_chWhiteCheck >= 0) continue;
        for (int s = 0; s < 64; ++s) {
            TMove all[32], only[32];
            const int count = GenerateWhitePieceMoves(b, s, all);
            std::vector<std::string> expected;
            for (int i = 0; i < count; ++i) {
                const bool enPassant = b.m_aBoard[s] == WP && FileOf(all[i].from) != FileOf(all[i].to) &&
                                       b.m_aBoard[all[i].to] == 0;
                if (IsBlackPiece(b.m_aBoard[all[i].to]) || enPassant) expected.push_back(MoveName(all[i]));
            }
            EXPECT_EQ(MoveNames(only, GenerateCapturesOfPiece(b, s, only)), expected);
            captures += int(expected.size());
        }
    }
    EXPECT_GT(captures, 1000);
}

// The single-move test answers as the piece's list does for every plain
// move, and false for castling, promotions and captures en passant (which
// the list holds) and for everything the list does not hold: blocked pawns,
// lines through men, own men on the target, other men's squares.
TEST(MovegenProperties, PlainBlackPieceMoveIsWhatThePieceListHolds) {
    std::mt19937 rng(11);
    int held = 0, castlings = 0, enPassants = 0, promotions = 0, mismatches = 0;
    for (int n = 0; n < 300; ++n) {
        uint8_t squares[64];
        RandomSquares(rng, squares, 10, 12);
        if (n % 3 == 0 && squares[60] == EMPTY) {
            // The black king at home with rooks in the corners: castlings in the list.
            bool whiteKingNear = false;
            for (int s = 0; s < 64; ++s) {
                if (squares[s] == BK) squares[s] = EMPTY;
                whiteKingNear = whiteKingNear || (squares[s] == WK && KingDistance(s, 60) <= 1);
            }
            squares[whiteKingNear ? 4 : 60] = BK;
            if (!squares[56]) squares[56] = BR;
            if (!squares[63]) squares[63] = BR;
        }
        TStandaloneBoard parent, b;
        PlaceSquares(b, squares);
        for (int s = 0; s < 64; ++s)
            if (b.m_aBoard[s] == BP && rng() % 4 == 0) b.m_aBoard[s] |= BLOCKED_PAWN_MARK;
        // A white pawn that has just made its double step beside a black pawn.
        for (int s = 24; s < 32; ++s)
            if (b.m_aBoard[s] == WP && !b.m_aBoard[s - 8] && !b.m_aBoard[s - 16] &&
                ((s > 24 && b.m_aBoard[s - 1] == BP) || (s < 31 && b.m_aBoard[s + 1] == BP))) {
                b.m_pPrev = &parent;
                b.m_LastMove = TMove{uint8_t(s - 16), uint8_t(s), 0, 0};
                break;
            }
        for (int from = 0; from < 64; ++from) {
            TMove list[64];
            const int count = GenerateBlackPieceMoves(b, from, list);
            for (int to = 0; to < 64; ++to)
                for (uint8_t promo : {uint8_t(PROMO_NONE), uint8_t(MOVE_MARK_20), uint8_t(PROMO_QUEEN),
                                      uint8_t(PROMO_KNIGHT)}) {
                    const TMove move{uint8_t(from), uint8_t(to), promo, 0x5A};
                    bool inList = false;
                    for (int i = 0; i < count; ++i)
                        inList = inList || IsSameMove(list[i], move);
                    const uint8_t piece = b.m_aBoard[from];
                    const int df = (to & 7) - (from & 7);
                    const bool castling = piece == BK && (df == 2 || df == -2);
                    const bool enPassant = IsBlackPawnCode(piece) && df != 0 && b.m_aBoard[to] == EMPTY;
                    const bool isSpecial = castling || enPassant || (promo & PROMO_KIND_MASK);
                    if (inList) {
                        held += !isSpecial;
                        castlings += castling;
                        enPassants += enPassant;
                        promotions += (promo & PROMO_KIND_MASK) != 0;
                    }
                    if (IsPlainBlackPieceMove(b, move) != (inList && !isSpecial) && ++mismatches <= 5)
                        ADD_FAILURE()
                            << "position " << n << ": " << MoveName(move) << " in the list " << inList;
                }
        }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(held, 15000);
    EXPECT_GT(castlings, 50);
    EXPECT_GT(enPassants, 0);
    EXPECT_GT(promotions, 100);
}

// The sanitizer build reports every allocation of the thread to a hook.
TEST(MovegenProperties, NothingAllocated) {
#ifndef BRENVOLT_ALLOCATION_HOOKS
    GTEST_SKIP() << "allocation hooks need the sanitizer build";
#else
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(CountAllocation, IgnoreFree) != 0;
    ASSERT_TRUE(installed);
    TStandaloneBoard root, checked;
    SetUpFen(root, "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    SetUpFen(checked, "k3r3/8/2N5/1b5Q/8/8/8/4K3 w - - 0 1");
    TMove list[256];
    g_nAllocations = 0;
    g_bCountAllocations = true;
    int total = 0;
    for (TChessboard* b : {static_cast<TChessboard*>(&root), static_cast<TChessboard*>(&checked)}) {
        for (int s = 0; s < 64; ++s) {
            total += GenerateWhitePieceMoves(*b, s, list);
            total += GenerateBlackPieceMoves(*b, s, list);
            total += GenerateCapturesOfPiece(*b, s, list);
        }
        total += GenerateWhiteEvasions(*b, list);
        total += FilterLegalWhiteMoves(*b, list, uint8_t(GenerateWhitePieceMoves(*b, 4, list)));
        b->m_chBlackCheck = 4;
        total += GenerateBlackEvasions(*b, list) + BlackHasLegalMove(*b);
        b->m_chBlackCheck = -1;
    }
    g_bCountAllocations = false;
    EXPECT_GT(total, 0);
    EXPECT_EQ(g_nAllocations, 0);
    // The hook does see allocations.
    g_bCountAllocations = true;
    delete new int(total);
    g_bCountAllocations = false;
    EXPECT_EQ(g_nAllocations, 1);
#endif
}

} // namespace

}  // namespace chess_movegen_movegen_properties_test
