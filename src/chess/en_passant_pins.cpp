#include "chess/en_passant_pins.h"

#include "chess/attacks.h"
#include "chess/lines.h"
#include "problems/problem.h"

namespace {

template <bool White> uint8_t EnPassantLines(TChessboard& b, const TMove& move) {
    using board_geometry::Abs;
    using board_geometry::Sign;
    constexpr uint8_t kOrth = White ? 0x88 : 0x48; // the enemy's line pieces
    constexpr uint8_t kDiag = White ? 0x84 : 0x44;
    uint8_t* a = b.m_aBoard;
    int kf = White ? b.m_chWhiteKingFile : b.m_chBlackKingFile;
    int kr = White ? b.m_chWhiteKingRank : b.m_chBlackKingRank;
    int cf = move.to & 7, cr = move.from >> 3; // the captured pawn
    auto firstBeyond = [&](int f, int r, int df, int dr, uint8_t mask) -> uint8_t {
        for (f += df, r += dr; unsigned(f) < 8 && unsigned(r) < 8; f += df, r += dr) {
            uint8_t c = a[r * 8 + f];
            if (c) return (c & mask) == mask ? 1 : 0;
        }
        return 0;
    };
    if (cf != kf && Abs(cf - kf) == Abs(cr - kr)) {
        int df = Sign(kf - cf), dr = Sign(kr - cr);
        for (int f = cf + df, r = cr + dr; f != kf; f += df, r += dr)
            if (a[r * 8 + f]) return 0;
        return firstBeyond(cf, cr, -df, -dr, kDiag);
    }
    if (kr != cr) return 0;
    uint8_t pawn = a[move.from];
    a[move.from] = 0;
    int df = Sign(kf - cf);
    uint8_t answer = 1;
    for (int f = cf + df; f != kf; f += df)
        if (a[cr * 8 + f]) answer = 0;
    if (answer) answer = firstBeyond(cf, cr, -df, 0, kOrth);
    a[move.from] = pawn;
    return answer;
}

} // namespace

uint8_t EnPassantExposesBlackKing(TChessboard& b, const TMove& move) { return EnPassantLines<false>(b, move); }
uint8_t EnPassantExposesWhiteKing(TChessboard& b, const TMove& move) { return EnPassantLines<true>(b, move); }

uint8_t TestBlackMovePin(TChessboard& b, const TMove& move) {
    if (MoveExposesBlackKing(b, move.from & 7, move.from >> 3, move.to & 7, move.to >> 3)) return 1;
    return EnPassantLines<false>(b, move);
}

uint8_t TestWhiteMovePin(TChessboard& b, const TMove& move) {
    if (MoveExposesWhiteKing(b, move.from & 7, move.from >> 3, move.to & 7, move.to >> 3)) return 1;
    return EnPassantLines<true>(b, move);
}

uint8_t CameFromBlackPawn(const TChessboard& node, int square) {
    // The blocked mark does not make a pawn something else.
    auto isBlackPawn = [](uint8_t code) { return (code & ~BLOCKED_PAWN_MARK) == BP; };
    if (node.m_nPlies == node.m_nRootPlies) {
        if (!node.m_pPrev || !node.m_pProblem || !node.m_pProblem->m_bFromPlayedPosition) return 0;
    }
    int s = square;
    if (node.m_LastMove.to == s) {
        if (node.m_pPrev && isBlackPawn(node.m_pPrev->m_aBoard[node.m_LastMove.from])) return 1;
        s = node.m_LastMove.from;
    }
    for (const TChessboard* p = node.m_pPrev; p && p->m_pPrev; p = p->m_pPrev->m_pPrev) {
        const TChessboard* q = p->m_pPrev;
        if (q->m_LastMove.to != s) continue;
        s = q->m_LastMove.from;
        if (q->m_pPrev && isBlackPawn(q->m_pPrev->m_aBoard[s])) return 1;
    }
    return 0;
}
