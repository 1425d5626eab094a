#include "search/defence/ordering/scoring_king_moves.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/officer_counts.h"
#include "chess/board/search_data.h"
#include "chess/board/square_tests.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/candidate/safe_white_move.h"
#include "search/analysers/pawns/promotions.h"
#include "search/defence/black_promotion_tests.h"
#include "search/defence/king_zone_tests.h"
#include "search/defence/material_counters.h"
#include "search/defence/material_tests.h"
#include "search/defence/ordering/defence_ordering_tests.h"
#include "search/defence/ordering/scoring_checks.h"
#include "search/defence/short_threat_searches.h"
#include "search/probes/reply_ordering_tests.h"

namespace {

// How much a black pawn's nearness to promotion weighs in the king's race, by its rank.
constexpr int kRaceWeight[8] = {0, 8, 4, 2, 2, 1, 1, 0};

bool HasNoWhiteRookOrQueen(const TChessboard& b) {
    return b.m_aPieceCounts[CNT_WR] + b.m_aPieceCounts[CNT_WQ] == 0;
}

// White has one officer, or two and neither a rook nor a queen: too little
// to win the black pawns and mate at once.
bool HasFewWhiteOfficers(const TChessboard& b) {
    const int w = WhiteOfficers(b);
    return w <= 1 || (w == 2 && HasNoWhiteRookOrQueen(b));
}

// The black pawn on `pawn` screens the black king of `b` from a white line
// piece along the king's rank or a diagonal (never along the file; a pawn on
// file a or h is never taken as pinned).
bool IsPawnPinnedToKing(const TChessboard& b, int pawn) {
    const int f = FileOf(pawn), r = RankOf(pawn);
    if (f == 0 || f == 7) return false;
    const int df = f - b.m_chBlackKingFile, dr = r - b.m_chBlackKingRank;
    const bool onLine = (dr == 0 && df != 0) || (df != 0 && (df == dr || df == -dr));
    return onLine && IsDiscoveredCheckLine(b, f, r);
}

struct TScores {
    int16_t& coarse;
    int16_t& fine;
    int8_t edgeGain = 0;
    void AddCoarse(int d) { coarse = int16_t(coarse + d); }
    void AddFine(int d) { fine = int16_t(fine + d); }
    // A pawn the king leaves to its fate: one coarse point more, and the
    // reward for the king's edge move is taken back.
    void TakeBackEdgeGain() {
        AddCoarse(-1);
        if (edgeGain > 0) {
            AddFine(-edgeGain);
            edgeGain = 0;
        }
    }
};

// ---------------------------------------------------------------- edge, flights, lone pawn

// Answers true when the neighbourhood survey follows, false when the stage
// goes straight to its closing gate.
template <bool bSmall>
bool EdgeAndFlights(TScores& s, TChessboard& node, TChessboard& child, const TDefenceNodeFacts& facts,
                    const TDefenceFrame& frame, const TDefenceReplyInfo& reply) {
    const uint32_t h = node.m_nHeuristics;
    const uint8_t* n = node.m_aPieceCounts;
    const int from = SquareOf(reply.m_chFromFile, reply.m_chFromRank);
    const int to = SquareOf(reply.m_chToFile, reply.m_chToRank);
    const int nf = node.m_chBlackKingFile, nr = node.m_chBlackKingRank;
    const int cf = child.m_chBlackKingFile, cr = child.m_chBlackKingRank;
    const int childEdge = BlackKingEdgeDistance(child);

    // The king against the white pawn it has to stop.
    if (node.m_nFlags114 & 0x800) {
        const int8_t d = int8_t(BlackKingDistanceScore(child, facts.m_chTrackedPawnFile, facts.m_chTrackedPawnRank));
        s.AddCoarse(d - facts.m_nTrackedPawnDistance);
    }

    if (h & SH_KEEPKINGONTHEEDGE) {
        if (childEdge != 0) s.AddFine(-(4 + g_aEdgeDistance[nf] + g_aEdgeDistance[nr]));
    } else if (h & SH_KEEPKINGWITHINEXTEDGE) {
        const int before = std::min(g_aEdgeDistance[nf], g_aEdgeDistance[nr]);
        const int after = std::min(g_aEdgeDistance[cf & 7], g_aEdgeDistance[cr & 7]);
        if (before < after) s.AddFine(-(2 + g_aEdgeDistance[nf] + g_aEdgeDistance[nr]));
    }

    if constexpr (!bSmall) {
        if ((h & SH_ASSERTBLACKKINGSURROUNDED) && !facts.m_bMinimalAnalysis) {
            const int flights = FlightsWithKingLifted(child);
            const bool quiet = reply.m_chCapturedKind == 0 && child.m_chWhiteCheck == -1;
            if (flights >= facts.m_nBlackKingFlights || quiet)
                s.AddFine(2 * (int(facts.m_nBlackKingFlights) - flights));
        }
    }

    // A bare ending with one white pawn: the king heads for the square in front of it.
    if ((node.m_nFlags112 & 0x400) && n[CNT_WP] == 1 && n[CNT_WR] == 0 && n[CNT_WQ] == 0) {
        int pawn = 0;
        while (pawn < 64 && node.m_aBoard[pawn] != WP) ++pawn;
        if (pawn < 64) {
            if (to == pawn) {
                s.AddCoarse(n[CNT_WB] + n[CNT_WN] >= 2 ? -1 : -3);
            } else {
                const int tf = FileOf(pawn), tr = RankOf(pawn) + 1;
                auto g = [&](int sq) {
                    const int df = std::abs(FileOf(sq) - tf), dr = std::abs(RankOf(sq) - tr);
                    return 2 * std::max(df, dr) + std::min(df, dr);
                };
                s.AddFine(int8_t(g(to) - g(from)));
            }
            return false;
        }
    }

    // How far the king leaves (or reaches) the edge, by the node's edge values.
    const int8_t vc = BlackKingEdgeValueWith(node.m_nFlags112, child.m_nFlags114, cf, cr);
    int w = 0;
    bool byEdgeRules = true;
    if (node.m_nFlags112 & 0x8) {
        w = vc - facts.m_nBlackKingEdgeValue;
        byEdgeRules = false;
    } else if (facts.m_bPawnEndgameFocus) {
        if (facts.m_bMinimalAnalysis) {
            byEdgeRules = false;
        } else {
            const int m = KingDistance(child.BlackKingSquare(), child.WhiteKingSquare());
            const int lim = m <= 3 && WhiteOfficers(child) >= 2 ? 2 : 1;
            if (FlightsWithKingLifted(child) > lim) byEdgeRules = false;
        }
    }
    if (byEdgeRules) {
        if (node.m_nFlags112 & F112_LONG_PROBLEM) {
            const int8_t diff = int8_t(vc - facts.m_nBlackKingEdgeValue);
            if (diff == 0) {
                if (childEdge == 0 && n[CNT_WR] + n[CNT_WQ] < 2) s.AddCoarse(-2);
            } else {
                const int q = diff / 4;
                w = diff + 8 * ((q > 0) - (q < 0));
                if (w > 0 && frame.m_nCaptureValue >= 2) w = 0;
            }
        } else {
            w = vc - facts.m_nBlackKingEdgeValue;
        }
    }
    s.edgeGain = 0;
    if (!((h & SH_ASSERTBLACKKINGSURROUNDED) && w >= 0 && !IsEdgeSquare(to))) {
        s.AddFine(w);
        s.edgeGain = int8_t(w);
    }

    if constexpr (bSmall) return false;
    if ((h & SH_FINDFORCEDMATE) || facts.m_bMinimalAnalysis) return false;
    if (facts.m_nBlackKingFlights <= 1 && (n[CNT_WQ] != 0 || (n[CNT_WR] != 0 && n[CNT_WR] + n[CNT_WB] + n[CNT_WN] >= 2)))
        return false;
    return true;
}

// ---------------------------------------------------------------- neighbourhood survey

// A black pawn next to the king's new square: escorted, shielded, unpinned or left exposed.
void ScoreNeighbourPawn(TScores& s, TChessboard& child, const TChessboard& node, const TDefenceNodeFacts& facts,
                        const TDefenceReplyInfo& reply, int square, int oldKing, int newKing) {
    const int f = FileOf(square), r = RankOf(square);
    const bool safe = IsSquareSafeForBlack(child, f, r) != 0;
    const bool noHeavy = HasNoWhiteRookOrQueen(child);
    const bool promotes = !facts.m_bLightAnalysis && r == 1;
    auto promotionHeld = [&] { return TestBlackPromotionSquare(child, f, 1) <= 0; };

    if (facts.m_aRunningBlackPawns.Contains(uint8_t(square))) {
        if (!safe) {
            s.AddFine(noHeavy ? 4 : 1);
            return;
        }
        if (IsPawnPinnedToKing(node, square)) {
            if (IsPawnPinnedToKing(child, square)) return;
            // The king move frees the pawn; more so when the king also covers its road.
            int k = 0;
            if (KingDistance(SquareOf(f, r - 1), newKing) == 1) {
                k = 2;
                for (int q = r - 2; q >= 0; --q)
                    if (KingDistance(SquareOf(f, q), newKing) != 1) {
                        k = 1;
                        break;
                    }
            }
            s.AddFine(-(2 + k));
            if (promotes && promotionHeld()) {
                s.AddCoarse(-1);
                if (HasFewWhiteOfficers(child)) s.TakeBackEdgeGain();
            }
            return;
        }
        if (promotes && !IsPawnPinnedToKing(child, square) && promotionHeld()) s.AddCoarse(-1);
        return;
    }

    if (safe) {
        if (noHeavy) {
            s.AddFine(-4);
        } else if (HasLightWhiteMaterial(child)) {
            bool lower = false;
            for (int i = 0; i < facts.m_aRunningBlackPawns.Count(); ++i)
                if (RankOf(facts.m_aRunningBlackPawns[i]) < r) lower = true;
            s.AddFine(lower ? -1 : -4);
        } else {
            s.AddFine(-1);
        }
        if (promotes && promotionHeld()) {
            s.AddCoarse(-2);
            if (HasFewWhiteOfficers(child)) s.TakeBackEdgeGain();
        }
        return;
    }

    if (square == newKing + 8 && reply.m_chCapturedKind == 0) {
        if (HasLightWhiteMaterial(child) && !HasKingOrPawnOnNearFiles(child, f, r)) s.AddFine(2);
        return;
    }
    if (KingDistance(square, oldKing) <= 1 || !HasLightWhiteMaterial(child) || HasKingOrPawnOnNearFiles(child, f, r))
        return;
    if (IsAttackedByWhite(child, f, r) && !IsSquareAttackedByBlack2Without(child, f, r, oldKing)) {
        s.AddCoarse(-1);
        return;
    }
    const int ahead = SquareOf(f, r - 1);
    const uint8_t code = child.m_aBoard[ahead];
    const bool held = IsAttackedByWhite(child, f, r - 1) || (IsWhitePiece(code) && code != WQ && code != WK);
    if (held && !IsSquareAttackedByBlack2Without(child, f, r - 1, oldKing)) s.AddFine(-3);
}

void SurveyNeighbourhood(TScores& s, TChessboard& node, TChessboard& child, const TDefenceNodeFacts& facts,
                         const TDefenceFrame& frame, const TDefenceReplyInfo& reply) {
    const int oldKing = node.BlackKingSquare();
    const int newKing = SquareOf(reply.m_chToFile, reply.m_chToRank);
    const bool anyPawnListed = facts.m_aRunningBlackPawns.Count() + facts.m_aOtherBlackPawns.Count() > 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            if (df == 0 && dr == 0) continue;
            const int nf = reply.m_chToFile + df, nr = reply.m_chToRank + dr;
            if (nf >= 0 && nf < 8 && nr >= 0 && nr < 8) {
                const int sq = SquareOf(nf, nr);
                const uint8_t p = node.m_aBoard[sq];
                if (IsWhitePiece(p)) {
                    // An undefended white piece that the king now touches.
                    if (KingDistance(sq, oldKing) > 1 && !IsAttackedByWhite(child, nf, nr)) {
                        if (p == WP && IsFileOpenAhead(node, nf, nr) && anyPawnListed)
                            s.AddFine(-1);
                        else
                            s.AddCoarse(-1);
                    }
                } else if (p == BP) {
                    ScoreNeighbourPawn(s, child, node, facts, reply, sq, oldKing, newKing);
                }
            }

            // A black officer the king leaves behind to White's attack.
            if (frame.m_nCaptureValue >= 2) continue;
            const int of = FileOf(oldKing) + df, orr = RankOf(oldKing) + dr;
            if (of < 0 || of > 7 || orr < 0 || orr > 7) continue;
            const int o = SquareOf(of, orr);
            const uint8_t piece = node.m_aBoard[o];
            if ((piece != BB && piece != BR && piece != BQ && piece != BN) || KingDistance(o, newKing) < 2) continue;
            uint8_t white[kMaxMenPerSide + 2], black[kMaxMenPerSide + 2];
            const int a = ListWhiteAttackersOfSquare2(child, of, orr, white);
            if (a == 0) continue;
            const int b = FindBlackAttackersOfSquare(child, of, orr, black);
            if (CountAttackersLeftFree(black, b) < CountAttackersLeftFree(white, a))
                s.AddCoarse(OrderingWeight(piece, HasNoHeavyPieces(node) && !facts.m_bBlackPromotionThreat));
        }
}

