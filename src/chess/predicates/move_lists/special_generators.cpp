#include "chess/predicates/move_lists/special_generators.h"

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/lines.h"
#include "chess/movegen/movegen_common.h"
#include "chess/queries/square_geometry.h"

using namespace movegen_detail;
using board_geometry::Abs;

namespace {

bool OnWhiteKingDiagonal(const TChessboard& b, int file, int rank) {
    return Abs(file - b.m_chWhiteKingFile) == Abs(rank - b.m_chWhiteKingRank);
}

// The last move brought a white pawn from the second rank to (file, 3).
bool WhiteDoubleStepTo(const TChessboard& b, int file) {
    const int to = 24 + file;
    return b.m_pPrev && b.m_aBoard[to] == WP && b.m_LastMove.to == to && b.m_LastMove.from == to - 16;
}

} // namespace

uint8_t GenerateWhitePawnQueenPromotions(const TChessboard& b, TMove* out, int s) {
    const uint8_t* a = b.m_aBoard;
    const int check = b.m_chWhiteCheck, file = s & 7, rank = s >> 3;
    uint8_t n = 0;
    const int ahead = s + 8;
    if (!a[ahead] && (check < 0 || (check < 64 && IsSquareBetween(ahead, b.WhiteKingSquare(), check))) &&
        !MoveExposesWhiteKing(b, file, rank, file, rank + 1))
        Put(out, n, s, ahead, PROMO_QUEEN);
    for (int side : {-1, 1}) {
        const int f = file + side, t = ahead + side;
        if (f < 0 || f > 7 || !IsBlackPiece(a[t])) continue;
        if (check >= 0 && check != t) continue;
        if (!MoveExposesWhiteKing(b, file, rank, f, rank + 1)) Put(out, n, s, t, PROMO_QUEEN);
    }
    return n;
}

uint8_t GenerateBlackKingDiscoveringMoves(const TChessboard& b, int file, int rank, TMove* out) {
    static constexpr int kSteps[8][2] = {{0, -1}, {-1, -1}, {1, -1}, {0, 1},
                                         {-1, 1}, {1, 1},   {-1, 0}, {1, 0}};
    const uint8_t* a = b.m_aBoard;
    const int kf = b.m_chWhiteKingFile, kr = b.m_chWhiteKingRank;
    const bool straight = file == kf || rank == kr;
    const int from = rank * 8 + file;
    uint8_t n = 0;
    for (const auto& d : kSteps) {
        const int f = file + d[0], r = rank + d[1];
        if (!OnBoard(f, r) || IsBlackPiece(a[r * 8 + f])) continue;
        const bool staysOnKind = straight ? (f == kf || r == kr) : OnWhiteKingDiagonal(b, f, r);
        if (!staysOnKind) Put(out, n, from, r * 8 + f);
    }
    // Castling: the rook then checks along the eighth rank.
    if (from != 60 || kr != 7 || b.m_chBlackCheck != -1) return n;
    const int king = 56 + kf;
    for (int s = (king < 60 ? king + 1 : 61); s < (king < 60 ? 60 : king); ++s)
        if (a[s]) return n;
    if (a[63] == BR && !a[61] && !a[62] && !IsAttackedByWhite(b, 5, 7) && !IsAttackedByWhite(b, 6, 7) &&
        CastlingRightKept(b, 60, 63))
        Put(out, n, 60, 62);
    if (a[56] == BR && !a[57] && !a[58] && !a[59] && !IsAttackedByWhite(b, 3, 7) &&
        !IsAttackedByWhite(b, 2, 7) && CastlingRightKept(b, 60, 56))
        Put(out, n, 60, 58);
    return n;
}

uint8_t GenerateBlackPawnDiscoveringMoves(const TChessboard& b, int file, int rank, TMove* out) {
    const uint8_t* a = b.m_aBoard;
    const int from = rank * 8 + file, kf = b.m_chWhiteKingFile, kr = b.m_chWhiteKingRank;
    uint8_t n = 0;
    if (rank == 0) return 0;
    if (file != kf && !a[from - 8]) {
        if (rank == 1)
            PutPromotions(out, n, from, from - 8);
        else
            Put(out, n, from, from - 8);
        if (rank == 6 && !a[from - 16]) Put(out, n, from, from - 16);
    }
    // From a diagonal of the white king a capture onto its diagonals keeps a line shut.
    const bool diagonal = file != kf && rank != kr && OnWhiteKingDiagonal(b, file, rank);
    for (int side : {-1, 1}) {
        const int f = file + side, t = from - 8 + side;
        if (f < 0 || f > 7 || (diagonal && OnWhiteKingDiagonal(b, f, rank - 1))) continue;
        if (!IsWhitePiece(a[t]) || a[t] == WK) continue;
        if (rank == 1)
            PutPromotions(out, n, from, t);
        else
            Put(out, n, from, t);
    }
    if (rank == 3)
        for (int side : {-1, 1}) {
            const int f = file + side;
            if (f < 0 || f > 7 || (diagonal && OnWhiteKingDiagonal(b, f, 2))) continue;
            if (WhiteDoubleStepTo(b, f)) Put(out, n, from, 16 + f);
        }
    return n;
}
