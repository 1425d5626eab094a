#include "chess/predicates/checks/safe_checks.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/problem_link.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"

using board_geometry::Sign;

namespace {

// Black's castling rights in a record as the repetition test weighs them:
// none unless the king stands on e8 there and on the root board, a rook
// stands in a corner and no move of the chain ended on e8; then 2 for the a8
// rook, 1 for the h8 rook, each on its corner there and on the root board
// with no move of the chain ending on the corner.
int BlackCastlingValue(const TChessboard& node, const TChessboard& root) {
    const uint8_t* a = node.m_aBoard;
    if (a[60] != BK || root.m_aBoard[60] != BK || (a[56] != BR && a[63] != BR) || ChainMoveEndedOn(node, 60))
        return 0;
    int value = 0;
    if (a[56] == BR && root.m_aBoard[56] == BR && !ChainMoveEndedOn(node, 56)) value += 2;
    if (a[63] == BR && root.m_aBoard[63] == BR && !ChainMoveEndedOn(node, 63)) value += 1;
    return value;
}

// The ancestor (same squares as the child) leaves Black the castling rights
// the child has: a king that went away from e8 and came back has spent them.
bool SameBlackCastling(const TChessboard& ancestor, const TChessboard& child, const TChessboard& root) {
    return BlackCastlingValue(ancestor, root) == BlackCastlingValue(child, root);
}

// Black passes on the node's next stack record; null when it cannot (Black
// in check, or no ply left to pass with).
TChessboard* BlackPassRecord(TChessboard& node) {
    if (node.m_chBlackCheck != -1 || node.m_nPlies == 0) return nullptr;
    TChessboard& copy = ChildOnNextRecord(node);
    MakeBlackNullMove(copy);
    return &copy;
}

// White to move: the candidate checks of the piece, tried in list order.
template <bool TestRepetition> bool SafeCheckOfPiece(TChessboard& node, int square) {
    if (node.m_nPlies == 0) return false;
    TMove list[64];
    const uint8_t n = GenerateWhitePieceChecks(node, square, list);
    for (uint8_t i = 0; i < n; ++i) {
        TMove move = list[i];
        if (node.m_aBoard[move.from] == WK && KingDistance(move.from, move.to) == 1 &&
            !KingStepUncoversCheck(node, move))
            continue;
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, move)) continue;
        if (TestRepetition && RepeatsEarlierPositionOfLine(child)) continue;
        if (IsMovedCheckerSafe(child, move.to)) return true;
    }
    return false;
}

} // namespace

bool IsMovedCheckerSafe(TChessboard& child, int target) {
    const int tf = FileOf(target), tr = RankOf(target);
    const int king = child.BlackKingSquare();
    const bool nextToKing = KingDistance(target, king) == 1;
    const int check = child.m_chBlackCheck;
    if (check >= 0 && check != target) {
        if (!nextToKing) return true;
        TLiftedPiece lifted(child, king);
        return IsSquareAttackedByWhite(child, tf, tr) != 0;
    }
    if (nextToKing && !IsAttackedByWhite(child, tf, tr)) return false;
    uint8_t found = 0;
    if (FindBlackCapturer(child, tf, tr, found)) return false;
    const TMove& last = child.m_LastMove;
    if (tr == 3 && child.m_aBoard[target] == WP && last.to == target && last.from + 16 == target) {
        for (int side = -1; side <= 1; side += 2) {
            if (!OnBoard(tf + side, 3) || !IsBlackPawnCode(child.At(tf + side, 3))) continue;
            const TMove capture = MakeMove4(SquareOf(tf + side, 3), target - 8);
            if (!TestBlackMovePin(child, capture)) return false;
        }
    }
    return true;
}

bool KingStepUncoversCheck(const TChessboard& node, const TMove& step) {
    const int wf = FileOf(step.from), wr = RankOf(step.from);
    if (!IsDiscoveredCheckLine(node, wf, wr)) return false;
    return !IsMoveOnLine(step, Sign(wf - node.m_chBlackKingFile), Sign(wr - node.m_chBlackKingRank));
}

bool RepeatsEarlierPositionOfLine(const TChessboard& child) {
    const uint16_t bound = ProblemRepetitionBound(child.m_pProblem);
    const TChessboard& root = *RootNodeOf(child);
    const TChessboard* n = &child;
    for (int back = 1; n->m_pPrev; ++back) {
        const TMove& m = n->m_LastMove;
        if ((n->m_aBoard[m.to] & KIND_MASK) == PAWN) return false;
        if (m.from != m.to && n->m_pPrev->m_aBoard[m.to] != EMPTY) return false;
        n = n->m_pPrev;
        if (back < 4 || (back & 1)) continue;
        if (std::memcmp(n->m_aBoard, child.m_aBoard, 64) != 0 || !SameBlackCastling(*n, child, root))
            continue;
        return n->m_nPlies != 0 && (n->m_nPlies & 1) == (child.m_nPlies & 1) && n->m_nPlies <= bound;
    }
    return false;
}

uint8_t HasSafeCheckByPiece(TChessboard& node, int square) {
    if (!node.WhiteToMove()) {
        TChessboard* pass = BlackPassRecord(node);
        return pass && HasSafeCheckWithPiece(*pass, square) ? 1 : 0;
    }
    return SafeCheckOfPiece<true>(node, square) ? 1 : 0;
}

bool HasSafeCheckWithPiece(TChessboard& node, int square, int) {
    if (!node.WhiteToMove()) {
        TChessboard* pass = BlackPassRecord(node);
        return pass && SafeCheckOfPiece<false>(*pass, square);
    }
    return SafeCheckOfPiece<false>(node, square);
}

uint8_t CountBlackPiecesNearBlackKing(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int count = 0;
    for (int f = kf - 2; f <= kf + 2; ++f)
        for (int r = kr - 2; r <= kr + 2; ++r)
            if (OnBoard(f, r) && IsBlackPiece(node.At(f, r)) && (node.At(f, r) & KIND_MASK) != PAWN) ++count;
    return uint8_t(count - 1);
}
