// The last rule groups of the endgame pass before the no-move table: the race
// average, the king's routes, the black pawn's next step, the stored moves,
// the short mate after a queen promotion, the pawn-catching balance, the
// rook-file patterns and three small checks.
#include "search/ordering/endgame/endgame_late_rules.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/queries/reach_lines.h"
#include "chess/queries/square_geometry.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/material/material_search.h"
#include "search/analysers/pawns/pawn_patterns.h"
#include "search/heuristics/mobility/ordering_predicates.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/ordering/endgame/endgame_pawn_race_rules.h"
#include "search/ordering/endgame/endgame_rule_tests.h"
#include "search/ordering/frame_board_tests.h"
#include "search/probes/endgame_board_tests.h"
#include "search/probes/pawn_catching.h"

namespace {

bool IsBlackPawnAt(const TChessboard& b, int square) {
    return unsigned(square) < 64 && (b.m_aBoard[square] & ~BLOCKED_PAWN_MARK) == BP;
}

bool IsBlackOfficerPieceCode(uint8_t code) {
    if (!IsBlackPiece(code)) return false;
    const uint8_t kind = code & KIND_MASK;
    return kind == BISHOP || kind == ROOK || kind == QUEEN || kind == KNIGHT;
}

bool InOneColourPlay(const TChessboard& node) {
    return (node.m_nColorPlay & 3) != 0;
}

int BlackOfficerCount(const TChessboard& b) {
    return b.m_aPieceCounts[CNT_BQ] + b.m_aPieceCounts[CNT_BR] + b.m_aPieceCounts[CNT_BB] +
           b.m_aPieceCounts[CNT_BN];
}


template <int N> bool HasSquareBelowRank(const TSquareList<N>& list, int rank) {
    for (int i = 0; i < list.Count(); ++i)
        if (RankOf(list[i]) < rank) return true;
    return false;
}

// min + 2 max of the file and rank distances.
int RaceDistance(int a, int b) {
    const int df = std::abs(FileOf(a) - FileOf(b)), dr = std::abs(RankOf(a) - RankOf(b));
    return std::min(df, dr) + 2 * std::max(df, dr);
}

// Race average: how the move changes the black king's race to its runners.
void ApplyRaceAverageRule(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                          TEndgamePassFacts& p, TEndgameMoveScore& m) {
    if (facts.nLockedPosition > 0) return;
    TChessboard& child = *m.pChild;
    if (facts.bNoMoveTableSwitch && e.chFreeWhitePawn < 64) {
        const int r = m.move.from == e.chFreeWhitePawn ? RankOf(m.move.to) : RankOf(e.chFreeWhitePawn);
        if (8 - r < node.m_chBlackKingRank - 1) return;
    }
    TBlackKingStep step;
    int v = PawnRaceVerdict(child, p.aRunningBlackPawns, step);
    const bool capture = m.chCapturedPiece != 0;
    if (v == 0 && p.bBlackPawnsFar && capture && m.chMovingPiece == WK) {
        // The king left its post to take: the race is still won unless the
        // black king gets to the square it left and White cannot head it off.
        const bool kingsNear = KingDistance(child.WhiteKingSquare(), child.BlackKingSquare()) < 3;
        const bool approach = BlackKingCanApproach(child, m.move.from);
        if (!(approach && (kingsNear || step.from > 63 || step.to > 63 ||
                           !CanKingsStepChangeReach(child, p.aRunningBlackPawns, step.from, step.to))))
            v = 1;
    }
    const int d = (v != 0 ? 1 : 0) - (p.bBlackPawnsFar ? 1 : 0);
    if (d == 0) return;
    int pawn = e.chAdvancedBlackPawn;
    if (pawn < 0 || pawn > 63) {
        pawn = -1;
        for (int i = 0; i < p.aRunningBlackPawns.Count(); ++i) {
            const int s = p.aRunningBlackPawns[i];
            if (IsBlackPawnAt(child, s) && (pawn < 0 || RankOf(s) < RankOf(pawn))) pawn = s;
        }
        if (pawn < 0) return;
    }
    const TChessboard& b = v != 0 ? node : child;
    const int w = RaceDistance(b.WhiteKingSquare(), pawn);
    const int k = RaceDistance(b.BlackKingSquare(), pawn);
    if (w >= k) {
        AddCoarse(m, -8 * d);
    } else if (p.chRookMiddleFile != 0 && node.m_chWhiteKingRank < node.m_chBlackKingRank) {
        AddFine(m, -d);
    } else if (w >= k - 3 || (capture && KingDistance(m.move.to, node.BlackKingSquare()) == 2)) {
        AddFine(m, -20 * d);
    } else {
        AddFine(m, -4 * d);
    }
}

// White king routes to the black pawns in a locked position.
void ApplyKingRouteRule(TChessboard& node, const WhiteMoveSortFacts& facts, TEndgamePassFacts& p,
                        TEndgameMoveScore& m) {
    if (facts.nLockedPosition <= 0 || m.chMovingPiece != WK) return;
    const int to = m.move.to;
    const bool twoOrMore = p.aFreeRunningBlackPawns.Count() + p.aStoppableBlackPawns.Count() >= 2;
    if (m.chCapturedPiece != 0) {
        AddCoarse(m, p.aGuardedPawnColumns.Contains(uint8_t(to)) && twoOrMore ? -1 : -6);
        return;
    }
    int8_t coarseSum = 0, fineSum = 0;
    auto coarse = [&](int delta) {
        AddCoarse(m, delta);
        coarseSum = int8_t(coarseSum + delta);
    };
    auto fine = [&](int delta) {
        AddFine(m, delta);
        fineSum = int8_t(fineSum + delta);
    };
    const int wk = node.WhiteKingSquare();
    auto walk = [&](const SquareList23& list) {
        for (int i = 0; i < list.Count(); ++i) {
            const uint8_t pawn = list[i];
            if (pawn > 63) continue;
            const bool g = p.aGuardedPawnColumns.Contains(pawn) && twoOrMore;
            int e = KingDistance(to, pawn);
            if (e == 2) CountRouteStep(*m.pChild, e, FileOf(to), RankOf(to), FileOf(pawn), RankOf(pawn));
            const int change = e - KingDistance(wk, pawn);
            if (p.mapKingRouteFirstStep.Contains(pawn)) {
                if (p.mapKingRouteFirstStep.Find(pawn) == to)
                    coarse(g ? -2 : -4);
                else
                    coarse(g ? change : 2 * change);
            }
            if (p.mapKingRouteFirstStep2.Contains(pawn)) {
                if (p.mapKingRouteFirstStep2.Find(pawn) == to)
                    coarse(g ? -1 : -2);
                else if (g)
                    fine(2 * change);
                else
                    coarse(change);
            }
        }
    };
    walk(p.aFreeRunningBlackPawns);
    bool firstFound = false;
    for (int i = 0; i < p.aFreeRunningBlackPawns.Count() && !firstFound; ++i)
        firstFound = p.mapKingRouteFirstStep.Contains(p.aFreeRunningBlackPawns[i]);
    if (!firstFound) walk(p.aStoppableBlackPawns);
    if (HasBlackPieceNextTo(node, FileOf(to), RankOf(to)) == 1 &&
        HasBlackPieceNextTo(node, node.m_chWhiteKingFile, node.m_chWhiteKingRank) == -1) {
        AddCoarse(m, -1);
        if (int(fineSum) + 4 * int(coarseSum) >= 1) {
            AddCoarse(m, -coarseSum);
            AddFine(m, -fineSum);
        }
    }
}

// White, to move after the black queen's promotion on `square`, takes it.
bool WhiteTakesNewQueen(TChessboard& b, int square) {
    const int f = FileOf(square), r = RankOf(square);
    const int wk = b.WhiteKingSquare();
    const bool kingTakes = KingDistance(wk, square) == 1 && !IsSquareAttackedByBlackWithout(b, f, r, wk);
    if (b.m_chWhiteCheck == -1 || b.m_chWhiteCheck == square) {
        uint8_t taker = 0;
        return kingTakes || CanWhiteCaptureOnSquare(b, f, r, taker) != 0;
    }
    return kingTakes;
}

// The black pawn's next step after the move.
void ApplyBlackPawnStepRule(const TEndgamePathFacts& e, TEndgameMoveScore& m) {
    if (e.chAdvancedBlackPawn >= 0 && e.chAdvancedBlackPawn < 24) return;
    TChessboard& child = *m.pChild;
    if (child.m_nPlies < 2 || child.m_pSearchData == nullptr) return;
    const uint8_t pawn = FindAdvancedBlackPawn(child);
    if (pawn > 63) return;
    if (e.chAdvancedBlackPawn >= 0 && e.chAdvancedBlackPawn < 64 && e.bBlackPawnUnstoppable &&
        RankOf(pawn) >= RankOf(e.chAdvancedBlackPawn))
        return;
    TMove moves[32];
    const int n = GenerateBlackPieceMoves(child, pawn, moves);
    for (int i = 0; i < n && i < 32; ++i) {
        const uint8_t kind = moves[i].Kind();
        if (kind != 0 && kind != QUEEN) continue;
        TChessboard& after = ChildOnNextRecord(child);
        TMove move = moves[i];
        const int8_t made = MakeBlackMove(after, move, 0);
        if (made < 0) {
            AddCoarse(m, 8);
            return;
        }
        if (made == 0) continue;
        if (kind == QUEEN) {
            if (!WhiteTakesNewQueen(after, move.to)) {
                AddCoarse(m, 3);
                return;
            }
            continue;
        }
        if (!CanWhitePieceReachPawnPath(after, move.to)) {
            AddCoarse(m, 2);
            return;
        }
    }
}

bool IsListed(const TMove* list, int count, const TMove& move) {
    for (int i = 0; i < count; ++i)
        if (IsSameMove(list[i], move)) return true;
    return false;
}

// Moves the short searches stored: winning by force, winning material, winning a pawn.
void ApplyStoredMoveRule(const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    if (IsListed(p.aWinningMoves, std::min<int>(p.nWinningMoves, 248), m.move)) AddCoarse(m, -5);
    if (IsListed(p.aMaterialMoves, std::min<int>(p.nMaterialMoves, 248), m.move))
        AddCoarse(m, int(m.nGain) - int(m.nLoss) - 9);
    if (IsListed(p.aPawnGainMoves, std::min<int>(p.nPawnGainMoves, 248), m.move)) AddCoarse(m, -2);
}

// A short mate after the move, above all after a fresh queen promotion.
void ApplyShortMateRule(TChessboard& node, const TEndgamePathFacts& e, const TEndgamePassFacts& p,
                        TEndgameMoveScore& m) {
    if (InOneColourPlay(node) || p.bWhiteWinsPiece || m.move.Kind() == QUEEN) return;
    TChessboard& child = *m.pChild;
    const bool afterQueenPromotion = node.m_pPrev != nullptr && node.m_pPrev->m_LastMove.Kind() == QUEEN;
    if (afterQueenPromotion) {
        if (CanWhiteWinMaterialAgainstEveryReply(child, p.nAfterQueenPromotion, int8_t(e.nEdgeBand))) AddCoarse(m, -4);
    } else if (CanWhiteWinMaterialAgainstEveryReply(child, 1, int8_t(e.nEdgeBand))) {
        AddCoarse(m, BlackOfficerCount(child) == 1 ? -4 : -2);
    }
}

// The pawn-catching balance: Black's pawns and White's hold on them after the move.
void ApplyPawnCatchRule(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                        const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    if (facts.nPawnCatchMode == 0) return;
    TChessboard& child = *m.pChild;
    if (child.m_aPieceCounts[CNT_BP] == 0) {
        AddCoarse(m, -4);
        return;
    }
    const SquareList23* list = e.aBlackPawnsFailing.Count() != 0 && node.m_aPieceCounts[CNT_WQ] != 0
                                   ? &p.aRunningBlackPawns
                                   : nullptr;
    uint8_t counts[7] = {};
    int attackers = BlackPawnAttackCounts(child, counts, list);
    // counts[0] (the attacked pawns) is not weighed here.
    int takeable = counts[1], attackedAdvanced = counts[2], takeableAdvanced = counts[3];
    int unguarded = counts[4], distance = counts[5], distance2 = counts[6];
    const int to = m.move.to;
    if (m.chMovingPiece == WK) {
        const uint8_t figure = FindFirstWhiteFigure(node);
        for (int i = 0; i < p.aDangerousBlackPawns.Count() && figure < 64; ++i) {
            const uint8_t s = p.aDangerousBlackPawns[i];
            if (s > 63 || KingDistance(to, s) != 1 || p.aCatchablePawns[s] != 0) continue;
            if (!CanCatchBlackPawn(child, s, figure, 2)) continue;
            --takeable, --attackers;
            distance = std::max<int>(distance, p.nPawnKingDistance);
            distance2 = std::max<int>(distance2, p.nPawnKingDistance2);
            break;
        }
    }
    const int d = int(child.m_aPieceCounts[CNT_BP]) - int(node.m_aPieceCounts[CNT_BP]);
    const int nAttackers = d + p.nPawnAttackers >= 4 ? 3 - d : p.nPawnAttackers;
    const int nTakeable = d + p.nTakeableBlackPawns >= 3 ? 2 - d : p.nTakeableBlackPawns;
    if (takeable >= 3) takeable = 2;
    const int p3 = std::min(attackers, 3);
    const bool capture = m.chCapturedPiece != 0;
    int bonus = 0, base = 0;
    bool quiet = !capture || to >= 40;
    if (!quiet) {
        if (!e.aBlackPawnsFailing.Contains(uint8_t(to)) && !e.aBlackPawnsPassing.Contains(uint8_t(to)) &&
            to >= 16) {
            quiet = true;
        } else {
            bonus = 4 * d;
            if (child.m_chBlackCheck == -1 && AllEmptyBelow(node, to) && !WhiteAttacksBelow(node, to))
                bonus -= HasSquareBelowRank(p.aRunningBlackPawns, RankOf(to)) ? 1 : 2;
        }
    }
    if (quiet) {
        const SquareList23& pawns =
            e.aBlackPawnsFailing.Count() != 0 ? e.aBlackPawnsFailing : e.aBlackPawnsPassing;
        if (node.WhiteKingSquare() == to - 8 && HasSquareBelowRank(pawns, RankOf(to))) {
            base = 6 * d;
        } else {
            bonus = 3 * d;
        }
    }
    int sum = base + 8 * d + 5 * nTakeable + 3 * nAttackers - 5 * takeable - 3 * p3;
    const int toBlackKing = KingDistance(to, node.BlackKingSquare());
    if (!(capture && toBlackKing == p.nPawnKingDistance)) sum += 2 * (distance - p.nPawnKingDistance);
    int value = sum;
    if (!capture || toBlackKing != p.nPawnKingDistance2) value = sum + distance2 - p.nPawnKingDistance2;
    int fineTerm = value;
    if (p.chRookMiddleFile == 0) {
        const bool takesRunner = capture && (m.chCapturedPiece & ~BLOCKED_PAWN_MARK) == BP && to < 24 &&
                                 p.aRunningBlackPawns.Contains(uint8_t(to));
        fineTerm = 2 * p.nTakeableAdvancedPawns + 8 * p.nUnguardedTakeablePawns + p.nAttackedAdvancedPawns +
                   value - (takesRunner ? 11 : 0) - 2 * takeableAdvanced - 8 * unguarded - attackedAdvanced;
    }
    const bool takesPawn = capture && (m.chCapturedPiece & ~BLOCKED_PAWN_MARK) == BP;
    int c2 = facts.nWhitePieces == 1 && child.m_aPieceCounts[CNT_BP] >= 2 &&
                     CanCatchTwoBlackPawns(child, p.aDangerousBlackPawns)
                 ? 1
                 : 0;
    if (c2 == 0 && facts.bTwoPawnCatch != 0 && takesPawn) c2 = 1;
    AddCoarse(m, 4 * (facts.bTwoPawnCatch != 0 ? 1 : 0) + bonus - 4 * c2);
    AddFine(m, fineTerm);
}

// The rook-file patterns: the lone white rook and king against two black
// pawns around the middle file.
void ApplyRookFileRule(TChessboard& node, const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    const int f0 = p.chRookMiddleFile;
    if (f0 == 0 || f0 > 7) return;
    const TChessboard& child = *m.pChild;
    const int r0 = SquareOf(f0, 0);
    const bool rookOnR0Node = node.m_aBoard[r0] == WR;
    const bool rookOnR0Child = child.m_aBoard[r0] == WR;
    const int wkF = node.m_chWhiteKingFile, wkR = node.m_chWhiteKingRank;
    const int bkF = node.m_chBlackKingFile, bkR = node.m_chBlackKingRank;
    const int nkF = child.m_chWhiteKingFile, nkR = child.m_chWhiteKingRank;
    const int cbkF = child.m_chBlackKingFile;
    const int from = m.move.from, to = m.move.to;
    const int toF = FileOf(to), toR = RankOf(to);
    const bool takesNothing = m.chCapturedPiece == 0;
    const bool kingMove = m.chMovingPiece == WK, rookMove = m.chMovingPiece == WR;
    const bool bkBesideF0 = std::abs(bkF - f0) == 1;
    // The king steps right below the black king on F0, or onto its file beside F0.
    const bool kingFacesBlackKing = kingMove && ((bkF == f0 && toR == bkR - 2) || (bkBesideF0 && toF == bkF));

    if (wkR == 4) {
        if (takesNothing && bkR == 7) {
            if (!rookOnR0Child || wkF != f0) {
                if (nkR == 3 && nkF != f0) AddCoarse(m, -5);
            } else if (kingFacesBlackKing) {
                AddCoarse(m, -5);
            }
        }
    } else if (wkR == 3) {
        if (takesNothing && wkF == f0) {
            if (!rookOnR0Child) {
                if (bkR == 5 && bkBesideF0 && nkF == f0) AddCoarse(m, -5);
            } else if (bkR == 5 && std::abs(bkF - f0) <= 1 && bkF == nkF) {
                AddCoarse(m, -5);
                if (nkR != 3) AddCoarse(m, 2);
                if (child.WhiteKingSquare() == node.WhiteKingSquare() - 8) AddCoarse(m, 4);
            } else if ((bkR == 6 || bkR == 7) && kingFacesBlackKing) {
                AddCoarse(m, -5);
            }
        }
    } else if (wkR == 2) {
        if (takesNothing) {
            if (nkR == 1) {
                if (bkR == 3 || bkR == 4) AddCoarse(m, 5);
            } else if (wkF != f0) {
                if (kingMove && toF == f0 && bkBesideF0 && !rookOnR0Child)
                    AddCoarse(m, nkR == bkR - 2 ? -12 : -5);
            } else if (bkF == f0 && bkR == 4 && rookMove && to == r0) {
                AddCoarse(m, HasBlackPawnSafeMove(*m.pChild) ? 1 : -5);
            } else if (bkF == f0 && bkR == 5 && rookOnR0Child && kingMove && to == SquareOf(f0, 3)) {
                AddCoarse(m, -5);
            } else if (bkBesideF0 && (bkR == 4 || bkR == 5) && rookOnR0Child && kingMove && toF == bkF &&
                       toR <= 2) {
                AddCoarse(m, -5);
            }
        }
    }

    // The items for every rank of the white king; 1 may skip to 2 or 3, 2 to 4.
    int item = 1;
    if (std::abs(bkF - f0) <= 1 && (nkF == f0 || nkF == cbkF) && nkR >= 2) {
        item = 2;
        if (nkR == wkR - 1) {
            AddCoarse(m, 1);
        } else if (!(bkR - wkR >= 3 && (wkR >= 4 || wkF != f0))) {
            if (!rookOnR0Node || cbkF == f0) AddCoarse(m, -2);
            if (nkF == f0) {
                if (cbkF == nkF) AddCoarse(m, -2);
                if (bkF != f0) {
                    item = 3;
                } else if (nkR == bkR - 2 && rookMove && from != r0 && to != r0) {
                    AddCoarse(m, 3);
                }
            }
        }
    }
    if (item <= 2 && bkF == f0) {
        if (rookOnR0Node && takesNothing && from == r0) AddCoarse(m, 2);
        item = 4;
    }
    if (item <= 3 && bkF == wkF && rookMove && to == r0) {
        if (bkR - wkR < 3 || (wkR < 4 && wkF == f0)) AddCoarse(m, -3);
    }
    if (bkR < nkR + 4 || (nkR < 4 && nkF == f0)) {
        const int files = std::abs(nkF - bkF);
        if (!takesNothing)
            AddFine(m, toR >= 2 && HasWhitePawnBelowOnFile(node, toF, toR) ? files : 2 * files);
        else
            AddFine(m, 4 * files);
    }
}

// With the sweeping rook, a king that takes a black pawn between two others.
void ApplySweepingRookRule(TChessboard& node, TEndgameMoveScore& m) {
    if (!(node.m_nHeuristics & SH_SWEEPINGWHITEROOK) || node.m_aPieceCounts[CNT_WR] == 0) return;
    if (m.chMovingPiece != WK || (m.chCapturedPiece & ~BLOCKED_PAWN_MARK) != BP) return;
    const int to = m.move.to;
    if (to < 8 || to >= 56 || !IsBlackPawnAt(node, to - 8) || !IsBlackPawnAt(node, to + 8)) return;
    const TChessboard& child = *m.pChild;
    const int f = FileOf(to);
    if (IsSquareAttackedByBlack(child, f, RankOf(to) - 1) ||
        IsSquareAttackedByBlack(child, f, RankOf(to) + 1))
        return;
    AddCoarse(m, 3);
}

// The king steps sideways beside a pair of black pawns it can hold from below.
void ApplyPawnPairRule(TChessboard& node, TEndgameMoveScore& m) {
    if (m.chMovingPiece != WK || m.chCapturedPiece != 0) return;
    const int fromF = FileOf(m.move.from), toF = FileOf(m.move.to), toR = RankOf(m.move.to);
    if (toR < 2 || toF == fromF) return;
    const int g = 2 * toF - fromF;
    if (g < 0 || g > 7) return;
    if (!IsBlackPawnAt(node, SquareOf(g, toR - 1)) || !IsBlackPawnAt(node, SquareOf(fromF, toR))) return;
    if (IsSquareAttackedByBlack(node, fromF, toR)) return;
    if (DoesWhiteControlRegionSquare(*m.pChild, g, g, toR - 2)) AddCoarse(m, 1);
}

} // namespace

