#include "search/analysers/material/material_search.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/captured_man.h"
#include "chess/board/finders.h"
#include "chess/board/officer_counts.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/line_capture_predicates.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/pawns/promotion_gain.h"
#include "search/analysers/candidate/analyser_services.h"
#include "search/defence/attack_reach.h"
#include "search/findmate/level_support.h"

namespace {

constexpr int kMaterialSearchEdgeDistance[8] = {0, 1, 2, 3, 3, 2, 1, 0};

int MaterialSearchNearerEdge(int square) {
    return std::min(kMaterialSearchEdgeDistance[FileOf(square)], kMaterialSearchEdgeDistance[RankOf(square)]);
}
int PromotionValue(const TMove& m) {
    return m.Kind() ? PieceValue(m.Kind()) : 0;
}
// What Black's reply takes (the pawn beside after en passant), with a white
// pawn taken on the seventh rank worth 3 when asked.
int CaptureDebit(const TChessboard& parent, const TMove& m, bool seventhRankRule) {
    const uint8_t taken = CapturedMan(parent, m);
    if (!taken) return 0;
    if (seventhRankRule && taken == WP && m.to >= 48 && m.to < 56) return 3;
    return PieceValue(taken);
}
int PromotionDebit(const TMove& m) {
    return m.Kind() ? PieceValue(m.Kind()) - 1 : 0;
}
uint8_t BestBlackAnswer(TChessboard& child) {
    return std::max(GetBestBlackPromotionGain(child), GetBestBlackCaptureValue(child));
}

template <bool Gaining>
bool WhitePly(TChessboard& node, int depth, int16_t threshold, int16_t balance, int8_t cornerLimit);

// Black's ply of the material searches; `next` answers each made reply.
template <class Next> bool BlackPly(TChessboard& node, int8_t cornerLimit, bool cornerRules, Next next) {
    // Seven plies of these searches may run for half a second and more:
    // at a stop every Black ply holds, so the whole search unwinds with
    // nothing won, which only the move order reads.
    if (findmate::SearchEnding(node)) return false;
    TMove moves[256];
    const int count = GenerateBlackReplies(node, moves);
    if (count == 0) return node.m_chBlackCheck != -1;
    const int bk = node.BlackKingSquare();
    int made = 0;
    for (int i = 0; i < count; ++i) {
        const TMove m = moves[i];
        if (cornerRules && cornerLimit >= 2 && m.from == bk && !m.IsNull() &&
            MaterialSearchNearerEdge(m.to) <= cornerLimit - 2)
            continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = m;
        const int8_t result = MakeBlackMove(child, played, 0);
        if (result == 0) continue;
        if (result < 0) return false;
        ++made;
        if (!next(child, m)) return false;
    }
    return made ? true : node.m_chBlackCheck != -1;
}

template <bool Gaining>
bool WhitePly(TChessboard& node, int depth, int16_t threshold, int16_t balance, int8_t cornerLimit) {
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove m = moves[i];
        const uint8_t taken = node.m_aBoard[m.to];
        if (!MakeWhiteMove(child, m)) continue;
        const int credit = (m.IsNull() ? 0 : PieceValue(taken)) + (m.Kind() ? PromotionValue(m) - 3 : 0);
        const int16_t g = int16_t(balance + credit);
        const bool mayWinNow = !Gaining || credit >= 2;
        if (mayWinNow && g >= threshold && g - BestBlackAnswer(child) >= threshold) return true;
        if (depth > 1) {
            const bool deeperGaining = Gaining && credit < 2;
            const auto answer = [&](TChessboard& grandchild, const TMove& reply) {
                const int16_t b = int16_t(g - CaptureDebit(child, reply, true) - PromotionDebit(reply));
                return deeperGaining ? WhitePly<true>(grandchild, depth - 2, threshold, b, cornerLimit)
                                     : WhitePly<false>(grandchild, depth - 2, threshold, b, cornerLimit);
            };
            if (BlackPly(child, cornerLimit, true, answer)) return true;
        } else if (cornerLimit >= 2 && child.m_nPlies >= 1) {
            // The test plays a reply and a capture on the two records below
            // the child; without them it is left out, not played off the stack.
            const int bk = child.BlackKingSquare();
            if (kMaterialSearchEdgeDistance[FileOf(bk)] < cornerLimit && kMaterialSearchEdgeDistance[RankOf(bk)] < cornerLimit &&
                g >= 0 && IsBlackPieceLostAfterEveryReply(child))
                return true;
        }
    }
    return false;
}

