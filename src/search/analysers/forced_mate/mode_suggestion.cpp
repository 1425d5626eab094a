#include "search/analysers/forced_mate/mode_suggestion.h"
#include "chess/board/officer_counts.h"

#include "chess/board/attacks.h"
#include "chess/board/colour_flip.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "chess/predicates/checks/safe_checks.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "search/analysers/candidate/analyser_services.h"
#include "search/analysers/forced_mate/mate_patterns.h"
#include "search/analysers/forced_mate/material_grade.h"
#include "search/analysers/kings/small_tests.h"
#include "search/heuristics/relaxation_predicates.h"
#include "chess/board/piece_kinds.h"
#include "chess/predicates/mates/mating_checks.h"

namespace {

int MenOnBoard(const uint8_t* n) {
    int men = 2;
    for (int i = 0; i < 10; ++i)
        men += n[i];
    return men;
}

bool IsCornerField(int square) {
    const int f = FileOf(square), r = RankOf(square);
    return (f == 0 || f == 7) && (r == 0 || r == 7);
}

// The black men in the box of `radius` around the black king, the king left out.
int BlackMenNearKing(const TChessboard& node, int radius) {
    const int k = node.BlackKingSquare(), kf = FileOf(k), kr = RankOf(k);
    int count = 0;
    for (int f = kf - radius; f <= kf + radius; ++f)
        for (int r = kr - radius; r <= kr + radius; ++r)
            if (OnBoard(f, r) && SquareOf(f, r) != k && IsBlackPiece(node.m_aBoard[SquareOf(f, r)])) ++count;
    return count;
}

int FindSquareHolding(const TChessboard& node, uint8_t code, int from = 0) {
    for (int s = from; s < 64; ++s)
        if (node.m_aBoard[s] == code) return s;
    return -1;
}

// The squares of White's rooks (at most two): the slots while complete, else
// the first two found from a1.
int WhiteRookSquares(const TChessboard& node, int (&rooks)[2]) {
    int n = 0;
    if (node.m_bSlotsComplete) {
        for (int slot : {SLOT_R0, SLOT_R1})
            if (node.m_aWhitePieceSquares[slot] < 64) rooks[n++] = node.m_aWhitePieceSquares[slot];
        return n;
    }
    const int first = FindSquareHolding(node, WR);
    if (first < 0) return 0;
    rooks[n++] = first;
    const int second = FindSquareHolding(node, WR, first + 1);
    if (second >= 0) rooks[n++] = second;
    return n;
}

// With no queen, one or two rooks and all of them of little use: 1.
uint8_t RookFlag(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] || n[CNT_WR] < 1 || n[CNT_WR] > 2) return 0;
    int rooks[2];
    const int count = WhiteRookSquares(node, rooks);
    if (count == 0) return 0;
    for (int i = 0; i < count; ++i)
        if (!IsWhiteRookOfLittleUse(node, rooks[i])) return 0;
    return 1;
}

// Runs `probe` on a copy of the node turned over to the other side. The node
// itself is never written: it may be the root record, which other threads
// (the watchdog, the progress) read while the pre-analysis runs.
template <typename Probe> auto OnFlippedNode(const TChessboard& node, Probe probe) {
    TChessboard flipped = node;
    FlipBoardAndSwapColours(flipped);
    const bool recounted = RecountPosition(flipped, true);
    return recounted ? probe(flipped) : decltype(probe(flipped)){};
}

uint16_t Fallback(TChessboard& node, int w, int v, uint8_t rookFlag) {
    if (!node.m_aPieceCounts[CNT_WB]) return 0;
    return uint16_t(GradeForcedMateByMaterial(node, int16_t(w), int16_t(v), rookFlag) + 1);
}

