#include "search/heuristics/branches/knight_and_key_figure_branches.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/checks/checking_white_moves.h"
#include "chess/predicates/mates/black_defences.h"
#include "chess/queries/square_finders.h"
#include "chess/queries/square_geometry.h"
#include "search/analysers/candidate/analyser_services.h"
#include "search/ordering/frame_board_tests.h"
#include "chess/board/square_tests.h"
#include "chess/predicates/mates/mating_checks.h"

namespace {

using board_geometry::Abs;

// The square of the first white rook: its slot, else the board in square order.
int FirstWhiteRookSquare(const TChessboard& node) {
    const uint8_t slot = node.m_aWhitePieceSquares[SLOT_R0];
    if (slot < 64 && node.m_aBoard[slot] == WR) return slot;
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WR) return s;
    return -1;
}

TBranchVerdict FreeKnightForm(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BP] != 0) return TBranchVerdict::HandOn;
    const int bf = node.m_chBlackKingFile, br = node.m_chBlackKingRank;
    if (IsCornerSquare(bf, br)) return TBranchVerdict::HandOn;
    const int wf = node.m_chWhiteKingFile, wr = node.m_chWhiteKingRank;
    const bool opposed = (bf == wf && Abs(br - wr) == 2) || (br == wr && Abs(bf - wf) == 2);
    if (std::min(g_aEdgeDistance[bf], g_aEdgeDistance[br]) == 0 && opposed) return TBranchVerdict::HandOn;
    if (n[CNT_BN] == 0 || n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN] >= 2) return TBranchVerdict::HandOn;

    int knight = -1;
    for (int s = 0; s < 64 && knight < 0; ++s)
        if (node.m_aBoard[s] == BN) knight = s;
    if (knight < 0) return TBranchVerdict::HandOn;
    const int nf = FileOf(knight), nr = RankOf(knight);
    if (n[CNT_WR] != 0) {
        const int rook = FirstWhiteRookSquare(node);
        if (rook >= 0 && (FileOf(rook) == nf || RankOf(rook) == nr)) return TBranchVerdict::HandOn;
    }
    const bool farFromBlackKing = std::min(Abs(nf - bf), Abs(nr - br)) >= 3;
    const bool farFromEdges = std::min(g_aEdgeDistance[nf], g_aEdgeDistance[nr]) >= 2;
    const bool farFromWhiteKing = KingDistance(knight, node.WhiteKingSquare()) >= 3;
    return farFromBlackKing && farFromEdges && farFromWhiteKing ? TBranchVerdict::Cut : TBranchVerdict::HandOn;
}

bool IsListedFigureSquare(const TChessboard& node, int square) {
    for (uint8_t s : node.m_aFigureSquares)
        if (s != 0xFF && s == square) return true;
    return false;
}

// The white king can take the knight: it stands next to it and Black does
// not guard the square once the king has left its own.
bool WhiteKingTakesKnight(TChessboard& node, int knight) {
    const int king = node.WhiteKingSquare();
    return KingDistance(king, knight) == 1 &&
           !IsSquareAttackedByBlackWithout(node, FileOf(knight), RankOf(knight), king);
}

TBranchVerdict BoardHalfForm(TChessboard& node) {
    if (node.m_aPieceCounts[CNT_BN] == 0) return TBranchVerdict::HandOn;
    const TChessboard* root = node.m_pSearchData ? node.m_pSearchData->m_pRootBoard : nullptr;
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != BN || IsListedFigureSquare(node, s)) continue;
        const int origin = TraceSquareBackThroughMoves(node, s);
        if (origin >= 64 || !root || root->m_aBoard[origin] != BN) continue;
        if ((FileOf(s) < 4) == (FileOf(origin) < 4)) continue;
        const int check = node.m_chWhiteCheck;
        if (check == -1 || check == s) {
            if (WhiteKingTakesKnight(node, s)) continue;
            uint8_t capturer = 0;
            if (CanWhiteCaptureOnSquare(node, FileOf(s), RankOf(s), capturer)) continue;
            return TBranchVerdict::Cut;
        }
        if (!WhiteKingTakesKnight(node, s)) return TBranchVerdict::Cut;
    }
    return TBranchVerdict::HandOn;
}

TBranchVerdict MateInOneOrCut(TChessboard& node) {
    return IsMateInOne(node) ? TBranchVerdict::Accept : TBranchVerdict::Cut;
}

// Budget `budget`: White forces mate with every black reply but one answered
// by a mate in one, the only defence followed by the recursion.
bool SearchSingleDefenceLines(TChessboard& node, int budget) {
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    const int blackKing = node.BlackKingSquare();
    for (int i = 0; i < n; ++i) {
        // A black king left in check is no position to search from.
        if (moves[i].to == blackKing) return false;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        TMove defence{};
        const uint8_t only = FindOnlyBlackDefence(child, &defence, -1);
        if (only == 0) continue;
        if (only >= 2) return true;
        TChessboard& after = ChildOnNextRecord(child);
        if (MakeBlackMove(after, defence, 0) > 0 && FindMateWithSingleDefences(after, budget - 2)) return true;
    }
    return false;
}

} // namespace

