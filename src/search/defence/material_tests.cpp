#include "search/defence/material_tests.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/captured_man.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/check_answers.h"
#include "chess/predicates/mates/mating_checks.h"
#include "chess/predicates/pawns/promotion_gain.h"
#include "chess/queries/covering_finders.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/candidate/analyser_services.h"
#include "search/analysers/material/exchange.h"
#include "search/defence/material_counters.h"
#include "search/defence/ordering/defence_ordering_tests.h"
#include "search/defence/promotion_tests.h"

namespace {

// Room of a generated move list.
constexpr int kMoveRoom = 256;

int PromotionValue(const TMove& m) {
    return m.Kind() ? PieceValue(m.Kind()) : 0;
}

// What White wins back at once after Black's move: the best promotion of a
// seventh-rank pawn (with what it takes).
int WhitePromotionCounterGain(TChessboard& child) {
    int o = 0;
    for (int s = 48; s < 56; ++s) {
        if (child.m_aBoard[s] != WP) continue;
        const int f = FileOf(s);
        int best = 0;
        for (const int side : {-1, 1}) {
            if (f + side < 0 || f + side > 7) continue;
            const uint8_t target = child.m_aBoard[s + 8 + side];
            if (!IsBlackPiece(target) || target == BK) continue;
            const TPromotionGain g = EvaluateWhitePromotion(child, f, 6, f + side, 7);
            if (g.m_nAllowed) best = std::max(best, PieceValue(target) + g.m_nGain);
        }
        if (!child.m_aBoard[s + 8] && best < 8) {
            const TPromotionGain g = EvaluateWhitePromotion(child, f, 6, f, 7);
            if (g.m_nAllowed) best = std::max<int>(best, g.m_nGain);
        }
        o = std::max(o, best);
    }
    return o;
}

int Search(TChessboard& node, int plies, int16_t need, int16_t gain, TMove* list);

// White's ply: every White defence must leave Black's win standing.
bool EveryWhiteDefenceFails(TChessboard& node, int plies, int16_t need, int16_t gain) {
    TMove moves[kMoveRoom];
    const int count = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const uint8_t taken = CapturedMan(node, move);
        if (!MakeWhiteMove(child, move)) continue;
        const int lost = IsBlackPiece(taken) ? PieceValue(taken) : 0;
        const int promoted = moves[i].Kind() ? PromotionValue(moves[i]) - 1 : 0;
        if (!Search(child, plies - 1, need, int16_t(gain - promoted - lost), nullptr)) return false;
    }
    return true;
}

int BlackWins(TChessboard& node, int plies, int16_t need, int16_t gain, TMove* list) {
    TMove moves[kMoveRoom];
    const int count = GenerateBlackReplies(node, moves);
    int made = 0, found = 0;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const uint8_t taken = CapturedMan(node, move);
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        ++made;
        if (result < 0) {
            if (list) list[0] = moves[i];
            return 1;
        }
        const int won = (IsWhitePiece(taken) ? PieceValue(taken) : 0) +
                        (moves[i].Kind() ? PromotionValue(moves[i]) - 2 : 0);
        bool success = false;
        if (gain + won >= need) {
            const int back =
                std::max<int>(WhitePromotionCounterGain(child), GetWhiteCaptureThreatValue(child));
            success = gain + won - back >= need && !HasMatingCheck(child);
        }
        if (!success && plies > 1)
            success = Search(child, plies - 1, need, int16_t(gain + won), nullptr) != 0;
        if (!success) continue;
        if (!list) return 1;
        list[found++] = moves[i];
    }
    if (made) return found;
    return node.m_chBlackCheck != -1 ? 0 : 1;
}

int Search(TChessboard& node, int plies, int16_t need, int16_t gain, TMove* list) {
    // The plies' parity must name the side to move, and a move needs a ply left.
    if (plies < 1 || node.m_nPlies < 1 || ((plies & 1) != 0) == node.WhiteToMove()) return 0;
    if (plies & 1) return BlackWins(node, plies, need, gain, list);
    return EveryWhiteDefenceFails(node, plies, need, gain) ? 1 : 0;
}

} // namespace

int FindBlackMaterialWinningMoves(TChessboard& node, int plies, int16_t need, int16_t gain, TMove* list) {
    return Search(node, plies, need, gain, list);
}

uint8_t FindWinnableBlackPieceAttackedFrom(TChessboard& node, int square) {
    if (square > 63) return NO_SQUARE;
    const uint8_t* a = node.m_aBoard;
    TMove captures[kMoveRoom];
    const int count = GenerateCapturesOfPiece(node, square, captures);
    const bool rooksOnly = (node.m_nHeuristics & SH_SWEEPINGWHITEROOK) != 0;
    const int blackKing = node.BlackKingSquare();
    uint8_t best = NO_SQUARE;
    for (int i = 0; i < count; ++i) {
        const int t = captures[i].to;
        if (t > 63 || t == best || !IsBlackPiece(a[t]) || a[t] == BK) continue;
        uint8_t listed[32];
        const int n = ListWhiteAttackersOfSquare2(node, FileOf(t), RankOf(t), listed);
        int kept = 0, capturer = -1;
        for (int k = 0; k < n; ++k) {
            const int s = listed[k] & FOUND_SQUARE_MASK;
            if (rooksOnly && a[s] != WR) continue;
            ++kept;
            if (listed[k] < 64 && (capturer < 0 || PieceValue(a[s]) < PieceValue(a[capturer]))) capturer = s;
        }
        const bool cheaper = capturer >= 0 && PieceValue(a[t]) > PieceValue(a[capturer]);
        uint8_t defender;
        const bool winnable = cheaper || (!FindBlackCapturer(node, FileOf(t), RankOf(t), defender) &&
                                          (kept >= 2 || KingDistance(blackKing, t) > 1));
        if (winnable && (best == NO_SQUARE || PieceValue(a[t]) > PieceValue(a[best]))) best = uint8_t(t);
    }
    return best;
}

