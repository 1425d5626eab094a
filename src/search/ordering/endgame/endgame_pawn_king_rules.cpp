// The endgame pass's rules for pawn moves and for king moves. Pawn moves are
// weighed by whether the pawn runs through after the move; king moves by the
// rook-against-pawns pattern, the answer to a rook check, the loose pawns of
// a pawn ending, and otherwise by how much nearer the king comes to the black
// king. Lower scores are tried earlier; the scores wrap as signed bytes.
#include "search/ordering/endgame/endgame_pawn_king_rules.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/step_stopping.h"
#include "chess/queries/reach_lines.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/material/material_search.h"
#include "search/analysers/pawns/pawn_races.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/ordering/endgame/endgame_rule_tests.h"
#include "search/ordering/general/general_scorer_entry.h"
#include "search/probes/endgame_board_tests.h"
#include "search/probes/pawn_race_tests.h"

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::Sign;

namespace {


bool HasBlackPawnOn(const TChessboard& b, int square) {
    return (b.m_aBoard[square] & ~BLOCKED_PAWN_MARK) == BP;
}

int Max(int a, int b) {
    return a > b ? a : b;
}

// The pawn's way up from (file, rank): no black man and no white pawn on its
// file, no black pawn on the files beside it.
bool IsPawnPathClear(const TChessboard& b, int file, int rank) {
    for (int r = rank + 1; r <= 7; ++r) {
        const uint8_t code = b.At(file, r);
        if (IsBlackPiece(code) || code == WP) return false;
        for (int f = file - 1; f <= file + 1; f += 2)
            if (f >= 0 && f <= 7 && HasBlackPawnOn(b, SquareOf(f, r))) return false;
    }
    return true;
}

// Black's pieces (not pawns) leave the pawn on (file, rank) alone: none, a
// single bishop that cannot stop it, or knights only, none of which stops it
// on the free square in front of it.
bool BlackPiecesLetPawnRun(const TChessboard& child, int file, int rank) {
    const uint8_t* n = child.m_aPieceCounts;
    if (n[CNT_BQ] + n[CNT_BR] != 0) return false;
    if (n[CNT_BB] + n[CNT_BN] == 0) return true;
    if (n[CNT_BB] == 1 && n[CNT_BN] == 0) {
        for (int s = 0; s < 64; ++s)
            if (child.m_aBoard[s] == BB) return !CanBishopStopPawn(child, s, file, rank);
        return true;
    }
    if (n[CNT_BB] != 0 || rank >= 7) return false;
    if (child.At(file, rank + 1) != EMPTY) return false;
    TChessboard scratch = child; // the knight test lifts men while it looks
    for (int s = 0; s < 64; ++s)
        if (child.m_aBoard[s] == BN && CanBlackKnightStopPawn(scratch, s, file, rank + 1)) return false;
    return true;
}

// The black king stands on the diagonal to the promotion square with one
// black pawn between: that pawn gets out of the king's way by stepping down,
// unless a white pawn is ready for it there and White holds its square.
bool DiagonalPawnClearsWay(const TChessboard& child, int toFile) {
    const int king = child.BlackKingSquare(), promotion = SquareOf(toFile, 7);
    const int df = Sign(toFile - FileOf(king)), dr = Sign(7 - RankOf(king));
    for (int s = king + dr * 8 + df; s != promotion; s += dr * 8 + df) {
        if (!HasBlackPawnOn(child, s)) continue;
        const int pf = FileOf(s), pr = RankOf(s);
        if (pr == 0 || IsBlackPiece(child.At(pf, pr - 1))) return false;
        if (pr != 5 || !CanWhitePawnCaptureOnSquare(child, pf, 4)) return true;
        if (HasBlackPawnOn(child, SquareOf(pf, 6))) return false;
        return !IsAttackedByWhite(child, pf, 5);
    }
    return false;
}

// The black king's distance to the pawn's promotion square as the race
// counts it.
int KingRaceDistance(const TChessboard& b, int file) {
    return Max(Abs(b.m_chBlackKingRank - 7), Abs(b.m_chBlackKingFile - file));
}

} // namespace

