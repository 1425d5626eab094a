#include "search/heuristics/branches/last_branches.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/queries/reach_tests.h"
// The checking search of the analysers also answers here.
#include "chess/predicates/heuristic_tests/cutoff_predicates.h"
#include "search/analysers/candidate/analyser_services.h"
#include "search/heuristics/pawns/global_register_reduction.h"
#include "search/heuristics/relaxation_predicates.h"
#include "chess/predicates/mates/mating_checks.h"

using board_geometry::OnSameDiagonal;

namespace {

// A quick mate accepts the line, none cuts it: within three plies at most.
TBranchVerdict ShortMateVerdict(TChessboard& node) {
    return FindMateWithinThreePlies(node) ? TBranchVerdict::Accept : TBranchVerdict::Cut;
}

TBranchVerdict MateInOneVerdict(TChessboard& node) {
    return IsMateInOne(node) ? TBranchVerdict::Accept : TBranchVerdict::Cut;
}

// The arrival square of the move that led to the node, or -1 for none.
int ArrivalSquare(const TChessboard& node) {
    return node.m_LastMove.to < 64 ? node.m_LastMove.to : -1;
}

// The board the line started from: the search data's root, else the top of the chain.
const TChessboard& RootOf(const TChessboard& node) {
    if (node.m_pSearchData && node.m_pSearchData->m_pRootBoard) return *node.m_pSearchData->m_pRootBoard;
    return *GetRootNode(&node);
}

} // namespace

bool HasBlackPawnNextToBlackKing(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int f = kf - 1; f <= kf + 1; ++f)
        for (int r = kr - 1; r <= kr + 1; ++r)
            if ((f != kf || r != kr) && OnBoard(f, r) && IsBlackPawnCode(node.At(f, r))) return true;
    return false;
}

TBranchVerdict RunGlobalRegisterReductionBranch(TChessboard& node, TMove*, bool&) {
    const uint8_t* c = node.m_aPieceCounts;
    const int officers =
        c[CNT_WQ] + c[CNT_BQ] + c[CNT_WR] + c[CNT_BR] + c[CNT_WB] + c[CNT_BB] + c[CNT_WN] + c[CNT_BN];
    if (node.m_nPlies < 18 || c[CNT_BP] > 3 || officers > 4 || c[CNT_WN] > 1) return TBranchVerdict::HandOn;
    if (HasBlackPawnNextToBlackKing(node)) return TBranchVerdict::HandOn;
    // The reduction works on the node in place; the line goes on from the node as it was.
    const TChessboard saved = node;
    const bool unmated = ReduceToGlobalRegisterPosition(node);
    node = saved;
    return unmated ? TBranchVerdict::Cut : TBranchVerdict::HandOn;
}

TBranchVerdict RunMainDiagonalBranch(TChessboard& node, TMove*, bool&) {
    const TSearchData* sd = node.m_pSearchData;
    // A square above 63 names no piece.
    if (!sd || sd->m_nMainDiagonalSquare > 63 || !(node.m_nHeuristics & SH_KEEPKINGONTHEEDGE) ||
        !sd->m_bEdgeStrict)
        return TBranchVerdict::HandOn;
    const int t = ArrivalSquare(node);
    if (t < 0) return TBranchVerdict::HandOn;
    const int tf = FileOf(t), tr = RankOf(t), bk = node.BlackKingSquare();
    const uint8_t traced = TraceRootPieceSquare(node, sd->m_nMainDiagonalSquare);
    const int q = traced < 64 ? traced : -1;
    if (q >= 0 && !OnSameDiagonal(q, bk) && !CanWhitePawnCaptureOnSquare(node, tf, tr) &&
        !(IsAttackedByWhite(node, tf, tr) && !IsSquareAttackedByBlack(node, tf, tr)))
        return HasMatingCheck(node) ? TBranchVerdict::Accept : TBranchVerdict::Cut;
    const TChessboard* parent = node.m_pPrev;
    if (parent && parent->m_aBoard[t] == WB && OnSameDiagonal(t, bk)) {
        if (!IsAttackedByWhite(node, tf, tr)) return TBranchVerdict::Cut;
        if (t == q) return TBranchVerdict::HandOn;
        return ShortMateVerdict(node);
    }
    return TBranchVerdict::HandOn;
}

TBranchVerdict RunSeaSnakeQueenBranch(TChessboard& node, TMove*, bool&) {
    const TSearchData* sd = node.m_pSearchData;
    if (sd && (sd->m_nShortMateNesting || sd->m_nQuickerMateNesting)) return TBranchVerdict::Accept;
    const int t = ArrivalSquare(node);
    if (t < 0 || node.m_aBoard[t] != BQ || IsAttackedByWhite(node, FileOf(t), RankOf(t)))
        return TBranchVerdict::HandOn;
    if (!sd || sd->m_nSeaSnakeRefutationDepth == 0) return MateInOneVerdict(node);
    return IsMateInOne(node) ? TBranchVerdict::Accept : ShortMateVerdict(node);
}

TBranchVerdict RunSweepingWhiteRookBranch(TChessboard& node, TMove*, bool&) {
    const TChessboard* parent = node.m_pPrev;
    const int t = ArrivalSquare(node);
    if (!parent || t < 0 || node.m_LastMove.from > 63 || parent->m_aBoard[node.m_LastMove.from] != BB)
        return TBranchVerdict::HandOn;
    if (SquareColour(t) == SquareColour(node.BlackKingSquare())) return TBranchVerdict::HandOn;
    // Where the bishop stood when the line began.
    const uint8_t s = TraceSquareBackThroughMoves(node, t);
    if (s > 63) return TBranchVerdict::HandOn;
    const TChessboard& root = RootOf(node);
    if (IsBlackPawnCode(root.m_aBoard[s])) return ShortMateVerdict(node); // a promoted bishop
    int r = -1;
    const int rootKing = root.BlackKingSquare();
    if (KingDistance(s, rootKing) == 1 && board_geometry::OnSameRankOrFile(s, rootKing)) {
        const uint8_t found = FindDiagonalSquareNextToBlackKing(root, s);
        if (found < 64) r = found;
    }
    if (OnSameDiagonal(s, t) || (r >= 0 && OnSameDiagonal(r, t))) return TBranchVerdict::HandOn;
    return CanWhiteCaptureOn(node, FileOf(t), RankOf(t)) ? TBranchVerdict::HandOn : ShortMateVerdict(node);
}

TBranchVerdict RunOneColourPlayBranch(TChessboard& node, TMove*, bool&) {
    if ((node.m_nColorPlay & 3) && IsLastMoveByPromotedBlackPiece(node) && !IsMateInOne(node))
        return TBranchVerdict::Cut;
    return TBranchVerdict::HandOn;
}
