#include "solver/heuristics_choice/edge_heuristics.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/heuristic_tests/board_services.h"
#include "chess/predicates/kings/counts.h"
#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/kings/king_zone_counts.h"
#include "chess/predicates/kings/king_zone_measures.h"
#include "chess/predicates/mates/black_defences.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/predicates/mobility/black_unit_mobility.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "chess/predicates/mobility/single_queen_pattern.h"
#include "chess/predicates/move_lists/piece_lists.h"
#include "chess/predicates/pawns/pawn_tests.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "chess/queries/square_finders.h"
#include "problems/problem.h"
#include "search/analysers/candidate/safe_white_move.h"
#include "search/analysers/forced_mate/heuristic_trials.h"
#include "search/analysers/forced_mate/key_white_figure.h"
#include "search/analysers/forced_mate/king_zone_reach.h"
#include "search/analysers/forced_mate/setup_detectors.h"
#include "search/analysers/forced_mate/threat_line.h"
#include "search/heuristics/branches/three_moves_to_mate.h"
#include "search/heuristics/mobility/safe_moves.h"
#include "search/heuristics/relaxation_board_tests.h"
#include "search/heuristics/relaxation_predicates.h"
#include "search/probes/safe_mode.h"
#include "solver/heuristics_choice/king_area_patterns.h"
#include "solver/heuristics_choice/material_keeping.h"
#include "search/heuristics/relaxation_board_tests.h"
#include "solver/measures/black_mobility.h"
#include "solver/measures/confining_double_check.h"
#include "solver/measures/quick_probes.h"

namespace {

constexpr uint32_t EDGE = SH_KEEPKINGONTHEEDGE, WITHIN = SH_KEEPKINGWITHINEXTEDGE,
                   SURROUND = SH_ASSERTBLACKKINGSURROUNDED;

void Set(TChessboard& node, uint32_t bits) { node.m_nHeuristics |= bits; }
void Clear(TChessboard& node, uint32_t bits) { node.m_nHeuristics &= ~bits; }
bool On(const TChessboard& node, uint32_t bits) { return (node.m_nHeuristics & bits) != 0; }

bool KingInCorner(const TChessboard& node) {
    const int f = node.m_chBlackKingFile, r = node.m_chBlackKingRank;
    return (f == 0 || f == 7) && (r == 0 || r == 7);
}

// White's officers counted raw (an endangered queen still counts).
int RawWhiteOfficers(const TRootSurvey& sv) { return sv.m_nWQ + sv.m_nWR + sv.m_nWB + sv.m_nWN; }

// The black pieces of one kind that can move at all.
int CountMobileBlack(const TChessboard& node, uint8_t code) {
    int count = 0;
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == code) count += CanPieceOnSquareMove(node, FileOf(s), RankOf(s));
    return count;
}

bool EveryBlackOfficerMobile(const TChessboard& node, const TRootSurvey& sv) {
    return CountMobileBlack(node, BQ) + CountMobileBlack(node, BR) + CountMobileBlack(node, BB) +
               CountMobileBlack(node, BN) ==
           sv.m_nBQ + sv.m_nBR + sv.m_nBB + sv.m_nBN;
}

bool FirstMoveMapHasEntries(const TChessboard& node) {
    const TChessProblem* problem = node.m_pProblem;
    return problem && problem->m_pFirstMoveMap && !problem->m_pFirstMoveMap->empty();
}

// Black pieces (king excepted) in the 5 x 5 box around the black king.
int CountBlackPiecesInBox(const TChessboard& node) {
    int count = 0;
    for (int df = -2; df <= 2; ++df)
        for (int dr = -2; dr <= 2; ++dr) {
            const int f = node.m_chBlackKingFile + df, r = node.m_chBlackKingRank + dr;
            if ((df || dr) && OnBoard(f, r) && IsBlackPiece(node.At(f, r))) ++count;
        }
    return count;
}

// A strict edge: SH_KEEPKINGONTHEEDGE with STRICT, no surround candidate and
// no surround assertion.
void SetStrictEdge(TChessboard& node, TRootPreparation& prep) {
    Set(node, EDGE);
    node.m_pSearchData->m_bEdgeStrict = 1;
    prep.m_nSurroundCandidate = 0;
    Clear(node, SURROUND);
}

void SurroundInsteadOfEdge(TChessboard& node) {
    Clear(node, EDGE);
    Set(node, SURROUND);
}

// The memo byte of an edge probe with these parameters.
uint8_t& EdgeMemo(TRootPreparation& prep, uint8_t strict, uint8_t almostStrict) {
    if (almostStrict) return prep.m_nMemo11;
    return strict ? prep.m_nMemo10 : prep.m_nMemo00;
}