int FindWinning(TChessboard& node, int depth, int16_t threshold, int16_t balance, TMove* list) {
    TMove moves[256];
    const int count = GenerateWhiteSearchMoves(node, moves);
    int found = 0;
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove m = moves[i];
        const uint8_t taken = node.m_aBoard[m.to];
        if (!MakeWhiteMove(child, m)) continue;
        const int credit = (m.IsNull() ? 0 : PieceValue(taken)) + (m.Kind() ? PromotionValue(m) - 1 : 0);
        const int16_t g = int16_t(balance + credit);
        bool wins = false;
        if (g >= threshold) {
            const int t = g - BestBlackAnswer(child);
            wins = t >= threshold && (!HasBlackOfficer(child) || t >= 11);
        }
        if (!wins && depth > 2) {
            const auto answer = [&](TChessboard& grandchild, const TMove& reply) {
                const int16_t b = int16_t(g - CaptureDebit(child, reply, false) - PromotionDebit(reply));
                return FindWinning(grandchild, depth - 2, threshold, b, nullptr) != 0;
            };
            wins = BlackPly(child, -1, false, answer);
        }
        if (!wins) continue;
        if (!list) return 1;
        list[found++] = moves[i];
    }
    return found;
}

} // namespace

bool CanWhiteWinMaterial(TChessboard& node, int depth, int16_t threshold, int16_t balance,
                         int8_t cornerLimit) {
    if (depth & 1) return WhitePly<false>(node, depth, threshold, balance, cornerLimit);
    return BlackPly(node, cornerLimit, true, [&](TChessboard& child, const TMove& reply) {
        const int16_t b = int16_t(balance - CaptureDebit(node, reply, true) - PromotionDebit(reply));
        return WhitePly<false>(child, depth - 1, threshold, b, cornerLimit);
    });
}

bool CanWhiteWinMaterialWithGainingMove(TChessboard& node, int depth, int16_t threshold, int16_t balance,
                                        int8_t cornerLimit) {
    if (depth & 1) return WhitePly<true>(node, depth, threshold, balance, cornerLimit);
    return BlackPly(node, cornerLimit, true, [&](TChessboard& child, const TMove& reply) {
        const int16_t b = int16_t(balance - CaptureDebit(node, reply, true) - PromotionDebit(reply));
        return WhitePly<true>(child, depth - 1, threshold, b, cornerLimit);
    });
}

int FindMaterialWinningMoves(TChessboard& node, int depth, int16_t threshold, int16_t balance, TMove* list) {
    return FindWinning(node, depth, threshold, balance, list);
}

bool CanWhiteWinMaterialAgainstEveryReply(TChessboard& child, int depth, int8_t cornerLimit) {
    // Black's reply and the White plies below it play on one stack record
    // each, the position after the deepest White move keeping at least 0
    // plies. The plies left matter to nothing else: only past the last record
    // is there nowhere to play (the corner test at the deepest White ply
    // checks its own two records).
    if (child.m_nPlies < depth + 1) return false;
    return BlackPly(child, cornerLimit, false, [&](TChessboard& grandchild, const TMove& reply) {
        const int16_t need = int16_t(CaptureDebit(child, reply, true) + PromotionDebit(reply) + 2);
        if (CanWhiteWinMaterialWithGainingMove(grandchild, depth, need, 0, cornerLimit)) return true;
        return child.m_nPlies > depth + 4 && IsMovedBlackPieceEnPrise(grandchild) &&
               (grandchild.m_chWhiteCheck != -1 || DoesBlackPieceAttackWhiteFigure(grandchild, reply.to)) &&
               CanWhiteWinMaterialWithGainingMove(grandchild, depth + 2, need, 0, -1);
    });
}

