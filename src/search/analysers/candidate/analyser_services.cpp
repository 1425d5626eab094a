#include "search/analysers/candidate/analyser_services.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "search/analysers/pawns/pawn_races.h"
#include "chess/predicates/pawns/promotion_gain.h"
#include "search/analysers/kings/small_tests.h"
#include "search/findmate/findmate_levels.h"

bool HasBlackPieceLegalMove(TChessboard& node, int file, int rank) {
    const int square = rank * 8 + file;
    if (!IsBlackPiece(node.m_aBoard[square])) return false;
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    return FilterLegalBlackMoves(node, moves, n) != 0;
}

uint8_t ListWhiteRecapturesOnSquare(TChessboard& node, int square, TMove* out) {
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    uint8_t count = 0;
    for (int i = 0; i < n; ++i)
        if (moves[i].to == square) out[count++] = moves[i];
    return count;
}

bool IsGuardedByListedPiece(const TChessboard& node, int square, const uint8_t* flags) {
    if (unsigned(square) > 63) return false;
    const int value = PieceValue(node.m_aBoard[square]);
    const int f0 = FileOf(square), r0 = RankOf(square);
    for (int s = 0; s < 64; ++s) {
        if (s == square || !flags[s]) continue;
        const uint8_t man = node.m_aBoard[s];
        const uint8_t kind = man & KIND_MASK;
        if (!man || kind == PAWN || PieceValue(man) < value) continue;
        int df = FileOf(s) - f0, dr = RankOf(s) - r0;
        df = df < 0 ? -df : df;
        dr = dr < 0 ? -dr : dr;
        switch (kind) {
        case KING:
        case QUEEN:
            if (df <= 1 && dr <= 1) return true;
            break;
        case BISHOP:
            if (df == 1 && dr == 1) return true;
            break;
        case ROOK:
            if (df + dr == 1) return true;
            break;
        case KNIGHT:
            if (df * dr == 2) return true;
            break;
        default:
            break;
        }
    }
    return false;
}

void DropFarthestBlackKnight(TChessboard& node, uint8_t* squares, uint8_t& count) {
    constexpr int kMaxFigures = 8;
    const auto removeEntry = [](uint8_t* list, int index, int n) {
        for (int i = index; i + 1 < n; ++i)
            list[i] = list[i + 1];
    };
    const int king = node.BlackKingSquare();
    int farthest = -1, distance = -1;
    for (int i = 0; i < count; ++i) {
        const uint8_t s = squares[i];
        if (s > 63 || node.m_aBoard[s] != BN) continue;
        const int d = KingDistance(s, king);
        if (d > distance) farthest = i, distance = d;
    }
    if (farthest < 0) return;
    TSearchData* sd = node.m_pSearchData;
    if (sd && squares == sd->m_aUnblockSquares) {
        removeEntry(sd->m_aUnblockOrigins, farthest, kMaxFigures);
        sd->m_aUnblockOrigins[kMaxFigures - 1] = NO_SQUARE;
        removeEntry(node.m_aFigureSquares, farthest, kMaxFigures);
        node.m_aFigureSquares[kMaxFigures - 1] = NO_SQUARE;
    }
    removeEntry(squares, farthest, count);
    --count;
}