bool TryEdgeCached(TChessboard& node, TRootPreparation& prep, uint8_t strict, uint8_t almostStrict) {
    return TryKeepKingOnEdgeCached(node, strict, almostStrict, EdgeMemo(prep, strict, almostStrict),
                                   &prep.m_TrialCache);
}

bool TryEdge(TChessboard& node, TRootPreparation& prep, uint8_t strict, uint8_t almostStrict) {
    return TryKeepKingOnEdge(node, strict, almostStrict, 0, &prep.m_TrialCache);
}

bool TryEdgeStrict(TChessboard& node, TRootPreparation& prep) {
    return TryKeepKingOnEdgeStrict(node, &prep.m_TrialCache);
}

bool TryWithinEdgeCached(TChessboard& node, TRootPreparation& prep, uint8_t& memo) {
    return TryKeepKingWithinExtEdgeCached(node, 0, memo, &prep.m_TrialCache);
}

// A black piece that can legally take on the square (pinned and x-ray
// entries do not count).
bool BlackCanTake(const TChessboard& node, int file, int rank) {
    uint8_t out[32];
    const int n = FindBlackAttackersOfSquare(node, file, rank, out);
    for (int i = 0; i < n && i < 32; ++i)
        if (out[i] < 64) return true;
    return false;
}

bool IsWhitePawnAt(const TChessboard& node, int file, int rank) {
    return OnBoard(file, rank) && node.At(file, rank) == WP;
}

// Two white pawns side by side two ranks below the advanced black king, the
// one on his file safe from Black and a neighbour too.
bool IsPawnRam(const TChessboard& node, const SquareList23& guards) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (kr < 4) return false;
    const int pr = kr - 2;
    if (!IsWhitePawnAt(node, kf, pr)) return false;
    if (!IsWhitePawnAt(node, kf - 1, pr) && !IsWhitePawnAt(node, kf + 1, pr)) return false;
    if (BlackCanTake(node, kf, pr)) return false;
    const bool leftHolds = IsWhitePawnAt(node, kf - 1, pr) && !BlackCanTake(node, kf - 1, pr);
    if (!leftHolds && !(IsWhitePawnAt(node, kf + 1, pr) && !BlackCanTake(node, kf + 1, pr))) return false;
    return !CanBlackTakeListedPiece(node, guards);
}

// The first edge block's strict edge where the king's room is
// already closed.
void EdgeBlockOneClosedKing(TChessboard& node, TRootPreparation& prep) {
    TSearchData& sd = *node.m_pSearchData;
    const TRootSurvey& sv = prep.m_Survey;
    SquareList23 lone{};
    FindLoneGuardOfKingZone(node, lone);
    if (lone.Count() != 0) return;
    if (sv.m_nPlies >= 9 && !HasFreeBlackOfficerMove(node) && TryEdgeStrict(node, prep)) {
        Set(node, EDGE);
        sd.m_bEdgeStrict = 1;
        sd.m_bEdgeAlmostStrict = 1;
        prep.m_nSurroundCandidate = 0;
        if (sv.m_nFlights != 0) sd.m_bEdgeStrictWithFlights = 1;
        if (sv.m_nFlights >= 2) Clear(node, SURROUND);
        return;
    }
    if (sv.m_nFlights != 0) return;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int a = CountBlackPiecesNextToBlackKing(node);
    const int w = CountWhiteAttackedNeighbours(node, kf, kr);
    if (!(a < 3 || w >= 7)) return;
    SquareList23 guards{}, lines{}, lined{};
    ListWhiteGuardsOfKingZone(node, guards);
    FilterLinePieces(node, lines, guards);
    int n = 0;
    if (lines.Count() >= 2) {
        FilterKingLinePieces(node, lined, lines);
        n = lined.Count();
    }
    const int u = IsBlackKingInPawnHole(node) ? 1 : 0;
    if (u + sv.m_nWN < 2) return;
    if (RawWhiteOfficers(sv) + 2 * u < 4 && sv.m_nWR + sv.m_nWQ == 0 && !TestWhiteKingMoveLines(node, 255, 0) &&
        !HasSafeWhiteMove(node))
        return;
    bool wide = u != 0 || a + w >= 11;
    if (!wide && guards.Count() >= 5 && n >= 2) {
        SquareList23 lineGuards{};
        ListWhiteLineGuardsOfKingZone(node, lineGuards);
        wide = lineGuards.Count() >= 4;
    }
    if (wide && (sv.m_bSmallProbe == 0 || TryEdge(node, prep, 1, 0))) {
        SetStrictEdge(node, prep);
        return; // the pawn-ram rule would set the same
    }
    if (guards.Count() >= 2 && IsPawnRam(node, guards) && (sv.m_bSmallProbe == 0 || TryEdge(node, prep, 1, 0)))
        SetStrictEdge(node, prep);
}

