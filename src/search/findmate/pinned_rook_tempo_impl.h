// The body of the pinned-rook tempo test, over the three searches it runs;
// included by its instantiation file (and by tests that run it over searches
// of their own).
#pragma once
#include <algorithm>
#include <cstring>

#include "chess/board/heuristic_bits.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/predicates/captures/captures.h"
#include "search/forcing/remote_king_pattern.h"
#include "chess/predicates/kings/king_zone_patterns.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "problems/problem.h"
#include "search/findmate/findmate_levels.h"
#include "search/findmate/level_support.h"
#include "search/findmate/pinned_rook_tempo.h"

namespace pinned_rook_tempo_detail {

// The searches of one variant: whether Black to move is lost (the defender
// level), whether White mates directly (the attacker level) and the final
// search of the manoeuvre, which reports its mating move.
template <int Variant> struct TTempoSearches {
    static int8_t BlackToMoveLost(TChessboard* node) { return FindDefenceLevel<Variant, false>(node); }
    static int8_t DirectMate(TChessboard* node) { return FindMateLevel<Variant, false>(node, true); }
    static int8_t TriangleMate(TChessboard* node) { return FindMateLevel<Variant, false, true>(node, true); }
};

// The queen pins a black rook against the king on a diagonal: the queen and
// the king share a diagonal without touching, only black rooks (at least one)
// stand between them, and the one nearest the king stands next to it.
inline bool QueenPinsRookOnDiagonal(const TChessboard& b, int queen) {
    const int king = b.BlackKingSquare();
    const int df = FileOf(king) - FileOf(queen), dr = RankOf(king) - RankOf(queen);
    if (df == 0 || (df < 0 ? -df : df) != (dr < 0 ? -dr : dr) || KingDistance(queen, king) <= 1) return false;
    const int step = (dr > 0 ? 8 : -8) + (df > 0 ? 1 : -1);
    int lastRook = -1;
    for (int s = queen + step; s != king; s += step) {
        if (b.m_aBoard[s] == BR)
            lastRook = s;
        else if (b.m_aBoard[s] != EMPTY)
            return false;
    }
    return lastRook >= 0 && KingDistance(lastRook, king) == 1;
}

// A stop or hand-over aimed at every thread or at this one.
inline bool Interrupted(const TChessboard& node) {
    TChessProblem* p = node.m_pProblem;
    if (p->m_nControl.load(std::memory_order_relaxed) < 2) return false;
    const findmate::TControlReading c = findmate::ReadControl(p);
    return c.value >= 2 && findmate::AimsAt(c.target, node.m_pSearchData->m_shThreadNo);
}

// A probe node: `source` with `plies` left and the root plies moved by as
// much (the plies played stay the same), the parent given (none when the
// probe is its own root), the tempo plies announced and the pawn-block level on.
inline void PrepareProbe(TChessboard& probe, const TChessboard& source, uint16_t plies, TChessboard* parent) {
    probe = source;
    probe.m_nRootPlies = uint16_t(probe.m_nRootPlies + plies - source.m_nPlies);
    probe.m_nPlies = plies;
    probe.m_pPrev = probe.m_nRootPlies == plies ? nullptr : parent;
    probe.m_pSearchData->m_shTempoPlies = int16_t(plies);
    probe.m_nHeuristics |= SH_USEBLOCKBLACKPAWNSLEVEL;
    findmate::RecomputeSubproblemKey(probe);
}

// Puts the node's heuristics word back (and the key that belongs to it)
// whatever ends the test.
class TWordRestore {
  public:
    explicit TWordRestore(TChessboard& node) : m_Node(node), m_nWord(node.m_nHeuristics) {}
    ~TWordRestore() {
        m_Node.m_pSearchData->m_bZugzwangSearchActive = 0;
        m_Node.m_nHeuristics = m_nWord;
        // The key goes with the word given back, not with the word of the last
        // search: a key of another word would file the node's stores elsewhere.
        findmate::RecomputeSubproblemKey(m_Node);
    }
    TWordRestore(const TWordRestore&) = delete;
    TWordRestore& operator=(const TWordRestore&) = delete;

  private:
    TChessboard& m_Node;
    const uint32_t m_nWord;
};

} // namespace pinned_rook_tempo_detail