// ---------------------------------------------------------------- pawn distances and rescue terms

struct TRaceSums {
    int d = 0, a = 0, f = 0;
};

TRaceSums RaceSums(const SquareList23& pawns, int king) {
    TRaceSums sums;
    for (int i = 0; i < pawns.Count(); ++i) {
        const int p = pawns[i];
        if (p > 63) continue;
        const int w = kRaceWeight[RankOf(p)];
        const int dist = KingDistance(p, king);
        sums.d += w * (dist - 1);
        if (dist != 1) continue;
        sums.a += w;
        if (p >= 8 && KingDistance(p - 8, king) == 1) {
            sums.f += w;
            if (RankOf(p) >= 2 && KingDistance(p - 16, king) == 1) sums.f += w;
        }
    }
    return sums;
}

void ScorePawnDistances(TScores& s, const TChessboard& node, const TChessboard& child, const TDefenceNodeFacts& facts) {
    const int k0 = node.BlackKingSquare(), k1 = child.BlackKingSquare();
    const SquareList23& other = facts.m_aOtherBlackPawns;
    if (other.Count() > 0) {
        const TRaceSums before = RaceSums(other, k0), after = RaceSums(other, k1);
        s.AddFine((after.d - before.d) / 4 - (after.a - before.a) / 2 - (after.f - before.f) / 2);
        if (other.Count() >= 2 && CountListedSquaresNearBlackKing(child, other) >= 2) s.AddCoarse(-2);
    }
    const SquareList23& running = facts.m_aRunningBlackPawns;
    if (running.Count() > 0) {
        const TRaceSums before = RaceSums(running, k0), after = RaceSums(running, k1);
        if (HasNoWhiteRookOrQueen(node))
            s.AddFine((after.d - before.d) / 16 - (after.f - before.f) / 8 - (after.a - before.a) / 8);
        else
            s.AddFine((after.d - before.d) / 8 - (after.f - before.f) / 4 - (after.a - before.a) / 4);
    }
}

