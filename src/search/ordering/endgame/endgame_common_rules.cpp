// The common rules of the endgame pass and the rules of rook and queen moves:
// loose black pawns for the lone queen, the lone black piece away from its
// king, the root probe's move, the two knights' edge play, the rook and queen
// moves (taking a checker, the knight hunt, the approach to the black king,
// the pawn behind), the free white pawn in danger and the white king's walk.
// Lower scores are tried earlier; the scores wrap as signed bytes.
#include "search/ordering/endgame/endgame_common_rules.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_filters.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/queries/reach_tests.h"
#include "search/analysers/material/capture_reply_tests.h"
#include "search/ordering/endgame/endgame_pass_stages.h"
#include "search/ordering/general/general_scorer_entry.h"
#include "search/probes/pawn_race_tests.h"
#include "chess/board/square_tests.h"

namespace {


using board_geometry::Sign;


// A neighbour of the black king at least `band` lines from every edge that
// White does not attack.
bool KingHasSafeNeighbourInside(const TChessboard& board, int band) {
    const int kf = board.m_chBlackKingFile, kr = board.m_chBlackKingRank;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            if (g_aEdgeDistance[f] < band || g_aEdgeDistance[r] < band) continue;
            if (!IsAttackedByWhite(board, f, r)) return true;
        }
    return false;
}

// Black takes the man on s at once: the king from next to it when White does
// not guard it, or another man while Black is not in check.
bool BlackTakesAtOnce(const TChessboard& node, int s) {
    const int f = FileOf(s), r = RankOf(s);
    if (KingDistance(node.BlackKingSquare(), s) <= 1 && !IsAttackedByWhite(node, f, r)) return true;
    uint8_t capturer;
    return node.m_chBlackCheck < 0 && FindBlackCapturer(node, f, r, capturer) != 0;
}

// Some legal White reply keeps the man on s (followed when it moves) out of
// Black's reach for `plies` more plies.
bool WhiteReplySavesPiece(TChessboard& position, int s, int plies) {
    TMove replies[248];
    const int n = GenerateWhiteSearchMoves(position, replies);
    for (int i = 0; i < n; ++i) {
        TChessboard& next = ChildOnNextRecord(position);
        TMove reply = replies[i];
        if (!MakeWhiteMove(next, reply)) continue;
        const int followed = replies[i].from == s ? replies[i].to : s;
        if (!CanBlackWinWhitePiece(next, followed, plies)) return true;
    }
    return false;
}

int FirstWhiteRookSquare(const TChessboard& node) {
    if (node.m_bSlotsComplete) {
        const uint8_t slot = node.m_aWhitePieceSquares[SLOT_R0];
        if (slot < 64 && node.m_aBoard[slot] == WR) return slot;
    }
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WR) return s;
    return -1;
}

// Where White's first rook heads to hunt the knight on (kf, kr): two lines
// beyond the knight, away from the black king, on the rook's own file or rank
// where it can.
uint8_t RookApproachSquare(const TChessboard& node, int kf, int kr) {
    if (node.m_aPieceCounts[CNT_WR] == 0) return NO_SQUARE;
    const int rook = FirstWhiteRookSquare(node);
    if (rook < 0) return NO_SQUARE;
    const int rf = FileOf(rook), rr = RankOf(rook);
    const int j6 = kf + 2 * Sign(kf - node.m_chBlackKingFile);
    const int j8 = kr + 2 * Sign(kr - node.m_chBlackKingRank);
    const bool fileOn = j6 >= 0 && j6 <= 7, rankOn = j8 >= 0 && j8 <= 7;
    if (rf == j6 && rankOn) return uint8_t(SquareOf(rf, j8));
    if (rr == j8 && fileOn) return uint8_t(SquareOf(j6, rr));
    if (std::abs(rf - kf) == 2 && rankOn) return uint8_t(SquareOf(rf, j8));
    if (fileOn) return uint8_t(SquareOf(j6, rr));
    if (rankOn) return uint8_t(SquareOf(rf, j8));
    return NO_SQUARE;
}