void EdgeBlockOne(TChessboard& node, TRootPreparation& prep) {
    TSearchData& sd = *node.m_pSearchData;
    const TRootSurvey& sv = prep.m_Survey;
    const int F = sv.m_nFlights;
    if (F < 2 || (F == 2 && CountFreeSecondRingSquaresUnlifted(node) < 4)) EdgeBlockOneClosedKing(node, prep);

    if (!On(node, EDGE) && F < 2) {
        if (sv.m_nWQ >= 2) SetStrictEdge(node, prep);
        if (EveryBlackOfficerMobile(node, sv) && sd.m_nMobileBlackPieces >= 2 && !FirstMoveMapHasEntries(node)) {
            Set(node, EDGE);
            sd.m_bEdgeStrict = 1;
            if (TryEdgeCached(node, prep, 1, sd.m_bEdgeAlmostStrict)) {
                prep.m_nSurroundCandidate = 0;
                Clear(node, SURROUND);
            } else {
                Clear(node, EDGE);
            }
        }
        if (F == 0 && sv.m_nBlackMaterial >= sv.m_nWhiteMaterial &&
            ValueOfBlockedPiecesNextToSquare(node, node.BlackKingSquare()) >= 5 &&
            CountFreeBlackPiecesWithoutMateInOne(node) < 3)
            SetStrictEdge(node, prep);
    }

    if (!On(node, EDGE) && F == 0) {
        const int wm = sv.m_nWhiteMaterial, bm = sv.m_nBlackMaterial;
        if (wm >= 21 && wm * 3 / 2 < bm && HasQuietBoxingMateThreat(node)) SetStrictEdge(node, prep);
        if (!On(node, EDGE) && wm * 2 < bm && CanBlackMoveWhileWhitePasses(node)) SetStrictEdge(node, prep);
    }
}

void EdgeBlockTwo(TChessboard& node, TRootPreparation& prep) {
    TSearchData& sd = *node.m_pSearchData;
    const TRootSurvey& sv = prep.m_Survey;
    Set(node, EDGE);
    const int r = IsBlackOfficerAttacked(node, 0) ? 1 : 0;
    const bool keepStrict = KingInCorner(node) || sd.m_bWhitePromotionLine + sv.m_nMajors != 0 ||
                            CountBlackOfficersBeyondActiveDefenders(node) < r + 2 ||
                            CountBlackPiecesWithoutMateInOne(node) < r + 2 || FirstMoveMapHasEntries(node);
    if (!keepStrict) {
        sd.m_bEdgeStrict = 0;
    } else {
        sd.m_bEdgeStrict = 1;
        if (!TryEdgeCached(node, prep, 1, sd.m_bEdgeAlmostStrict)) {
            if (sv.m_nPlies >= 9 && !HasFreeBlackOfficerMove(node) && TryEdgeStrict(node, prep))
                sd.m_bEdgeAlmostStrict = 1;
            else
                sd.m_bEdgeStrict = 0;
        }
    }
    if (sv.m_nEdge == 0 || sd.m_bEdgeStrict) {
        Clear(node, WITHIN | SURROUND);
        if (!sd.m_bEdgeStrict && sv.m_nPlies >= 9 && FlightsWithKingSquareEmptied(node) < 2 && !HasFreeBlackOfficerMove(node)) {
            sd.m_bEdgeStrict = 1;
            sd.m_bEdgeAlmostStrict = 1;
        }
    } else {
        Clear(node, EDGE);
    }
}

// The central king: the edge gives way to the surround assertion where
// White's pieces cannot hold an edge.
void CentralKingRules(TChessboard& node, TRootPreparation& prep, int u) {
    const TRootSurvey& sv = prep.m_Survey;
    const int F = sv.m_nFlights, O = sv.m_nOfficers, minors = sv.m_nWN + sv.m_nWB;
    const bool heavy = sv.m_nWR + sv.m_nQueens != 0;
    const bool branchY = (heavy && (sv.m_nQueens != 0 || u + 1 < sv.m_nWR || minors > 2)) || (!heavy && minors > 3);
    if (branchY) {
        if (On(node, EDGE) && prep.m_nSurroundCandidate == 0) return;
        if (heavy || minors > 4) {
            const int blackOfficers = sv.m_nBQ + sv.m_nBR + sv.m_nBB + sv.m_nBN;
            if (sv.m_nQueens != 0 || u + 1 < sv.m_nWR || (minors > 3 && u + blackOfficers - sv.m_nWR + 1 < minors))
                return;
        }
        if (F < 3) SurroundInsteadOfEdge(node);
        return;
    }
    auto surround = [&] {
        if (!On(node, EDGE) || prep.m_nSurroundCandidate != 0) SurroundInsteadOfEdge(node);
    };
    if (sv.m_nMajors >= 2) {
        if (F < 3) surround();
    } else {
        const int pawnsNear = CountWhitePawnsNearBlackKing(node);
        if (sv.m_nBR + sv.m_nBQ >= 2 || (O != 1 && F != 0) || (O != 1 && F == 0 && pawnsNear < 3 - std::max(0, O - 2))) {
            const bool pawnNet = O > 2 && sv.m_nKingDistance < 4 && CountWhitePawnsInBlackKingBox(node) >= 4 &&
                                 HasProtectedWhitePawnNextToBlackKing(node);
            if (!pawnNet && sv.m_bCorner == 0) Set(node, SH_DONTLOSEANYFIGURES);
            if (F < 3) surround();
        } else if (O == 1) {
            if (sv.m_bCorner == 0) Set(node, SH_DONTLOSEANYFIGURES);
            if (F < 3) surround();
        } else {
            surround();
        }
    }
    if (sv.m_nBP > 0) Set(node, SH_DONTLETPROMOTEDQUEENMOVE);
}