// Under SH_SAVEQUEEN/ROOK and SH_FINDFORCEDMATE: can White still go on with the attack?
void ScoreRescueTerms(TScores& s, TChessboard& node, TChessboard& child, const TDefenceNodeFacts& facts) {
    const uint32_t h = node.m_nHeuristics;
    if ((h & SH_SAVEQUEENROOK) && !TestWhiteKingMoveLines(child, 255, 0)) {
        if (child.m_aPieceCounts[CNT_BQ] == 0)
            s.AddFine(-3);
        else
            s.AddCoarse(-2);
    }
    if (!(h & SH_FINDFORCEDMATE)) return;

    const int b = s.coarse - (CountUndefendedWhitePiecesNextToBlackKing(child) >= 0x202 ? 1 : 0);
    if (child.m_chWhiteCheck != -1) {
        s.coarse = int16_t(b + CountWhiteMovesKeepingPiece(child, 255, 0));
    } else {
        // White's checks are listed through the search data's hand-over list,
        // which points into this frame only while the term runs.
        TSearchData& sd = *child.m_pSearchData;
        TMove moves[256];
        uint8_t count = GenerateAllWhiteMoves(child, moves);
        count = FilterLegalWhiteMoves(child, moves, count);
        const THandOverMovesLoan legalMoves(sd, count, moves);
        const uint8_t k = ListWhiteChecksAfterPass(child, 255, moves);
        if (k == 0 || (k == 1 && node.m_aPieceCounts[CNT_WQ] == 0 && CountBlackKingFlightsAfterMove(child, moves[0]) >= 4)) {
            s.coarse = int16_t(b - (CanWhitePawnCheckBlackKing(child) ? 1 : 3));
        } else {
            int g = k;
            if (HasNoWhiteRookOrQueen(child) && FlightsWithKingLifted(child) > facts.m_nBlackKingFlights) g = k / 2;
            s.coarse = int16_t(b + g);
            sd.m_nHandOverCount = k;
            s.AddCoarse(GetBestWhiteCaptureValue(child, 255, facts.m_bBlackPromotionThreat));
        }
    }
    TMove scratch[64];
    if (GenerateWhitePawnMovesFrom6th(child, 0, scratch) != 0) s.AddCoarse(1);
}

} // namespace

