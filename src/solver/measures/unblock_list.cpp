#include "solver/measures/unblock_list.h"

#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "search/forcing/forcing_moves.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "solver/measures/safe_black_move.h"

namespace {

constexpr int kMaxFigures = 8;
constexpr int kKnightDf[8] = {-1, 1, -2, 2, -2, 2, -1, 1};
constexpr int kKnightDr[8] = {-2, -2, -1, -1, 1, 1, 2, 2};

bool IsBlackKnight(uint8_t code) { return code == BN; }

template <class T> void RemoveEntry(T* list, int index, int count) {
    for (int i = index; i + 1 < count; ++i) list[i] = list[i + 1];
}

// White mates the reply's child within the plies it has (at most five looked at).
bool IsMatedAfterReply(TChessboard& child) {
    if (IsMateInOne(child)) return true;
    if (child.m_nPlies <= 1) return false;
    if (child.m_nPlies <= 5) return FindMateInTwoCached(child) != 0;
    TChessboard& shortened = *NextStackRecord(child);
    shortened = child;
    shortened.m_nPlies = 5;
    return FindMateInTwoCached(shortened) != 0;
}

} // namespace

void DropFarthestBlackKnight(TChessboard& node, uint8_t* squares, uint8_t& count) {
    const int king = node.BlackKingSquare();
    int farthest = -1, distance = -1;
    for (int i = 0; i < count; ++i) {
        const uint8_t s = squares[i];
        if (s > 63 || !IsBlackKnight(node.m_aBoard[s])) continue;
        const int d = KingDistance(s, king);
        if (d > distance) farthest = i, distance = d;
    }
    if (farthest < 0) return;
    TSearchData* sd = node.m_pSearchData;
    if (sd && squares == sd->m_aUnblockSquares) {
        RemoveEntry(sd->m_aUnblockOrigins, farthest, kMaxFigures);
        sd->m_aUnblockOrigins[kMaxFigures - 1] = NO_SQUARE;
        RemoveEntry(node.m_aFigureSquares, farthest, kMaxFigures);
        node.m_aFigureSquares[kMaxFigures - 1] = NO_SQUARE;
    }
    RemoveEntry(squares, farthest, count);
    --count;
}

uint8_t FindOnlyEscapingReply(TChessboard& node, TMove& out) {
    TMove replies[248];
    const int n = GenerateBlackReplies(node, replies);
    int escapes = 0, made = 0;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = replies[i];
        const int8_t verdict = MakeBlackMove(child, reply, 0);
        if (verdict == 0) continue;
        if (verdict < 0) return 0;
        ++made;
        if (IsMatedAfterReply(child)) continue;
        if (HasCheckLeavingOneDefence(child)) continue;
        if (++escapes > 1) return 0;
        out = replies[i];
    }
    if (escapes == 1) return 1;
    return node.m_chBlackCheck >= 0 || made > 0 ? 2 : 0;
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
        const bool step = df <= 1 && dr <= 1;
        switch (kind) {
        case KING:
        case QUEEN:
            if (step) return true;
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

bool IsBlackKnightWithoutSafeJump(TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank)) return true;
    const int from = SquareOf(file, rank);
    for (int k = 0; k < 8; ++k) {
        const int f = file + kKnightDf[k], r = rank + kKnightDr[k];
        if (!OnBoard(f, r)) continue;
        const int to = SquareOf(f, r);
        const uint8_t target = node.m_aBoard[to];
        if (target == BK) return false;
        if ((target == EMPTY || IsWhitePiece(target)) && IsSafeBlackMove(node, from, to)) return false;
    }
    return true;
}
