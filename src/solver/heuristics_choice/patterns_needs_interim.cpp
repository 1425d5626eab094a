#include "solver/heuristics_choice/patterns_needs_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/unblocked_figures.h"


bool HasFarSingleQueenSquare(const TChessboard& node, uint32_t packed) {
    const int king = node.BlackKingSquare();
    for (int i = 0; i < 4; ++i) {
        const uint8_t square = uint8_t(packed >> (8 * i));
        if (square < 64 && KingDistance(square, king) > 2) return true;
    }
    return false;
}

bool DetectSeaSnakeAfterPreamble(TChessboard&) { return false; }

void ListBlackOfficersAsFigures(TChessboard& node) {
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (IsBlackPiece(code) && code != BK && !IsBlackPawnCode(code)) AddUnblockedFigureSquare(node, s);
    }
}

void ListBlackPawnsAsFigures(TChessboard& node) {
    for (int s = 0; s < 64; ++s)
        if (IsBlackPawnCode(node.m_aBoard[s])) AddUnblockedFigureSquare(node, s);
}

uint8_t CountListedBlackPawns(const TChessboard& node) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd) return 0;
    uint8_t count = 0;
    for (int i = 0; i < sd->m_nUnblockFigures && i < 8; ++i) {
        const uint8_t s = sd->m_aUnblockSquares[i];
        if (s < 64 && IsBlackPawnCode(node.m_aBoard[s])) ++count;
    }
    return count;
}

TChessboard* FindKeyFigureChild(TChessboard&) { return nullptr; }
bool KeyRookPrefersSweep(TChessboard&) { return false; }
bool IsBlackPawnBlockade(TChessboard&) { return false; }
uint8_t CountMobileBlackNonPawns(TChessboard&) { return 0; }
int8_t RateQueenAgainstKingPawns(TChessboard&) { return 0; }

uint8_t CountAttackedSquaresAround(const TChessboard& node, int file, int rank) {
    uint8_t count = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr)
            if ((df || dr) && OnBoard(file + df, rank + dr) && IsAttackedByWhite(node, file + df, rank + dr)) ++count;
    return count;
}

uint8_t CountBlackOfficersOutsideList(const TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const uint8_t officers = uint8_t(n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN]);
    return uint8_t(officers - (node.m_pSearchData ? node.m_pSearchData->m_nBlackOfficersRef : 0));
}

uint8_t CountBlackPiecesInWideBox(TChessboard&) { return 0; }
uint8_t CountFreeOuterRingSquares(TChessboard&) { return 0; }
uint8_t CountKingFlightsInKeyChild(TChessboard&) { return 8; }
uint8_t HasBlackPawnWallNearKing(TChessboard&) { return 0; }
uint8_t HasBlackPieceSurplus(TChessboard&, int) { return 0; }
bool HasBlackPawnShield(TChessboard&) { return false; }
bool HasWhitePawnPairNearKing(TChessboard&) { return false; }
bool IsBlackPawnNearLowKing(TChessboard&) { return false; }
bool IsCornerApproachOpen(TChessboard&) { return false; }
bool IsKingCageClosed(TChessboard&) { return false; }
bool IsQueenKnightNet(TChessboard&) { return false; }
bool IsSingleRookCheckDefended(TChessboard&) { return false; }
bool IsWhiteOfficerAligned(TChessboard&) { return false; }
bool PrefersSurroundedKing(TChessboard&) { return false; }
bool QueenControlsKingZone(TChessboard&, int) { return false; }
