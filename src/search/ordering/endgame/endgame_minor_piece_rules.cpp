// The endgame pass's rules for bishop and queen moves and for knight moves.
#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move_filters.h"
#include "search/analysers/candidate/root_preanalysis.h"
#include "search/analysers/kings/king_zone_patterns.h"
#include "search/analysers/material/capture_reply_tests.h"
#include "search/ordering/endgame/endgame_common_rules.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/probes/endgame_board_tests.h"
#include "search/probes/pawn_race_tests.h"

namespace {

using board_geometry::OnSameDiagonal;
using board_geometry::Sign;

// The scores are signed bytes that wrap.

int FloorHalf(int v) {
    return v >= 0 ? v / 2 : -((1 - v) / 2);
}

// `a` stands three squares from `b` on its file or on its rank.
bool ThreeAlongLine(int a, int b) {
    const int df = std::abs(FileOf(a) - FileOf(b)), dr = std::abs(RankOf(a) - RankOf(b));
    return (df == 0 && dr == 3) || (dr == 0 && df == 3);
}

// Half the summed edge distances of the square's file and rank, plus one: the
// nearer the centre, the more a square of the hunt counts.
int HuntSquareWeight(int square) {
    return (g_aEdgeDistance[FileOf(square)] + g_aEdgeDistance[RankOf(square)]) / 2 + 1;
}

// A black pawn diagonally above `to` may take there (a pawn pinned on a line
// the capture leaves does not count).
bool BlackPawnTakesOn(const TChessboard& node, int to) {
    const int tf = FileOf(to), tr = RankOf(to);
    if (node.m_aPieceCounts[CNT_BP] == 0 || tr >= 6) return false;
    for (int side = -1; side <= 1; side += 2) {
        const int f = tf + side;
        if (f < 0 || f > 7) continue;
        const int s = SquareOf(f, tr + 1);
        if (IsBlackPawnCode(node.m_aBoard[s]) && !IsBlackPawnCapturePinned(node, s, to)) return true;
    }
    return false;
}

// The knight hunt for a bishop or queen: going onto the knight, or onto and
// off the squares three lines from it on its file or rank.
void ApplyKnightHuntRule(TChessboard& node, const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    const int knight = p.chHuntedKnight;
    if (knight < 0 || knight > 63) return;
    const int from = m.move.from, to = m.move.to;
    if (to == knight) {
        AddCoarse(m, -2);
        return;
    }
    if (ThreeAlongLine(to, knight)) {
        AddFine(m, -HuntSquareWeight(to));
        if (m.nLoss > m.nGain && !BlackPawnTakesOn(node, to)) AddCoarse(m, int(m.nGain) - int(m.nLoss));
    }
    if (ThreeAlongLine(from, knight)) AddFine(m, HuntSquareWeight(from));
}

// The hunt runs under the same conditions as the common rules' knight hunt,
// with the black king away from the edge.
bool IsKnightHunt(const TChessboard& node, const TEndgamePathFacts& e) {
    return IsKnightHuntOn(node) && e.nEdgeBand >= 2;
}

// A bishop that could not yet reach the black king's zone or step inside and
// now can.
void ApplyBishopReachRule(TChessboard& node, TEndgameMoveScore& m) {
    const int from = m.move.from, to = m.move.to;
    TChessboard& child = *m.pChild;
    const int king = node.BlackKingSquare();
    if (CanReachZoneAlongDiagonal(node.m_aBoard, from, king) || HasInnerDiagonalStep(node, from)) return;
    if (!CanReachZoneAlongDiagonal(child.m_aBoard, to, king) && !HasInnerDiagonalStep(child, to)) return;
    const int check = child.m_chBlackCheck;
    if (check == -1 || check == to) {
        if (!CanBlackCaptureOn(child, to)) AddCoarse(m, -1);
        return;
    }
    // The check comes from another piece (discovered or double): only the
    // black king can still take the bishop.
    const int childKing = child.BlackKingSquare();
    const bool kingTakes = KingDistance(to, childKing) == 1 &&
                           !IsAttackedByWhiteWithout(child, FileOf(to), RankOf(to), childKing);
    if (!kingTakes) AddCoarse(m, -1);
}

constexpr int8_t kCentreDistance[8] = {3, 2, 1, 0, 0, 1, 2, 3};

} // namespace

