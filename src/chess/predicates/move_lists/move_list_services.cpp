#include "chess/predicates/move_lists/move_list_services.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_zone_patterns.h"
#include "chess/queries/square_finders.h"

// Calls up: the global register of a search.
#include "globalreg/store/register_lookup.h"

namespace {

bool SameMove(const TMove& a, const TMove& b) {
    return a.from == b.from && a.to == b.to && (a.promo & KIND_MASK) == (b.promo & KIND_MASK);
}

} // namespace

uint8_t AddWhiteKingApproachMoves(const TChessboard& node, TMove* list, uint8_t count) {
    TMove steps[16];
    const uint8_t n = WhiteKingMoves(node, node.m_chWhiteKingFile, node.m_chWhiteKingRank, steps);
    const int king = node.BlackKingSquare();
    uint8_t total = count;
    for (uint8_t i = 0; i < n; ++i) {
        if (KingDistance(steps[i].to, king) != 2) continue;
        bool known = false;
        for (uint8_t k = 0; k < count && !known; ++k)
            known = SameMove(list[k], steps[i]);
        if (!known) list[total++] = steps[i];
    }
    return total;
}

uint8_t KeepMovesOfGuardingPieces(const TChessboard& node, TMove* list, uint8_t count) {
    uint8_t kept = 0;
    for (uint8_t i = 0; i < count; ++i) {
        const uint8_t kind = node.m_aBoard[list[i].from] & KIND_MASK;
        if (kind == KING || kind == PAWN || !GetSquareGuardInfo(node, list[i].from)) continue;
        list[kept++] = list[i];
    }
    return kept;
}

namespace {

// A capture record; a pawn taking onto `lastRank` carries 16 in its third byte.
TMove LastRankCapture(const TChessboard& node, int from, int to, int lastRank) {
    const bool promotes = (node.m_aBoard[from] & KIND_MASK) == PAWN && RankOf(to) == lastRank;
    return MakeMove4(from, to, promotes ? 16 : 0, 0);
}

} // namespace

uint8_t ListLegalBlackCapturesOn(const TChessboard& node, int square, TMove* out) {
    if (unsigned(square) > 63) return 0;
    if (node.m_chBlackCheck >= 0 && node.m_chBlackCheck != square) return 0;
    uint8_t found[32];
    const uint8_t n = ListBlackCapturersOfSquare(node, FileOf(square), RankOf(square), found);
    uint8_t count = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const int from = found[i] & FOUND_SQUARE_MASK;
        if (MoveExposesBlackKing(node, FileOf(from), RankOf(from), FileOf(square), RankOf(square))) continue;
        out[count++] = LastRankCapture(node, from, square, 0);
    }
    return count;
}

uint8_t ListLegalWhiteCapturesOn(TChessboard& node, int square, TMove* out) {
    if (unsigned(square) > 63) return 0;
    if (node.m_chWhiteCheck >= 0 && node.m_chWhiteCheck != square) return 0;
    const int file = FileOf(square), rank = RankOf(square);
    uint8_t found[32];
    const uint8_t n = FindPiecesReachingSquare(node, file, rank, found);
    uint8_t count = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const int from = found[i] & FOUND_SQUARE_MASK;
        // A pawn takes diagonally only.
        if ((node.m_aBoard[from] & KIND_MASK) == PAWN && FileOf(from) == file) continue;
        if (MoveExposesWhiteKing(node, FileOf(from), RankOf(from), file, rank)) continue;
        out[count++] = LastRankCapture(node, from, square, 7);
    }
    const int king = node.WhiteKingSquare();
    if (KingDistance(king, square) == 1) {
        TLiftedPiece lifted(node, king);
        if (!IsSquareAttackedByBlack(node, file, rank)) out[count++] = MakeMove4(king, square, 0, 0);
    }
    return count;
}

uint8_t ListWhiteCapturesOnSquare(TChessboard& node, int square, TMove* out) {
    const int f = FileOf(square), r = RankOf(square), king = node.WhiteKingSquare();
    const int check = node.m_chWhiteCheck;
    if (check != -1 && check != square) {
        if (KingDistance(king, square) != 1) return 0;
        node.m_aBoard[king] = EMPTY;
        const bool attacked = IsSquareAttackedByBlack(node, f, r) != 0;
        node.m_aBoard[king] = WK;
        if (attacked) return 0;
        out[0] = TMove{uint8_t(king), uint8_t(square), 0, 0};
        return 1;
    }
    uint8_t takers[32];
    const uint8_t n = FindWhiteAttackersOfSquare(node, f, r, takers);
    uint8_t written = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const int from = takers[i] & 63;
        if (from != king && MoveExposesWhiteKing(node, FileOf(from), RankOf(from), f, r)) continue;
        const uint8_t promotion = node.m_aBoard[from] == WP && square > 55 ? KNIGHT : 0;
        out[written++] = TMove{uint8_t(from), uint8_t(square), promotion, 0};
    }
    return written;
}

bool IsRepetitionAfterKnightMoves(const TChessboard& node, int pairs) {
    if (int(node.m_nRootPlies) - int(node.m_nPlies) < 2 * pairs || !node.m_pPrev ||
        !node.m_aPieceCounts[CNT_WN])
        return false;
    auto captured = [](const TChessboard& child) {
        const TMove& m = child.m_LastMove;
        return child.m_pPrev->m_aBoard[m.to] != EMPTY && m.to != m.from;
    };
    int counted = 0, captures = 0, knightMoves = 0;
    for (const TChessboard* q = &node;;) {
        const TChessboard* r = q->m_pPrev;
        if (!r || captured(*q)) return false;
        const TChessboard* g = r->m_pPrev;
        if (!g || r->m_chBlackCheck == -1) return false;
        ++counted;
        if (captured(*r)) ++captures;
        if (r->m_aBoard[r->m_LastMove.to] == WN) ++knightMoves;
        if (counted >= pairs && captures && knightMoves) {
            bool same = true;
            for (int s = 0; s < 64 && same; ++s)
                same = node.m_aBoard[s] == g->m_aBoard[s] ||
                       (node.m_aBoard[s] == EMPTY && IsBlackPiece(g->m_aBoard[s]));
            if (same) return true;
        }
        q = g;
    }
}

bool SwitchToPreliminaryEdgeHeuristics(TChessboard& node) {
    TSearchData& sd = *node.m_pSearchData;
    if (!sd.m_bFFMPreliminary || !(node.m_nHeuristics & SH_FINDFORCEDMATE)) return false;
    sd.m_nFFMSavedHeuristics = node.m_nHeuristics;
    node.m_nHeuristics =
        (node.m_nHeuristics & ~uint32_t(SH_KEEPKINGONTHEEDGE | SH_ASSERTBLACKKINGSURROUNDED)) |
        SH_KEEPKINGWITHINEXTEDGE;
    node.m_nSubproblemKey = GetSubproblemKey(node);
    return true;
}

TGlobalRegister* GetGlobalRegisterOfPosition(TChessboard& node) {
    return GetGlobalRegisterForSearch(node);
}
