#include "chess/predicates/captures/heavy_piece_loss.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/queries/square_finders.h"
#include "chess/board/piece_kinds.h"

namespace {

bool OnEdge(int square) {
    const int f = FileOf(square), r = RankOf(square);
    return f == 0 || f == 7 || r == 0 || r == 7;
}

// White's only queen, or White's only rook without a queen: its square, or -1.
int SoleHeavyPiece(const TChessboard& node, uint8_t& value) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WQ] == 1) {
        value = 9;
        return node.m_bSlotsComplete ? node.m_aWhitePieceSquares[SLOT_Q] : FirstSquareHolding(node, WQ);
    }
    if (n[CNT_WQ] == 0 && n[CNT_WR] == 1) {
        value = 5;
        return node.m_bSlotsComplete ? node.m_aWhitePieceSquares[SLOT_R0] : FirstSquareHolding(node, WR);
    }
    return -1;
}

} // namespace

uint8_t GetLossOfSoleHeavyPiece(TChessboard& node) {
    uint8_t value = 0;
    const int s = SoleHeavyPiece(node, value);
    if (s < 0 || s > 63 || s == node.m_LastMove.to) return 0;
    if (node.m_chBlackCheck != -1 && node.m_chBlackCheck != s) return 0;
    const int f = FileOf(s), r = RankOf(s);
    bool lost = false;
    if (node.m_aPieceCounts[CNT_BP] && r < 6) {
        for (int side : {-1, 1}) {
            const int pf = f + side;
            if (pf < 0 || pf > 7) continue;
            const int pawn = SquareOf(pf, r + 1);
            // A pawn on a line between its king and a white line piece counts as pinned,
            // whichever way it takes.
            if ((node.m_aBoard[pawn] & ~BLOCKED_PAWN_MARK) == BP && !IsDiscoveredCheckLine(node, pf, r + 1)) {
                lost = true;
                break;
            }
        }
    }
    if (!lost) {
        uint8_t attackers[32];
        const uint8_t m = FindBlackAttackersOfSquare(node, f, r, attackers);
        bool capturer = false;
        for (int i = 0; i < m && !capturer; ++i)
            capturer = attackers[i] < 64;
        lost = capturer && !IsAttackedByWhite(node, f, r);
    }
    if (!lost) return 0;
    node.m_pSearchData->m_nLostPieceSquare = uint8_t(s);
    return value;
}

uint8_t GetLossAfterKingCapture(TChessboard& node, int file, int rank) {
    const int square = SquareOf(file, rank), king = node.BlackKingSquare();
    if (!OnEdge(square) || KingDistance(square, king) != 1 || IsSquareAttackedByBlack2(node, file, rank))
        return 0;
    TChessboard& child = ChildOnNextRecord(node);
    TMove capture = MakeMove4(king, square);
    if (MakeBlackMove(child, capture, 0) != 1) return 0;
    return GetValueLeftHangingByKing(child);
}

uint8_t GetValueLeftHangingByKing(TChessboard& node) {
    const int to = node.m_LastMove.to, from = node.m_LastMove.from;
    if (to > 63 || from > 63 || node.m_aBoard[to] != BK || !OnEdge(to) || OnEdge(from)) return 0;
    uint8_t best = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = FileOf(from) + df, r = RankOf(from) + dr;
            if (!OnBoard(f, r)) continue;
            const uint8_t code = node.At(f, r);
            if (!IsBlackPiece(code) || (code & KIND_MASK) == PAWN || code == BK) continue;
            const int s = SquareOf(f, r);
            if (KingDistance(s, to) <= 1) continue;
            if (!IsAttackedByWhite(node, f, r) || IsSquareAttackedByBlack2(node, f, r)) continue;
            if (PieceValue(code) > best) best = PieceValue(code);
        }
    return best;
}
