#include "search/analysers/kings/rook_lines.h"

#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "search/probes/analyser_board_tests.h"

namespace {

bool IsRookOrQueen(uint8_t code) {
    const uint8_t kind = code & KIND_MASK;
    return kind == ROOK || kind == QUEEN;
}

// The black piece on the square stands on a line with its king and screens
// it from a white line piece.
bool IsPinnedBlackPiece(const TChessboard& node, int f, int r) {
    const int df = f - node.m_chBlackKingFile, dr = r - node.m_chBlackKingRank;
    if ((df || dr) && (df == 0 || dr == 0 || std::abs(df) == std::abs(dr)))
        return IsDiscoveredCheckLine(node, f, r);
    return false;
}

// A black rook or queen on the line is harmless when Black is in check or
// the piece is pinned; otherwise White must attack it without the rook.
bool HeavyBlackPieceAccepted(TChessboard& node, int f, int r, int rookSquare) {
    if (node.m_chBlackCheck != -1 || IsPinnedBlackPiece(node, f, r)) return true;
    return IsAttackedByWhiteWithout(node, f, r, rookSquare) != 0;
}

// From the partner's square, walking along its file (alongFile) or rank
// towards the black king reaches a square within one line of the king,
// before or on the first occupied square.
bool WalkReachesKing(const TChessboard& node, int pf, int pr, bool alongFile) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    if (alongFile) {
        if (std::abs(pf - kf) > 1) return false;
        const int step = (kr > pr) - (kr < pr);
        if (!step) return true;
        for (int r = pr + step; r >= 0 && r < 8; r += step) {
            if (std::abs(r - kr) <= 1) return true;
            if (node.At(pf, r)) return false;
        }
        return false;
    }
    if (std::abs(pr - kr) > 1) return false;
    const int step = (kf > pf) - (kf < pf);
    if (!step) return true;
    for (int f = pf + step; f >= 0 && f < 8; f += step) {
        if (std::abs(f - kf) <= 1) return true;
        if (node.At(f, pr)) return false;
    }
    return false;
}

bool PartnerNearKing(const TChessboard& node, int partner) {
    if (KingDistance(partner, node.BlackKingSquare()) <= 1) return true;
    return WalkReachesKing(node, FileOf(partner), RankOf(partner), true) ||
           WalkReachesKing(node, FileOf(partner), RankOf(partner), false);
}

// The partner's bits once the line from the rook to it is open.
uint8_t PartnerBits(TChessboard& node, int rook, int partner, uint8_t attackedBit, uint8_t nearBit) {
    if (!IsRookBatteryLine(node, FileOf(rook), RankOf(rook), FileOf(partner), RankOf(partner))) return 0;
    uint8_t bits = 0;
    if (IsSquareAttackedByBlack(node, FileOf(partner), RankOf(partner))) bits |= attackedBit;
    if (PartnerNearKing(node, partner)) bits |= nearBit;
    return bits;
}

uint8_t RateRank(TChessboard& node, int file, int rank) {
    const int rook = rank * 8 + file;
    int partner = -1;
    bool blackMet = false;
    for (int f = 1; f <= 6; ++f) {
        if (f == file) continue;
        const int s = rank * 8 + f;
        const uint8_t code = node.m_aBoard[s];
        if (!code) continue;
        if (IsWhitePiece(code)) {
            if (!IsRookOrQueen(code)) return 0;
            if (partner < 0) partner = s;
            continue;
        }
        if (blackMet) return 0;
        blackMet = true;
        if (IsRookOrQueen(code)) {
            if (!HeavyBlackPieceAccepted(node, f, rank, rook)) return 0;
            continue;
        }
        if (IsSquareAttackedByBlack2(node, f, rank)) return 0;
        if (KingDistance(s, node.BlackKingSquare()) == 1 && !IsAttackedByWhiteWithout(node, f, rank, rook))
            return 0;
    }
    // A rook on the h-file (or, below, on the eighth rank) is not its own
    // partner: the corner square then counts only when another piece is there.
    if (partner < 0) {
        const int a = rank * 8, h = rank * 8 + 7;
        if (file != 0 && node.m_aBoard[a] && IsWhitePiece(node.m_aBoard[a]) && IsRookOrQueen(node.m_aBoard[a]))
            partner = a;
        else if (file != 7 && IsWhitePiece(node.m_aBoard[h]) && IsRookOrQueen(node.m_aBoard[h]))
            partner = h;
    }
    if (partner < 0) return ROOK_RANK_CONTROLLED;
    return ROOK_RANK_CONTROLLED | ROOK_RANK_DOUBLED |
           PartnerBits(node, rook, partner, ROOK_RANK_PARTNER_ATTACKED, ROOK_RANK_PARTNER_NEAR_KING);
}

uint8_t RateFile(TChessboard& node, int file, int rank) {
    const int rook = rank * 8 + file;
    int partner = -1;
    bool onceDefended = false;
    for (int r = 1; r <= 6; ++r) {
        if (r == rank) continue;
        const int s = r * 8 + file;
        const uint8_t code = node.m_aBoard[s];
        if (!code) continue;
        if (IsWhitePiece(code)) {
            if (!IsRookOrQueen(code)) return 0;
            if (partner < 0) partner = s;
            continue;
        }
        if (onceDefended) return 0;
        if (IsRookOrQueen(code) && !HeavyBlackPieceAccepted(node, file, r, rook)) return 0;
        uint8_t defenders[32];
        const uint8_t n = ListBlackAttackersOfSquare2(node, file, r, defenders);
        if (n >= 2) return 0;
        if (n == 1) onceDefended = true;
    }
    if (partner < 0) {
        const int first = file, last = 56 + file;
        if (rank != 0 && IsWhitePiece(node.m_aBoard[first]) && IsRookOrQueen(node.m_aBoard[first]))
            partner = first;
        else if (rank != 7 && IsWhitePiece(node.m_aBoard[last]) && IsRookOrQueen(node.m_aBoard[last]))
            partner = last;
    }
    if (partner < 0) return onceDefended ? 0 : ROOK_FILE_CONTROLLED;
    return ROOK_FILE_CONTROLLED | ROOK_FILE_DOUBLED |
           PartnerBits(node, rook, partner, ROOK_FILE_PARTNER_ATTACKED, ROOK_FILE_PARTNER_NEAR_KING);
}

} // namespace

uint8_t RateRookLines(TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank)) return 0;
    return RateRank(node, file, rank) | RateFile(node, file, rank);
}
