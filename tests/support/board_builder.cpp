#include "support/board_builder.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

void PlaceSquares(TChessboard& b, const uint8_t* squares) {
    std::memset(b.m_aBoard, 0, sizeof b.m_aBoard);
    std::memset(b.m_aPieceCounts, 0, sizeof b.m_aPieceCounts);
    std::memset(b.m_aWhitePieceSquares, 0xFF, sizeof b.m_aWhitePieceSquares);
    b.m_chWhiteKingFile = b.m_chWhiteKingRank = b.m_chBlackKingFile = b.m_chBlackKingRank = -1;
    b.m_bSlotsComplete = 1;
    for (int sq = 0; sq < 64; ++sq)
        if (squares[sq]) PutPiece(b, sq, squares[sq]);
    const uint8_t* n = b.m_aPieceCounts;
    bool sameColourBishops = n[CNT_WB] == 2 && SquareColour(b.m_aWhitePieceSquares[SLOT_B0]) ==
                                                   SquareColour(b.m_aWhitePieceSquares[SLOT_B1]);
    if (n[CNT_WQ] > 1 || n[CNT_WR] > 2 || n[CNT_WB] > 2 || n[CNT_WN] > 2 || sameColourBishops)
        b.m_bSlotsComplete = 0;
    b.m_chWhiteCheck = b.m_chBlackCheck = -1;
    int edge = 0;
    if (b.m_chBlackKingFile >= 0) {
        int f = g_aEdgeDistance[b.m_chBlackKingFile], r = g_aEdgeDistance[b.m_chBlackKingRank];
        edge = f < r ? f : r;
    }
    b.m_nFlags114 = uint16_t((b.m_nFlags114 & ~F114_EDGE_MASK) | (edge << F114_EDGE_SHIFT));
}

namespace {

void ParsePieces(const std::string& pieces, uint8_t* squares) {
    std::memset(squares, 0, 64);
    std::istringstream in(pieces);
    std::string item;
    while (in >> item) {
        if (item.size() != 3) throw std::invalid_argument("bad piece item " + item);
        uint8_t code = g_aLetterToCode[static_cast<unsigned char>(item[0])];
        int file = item[1] - 'a', rank = item[2] - '1';
        if (!code || !OnBoard(file, rank)) throw std::invalid_argument("bad piece item " + item);
        squares[rank * 8 + file] = code;
    }
}

} // namespace

void PlacePieces(TChessboard& b, const std::string& pieces) {
    uint8_t squares[64];
    ParsePieces(pieces, squares);
    PlaceSquares(b, squares);
}

void WriteSquares(TChessboard& b, const std::string& pieces) { ParsePieces(pieces, b.m_aBoard); }

TChessboard BoardWithPieces(const std::string& pieces) {
    TChessboard b{};
    InitNewBoardFields(b);
    PlacePieces(b, pieces);
    return b;
}