void ApplyEndgameBishopQueenRules(TChessboard& node, const WhiteMoveSortFacts& facts,
                                  const TEndgamePathFacts& e, TEndgamePassFacts& p, TEndgameMoveScore& m) {
    const int from = m.move.from, to = m.move.to;
    if (from > 63 || to > 63 || !m.pChild) return;
    if (IsKnightHunt(node, e)) {
        ApplyKnightHuntRule(node, p, m);
        return;
    }
    const int king = node.BlackKingSquare();

    // Against a king on the edge or in the corner the piece keeps its diagonals.
    if ((e.bBlackKingInCorner || e.nEdgeBand == 0) && OnSameDiagonal(from, king)) {
        AddCoarse(m, OnSameDiagonal(to, king) ? 1 : e.bBlackKingInCorner ? 5 : 3);
        return;
    }

    // Centralisation: towards the centre and onto longer diagonals.
    const int t = std::max(kCentreDistance[RankOf(to)], kCentreDistance[FileOf(to)]) -
                  std::max(kCentreDistance[FileOf(from)], kCentreDistance[RankOf(from)]);
    if (p.aSquareMarks[from] == 0xFF) p.aSquareMarks[from] = CountBishopMovesFromSquare(node, from);
    const int gained = int(CountBishopMovesFromSquare(*m.pChild, to)) - int(p.aSquareMarks[from]);
    int centre = t - FloorHalf(gained);
    if (facts.nLockedPosition > 0) centre /= 2;
    if (m.chMovingPiece == WQ) {
        AddFine(m, centre / 2);
        return;
    }
    AddFine(m, centre);
    ApplyBishopReachRule(node, m);
}

void ApplyEndgameKnightRules(TChessboard& node, const WhiteMoveSortFacts&, const TEndgamePathFacts& e,
                             TEndgamePassFacts& p, TEndgameMoveScore& m) {
    const int from = m.move.from, to = m.move.to;
    if (from > 63 || to > 63 || !m.pChild) return;
    TChessboard& child = *m.pChild;
    const uint8_t* n = node.m_aPieceCounts;
    const bool heavy = n[CNT_WR] + n[CNT_WQ] != 0;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;

    // The approach to the black king, weighed up unless the knight takes a
    // passing black pawn.
    int approach = std::max(std::abs(kf - FileOf(from)), std::abs(kr - RankOf(from))) -
                   std::max(std::abs(kf - FileOf(to)), std::abs(kr - RankOf(to)));
    if (!(m.nGain != 0 && e.aBlackPawnsPassing.Contains(uint8_t(to))))
        approach = int8_t(approach * (heavy ? 8 : 7));

    const uint8_t* c = child.m_aPieceCounts;
    const bool noPawnLists = e.aBlackPawnsPassing.Count() == 0 && e.aBlackPawnsFailing.Count() == 0;
    if (c[CNT_BR] + c[CNT_BQ] == 0 && (noPawnLists || heavy)) {
        // The knight was the piece Black could win, and after it nothing of White's hangs.
        if (from == p.chTargetSquare && FindEnPriseWhitePiece(child) == NO_SQUARE)
            AddFine(m, -Sign(approach));
        else
            AddFine(m, -approach);
    } else {
        AddFine(m, -Sign(approach));
    }

    if (heavy) return;
    // Without heavy pieces the knight is what stops the black pawns.
    if (e.chAdvancedBlackPawn >= 0 || !noPawnLists) {
        const int after = KnightAgainstBlackPawns(child, to, e.chAdvancedBlackPawn, e.aBlackPawnsPassing,
                                                  e.aBlackPawnsFailing);
        AddFine(m, 3 * (int(p.aKnightCatch[from]) - after));
    }
    if (e.bBlackPawnOutruns && e.chAdvancedBlackPawn >= 0) {
        const int before = KingDistance(from, e.chAdvancedBlackPawn);
        if (before >= 4) AddCoarse(m, KingDistance(to, e.chAdvancedBlackPawn) - before);
    }
}
