#include "search/seasnake/generator/forcing_filters.h"

#include <cstring>

#include "chess/board/castling.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mobility/free_piece_moves.h"
#include "problems/problem.h"
#include "search/findmate/additional_moves.h"

namespace {

constexpr int E8 = 60, A8 = 56, H8 = 63;
constexpr uint8_t BLACK_CASTLING = CASTLE_BLACK_KINGSIDE | CASTLE_BLACK_QUEENSIDE;

// The black king on e8 with a rook in a corner: castling rights may tell two
// equal boards apart.
bool BlackMayCastle(const uint8_t* a) {
    return a[E8] == BK && (a[A8] == BR || a[H8] == BR);
}

// The move that led to `node` (its parent given) moved a pawn or took a piece.
bool IsIrreversible(const TChessboard& node, const TChessboard& parent) {
    const TMove& m = node.m_LastMove;
    if (m.IsNull() || m.from > 63 || m.to > 63) return false;
    // A black pawn marked as blocked is a pawn too.
    return IsPawnCode(parent.m_aBoard[m.from]) || parent.m_aBoard[m.to] != EMPTY;
}

enum class ReplyVerdict { Answered, Refutes };

template <bool Quicker> ReplyVerdict JudgeReply(const TChessboard& node, TChessboard& after, const TMove& reply) {
    const TMove& last = node.m_LastMove;
    if (reply.from == last.to && reply.to == last.from)
        return IsReversingReplyRepetition(after) ? ReplyVerdict::Refutes : ReplyVerdict::Answered;
    // Back onto the square Black has just left: harmless while Black, White
    // passing, has no free piece move left.
    if (reply.to == last.from && after.m_nPlies > 1) {
        const int free = (after.m_nHeuristics & SH_SEASNAKE) ? HasBlackPieceMoveWithoutQuickMate(after)
                                                             : HasBlackPieceMoveWithoutMateInOne(after);
        if (free < 1) return ReplyVerdict::Answered;
    }
    bool mate;
    if constexpr (Quicker)
        mate = LookForQuickerMateWithAdditionalMoves(&after);
    else
        mate = FindMateWithinThreePlies(after) != 0;
    return mate ? ReplyVerdict::Answered : ReplyVerdict::Refutes;
}

template <bool Quicker> bool ForcesMate(TChessboard& node, TChessboard& child) {
    // No ply left for a reply: only a mate on the board counts.
    if (child.m_nPlies == 0) return child.m_chBlackCheck != -1 && !BlackHasLegalMove(child);
    TMove replies[248];
    const int n = GenerateBlackReplies(child, replies);
    for (int i = 0; i < n; ++i) {
        TChessboard& after = ChildOnNextRecord(child);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(after, reply, 0);
        if (made == 0) continue;
        if (made < 0) return false;
        if (JudgeReply<Quicker>(node, after, replies[i]) == ReplyVerdict::Refutes) return false;
    }
    return true;
}

template <bool Quicker> int FindForcingMoves(TChessboard& node, TMove* out) {
    if (node.m_nPlies == 0) return 0;
    TMove moves[248];
    const int n = GenerateWhiteSearchMoves(node, moves);
    int count = 0;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (ForcesMate<Quicker>(node, child)) out[count++] = moves[i];
    }
    return count;
}

} // namespace

bool IsReversingReplyRepetition(const TChessboard& position) {
    const bool castlingMatters = BlackMayCastle(position.m_aBoard) &&
                                 RootNodeOf(position)->m_aBoard[E8] == BK;
    const uint8_t rights = castlingMatters ? CastlingRights(position) & BLACK_CASTLING : 0;
    int distance = 0;
    for (const TChessboard* cur = &position; cur->m_pPrev; cur = cur->m_pPrev) {
        if (IsIrreversible(*cur, *cur->m_pPrev)) return false;
        const TChessboard& earlier = *cur->m_pPrev;
        ++distance;
        if (distance < 4 || distance % 2 != 0) continue;
        if (std::memcmp(earlier.m_aBoard, position.m_aBoard, 64) != 0) continue;
        if (castlingMatters && BlackMayCastle(earlier.m_aBoard) &&
            (CastlingRights(earlier) & BLACK_CASTLING) != rights)
            continue;
        // Only an earlier position of the problem's own line counts.
        const TChessProblem* problem = position.m_pProblem;
        return earlier.m_nPlies != 0 && problem && earlier.m_nPlies <= problem->m_nPliesCopy;
    }
    return false;
}

int FindWhiteMovesForcingQuickMate(TChessboard& node, TMove* out) {
    return FindForcingMoves<false>(node, out);
}

int FindWhiteMovesForcingQuickerMate(TChessboard& node, TMove* out) {
    return FindForcingMoves<true>(node, out);
}