// A queen sees the king zone: near him, on a free line to a square next to
// him, or one move away from bearing on such a square.
bool QueenSeesKingZone(TChessboard& node, const TRootSurvey& sv) {
    if (sv.m_nWQ >= 2) return true;
    if (sv.m_nWQ != 1) return false;
    int queen = -1;
    for (int s = 0; s < 64 && queen < 0; ++s)
        if (node.m_aBoard[s] == WQ) queen = s;
    if (queen < 0) return false;
    const int king = node.BlackKingSquare();
    if (KingDistance(queen, king) <= 2) return true;
    const int qf = FileOf(queen), qr = RankOf(queen);
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int tf = node.m_chBlackKingFile + df, tr = node.m_chBlackKingRank + dr;
            if (!(df || dr) || !OnBoard(tf, tr)) continue;
            const int fx = tf - qf, rx = tr - qr;
            if (!(fx == 0 || rx == 0 || std::abs(fx) == std::abs(rx))) continue;
            const int sf = (fx > 0) - (fx < 0), sr = (rx > 0) - (rx < 0);
            bool free = true;
            for (int f = qf + sf, r = qr + sr; free && (f != tf || r != tr); f += sf, r += sr)
                free = node.At(f, r) == EMPTY;
            if (free) return true;
        }
    return CanPieceReachKingZone(node, queen);
}

// The loop's rule for a king on the edge; returns true when the step goes
// on to assert the surrounded king.
bool EdgeKingWantsSurround(TChessboard& node, TRootPreparation& prep) {
    TSearchData& sd = *node.m_pSearchData;
    const TRootSurvey& sv = prep.m_Survey;
    const int O = sv.m_nOfficers;
    if (prep.m_nSurroundCandidate != 1 || sv.m_nFlights > 3 || IsBlackKingSurroundedByOwnMen(node)) return false;
    if (O < 3) {
        if (sv.m_nMajors != 2) return false;
        const int immobileHeavy =
            (sv.m_nBQ - CountMobileBlack(node, BQ)) + (sv.m_nBR - CountMobileBlack(node, BR));
        if (immobileHeavy > 1 && CountBlackPiecesWithSafeMove(node) < 2) return false;
    } else if (sv.m_nMajors == 0 && CountFreeSecondRingSquares(node) != 0) {
        return false;
    }
    int box;
    {
        TRawSquareLift king(node, node.BlackKingSquare());
        box = CountBlackPiecesInBox(node);
    }
    if (box == 0 && CountWhiteAttackersOfKingZone(node, false) >= 3) return false;
    const int k = CountBlackKingSecondRingSquares(node);
    if (sv.m_nWR >= 2 && O == sv.m_nWR && sv.m_nBlackMaterial > sv.m_nWhiteMaterial) {
        sd.m_bEdgeStrict = 0;
        return false;
    }
    if (QueenSeesKingZone(node, sv)) return true;
    if (CountWhiteAttackersOfKingZone(node, true) < 2) {
        TRawSquareLift king(node, node.BlackKingSquare());
        if (CountBlackKingFlightSquares(node) >= 3) {
            int open = 0;
            for (int df = -1; df <= 1; ++df)
                for (int dr = -1; dr <= 1; ++dr) {
                    const int f = node.m_chBlackKingFile + df, r = node.m_chBlackKingRank + dr;
                    if (!(df || dr) || f < 1 || f > 6 || r < 1 || r > 6) continue;
                    if (!IsBlackPiece(node.At(f, r)) && !IsAttackedByWhite(node, f, r)) ++open;
                }
            if (open >= 2 && CountBlackPiecesNextToBlackKing(node) >= 2) return true;
        }
    }
    if ((k >= 4 && !On(node, SH_FINDFORCEDMATE)) || CountBlackPawnsNearBlackKing(node) >= 4) {
        sd.m_bEdgeStrict = 0;
        return false;
    }
    if (sv.m_nKingDistance >= 5) {
        SquareList23 zone{};
        CollectAttackersOfBlackKingZone(node, zone);
        CollectWhiteDefendersOfKingZone(node, reinterpret_cast<uint8_t*>(&zone));
        SquareList23 defenders{};
        if (zone.Count() >= 3 && CollectBlackDefendersOfKingZone(node, false, defenders) == 0) {
            sd.m_bEdgeStrict = 0;
            return false;
        }
    }
    return true;
}

