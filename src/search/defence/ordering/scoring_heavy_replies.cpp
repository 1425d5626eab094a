#include "search/defence/ordering/scoring_heavy_replies.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/queries/square_finders.h"
#include "problems/problem.h"
#include "search/defence/attack_reach.h"
#include "search/defence/black_promotion_tests.h"
#include "search/defence/material_counters.h"
#include "chess/predicates/mobility/piece_mobility.h"

namespace {

// Room for an attacker list of one square (every finder stays within 16).
constexpr int kAttackerListSize = 32;


using board_geometry::Sign;

// The node-side count of a king line of the piece `Piece` on `from`,
// computed once per from-square and pass (the board read only for a walk).
template <uint8_t Piece>
uint8_t CachedLineCount(uint8_t* cache, const TDefenceNodeFacts& facts, const TChessboard& node, int king, int from) {
    if (cache[from] == 0xFF)
        cache[from] = IsOnLineNearSquare(Piece, king, from)
                          ? attack_reach_detail::WalkLineSquaresNextToSquare(node, facts.m_nOccupied, king, from)
                          : 0;
    return cache[from];
}

// The child's occupied squares after a rook or queen reply, read off the
// node's: the from-square empties, the to-square is taken.
uint64_t ChildOccupiedAfterPieceMove(const TDefenceNodeFacts& facts, const TMove& m) {
    return (facts.m_nOccupied & ~(uint64_t(1) << m.from)) | uint64_t(1) << m.to;
}

// The child-side count, asked of every reply: the moved piece stands on
// `to`, and its walk is the one of its line kinds.
template <uint8_t Piece> uint8_t ChildLineCount(uint64_t occupied, int king, int to) {
    return IsOnLineNearSquare(Piece, king, to)
               ? attack_reach_detail::WalkLinesOfKinds<uint8_t(Piece & (ROOK | BISHOP))>(occupied, king, to)
               : 0;
}

// The node-side count of a black line piece's moves from its square, computed
// once per from-square and pass.
uint8_t CachedMoveCount(uint8_t* cache, const TChessboard& node, int from, bool diagonal) {
    if (cache[from] == 0xFF)
        cache[from] = diagonal ? CountBlackBishopMovesFromSquare(node, from) : CountBlackRookMovesFromSquare(node, from);
    return cache[from];
}

// Whether White wins the rook on its to-square; true ends the rook stage
// (its terms added), false goes on with the position terms.
bool RookLossTest(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *f.m_pNode;
    TChessboard& child = *reply.m_pChild;
    const int from = reply.m_Move.from, to = reply.m_Move.to;
    const int tf = FileOf(to), tr = RankOf(to);
    const bool whiteInCheck = child.m_chWhiteCheck >= 0;

    // The counts decide first; the list of White's attackers is wanted only
    // when a pawn or a minor piece might be the cheapest of them.
    const int n = CountWhiteAttackersOfSquare(child, tf, tr);
    if (n == 0) return false;
    // A capture that checks while a black pawn is about to promote: the white
    // king taking the rook lets the pawn through (the king alone attacks: it
    // stands next to the square).
    if (reply.m_chCapturedKind != 0 && facts.m_bBlackPromotionThreat && n == 1 &&
        KingDistance(to, node.WhiteKingSquare()) <= 1 && whiteInCheck && facts.m_chPromotingBlackPawn < 64 &&
        IsBlackPromotionSquareSafe(child, facts.m_chPromotingBlackPawn))
        return false;

    if (CountBlackAttackersOfSquare(child, tf, tr, uint8_t(n)) < n) {
        AddCoarse(f, 3);
        if (whiteInCheck) {
            AddCoarse(f, 2);
            if (node.m_nPlies >= 12) AddCoarse(f, 1);
        }
        return true;
    }
    const uint8_t* counts = child.m_aPieceCounts;
    if (!(counts[CNT_WP] | counts[CNT_WB] | counts[CNT_WN])) return false;
    uint8_t white[kAttackerListSize];
    ListWhiteAttackersOfSquare2(child, tf, tr, white);
    const uint8_t s = PickLeastValuablePiece(node, n, white);
    if (s > 63) return false;
    const uint8_t cheapest = node.m_aBoard[s];
    if (cheapest == WP) {
        AddCoarse(f, 3);
        return true;
    }
    if (cheapest != WB && cheapest != WN) return false;
    // A minor piece takes it: the exchange costs Black, a little.
    if (reply.m_chCapturedKind == 0)
        AddFine(f, 2);
    else if (KingDistance(to, node.BlackKingSquare()) <= 1)
        AddFine(f, -1);
    if (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) {
        for (uint8_t square : node.m_aFigureSquares)
            if (square == from) {
                AddCoarse(f, 1);
                break;
            }
    }
    return true;
}

// Whether the queen is lost on its to-square; true ends the queen stage.
bool QueenLossTest(TDefenceFrame& f, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *f.m_pNode;
    const TChessboard& child = *reply.m_pChild;
    const int to = reply.m_Move.to;
    const int tf = FileOf(to), tr = RankOf(to);

    uint8_t white[kAttackerListSize];
    const int n = FindWhiteAttackersOfSquare(child, tf, tr, white);
    if (n == 0) return false;
    uint8_t black[kAttackerListSize];
    const int listed = FindBlackAttackersOfSquare(child, tf, tr, black);
    int m = 0;
    for (int i = 0; i < listed; ++i)
        if (black[i] < 64) ++m;

    bool cheaperAttacker = false;
    if (m == 0 || (m == 1 && n >= 2 && KingDistance(to, node.BlackKingSquare()) == 1)) {
        // Undefended, or only the king defends against two attackers.
    } else if (IsAnyListedPieceBelowValue(child, n, white, 8)) {
        cheaperAttacker = true;
    } else {
        return false;
    }

    if (reply.m_chCapturedKind == QUEEN)
        AddCoarse(f, (node.m_nHeuristics & SH_FINDFORCEDMATE) ? 1 : 4);
    else
        AddCoarse(f, 5);
    if (!cheaperAttacker && child.m_chWhiteCheck >= 0) {
        if (node.m_nFlags112 & 0x2)
            AddCoarse(f, 4);
        else
            AddFine(f, 6);
    }
    return true;
}

} // namespace

