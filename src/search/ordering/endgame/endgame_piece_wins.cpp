#include "search/ordering/endgame/endgame_piece_wins.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/queries/square_finders.h"

bool WhiteCanWinPieceNow(const TChessboard& node) {
    const int king = node.WhiteKingSquare();
    const bool inCheck = node.m_chWhiteCheck != -1;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code) || code == BK || code == BP) continue;
        const bool defended = IsSquareAttackedByBlack(node, FileOf(s), RankOf(s)) != 0;
        if (inCheck) {
            if (KingDistance(s, king) == 1 && !defended) return true;
            continue;
        }
        uint8_t attackers[16];
        const int n = FindWhiteAttackersOfSquare(node, FileOf(s), RankOf(s), attackers);
        for (int i = 0; i < n; ++i) {
            const uint8_t from = attackers[i] & 0x3F;
            const uint8_t attacker = node.m_aBoard[from];
            if (attacker == WK) {
                if (!defended) return true;
            } else if (!defended || PieceValue(attacker) < PieceValue(code)) {
                return true;
            }
        }
    }
    return false;
}
