#include "search/heuristics/kings/king_zone_predicates.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/predicates/checks/line_pin_tests.h"
#include "chess/queries/square_finders.h"
#include "chess/board/piece_kinds.h"

namespace {

using board_geometry::Abs;

// The black piece on (pf, pr) may go to (tf, tr) without exposing its king.
// The king's edge is taken from its square, not from the node's flag bits.
bool BlackMoveKeepsKingCovered(const TChessboard& node, int pf, int pr, int tf, int tr) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (!line_detail::PinNeedsLineTest(pf, pr, tf, tr, kf, kr, line_detail::OnEdge(kf, kr))) return true;
    return !IsDiscoveredCheckLine(node, pf, pr);
}

bool IsGivenMove(const TMove* move, int from, int to) {
    return move && move->from == from && move->to == to;
}

} // namespace

uint8_t CountBlackOfficersNearKing(const TChessboard& node, int exception) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    uint8_t count = 0;
    for (int f = kf - 2; f <= kf + 2; ++f)
        for (int r = kr - 2; r <= kr + 2; ++r) {
            if (!OnBoard(f, r) || !IsBlackOfficer(node.At(f, r))) continue;
            if (SquareOf(f, r) == exception && IsAttackedByWhite(node, f, r)) continue;
            ++count;
        }
    return count;
}

bool IsForcedBlackMove(TChessboard& node, const TMove* move) {
    if (node.m_chBlackCheck >= 0) return false;
    const uint8_t* a = node.m_aBoard;
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank, king = node.BlackKingSquare();

    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
            const int f = kf + i, r = kr + j;
            if ((i == 0 && j == 0) || !OnBoard(f, r) || IsBlackPiece(node.At(f, r))) continue;
            if (!IsAttackedByWhite(node, f, r) && !IsGivenMove(move, king, SquareOf(f, r))) return false;
        }

    if (node.m_aPieceCounts[CNT_BP]) {
        // The en-passant victim: White's last move a pawn's double step.
        const TMove& last = node.m_LastMove;
        const bool doubleStep = last.to < 64 && last.from < 64 && a[last.to] == WP && RankOf(last.to) == 3 &&
                                last.from == last.to - 16;
        for (int s = 8; s < 64; ++s) {
            if (!IsBlackPawnCode(a[s])) continue;
            const int f = FileOf(s), r = RankOf(s);
            auto counts = [&](int tf, int tr) {
                return BlackMoveKeepsKingCovered(node, f, r, tf, tr) && !IsGivenMove(move, s, SquareOf(tf, tr));
            };
            if (a[s - 8] == EMPTY && counts(f, r - 1)) return false;
            if (f > 0 && IsWhitePiece(a[s - 9]) && counts(f - 1, r - 1)) return false;
            if (f < 7 && IsWhitePiece(a[s - 7]) && counts(f + 1, r - 1)) return false;
            if (r == 3 && doubleStep && Abs(FileOf(last.to) - f) == 1) {
                const int target = last.to - 8;
                // Both pawns leave the fourth rank: the line through them is tested with the victim lifted.
                if (!IsGivenMove(move, s, target) &&
                    !IsOnLineToBlackKing(node, f, r, FileOf(target), RankOf(target), last.to))
                    return false;
            }
        }
    }

    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN] == 0) return true;

    static constexpr int kLines[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = a[s];
        if (!IsBlackOfficer(code)) continue;
        const int f = FileOf(s), r = RankOf(s);
        if (code == BN) {
            const int8_t* jumps = KnightJumps(s);
            for (int k = 0; k < KnightJumpCount(s); ++k) {
                const int t = s + jumps[k];
                if (IsBlackPiece(a[t])) continue;
                if (BlackMoveKeepsKingCovered(node, f, r, FileOf(t), RankOf(t)) && !IsGivenMove(move, s, t))
                    return false;
            }
            continue;
        }
        for (const auto& d : kLines) {
            const bool diagonal = d[0] != 0 && d[1] != 0;
            if (!(code & (diagonal ? BISHOP : ROOK))) continue;
            const int t = board_geometry::FirstPieceOnRay(a, s, d[0], d[1]);
            if (t < 0 || !IsWhitePiece(a[t])) continue;
            if (BlackMoveKeepsKingCovered(node, f, r, FileOf(t), RankOf(t)) && !IsGivenMove(move, s, t)) return false;
        }
    }
    return true;
}

uint8_t CountWhitePiecesCoveringKingZone(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    uint64_t seen = 0;
    uint8_t pieces[32];
    for (int i = -1; i <= 1; ++i)
        for (int j = -1; j <= 1; ++j) {
            if ((i == 0 && j == 0) || !OnBoard(kf + i, kr + j)) continue;
            const uint8_t n = FindPiecesReachingSquare(node, kf + i, kr + j, pieces);
            for (int k = 0; k < n; ++k) seen |= uint64_t(1) << (pieces[k] & FOUND_SQUARE_MASK);
        }
    uint8_t count = 0;
    for (; seen; seen &= seen - 1) ++count;
    return count;
}