int CountAttackersLeftFree(const uint8_t* list, int count) {
    // A pinned piece does not count, nor do the pieces standing behind it on
    // its line when it stands behind another itself: the run of x-ray entries
    // after it, up to the first that stands behind nothing, which counts. The
    // rule that drops an entry because the one before it is an x-ray entry
    // drops a piece that attacks directly, and one pinned piece twice, so
    // neither the ordering nor the game mode's engine move takes it.
    int n = 0;
    bool behindPinned = false;
    for (int i = 0; i < count; ++i) {
        const uint8_t e = list[i];
        if (behindPinned && (e & FOUND_XRAY)) continue;
        behindPinned = false;
        if (e & FOUND_PINNED) {
            behindPinned = (e & FOUND_XRAY) != 0;
            continue;
        }
        ++n;
    }
    return n;
}

template <bool bSmall>
bool ScoreKingEdgeTerms(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply,
                        int8_t& edgeGain) {
    TScores s{frame.m_shCoarse, frame.m_shFine};
    const bool survey = EdgeAndFlights<bSmall>(s, *frame.m_pNode, *reply.m_pChild, facts, frame, reply);
    edgeGain = s.edgeGain;
    return survey;
}

void ScoreKingNeighbourhood(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply,
                            int8_t& edgeGain) {
    TScores s{frame.m_shCoarse, frame.m_shFine, edgeGain};
    SurveyNeighbourhood(s, *frame.m_pNode, *reply.m_pChild, facts, frame, reply);
    edgeGain = s.edgeGain;
}