uint8_t GetBestBlackCaptureValue(TChessboard& node) {
    const int check = node.m_chBlackCheck;
    if (node.WhiteToMove() || check == -1) {
        uint8_t best = 0;
        for (int s = 0; s < 64; ++s) {
            const uint8_t code = node.m_aBoard[s];
            if (!IsWhitePiece(code) || code == WK || code == WP) continue;
            const int f = FileOf(s), r = RankOf(s);
            bool takes;
            if (check != -1 && check != s) {
                if (KingDistance(s, node.BlackKingSquare()) != 1) continue;
                TLiftedPiece king(node, node.BlackKingSquare());
                takes = !IsSquareAttackedByWhite(node, f, r);
            } else {
                takes = CanBlackTakeOnSquare(node, f, r);
            }
            if (takes) best = std::max(best, PieceValue(code));
        }
        return best;
    }
    uint8_t kingBest = 0;
    {
        const int bk = node.BlackKingSquare();
        TLiftedPiece king(node, bk);
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr) {
                const int x = FileOf(bk) + df, y = RankOf(bk) + dr;
                if ((!df && !dr) || !OnBoard(x, y)) continue;
                const uint8_t code = node.At(x, y);
                if (IsWhitePiece(code) && code != WK && !IsAttackedByWhite(node, x, y))
                    kingBest = std::max(kingBest, PieceValue(code));
            }
    }
    if (check == 64) return kingBest;
    const uint8_t checker = PieceValue(node.m_aBoard[check]);
    if (checker <= kingBest) return kingBest;
    return CanBlackTakeOnSquare(node, FileOf(check), RankOf(check)) ? checker : kingBest;
}

uint8_t GetBestBlackPromotionGain(TChessboard& node) {
    uint8_t best = 0;
    for (int s = 8; s < 16; ++s) {
        const uint8_t pawn = node.m_aBoard[s];
        if (!IsBlackPawnCode(pawn)) continue;
        const int f = FileOf(s);
        int gain = 0;
        for (int dx = -1; dx <= 1; dx += 2) {
            const int x = f + dx;
            if (x < 0 || x > 7) continue;
            const uint8_t target = node.At(x, 0);
            if (!IsWhitePiece(target) || target == WK) continue;
            const TPromotionGain g = EvaluateBlackPromotion(node, f, 1, x, 0);
            if (g.m_nAllowed) gain = std::max(gain, g.m_nGain + PieceValue(target));
        }
        // A pawn marked as blocked may take but not advance.
        if (!(pawn & BLOCKED_PAWN_MARK) && node.At(f, 0) == EMPTY && gain < 8) {
            const TPromotionGain g = EvaluateBlackPromotion(node, f, 1, f, 0);
            if (g.m_nAllowed) gain = std::max(gain, int(g.m_nGain));
        }
        best = uint8_t(std::max(int(best), gain));
    }
    return best;
}

bool IsBlackPieceLostAfterEveryReply(TChessboard& node) {
    TMove moves[256];
    const int count = GenerateBlackReplies(node, moves);
    const int bk = node.BlackKingSquare();
    for (int i = 0; i < count; ++i) {
        const TMove m = moves[i];
        if (m.from == bk && !m.IsNull() && MaterialSearchNearerEdge(m.to) < MaterialSearchNearerEdge(m.from)) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = m;
        // What stood on the target square decides: a pawn taken en passant
        // leaves it empty, and such a reply is weighed as a quiet one.
        const uint8_t taken = node.m_aBoard[m.to];
        const int8_t result = MakeBlackMove(child, played, 0);
        if (result == 0) continue;
        if (result < 0) return false;
        if ((taken && !m.IsNull()) || !HasBlackOfficer(child) || !CanWhiteWinBlackOfficer(child))
            return false;
    }
    return true;
}