uint8_t KeyFigureExchangeFails(TChessboard& node, int key, int target, int defender) {
    if (key < 0 || key >= 64 || target < 0 || target >= 64 || defender < 0 || defender >= 64) return 1;
    if (!IsWhitePiece(node.m_aBoard[key])) return 1;
    TMove move = MakeMove4(key, target);
    if (!IsMoveGeometryValid(node, move)) return 1;
    // A pawn reaching the eighth rank becomes a queen.
    if ((node.m_aBoard[key] & KIND_MASK) == PAWN && RankOf(target) == 7) move.promo = PROMO_QUEEN;
    TChessboard& child = ChildOnNextRecord(node);
    if (!MakeWhiteMove(child, move)) return 1;
    TChessboard& after = ChildOnNextRecord(child);
    TMove retake = MakeMove4(defender, target);
    if ((child.m_aBoard[defender] & KIND_MASK) == PAWN && RankOf(target) == 0) retake.promo = PROMO_QUEEN;
    const int8_t made = MakeBlackMove(after, retake, 0);
    if (made < 0) return 1;
    if (made == 0) return 0;
    return IsMateInOne(after) ? 0 : 1;
}

bool HasForcingLineWithSingleDefences(TChessboard& node, int moves) {
    if (node.m_nPlies <= 1) return false;
    return SearchSingleDefenceLines(node, std::min<int>(node.m_nPlies, moves));
}

bool FindMateWithSingleDefences(TChessboard& node, int budget) {
    if (node.m_nPlies == 0) return false;
    if (IsMateInOne(node)) return true;
    const int m = std::min<int>(node.m_nPlies, budget);
    if (m <= 1) return false;
    return SearchSingleDefenceLines(node, m);
}

TBranchVerdict RunCaptureKnightBranch(TChessboard& node, TMove* /*reply*/, bool& /*undecided*/) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd || sd->m_nCaptureKnightState == 0) return FreeKnightForm(node);
    return BoardHalfForm(node);
}

TBranchVerdict RunKeyWhiteFigureBranch(TChessboard& node, TMove* /*reply*/, bool& /*undecided*/) {
    const TSearchData* sd = node.m_pSearchData;
    const TChessboard* parent = node.m_pPrev;
    if (!sd || !parent) return TBranchVerdict::HandOn;
    const int t = node.m_LastMove.to;
    if (t >= 64) return TBranchVerdict::HandOn;
    // The key figure where it stands now on this line, before Black's reply:
    // the set-up square goes stale as soon as the figure moves along its line.
    uint8_t current[2] = {NO_SQUARE, 0};
    if (parent->m_nHeuristics & SH_KEYWHITEFIGURE) FindKeyWhiteFigure(*parent, current);
    const int key = current[0];

    if (key < 0 || key >= 64) {
        // No key figure known: was it the white piece that Black just took?
        const bool captured = parent->m_aBoard[t] != EMPTY && node.m_LastMove.from != t;
        const TChessboard* grandparent = parent->m_pPrev;
        if (!captured || !grandparent || parent->m_LastMove.to != t) return TBranchVerdict::HandOn;
        if (!(grandparent->m_nHeuristics & SH_KEYWHITEFIGURE)) return TBranchVerdict::HandOn;
        uint8_t found[2] = {0xFF, 0};
        FindKeyWhiteFigure(*grandparent, found);
        if (found[0] >= 64 || parent->m_LastMove.from != found[0]) return TBranchVerdict::HandOn;
        if ((node.m_aBoard[t] & KIND_MASK) != PAWN && IsAttackedByWhite(node, FileOf(t), RankOf(t)))
            return TBranchVerdict::HandOn;
        return MateInOneOrCut(node);
    }

    if (t == key) return MateInOneOrCut(node);
    const int blocker = sd->m_nKeyWhiteFigureSquare2;
    const uint8_t onBlocker = blocker < 64 ? node.m_aBoard[blocker] : uint8_t(EMPTY);
    if (t == blocker || !IsSquareBetween(t, key, node.BlackKingSquare()) || onBlocker == node.m_aBoard[t])
        return TBranchVerdict::HandOn;
    uint8_t defenders[32];
    const uint8_t count = FindBlackAttackersOfSquare(node, FileOf(t), RankOf(t), defenders);
    const bool goOn = count >= 2 || (count == 1 && node.m_nPlies >= 2 &&
                                     KeyFigureExchangeFails(node, key, t, defenders[0] & 63));
    if (!goOn) return TBranchVerdict::HandOn;
    if (IsBlackPiece(onBlocker) && !IsSquareAttackedByBlack(node, FileOf(blocker), RankOf(blocker)))
        return TBranchVerdict::HandOn;
    if (HasMatingCheck(node) || HasForcingLineWithSingleDefences(node, 5))
        return TBranchVerdict::Accept;
    return TBranchVerdict::Cut;
}
