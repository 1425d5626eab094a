#include "chess/predicates/pawns/unstoppable_pawns.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/predicates/heuristic_tests/one_colour_play.h"
#include "chess/predicates/mobility/unblock_figures.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/covering_finders.h"
#include "chess/queries/square_finders.h"
#include "chess/queries/white_attack_analysis.h"

#include "search/probes/pawn_race_tests.h" // Calls up: the ordering's unstoppable passed-pawn test.

bool IsWhitePawnUnstoppable(const TChessboard& node, int square) {
    const int f = FileOf(square), r = RankOf(square);
    if (KingDistance(node.BlackKingSquare(), square) <= 2 && node.m_chBlackKingRank > r - 2) return false;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] == 0) return true;
    if (IsSquareAttackedByBlack2(node, f, 7) || IsSquareAttackedByBlack2(node, f, 6)) return false;
    return true;
}

bool HasUnstoppableWhitePawn(const TChessboard& node) {
    for (int s = 48; s < 64; ++s)
        if (node.m_aBoard[s] == WP && IsWhitePawnUnstoppable(node, s)) return true;
    return false;
}

bool HasSafeWhitePromotion(TChessboard& node) {
    const uint8_t* a = node.m_aBoard;
    const int king = node.BlackKingSquare();
    for (int p = 48; p < 56; ++p) {
        if (a[p] != WP) continue;
        const int f = FileOf(p);
        TLiftedPiece pawn(node, p);
        auto safe = [&](int t) { return KingDistance(t, king) > 1 && !IsSquareAttackedByBlack2(node, FileOf(t), 7); };
        if (!a[p + 8] && safe(p + 8)) return true;
        if (f > 0 && IsBlackPiece(a[p + 7]) && safe(p + 7)) return true;
        if (f < 7 && IsBlackPiece(a[p + 9]) && safe(p + 9)) return true;
    }
    return false;
}

namespace {

// The black pawn on `from` may move to `to` without exposing its king.
bool PawnMoveAllowed(const TChessboard& node, int from, int to) {
    return !MoveExposesBlackKing(node, FileOf(from), RankOf(from), FileOf(to), RankOf(to));
}

} // namespace

uint8_t CountBlackPawnsAhead(const TChessboard& node, int file, int rank) {
    const uint8_t* a = node.m_aBoard;
    uint8_t n = 0;
    for (int i = rank + 1; i <= 6; ++i) {
        if (IsBlackPawnCode(a[SquareOf(file, i)])) ++n;
        if (i < rank + 2) continue;
        if (file > 0 && IsBlackPawnCode(a[SquareOf(file - 1, i)])) ++n;
        if (file < 7 && IsBlackPawnCode(a[SquareOf(file + 1, i)])) ++n;
    }
    return n;
}

bool IsBlackPawnAheadInZone(const TChessboard& node, int file, int rank) {
    if (rank >= 6) return false;
    for (int f = std::max(file - 1, 0); f <= std::min(file + 1, 7); ++f)
        for (int r = rank + 1; r <= 6; ++r)
            if (IsBlackPawnCode(node.m_aBoard[SquareOf(f, r)])) return true;
    return false;
}

uint8_t CountAdvancedBlackPawns(const TChessboard& node, bool includeThirdRank) {
    uint8_t n = 0;
    for (int s = 0, end = includeThirdRank ? 24 : 16; s < end; ++s)
        if (IsBlackPawnCode(node.m_aBoard[s])) ++n;
    return n;
}

uint8_t CountUnrammedWhitePawns(const TChessboard& node) {
    const uint8_t* a = node.m_aBoard;
    uint8_t n = 0;
    for (int s = 8; s < 56; ++s) {
        if (a[s] != WP) continue;
        const uint8_t ahead = a[s + 8];
        if ((ahead & KIND_MASK) != PAWN) {
            ++n;
            continue;
        }
        const int f = FileOf(s);
        if ((f > 0 && IsBlackPiece(a[s + 7])) || (f < 7 && IsBlackPiece(a[s + 9]))) ++n;
    }
    return n;
}

bool CanBlackPawnMoveFrom(const TChessboard& node, int q) {
    const uint8_t* a = node.m_aBoard;
    const int f = FileOf(q), r = RankOf(q);
    if (a[q] == BP && !a[q - 8] && PawnMoveAllowed(node, q, q - 8)) return true;
    if (f > 0 && IsWhitePiece(a[q - 9]) && PawnMoveAllowed(node, q, q - 9)) return true;
    if (f < 7 && IsWhitePiece(a[q - 7]) && PawnMoveAllowed(node, q, q - 7)) return true;
    if (r != 3 || !node.m_pPrev) return false;
    const TMove& last = node.m_LastMove;
    for (int side = -1; side <= 1; side += 2) {
        if (f + side < 0 || f + side > 7) continue;
        const int beside = q + side;
        if (a[beside] != WP || last.to != beside || last.from != beside - 16) continue;
        const TMove capture{uint8_t(q), uint8_t(beside - 8), 0, 0};
        if (PawnMoveAllowed(node, q, beside - 8) && !EnPassantExposesBlackKing(node, capture)) return true;
    }
    return false;
}