// Every square strictly between a and b (on one file or rank) is empty.
bool IsLineBetweenEmpty(const TChessboard& board, int a, int b) {
    const int df = Sign(FileOf(b) - FileOf(a)), dr = Sign(RankOf(b) - RankOf(a));
    for (int f = FileOf(a) + df, r = RankOf(a) + dr; f != FileOf(b) || r != RankOf(b); f += df, r += dr)
        if (board.m_aBoard[SquareOf(f, r)] != EMPTY) return false;
    return true;
}

// The lone black piece, looked at with the black king lifted: White attacks
// it (through the checked king too) and Black does not defend it.
bool GuardPieceHangsBehindCheck(TChessboard& child, const TEndgamePassFacts& p) {
    const int f = p.chGuardSquareFile, r = p.chGuardSquareRank;
    bool attacked;
    {
        TRawSquareLift king(child, child.BlackKingSquare());
        attacked = IsAttackedByWhite(child, f, r) != 0;
    }
    return attacked && !IsSquareAttackedByBlack(child, f, r);
}

// The lone black piece, far from its king, stands on a white line to the
// king: taken off, the king would be attacked.
bool GuardPiecePinned(TChessboard& child, const TEndgamePassFacts& p) {
    if (p.nGuardSquareDistance < 3) return false;
    TRawSquareLift guard(child, p.chGuardSquare);
    return IsAttackedByWhite(child, child.m_chBlackKingFile, child.m_chBlackKingRank) != 0;
}

void ApplyLoosePawnRule(TChessboard& child, const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    if (!p.bLoneQueenRules || p.listLooseBlackPawns.Count() == 0 || p.bLooseBlackPawnTaken) return;
    const int r = RateCapturableListedSquares(child, p.listLooseBlackPawns);
    AddCoarse(m, -r);
    AddFine(m, -r);
}

void ApplyGuardSquareRule(TChessboard& child, const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    if (!p.bGuardSquareRule || p.chGuardSquare > 63 || m.nGain != 0 || m.nLoss != 0) return;
    // After a check the piece falls once the king has moved: the check may run
    // through the king onto it or come with an attack on it. Without a check
    // an attacked piece simply steps away; only a pin holds it. (Choosing by
    // "checker on a1" would send checks from a1 alone to the pin test, where
    // every check passes.)
    const bool won =
        child.m_chBlackCheck >= 0 ? GuardPieceHangsBehindCheck(child, p) : GuardPiecePinned(child, p);
    if (won) AddCoarse(m, p.bGuardSquareWhiteAttacked ? -1 : -7);
}

void ApplyTwoKnightsRule(const TChessboard& child, const TEndgamePathFacts& e, TEndgameMoveScore& m) {
    if (!e.bTwoKnightsMode || e.nEdgeBand > 1) return;
    const bool escapes = e.nEdgeBand == 0 ? BlackKingCanLeaveEdge(child) : BlackKingCanReachCentre(child);
    AddCoarse(m, escapes ? 2 : -2);
}

// A rook or queen takes the rook or queen that checks the white king from
// next to the black king: a free capture is worth the piece; one that Black
// answers by taking back is weighed by how far the exchange draws the black
// king from the edge.
void ApplyCheckerCaptureRule(TChessboard& node, TChessboard& child, const TEndgamePassFacts& p,
                             TEndgameMoveScore& m) {
    const int checker = node.m_chWhiteCheck;
    if (checker < 0 || checker > 63 || !(p.chWhiteCheckerCode & ROOK) || m.move.to != checker) return;
    const int bk = node.BlackKingSquare();
    if (KingDistance(checker, bk) > 1) return;
    if (CanBlackCaptureOn(child, checker)) {
        const int d = SquareEdgeDistance(checker) - SquareEdgeDistance(bk);
        AddFine(m, d);
        if (m.chMovingPiece == WQ) AddCoarse(m, d);
    } else {
        AddCoarse(m, -PieceValue(p.chWhiteCheckerCode));
    }
}