// The piece is known from the stage that asks: its line tests fold to one
// table read each.
template <uint8_t Piece>
int KingLineSquaresTerm(const TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply,
                        uint64_t occupied) {
    const TChessboard& node = *f.m_pNode;
    const TChessboard& child = *reply.m_pChild;
    const int from = reply.m_Move.from, to = reply.m_Move.to;
    uint8_t before = CachedLineCount<Piece>(facts.m_aWhiteKingLineCache, facts, node, node.WhiteKingSquare(), from);
    uint8_t after = ChildLineCount<Piece>(occupied, child.WhiteKingSquare(), to);
    if (facts.m_nWhiteLinePieces > 2) {
        before = uint8_t(before + CachedLineCount<Piece>(facts.m_aBlackKingLineCache, facts, node, node.BlackKingSquare(),
                                                         from));
        after = uint8_t(after + ChildLineCount<Piece>(occupied, child.BlackKingSquare(), to));
    }
    return int(before) - int(after);
}

template <EDefenceKind Kind, bool bSmall>
void ScoreRookReply(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *f.m_pNode;
    const TChessboard& child = *reply.m_pChild;
    const int from = reply.m_Move.from, to = reply.m_Move.to;

    if constexpr (!bSmall) {
        // A discovered check is left alone: White must answer it first. The
        // mate searches ask only in the quick first pass of the root.
        const bool quickPass = Kind == EDefenceKind::BestDefence || node.m_nRelaxStage == 0;
        if (!facts.m_bMinimalAnalysis && !f.m_bDiscoveredCheck && quickPass && RookLossTest(f, facts, reply))
            return;
    }

    if (node.m_nFlags112 & 0x2) {
        // Long-problem mode: the rook should stay near its own king.
        const int bk = node.BlackKingSquare();
        const int a = std::min(KingDistance(from, bk), 3), b = std::min(KingDistance(to, bk), 3);
        AddCoarse(f, Sign(b - a));
        return;
    }
    if ((node.m_nHeuristics & SH_KEYLINE) && node.m_pProblem &&
        FileOf(to) == node.m_pProblem->m_chKeyLineFile) {
        AddCoarse(f, -3);
        return;
    }
    // The child's occupied squares (from the node's) for its rook lines and the minor pieces on them.
    const uint64_t occupied = ChildOccupiedAfterPieceMove(facts, reply.m_Move);
    const int a = CachedMoveCount(facts.m_aBlackRookMovesCache, node, from, false),
              b = CountLineMovesFromSquare(child, occupied, to, false, BLACK);
    const int wkf = node.m_chWhiteKingFile, wkr = node.m_chWhiteKingRank;
    const int x = (FileOf(from) == wkf || RankOf(from) == wkr) ? 1 : 0;
    const int y = (FileOf(to) == wkf || RankOf(to) == wkr) ? 1 : 0;
    AddFine(f, x - y - (b - a) / 4);
    // Without a white bishop or knight the lines hold no minor to find; a
    // rook that took nothing sees the node's minors, whose lines the facts hold.
    const bool minorAligned = reply.m_chCapturedKind != 0 || ((facts.m_nWhiteMinorLines >> to) & 1);
    if ((child.m_aPieceCounts[CNT_WB] | child.m_aPieceCounts[CNT_WN]) && minorAligned &&
        HasUndefendedWhiteMinorOnLines(child, to, occupied))
        AddFine(f, -1);
    if (node.m_aPieceCounts[CNT_BQ] > 0) AddFine(f, KingLineSquaresTerm<BR>(f, facts, reply, occupied));
}

template <bool bSmall>
void ScoreQueenReply(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *f.m_pNode;
    const TChessboard& child = *reply.m_pChild;
    const int from = reply.m_Move.from, to = reply.m_Move.to;

    if constexpr (!bSmall) {
        if (!facts.m_bMinimalAnalysis && QueenLossTest(f, reply)) return;
    }

    if (reply.m_chCapturedKind == 0) {
        const int a = uint8_t(CachedMoveCount(facts.m_aBlackBishopMovesCache, node, from, true) +
                              CachedMoveCount(facts.m_aBlackRookMovesCache, node, from, false));
        const uint64_t occupied = ChildOccupiedAfterPieceMove(facts, reply.m_Move);
        const int b = uint8_t(CountLineMovesFromSquare(child, occupied, to, true, BLACK) +
                              CountLineMovesFromSquare(child, occupied, to, false, BLACK));
        const int q = a <= 3 ? (b - a) / 4 : (b - a) / 6;
        if (q != 0)
            AddCoarse(f, -q);
        else if (b > 2 * a && a < 5)
            AddCoarse(f, -1);
        AddFine(f, KingLineSquaresTerm<BQ>(f, facts, reply, occupied));
    }
}

#define ROOK_REPLY_DEFINE(K, S)                                                                              \
    template void ScoreRookReply<K, S>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
EVERY_DEFENCE_KIND_AND_SHAPE(ROOK_REPLY_DEFINE)
#undef ROOK_REPLY_DEFINE
template int KingLineSquaresTerm<BR>(const TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&,
                                    uint64_t);
template int KingLineSquaresTerm<BQ>(const TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&,
                                    uint64_t);
template void ScoreQueenReply<false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
template void ScoreQueenReply<true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
