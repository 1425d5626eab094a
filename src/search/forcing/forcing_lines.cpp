#include "search/forcing/forcing_lines.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/capture_predicates.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/check_answers.h"
#include "search/defence/move_list_scoring.h"
#include "search/defence/black_reply_tests.h"

#include "problems/problem.h"

namespace {

constexpr int kListRoom = 256;

// The black man on `square` stands next to the white king and no other black
// man defends it.
bool UndefendedNextToWhiteKing(TChessboard& b, int square) {
    if (KingDistance(square, b.WhiteKingSquare()) != 1) return false;
    const int king = b.WhiteKingSquare();
    b.m_aBoard[king] = 0;
    const bool defended = IsSquareAttackedByBlack(b, square & 7, square >> 3) != 0;
    b.m_aBoard[king] = WK;
    return !defended;
}

bool WhiteCanTake(TChessboard& b, int square) {
    uint8_t taker;
    return CanWhiteCaptureOnSquare(b, square & 7, square >> 3, taker) != 0;
}

uint8_t BlackCastlingRights(const TChessboard& b) {
    return CastlingRights(b) & (CASTLE_BLACK_KINGSIDE | CASTLE_BLACK_QUEENSIDE);
}

// The last move into `n` moved a pawn or took a man.
bool IsIrreversible(const TChessboard& n) {
    const TMove& m = n.m_LastMove;
    if (m.IsNull()) return false;
    if ((n.m_aBoard[m.to] & KIND_MASK) == PAWN || m.Kind()) return true;
    return n.m_pPrev->m_aBoard[m.to] != 0 || m.score == 1;
}

// Rule 7: the position repeats one of the same side two, three, ... moves back.
bool RepeatsEarlierPosition(const TChessboard& p) {
    const TChessboard* n = &p;
    for (int plies = 1;; ++plies) {
        if (!n->m_pPrev || IsIrreversible(*n)) return false;
        n = n->m_pPrev;
        if (plies < 4 || (plies & 1)) continue;
        if (std::equal(n->m_aBoard, n->m_aBoard + 64, p.m_aBoard) &&
            BlackCastlingRights(*n) == BlackCastlingRights(p)) {
            const uint16_t limit = p.m_pProblem ? p.m_pProblem->m_nPliesCopy : 0;
            return n->m_nPlies != 0 && n->m_nPlies <= limit;
        }
    }
}

template <bool Marked> bool IsRefuting(TChessboard& p) {
    const TSearchData* sd = p.m_pSearchData;
    const TMove& reply = p.m_LastMove;
    const int to = reply.to;
    const uint8_t moved = p.m_aBoard[to];
    if ((p.m_nHeuristics & SH_KEEPKINGONTHEEDGE) && sd && sd->m_bEdgeStrict && moved == BK && !IsMateInOne(p))
        return true;
    if (reply.Kind() == PROMO_QUEEN) {
        uint8_t taker;
        if (!FindWhiteTakersOfSquare(p, to & 7, to >> 3, taker) && !IsMateInOne(p)) return true;
    }
    const int check = p.m_chWhiteCheck;
    if (check == 64) return true;
    if (check >= 0 && moved == BR) {
        if (check == to) {
            if (!UndefendedNextToWhiteKing(p, to) && !WhiteCanTake(p, to)) return true;
        } else if (!UndefendedNextToWhiteKing(p, to)) {
            return true;
        }
    }
    const uint8_t* n = p.m_aPieceCounts;
    if (n[CNT_WQ] == 0) return true;
    if (KingDistance(p.WhiteKingSquare(), p.BlackKingSquare()) > 3) {
        const int heavy = n[CNT_BQ] + n[CNT_BR];
        if (heavy >= 2) return true;
        if (heavy == 1) {
            int man = -1;
            for (int s = 0; s < 64 && man < 0; ++s)
                if (p.m_aBoard[s] == BQ || p.m_aBoard[s] == BR) man = s;
            const bool near = UndefendedNextToWhiteKing(p, man);
            if (check >= 0 && check != man) {
                if (!near) return true;
            } else if (!near && !WhiteCanTake(p, man)) {
                return true;
            }
        }
    }
    if (Marked && sd && reply.from == sd->m_nMarkedSquarePlies && !IsMateInOne(p)) return true;
    return RepeatsEarlierPosition(p);
}

template <bool Marked> uint8_t ScoreReplies(TChessboard& p, uint8_t count, TMove* replies) {
    const int edgeBefore = (p.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT;
    uint8_t legal = 0;
    for (uint8_t i = 0; i < count; ++i) {
        TMove& reply = replies[i];
        TChessboard& s = ChildOnNextRecord(p);
        TMove move = reply;
        const int8_t made = MakeBlackMove(s, move, 0);
        if (made == 0) {
            reply.SetScore(127);
            continue;
        }
        if (made < 0 || IsRefuting<Marked>(s)) return 255;
        ++legal;
        int penalty = 0;
        if (s.m_chWhiteCheck >= 0) {
            if (!CanWhiteParryCheck(s)) {
                reply.SetScore(-128);
                continue;
            }
            penalty = 1;
        }
        int score = -int(PieceValue(p.m_aBoard[reply.to])) - penalty;
        if (reply.Kind()) score -= reply.Kind() == PROMO_QUEEN ? 2 : 1;
        const uint8_t mover = p.m_aBoard[reply.from];
        if (mover == BK) {
            const int edgeAfter = (s.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT;
            score += 8 * (edgeBefore - edgeAfter);
        } else if (mover == BB || mover == BR || mover == BQ || mover == BN) {
            uint8_t taker;
            if (CanWhitePawnTakeOnSquare(s, reply.to) ||
                FindWhiteTakersOfSquare(s, reply.to & 7, reply.to >> 3, taker))
                score += 1;
        }
        reply.SetScore(score);
    }
    // Lowest first; equal scores keep their order.
    for (uint8_t i = 1; i < count; ++i) {
        const TMove m = replies[i];
        uint8_t k = i;
        for (; k > 0 && replies[k - 1].SignedScore() > m.SignedScore(); --k)
            replies[k] = replies[k - 1];
        replies[k] = m;
    }
    return legal;
}

bool ControlAimsHere(const TChessboard& b) {
    const TChessProblem* problem = b.m_pProblem;
    if (!problem || problem->m_nControl.load(std::memory_order_relaxed) == 0) return false;
    const int16_t target = problem->m_shControlThreadNo.load(std::memory_order_relaxed);
    return target == -1 || (b.m_pSearchData && target == b.m_pSearchData->m_shThreadNo);
}

template <bool Marked> bool Search(TChessboard& n, int depth) {
    const TSearchData* sd = n.m_pSearchData;
    if (!sd || sd->m_nMarkedSquare > 63 || ControlAimsHere(n) || n.m_nPlies == 0) return false;
    TMove white[kListRoom];
    uint8_t count = uint8_t(GenerateWhiteSearchMoves(n, white));
    if (depth > 3) count = ClassifyAndSortWhiteMoves(n, white, count);
    for (uint8_t i = 0; i < count; ++i) {
        TChessboard& w = ChildOnNextRecord(n);
        TMove move = white[i];
        if (!MakeWhiteMove(w, move)) continue;
        if (IsWhiteQueenTrapPattern(w) || DoAllRepliesFailAfterMarkedMove(w)) return true;
        if (depth < 2 || w.m_nPlies == 0) continue;
        TMove black[kListRoom];
        uint8_t replies = uint8_t(GenerateBlackReplies(w, black));
        if (depth > 2) {
            replies = ScoreReplies<Marked>(w, replies, black);
            if (replies == 255) continue;
        }
        if (replies == 0) {
            if (w.m_chBlackCheck >= 0) return true;
            continue;
        }
        bool legal = false, failed = false;
        for (uint8_t j = 0; j < replies && !failed; ++j) {
            TChessboard& b = ChildOnNextRecord(w);
            const int8_t made = MakeBlackMove(b, black[j], 0);
            if (made == 0) continue;
            legal = true;
            failed = made < 0 || (depth <= 2 && IsRefuting<Marked>(b)) || !Search<Marked>(b, depth - 1);
        }
        if (!failed && (legal || w.m_chBlackCheck >= 0)) return true;
    }
    return false;
}

} // namespace

bool TryForcingLine(TChessboard& node, uint16_t depth) {
    return Search<false>(node, depth);
}

bool TryForcingLineMarked(TChessboard& node, uint16_t depth) {
    return Search<true>(node, depth);
}

uint8_t ScoreForcingReplies(TChessboard& node, uint8_t count, TMove* replies) {
    return ScoreReplies<false>(node, count, replies);
}

uint8_t ScoreForcingRepliesMarked(TChessboard& node, uint8_t count, TMove* replies) {
    return ScoreReplies<true>(node, count, replies);
}

bool IsRefutingReply(TChessboard& node) {
    return IsRefuting<false>(node);
}

bool IsRefutingReplyMarked(TChessboard& node) {
    return IsRefuting<true>(node);
}
