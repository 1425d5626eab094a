#include "chess/movegen/drivers.h"

#include <bit>

#include "chess/board/attacks.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/pawns/pawn_tests.h"

namespace {

// A white pawn on the seventh rank of the node has a safe checking promotion.
bool HasSafeCheckingPromotion(TChessboard& b) {
    const uint8_t* a = b.m_aBoard;
    for (int s = 48; s < 56; ++s) {
        if (a[s] != WP) continue;
        int f = s & 7;
        if (!a[s + 8] && IsSafeCheckingPawnStep(b, f, 6, f, 7)) return true;
        if (f > 0 && IsBlackPiece(a[s + 7]) && IsSafeCheckingPawnStep(b, f, 6, f - 1, 7)) return true;
        if (f < 7 && IsBlackPiece(a[s + 9]) && IsSafeCheckingPawnStep(b, f, 6, f + 1, 7)) return true;
    }
    return false;
}

} // namespace

int GenerateWhiteSearchMoves(const TChessboard& node, TMove* list) {
    return GenerateAllWhiteMoves(node, list);
}

int GenerateMovesOfSideToMove(const TChessboard& node, TMove* list) {
    return node.WhiteToMove() ? GenerateAllWhiteMoves(node, list) : GenerateAllBlackMoves(node, list);
}

int GenerateBlackReplies(const TChessboard& node, TMove* list) {
    if (node.m_chBlackCheck >= 0) return GenerateBlackEvasions(node, list);
    int n = GenerateAllBlackMoves(node, list);
    if (node.m_nColorPlay & 3) list[n++] = MakeMove4(node.BlackKingSquare(), node.BlackKingSquare());
    return n;
}

bool TBlackReplyStream::HeadsAlone(const TChessboard& node, const TMove& first) {
    if (first.IsNull() || first.from > 63 || !IsBlackPiece(node.m_aBoard[first.from])) return false;
    // In check only the king's steps are known to head the evasions unasked.
    return (node.m_chBlackCheck < 0 || node.m_aBoard[first.from] == BK) && IsPlainBlackPieceMove(node, first);
}

TBlackReplyStream::TBlackReplyStream(const TChessboard& node, const TMove& first) : m_Node(node) {
    const bool inCheck = node.m_chBlackCheck >= 0;
    if (inCheck)
        m_nSquare = 64;
    else
        m_bPassLeft = (node.m_nColorPlay & 3) != 0;
    if (first.IsNull() || first.from > 63 || !IsBlackPiece(node.m_aBoard[first.from])) {
        if (inCheck) m_nCount = GenerateBlackEvasions(node, m_aList);
        return;
    }
    if (HeadsAlone(node, first)) {
        m_aList[0] = MakeMove4(first.from, first.to);
        m_nCount = 1;
        m_bFirstAlone = true;
        if (!inCheck) m_nSkipSquare = first.from;
        return;
    }
    if (inCheck) {
        m_nCount = GenerateBlackEvasions(node, m_aList);
        MoveToFront(m_aList, m_nCount, first);
        return;
    }
    const int n = GenerateBlackPieceMoves(node, first.from, m_aList);
    if (MoveToFront(m_aList, n, first)) {
        m_nCount = n;
        m_nSkipSquare = first.from;
    }
}

bool TBlackReplyStream::Refill() {
    if (m_bFirstAlone) {
        // The batch the first move came from, as the generator and the swap to the front give it.
        m_bFirstAlone = false;
        const TMove first = m_aList[0];
        m_nCount = m_Node.m_chBlackCheck >= 0 ? GenerateBlackEvasions(m_Node, m_aList)
                                              : GenerateBlackPieceMoves(m_Node, first.from, m_aList);
        MoveToFront(m_aList, m_nCount, first);
        m_nIndex = 1;
        if (m_nIndex < m_nCount) return true;
    }
    m_nIndex = m_nCount = 0;
    // The scan's square itself first: on a crowded rank the next man often
    // stands there. Then the black men from there on, read as bits: most
    // squares hold none.
    if (m_nSquare < 64 && m_nSquare != m_nSkipSquare && IsBlackPiece(m_Node.m_aBoard[m_nSquare]))
        m_nCount = GenerateBlackPieceMoves(m_Node, m_nSquare++, m_aList);
    if (m_nSquare < 64 && m_nCount == 0) {
        uint64_t men = board_geometry::BlackSquares(m_Node.m_aBoard) & (~uint64_t(0) << m_nSquare);
        if (m_nSkipSquare >= 0) men &= ~(uint64_t(1) << m_nSkipSquare);
        for (; men && m_nCount == 0; men &= men - 1) {
            const int s = std::countr_zero(men);
            m_nCount = GenerateBlackPieceMoves(m_Node, s, m_aList);
            m_nSquare = s + 1;
        }
        if (m_nCount == 0) m_nSquare = 64;
    }
    if (m_nCount == 0 && m_bPassLeft) {
        m_bPassLeft = false;
        m_aList[0] = MakeMove4(m_Node.BlackKingSquare(), m_Node.BlackKingSquare());
        m_nCount = 1;
    }
    return m_nCount != 0;
}

bool TBlackReplyStream::Next(TMove& move) {
    if (m_nIndex == m_nCount && !Refill()) return false;
    move = m_aList[m_nIndex++];
    return true;
}

uint8_t PlayWhiteEvasionsOnStack(TChessboard& node, uint8_t count, TMove* list) {
    TMove evasions[248]; // a side's worst case: a long check line can have many interposers
    int n = GenerateWhiteEvasions(node, evasions);
    for (int i = 0; i < n; ++i) {
        TMove& e = evasions[i];
        bool listed = false;
        for (int k = 0; k < count && !listed; ++k)
            listed = IsSameMove(list[k], e);
        if (listed) continue;
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, e)) continue;
        if (child.m_chBlackCheck >= 0) {
            list[count++] = e;
            continue;
        }
        TChessboard& pass = ChildOnNextRecord(child);
        if (MakeBlackNullMove(pass) && HasSafeCheckingPromotion(pass)) list[count++] = e;
    }
    return count;
}

bool CanBlackRefuteAtOnce(TChessboard& node) {
    uint32_t heuristics = node.m_nHeuristics, key = node.m_nSubproblemKey;
    node.m_nHeuristics = node.m_nSubproblemKey = 0;
    TMove replies[248];
    int n = GenerateBlackReplies(node, replies);
    bool refuted = false;
    for (int i = 0; i < n && !refuted; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        int8_t made = MakeBlackMove(child, replies[i], 0);
        if (made == 0) continue;
        if (made < 0) {
            refuted = true;
            break;
        }
        if (child.m_chWhiteCheck < 0) continue;
        TMove evasions[248];
        int m = GenerateWhiteEvasions(child, evasions);
        bool met = false;
        for (int j = 0; j < m && !met; ++j)
            met = MakeWhiteMove(ChildOnNextRecord(child), evasions[j]) != 0;
        refuted = !met;
    }
    node.m_nHeuristics = heuristics;
    node.m_nSubproblemKey = key;
    return refuted;
}