// The surround candidate from the black king's freedom.
void KingFreedom(TChessboard& node, TRootPreparation& prep) {
    if (prep.m_nSurroundCandidate == 0) return;
    const TRootSurvey& sv = prep.m_Survey;
    const int wm = sv.m_nWhiteMaterial, bm = sv.m_nBlackMaterial, oRaw = RawWhiteOfficers(sv);
    const int nonPawnPieces = 2 + oRaw + sv.m_nBQ + sv.m_nBR + sv.m_nBB + sv.m_nBN;
    auto promotionLines = [&] { return TestWhitePromotionLines(node) ? 1 : 0; };
    const bool held =
        (sv.m_nFlights == 0 && node.m_chBlackKingRank == 0 && CountBlackPawnsNearBlackKing(node) >= 3) ||
        prep.m_bCageClosed || nonPawnPieces < 7 ||
        (wm * 2 <= bm && sv.m_nWQ + sv.m_nWR > 0 && sv.m_nBQ == CountMobileBlack(node, BQ)) ||
        (KingInCorner(node) && oRaw >= 4 && IsBlackKingFlankedByHeavyPiece(node) &&
         CountWhiteFiguresNearBlackKing(node) < 2) ||
        CountFlightsAfterThreatLine(node) == 0 ||
        (wm < bm && sv.m_nWQ + sv.m_nWR + sv.m_nWB + promotionLines() < 2 && oRaw < 4 &&
         CountWhiteAttackersOfKingZone(node, true) <= 2);
    prep.m_nSurroundCandidate = held ? 0 : 1;
}

void SurroundOnTheEdge(TChessboard& node, TRootPreparation& prep) {
    const TRootSurvey& sv = prep.m_Survey;
    if (!(sv.m_nWhiteMaterial <= sv.m_nBlackMaterial + 1 && sv.m_nFlights <= 4 &&
          node.m_pSearchData->m_nMobileBlackPieces >= 2 && CountBlackRooksNearWhiteKing(node) <= 1))
        return;
    if (sv.m_nEdge != 0) {
        if (On(node, SH_SINGLEQUEENMATE) || (On(node, EDGE) && prep.m_nSurroundCandidate != 1)) return;
        const int oRaw = RawWhiteOfficers(sv);
        if (oRaw < 2 && oRaw + sv.m_nWP < 5 && FlightsWithKingSquareEmptied(node) >= 3) return;
        SurroundInsteadOfEdge(node);
        return;
    }
    if (EdgeKingWantsSurround(node, prep)) {
        Clear(node, EDGE | WITHIN);
        Set(node, SURROUND);
    }
}

// One iteration of the edge loop; true when the loop goes on.
bool EdgeLoopIteration(TChessboard& node, TRootPreparation& prep, int iteration) {
    TSearchData& sd = *node.m_pSearchData;
    const TRootSurvey& sv = prep.m_Survey;
    const int u = IsBlackKingCrowded(node, 1) ? 1 : 0;

    if (sv.m_nEdge != 0 && !HasSafePromotingWhitePawn(node, nullptr)) CentralKingRules(node, prep, u);

    if (sv.m_nEdge != 0 && sv.m_nKingDistance >= 5 && sv.m_nOfficers == 2 && sv.m_nWP == 0 && sv.m_bCorner == 0 &&
        sv.m_nWN == 1 && sv.m_nWQ == 1 && CountBlackPiecesNextToBlackKing(node) <= 1 && u == 0 &&
        sv.m_nWhiteMaterial * 3 / 2 < sv.m_nBlackMaterial)
        Set(node, SH_DONTLOSEANYFIGURES);

    prep.m_bDontLoseFired = 0;
    if (ApplyDontLoseFiguresRule(&node)) prep.m_bDontLoseFired = 1;

    KingFreedom(node, prep);
    SurroundOnTheEdge(node, prep);

    if (!On(node, EDGE | WITHIN) && sv.m_nFlights < 2) Set(node, SURROUND);
    if (sv.m_nPlies < 9) return false;
    const int blackMen = 1 + sv.m_nBQ + sv.m_nBR + sv.m_nBB + sv.m_nBN + sv.m_nBP;
    if (blackMen >= 3 || sv.m_nFlights != 0) DetectKeyWhiteFigure(node);
    if (!(On(node, EDGE) && On(node, SH_KEYWHITEFIGURE) && sd.m_bEdgeStrict)) return false;
    prep.m_nMemo10 = 0xFF;
    if (TryEdgeCached(node, prep, 1, sd.m_bEdgeAlmostStrict)) return false;
    sd.m_bEdgeStrict = 0;
    if (sv.m_nEdge == 0) return false;
    Clear(node, EDGE);
    return iteration == 0;
}

} // namespace

