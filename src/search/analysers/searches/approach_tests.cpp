#include "search/analysers/searches/approach_tests.h"

#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/searches/threat_moves.h"

bool CanBlackApproachSquareSafely(TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    if (node.WhiteToMove()) {
        if (node.m_chWhiteCheck != -1) return false;
        TChessboard& passed = ChildOnNextRecord(node);
        MakeWhiteNullMove(passed);
        return CanBlackApproachSquareSafely(passed, square);
    }
    TMove moves[16 * 32];
    const int n = CollectBlackMovesTowardSquare(node, FileOf(square), RankOf(square), moves, -1);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        if (made < 0 || child.m_nPlies == 0 || !IsMateInOne(child)) return true;
    }
    return false;
}

bool HasSupportedBlackPawnNearPromotion(TChessboard& node, int file) {
    int pawn = -1;
    for (int s = 0, seen = 0; s < 64 && pawn < 0; ++s) {
        if (!IsBlackPawnCode(node.m_aBoard[s])) continue;
        if (seen++ == 0 && FileOf(s) == file) continue;
        pawn = s;
    }
    if (pawn < 0 || RankOf(pawn) > 2) return false;
    const int bk = node.BlackKingSquare();
    for (int x = 0; x < 8; ++x) {
        const bool pawnBeside = (x > 0 && IsBlackPawnCode(node.At(x - 1, 2))) || (x < 7 && IsBlackPawnCode(node.At(x + 1, 2)));
        if (!pawnBeside) continue;
        uint8_t takers[32];
        const uint8_t n = FindBlackAttackersOfSquare(node, x, 0, takers);
        for (uint8_t i = 0; i < n; ++i)
            if ((takers[i] & 63) != bk) return true;
    }
    return false;
}
