#include "search/heuristics/branches/surrounded_king.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/last_moved_piece.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "search/heuristics/branches/three_moves_to_mate.h"
#include "search/heuristics/kings/double_check.h"
#include "search/heuristics/kings/king_edge_helpers.h"
#include "search/heuristics/kings/surrounded_king_predicates.h"
#include "search/heuristics/pawns/promoted_piece_predicates.h"
#include "search/heuristics/pawns/safe_promotion.h"
#include "search/heuristics/relaxation_predicates.h"
#include "search/probes/heuristic_patterns.h"

namespace {

// What the move that led to `after` took (0 for none, a null move, or a
// missing parent): the piece on its target square in the parent's board.
uint8_t CapturedBy(const TChessboard* after) {
    if (!after || !after->m_pPrev) return EMPTY;
    const TMove move = after->m_LastMove;
    if (move.IsNull() || move.to > 63) return EMPTY;
    return after->m_pPrev->m_aBoard[move.to];
}

// The ancestor `levels` above the node, or null where the line is shorter.
const TChessboard* Ancestor(const TChessboard& node, int levels) {
    const TChessboard* p = &node;
    for (int i = 0; i < levels && p; ++i)
        p = p->m_pPrev;
    return p;
}

bool IsSurroundedKingOfficer(uint8_t code) {
    return code != EMPTY && (code & KIND_MASK) >= BISHOP;
}

// A free line (file, rank or diagonal) joins the two squares.
bool OnFreeLine(const TChessboard& b, int a, int c) {
    if (a == c) return false;
    if (!board_geometry::OnSameRankOrFile(a, c) && !board_geometry::OnSameDiagonal(a, c)) return false;
    return board_geometry::LineIsClear(b.m_aBoard, a, c);
}

// The promotion exception: a seventh-rank pawn promotes on a square where the
// new piece cannot be taken (or a second pawn retakes against a single
// defender), without opening a line to its own king, and the new piece checks
// or reaches the black king's zone.
bool HasPromotionTighteningNet(TChessboard& node) {
    const int bk = node.BlackKingSquare();
    for (int p = 48; p < 56; ++p) {
        if (node.m_aBoard[p] != WP) continue;
        uint8_t squares[3];
        const uint8_t n = ListPawnPromotionSquares(node, p, squares);
        if (n == 0) continue;
        // The new piece stands where the pawn promoted, its old square empty.
        TLiftedPiece pawn(node, p);
        for (uint8_t i = 0; i < n; ++i)
            if (OnFreeLine(node, squares[i], bk) || QueenReachesKingZone(node, squares[i])) return true;
    }
    return false;
}

TBranchVerdict LongProblemMode(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (node.m_nFlags112 & 0x400) return TBranchVerdict::HandOn;
    const int mode = n[CNT_WQ] + n[CNT_WR] && WhiteOfficers(node) >= 3 ? 1 : 0;
    if (CountBlackKingFreeSquares(node, 3, mode) <= 3) return TBranchVerdict::HandOn;
    if (CapturedBy(node.m_pPrev) & ROOK) return TBranchVerdict::HandOn;
    if (HasDoubleCheckWithFewFlights(node, 0)) return TBranchVerdict::HandOn;
    return TBranchVerdict::Cut;
}

TBranchVerdict NormalMode(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const int wOff = WhiteOfficers(node), bOff = BlackOfficers(node);
    const int bk = node.BlackKingSquare(), wk = node.WhiteKingSquare();
    const int kings = KingDistance(bk, wk);
    const TChessboard* parent = node.m_pPrev;
    const uint8_t whiteTook = CapturedBy(parent);

    // The free squares against the threshold of the material.
    int threshold = 3;
    if (bOff == 0 && wOff >= 3) {
        const bool quiet = !parent || parent->m_LastMove.IsNull() || whiteTook == EMPTY;
        threshold = quiet ? 4 : 5;
        if (kings <= 3) ++threshold;
    }
    int free;
    if (n[CNT_WQ] <= 2) {
        free = CountBlackKingFreeSquares(node, uint8_t(threshold), -1);
    } else {
        if (wOff < 5) ++threshold;
        free = CountBlackKingFreeSquaresManyQueens(node, uint8_t(threshold));
    }
    if (free <= threshold) return TBranchVerdict::HandOn;

    // The piece Black just moved hangs; White has just won material.
    if (node.m_pPrev && !node.m_LastMove.IsNull() && CanLastMovedPieceBeWon(node)) return TBranchVerdict::HandOn;
    const bool loneQueen = wOff == 1 && n[CNT_WQ] == 1;
    if (!(node.m_nFlags112 & 0x20) && bOff <= 3 && !loneQueen) {
        if (whiteTook & ROOK) return TBranchVerdict::HandOn;
        if (IsSurroundedKingOfficer(whiteTook) && IsSurroundedKingOfficer(CapturedBy(Ancestor(node, 3))))
            return TBranchVerdict::HandOn;
        if (HasSafeWhitePromotionAfterQueenPromotion(node)) return TBranchVerdict::HandOn;
    }

    // Black has just taken something.
    const TMove last = node.m_LastMove;
    if (parent && !last.IsNull() && last.to < 64 && parent->m_aBoard[last.to] != EMPTY) {
        if (node.m_nPlies <= 1 || CanWhiteRecaptureLikeForLike(node)) return TBranchVerdict::HandOn;
    }

    // A bare king with little room beyond; a double check.
    if (bOff == 0 && n[CNT_BP] == 0 && CountFreeSecondRingSquares(node) <= 3) return TBranchVerdict::HandOn;
    if (HasDoubleCheckWithFewFlights(node, 0)) return TBranchVerdict::HandOn;

    // A promotion that tightens the net.
    if (HasPromotionTighteningNet(node)) return TBranchVerdict::HandOn;

    // A discovered check by a white king step to distance two.
    if (kings <= 3) {
        uint8_t squares[8];
        const uint8_t count = ListWhiteKingDiscoverySquares(node, squares);
        for (uint8_t i = 0; i < count; ++i)
            if (KingDistance(squares[i], bk) == 2) return TBranchVerdict::HandOn;
    }

    // The lone black officer checks and White takes it, keeping a promotion.
    const int checker = node.m_chWhiteCheck;
    if (checker >= 0 && checker < 64 && bOff <= 1) {
        int first = -1;
        for (int s = 0; s < 64 && first < 0; ++s)
            if (IsBlackPiece(node.m_aBoard[s]) && IsSurroundedKingOfficer(node.m_aBoard[s])) first = s;
        if (first == checker && CanWhiteTakePieceOn(node, checker) &&
            CanWhiteCaptureOnSquareAndPromote(node, checker))
            return TBranchVerdict::HandOn;
    }

    // The white king closes in.
    if (!(node.m_nHeuristics & SH_SEASNAKE) && kings == 3 && HasWhiteKingApproachKeepingNet(node))
        return TBranchVerdict::HandOn;

    // A queen that shuts a flight square, or wins a black piece next to the king.
    if (node.m_nPlies > 1 && wOff >= 2) {
        if (n[CNT_WQ]) {
            if (node.m_bSlotsComplete) {
                const int q = node.m_aWhitePieceSquares[SLOT_Q];
                if (q < 64 && CanLandProtectedNextToBlackKing(node, q)) return TBranchVerdict::HandOn;
            } else {
                for (int s = 0; s < 64; ++s)
                    if (node.m_aBoard[s] == WQ && CanLandProtectedNextToBlackKing(node, s))
                        return TBranchVerdict::HandOn;
            }
        }
        if (n[CNT_WQ] && CountBlackGuardsAroundKing(node) == 0 &&
            FindQueenWinNextToBlackKing(node, node.m_bSlotsComplete != 0) != NO_SQUARE)
            return TBranchVerdict::HandOn;
    }

    // A queen check with plenty of material.
    if (n[CNT_WQ] && wOff >= 4 && (node.m_nPlies <= 1 || CanWhiteQueenGiveCheck(node))) return TBranchVerdict::HandOn;

    // Black took a checking knight that White sacrificed next to the king.
    if (parent && !last.IsNull() && last.to < 64 && parent->m_aBoard[last.to] == WN &&
        (parent->m_chBlackCheck == int8_t(last.to) || parent->m_chBlackCheck == 64)) {
        const TChessboard* grand = parent->m_pPrev;
        const int from = parent->m_LastMove.from;
        if (grand && from < 64 && KingDistance(from, parent->BlackKingSquare()) <= 1 &&
            !IsAttackedByWhite(*grand, FileOf(from), RankOf(from)))
            return TBranchVerdict::HandOn;
    }

    // The last ply; a heavy white force must mate in two at most.
    if (wOff > 2 && node.m_nPlies <= 1) return TBranchVerdict::HandOn;
    if (n[CNT_WQ] + n[CNT_WR] >= 3) {
        const bool mate = IsMateWithinPlies(node, 3, [](TChessboard& b) { return FindMateInTwoCached(b); });
        return mate ? TBranchVerdict::Accept : TBranchVerdict::Cut;
    }

    // A queen exchange just made, or one line earlier after a black check.
    if (n[CNT_WQ] == 0 || n[CNT_BQ] != 0) return TBranchVerdict::Cut;
    if ((whiteTook & QUEEN) == QUEEN) return TBranchVerdict::HandOn;
    const TChessboard* grand = Ancestor(node, 2);
    const TChessboard* great = Ancestor(node, 3);
    if (grand && grand->m_chWhiteCheck != -1 && great && great->m_pPrev && (CapturedBy(great) & QUEEN) == QUEEN)
        return TBranchVerdict::HandOn;
    return TBranchVerdict::Cut;
}

} // namespace

TBranchVerdict RunSurroundedKingBranch(TChessboard& node, TMove*, bool&) {
    const TSearchData* data = node.m_pSearchData;
    if ((node.m_nHeuristics & SH_FINDFORCEDMATE) && data && data->m_bFFMCustom) return TBranchVerdict::HandOn;
    if (data && data->m_bSurroundedStrict) {
        uint8_t flights;
        {
            TLiftedPiece king(node, node.BlackKingSquare());
            flights = CountBlackKingFlightSquares(node);
        }
        if (flights >= 3 && !IsMateInOne(node)) return TBranchVerdict::Cut;
        return TBranchVerdict::HandOn;
    }
    if (node.m_nFlags112 & F112_LONG_PROBLEM) return LongProblemMode(node);
    return NormalMode(node);
}
