#include "search/seasnake/generator/promotion_race.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"

bool IsNewWhitePieceSafe(TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    const int f = FileOf(square), r = RankOf(square);
    const bool kingNext = KingDistance(node.BlackKingSquare(), square) < 2;
    const int check = node.m_chBlackCheck;
    if (check == -1 || check == square) {
        uint8_t found = 0;
        return (!kingNext || IsAttackedByWhite(node, f, r)) && !FindBlackCapturer(node, f, r, found);
    }
    // A discovered or double check: only the king can take, and it may not
    // stay on the checked line, so the cover is asked with the king lifted.
    return !kingNext || IsAttackedByWhiteWithout(node, f, r, node.BlackKingSquare());
}

template <int Level> bool AllBlackMovesMeetQueenPromotion(TChessboard& node) {
    static_assert(Level >= 1 && Level <= 4);
    // No ply left for a reply: only a mate already on the board holds.
    if (node.m_nPlies == 0) return node.m_chBlackCheck != -1 && !BlackHasLegalMove(node);
    TMove replies[248];
    const int n = GenerateBlackReplies(node, replies);
    bool played = false;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        if (made < 0) return false;
        played = true;
        if (!HasSafeQueenPromotion<Level>(child)) return false;
    }
    return played || node.m_chBlackCheck != -1;
}

template <int Level> bool HasSafeQueenPromotion(TChessboard& node) {
    static_assert(Level >= 1 && Level <= 4);
    // No ply left for White: a mate found now would lie beyond the budget.
    if (node.m_nPlies == 0) return false;
    if (IsMateInOne(node)) return true;
    TMove moves[248];
    const int n = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        if ((move.promo & PROMO_KIND_MASK) == QUEEN && IsNewWhitePieceSafe(child, move.to)) return true;
        if constexpr (Level < 4) {
            if (node.m_nPlies > 1 && AllBlackMovesMeetQueenPromotion<Level + 1>(child)) return true;
        }
    }
    return false;
}

template bool AllBlackMovesMeetQueenPromotion<1>(TChessboard&);
template bool AllBlackMovesMeetQueenPromotion<2>(TChessboard&);
template bool AllBlackMovesMeetQueenPromotion<3>(TChessboard&);
template bool AllBlackMovesMeetQueenPromotion<4>(TChessboard&);
template bool HasSafeQueenPromotion<1>(TChessboard&);
template bool HasSafeQueenPromotion<2>(TChessboard&);
template bool HasSafeQueenPromotion<3>(TChessboard&);
template bool HasSafeQueenPromotion<4>(TChessboard&);