void FilterLinePieces(const TChessboard& node, SquareList23& out, const SquareList23& in) {
    out.Clear();
    for (int i = 0; i < in.Count(); ++i)
        if (in[i] < 64 && (node.m_aBoard[in[i]] & ROOK)) out.Add(in[i]);
}

void FilterKingLinePieces(const TChessboard& node, SquareList23& out, const SquareList23& in) {
    out.Clear();
    for (int i = 0; i < in.Count(); ++i)
        if (IsLinedUpWithKing(node, in[i])) out.Add(in[i]);
}

bool IsLinedUpWithKing(const TChessboard& node, int square) {
    if (square < 0 || square >= 64) return false;
    const int f = FileOf(square), r = RankOf(square);
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int dx = std::abs(f - kf), dy = std::abs(r - kr);
    if (dx <= 1 && dy <= 1) return true;
    if (dx > 1 && dy > 1) return false;
    const bool rook = node.m_aBoard[square] == WR;
    int tf, tr, sf, sr;
    if (dy < dx) {
        tf = kf + (f > kf ? 1 : -1), tr = r, sf = f > kf ? -1 : 1, sr = 0;
    } else {
        tf = f, tr = kr + (r > kr ? 1 : -1), sf = 0, sr = r > kr ? -1 : 1;
    }
    if (!rook)
        for (int x = f + sf, y = r + sr; x != tf || y != tr; x += sf, y += sr)
            if (node.At(x, y) != EMPTY) return false;
    return node.At(tf, tr) != WP;
}

void SetWithinEdgeCounter(TChessboard& node, TRootPreparation& prep) {
    const TRootSurvey& sv = prep.m_Survey;
    TSearchData& sd = *node.m_pSearchData;
    const int blackOfficers = sv.m_nBQ + sv.m_nBR + sv.m_nBB + sv.m_nBN;
    if (sv.m_nOfficers == 1 && sv.m_nQueens == 1 && blackOfficers == 1 && sv.m_nBR == 1) {
        sd.m_nWithinEdgeC = 1;
        sd.m_nWithinEdgeD = 0;
    } else if (sv.m_nWQ == 1 && sv.m_nWR + sv.m_nWB + sv.m_nWN == 0 && sv.m_nBR == 1 && sv.m_nBQ == 0 &&
               sv.m_nBB + sv.m_nBN >= 1) {
        sd.m_nWithinEdgeC = uint8_t(sv.m_nBB + sv.m_nBN + 1);
        sd.m_nWithinEdgeD = 0;
    }
}

void ApplyDontRecedeBlackKing(TChessboard& node, TRootPreparation& prep) {
    const TRootSurvey& sv = prep.m_Survey;
    if (sv.m_nWR + sv.m_nQueens == 0 && sv.m_nBR + sv.m_nBQ == 0 && !HasSafePromotingWhitePawn(node, nullptr) &&
        sv.m_nKingDistance == 2 && sv.m_nEdge != 0 && CountWhitePawnsNearBlackKing(node) < 4 && sv.m_bCorner == 0)
        Set(node, SH_DONTRECEDEBLACKKING);
    if (sv.m_nEdge >= 2 && HasFewBlackPiecesNextToKingQN(node)) Set(node, SH_DONTRECEDEBLACKKING);
}