void ScoreKingPawnDistances(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    TScores s{frame.m_shCoarse, frame.m_shFine};
    ScorePawnDistances(s, *frame.m_pNode, *reply.m_pChild, facts);
}

void ScoreKingRescueTerms(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    TScores s{frame.m_shCoarse, frame.m_shFine};
    ScoreRescueTerms(s, *frame.m_pNode, *reply.m_pChild, facts);
}

template <bool bSmall>
void ScoreKingMoveStage(TDefenceFrame& frame, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    int8_t edgeGain = 0;
    const bool survey = ScoreKingEdgeTerms<bSmall>(frame, facts, reply, edgeGain);
    if constexpr (!bSmall) {
        if (survey) ScoreKingNeighbourhood(frame, facts, reply, edgeGain);
        // Shallow or nested nodes stop here: the closing terms search.
        if (facts.m_bLightAnalysis) return;
        if (survey && facts.m_bLightWhiteMaterial) ScoreKingPawnDistances(frame, facts, reply);
        ScoreKingRescueTerms(frame, facts, reply);
    }
}

template bool ScoreKingEdgeTerms<false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&, int8_t&);
template bool ScoreKingEdgeTerms<true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&, int8_t&);
template void ScoreKingMoveStage<false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
template void ScoreKingMoveStage<true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
