#include "search/defence/short_threat_searches.h"

#include "chess/board/attacks.h"
#include "chess/board/colour_flip.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/check_answers.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "search/analysers/candidate/safe_white_move.h"
#include "search/analysers/searches/move_lists.h"
#include "search/probes/probe_helpers.h"

namespace {

constexpr int kListRoom = 256;
constexpr uint16_t kFlag114PromotedQueenMoved = 0x800;

// A copy of `node` on its next stack record with Black's pass played on it;
// null when Black is in check (or no ply is left) and cannot pass.
TChessboard* BlackPassOnCopy(TChessboard& node) {
    if (node.m_chBlackCheck != -1 || node.m_nPlies == 0) return nullptr;
    TChessboard& copy = ChildOnNextRecord(node);
    MakeBlackNullMove(copy);
    return &copy;
}

// After the white move `move` (made on `child`), the moved man or the check
// it gives can be met at once: the checker or a quiet mover can be taken
// (an en-passant capture of a pawn's double step included), or the black
// king can take an uncovering piece next to it.
bool IsAnswerableAtOnce(TChessboard& child, const TMove& move) {
    const int t = move.to;
    const int8_t checker = child.m_chBlackCheck;
    if (checker == -1 || checker == t)
        return probes::BlackCanTakeOn(child, t) || probes::BlackTakesEnPassant(child, t);
    const int king = child.BlackKingSquare();
    if (KingDistance(king, t) != 1) return false;
    TLiftedPiece lifted(child, king);
    return !IsSquareAttackedByWhite(child, FileOf(t), RankOf(t));
}

// The common walk of the two check lists: the node itself with White to move,
// or a copy after Black's pass. `Visit` is called with each move that is not
// a king step that uncovers no check (castling is no step) and that the
// move-maker accepts, on its child.
template <class Visit>
void ForEachPlayableWhiteMove(TChessboard& white, const TMove* moves, int n, Visit visit) {
    for (int i = 0; i < n; ++i) {
        const TMove& move = moves[i];
        if (white.m_aBoard[move.from] == WK && KingDistance(move.from, move.to) == 1 &&
            !KingStepUnmasksLine(white, move))
            continue;
        TChessboard& child = ChildOnNextRecord(white);
        TMove played = move;
        if (!MakeWhiteMove(child, played)) continue;
        visit(child, move);
    }
}

// The node with White to move: itself, or a copy after Black's pass.
TChessboard* WhiteToMoveOf(TChessboard& node) {
    return node.WhiteToMove() ? &node : BlackPassOnCopy(node);
}

bool OnLineWith(int a, int b) {
    return a != b && (board_geometry::OnSameRankOrFile(a, b) || board_geometry::OnSameDiagonal(a, b));
}

// The white man that has just arrived on `t` stays: no black piece can take
// it, and the black king only when White does not guard it.
bool ArrivedManStays(TChessboard& child, int t) {
    uint8_t found;
    if (FindBlackCapturer(child, FileOf(t), RankOf(t), found)) return false;
    return KingDistance(child.BlackKingSquare(), t) > 1 ||
           FindWhiteAttacker(child, FileOf(t), RankOf(t), found);
}

} // namespace

bool CanBlackMateInTwo(TChessboard& node) {
    // No ply left: Black has no move to mate with.
    if (node.m_nPlies == 0) return false;
    // The turned-over copy searches three plies below itself. From four
    // plies up the node's child slot keeps them clear of the node; below that
    // a copy of its own with two plies makes the search build its upper
    // levels itself, off the stack and without the register.
    const bool inSlot = node.m_nPlies >= 4;
    TChessboard own;
    TChessboard* copy = &own;
    if (inSlot) {
        copy = &ChildOnNextRecord(node);
    } else {
        own = node;
        own.m_pPrev = &node;
    }
    FlipBoardAndSwapColours(*copy);
    copy->m_nPlies = inSlot ? 3 : 2;
    if (!RecountPosition(*copy, false)) return false;
    copy->m_nHeuristics &= ~uint32_t(SH_DONTLETFIGUREUNBLOCK);
    copy->m_nFlags114 = uint16_t(copy->m_nFlags114 & ~kFlag114PromotedQueenMoved);
    copy->m_nSubproblemKey = GetSubproblemKey(*copy);
    return (inSlot ? FindMateInTwoCached(*copy) : IsMateInTwoByReplies(*copy)) != 0;
}

bool HasWhiteMoveAgainstBlackMate(TChessboard& node) {
    TMove moves[kListRoom];
    const int n = GenerateAllWhiteMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = moves[i];
        if (MakeWhiteMove(child, played) && !CanBlackMateInTwo(child)) return true;
    }
    return false;
}

