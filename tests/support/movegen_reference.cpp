#include "support/movegen_reference.h"

#include <cstdlib>
#include <cstring>
#include <sstream>
#include <stdexcept>

#include "chess/board/attacks.h"
#include "chess/board/fen.h"
#include "chess/board/setup.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/movegen_black.h"
#include "support/board_builder.h"
#include "support/hand_moves.h"

void SetUpFen(TStandaloneBoard& b, const std::string& fen) {
    bool differs = false, enPassant = false;
    if (!SetFromFEN(b, fen, differs, enPassant)) throw std::invalid_argument("bad FEN " + fen);
    std::istringstream in(fen);
    std::string placement, side;
    in >> placement >> side;
    b.m_nPlies = b.m_nRootPlies = side == "b" ? 20 : 21;
}

std::string MoveName(const TMove& m) {
    std::string s = SquareName(m.from) + SquareName(m.to);
    switch (m.Kind()) {
    case PROMO_QUEEN:
        s += 'q';
        break;
    case PROMO_ROOK:
        s += 'r';
        break;
    case PROMO_BISHOP:
        s += 'b';
        break;
    case PROMO_KNIGHT:
        s += 'n';
        break;
    default:
        break;
    }
    return s;
}

std::vector<std::string> MoveNames(const TMove* list, int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i)
        names.push_back(MoveName(list[i]));
    return names;
}

std::vector<TMove> PseudoLegalMoves(const TChessboard& node) {
    TMove list[256];
    int count = 0;
    if (node.WhiteToMove()) {
        uint8_t n = 0, position = 0;
        while (GetWhiteMovesOrEvasions(node, list + count, n, position)) {
            count += n;
            n = 0;
        }
        count += n;
    } else if (node.m_chBlackCheck >= 0) {
        count = GenerateBlackEvasions(node, list);
    } else {
        for (int s = 0; s < 64; ++s)
            count += GenerateBlackPieceMoves(node, s, list + count);
    }
    return std::vector<TMove>(list, list + count);
}

TChessboard& PlayReference(TChessboard& node, const TMove& m) {
    TChessboard& child = PlayByHand(node, m.from, m.to, m.Kind());
    // A promotion may leave the white piece slots incomplete: rebuild them.
    uint8_t squares[64];
    std::memcpy(squares, child.m_aBoard, 64);
    PlaceSquares(child, squares);
    UpdateCheckStates(child);
    return child;
}

bool ReferenceIsLegal(TChessboard& node, const TMove& m) {
    const bool white = node.WhiteToMove();
    const uint8_t piece = node.m_aBoard[m.from];
    if ((piece & KIND_MASK) == KING && std::abs((m.to & 7) - (m.from & 7)) == 2) {
        const int passed = (m.from + m.to) / 2;
        for (int s : {int(m.from), passed}) {
            bool attacked = white ? IsSquareAttackedByBlack(node, s & 7, s >> 3)
                                  : IsSquareAttackedByWhite(node, s & 7, s >> 3);
            if (attacked) return false;
        }
    }
    TChessboard& child = PlayReference(node, m);
    return white ? !IsSquareAttackedByBlack(child, child.m_chWhiteKingFile, child.m_chWhiteKingRank)
                 : !IsSquareAttackedByWhite(child, child.m_chBlackKingFile, child.m_chBlackKingRank);
}