template <int Variant, class Searches> bool TryPinnedRookTempoWith(TChessboard* node, TMove* matingMove) {
    using namespace pinned_rook_tempo_detail;
    TChessboard& X = *node;
    TSearchData& sd = *X.m_pSearchData;
    const uint16_t P = X.m_nPlies;

    // Preconditions.
    if (!X.m_bSlotsComplete || X.m_aPieceCounts[CNT_WQ] == 0 || X.m_nRelaxStage == 2 ||
        X.m_chWhiteCheck != -1 || P < 21)
        return false;
    if (X.m_pPrev && (X.m_LastMove.promo & PROMO_KIND_MASK) && X.m_LastMove.to < 64 &&
        !CanWhiteCaptureOn(X, FileOf(X.m_LastMove.to), RankOf(X.m_LastMove.to)))
        return false;
    // Geometry.
    const int queen = X.m_aWhitePieceSquares[SLOT_Q];
    if (queen >= 64 || X.m_aBoard[queen] != WQ || !QueenPinsRookOnDiagonal(X, queen)) return false;
    // Further guards: no probe of its own running, and Black has no free pawn
    // capture and no free watched figure that would spoil the zugzwang.
    if (sd.m_bZugzwangSearchActive || sd.m_shTempoPlies != -1 || CanSomeBlackPawnCapture(X) ||
        IsTrackedBlackPieceFree(X))
        return false;

    TWordRestore restore(X);
    X.m_nHeuristics &= ~uint32_t(SH_REDUCTIONTOGLOBREGPOS);
    X.m_chBlackCheck = -1;
    const int T = std::min(((P / 3) | 1) + 1, 14);

    for (int i = 2; i <= T; i += 2) {
        // Zugzwang probe: White passes, and Black, to move in the node's
        // position, must be mated within i plies.
        TChessboard& passed = ChildOnNextRecord(X);
        MakeWhiteNullMove(passed);
        TChessboard& copy = *NextStackRecord(passed);
        PrepareProbe(copy, passed, uint16_t(i), &passed);
        copy.m_nPlies = uint16_t(i + 1);
        TChessboard& probe = ChildOnNextRecord(copy);
        MakeWhiteNullMove(probe);
        const int8_t lost = Searches::BlackToMoveLost(&probe);
        if (Interrupted(X)) return false;
        sd.m_shTempoPlies = -1;
        if (lost != 1) continue;

        // Direct probe: White must not simply mate within i + 3 plies.
        TChessboard& direct = *NextStackRecord(X);
        PrepareProbe(direct, X, uint16_t(i + 3), &X);
        const int8_t directMate = Searches::DirectMate(&direct);
        if (Interrupted(X)) return false;
        sd.m_shTempoPlies = -1;
        if (directMate == 1) return false;

        // The triangle of the queen that keeps the pin.
        TShieldLine line;
        FindBlackKingShieldLine(X, line, queen);
        static_assert(offsetof(TShieldLine, m_nRookRankSquare) == 6);
        std::memcpy(sd.m_aZugzwangTriangle, &line, sizeof sd.m_aZugzwangTriangle);
        sd.m_nZugzwangTempoPlies = 0;
        std::memset(sd.m_aZugzwangReferenceBoard, 0, sizeof sd.m_aZugzwangReferenceBoard);
        sd.m_bZugzwangSearchActive = 0;
        sd.m_bSuggestQueenMoves = 0;
        X.m_nFlags112 |= 0x200;
        sd.m_nMarkedSquare = uint8_t(queen);
        sd.m_nMarkedSquarePlies = P;
        if (line.m_nMirrorSquare == 0xFF) return false;

        // Final search under SH_ZUGZWANGTRIANGLES with the node's plies.
        sd.m_nZugzwangTempoPlies = uint8_t(i + 1);
        sd.m_bZugzwangSearchActive = 1;
        sd.m_bSuggestQueenMoves = 1;
        std::memcpy(sd.m_aZugzwangReferenceBoard, X.m_aBoard, sizeof sd.m_aZugzwangReferenceBoard);
        X.m_nHeuristics |= SH_ZUGZWANGTRIANGLES;
        findmate::RecomputeSubproblemKey(X);
        const int8_t r = Searches::TriangleMate(&X);
        X.m_nHeuristics &= ~uint32_t(SH_ZUGZWANGTRIANGLES);
        sd.m_bZugzwangSearchActive = 0;
        if (r == 1) {
            if (Variant == 0 && matingMove) *matingMove = sd.m_MatingMove;
            return true;
        }
        sd.m_bSuggestQueenMoves = 0;
        return false;
    }
    return false;
}

template <int Variant> bool TryPinnedRookTempo(TChessboard* node, TMove* matingMove) {
    return TryPinnedRookTempoWith<Variant, pinned_rook_tempo_detail::TTempoSearches<Variant>>(node,
                                                                                              matingMove);
}