void ApplyEdgeHeuristics(TChessboard& node, TRootPreparation& prep) {
    TSearchData& sd = *node.m_pSearchData;
    const TRootSurvey& sv = prep.m_Survey;
    const int F = sv.m_nFlights;

    if (sv.m_nEdge != 0 && (sv.m_bSmallProbe == 0 || sv.m_nBQ == 0)) EdgeBlockOne(node, prep);

    prep.m_bCageClosed = sv.m_nEdge != 0 && IsBlackKingWalledIn(node) ? 1 : 0;
    if ((sv.m_nEdge == 0 || prep.m_bCageClosed) &&
        (sv.m_nWR + sv.m_nQueens < 3 || !DoesHeavyPieceGuardKingZone(node) || IsBlackPawnNearLowKing(node)))
        EdgeBlockTwo(node, prep);

    prep.m_nEdgeLoopIterations = 0;
    for (int iteration = 0; iteration < 2; ++iteration) {
        prep.m_nEdgeLoopIterations = uint8_t(iteration + 1);
        if (!EdgeLoopIteration(node, prep, iteration)) break;
    }

    // After the loop.
    const int key = sd.m_nKeyWhiteFigureSquare;
    if (On(node, SH_KEYWHITEFIGURE) && On(node, SURROUND) && key < 64 && node.m_aBoard[key] == WR) {
        const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
        if ((FileOf(key) == kf && (kf == 0 || kf == 7)) || (RankOf(key) == kr && (kr == 0 || kr == 7))) {
            Clear(node, SURROUND);
            Set(node, EDGE);
        }
    }
    if (On(node, SURROUND) && !HasFewBlackPiecesNextToKingQN(node)) Clear(node, SH_DONTRECEDEBLACKKING);
    if (sv.m_nEdge == 0 && On(node, EDGE) && !KingInCorner(node)) {
        const int z = On(node, SH_KEYWHITEFIGURE) && sv.m_nWQ + sv.m_nWR == 0 ? 1 : 0;
        if (sv.m_nOfficers - z >= 4 && F <= 2 && prep.m_nSurroundCandidate == 1 && !IsLoneMobileBlackHeavyPiece(node)) {
            const bool quiet = sv.m_nBR + sv.m_nBQ == 0 && CountWhiteAttackersOfKingZone(node, false) <= 2 &&
                               3 * sv.m_nBlackMaterial >= sv.m_nWhiteMaterial &&
                               !(sv.m_nWQ + sv.m_nWR >= 2 && HasShortMatingAttack(node));
            if (!quiet) {
                int box;
                {
                    TRawSquareLift king(node, node.BlackKingSquare());
                    box = CountBlackPiecesInBox(node);
                }
                if (box == 0 && CountWhiteAttackersOfKingZone(node, false) >= 3)
                    sd.m_bEdgeStrict = 0;
                else
                    SurroundInsteadOfEdge(node);
            }
        }
    }
    if (F == 0 && sv.m_nMajors < 3 && !On(node, EDGE | WITHIN)) Set(node, SURROUND);
}

void ApplyEdgeClosingRules(TChessboard& node, TRootPreparation& prep) {
    TSearchData& sd = *node.m_pSearchData;
    const TRootSurvey& sv = prep.m_Survey;
    const int F = sv.m_nFlights;

    if (!On(node, EDGE | WITHIN | SURROUND) && HasConfiningDoubleCheck(node)) Set(node, SURROUND);

    if (sv.m_nEdge == 1 && !prep.m_bDontLoseFired) {
        if (!On(node, EDGE | WITHIN | SURROUND)) {
            if (sv.m_nWQ + sv.m_nWR > 0 && TryWithinEdgeCached(node, prep, prep.m_nMemoW)) Set(node, WITHIN);
        } else if (On(node, SURROUND) && !On(node, EDGE | WITHIN)) {
            // The queen's pawn-lock zugzwang: 255 with the king on the fourth
            // rank, where the surrounded-king heuristic is kept beside the trial.
            const uint8_t v = IsQueenPawnLockZugzwang(node);
            bool go = true;
            if (v == 0)
                go = (sv.m_nKingDistance == 2 ? 1 : 0) + sv.m_nWQ + sv.m_nWR >= 2 && sv.m_nWN + sv.m_nWB >= 1 &&
                     sd.m_bRootFiguresFound == 0 && CountKingSquaresSeenByWhiteRook(node) >= 2;
            if (go) {
                const uint8_t savedCorner = sd.m_bEdgeInclCorner;
                if (v == 0) sd.m_bEdgeInclCorner = 1;
                uint8_t fresh = 0xFF;
                if (!TryWithinEdgeCached(node, prep, fresh)) {
                    sd.m_bEdgeInclCorner = savedCorner;
                } else if (v == 255) {
                    Set(node, WITHIN | SURROUND);
                } else {
                    Clear(node, SURROUND);
                    Set(node, WITHIN);
                }
            }
        }
    }

    if (F < 2 && On(node, EDGE) && !sd.m_bEdgeStrict && sv.m_nOfficers > 1 && sv.m_nKingDistance < 4 &&
        CountWhitePawnsInBlackKingBox(node) >= 3 && CountBlackPawnsNextToBlackKing(node) >= 2 &&
        TryWithinEdgeCached(node, prep, prep.m_nMemoW)) {
        Set(node, WITHIN);
        Clear(node, EDGE);
    }

    if (On(node, EDGE | WITHIN) && sv.m_nBQ - CountMobileBlack(node, BQ) == 1 && sv.m_nWQ + sv.m_nWR == 0 &&
        sd.m_bWhitePromotionLine == 0 &&
        CountMobileBlack(node, BR) + CountMobileBlack(node, BB) + CountMobileBlack(node, BN) ==
            sv.m_nBR + sv.m_nBB + sv.m_nBN) {
        int queen = -1;
        for (int s = 0; s < 64 && queen < 0; ++s)
            if (node.m_aBoard[s] == BQ) queen = s;
        if (queen >= 0 && !IsAttackedByWhite(node, FileOf(queen), RankOf(queen))) {
            sd.m_nWithinEdgeC = 1;
            sd.m_nWithinEdgeD = 0;
            sd.m_bWithinEdgeNoParams = 0;
        }
    }

    if (On(node, EDGE)) {
        if (sd.m_bEdgeStrict && !TryEdgeCached(node, prep, 1, sd.m_bEdgeAlmostStrict)) {
            sd.m_bEdgeStrict = 0;
            if (sv.m_nEdge != 0) Clear(node, EDGE);
        }
        if (On(node, EDGE) && !sd.m_bEdgeStrict) {
            bool ok = false;
            for (;;) {
                ok = sv.m_nEdge == 0 && TryEdgeCached(node, prep, 0, sd.m_bEdgeAlmostStrict);
                if (!sd.m_bEdgeAlmostStrict && IsCornerXSquareFree(node)) {
                    sd.m_bEdgeInclCorner = 1;
                    ok = TryEdge(node, prep, 0, 0);
                }
                if (ok || !sd.m_bEdgeAlmostStrict) break;
                sd.m_bEdgeAlmostStrict = 0;
            }
            if (!ok && sd.m_nWithinEdgeD == 0) {
                Clear(node, EDGE);
                Set(node, IsBlackKingNearlySurrounded(node) ? SURROUND : WITHIN);
            }
        }
    }

    if (!On(node, EDGE | WITHIN) && F < 3 && !prep.m_bDontLoseFired && RawWhiteOfficers(sv) >= 3)
        Set(node, SURROUND);
}