bool HasWhiteMoveSafeFromChecks(TChessboard& node) {
    TMove moves[kListRoom];
    const int n = GenerateAllWhiteMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = moves[i];
        if (!MakeWhiteMove(child, played)) continue;
        // Every black reply, not only the checks: a quiet capture can leave
        // White without the material to win.
        TMove replies[kListRoom];
        const int m = GenerateAllBlackMoves(child, replies);
        bool fails = false;
        for (int j = 0; j < m && !fails; ++j) {
            TChessboard& reply = ChildOnNextRecord(child);
            TMove answer = replies[j];
            const int8_t made = MakeBlackMove(reply, answer, 0);
            if (made < 0)
                fails = true;
            else if (made > 0 && reply.m_chWhiteCheck != -1)
                fails = !CanWhiteParryCheck(reply);
        }
        if (!fails) return true;
    }
    return false;
}

bool TryAllWhiteMoves(TChessboard& node) {
    if (node.m_nPlies <= 1) return false;
    TMove moves[kListRoom];
    const int n = GenerateAllWhiteMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = moves[i];
        if (!MakeWhiteMove(child, played)) continue;
        if (child.m_chBlackCheck == -1) {
            TChessboard* passed = BlackPassOnCopy(child);
            if (passed && IsMateInOne(*passed)) return true;
            continue;
        }
        TMove evasions[kListRoom];
        const int m = GenerateBlackEvasions(child, evasions);
        bool fails = false;
        for (int j = 0; j < m && !fails; ++j) {
            TChessboard& reply = ChildOnNextRecord(child);
            TMove answer = evasions[j];
            const int8_t made = MakeBlackMove(reply, answer, 0);
            fails = made < 0 || (made > 0 && !IsMateInOne(reply));
        }
        if (!fails) return true;
    }
    return false;
}

uint8_t ListWhiteChecksAfterPass(TChessboard& node, uint8_t, TMove* out) {
    TChessboard* white = WhiteToMoveOf(node);
    const TSearchData* sd = node.m_pSearchData;
    if (!white || !sd || !sd->m_pHandOverMoves) return 0;
    uint8_t count = 0;
    ForEachPlayableWhiteMove(*white, sd->m_pHandOverMoves, sd->m_nHandOverCount,
                             [&](TChessboard& child, const TMove& move) {
                                 if (child.m_chBlackCheck != -1 && !IsAnswerableAtOnce(child, move))
                                     out[count++] = move;
                             });
    return count;
}

uint8_t CountWhiteMovesKeepingPiece(TChessboard& node, int, int) {
    TChessboard* white = WhiteToMoveOf(node);
    if (!white) return 0;
    TMove moves[kListRoom];
    const int n = GenerateAllWhiteMoves(*white, moves);
    uint8_t count = 0;
    ForEachPlayableWhiteMove(*white, moves, n, [&](TChessboard& child, const TMove& move) {
        if (!IsAnswerableAtOnce(child, move)) ++count;
    });
    return count;
}

bool CanWhiteQueenReachSquareSafely(TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank) || node.m_aPieceCounts[CNT_WQ] != 1) return false;
    int queen = node.m_bSlotsComplete ? node.m_aWhitePieceSquares[SLOT_Q] : -1;
    for (int s = 0; s < 64 && queen < 0; ++s)
        if (node.m_aBoard[s] == WQ) queen = s;
    if (queen < 0 || queen >= 64 || node.m_aBoard[queen] != WQ) return false;
    const int target = rank * 8 + file, king = node.BlackKingSquare();

    TMove moves[kListRoom];
    const int n = FilterLegalWhiteMoves(node, moves, GenerateAllWhiteMoves(node, moves));
    int direct = -1;
    for (int i = 0; i < n && direct < 0; ++i) {
        const TMove& move = moves[i];
        if (move.from != queen) continue;
        const int m = move.to;
        if (m == target) {
            direct = i;
            break;
        }
        // A check on the way: from m the queen sees the target and the king.
        if (!OnLineWith(m, king) || !OnLineWith(m, target)) continue;
        if (!board_geometry::LineIsClear(node.m_aBoard, m, target) ||
            !board_geometry::LineIsClear(node.m_aBoard, king, m))
            continue;
        if (!IsWhiteMoveFreeOfPin(node, FileOf(queen), RankOf(queen), FileOf(m), RankOf(m))) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = move;
        if (!MakeWhiteMove(child, played) || !ArrivedManStays(child, m)) continue;
        const int d = KingDistance(king, target);
        if (d > 2 || (d == 2 && CanWhiteCoverSquaresBetween(child, file, rank, FileOf(king), RankOf(king))))
            return true;
    }
    if (direct < 0) return false;
    TChessboard& child = ChildOnNextRecord(node);
    TMove played = moves[direct];
    return MakeWhiteMove(child, played) && ArrivedManStays(child, target);
}