bool IsUnstoppablePawnAfterMove(const TChessboard& child, int fromRank, int toFile, int toRank) {
    if (fromRank < 0 || toRank < 0 || toFile < 0 || toFile > 7) return false;
    if (toRank >= 7) return true;
    if (!BlackPiecesLetPawnRun(child, toFile, toRank)) return false;
    const int h = 7 - fromRank - (toRank - fromRank == 2 ? 1 : 0);
    const int kingFile = child.m_chBlackKingFile, kingRank = child.m_chBlackKingRank;
    const int m = KingRaceDistance(child, toFile);
    if (h >= m) {
        if (Abs(kingRank - 7) == Abs(kingFile - toFile)) {
            // The king walks the diagonal to the promotion square; black men
            // on it cost it a step each.
            const int king = child.BlackKingSquare(), promotion = SquareOf(toFile, 7);
            int between = 0;
            if (king != promotion) {
                const int step = Sign(7 - kingRank) * 8 + Sign(toFile - kingFile);
                for (int s = king + step; s != promotion; s += step)
                    if (IsBlackPiece(child.m_aBoard[s])) ++between;
            }
            if (m + between < h) return false;
            if (between == 1 && m + between == h && DiagonalPawnClearsWay(child, toFile)) return false;
        } else {
            const uint8_t* n = child.m_aPieceCounts;
            if (n[CNT_WQ] == 0 && (Abs(kingFile - toFile) < 3 || n[CNT_WR] == 0)) return false;
        }
    }
    return IsPawnPathClear(child, toFile, toRank);
}

bool HasOtherUnstoppablePawnOnRank(const TChessboard& node, int square) {
    if (square < 0 || square > 63 || node.m_aPieceCounts[CNT_WP] == 1) return false;
    const int rank = RankOf(square);
    const int own = KingRaceDistance(node, FileOf(square));
    for (int f = 0; f < 8; ++f) {
        const int s = SquareOf(f, rank);
        if (s == square || node.m_aBoard[s] != WP) continue;
        if (KingRaceDistance(node, f) > own && IsUnstoppablePassedPawn(node, f, rank)) return true;
    }
    return false;
}

bool HasUnstoppablePawnAhead(const TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    for (int s = SquareOf(0, RankOf(square) + 1); s < 64; ++s)
        if (node.m_aBoard[s] == WP && IsUnstoppablePassedPawn(node, FileOf(s), RankOf(s))) return true;
    return false;
}

uint8_t WhiteKingWalkSteps(TChessboard& child) {
    const uint8_t steps = FindWhiteKingRouteToNet(child).nSteps;
    return steps == 0 || steps == 0xFF ? 255 : steps;
}

namespace {

// Pawn rule 3: a pawn move that is not a promotion.
void WeighPawnAdvance(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                      const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    TChessboard& child = *m.pChild;
    const int from = m.move.from, to = m.move.to;
    const int fromRank = m.chFromRank, toFile = m.chToFile, toRank = m.chToRank;
    if ((node.m_nPlies + 1) / 2 < 7 - fromRank) return;
    const bool runs = IsUnstoppablePawnAfterMove(child, fromRank, toFile, toRank);
    const bool slowLine = (node.m_nFlags112 & 0x10) != 0;
    if (runs) {
        int b = slowLine || e.bBlackPawnOutruns ? -2 : -5;
        const int s = 7 - fromRank;
        const int kingGap = KingRaceDistance(node, toFile);
        int u = 6 - toRank;
        if (s < kingGap) {
            u -= s != kingGap - 1 ? 2 : 1;
            if (s == kingGap - 1 && from == e.chFreeWhitePawn && !HasOtherUnstoppablePawnOnRank(node, from))
                b -= 1;
        }
        if (!e.bBlackPawnOutruns && !HasUnstoppablePawnAhead(node, from) &&
            CanRunawayBlackPawnStop(node, from, to))
            b -= 1;
        if (p.bWhiteWinsPiece && to < 40) {
            AddFine(m, (u + 4 * b) / 4);
        } else {
            AddFine(m, u);
            AddCoarse(m, b);
        }
    } else {
        AddCoarse(m, slowLine || toRank < 4 ? -1 : -2);
    }
    if (fromRank == 1 && toRank == 2 && m.chFromFile == toFile) AddFine(m, (runs ? 1 : 0) + 1);
    if (facts.nPawnCatchMode != 0) {
        const int w = KingDistance(to, node.WhiteKingSquare()), b = KingDistance(to, node.BlackKingSquare());
        if (w < b || (w == 1 && b == 1)) AddFine(m, -6);
    }
}

} // namespace

void ApplyEndgamePawnRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                           TEndgamePassFacts& p, TEndgameMoveScore& m) {
    // The common rules already weighed a free pawn that Black wins.
    if (m.move.from == e.chFreeWhitePawn && m.bFreePawnLostAlone) return;
    if (m.nLoss != 0 || m.pChild == nullptr) return;
    if (m.chFromRank == 6) {
        AddCoarse(m, -3);
        if (m.move.Kind() != QUEEN) return;
        AddCoarse(m, -5);
        if (node.m_nPlies >= 6 && CanWhiteWinMaterialAgainstEveryReply(*m.pChild, 5, int8_t(e.nEdgeBand))) AddCoarse(m, -1);
        return;
    }
    WeighPawnAdvance(node, facts, e, p, m);
}

namespace {

// King rule 1: the single rook against black pawns. Below the black king the
// white king keeps to the files outside the rook's two files and stays away
// from the black king's file.
void WeighRookPatternKingMove(const TChessboard& node, const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    const int kingRank = node.m_chBlackKingRank, kingFile = node.m_chBlackKingFile;
    if (node.m_chWhiteKingRank >= kingRank) return;
    const int toFile = m.chToFile, toRank = m.chToRank;
    const int a = p.aRookPatternFiles[0], b = p.aRookPatternFiles[1];
    if (node.m_aBoard[m.move.to] != EMPTY && (toFile == a || toFile == b)) AddCoarse(m, -4);
    const int lo = a < b ? a : b, hi = a < b ? b : a;
    if (toFile < lo || toFile > hi)
        AddCoarse(m, toRank + 2 < kingRank ? 1 : 3);
    else
        AddCoarse(m, -2);
    if (Abs(kingFile - toFile) < 2) AddCoarse(m, -2);
}

// A corner of the rook's lines round to the king's new square: the rook can
// get there, and the square is Black's (White does not hold it, or Black
// holds it by two more, or only the king holds it against more), or the white
// king on it would leave a bare black king no flight.
bool RookCornerCounts(TChessboard& child, int rook, int corner, int to, uint8_t edgeBand) {
    if (corner == rook || corner == to) return false;
    const uint8_t* a = child.m_aBoard;
    if (IsBlackPiece(a[corner]) || !LineIsClear(a, rook, corner) || !LineIsClear(a, corner, to)) return false;
    const int cf = FileOf(corner), cr = RankOf(corner);
    uint8_t white[2 * kMaxMenPerSide], black[2 * kMaxMenPerSide];
    const int w = ListWhiteAttackersOfSquare2(child, cf, cr, white);
    const int b = FindBlackAttackersOfSquare(child, cf, cr, black);
    const int king = child.WhiteKingSquare();
    if (w == 0 || b - w >= 2) return true;
    if (w == 1 && (white[0] & FOUND_SQUARE_MASK) == king && b > 1) return true;
    if (edgeBand != 0 || w != 1 || KingDistance(king, corner) != 1 || a[corner] != EMPTY) return false;
    const uint8_t* n = child.m_aPieceCounts;
    if (n[CNT_BP] + n[CNT_BQ] + n[CNT_BN] + n[CNT_BB] != 0) return false;
    TLiftedPiece rookOff(child, rook);
    TMovedPiece kingOnCorner(child, king, corner, 0);
    return !BlackKingHasFlightSquare(child, child.m_chBlackKingFile, child.m_chBlackKingRank);
}

// King rule 2: White's king answers a check of a lone black rook (Black has
// no other piece but pawns).
void WeighRookCheckAnswer(const TChessboard& node, const TEndgamePathFacts& e, const TEndgamePassFacts& p,
                          TEndgameMoveScore& m) {
    if (p.chWhiteCheckerCode != BR || node.m_chWhiteCheck < 0 || node.m_chWhiteCheck >= 64) return;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BQ] + n[CNT_BB] + n[CNT_BN] != 0) return;
    const int rookFile = p.chWhiteCheckerFile, rookRank = p.chWhiteCheckerRank;
    if (rookFile > 7 || rookRank > 7) return;
    const int rook = SquareOf(rookFile, rookRank), to = m.move.to;
    if (to == rook) {
        AddFine(m, -1);
        return;
    }
    TChessboard& child = *m.pChild;
    if (child.m_chBlackCheck != -1) {
        AddCoarse(m, -1);
        return;
    }
    const int counted = int(RookCornerCounts(child, rook, SquareOf(rookFile, m.chToRank), to, e.nEdgeBand)) +
                        int(RookCornerCounts(child, rook, SquareOf(m.chToFile, rookRank), to, e.nEdgeBand));
    if (counted == 0)
        AddFine(m, -3);
    else if (counted == 2)
        AddFine(m, 1);
}