void CollectRegionFrom(TChessboard& node, int start, int king, SquareList64& region) {
    int added[8];
    int count = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = FileOf(start) + df, r = RankOf(start) + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            const int s = SquareOf(f, r);
            if (s == king || IsBlackPiece(node.m_aBoard[s]) || region.Contains(uint8_t(s))) continue;
            if (IsSquareAttackedByWhite(node, f, r)) continue;
            if (region.Add(uint8_t(s)) < 0) continue;
            added[count++] = s;
        }
    for (int i = 0; i < count; ++i)
        CollectRegionFrom(node, added[i], king, region);
}

} // namespace

int16_t AdjustBlackMaterialForPromotions(const TChessboard& node, int16_t material) {
    int runners = 0;
    for (int s = 8; s < 16; ++s) {
        if ((node.m_aBoard[s] & ~BLOCKED_PAWN_MARK) != BP) continue;
        const uint8_t front = node.m_aBoard[s - 8];
        const bool free = front == EMPTY || front == BK;
        const bool takeLeft = FileOf(s) > 0 && IsWhitePiece(node.m_aBoard[s - 9]);
        const bool takeRight = FileOf(s) < 7 && IsWhitePiece(node.m_aBoard[s - 7]);
        if (free || takeLeft || takeRight) ++runners;
    }
    return int16_t(material + 2 * runners);
}

int16_t AdjustWhiteMaterialForPromotions(TChessboard& node, int16_t material) {
    int w = material;
    if (TestWhitePromotionLines(node)) w += 8;
    uint8_t attackers = 0;
    if (node.m_aPieceCounts[CNT_WQ] == 1 && IsWhiteQueenEndangered(node, attackers)) w -= 7;
    return int16_t(w);
}

void CollectBlackKingRegion(TChessboard& node, int start, SquareList64& region) {
    if (start < 0 || start > 63) return;
    const int king = node.BlackKingSquare();
    TRawSquareLift lifted(node, king);
    CollectRegionFrom(node, start, king, region);
}

uint8_t CountMenNearBlackKing(const TChessboard& node, int radius) {
    const int k = node.BlackKingSquare(), kf = FileOf(k), kr = RankOf(k);
    int count = 0;
    for (int f = kf - radius; f <= kf + radius; ++f)
        for (int r = kr - radius; r <= kr + radius; ++r)
            if (OnBoard(f, r) && node.m_aBoard[SquareOf(f, r)]) ++count;
    return uint8_t(count - 1);
}

bool IsWhiteRookOutOfPlay(TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    if (ClassifyRookLineToBlackKingZone(node, square)) return false;
    const int k = node.BlackKingSquare();
    // Lifting a rook and putting it back may swap the two rook slots: the
    // node is put back from a copy so that it is left byte for byte as it was.
    const TChessboard saved = node;
    bool outOfPlay = true;
    {
        TLiftedPiece rook(node, square);
        static constexpr int kDirs[4][2] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
        for (const auto& d : kDirs) {
            for (int f = FileOf(square) + d[0], r = RankOf(square) + d[1]; outOfPlay && OnBoard(f, r);
                 f += d[0], r += d[1]) {
                const int s = SquareOf(f, r);
                const uint8_t code = node.m_aBoard[s];
                if (IsWhitePiece(code)) break;
                uint8_t capturer = 0;
                if (!FindBlackCapturer(node, f, r, capturer) &&
                    (KingDistance(s, k) > 1 || IsAttackedByWhite(node, f, r)) &&
                    ClassifyRookLineToBlackKingZone(node, s))
                    outOfPlay = false;
                if (code) break;
            }
            if (!outOfPlay) break;
        }
    }
    node = saved;
    return outOfPlay;
}

bool IsWhiteRookOfLittleUse(TChessboard& node, int square) {
    if (IsWhiteRookOutOfPlay(node, square)) return true;
    if ((node.m_nFlags112 & F112_LONG_PROBLEM) || MenOnBoard(node.m_aPieceCounts) < 18) return false;
    const int near = CountMenNearBlackKing(node, 1);
    if (near < 3) return false;
    const int wider = CountMenNearBlackKing(node, 2);
    if (near == 3 && wider < 13) return false;
    const bool offEdge = (node.m_nFlags114 & F114_EDGE_MASK) != 0;
    return wider >= (offEdge ? 7 : 6);
}