// The knight hunt; returns whether the approach rule still runs.
bool ApplyKnightHuntRule(const TChessboard& node, const TChessboard& child, const TEndgamePassFacts& p,
                         TEndgameMoveScore& m) {
    bool approach = !p.bPromotionRace;
    if (!IsKnightHuntOn(node) || p.bHuntedKnightDefended || p.chHuntedKnight < 0 || p.chHuntedKnight > 63)
        return approach;
    const int knight = p.chHuntedKnight, to = m.move.to;
    if (to == knight) {
        AddCoarse(m, -3);
        approach = false;
    } else if ((FileOf(to) == FileOf(knight) || RankOf(to) == RankOf(knight)) &&
               IsLineBetweenEmpty(child, to, knight)) {
        AddCoarse(m, -1);
        approach = false;
        if (child.m_chBlackCheck >= 0) AddCoarse(m, -1);
    }
    if (to == p.chRookApproachSquare) AddCoarse(m, -1);
    return approach;
}

// Nearer the black king is better; a rook's step counts double (up to 4)
// when no black pawn runs, or when its check leaves the king one flight at most.
void ApplyApproachRule(const TChessboard& node, TChessboard& child, const WhiteMoveSortFacts& facts,
                       const TEndgamePathFacts& e, TEndgameMoveScore& m) {
    if (facts.bNoMoveTableSwitch || facts.nPawnCatchMode != 0) return;
    const int bk = node.BlackKingSquare();
    int a = ManhattanDistance(m.move.from, bk) - ManhattanDistance(m.move.to, bk);
    if (m.chMovingPiece == WR) {
        bool doubled = e.chAdvancedBlackPawn < 0;
        if (!doubled && child.m_chBlackCheck == m.move.to) {
            TRawSquareLift king(child, child.BlackKingSquare());
            doubled = CountBlackKingFlightSquares(child) <= 1;
        }
        if (doubled) a += Sign(a) * std::min(std::abs(a), 4);
    }
    AddFine(m, -a);
}

void ApplyPawnBehindRule(const TChessboard& node, const TChessboard& child, const TEndgamePassFacts& p,
                         TEndgameMoveScore& m) {
    if (!p.bPromotionRace || m.nGain != 0 || p.nTargetValue == 0) return;
    const int to = m.move.to, tf = FileOf(to), tr = RankOf(to);
    const bool nearKing = KingDistance(to, node.BlackKingSquare()) <= 2 && !IsAttackedByWhite(child, tf, tr);
    if (nearKing || IsUnstoppablePawnBelow(node, tf, tr)) AddFine(m, 1);
}

void ApplyRookQueenRules(TChessboard& node, TChessboard& child, const WhiteMoveSortFacts& facts,
                         const TEndgamePathFacts& e, const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    if (m.chMovingPiece != WR && m.chMovingPiece != WQ) return;
    ApplyCheckerCaptureRule(node, child, p, m);
    if (ApplyKnightHuntRule(node, child, p, m)) ApplyApproachRule(node, child, facts, e, m);
    ApplyPawnBehindRule(node, child, p, m);
}

void ApplyFreePawnDangerRule(const TChessboard& node, TChessboard& child, const TEndgamePathFacts& e,
                             const TEndgamePassFacts& p, TEndgameMoveScore& m) {
    if (!(node.m_nFlags112 & F112_UNHEMMED_KING) || e.chFreeWhitePawn > 63) return;
    const int pawn = m.move.from == e.chFreeWhitePawn ? m.move.to : e.chFreeWhitePawn;
    if (CanWhitePawnCaptureOnSquare(child, FileOf(pawn), RankOf(pawn))) return;
    if (!CanBlackWinWhitePiece(child, pawn, child.m_nPlies >= 3 ? 3 : 1)) return;
    if (p.bOtherPawnMoves) {
        AddCoarse(m, 1);
    } else {
        AddCoarse(m, 2);
        m.bFreePawnLostAlone = true;
    }
}