// King rule 3: in a pawn ending, the way to the nearest loose black pawn and
// away from the farthest loose white pawn. False when it does not apply.
bool WeighLoosePawns(const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    if (!p.bPawnEnding || p.aLooseBlackPawns.Count() == 0) return false;
    const int8_t now = NearestSquareCode(m.chToFile, m.chToRank, p.aLooseBlackPawns);
    const int8_t before = p.nLooseBlackPawnDistance;
    // The king-distance halves are signed 4-bit values.
    AddCoarse(m, (now >> 4) - (before >> 4));
    AddFine(m, (now & 15) - (before & 15));
    const bool reachesFirst =
        (now >> 4) < (before >> 4) && (before >> 4) == (p.nLooseBlackPawnKingDistance >> 4) - 1;
    if (!reachesFirst)
        AddFine(m, Sign(FarthestSquareCode(m.chToFile, m.chToRank, p.aLooseWhitePawns) -
                        p.nLooseWhitePawnDistance));
    return true;
}

// The lowest of the listed black pawns still on the child's board stands
// below `rank`.
bool LowestRunningPawnBelow(const TChessboard& child, const SquareList23& list, int rank) {
    int lowest = 8;
    for (int i = 0; i < list.Count(); ++i) {
        const int s = list[i];
        if (s < 64 && HasBlackPawnOn(child, s) && RankOf(s) < lowest) lowest = RankOf(s);
    }
    return lowest < rank;
}

