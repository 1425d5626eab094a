#include "search/probes/moved_piece_loss.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/predicates/captures/heavy_piece_loss.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/material/exchange.h"
#include "search/probes/probe_helpers.h"
#include "search/probes/piece_reach.h"

namespace {

// What Black wins against a discovered check when he takes the piece that moved.
constexpr uint8_t kCheckValue[17] = {0, 5, 1, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 2};

class TLossOfMovedPiece {
  public:
    TLossOfMovedPiece(TChessboard& child, int flag)
        : c(child), sd(*child.m_pSearchData), t(child.m_LastMove.to), f(FileOf(t)), r(RankOf(t)), m_nFlag(flag) {}

    uint8_t Run();

  private:
    TChessboard& c;
    TSearchData& sd;
    const int t, f, r;
    const int m_nFlag;
    int m_nHeavy = -1;

    uint8_t Heavy() {
        if (m_nHeavy < 0) m_nHeavy = GetLossOfSoleHeavyPiece(c);
        return uint8_t(m_nHeavy);
    }
    // max(x, H); the moved piece's own loss wins ties and clears the loss square.
    uint8_t AtLeast(int x) {
        const uint8_t h = Heavy();
        if (x >= h) {
            sd.m_nLostPieceSquare = 0xFF;
            return uint8_t(x);
        }
        return h;
    }
    // A black pawn diagonally above t that may take there (one marked as blocked too).
    bool BlackPawnTakes() const {
        if (t >= 48 || !c.m_aPieceCounts[CNT_BP]) return false;
        if (f > 0 && IsBlackPawnCode(c.m_aBoard[t + 7]) && !probes::BlackMoveLeavesPin(c, t + 7, t))
            return true;
        return f < 7 && IsBlackPawnCode(c.m_aBoard[t + 9]) && !probes::BlackMoveLeavesPin(c, t + 9, t);
    }
    bool WhiteDefends() const { return IsAttackedByWhite(c, f, r) != 0; }

