#include "search/analysers/forced_mate/setup_services_needs_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mobility/pass_mobility.h"
#include "chess/queries/square_finders.h"

namespace {

bool HasLegalMove(TChessboard& node, int square) {
    TMove moves[32];
    uint8_t n = IsWhitePiece(node.m_aBoard[square]) ? GenerateWhitePieceMoves(node, square, moves)
                                                     : GenerateBlackPieceMoves(node, square, moves);
    n = IsWhitePiece(node.m_aBoard[square]) ? FilterLegalWhiteMoves(node, moves, n)
                                             : FilterLegalBlackMoves(node, moves, n);
    return n != 0;
}

void ListFreeOfficers(TChessboard& node, SquareList64& list, uint8_t colour) {
    list.Clear();
    for (uint8_t kind : {QUEEN, ROOK, BISHOP, KNIGHT}) {
        for (int s = 0; s < 64; ++s)
            if (node.m_aBoard[s] == (colour | kind) && HasLegalMove(node, s)) list.Add(uint8_t(s));
        if (list.Count()) return;
    }
}

} // namespace

void ListFreeBlackOfficers(TChessboard& node, SquareList64& list) { ListFreeOfficers(node, list, BLACK); }

void ListFreeWhiteOfficers(TChessboard& node, SquareList64& list) { ListFreeOfficers(node, list, WHITE); }

uint8_t CountSafeBlackRookSteps(TChessboard& node, int square) {
    TMove moves[32];
    uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    n = FilterLegalBlackMoves(node, moves, n);
    uint8_t directions = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const int t = moves[i].to;
        if (IsAttackedByWhite(node, FileOf(t), RankOf(t))) continue;
        const int df = FileOf(t) - FileOf(square), dr = RankOf(t) - RankOf(square);
        directions |= df < 0 ? 1 : df > 0 ? 2 : dr < 0 ? 4 : 8;
    }
    return g_aBitCount[directions];
}

bool IsWhiteRookShutIn(TChessboard& node, int square) {
    TMove moves[32];
    const uint8_t n = GenerateWhitePieceMoves(node, square, moves);
    for (uint8_t i = 0; i < n; ++i)
        if (!IsSquareAttackedByBlack(node, FileOf(moves[i].to), RankOf(moves[i].to))) return false;
    return true;
}
