#include "search/analysers/kings/white_figure_blocking.h"

#include "chess/board/attacks.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_white.h"

namespace {

constexpr int kWhiteFigureSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

bool IsWhiteFigureCode(uint8_t code) { return IsWhitePiece(code) && code != WK && code != WP; }

} // namespace

bool IsWhiteFigureBlocked(TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    const uint8_t code = node.m_aBoard[square];
    const auto closes = [&](int t) {
        const uint8_t on = node.m_aBoard[t];
        return IsWhitePiece(on) && on != WK;
    };
    if (code == WN) {
        const int8_t* jumps = KnightJumps(square);
        for (int k = 0; k < KnightJumpCount(square); ++k) {
            const int t = square + jumps[k];
            if (IsBlackPiece(node.m_aBoard[t])) return false; // a capture is always of use
            if (!closes(t) && !IsSquareAttackedByBlack(node, FileOf(t), RankOf(t))) return false;
        }
        return true;
    }
    const int first = code == WB ? 4 : 0, last = code == WR ? 4 : 8;
    if (code != WB && code != WR && code != WQ) return false;
    for (int k = first; k < last; ++k) {
        const int f = FileOf(square) + kWhiteFigureSteps[k][0], r = RankOf(square) + kWhiteFigureSteps[k][1];
        if (OnBoard(f, r) && !closes(SquareOf(f, r))) return false;
    }
    return true;
}

bool IsWhitePlayBlocked(TChessboard* node) {
    if (!node) return false;
    int figures = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node->m_aBoard[s];
        if (code == WP) {
            TMove moves[16];
            uint8_t n = GenerateWhitePieceMoves(*node, s, moves);
            if (FilterLegalWhiteMoves(*node, moves, n) != 0) return false;
        } else if (IsWhiteFigureCode(code)) {
            if (!IsWhiteFigureBlocked(*node, s)) return false;
            ++figures;
        }
    }
    return figures != 0;
}

void ListFreeWhiteOfficers(TChessboard& node, SquareList64& list) {
    list.Clear();
    for (uint8_t kind : {QUEEN, ROOK, BISHOP, KNIGHT}) {
        for (int s = 0; s < 64; ++s)
            if (node.m_aBoard[s] == (WHITE | kind) && !IsWhiteFigureBlocked(node, s)) list.Add(uint8_t(s));
        if (list.Count()) return;
    }
}