void ApplyBlackRookEdgeRule(TChessboard& node, TRootPreparation& prep) {
    const int s = prep.m_nOneMobileBlackSquare;
    if (!prep.m_bOneMobileBlackMan || s >= 64 || node.m_aBoard[s] != BR) return;
    if (!On(node, EDGE) || !node.m_pSearchData->m_bEdgeStrict || IsWhiteDiagonalPieceAimedAtBlackKing(node)) return;
    if (CountBlackPiecesNextToBlackKing(node) == 0) SurroundInsteadOfEdge(node);
}

void ApplyFinalEdgeSettings(TChessboard& node, TRootPreparation& prep) {
    TSearchData& sd = *node.m_pSearchData;
    if (On(node, WITHIN) && IsBlackKingNearEdgeWithFewFlights(node)) sd.m_bWithinEdgeStrict = 1;
    const uint8_t v = GetNearCornerParameter(node);
    if (v == 0) return;
    Set(node, SH_KEEPKINGNEARCORNER | SH_DONTLETPROMOTEDQUEENMOVE);
    sd.m_nNearCornerParam = int8_t(v);
    Clear(node, SH_DONTLETPROMOTEDFIGUREMOVE | WITHIN | EDGE);
    if (prep.m_Survey.m_nWB < 4)
        Clear(node, SURROUND);
    else
        Set(node, SURROUND);
}

void ProbeSurroundedStrict(TChessboard& node, TRootPreparation& prep) {
    TSearchData& sd = *node.m_pSearchData;
    const TRootSurvey& sv = prep.m_Survey;
    const int flights = FlightsWithKingSquareEmptied(node);
    if (flights == 0) {
        const int a = CountBlackPiecesNextToBlackKing(node);
        const int w = CountWhiteAttackedNeighbours(node, node.m_chBlackKingFile, node.m_chBlackKingRank);
        const int oRaw = RawWhiteOfficers(sv);
        bool held;
        if (sv.m_nEdge == 0)
            held = a >= 3 && oRaw >= 3 && CountWhiteGuardsAroundBlackKing(node) >= 3 &&
                   CountFreeSecondRingSquares(node) < 3;
        else
            held = a >= 4 && w >= 5 && (oRaw > 2 || CountFreeSecondRingSquares(node) < 7);
        if (held) sd.m_bSurroundedStrict = 1;
        return;
    }
    // White's moves are played on the next record: White must be to move.
    if (flights != 1 || !node.WhiteToMove() || node.m_nPlies < 1) return;
    TMove moves[256];
    const int n = CollectSafeWhiteMoves(node, moves);
    const int king = node.BlackKingSquare();
    for (int i = 0; i < n && i < 256; ++i) {
        if (CountBlackKingFlightsAfterMove(node, moves[i]) != 0) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        TMove defence{};
        if (FindOnlyBlackDefence(child, &defence, -1) == 1 && defence.to < 64 && KingDistance(defence.to, king) == 1) {
            sd.m_bSurroundedStrict = 1;
            return;
        }
    }
}