uint8_t GetBestWhiteCaptureValue(TChessboard& node, int, int extra) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd || !sd->m_pHandOverMoves) return 0;
    const uint8_t* a = node.m_aBoard;
    // A bishop or knight weighs as much as a rook once no rook or queen is left.
    const bool minors = HasNoHeavyPieces(node) && extra == 0;
    uint8_t best = 0;
    for (int i = 0; i < sd->m_nHandOverCount; ++i) {
        const TMove m = sd->m_pHandOverMoves[i];
        if (m.from > 63 || m.to > 63 || !IsBlackPiece(a[m.to])) continue;
        const int f = FileOf(m.to), r = RankOf(m.to);
        if (a[m.from] == WK) {
            if (IsSquareAttackedByBlackWithout(node, f, r, m.from)) continue;
        } else if (!IsWhiteMoveFreeOfPin(node, FileOf(m.from), RankOf(m.from), f, r)) {
            continue;
        }
        best = std::max(best, OrderingWeight(a[m.to], minors));
    }
    return best;
}

int8_t ScoreAttackedPiecesInList(TChessboard& node, int count, const uint8_t* squares, const uint8_t* flags,
                                 int extra) {
    const uint8_t* a = node.m_aBoard;
    // A bishop or knight weighs as much as a rook once no rook or queen is left.
    const bool minors = HasNoHeavyPieces(node) && extra == 0;
    const bool inCheck = node.m_chWhiteCheck != -1;
    const int from = node.m_LastMove.from, king = node.WhiteKingSquare();
    int best = 0, guarded = 0;
    for (int i = 0; i < count; ++i) {
        const int s = squares[i];
        if (s > 63 || s == from || !a[s]) continue;
        const int f = FileOf(s), r = RankOf(s);
        const int w = OrderingWeight(a[s], minors);
        if (inCheck) {
            // Only a piece next to the king, which it takes when nothing covers it; a
            // black man pinned to its own king still attacks the white one.
            if (king > 63 || KingDistance(s, king) != 1) continue;
            uint8_t cover;
            TRawSquareLift lifted(node, king);
            if (!FindBlackPieceCoveringSquare(node, f, r, cover)) best = std::max(best, w);
        } else if (flags[i]) {
            if (CanWhitePawnCaptureOnSquare(node, f, r)) {
                best = std::max(best, w);
            } else if (a[s] == BQ) {
                uint8_t listed[32];
                const int n = ListWhiteAttackersOfSquare2(node, f, r, listed);
                for (int k = 0; k < n; ++k)
                    if (listed[k] < 64 && PieceValue(a[listed[k]]) < 6) {
                        best = std::max(best, 5);
                        break;
                    }
            }
        } else if (!IsSquareAttackedByBlack(node, f, r)) {
            best = std::max(best, w);
        } else {
            guarded = std::max(guarded, w);
        }
    }
    if (best == 0) return int8_t(-guarded);
    return int8_t(guarded > best ? best - guarded : best);
}

uint8_t ListLinesOpenedByLastMove(TChessboard& node, uint8_t* targets, uint8_t* attackers) {
    const int from = node.m_LastMove.from, to = node.m_LastMove.to;
    if (from > 63 || to > 63) return 0;
    uint8_t n = FindUncoveredWhiteAttacks(node, from, targets, attackers);
    // After an en-passant capture the taken pawn's square opens lines too; the
    // mover is read on the parent's board (a pawn marked as blocked takes too).
    const TChessboard* parent = node.m_pPrev;
    if (parent && IsBlackPawnCode(parent->m_aBoard[from]) && FileOf(from) != FileOf(to) &&
        !parent->m_aBoard[to] && to + 8 < 64)
        n = uint8_t(n + FindUncoveredWhiteAttacks(node, to + 8, targets + n, attackers + n));
    return n;
}

uint8_t GetWhiteCaptureThreatValue(TChessboard& node) {
    const int check = node.m_chWhiteCheck;
    uint8_t best = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code) || code == BK) continue;
        const int value = PieceValue(code);
        if (value <= best) continue;
        const int f = FileOf(s), r = RankOf(s);
        if (!CanWhiteTakeOnSquare(node, f, r)) continue;
        // In check from elsewhere only the king takes, and only a free man.
        if (check >= 0 && check != s) {
            best = uint8_t(value);
            continue;
        }
        TExchangeLists lists{};
        lists.m_pBoard = &node;
        lists.m_nWhiteAttackers = ListWhiteAttackersOfSquare2(node, f, r, lists.m_aWhiteAttackers);
        lists.m_nBlackAttackers = FindBlackAttackersOfSquare(node, f, r, lists.m_aBlackAttackers);
        // An en-passant capture or a king capture the lists do not hold wins the pawn or the man outright.
        const uint8_t gain = lists.m_nWhiteAttackers ? GetExchangeGain(lists, value) : uint8_t(value);
        if (gain > best) best = gain;
    }
    return best;
}
