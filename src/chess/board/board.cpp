#include "chess/board/board.h"

#include <cstring>

#include "chess/board/search_data.h"

int CountIndexOf(uint8_t code) {
    switch (code) {
    case WQ: return CNT_WQ;
    case BQ: return CNT_BQ;
    case WR: return CNT_WR;
    case BR: return CNT_BR;
    case WB: return CNT_WB;
    case BB: return CNT_BB;
    case WN: return CNT_WN;
    case BN: return CNT_BN;
    case WP: return CNT_WP;
    case BP:
    case BP | BLOCKED_PAWN_MARK: return CNT_BP; // the blocked mark leaves a pawn a pawn
    default: return -1;
    }
}

namespace {

// First slot of a white rook, bishop or knight; -1 for other codes.
int WhiteSlotBase(uint8_t code) {
    switch (code) {
    case WR: return SLOT_R0;
    case WB: return SLOT_B0;
    case WN: return SLOT_N0;
    default: return -1;
    }
}

} // namespace

void PutPiece(TChessboard& b, int square, uint8_t code) {
    b.m_aBoard[square] = code;
    if (code == WK) {
        b.m_chWhiteKingFile = int8_t(square & 7);
        b.m_chWhiteKingRank = int8_t(square >> 3);
        return;
    }
    if (code == BK) {
        b.m_chBlackKingFile = int8_t(square & 7);
        b.m_chBlackKingRank = int8_t(square >> 3);
        return;
    }
    int slot = WhiteSlotBase(code);
    if (slot >= 0) {
        uint8_t& count = b.m_aPieceCounts[CountIndexOf(code)];
        if (count < 2 && b.m_bSlotsComplete) b.m_aWhitePieceSquares[slot + count] = uint8_t(square);
        ++count;
        return;
    }
    if (code == WQ) {
        if (b.m_aPieceCounts[CNT_WQ] == 0 && b.m_bSlotsComplete) b.m_aWhitePieceSquares[SLOT_Q] = uint8_t(square);
        ++b.m_aPieceCounts[CNT_WQ];
        return;
    }
    int idx = CountIndexOf(code);
    if (idx >= 0) ++b.m_aPieceCounts[idx];
}

void RemoveFromCounts(TChessboard& b, int square, uint8_t code) {
    if (code & KING) return;
    int slot = WhiteSlotBase(code);
    int idx = CountIndexOf(code);
    if (idx < 0) return;
    if (slot >= 0 && b.m_aPieceCounts[idx] > 1 && b.m_bSlotsComplete && b.m_aWhitePieceSquares[slot] == square)
        b.m_aWhitePieceSquares[slot] = b.m_aWhitePieceSquares[slot + 1];
    --b.m_aPieceCounts[idx];
}

TLiftedPiece::TLiftedPiece(TChessboard& board, int square)
    : m_Board(board), m_nCode(board.m_aBoard[square]), m_nSquare(uint8_t(square)) {
    board.m_aBoard[square] = 0;
    RemoveFromCounts(board, square, m_nCode);
}

TLiftedPiece::~TLiftedPiece() { PutPiece(m_Board, m_nSquare, m_nCode); }

TMovedPiece::TMovedPiece(TChessboard& b, int from, int to, uint8_t promotionKind)
    : m_Board(b), m_nFrom(uint8_t(from)), m_nTo(uint8_t(to)) {
    m_nMoved = m_nPlaced = b.m_aBoard[from];
    // A piece that waits on its square takes nothing: read as a capture of
    // itself it would leave the counts twice and come back once.
    m_nCaptured = from == to ? uint8_t(EMPTY) : b.m_aBoard[to];
    if (from == to) return;
    b.m_aBoard[from] = 0;
    if (m_nMoved & KING) {
        if (m_nCaptured) {
            b.m_aBoard[to] = 0;
            RemoveFromCounts(b, to, m_nCaptured);
        }
        PutPiece(b, to, m_nMoved);
        return;
    }
    RemoveFromCounts(b, from, m_nMoved);
    if (m_nCaptured) {
        b.m_aBoard[to] = 0;
        RemoveFromCounts(b, to, m_nCaptured);
    }
    if (m_nMoved == WP && to >= 56) m_nPlaced = promotionKind ? uint8_t(WHITE | promotionKind) : uint8_t(WQ);
    else if (IsBlackPawnCode(m_nMoved) && to <= 7)
        m_nPlaced = promotionKind ? uint8_t(BLACK | promotionKind) : uint8_t(BQ);
    PutPiece(b, to, m_nPlaced);
}

TMovedPiece::~TMovedPiece() {
    TChessboard& b = m_Board;
    if (m_nFrom == m_nTo) return;
    if (m_nMoved & KING) {
        b.m_aBoard[m_nTo] = 0;
        if (m_nCaptured) PutPiece(b, m_nTo, m_nCaptured);
        PutPiece(b, m_nFrom, m_nMoved);
        return;
    }
    b.m_aBoard[m_nTo] = 0;
    RemoveFromCounts(b, m_nTo, m_nPlaced);
    if (m_nCaptured) PutPiece(b, m_nTo, m_nCaptured);
    PutPiece(b, m_nFrom, m_nMoved);
}

void InitNewBoardFields(TChessboard& b) {
    std::memset(b.m_aBoard, 0, sizeof b.m_aBoard);
    b.m_pProblem = nullptr;
    std::memset(b.m_aFigureSquares, 0xFF, sizeof b.m_aFigureSquares);
    b.m_pPrev = nullptr;
    b.m_LastMove = TMove{};
    b.m_nRootPlies = 0;
    b.m_nHeuristics = 0;
    b.m_nSubproblemKey = 0;
    b.m_nFlags112 = 0;
    b.m_nFlags114 = F114_NEW_BOARD;
    b.m_nColorPlay &= uint8_t(~3u);
    b.m_nRelaxStage = 1;
    b.m_chWhiteKingFile = b.m_chWhiteKingRank = -1;
    b.m_chBlackKingFile = b.m_chBlackKingRank = -1;
}

TStandaloneBoard::TStandaloneBoard() : TChessboard{} {
    InitNewBoardFields(*this);
    m_pSearchData = new TSearchData(this);
    m_pSearchData->m_pOwnerNode = this;
    m_pSearchData->m_pRootBoard = this;
}

TStandaloneBoard::~TStandaloneBoard() { FreeSearchData(*this); }

void TStandaloneBoard::AssignPosition(const TChessboard& other) {
    TSearchData* own = m_pSearchData;
    static_cast<TChessboard&>(*this) = other;
    m_pSearchData = own;
}
