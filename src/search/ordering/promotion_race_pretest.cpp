#include "search/ordering/promotion_race_pretest.h"

#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/pawns/white_promotion_lines.h"

namespace {

// The man the move into `node` took from `before` (0 for a pass or a quiet move).
uint8_t TakenBy(const TChessboard& node, const TChessboard& before) {
    const TMove& m = node.m_LastMove;
    if (m.from == m.to || m.to > 63) return EMPTY;
    return before.m_aBoard[m.to];
}

bool IsPieceCode(uint8_t code) {
    const uint8_t kind = code & KIND_MASK;
    return kind == BISHOP || kind == ROOK || kind == QUEEN || kind == KNIGHT;
}

} // namespace

void PromotionRacePreTest(TChessboard& node) {
    if ((node.m_nFlags112 & F112_LONG_PROBLEM) || node.m_nPlies >= node.m_nRootPlies) return;
    const TChessboard* parent = node.m_pPrev;
    if (!parent) return;
    // A capture just before: Black's last move, or else White's previous one.
    const uint8_t byBlack = TakenBy(node, *parent);
    const uint8_t byWhite = parent->m_pPrev ? TakenBy(*parent, *parent->m_pPrev) : uint8_t(EMPTY);
    if (byBlack == EMPTY && byWhite == EMPTY) return;

    const uint8_t* n = node.m_aPieceCounts;
    int men = 0;
    for (int i = 0; i < 10; ++i)
        men += n[i];
    if (men > 5) {
        // A bigger ending only after a piece (not a pawn) came off the board.
        const uint8_t taken = IsPieceCode(byBlack) ? byBlack : byWhite;
        if (!IsPieceCode(taken)) return;
        if (men + 2 > 12) return;
        const int whitePieces = n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN];
        const int blackPieces = n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN];
        if (whitePieces > 2 || blackPieces > 2) return;
        if (n[CNT_WQ] + n[CNT_BQ] + n[CNT_WR] + n[CNT_BR] != 0) return;
    }
    if (!BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank)) return;
    if (!TestWhitePromotionLines(node)) node.m_nFlags112 |= F112_LONG_PROBLEM;
}