bool IsBlackKingZoneOverrun(TChessboard& node) {
    if (node.m_aPieceCounts[CNT_WQ] && BlackMenNearKing(node, 2) == 0) return true;
    if (CountWhitePiecesNearBlackKing(node, 2) < 4) return false;
    const int k = node.BlackKingSquare(), kf = FileOf(k), kr = RankOf(k);
    for (int f = kf - 2; f <= kf + 2; ++f)
        for (int r = kr - 2; r <= kr + 2; ++r)
            if (OnBoard(f, r) && (node.m_aBoard[SquareOf(f, r)] & 0x48) == 0x48) return true;
    return false;
}

uint16_t SuggestFindForcedMateMode(TChessboard& node, int16_t whiteMaterial, int16_t blackMaterial,
                                   uint8_t flights) {
    const uint8_t* n = node.m_aPieceCounts;
    const int W = whiteMaterial, B = blackMaterial;
    const int k = node.BlackKingSquare();
    const int officers = WhiteOfficers(n);

    const uint16_t pattern = MatchForcedMatePatterns(node, whiteMaterial, blackMaterial, flights);
    if (pattern) return uint16_t(pattern < 256 ? pattern + 2 : pattern + 512);

    const uint8_t t = RookFlag(node);

    if (flights == 0) {
        const bool noHeavy = !n[CNT_WQ] && !n[CNT_WR];
        if ((noHeavy || (t == 1 && B - ValueOfBlockedPiecesNextToSquare(node, k) >= W)) &&
            n[CNT_WB] + n[CNT_WN] + t >= 3 && MenOnBoard(n) >= 10) {
            const uint8_t r = GradeForcedMateByMaterial(
                node, whiteMaterial, AdjustBlackMaterialForPromotions(node, blackMaterial), t);
            return uint16_t(r + 1);
        }
    }

    if (n[CNT_WQ]) {
        if (!n[CNT_WR] && !n[CNT_WN] && !n[CNT_WP] && n[CNT_BB] && officers == 2 && B >= (3 * W) / 2) {
            SquareList23 defenders{};
            if (CollectBlackDefendersOfKingZone(node, true, defenders) == 0 &&
                CountBlackPiecesNearBlackKing(node) == 0)
                return 3;
        }
        const int nextToKing = BlackMenNearKing(node, 1);
        if (nextToKing >= 5 && officers <= 3 && n[CNT_WR] + n[CNT_WQ] == 1 && !CanWhiteQueenGiveCheck(node)) {
            SquareList23 defenders{};
            if (CollectBlackDefendersOfKingZone(node, false, defenders) >= 3) {
                SquareList64 region{};
                CollectBlackKingRegion(node, k, region);
                if (region.Count() >= 29) return 4;
            }
        }
        const uint8_t blocked = node.m_pSearchData ? node.m_pSearchData->m_nBlockedFigures : 0;
        if (uint8_t(BlackOfficers(n) - blocked) < 3) return 0;
        if (MenOnBoard(n) <= 12) return 0;
        if (BlackMenNearKing(node, 2) == 0 && officers <= 2) return 0;
        if (nextToKing >= 4 && W < (4 * B) / 3 && FlightsWithKingLifted(node) <= 1) {
            SquareList23 defenders{};
            if (CollectBlackDefendersOfKingZone(node, true, defenders) >
                CountWhiteAttackersOfKingZone(node, true))
                return 2;
        }
    }

    int v = AdjustBlackMaterialForPromotions(node, blackMaterial);
    int w = AdjustWhiteMaterialForPromotions(node, whiteMaterial);
    const bool ahead = IsCornerField(k) ? w > v : (4 * w) / 3 > v;
    if (!ahead) return Fallback(node, w, v, t);

    SquareList23 pinned{};
    ListPinnedWhitePieces(node, pinned);
    for (int i = 0; i < pinned.Count(); ++i) {
        const uint8_t code = node.m_aBoard[pinned[i] & 63];
        if (code == WR)
            w -= 4;
        else if (code == WB || code == WN)
            w -= 2;
    }

    if (!n[CNT_WQ]) {
        if (n[CNT_WR] <= 1) w -= 2 - n[CNT_WR];
        if (n[CNT_WR] == 1) {
            const int rook = FindSquareHolding(node, WR);
            if (rook >= 0 && IsWhiteRookOfLittleUse(node, rook)) {
                w -= 2;
                if (w <= v) return Fallback(node, w, v, t);
            }
        }
    }

    if ((4 * w) / 3 <= v) return Fallback(node, w, v, t);

    const TSearchData* sd = node.m_pSearchData;
    auto active = [&](int count, int inactive) { return count - (sd ? inactive : 0); };
    if (sd && active(n[CNT_BQ], sd->m_nInactiveQueens) >= 1 && active(n[CNT_BR], sd->m_nInactiveRooks) >= 2 &&
        active(n[CNT_BB], sd->m_nInactiveBishops) >= 2 && active(n[CNT_BN], sd->m_nInactiveKnights) >= 2) {
        if (node.m_chWhiteCheck != -1) return Fallback(node, w, v, t);
        const int blackMoves = OnFlippedNode(node, [](TChessboard& flipped) {
            TMove moves[256];
            const uint8_t count = GenerateAllWhiteMoves(flipped, moves);
            return int(count ? FilterLegalWhiteMoves(flipped, moves, count) : 0);
        });
        if (blackMoves >= 2) return Fallback(node, w, v, t);
    }

    if (node.m_chWhiteCheck == -1) {
        const bool forcing = OnFlippedNode(node, [](TChessboard& flipped) {
            if (!(flipped.m_nPlies & 1)) ++flipped.m_nPlies;
            return HasMatingCheck(flipped);
        });
        if (forcing) return Fallback(node, w, v, t);
    }

    if (flights == 0 && !n[CNT_WQ] && n[CNT_WR] <= 1) {
        if (v < w) return 0;
        if (CountUnrammedWhitePawns(node) <= 2) return 2;
        if (v >= (5 * w) / 4) return 2;
        const int heavy = n[CNT_BR] + n[CNT_BQ];
        if (heavy >= 2 || (heavy == 1 && n[CNT_BB] + n[CNT_BN] >= 3)) return 2;
        if (n[CNT_WR] == 1) {
            const int rook = FindSquareHolding(node, WR);
            if (rook >= 0 && IsWhiteRookOfLittleUse(node, rook)) return 2;
        }
    }

    if (v <= w || n[CNT_WQ] != 1) return 0;
    const int q = WhiteQueenSlotSquare(node);
    if (q < 0) return 0;
    uint8_t attackers = 0;
    const bool endangered = IsWhiteQueenEndangered(node, attackers);
    if (KingDistance(q, k) == 2 && !HasSafeCheckWithPiece(node, q)) return endangered ? 3 : 2;
    return endangered ? 3 : 0;
}

void ApplyFindForcedMateMode(TChessboard& node, uint16_t suggestion) {
    TSearchData& d = *node.m_pSearchData;
    const int lo = suggestion & 0xFF, hi = suggestion >> 8;
    d.m_bFFMAddCapturesNearBlackKing = 1;
    d.m_nVerifyHeuristics = -1;
    int relaxations, start;
    if (lo <= 1) {
        relaxations = 0;
        start = 2;
    } else {
        relaxations = (lo == 2 && hi == 0) ? 1 : lo;
        start = IsBlackKingZoneOverrun(node) ? 3 : 2;
    }
    start += hi;
    if (start == 3 && relaxations == 4) relaxations = 3;
    if (start + relaxations > 9) relaxations = 9 - start;
    if (relaxations < 0) relaxations = 0;
    d.m_nFFMMode = d.m_nFFMInitialMode = uint8_t(start);
    d.m_nFFMRelaxations = uint8_t(relaxations);
}
