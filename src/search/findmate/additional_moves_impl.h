// The frame of the quicker-mate search with additional moves over its
// stages; included by its own source (and by tests that run it over stages
// of their own).
#pragma once
#include "chess/board/board.h"
#include "chess/board/search_data.h"

// The stages of the search, each on a node with White to move.
struct TAdditionalMoveStages {
    // The quicker-mate search with the budget the position allows; `budget`
    // receives the largest budget min(plies, rule).
    static bool Budgeted(TChessboard& node, int* budget);
    // A queen promotion (long lines, few white officers, a white pawn on the
    // seventh rank) after which every Black reply is mated soon.
    static bool QueenPromotions(TChessboard& node);
    // In a queen ending with the kings two squares apart: the queen move into
    // the opposition, or a move that leaves the black king only steps
    // towards the edge or no more room.
    static bool Opposition(TChessboard& node);
    // White's checks and threats, and captures of the black queen or of a
    // piece Black has just promoted, proved after every Black reply.
    static bool ThreatsAndCaptures(TChessboard& node);
};

// The additional moves are looked for only when the budget was small: the
// promotions below 15 plies of budget, the rest at exactly 13 with more than
// 15 plies left (the threats and captures from 18 on).
template <class Stages> bool LookForQuickerMateWithAdditionalMovesWith(TChessboard* node) {
    TChessboard& b = *node;
    if (b.m_pSearchData->m_nShortMateNesting != 0) return false;
    int M = 0;
    if (Stages::Budgeted(b, &M)) return true;
    if (M > 13) return false;
    if (Stages::QueenPromotions(b)) return true;
    if (M != 13 || b.m_nPlies <= 15) return false;
    if (Stages::Opposition(b)) return true;
    return b.m_nPlies >= 18 && Stages::ThreatsAndCaptures(b);
}