bool BlackKingCanApproach(TChessboard& board, int square) {
    if (unsigned(square) > 63) return false;
    const int bk = board.BlackKingSquare();
    const int d = KingDistance(bk, square);
    if (d < 2) return true;
    if (d > 2) return false;
    SquareList23 between;
    between.Clear();
    ListCommonNeighbourSquares(bk, square, between);
    for (int i = 0; i < between.Count(); ++i) {
        const int s = between[i];
        if (!IsAttackedByWhiteWithout(board, FileOf(s), RankOf(s), bk)) return true;
    }
    return false;
}

void CountRouteStep(const TChessboard& board, int& counter, int kingFile, int kingRank, int pawnFile,
                    int pawnRank) {
    if (!OnBoard(kingFile, kingRank) || !OnBoard(pawnFile, pawnRank)) return;
    const int a = SquareOf(kingFile, kingRank), z = SquareOf(pawnFile, pawnRank);
    if (KingDistance(a, z) != 2) return;
    SquareList23 between;
    between.Clear();
    ListCommonNeighbourSquares(a, z, between);
    if (between.Count() == 0) return;
    for (int i = 0; i < between.Count(); ++i) {
        const int s = between[i];
        if (!IsWhitePiece(board.m_aBoard[s]) && !IsSquareAttackedByBlack(board, FileOf(s), RankOf(s))) return;
    }
    ++counter;
}

