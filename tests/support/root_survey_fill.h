// The survey quantities of a root node filled straight from the board, so
// that a rule group can be tested without running the whole preparation.
#pragma once
#include "chess/board/board.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "solver/heuristics_choice/root_survey.h"

inline void FillSurveyForTest(const TChessboard& node, TRootPreparation& prep, bool queenEndangered = false) {
    TRootSurvey& sv = prep.m_Survey;
    const uint8_t* n = node.m_aPieceCounts;
    sv.m_nWQ = n[CNT_WQ], sv.m_nWR = n[CNT_WR], sv.m_nWB = n[CNT_WB], sv.m_nWN = n[CNT_WN], sv.m_nWP = n[CNT_WP];
    sv.m_nBQ = n[CNT_BQ], sv.m_nBR = n[CNT_BR], sv.m_nBB = n[CNT_BB], sv.m_nBN = n[CNT_BN], sv.m_nBP = n[CNT_BP];
    sv.m_nOfficers = uint8_t(sv.m_nWQ + sv.m_nWR + sv.m_nWB + sv.m_nWN - (queenEndangered ? 1 : 0));
    sv.m_nQueens = uint8_t(sv.m_nWQ - (queenEndangered ? 1 : 0));
    sv.m_nMajors = uint8_t(sv.m_nWQ + sv.m_nWR - (queenEndangered ? 1 : 0));
    TChessboard lifted = node;
    lifted.m_aBoard[node.BlackKingSquare()] = EMPTY;
    sv.m_nFlights = CountBlackKingFlightSquares(lifted);
    sv.m_nEdge = uint8_t((node.m_nFlags114 & F114_EDGE_MASK) >> F114_EDGE_SHIFT);
    sv.m_nKingDistance = uint8_t(KingDistance(node.WhiteKingSquare(), node.BlackKingSquare()));
    sv.m_nWhiteMaterial = uint16_t(3 * sv.m_nWB + 3 * sv.m_nWN + 5 * sv.m_nWR + sv.m_nWP + 9 * sv.m_nWQ);
    sv.m_nBlackMaterial = uint16_t(3 * sv.m_nBB + 3 * sv.m_nBN + 5 * sv.m_nBR + sv.m_nBP + 9 * sv.m_nBQ);
    sv.m_nPlies = node.m_nPlies;
}
