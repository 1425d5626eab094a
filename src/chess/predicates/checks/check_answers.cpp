#include "chess/predicates/checks/check_answers.h"

#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/predicates/checks/interposer.h"
#include "chess/predicates/kings/king_area.h"

namespace {
using board_geometry::Sign;
constexpr int8_t kDoubleCheck = 64;

// Walks from the white king towards the checker (exclusive) and asks for an
// interposer on each square.
bool InterposesBetween(const TChessboard& node, int checker) {
    const int wf = node.m_chWhiteKingFile, wr = node.m_chWhiteKingRank;
    const int sf = Sign(FileOf(checker) - wf), sr = Sign(RankOf(checker) - wr);
    for (int f = wf + sf, r = wr + sr; OnBoard(f, r) && r * 8 + f != checker; f += sf, r += sr) {
        uint8_t found[2];
        if (FindWhiteInterposer(node, f, r, found)) return true;
    }
    return false;
}

// The white pawn on (pf, pr) taking en passant is pinned: the pin rule
// without its direction test, and never when the king stands on the pawns' rank.
bool IsEnPassantPawnPinned(const TChessboard& node, int pf, int pr) {
    const int wf = node.m_chWhiteKingFile, wr = node.m_chWhiteKingRank;
    if (wr == pr) return false;
    const int df = pf - wf, dr = pr - wr;
    if (df != 0 && dr != 0 && std::abs(df) != std::abs(dr)) return false;
    if (line_detail::OnEdge(pf, pr)) {
        if (!line_detail::OnEdge(wf, wr)) return false;
        if (!((pf == 0 || pf == 7) && pf == wf) && !((pr == 0 || pr == 7) && pr == wr)) return false;
    }
    return IsDiscoveredCheckLineToWhiteKing(node, pf, pr);
}
} // namespace

bool CanWhiteParryCheck(TChessboard& node) {
    const int check = node.m_chWhiteCheck;
    if (check < 0) return true; // no check to answer
    if (WhiteKingHasEscapeSquare(node)) return true;
    if (check == kDoubleCheck) return false;
    const int cf = FileOf(check), cr = RankOf(check);
    TSquarePair attackers[32];
    uint64_t n = 0;
    ListWhiteAttackersOfSquare(node, cf, cr, attackers, &n);
    for (uint64_t i = 0; i < n && i < 32; ++i)
        if (IsWhiteMoveFreeOfPin(node, attackers[i].file, attackers[i].rank, cf, cr)) return true;
    const int df = std::abs(cf - node.m_chWhiteKingFile), dr = std::abs(cr - node.m_chWhiteKingRank);
    const bool diagonal = df == dr, straight = (df == 0 || dr == 0) && df + dr >= 2;
    if ((diagonal || straight) && InterposesBetween(node, check)) return true;
    // A pawn that has just stepped two squares and checks can be taken en passant.
    if (cr == 4 && node.m_aBoard[check] == BP && node.m_LastMove.to == check &&
        node.m_LastMove.from == SquareOf(cf, 6)) {
        for (int pf : {cf - 1, cf + 1})
            if (pf >= 0 && pf < 8 && node.m_aBoard[SquareOf(pf, 4)] == WP &&
                !IsEnPassantPawnPinned(node, pf, 4))
                return true;
    }
    return false;
}

bool CanWhiteInterposeOnCheckLine(const TChessboard& node) {
    const int check = node.m_chWhiteCheck;
    if (check < 0 || check == kDoubleCheck) return false;
    if (KingDistance(check, node.WhiteKingSquare()) <= 1) return false;
    if (!IsLinePiece(node.m_aBoard[check])) return false;
    return InterposesBetween(node, check);
}

uint8_t FindSkeweredWhitePiece(const TChessboard& node) {
    const int x = node.m_chWhiteCheck == kDoubleCheck ? node.m_LastMove.to : node.m_chWhiteCheck;
    if (x < 0 || x >= 64) return NO_SQUARE;
    const uint8_t p = node.m_aBoard[x];
    if (!IsLinePiece(p)) return NO_SQUARE;
    const int wf = node.m_chWhiteKingFile, wr = node.m_chWhiteKingRank;
    const int sf = Sign(wf - FileOf(x)), sr = Sign(wr - RankOf(x));
    int f = wf + sf, r = wr + sr;
    while (OnBoard(f, r) && !node.m_aBoard[r * 8 + f])
        f += sf, r += sr;
    if (!OnBoard(f, r)) return NO_SQUARE;
    const int q = r * 8 + f;
    const uint8_t code = node.m_aBoard[q];
    if ((code & 0x5C) <= 0x40 || !IsWhitePiece(code)) return NO_SQUARE;
    const int vq = PieceValue(code), vp = PieceValue(p);
    if (vq > vp) return uint8_t(q);
    if (vq == vp) {
        const uint8_t* c = node.m_aPieceCounts;
        const int kind = code & KIND_MASK;
        bool last = false;
        if (kind == KNIGHT || kind == BISHOP)
            last = c[CNT_WR] + c[CNT_WQ] == 0 && c[CNT_WN] + c[CNT_WB] == 1;
        else if (kind == ROOK)
            last = c[CNT_WQ] == 0 && c[CNT_WR] == 1;
        else if (kind == QUEEN)
            last = c[CNT_WQ] == 1;
        if (last) return uint8_t(q);
    }
    return IsAttackedByWhite(node, f, r) ? NO_SQUARE : uint8_t(q);
}