int HasBlackPieceNextTo(const TChessboard& board, int file, int rank) {
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
            if ((df != 0 || dr != 0) && OnBoard(file + df, rank + dr) &&
                IsBlackOfficerPieceCode(board.At(file + df, rank + dr)))
                return 1;
    return -1;
}

bool AllEmptyBelow(const TChessboard& board, int square) {
    if (unsigned(square) > 63) return false;
    for (int r = 0; r < RankOf(square); ++r)
        if (board.At(FileOf(square), r) != EMPTY) return false;
    return true;
}

bool WhiteAttacksBelow(TChessboard& board, int square) {
    if (unsigned(square) > 63) return false;
    for (int r = 0; r < RankOf(square); ++r)
        if (IsAttackedByWhiteWithout(board, FileOf(square), r, square)) return true;
    return false;
}

bool BlackCanTakeWhitePiece(TChessboard& board) {
    const int bk = board.BlackKingSquare();
    const int checker = board.m_chBlackCheck;
    const bool inCheck = checker != -1;
    for (int s = 0; s < 64; ++s) {
        if (!IsWhiteOfficer(board.m_aBoard[s])) continue;
        const int f = FileOf(s), r = RankOf(s);
        const bool beside = KingDistance(s, bk) == 1;
        if (inCheck && s == checker) {
            if (beside && !IsAttackedByWhite(board, f, r)) return true;
            uint8_t capturer = 0;
            if (FindBlackCapturer(board, f, r, capturer)) return true;
            continue;
        }
        if (beside && !IsAttackedByWhiteWithout(board, f, r, bk)) return true;
        if (!inCheck) {
            uint8_t capturer = 0;
            if (FindBlackCapturer(board, f, r, capturer)) return true;
        }
    }
    return false;
}

void ApplyEndgameLateRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                           TEndgamePassFacts& p, TEndgameMoveScore& m, bool fromBlackReplyRule) {
    if (m.pChild == nullptr || m.move.from > 63 || m.move.to > 63) return;
    if (!fromBlackReplyRule) {
        ApplyRaceAverageRule(node, facts, e, p, m);
        ApplyKingRouteRule(node, facts, p, m);
    }
    ApplyBlackPawnStepRule(e, m);
    ApplyStoredMoveRule(p, m);
    ApplyShortMateRule(node, e, p, m);
    ApplyPawnCatchRule(node, facts, e, p, m);
    ApplyRookFileRule(node, p, m);
    if (BlackCanTakeWhitePiece(*m.pChild)) AddCoarse(m, 5);
    ApplySweepingRookRule(node, m);
    ApplyPawnPairRule(node, m);
}

uint8_t PawnRaceVerdict(TChessboard& board, const SquareList23& pawns, TBlackKingStep& step) {
    step = TBlackKingStep{};
    uint8_t routes[23][kBlackKingRouteBytes];
    for (auto& route : routes)
        route[0] = 0xFF;
    const uint8_t verdict = RateBlackKingReachOfPawnsWithRoute(board, pawns, routes);
    int longest = -1;
    for (int i = 0; i < pawns.Count() && i < 23; ++i) {
        if (routes[i][0] > 63) continue;
        int length = 1;
        while (length < kBlackKingRouteBytes && routes[i][length] != pawns[i])
            ++length;
        if (length >= kBlackKingRouteBytes) continue;
        if (length > longest) {
            longest = length;
            step.from = routes[i][0];
            step.to = routes[i][1];
        }
    }
    return verdict;
}
