#include "search/analysers/searches/move_lists.h"

#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/forcing/pass_chain.h"
#include "chess/queries/square_geometry.h"
#include "search/heuristics/mobility/single_queen.h"

uint8_t GenerateLegalBlackMoves(TChessboard& node, TMove* list) {
    const int n = GenerateBlackReplies(node, list);
    return FilterLegalBlackMoves(node, list, uint8_t(n));
}

uint8_t* CopyMoveScorePair(uint8_t* pair, const uint8_t* record) {
    pair[0] = record[0];
    pair[1] = record[4];
    return pair;
}

bool CanWhiteCoverSquaresBetween(const TChessboard& node, int file1, int rank1, int file2, int rank2) {
    SquareList23 common;
    ListCommonNeighbourSquares(SquareOf(file1, rank1), SquareOf(file2, rank2), common);
    for (int k = 0; k < common.Count(); ++k) {
        uint8_t attacker;
        if (!FindWhiteAttacker(node, FileOf(common[k]), RankOf(common[k]), attacker)) return false;
    }
    return true;
}