bool CanBlackPawnCaptureFrom(const TChessboard& node, int q) {
    const uint8_t* a = node.m_aBoard;
    const int f = FileOf(q);
    if (q < 8) return false;
    if (f > 0 && IsWhitePiece(a[q - 9]) && a[q - 9] != WK && PawnMoveAllowed(node, q, q - 9)) return true;
    if (f < 7 && IsWhitePiece(a[q - 7]) && a[q - 7] != WK && PawnMoveAllowed(node, q, q - 7)) return true;
    return false;
}

bool CanSomeBlackPawnCapture(const TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_BP]) return false;
    const uint8_t* a = node.m_aBoard;
    for (int q = 8; q < 64; ++q) {
        if (!IsBlackPawnCode(a[q])) continue;
        const int f = FileOf(q);
        if (f > 0 && IsWhitePiece(a[q - 9]) && PawnMoveAllowed(node, q, q - 9)) return true;
        if (f < 7 && IsWhitePiece(a[q - 7]) && PawnMoveAllowed(node, q, q - 7)) return true;
    }
    return false;
}

bool CanBlackPawnCoverSquare(const TChessboard& node, int square) {
    const uint8_t* a = node.m_aBoard;
    const int f = FileOf(square), r = RankOf(square);
    if (square >= 40) return false;
    for (int side = -1; side <= 1; side += 2) {
        const int pf = f + side;
        if (pf < 0 || pf > 7) continue;
        const int from = SquareOf(pf, r + 2), step = SquareOf(pf, r + 1);
        if (a[from] == BP && !a[step] && PawnMoveAllowed(node, from, step)) return true;
        if (r == 3) {
            const int start = SquareOf(pf, 6);
            if (a[start] == BP && !a[SquareOf(pf, 5)] && !a[step] && PawnMoveAllowed(node, start, step))
                return true;
        }
    }
    return false;
}

bool CanBlackPawnAdvanceAfterKingMove(TChessboard& node, int p) {
    uint8_t* a = node.m_aBoard;
    const int king = node.WhiteKingSquare();
    for (int q = 8; q < 24; ++q) {
        if (!IsBlackPawnCode(a[q])) continue;
        const int front = q - 8, twoAhead = q - 16;
        const bool fromThird = RankOf(q) == 2;
        if (a[front] && front != king) continue;
        if (fromThird && a[twoAhead] && twoAhead != king) continue;
        bool guarded;
        if (p == king) {
            a[king] = EMPTY;
            guarded = IsSquareAttackedByWhite(node, FileOf(front), RankOf(front));
            a[king] = WK;
        } else {
            guarded = IsAttackedByWhite(node, FileOf(front), RankOf(front));
        }
        if (!guarded) continue;
        // The king goes to p for the rest of the test.
        const uint8_t onP = a[p];
        const int8_t kf = node.m_chWhiteKingFile, kr = node.m_chWhiteKingRank;
        a[king] = EMPTY;
        a[p] = WK;
        node.m_chWhiteKingFile = int8_t(FileOf(p));
        node.m_chWhiteKingRank = int8_t(RankOf(p));
        bool free = !IsAttackedByWhite(node, FileOf(front), RankOf(front));
        if (free && fromThird)
            free = !IsAttackedByWhite(node, FileOf(twoAhead), RankOf(twoAhead)) &&
                   !AnalyseWhiteAttackOnSquare(node, FileOf(twoAhead), RankOf(twoAhead));
        node.m_chWhiteKingFile = kf;
        node.m_chWhiteKingRank = kr;
        a[p] = onP;
        a[king] = WK;
        if (free) return true;
    }
    return false;
}

bool CanBlackPromoteWithThreat(TChessboard& node, int s) {
    uint8_t* a = node.m_aBoard;
    for (int q = 8; q < 16; ++q) {
        if (!IsBlackPawnCode(a[q])) continue;
        const int f = FileOf(q);
        int targets[3], n = 0;
        if (a[q] == BP && !a[q - 8]) targets[n++] = q - 8;
        if (f > 0 && IsWhitePiece(a[q - 9])) targets[n++] = q - 9;
        if (f < 7 && IsWhitePiece(a[q - 7])) targets[n++] = q - 7;
        for (int i = 0; i < n; ++i) {
            const int t = targets[i];
            bool threat;
            {
                TLiftedPiece pawn(node, q);
                threat = PieceAttacksSquare(node, t, s) != 0;
                if (threat) {
                    const uint8_t onS = a[s];
                    a[s] = EMPTY;
                    uint8_t taker = 0;
                    threat = FindBlackCapturerWithKing(node, FileOf(t), RankOf(t), taker) == 0;
                    a[s] = onS;
                }
                if (threat) {
                    TLiftedPiece guard(node, s);
                    uint8_t found = 0;
                    threat = FindWhitePieceCoveringSquare(node, FileOf(t), RankOf(t), found) == 0;
                }
            }
            if (!threat) continue;
            if (n == 1) return true;
            bool othersHeld = true;
            for (int j = 0; j < n && othersHeld; ++j) {
                const int e = targets[j];
                if (e == t) continue;
                othersHeld = IsAttackedByWhite(node, FileOf(e), RankOf(e)) != 0;
                if (!othersHeld) break;
                TLiftedPiece pawn(node, q);
                uint8_t found = 0;
                othersHeld = !FindBlackCapturer(node, FileOf(e), RankOf(e), found);
            }
            if (othersHeld) return true;
            break; // the next pawn
        }
    }
    return false;
}