// King rule 4, the approach to the black king without the colour technique:
// the distances as a coarse and a fine part, the walk difference overruling
// them in long lines, and the black men around the new square.
void WeighKingApproachTerms(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                            const TEndgamePassFacts& p, TEndgameMoveScore& m, int walk) {
    const int toFile = m.chToFile, toRank = m.chToRank;
    const int kingFile = node.m_chBlackKingFile, kingRank = node.m_chBlackKingRank;
    int d = Max(Abs(toFile - kingFile), Abs(toRank - kingRank));
    int q = Abs(toFile - kingFile) + Abs(toRank - kingRank);
    const int k = p.nKingDistance, s = p.nKingManhattan;
    TChessboard& child = *m.pChild;
    if (m.nGain != 0 && !m.bDeepPawnCapture && m.nLoss == 0) {
        // A capture that the king alone can make counts as a step nearer.
        uint8_t taker = 0;
        const bool pieceTakes =
            node.m_chWhiteCheck == -1 && CanWhiteCaptureOnSquare(node, toFile, toRank, taker);
        if (!pieceTakes && !(m.nGain <= 2 && LowestRunningPawnBelow(child, p.aRunningBlackPawns, toRank))) {
            d = k - 1;
            q = s - 2;
        }
    }
    const int adv = e.chAdvancedBlackPawn;
    const bool advancedUncaught = adv < 0 || adv > 63 || p.aCatchablePawns[adv] == 0;
    const bool lightChase = p.bBlackKingLonely || facts.nPawnCatchMode != 0 || IsWhiteMaterialWeak(node);
    const uint8_t* n = node.m_aPieceCounts;
    int coarse = 0, fine = 0;
    if (p.chWhiteCheckerCode >= 0x88 || (advancedUncaught && lightChase && e.aBlackPawnsFailing.Count() > 0))
        fine = d - (s - q) / 2 - k;
    else if (p.bPromotionRace ||
             (n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] >= 2 && n[CNT_WQ] && n[CNT_WP]))
        coarse = d - (s - q) / 2 - k;
    else if (node.m_nFlags112 & 0x100)
        fine = 5 * (d - k) + (5 * (q - s)) / 2;
    else
        coarse = q + 2 * (d - k) - s;
    int8_t v = int8_t(4 * coarse + fine);
    if (node.m_nPlies >= 17 && v != 0 && walk != 0 && (v < 0) != (walk < 0)) {
        coarse = walk;
        fine = 0;
        v = int8_t(4 * walk);
    }
    // A long walk round a crowd of black pawns is no real approach.
    const bool blocked =
        node.m_nPlies >= 23 && v < -8 && CountBlackPawnsAround(child, child.WhiteKingSquare()) >= 3 &&
        int(WhiteKingWalkSteps(child)) - KingDistance(child.WhiteKingSquare(), child.BlackKingSquare()) > 1;
    if (!blocked) {
        AddCoarse(m, coarse);
        AddFine(m, fine);
    }
    AddFine(m, -Sign(CountBlackMenNearSquare(node, toFile, toRank) - p.nBlackMenNearWhiteKing));
}

// King rule 4: unless a black pawn runs through, the king walks towards the
// black king.
void WeighKingApproach(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                       const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    const int adv = e.chAdvancedBlackPawn;
    const bool advanced = adv >= 0 && adv < 64;
    if (advanced && e.bBlackPawnUnstoppable && p.aCatchablePawns[adv] == 0) return;
    if (facts.nLockedPosition > 0 || facts.bNoMoveTableSwitch) return;
    const int walk = WalkDifference(m.nBlackKingWalk, p.nKingWalk);
    if (!p.bColourTechnique) {
        WeighKingApproachTerms(node, facts, e, p, m, walk);
        return;
    }
    const bool failingElsewhere = facts.nPawnCatchMode != 0 && advanced &&
                                  e.aBlackPawnsFailing.Count() >= 2 &&
                                  !e.aBlackPawnsFailing.Contains(m.move.to);
    if (!failingElsewhere) AddCoarse(m, walk);
    AddFine(m, 2 * walk);
}

} // namespace

void ApplyEndgameKingRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                           TEndgamePassFacts& p, TEndgameMoveScore& m) {
    if (m.pChild == nullptr) return;
    if (p.bRookPatternFound) {
        WeighRookPatternKingMove(node, p, m);
        return;
    }
    WeighRookCheckAnswer(node, e, p, m);
    if (WeighLoosePawns(p, m)) return;
    WeighKingApproach(node, facts, e, p, m);
}
