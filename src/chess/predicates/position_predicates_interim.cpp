#include "chess/predicates/position_predicates_interim.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/predicates/mate_in_two.h"
#include "chess/predicates/short_mate.h"
#include "chess/queries/captures.h"
#include "chess/queries/square_finders.h"

namespace {

constexpr int kStackRecordsForTrace = 601;

bool IsBlackPawnCode(uint8_t code) { return (code & ~BLOCKED_PAWN_MARK) == BP; }

// The white king can take on the square: next to it and, with the king lifted,
// not attacked by Black.
bool WhiteKingCanTake(TChessboard& node, int square) {
    if (KingDistance(square, node.WhiteKingSquare()) != 1) return false;
    TLiftedPiece king(node, node.WhiteKingSquare());
    return !IsSquareAttackedByBlack(node, FileOf(square), RankOf(square));
}

} // namespace

uint8_t CanWhiteCaptureBlackQueen(TChessboard& node) {
    if (node.m_aPieceCounts[CNT_BQ] != 1) return 0;
    int queen = -1;
    for (int s = 0; s < 64 && queen < 0; ++s)
        if (node.m_aBoard[s] == BQ) queen = s;
    if (queen < 0) return 0;
    if (!board_geometry::OnSameDiagonal(queen, node.m_LastMove.from)) return 0;
    return CanWhiteCaptureOn(node, FileOf(queen), RankOf(queen)) ? 1 : 0;
}

bool CanWhitePawnTakeOnSquare(TChessboard& node, int square) {
    if (square < 16 || square > 63) return false;
    const int check = node.m_chWhiteCheck;
    if (check == 64 || (check != -1 && check != square)) return false;
    const int f = FileOf(square), r = RankOf(square);
    for (int df = -1; df <= 1; df += 2) {
        const int pf = f + df;
        if (OnBoard(pf, r - 1) && node.At(pf, r - 1) == WP && !MoveExposesWhiteKing(node, pf, r - 1, f, r))
            return true;
    }
    const TMove& last = node.m_LastMove;
    if (r == 4 && node.m_aBoard[square] == BP && last.to == square && last.from == square + 16) {
        for (int df = -1; df <= 1; df += 2) {
            const int pf = f + df;
            if (OnBoard(pf, r) && node.At(pf, r) == WP && !MoveExposesWhiteKing(node, pf, r, f, r + 1))
                return true;
        }
    }
    return false;
}

bool IsBlackPieceBlocked(const TChessboard& node, int file, int rank) {
    const uint8_t code = node.At(file, rank);
    if (code == BN) {
        const int s = SquareOf(file, rank);
        const int8_t* jumps = KnightJumps(s);
        for (int k = 0; k < KnightJumpCount(s); ++k)
            if (!IsBlackPiece(node.m_aBoard[s + jumps[k]])) return false;
        return true;
    }
    if (IsBlackPawnCode(code)) {
        if (rank == 0 || node.At(file, rank - 1) == EMPTY) return false;
        if (file > 0 && IsWhitePiece(node.At(file - 1, rank - 1))) return false;
        if (file < 7 && IsWhitePiece(node.At(file + 1, rank - 1))) return false;
        return true;
    }
    if (!IsBlackPiece(code) || code == BK) return true;
    auto allBlack = [&](const int (*steps)[2]) {
        for (int k = 0; k < 4; ++k) {
            const int nf = file + steps[k][0], nr = rank + steps[k][1];
            if (OnBoard(nf, nr) && !IsBlackPiece(node.At(nf, nr))) return false;
        }
        return true;
    };
    static constexpr int kStraight[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    static constexpr int kDiagonal[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    if ((code & ROOK) && !allBlack(kStraight)) return false;
    if ((code & BISHOP) && !allBlack(kDiagonal)) return false;
    return true;
}

uint8_t FindForcingMateInFiveCached(TChessboard& node) {
    return FindMateWithinThreePlies(node);
}

uint8_t FindWhiteCapturesOnSquare(TChessboard& node, int file, int rank, uint8_t* out) {
    const int square = SquareOf(file, rank);
    uint8_t n = 0;
    if (WhiteKingCanTake(node, square)) out[n++] = uint8_t(node.WhiteKingSquare());
    const int check = node.m_chWhiteCheck;
    if (check == 64 || (check != -1 && check != square)) return n;
    uint8_t pieces[kMaxMenPerSide];
    const uint8_t count = FindPiecesReachingSquare(node, file, rank, pieces);
    for (int i = 0; i < count; ++i) out[n++] = pieces[i];
    return n;
}

bool IsMovedBlackPieceEnPrise(TChessboard& node) {
    const int t = node.m_LastMove.to;
    const uint8_t piece = node.m_aBoard[t];
    if (!IsBlackPiece(piece) || piece == BK) return false;
    uint8_t takers[kMaxMenPerSide + 1];
    const uint8_t n = FindWhiteCapturesOnSquare(node, FileOf(t), RankOf(t), takers);
    if (n == 0) return false;
    if (!IsSquareAttackedByBlack(node, FileOf(t), RankOf(t))) return true;
    int cheapest = 99;
    for (int i = 0; i < n; ++i) {
        const int v = PieceValue(node.m_aBoard[takers[i] & FOUND_SQUARE_MASK]);
        if (v < cheapest) cheapest = v;
    }
    return cheapest < PieceValue(piece);
}

bool IsSquareAttackedByBlackAfterMove(TChessboard& node, int file, int rank, const TMove& move) {
    TChessboard saved;
    std::memcpy(static_cast<void*>(&saved), &node, sizeof saved);
    uint8_t* a = node.m_aBoard;
    const int from = move.from, to = move.to;
    const uint8_t piece = a[from];
    a[from] = EMPTY;
    const uint8_t kind = move.Kind();
    if (from != to) {
        const bool enPassant = (piece & KIND_MASK) == PAWN && FileOf(from) != FileOf(to) && a[to] == EMPTY;
        a[to] = kind ? uint8_t((piece & COLOUR_MASK) | kind) : piece;
        if (enPassant) a[SquareOf(FileOf(to), RankOf(from))] = EMPTY;
        if ((piece & KIND_MASK) == KING && (to - from == 2 || from - to == 2)) {
            const int rookFrom = to > from ? to + 1 : to - 2, rookTo = to > from ? to - 1 : to + 1;
            a[rookTo] = a[rookFrom];
            a[rookFrom] = EMPTY;
        }
    } else {
        a[to] = piece;
    }
    const bool attacked = IsSquareAttackedByBlack2(node, file, rank) != 0;
    std::memcpy(static_cast<void*>(&node), &saved, sizeof saved);
    return attacked;
}

uint8_t TraceSquareAfterFirstMove(const TChessboard& node, int square) {
    // The records below the root, from the node upwards.
    const TChessboard* chain[kStackRecordsForTrace];
    int n = 0;
    for (const TChessboard* q = &node; q && q->m_pPrev && n < kStackRecordsForTrace; q = q->m_pPrev) chain[n++] = q;
    // chain[n - 1] holds the first move after the root, which is not followed.
    int s = square;
    for (int i = n - 2; i >= 0; --i) {
        const TMove& m = chain[i]->m_LastMove;
        if (m.from == s)
            s = m.to;
        else if (m.to == s)
            return NO_SQUARE;
    }
    return uint8_t(s);
}

uint8_t FindQuickMateDeep(TChessboard& node) {
    return IsShortMate(node);
}