namespace {

// The black king stands above `rank` on a file at most one from `file`.
bool BlackKingAhead(const TChessboard& node, int file, int rank) {
    return node.m_chBlackKingRank > rank && board_geometry::Abs(node.m_chBlackKingFile - file) <= 1;
}

} // namespace

bool CanWhitePawnPromoteSafely(TChessboard& node, int square) {
    const uint8_t* a = node.m_aBoard;
    const uint8_t* n = node.m_aPieceCounts;
    const int f = FileOf(square), r = RankOf(square);
    const int plies = node.m_nPlies;
    if (r == 6) {
        if (!a[square + 8] && !IsSquareAttackedByBlack(node, f, 7)) return true;
        if (f > 0 && IsBlackPiece(a[square + 7]) && !IsSquareAttackedByBlack(node, f - 1, 7)) return true;
        if (f < 7 && IsBlackPiece(a[square + 9]) && !IsSquareAttackedByBlack(node, f + 1, 7)) return true;
    }
    const int blackOfficers = n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN];
    const int whiteOfficers = n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] + n[CNT_WN];
    const int mobile = CountMobileBlackQueens(node) + CountMobileBlackRooks(node) +
                       CountMobileBlackBishops(node) + CountBlockedBlackKnights(node);
    const bool kingAhead = BlackKingAhead(node, f, r);
    if (blackOfficers <= mobile && !IsBlackPawnAheadInZone(node, f, r)) {
        if (node.m_chBlackKingRank < r) {
            if (7 - r <= (plies + 1) / 2) return true;
        } else if (whiteOfficers && KingDistance(node.WhiteKingSquare(), square) < ((plies + 1) & ~1) / 3) {
            const int v = kingAhead ? (plies + 1) / 4 : (plies + 1) / 2;
            if (7 - r <= v) return true;
        }
    }
    if (n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] || n[CNT_BN] >= 2) return false;
    const int m = std::min((plies + 1) / 2, 127);
    const int u = std::max(7 - m / 2, 0);
    if (r < u + (kingAhead ? 1 : 0)) return false;
    if (!IsBlackPawnAheadInZone(node, f, r)) return true;
    if (whiteOfficers <= 1 || blackOfficers || r < u + 2) return false;
    if (f >= 2 && f <= 5 && CountBlackPawnsAhead(node, f, r) <= 1) return true;
    const int w = n[CNT_WQ] + n[CNT_WR] + n[CNT_WN];
    if (w >= 2) return true;
    if (w == 0 || !n[CNT_WB]) return false;
    if (n[CNT_WB] > w && HasWhiteBishopsOnBothColours(node)) return true;
    int bishop = -1;
    if (node.m_bSlotsComplete) bishop = node.m_aWhitePieceSquares[SLOT_B0];
    for (int s = 0; s < 64 && (bishop < 0 || bishop > 63); ++s)
        if (a[s] == WB) bishop = s;
    if (bishop < 0 || bishop > 63) return false;
    for (int s = SquareOf(0, r); s < 64; ++s)
        if ((a[s] & ~BLOCKED_PAWN_MARK) == BP && board_geometry::Abs(FileOf(s) - f) <= 1 &&
            SquareColour(s) != SquareColour(bishop))
            return false;
    return true;
}

bool CanWhitePawnPromoteInTime(TChessboard& node) {
    if (!node.m_aPieceCounts[CNT_WP]) return false;
    for (int s = 0; s < 64; ++s) {
        if (node.m_aBoard[s] != WP) continue;
        const int f = FileOf(s), r = RankOf(s);
        if (IsUnstoppablePassedPawn(node, f, r) && node.m_nPlies / 2 + 1 >= 7 - r) return true;
    }
    return false;
}

bool CanWhitePawnPathReach(const TChessboard& node, int file, int rank, int target) {
    const int tf = FileOf(target), tr = RankOf(target);
    if (SquareOf(file, rank) == target) return true;
    if (tr <= rank) return false;
    if (tr == rank + 1 && board_geometry::Abs(tf - file) == 1) return true;
    // A push needs the square below free or held by a black pawn, the start
    // square as much as any other.
    const uint8_t below = node.At(tf, tr - 1);
    if ((!below || (below & ~BLOCKED_PAWN_MARK) == BP) && CanWhitePawnPathReach(node, file, rank, target - 8))
        return true;
    if (tf > 0 && IsWhitePiece(node.At(tf - 1, tr - 1)) &&
        CanWhitePawnPathReach(node, file, rank, target - 9))
        return true;
    if (tf == 7) return false;
    return IsWhitePiece(node.At(tf + 1, tr - 1)) && CanWhitePawnPathReach(node, file, rank, target - 7);
}

