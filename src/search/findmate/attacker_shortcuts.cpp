#include "search/findmate/attacker_shortcuts.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/square_lists.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/kings/counts.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "search/findmate/additional_moves.h"
#include "search/findmate/findmate_levels.h"
#include "search/findmate/level_support.h"
#include "search/findmate/quicker_mate.h"
#include "chess/board/square_tests.h"

namespace {

// The quicker-mate probe that the bishop placements try before a full search.
template <int Variant> bool QuickerMateOfPlacement(TChessboard& node) {
    if constexpr (Variant == 0)
        return LookForQuickerMateWithAdditionalMoves(&node);
    else
        return LookForBoundedQuickerMate<Variant>(&node);
}

} // namespace

bool IsKingDrivenToEdge(TChessboard& node) {
    if (!node.m_pSearchData->m_bHeuristicFallback || !node.m_pPrev) return false;
    const TMove& last = node.m_LastMove;
    const int bk = node.BlackKingSquare();
    if (last.to != bk || last.from > 63) return false;
    if (IsEdgeSquare(last.from)) return false;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] + n[CNT_BQ] + n[CNT_WR] + n[CNT_BR] != 0) return false;
    if (!IsEdgeSquare(last.to)) return false;
    const bool loneBishop = n[CNT_BB] == 1 && n[CNT_BN] == 0;
    const bool oneColourBare = n[CNT_BB] == 0 && n[CNT_BN] == 0 &&
                               (node.m_nHeuristics & SH_ONECOLORPLAYPOSSIBLE) && (node.m_nColorPlay & 3);
    if (!loneBishop && !oneColourBare) return false;
    if (n[CNT_WB] > 1 || !node.m_bSlotsComplete) return false;
    if (n[CNT_BB] && n[CNT_WB]) {
        int black = -1, white = -1;
        for (int s = 0; s < 64; ++s) {
            if (black < 0 && node.m_aBoard[s] == BB) black = s;
            if (white < 0 && node.m_aBoard[s] == WB) white = s;
        }
        // Bishops of one colour can fight over the same squares: no shortcut.
        if (black >= 0 && white >= 0 && SquareColour(black) == SquareColour(white)) return false;
    }
    return !BlackKingHasFlightSquare(node, FileOf(bk), RankOf(bk));
}

template <int Variant, bool LogMoves> int8_t FindMateLevelEdgeFirst(TChessboard* node) {
    TChessboard& b = *node;
    findmate::THeuristicsRestore restore(b);
    b.m_nHeuristics |= SH_KEEPKINGONTHEEDGE;
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_WQ] + n[CNT_WR] == 0 && n[CNT_WN] + n[CNT_WB] <= 2) {
        SquareList23 attackers;
        attackers.Clear();
        if (CollectAttackersOfBlackKingZone(b, attackers) > 0) b.m_nHeuristics |= SH_AREKINGSNEAR;
    }
    b.m_pSearchData->m_bEdgeStrict = 1;
    findmate::RecomputeSubproblemKey(b);
    const int8_t r = FindMateLevel<Variant, LogMoves>(node, true);
    restore.Restore();
    return r > 0 ? r : 0;
}

template <int Variant, bool LogMoves> bool TestOneColourPlayBishops(TChessboard* node) {
    TChessboard& b = *node;
    const uint8_t mode = b.m_nColorPlay & 3;
    if (mode != 1 && mode != 2) return false;
    b.m_nColorPlay = uint8_t(b.m_nColorPlay & ~3);
    findmate::RecomputeSubproblemKey(b);
    const TChessboard saved = b;
    auto restore = [&] {
        b = saved;
        b.m_nColorPlay = uint8_t((b.m_nColorPlay & ~3) | mode);
        findmate::RecomputeSubproblemKey(b);
    };
    const int parity = mode % 2;
    for (int i = 0; i < 32; ++i) {
        const int rank = i / 4, k = i % 4;
        const int file = (rank & 1) ? 2 * k + parity : 2 * k + 1 - parity;
        const uint8_t square = uint8_t(SquareOf(file, rank));
        b = saved;
        b.m_LastMove.from = b.m_LastMove.to = square;
        if (b.m_aBoard[square] != EMPTY) continue;
        PutPiece(b, square, BB);
        const int wk = b.WhiteKingSquare();
        // The bishop may stand in the line of a check on the white king.
        if (b.m_chWhiteCheck != -1 && !IsSquareAttackedByBlack2(b, FileOf(wk), RankOf(wk)))
            b.m_chWhiteCheck = -1;
        const bool mated = (b.m_nPlies > 2 && !(b.m_nHeuristics & SH_ZUGZWANGTRIANGLES) &&
                            QuickerMateOfPlacement<Variant>(b)) ||
                           FindMateLevel<Variant, LogMoves>(&b, true) > 0;
        if (!mated) {
            restore();
            return false;
        }
    }
    restore();
    return true;
}

uint8_t PrependListedSeaSnakeMoves(TChessboard& node, TMove* moves, uint8_t count,
                                   const std::set<TMoveKey3>& followUps) {
    if (followUps.empty()) return count;
    TMove legal[256];
    const uint8_t n = GenerateAllWhiteMoves(node, legal);
    auto same = [](const TMove& m, const TMoveKey3& key) {
        return m.from == key[0] && m.to == key[1] &&
               (m.promo & PROMO_KIND_MASK) == (key[2] & PROMO_KIND_MASK);
    };
    for (const TMoveKey3& key : followUps) {
        bool listed = false;
        for (int i = 0; i < count && !listed; ++i)
            listed = same(moves[i], key);
        if (listed) continue;
        bool isLegal = false;
        for (int i = 0; i < n && !isLegal; ++i)
            isLegal = same(legal[i], key);
        if (!isLegal || count == 255) continue;
        for (int i = count; i > 0; --i)
            moves[i] = moves[i - 1];
        moves[0] = TMove{key[0], key[1], key[2], 0};
        ++count;
    }
    return count;
}

template int8_t FindMateLevelEdgeFirst<0, false>(TChessboard*);
template int8_t FindMateLevelEdgeFirst<0, true>(TChessboard*);
template int8_t FindMateLevelEdgeFirst<1, false>(TChessboard*);
template int8_t FindMateLevelEdgeFirst<1, true>(TChessboard*);
template int8_t FindMateLevelEdgeFirst<2, false>(TChessboard*);
template int8_t FindMateLevelEdgeFirst<2, true>(TChessboard*);
template bool TestOneColourPlayBishops<0, false>(TChessboard*);
template bool TestOneColourPlayBishops<0, true>(TChessboard*);
template bool TestOneColourPlayBishops<1, false>(TChessboard*);
template bool TestOneColourPlayBishops<1, true>(TChessboard*);
template bool TestOneColourPlayBishops<2, false>(TChessboard*);
template bool TestOneColourPlayBishops<2, true>(TChessboard*);
