#include "search/defence/ordering/scoring_minor_replies.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "problems/problem.h"
#include "search/defence/material_counters.h"

namespace {

// Distance of a file or rank index from the two central ones.
constexpr int8_t kCentreDistance[8] = {3, 2, 1, 0, 0, 1, 2, 3};

int CentreDistance(int square) {
    const int f = kCentreDistance[FileOf(square)], r = kCentreDistance[RankOf(square)];
    return f > r ? f : r;
}


// The key diagonal of the problem as its two squares (low and high byte);
// false when it is not set or a square is missing.
bool KeyDiagonal(const TChessboard& node, uint16_t& pair) {
    if (!node.m_pProblem) return false;
    pair = uint16_t(node.m_pProblem->m_shKeyDiagonal);
    return (pair & 0xFF) < 64 && (pair >> 8) < 64;
}

// Coarse -2 for a bishop that lands on a guard square of a white knight in a
// corner, +2 for one that leaves such a square.
void CornerKnightTerm(TDefenceFrame& f, int knight, int from, int to) {
    uint8_t a = 0, b = 0;
    if (!CornerKnightGuardSquares(knight, a, b)) return;
    if (to == a || to == b) AddCoarse(f, -2);
    if (from == a || from == b) AddCoarse(f, 2);
}

} // namespace

bool CornerKnightGuardSquares(int knight, uint8_t& first, uint8_t& second) {
    switch (knight) {
    case 0: first = 3, second = 24; return true;   // a1: d1, a4
    case 7: first = 4, second = 31; return true;   // h1: e1, h4
    case 56: first = 32, second = 59; return true; // a8: a5, d8
    case 63: first = 60, second = 39; return true; // h8: e8, h5
    default: return false;
    }
}

template <EDefenceKind Kind, bool bSmall>
void ScoreBishopReply(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *f.m_pNode;
    const TChessboard& child = *reply.m_pChild;
    const int from = reply.m_Move.from, to = reply.m_Move.to;
    const int tf = FileOf(to), tr = RankOf(to);

    // A bishop White simply wins: sent back, a little only when the reply
    // already scored as freeing a blocked figure. A discovered check is left
    // alone: White must answer it first. The mate searches ask only in the
    // quick first pass of the root, as for a rook.
    bool hanging = false;
    if constexpr (!bSmall) {
        const bool quickPass = Kind == EDefenceKind::BestDefence || node.m_nRelaxStage == 0;
        if (!(node.m_nFlags112 & 0x2) && !facts.m_bMinimalAnalysis && !f.m_bDiscoveredCheck && quickPass &&
            IsAttackedByWhite(child, tf, tr) && !IsSquareAttackedByBlack(child, tf, tr)) {
            hanging = true;
            if (f.m_nUnblockScore < 0)
                AddFine(f, 1);
            else
                AddCoarse(f, 2);
        }
    }

    uint16_t pair = 0;
    if ((node.m_nHeuristics & SH_KEYDIAGONAL) && !hanging && KeyDiagonal(node, pair) &&
        AreOnCommonDiagonal(node, to, pair))
        AddCoarse(f, -3);

    // Diagonal contact with a white piece.
    if (node.m_nFlags112 & 0x10) {
        if (reply.m_chCapturedKind != 0) {
            AddCoarse(f, -2);
        } else {
            const uint8_t w = FindWhitePieceOnDiagonals(child, to);
            if (w < 64 && FindWhitePieceOnDiagonals(node, from) == NO_SQUARE) {
                AddCoarse(f, -1);
                // A blocked white pawn cannot step away from the bishop.
                if (node.m_aBoard[w] == WP && w + 8 < 64 && node.m_aBoard[w + 8] != EMPTY) AddCoarse(f, -2);
            }
        }
    }

    // White knights in a corner.
    const int knights = node.m_aPieceCounts[CNT_WN];
    if (knights > 0) {
        if (node.m_bSlotsComplete) {
            for (int slot = SLOT_N0; slot <= SLOT_N1; ++slot)
                if (node.m_aWhitePieceSquares[slot] < 64)
                    CornerKnightTerm(f, node.m_aWhitePieceSquares[slot], from, to);
        } else {
            int found = 0;
            for (int s = 0; s < 64 && found < knights; ++s)
                if (node.m_aBoard[s] == WN) {
                    ++found;
                    CornerKnightTerm(f, s, from, to);
                }
        }
    }
}

template <bool bSmall>
void ScoreKnightReply(TDefenceFrame& f, const TDefenceNodeFacts& facts, const TDefenceReplyInfo& reply) {
    const TChessboard& node = *f.m_pNode;
    const TChessboard& child = *reply.m_pChild;
    const int from = reply.m_Move.from, to = reply.m_Move.to;

    // Centralisation, for a quiet reply or a pawn capture that gives no check
    // by a knight that was not fleeing (the escape stage judged that one).
    bool fled = false;
    if constexpr (!bSmall) fled = f.m_chCachedFromSquare == from && f.m_bCachedPieceLost != 0;
    if (reply.m_chCapturedKind < 3 && child.m_chWhiteCheck < 0 && !fled) {
        AddFine(f, CentreDistance(to) - CentreDistance(from));
        if (node.m_nFlags112 & 0x2) {
            const int bk = node.BlackKingSquare();
            AddFine(f, -((KingDistance(from, bk) - KingDistance(to, bk)) / 2));
        }
    }

    // Forks of white line pieces when White has few officers.
    if (facts.m_nWhiteOfficers <= 2 && facts.m_nBlackOfficers >= 2) {
        const int8_t* jumps = KnightJumps(to);
        const int n = KnightJumpCount(to);
        for (int i = 0; i < n; ++i)
            if ((child.m_aBoard[to + jumps[i]] & 0x4C) >= 0x44) AddFine(f, -1);
    }
}

#define BISHOP_REPLY_DEFINE(K, S)                                                                            \
    template void ScoreBishopReply<K, S>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
EVERY_DEFENCE_KIND_AND_SHAPE(BISHOP_REPLY_DEFINE)
#undef BISHOP_REPLY_DEFINE
template void ScoreKnightReply<false>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
template void ScoreKnightReply<true>(TDefenceFrame&, const TDefenceNodeFacts&, const TDefenceReplyInfo&);
