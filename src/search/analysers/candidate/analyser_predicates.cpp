#include "search/analysers/candidate/analyser_predicates.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/nullmove.h"
#include "chess/board/problem_link.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/captures/capture_predicates.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/board/piece_kinds.h"
#include "search/forced_mate_lists/safe_checks.h"

namespace {

// Black's castling possibilities as the board and the line since the root
// show them: 2 for the queen side, 1 for the king side.
int BlackCastling(const TChessboard& node) {
    if (node.m_aBoard[60] != BK) return 0;
    int rights = (node.m_aBoard[56] == BR ? 2 : 0) | (node.m_aBoard[63] == BR ? 1 : 0);
    for (const TChessboard* q = &node; q && q->m_pPrev && rights; q = q->m_pPrev) {
        const int from = q->m_LastMove.from, to = q->m_LastMove.to;
        if (from == 60 || to == 60) return 0;
        if (from == 56 || to == 56) rights &= ~2;
        if (from == 63 || to == 63) rights &= ~1;
    }
    return rights;
}

// The reply on `reply` (Black just moved, not a pawn move nor a capture)
// repeats a position of the line reached through reversible moves, at a node
// with White to move within the problem's repetition bound.
bool RepeatsPosition(const TChessboard& reply) {
    const int limit = ProblemRepetitionBound(reply.m_pProblem);
    const int castling = BlackCastling(reply);
    const TChessboard* q = &reply;
    for (;;) {
        // Two plies up: both moves must be reversible.
        for (int k = 0; k < 2; ++k) {
            const TChessboard* parent = q->m_pPrev;
            if (!parent) return false;
            const TMove& m = q->m_LastMove;
            if (!m.IsNull() && (IsPawnCode(parent->m_aBoard[m.from]) || parent->m_aBoard[m.to] != EMPTY)) return false;
            q = parent;
        }
        if (std::memcmp(q->m_aBoard, reply.m_aBoard, 64) == 0 && BlackCastling(*q) == castling)
            return q->m_nPlies != 0 && q->m_nPlies <= limit;
    }
}

} // namespace

bool FindShortMateWithoutRepetition(TChessboard& node, uint16_t depth) {
    if (depth == 0 || !node.WhiteToMove()) return false;
    if (depth < 3 && IsMateInOne(node)) return true;
    // The last White move must mate: the king-line test only finds a move that
    // keeps the moved piece safe, which is no mate.
    if (depth == 1) return false;
    // Without a black reply and a white answer left, only a mate in one can do.
    if (node.m_nPlies < 3) return IsMateInOne(node) != 0;
    TMove candidates[256];
    const uint8_t n = CollectSafeWhiteMovesNoRepetition(node, candidates);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = candidates[i];
        if (!MakeWhiteMove(child, move)) continue;
        TMove replies[256];
        const int nr = GenerateBlackReplies(child, replies);
        bool fails = false;
        int legal = 0;
        for (int k = 0; k < nr && !fails; ++k) {
            const TMove& r = replies[k];
            const bool reversible = !r.IsNull() && !IsPawnCode(child.m_aBoard[r.from]) && child.m_aBoard[r.to] == EMPTY;
            TChessboard& grandchild = ChildOnNextRecord(child);
            TMove m = r;
            const int8_t result = MakeBlackMove(grandchild, m, 0);
            if (result == 0) continue;
            ++legal;
            if (result < 0 || (reversible && RepeatsPosition(grandchild)) ||
                !FindShortMateWithoutRepetition(grandchild, uint16_t(depth - 1)))
                fails = true;
        }
        if (fails) continue;
        if (legal || child.m_chBlackCheck != -1) return true;
    }
    return false;
}

bool DoesCheckKeepSquareControlled(TChessboard& node, int key, const TMove& move) {
    if (key < 0 || key >= 64 || node.m_nPlies < 2 || !node.WhiteToMove()) return false;
    TChessboard& child = ChildOnNextRecord(node);
    TMove m = move;
    if (!MakeWhiteMove(child, m)) return false;
    const int kf = FileOf(key), kr = RankOf(key), to = move.to;
    if (!IsAttackedByWhite(child, kf, kr) || IsSquareAttackedByBlack2(child, FileOf(to), RankOf(to))) return false;
    if (KingDistance(to, child.BlackKingSquare()) == 1 && !IsAttackedByWhite(child, FileOf(to), RankOf(to)))
        return false;
    const uint8_t checker = child.m_aBoard[to];
    TMove evasions[64];
    const uint8_t n = GenerateBlackEvasions(child, evasions);
    for (int i = 0; i < n; ++i) {
        TChessboard& grandchild = ChildOnNextRecord(child);
        TMove e = evasions[i];
        const int8_t result = MakeBlackMove(grandchild, e, 0);
        if (result == 0) continue;
        if (result < 0) return false;
        if (grandchild.m_aBoard[to] != checker) return false;
        if (move.from == key && IsSquareAttackedByBlack(grandchild, FileOf(to), RankOf(to))) return false;
        if (IsSquareAttackedByBlack2(grandchild, kf, kr)) return false;
        if (KingDistance(key, grandchild.BlackKingSquare()) == 1 && !IsAttackedByWhite(grandchild, kf, kr))
            return false;
    }
    return true;
}

bool HasUsefulBlackPieceMove(TChessboard& node, int square) {
    if (node.m_nPlies == 0) return false;
    const bool pawn = IsPawnCode(node.m_aBoard[square]);
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0) return true;
        // A piece's check costs White nothing but the answer, so it is no useful move; a pawn's still counts.
        const bool harmless = (!pawn && child.m_chWhiteCheck >= 0) || CanWhiteCaptureBlackQueen(child) ||
                              (!pawn && IsMovedBlackPieceEnPrise(child)) || IsMateInOne(child);
        if (!harmless) return true;
    }
    return false;
}

bool HasUsefulBlackPieceMoveAfterWhite(TChessboard& node, int square) {
    if (!node.WhiteToMove()) return HasUsefulBlackPieceMove(node, square);
    if (node.m_nPlies == 0) return false;
    if (node.m_chWhiteCheck == -1) {
        TChessboard& child = ChildOnNextRecord(node);
        MakeWhiteNullMove(child);
        return HasUsefulBlackPieceMove(child, square);
    }
    TMove evasions[64];
    const uint8_t n = GenerateWhiteEvasions(node, evasions);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = evasions[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (evasions[i].to == square || !HasUsefulBlackPieceMove(child, square)) return false;
    }
    return true;
}
