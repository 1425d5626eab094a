#include "problems/problem.h"

#include "solver/search_data.h"

TChessProblem::TChessProblem() {
    m_TempRegister.m_pOwnerProblem = this;
    auto* board = new TStandaloneBoard();
    board->m_pProblem = this;
    board->m_nRootPlies = board->m_nPlies = 5;
    m_pBoard = board;
    m_pCurrentNode = board;
}

TChessProblem::~TChessProblem() { delete static_cast<TStandaloneBoard*>(m_pBoard); }
