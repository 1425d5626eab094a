#include "search/defence/king_zone_tests.h"

#include <algorithm>
#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/predicates/checks/white_guard.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_walks.h"
#include "chess/queries/covering_finders.h"
#include "search/analysers/candidate/safe_white_move.h"

namespace {
constexpr int kKingStepsRound[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}};
} // namespace

uint8_t CountWhiteKingFlights(TChessboard& node) {
    const int wf = node.m_chWhiteKingFile, wr = node.m_chWhiteKingRank;
    TLiftedPiece king(node, node.WhiteKingSquare());
    uint8_t count = 0;
    for (const auto& s : kKingStepsRound) {
        const int f = wf + s[0], r = wr + s[1];
        if (OnBoard(f, r) && !IsWhitePiece(node.m_aBoard[r * 8 + f]) && !IsSquareAttackedByBlack(node, f, r))
            ++count;
    }
    return count;
}

bool CanBlackKingWalkToOpenSquare(TChessboard& node, int steps, int file, int rank) {
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = file + df, r = rank + dr;
            if ((!df && !dr) || !OnBoard(f, r) || IsAttackedByWhite(node, f, r)) continue;
            if (steps <= 1 ? CountBlackKingSafeNeighbours(node, f, r) > 3
                           : CanBlackKingWalkToOpenSquare(node, steps - 1, f, r))
                return true;
        }
    return false;
}

namespace {
// The walk to the centre from the black king's own square (lifted), capped at 6.
uint8_t BlackKingSteps(TChessboard& node, bool captures) {
    int8_t attacked[64], distance[64];
    std::memset(attacked, -1, sizeof attacked);
    std::memset(distance, -1, sizeof distance);
    const int square = node.BlackKingSquare();
    TLiftedPiece king(node, square);
    const uint8_t steps = captures ? KingWalkToCentre(node, square, attacked, distance, 0)
                                   : KingWalkToCentreEmpty(node, square, attacked, distance, 0);
    return uint8_t(std::min<int>(steps, 6));
}
} // namespace

uint8_t CountBlackKingStepsToCentre(TChessboard& node) {
    return BlackKingSteps(node, true);
}

uint8_t CountBlackKingStepsToFreedom(TChessboard& node) {
    return BlackKingSteps(node, false);
}

bool HasBlackPawnLostDefence(const TChessboard& node) {
    if (!node.m_pPrev) return false;
    const int bf = node.m_chBlackKingFile, br = node.m_chBlackKingRank;
    for (int f = std::max(bf - 3, 0); f <= std::min(bf + 3, 7); ++f)
        for (int r = std::max(br - 3, 0); r <= std::min(br + 3, 7); ++r)
            // Any black pawn, one marked as blocked included: White can take it all the same.
            if (IsBlackPawnCode(node.m_aBoard[r * 8 + f]) && !IsSquareAttackedByBlack(node, f, r) &&
                IsSquareAttackedByBlack(*node.m_pPrev, f, r))
                return true;
    return false;
}

uint16_t CountUndefendedWhitePiecesNextToBlackKing(const TChessboard& node) {
    uint8_t pieces[8];
    int n = 0;
    for (const auto& s : kKingStepsRound) {
        const int f = node.m_chBlackKingFile + s[0], r = node.m_chBlackKingRank + s[1];
        if (OnBoard(f, r) && (node.m_aBoard[r * 8 + f] & 0x5C) >= 0x44) pieces[n++] = uint8_t(r * 8 + f);
    }
    if (n < 2) return uint16_t(n);
    uint8_t defenders[8][32], defenderCount[8];
    bool undefended[8] = {};
    int size = 0;
    uint64_t undefendedSquares = 0;
    for (int i = 0; i < n; ++i) {
        defenderCount[i] =
            ListWhiteCapturersOfSquare(node, FileOf(pieces[i]), RankOf(pieces[i]), defenders[i]);
        if (!defenderCount[i]) {
            undefended[i] = true;
            undefendedSquares |= uint64_t(1) << pieces[i];
            ++size;
        }
    }
    for (bool added = size > 0 && size < n; added;) {
        added = false;
        for (int i = 0; i < n; ++i) {
            if (undefended[i] || defenderCount[i] != 1) continue;
            if (undefendedSquares >> (defenders[i][0] & 0x3F) & 1) {
                undefended[i] = added = true;
                undefendedSquares |= uint64_t(1) << pieces[i];
                ++size;
            }
        }
    }
    return uint16_t(size * 256 + n);
}