    uint8_t Pawn();
    uint8_t QueenOrPromotion();
    uint8_t MinorOrKing(uint8_t moved);
    uint8_t Rook();
};

uint8_t TLossOfMovedPiece::Run() {
    sd.m_nLostPieceSquare = 0xFF;
    const uint8_t moved = c.m_aBoard[t];
    if (c.m_chBlackCheck != -1 && c.m_chBlackCheck != t) {
        if (c.m_chBlackCheck == 64) return 0;
        if (KingDistance(c.BlackKingSquare(), t) != 1 || WhiteDefends()) return 0;
        const uint8_t h = kCheckValue[moved & KIND_MASK];
        const uint8_t* n = c.m_aPieceCounts;
        return h == 2 && !(n[CNT_WR] || n[CNT_BR] || n[CNT_WQ] || n[CNT_BQ]) ? 3 : h;
    }
    if (moved == WP) return Pawn();
    if (moved == WQ || (c.m_LastMove.promo & PROMO_KIND_MASK)) return QueenOrPromotion();
    if (moved == WR) return Rook();
    return MinorOrKing(moved);
}

uint8_t TLossOfMovedPiece::Pawn() {
    uint8_t attackers[2 * kMaxMenPerSide + 3];
    const uint8_t n = ListBlackAttackersOfSquare2(c, f, r, attackers);
    if (n) {
        uint8_t defenders[2 * kMaxMenPerSide + 3];
        const uint8_t d = FindWhiteDefendersOfSquare(c, f, r, defenders);
        if (d == 0) return AtLeast(1);
        if (d == 1 && n > 1) {
            const uint8_t cheapest = PickLeastValuablePiece(c, n, attackers);
            if (cheapest != 255 && IsBlackPawnCode(c.m_aBoard[cheapest])) return AtLeast(1);
        }
    }
    if (t - c.m_LastMove.from != 16) return Heavy();
    for (int side = -1; side <= 1; side += 2) {
        if (!OnBoard(f + side, r) || !IsBlackPawnCode(c.m_aBoard[t + side])) continue;
        if (!probes::BlackMoveLeavesPin(c, t + side, t - 8) && !IsAttackedByWhite(c, f, r - 1)) return AtLeast(1);
    }
    return Heavy();
}

uint8_t TLossOfMovedPiece::QueenOrPromotion() {
    const uint8_t* n = c.m_aPieceCounts;
    if (c.m_LastMove.promo & PROMO_KIND_MASK) {
        const int whitePieces = n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN];
        const int blackPieces = n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN];
        if (((c.m_nFlags112 & 0x8) || whitePieces) && (whitePieces > 1 || n[CNT_WP]) && blackPieces == 1) {
            uint8_t list[2 * kMaxMenPerSide + 3];
            const uint8_t m = FindBlackAttackersOfSquare(c, f, r, list);
            if (m == 0) return Heavy();
            const uint8_t o = m == 1 ? FindWhiteAttackersOfSquare(c, f, r, list) : FindPiecesReachingSquare(c, f, r, list);
            return o ? Heavy() : 9;
        }
    }
    if (BlackPawnTakes()) return 9;
    if (CanBlackKnightTakeOn(c, f, r) || CanBlackBishopTakeOn(c, f, r)) return 9;
    if (!CanBlackRookTakeOn(c, f, r)) {
        if (CanBlackQueenTakeOn(c, f, r)) {
            uint8_t defender;
            if (!FindWhiteAttacker(c, f, r, defender)) return 9;
            uint8_t defenders[2 * kMaxMenPerSide + 3], attackers[2 * kMaxMenPerSide + 3];
            const uint8_t d = FindWhiteDefendersOfSquare(c, f, r, defenders);
            const uint8_t a = FindBlackAttackersOfSquare(c, f, r, attackers);
            if (d == 1 && d < a && c.m_aBoard[defenders[0] & FOUND_SQUARE_MASK] == WQ) return 9;
        }
        return KingDistance(c.BlackKingSquare(), t) != 1 || WhiteDefends() ? 0 : 9;
    }
    return WhiteDefends() ? AtLeast(4) : 9;
}

uint8_t TLossOfMovedPiece::MinorOrKing(uint8_t moved) {
    if (BlackPawnTakes()) return AtLeast(3);
    TExchangeLists lists{};
    lists.m_pBoard = &c;
    lists.m_nBlackAttackers = FindBlackAttackersOfSquare(c, f, r, lists.m_aBlackAttackers);
    if (!lists.m_nBlackAttackers) return Heavy();
    lists.m_nWhiteAttackers = ListWhiteAttackersOfSquare2(c, f, r, lists.m_aWhiteAttackers);
    if (!lists.m_nWhiteAttackers) return AtLeast(3);
    const int u = PieceValue(moved);
    const uint8_t d = GetLeastValuablePiece(lists);
    const int w = d ? GetExchangeGain(lists, d) : 0;
    const int lost = u - w > 0 ? u - w : 0;
    if (lost == 0 && w == u && m_nFlag) return AtLeast(u - 1);
    return AtLeast(lost);
}

uint8_t TLossOfMovedPiece::Rook() {
    if (BlackPawnTakes()) return AtLeast(5);
    if (CanBlackKnightTakeOn(c, f, r) || CanBlackBishopTakeOn(c, f, r)) return AtLeast(2);
    uint8_t list[2 * kMaxMenPerSide + 3];
    const uint8_t o = FindBlackAttackersOfSquare(c, f, r, list);
    if (o == 0) return Heavy();
    if (!(o >= 2 && !WhiteDefends())) {
        if (o != 1) return Heavy();
        TLiftedPiece attacker(c, list[0] & FOUND_SQUARE_MASK);
        if (IsSquareAttackedByWhite(c, f, r)) return Heavy();
    }
    return AtLeast(5 - RookEscapeSteps(c, f, r));
}

} // namespace

uint8_t GetLossOfLastMovedWhitePiece(TChessboard& child, int flag) {
    TLossOfMovedPiece loss(child, flag);
    return loss.Run();
}
