#include "chess/predicates/captures/capture_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"

namespace {

using board_geometry::Abs;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;

uint8_t Kind(uint8_t code) {
    return code & KIND_MASK;
}

// Black wins the white piece `piece` on `s` with one of its attackers.
bool IsWonByBlack(TChessboard& node, int s, uint8_t piece) {
    const int f = FileOf(s), r = RankOf(s);
    uint8_t attackers[32];
    const uint8_t listed = FindBlackAttackersOfSquare(node, f, r, attackers);
    int blackAttackers = 0;
    for (int i = 0; i < listed; ++i)
        if (!(attackers[i] & FOUND_PINNED)) ++blackAttackers;
    int defended = -1; // unknown until asked
    for (int i = 0; i < listed; ++i) {
        if (attackers[i] >= 64) continue;
        const uint8_t attacker = node.m_aBoard[attackers[i]];
        if (attacker == BK) {
            if (!IsAttackedByWhite(node, f, r)) return true;
            continue;
        }
        const uint8_t a = Kind(attacker), p = Kind(piece);
        const bool cheaper = p == QUEEN  ? a != QUEEN
                             : p == ROOK ? (a == PAWN || a == BISHOP || a == KNIGHT)
                                         : a == PAWN;
        if (cheaper) return true;
        if (defended < 0) {
            uint8_t defenders[32];
            const uint8_t n = FindWhiteAttackersOfSquare(node, f, r, defenders);
            defended =
                n == 0 || (n == 1 && defenders[0] == node.WhiteKingSquare() && blackAttackers >= 2) ? 0 : 1;
        }
        if (!defended) return true;
    }
    return false;
}

// The figure of this kind moves from `from` along the line to `to` (a neighbour,
// or any square of its lines for the longer tests).
bool MovesAlong(uint8_t kind, int from, int to) {
    if (from == to) return false;
    const bool diagonal = OnSameDiagonal(from, to), orthogonal = OnSameRankOrFile(from, to);
    switch (kind) {
    case QUEEN:
        return diagonal || orthogonal;
    case BISHOP:
        return diagonal;
    case ROOK:
        return orthogonal;
    default:
        return false;
    }
}

// What the move from `A` to `destination` frees of the unblock-list entry
// whose listed square is `L` and whose piece (of kind `kind`) stands on `P`,
// were that piece hemmed in: 2 or 1, or 0 when the move does not free it.
uint8_t FreedByVacatedSquare(const uint8_t* a, uint8_t kind, int P, int L, int A, int destination,
                             bool tracked) {
    if (kind == KNIGHT) return Abs(FileOf(A) - FileOf(L)) * Abs(RankOf(A) - RankOf(L)) == 2 ? 2 : 0;
    const int d = KingDistance(A, L);
    if (!tracked || P == L) {
        if (d < 2 && MovesAlong(kind, L, A)) {
            const int f = 2 * FileOf(A) - FileOf(L), r = 2 * RankOf(A) - RankOf(L);
            return !OnBoard(f, r) || IsBlackPiece(a[SquareOf(f, r)]) ? 1 : 2;
        }
        if (tracked && d == 2 && MovesAlong(kind, L, A)) {
            const int mid = SquareOf((FileOf(A) + FileOf(L)) / 2, (RankOf(A) + RankOf(L)) / 2);
            // Two squares apart on a line: the square between them.
            if (a[mid] == EMPTY && mid != destination) return 2;
        }
    } else if (d <= 2 && MovesAlong(kind, P, A) && board_geometry::LineIsClear(a, P, A)) {
        const int B = destination;
        if (Abs(FileOf(B) - FileOf(P)) > Abs(FileOf(A) - FileOf(P)) ||
            Abs(RankOf(B) - RankOf(P)) > Abs(RankOf(A) - RankOf(P)))
            return 2;
    }
    return 0;
}

} // namespace

uint8_t FindHangingWhitePiece(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    const uint8_t kinds[4] = {WQ, WR, WB, WN};
    for (const uint8_t code : kinds) {
        if ((code == WB || code == WN) && !(n[CNT_WB] | n[CNT_WN])) break;
        for (int s = 0; s < 64; ++s)
            if (node.m_aBoard[s] == code && IsWonByBlack(node, s, code)) return uint8_t(s);
    }
    return NO_SQUARE;
}

uint8_t ListCapturableBlackPieces(TChessboard& node, uint8_t* squares, uint8_t* flags, bool kingLifted) {
    uint8_t count = 0;
    for (int s = 0; s < 64 && count < 15; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (code != BB && code != BR && code != BQ && code != BN) continue;
        const int f = FileOf(s), r = RankOf(s);
        if (kingLifted ? IsSquareAttackedByBlack2(node, f, r) : IsSquareAttackedByBlack(node, f, r)) {
            bool won = CanWhitePawnCaptureOnSquare(node, f, r);
            if (!won && code == BQ) {
                uint8_t attackers[32];
                const uint8_t m = ListWhiteAttackersOfSquare2(node, f, r, attackers);
                for (int i = 0; i < m && !won; ++i)
                    won = attackers[i] < 64 && PieceValue(node.m_aBoard[attackers[i]]) < 6;
            }
            if (!won) continue;
            squares[count] = uint8_t(s);
            flags[count++] = 1;
            continue;
        }
        uint8_t attackers[32];
        const uint8_t m = FindWhiteAttackersOfSquare(node, f, r, attackers);
        if (!m) continue;
        const uint8_t cheapest = PickLeastValuablePiece(node, m, attackers);
        squares[count] = uint8_t(s);
        flags[count++] = cheapest < 64 && PieceValue(node.m_aBoard[cheapest]) < PieceValue(code) ? 1 : 0;
    }
    return count;
}

uint8_t HasUnblockFigureBeenFreed(const TChessboard& node, int vacated, int destination) {
    const TSearchData& sd = *node.m_pSearchData;
    const uint8_t* a = node.m_aBoard;
    const bool tracked = sd.m_bUnblockEff != 0;
    const int A = vacated;
    for (int k = 0; k < sd.m_nUnblockFigures && k < 8; ++k) {
        const int L = sd.m_aUnblockSquares[k];
        const int P = tracked ? node.m_aFigureSquares[k] : L;
        if (P > 63 || L > 63 || P == A) continue;
        const uint8_t kind = Kind(a[P]);
        // The geometry first: the count of free runs is the dear test, and a
        // figure with two of them is not hemmed in at all.
        const uint8_t freed = FreedByVacatedSquare(a, kind, P, L, A, destination, tracked);
        if (freed == 0) continue;
        const bool figure = kind == BISHOP || kind == ROOK || kind == QUEEN || kind == KNIGHT;
        if (figure && CountFreeRunsFromSquare(node, P, 2) >= 2) continue;
        return freed;
    }
    return 0;
}