namespace {

// A white pawn beside the king that can still step along its pin line: it is
// not held by the pin, so it is passed over.
bool PawnCanStepAlongPin(const TChessboard& node, int q) {
    const int kf = node.m_chWhiteKingFile, king = node.WhiteKingSquare();
    const int f = FileOf(q), r = RankOf(q);
    if (f == kf) return r < 7 && node.m_aBoard[q + 8] == EMPTY;
    auto blackAt = [&](int df) { return OnBoard(f + df, r + 1) && IsBlackPiece(node.m_aBoard[q + 8 + df]); };
    if (kf > 0 && q == king + 7) return kf == 1 || blackAt(-1);
    if (kf < 7 && q == king + 9) return kf == 6 || blackAt(1);
    return false;
}

// Among the direct attackers (entries below 64) a black queen, a bishop-type
// piece while the man is a rank or diagonal neighbour of the king (odd
// difference), or a rook-type piece while it is a file neighbour (even).
bool HasDirectCheckingAttacker(const uint8_t* attackers, int count, const TChessboard& node, int q) {
    const bool odd = ((q - node.WhiteKingSquare()) & 1) != 0;
    for (int i = 0; i < count; ++i) {
        if (attackers[i] >= 64) continue;
        const uint8_t code = node.m_aBoard[attackers[i]];
        if (code == BQ || (odd ? (code & BISHOP) : (code & ROOK))) return true;
    }
    return false;
}

template <bool ForCheck> uint8_t PiecesNextToWhiteKing(TChessboard& node) {
    const int s = node.m_LastMove.to;
    if (s >= 64) return 0;
    const int sf = FileOf(s), sr = RankOf(s);
    const int king = node.WhiteKingSquare(), wf = node.m_chWhiteKingFile, wr = node.m_chWhiteKingRank;
    uint8_t men[8];
    int n = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = wf + df, r = wr + dr;
            if ((df || dr) && OnBoard(f, r) && IsWhitePiece(node.m_aBoard[r * 8 + f]))
                men[n++] = uint8_t(r * 8 + f);
        }
    uint8_t best = 0;
    for (int i = 0; i < n; ++i) {
        const int q = men[i], qf = FileOf(q), qr = RankOf(q);
        const uint8_t code = node.m_aBoard[q];
        if (code == WP && PawnCanStepAlongPin(node, q)) continue;
        uint8_t taker;
        if (!IsPinnedAgainstWhiteKing(node, qf, qr) || !PieceAttacksSquare(node, s, q) ||
            CanWhiteCaptureOnSquare(node, qf, qr, taker))
            continue;
        uint8_t attackers[32];
        const int count = ListBlackAttackersOfSquare2(node, qf, qr, attackers);
        if (count < 2 || CanWhiteCaptureOnSquare(node, sf, sr, taker)) continue;
        if (KingDistance(s, king) <= 1) {
            uint8_t cover;
            if (!FindBlackPieceCoveringSquare(node, sf, sr, cover)) continue;
        }
        if constexpr (ForCheck) {
            if (!HasDirectCheckingAttacker(attackers, count, node, q)) continue;
        }
        int last = -1;
        for (int j = count - 1; j >= 0 && last < 0; --j)
            if ((attackers[j] & 0x3F) != s) last = attackers[j] & 0x3F;
        if (last < 0) continue;
        if (count <= 2 && IsAttackedByWhite(node, FileOf(last), RankOf(last))) continue;
        if (CanWhiteGuardSquareInOneMove(node, qf, qr) || TestWhiteKingMoveLines(node, 255, 0)) continue;
        best = std::max(best, PieceValue(code));
    }
    return best;
}

} // namespace

uint8_t TestWhitePiecesNextToWhiteKing(TChessboard& node) {
    return PiecesNextToWhiteKing<false>(node);
}

uint8_t TestWhitePiecesNextToWhiteKingForCheck(TChessboard& node) {
    return PiecesNextToWhiteKing<true>(node);
}
