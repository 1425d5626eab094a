// Board tests of the pawn-race, lone-queen and black-pawn rules: a blockade in
// front of a black pawn that stalemates Black, the white man giving check,
// and White's hold on the squares below a black pawn.
#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "search/heuristics/branches/special_move_tests.h"
#include "search/ordering/endgame/endgame_pawn_race_rules.h"
#include "search/seasnake/generator/promotion_race.h"

namespace {

// Another black pawn on `q` stays stuck when the first listed man (`mover`)
// walks away: nothing free in front of it, and nothing to take diagonally
// but the mover when it is the only listed man.
bool OtherPawnStaysStuck(const TChessboard& b, int q, int mover, int n) {
    const int qf = FileOf(q), qr = RankOf(q);
    if (qr == 0) return true; // cannot stand there; it has no move either
    const int front = q - 8;
    if (b.m_aBoard[front] == EMPTY || front == mover) return false;
    for (int df : {-1, 1}) {
        const int f = qf + df;
        if (f < 0 || f > 7) continue;
        const int s = SquareOf(f, qr - 1);
        if (IsWhitePiece(b.m_aBoard[s]) && (n > 1 || s != mover)) return false;
    }
    return true;
}

} // namespace

bool WouldBlockStalemate(TChessboard& b, int file, int rank, const uint8_t* squares, int n) {
    if (!OnBoard(file, rank) || rank == 0 || n < 1 || squares == nullptr) return false;
    const uint8_t* c = b.m_aPieceCounts;
    if (c[CNT_BQ] + c[CNT_BR] + c[CNT_BB] + c[CNT_BN] != 0) return false;
    const int pawn = SquareOf(file, rank), front = pawn - 8;
    const int mover = squares[0];
    if (mover > 63 || b.m_aBoard[front] != EMPTY || !IsWhitePiece(b.m_aBoard[mover])) return false;
    if (c[CNT_BP] > 1) {
        for (int q = 8; q < 64; ++q)
            if (q != pawn && IsBlackPawnCode(b.m_aBoard[q]) && !OtherPawnStaysStuck(b, q, mover, n))
                return false;
    }

    // Lift the pawn, put the man in front of it, ask for a flight square,
    // and put everything back.
    const uint8_t pawnCode = b.m_aBoard[pawn];
    const uint8_t man = b.m_aBoard[mover];
    const uint8_t slotsComplete = b.m_bSlotsComplete;
    const int8_t kingFile = b.m_chWhiteKingFile, kingRank = b.m_chWhiteKingRank;
    b.m_aBoard[pawn] = EMPTY;
    b.m_aBoard[mover] = EMPTY;
    b.m_aBoard[front] = man;
    b.m_bSlotsComplete = 0;
    if (man == WK) {
        b.m_chWhiteKingFile = int8_t(FileOf(front));
        b.m_chWhiteKingRank = int8_t(RankOf(front));
    }
    const bool flight = BlackKingHasFlightSquare(b, b.m_chBlackKingFile, b.m_chBlackKingRank) != 0;
    b.m_chWhiteKingFile = kingFile;
    b.m_chWhiteKingRank = kingRank;
    b.m_bSlotsComplete = slotsComplete;
    b.m_aBoard[front] = EMPTY;
    b.m_aBoard[mover] = man;
    b.m_aBoard[pawn] = pawnCode;
    return !flight;
}

bool WouldBlockStalemateBy(TChessboard& b, int file, int rank, int square) {
    if (square < 0 || square > 63) return false;
    const uint8_t one = uint8_t(square);
    return WouldBlockStalemate(b, file, rank, &one, 1);
}

uint8_t FindCheckingWhitePiece(const TChessboard& b) {
    if (b.m_chBlackCheck != 64) return b.m_chBlackCheck >= 0 ? uint8_t(b.m_chBlackCheck) : NO_SQUARE;
    if (b.m_pPrev && b.m_LastMove.to < 64) return b.m_LastMove.to;
    return FindWhiteChecker(b);
}

uint8_t FindWhiteChecker(const TChessboard& b) {
    const uint8_t* a = b.m_aBoard;
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    if (!OnBoard(kf, kr)) return NO_SQUARE;
    if (kr > 1) {
        if (kf > 0 && a[SquareOf(kf - 1, kr - 1)] == WP) return uint8_t(SquareOf(kf - 1, kr - 1));
        if (kf < 7 && a[SquareOf(kf + 1, kr - 1)] == WP) return uint8_t(SquareOf(kf + 1, kr - 1));
    }
    static constexpr int kRays[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1}, {0, 1}, {1, -1}, {1, 0}, {1, 1}};
    const int king = SquareOf(kf, kr);
    for (const auto& ray : kRays) {
        const int s = board_geometry::FirstPieceOnRay(a, king, ray[0], ray[1]);
        if (s < 0) continue;
        const bool diagonal = ray[0] != 0 && ray[1] != 0;
        if (diagonal ? IsWhiteBishopOrQueen(a[s]) : IsWhiteRookOrQueen(a[s])) return uint8_t(s);
    }
    const int8_t* jumps = KnightJumps(king);
    for (int j = 0; j < KnightJumpCount(king); ++j)
        if (a[king + jumps[j]] == WN) return uint8_t(king + jumps[j]);
    return NO_SQUARE;
}

bool HasFreePromotingPawn(TChessboard& b) {
    for (int s = 48; s < 56; ++s) {
        if (b.m_aBoard[s] != WP || b.m_aBoard[s + 8] != EMPTY) continue;
        const int f = FileOf(s);
        if (IsSquareAttackedByBlack(b, f, 6) || IsSquareAttackedByBlack(b, f, 7)) continue;
        if (!HasOtherBlackManLegalMove(b, s + 8)) return true;
    }
    return false;
}

