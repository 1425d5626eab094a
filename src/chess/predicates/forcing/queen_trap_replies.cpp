#include "chess/predicates/forcing/queen_trap_replies.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/captures/captures.h"

namespace {

// Black's legal moves with the pass of one-colour play; returns the count.
uint8_t LegalBlackMoves(TChessboard& node, TMove* moves) {
    return FilterLegalBlackMoves(node, moves, uint8_t(GenerateBlackReplies(node, moves)));
}

bool IsBlackRookOrQueenCode(uint8_t code) {
    return (code & 0x88) == 0x88;
}

} // namespace

bool AreBlackMovesLosingHeavyPieces(TChessboard& node) {
    TMove moves[257];
    const uint8_t n = LegalBlackMoves(node, moves);
    const int bk = node.BlackKingSquare();
    for (uint8_t i = 0; i < n; ++i) {
        const int from = moves[i].from, to = moves[i].to;
        if (from == to || !IsBlackRookOrQueenCode(node.m_aBoard[from])) return false;
        bool guarded;
        {
            TLiftedPiece mover(node, from);
            guarded = IsSquareAttackedByBlack2(node, FileOf(to), RankOf(to)) != 0;
        }
        if (guarded) return false;
        uint8_t attackers[2 * kMaxMenPerSide];
        if (KingDistance(bk, to) == 1 &&
            ListWhiteAttackersOfSquare2(node, FileOf(to), RankOf(to), attackers) < 2)
            return false;
    }
    return true;
}

bool AreBlackRepliesAllLost(TChessboard& node) {
    if (node.m_nPlies == 0) return false;
    TMove moves[257];
    const uint8_t n = LegalBlackMoves(node, moves);
    for (uint8_t i = 0; i < n; ++i) {
        const uint8_t mover = node.m_aBoard[moves[i].from];
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        if (made < 0) return false;
        if (mover == BK) {
            if (!IsMateInOne(child)) return false;
        } else if (!IsBlackRookOrQueenCode(mover) ||
                   !CanWhiteCaptureOn(child, FileOf(move.to), RankOf(move.to))) {
            return false;
        }
    }
    return true;
}