// The white king's walk to the black king after the move against the walk
// before it (12 steps stand for no walk).
void ApplyKingsWalkRule(const TChessboard& node, TChessboard& child, const TEndgamePassFacts& p,
                        TEndgameMoveScore& m) {
    constexpr uint32_t kBoth = SH_AREKINGSNEAR | SH_ONECOLORPLAYPOSSIBLE;
    if ((node.m_nHeuristics & kBoth) != kBoth) return;
    if ((node.m_nColorPlay & 3) && p.bColourPlayTest) return;
    const TWhiteKingRoute w = FindWhiteKingRouteToNet(child);
    if (int8_t(w.chFirstStep) >= 0)
        AddFine(m, 8 * (w.nSteps - (p.nKingsSteps < 0 ? 12 : p.nKingsSteps)));
    else if (p.nKingsSteps >= 1)
        AddFine(m, 8 * (12 - p.nKingsSteps));
}

} // namespace

bool IsKnightHuntOn(const TChessboard& node) {
    return (node.m_nHeuristics & SH_CAPTUREKNIGHT) && node.m_aPieceCounts[CNT_BN] != 0 &&
           node.m_pSearchData && node.m_pSearchData->m_bCaptureKnightGate == 0;
}

bool BlackKingCanLeaveEdge(const TChessboard& child) {
    return KingHasSafeNeighbourInside(child, 1);
}

bool BlackKingCanReachCentre(const TChessboard& child) {
    return KingHasSafeNeighbourInside(child, 2);
}

bool IsUnstoppablePawnBelow(const TChessboard& node, int file, int rank) {
    if (file < 0 || file > 7 || rank > 7) return false;
    for (int r = rank - 1; r >= 1; --r) {
        const uint8_t code = node.m_aBoard[SquareOf(file, r)];
        if (code == EMPTY) continue;
        return code == WP && IsUnstoppablePassedPawn(node, file, r);
    }
    return false;
}

bool CanBlackWinWhitePiece(TChessboard& node, int square, int plies) {
    if (square < 0 || square > 63) return false;
    // Black's move and White's reply need two plies left and the node stack.
    if (plies <= 1 || node.m_nPlies < 2 || !node.m_pSearchData) return BlackTakesAtOnce(node, square);
    TMove moves[248];
    const int n = GenerateBlackReplies(node, moves);
    for (int i = 0; i < n; ++i) {
        if (moves[i].to != square) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (MakeBlackMove(child, move, 0) != 0) return true;
    }
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        if (made < 0 || !WhiteReplySavesPiece(child, square, plies - 2)) return true;
    }
    return false;
}

void CollectKnightHuntFacts(TChessboard& node, TEndgamePassFacts& p) {
    p.chHuntedKnight = -1;
    p.bHuntedKnightDefended = false;
    p.chRookApproachSquare = NO_SQUARE;
    if (!IsKnightHuntOn(node)) return;
    int knight = -1;
    for (int s = 0; s < 64 && knight < 0; ++s)
        if (node.m_aBoard[s] == BN) knight = s;
    if (knight < 0) return;
    const int kf = FileOf(knight), kr = RankOf(knight);
    p.chHuntedKnight = int8_t(knight);
    p.bHuntedKnightDefended = IsSquareAttackedByBlack(node, kf, kr) != 0;
    p.chRookApproachSquare = RookApproachSquare(node, kf, kr);
}

void ApplyEndgameCommonRules(TChessboard& node, const WhiteMoveSortFacts& facts, const TEndgamePathFacts& e,
                             TEndgamePassFacts& p, TEndgameMoveScore& m) {
    if (!m.pChild) return;
    TChessboard& child = *m.pChild;
    ApplyLoosePawnRule(child, p, m);
    ApplyGuardSquareRule(child, p, m);
    if (e.bRootProbeMove && IsSameMove(m.move, e.mvRootProbe)) AddCoarse(m, -7);
    ApplyTwoKnightsRule(child, e, m);
    ApplyRookQueenRules(node, child, facts, e, p, m);
    ApplyFreePawnDangerRule(node, child, e, p, m);
    ApplyKingsWalkRule(node, child, p, m);
}
