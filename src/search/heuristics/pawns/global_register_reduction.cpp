#include "search/heuristics/pawns/global_register_reduction.h"

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/line_pin_tests.h"
#include "chess/predicates/mobility/black_step_tests.h"
#include "chess/predicates/mobility/blocked.h"
#include "globalreg/store/global_register.h"
#include "globalreg/store/register_list.h"
#include "globalreg/store/register_lookup.h"
#include "search/heuristics/mobility/safe_moves.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

// The first piece beyond `square`, seen from `from` along their line.
uint8_t FirstPieceBehind(const TChessboard& node, int from, int square) {
    const int df = Sign(FileOf(square) - FileOf(from)), dr = Sign(RankOf(square) - RankOf(from));
    const int s = board_geometry::FirstPieceOnRay(node.m_aBoard, square, df, dr);
    return s < 0 ? uint8_t(EMPTY) : node.m_aBoard[s];
}

// The pawn on `p` can matter: near the black king, on its lines with a white
// line piece behind, or screening the white king from a black line piece.
bool PawnMatters(const TChessboard& node, int p) {
    const int k = node.BlackKingSquare(), w = node.WhiteKingSquare();
    const int f = FileOf(p), r = RankOf(p);
    if (KingDistance(p, k) <= 2) return true;
    if (f == FileOf(k)) return true;
    if (r == RankOf(k) && f != 0 && f != 7) return true;
    if (r == RankOf(k) && (FirstPieceBehind(node, k, p) & 0x48) == 0x48 && IsWhitePiece(FirstPieceBehind(node, k, p)))
        return true;
    if (board_geometry::OnSameDiagonal(p, k) && IsWhitePiece(FirstPieceBehind(node, k, p)) &&
        (FirstPieceBehind(node, k, p) & 0x44) == 0x44)
        return true;
    if (board_geometry::OnSameRankOrFile(p, w)) {
        const uint8_t behind = FirstPieceBehind(node, w, p);
        if ((behind & 0x88) == 0x88) return true;
    } else if (board_geometry::OnSameDiagonal(p, w)) {
        const uint8_t behind = FirstPieceBehind(node, w, p);
        if ((behind & 0x84) == 0x84) return true;
    }
    return false;
}

bool RefuseRegister(TChessboard& node) {
    node.m_nFlags112 &= uint16_t(~F112_GLOBAL_REGISTER);
    return false;
}

// Black has no legal move (the pass of one-colour play counts as one).
bool IsBlackWithoutMove(TChessboard& child) {
    TMove moves[256];
    int n = 0;
    for (int s = 0; s < 64 && n < 220; ++s)
        if (IsBlackPiece(child.m_aBoard[s])) n += GenerateBlackPieceMoves(child, s, moves + n);
    if (child.m_nColorPlay & 3) {
        const uint8_t king = uint8_t(child.BlackKingSquare());
        moves[n++] = MakeMove4(king, king);
    }
    return n == 0 || FilterLegalBlackMoves(child, moves, uint8_t(n)) == 0;
}

} // namespace

bool ReduceToGlobalRegisterPosition(TChessboard& node) {
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_WP] || n[CNT_WQ] + n[CNT_WR] + n[CNT_WB] == 0 || !n[CNT_BP]) return false;

    bool removed[64] = {};
    bool anyRemoved = false, mobileRemoved = false;
    for (int p = 0; p < 64; ++p) {
        if (!IsBlackPawnCode(node.m_aBoard[p]) || PawnMatters(node, p)) continue;
        if (p >= 8 && node.m_aBoard[p - 8] == EMPTY && !removed[p - 8]) mobileRemoved = true;
        node.m_aBoard[p] = EMPTY;
        if (node.m_aPieceCounts[CNT_BP]) --node.m_aPieceCounts[CNT_BP];
        removed[p] = anyRemoved = true;
    }
    if (!anyRemoved) return false;

    int pieces = 0;
    for (int i = 0; i < 10; ++i) pieces += node.m_aPieceCounts[i];
    if (pieces == 0) return RefuseRegister(node);
    if (pieces > 5 && !PassesSingleQueenGate(node)) return RefuseRegister(node);

    TGlobalRegister* reg = GetGlobalRegisterForPosition(node);
    if (!reg) return RefuseRegister(node);
    node.m_nFlags112 |= F112_GLOBAL_REGISTER;
    if (!HasNoCastlingOrEnPassant(node)) {
        GlobalRegisterList().TouchPosType(reg);
        return false;
    }
    const uint16_t value = reg->IsMateByIndex(node);
    GlobalRegisterList().TouchPosType(reg);
    if (value == kRegisterUnknown || (value != 0 && value <= node.m_nPlies + 2)) return false;
    return !(mobileRemoved && CanWhiteStalemateInOne(node));
}

bool CanWhiteStalemateInOne(TChessboard& node) {
    if (!node.WhiteToMove() || node.m_nPlies == 0) return false;
    uint8_t listed[16];
    int nListed = 0;
    for (int s = 0; s < 64 && nListed < 16; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code) || code == BK) continue;
        if (IsPinnedAgainstBlackKing(node, FileOf(s), RankOf(s)) || IsBlackPieceBlocked(node, FileOf(s), RankOf(s)))
            continue;
        listed[nListed++] = uint8_t(s);
    }
    const uint8_t* n = node.m_aPieceCounts;
    const int officers = n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN];
    TMove moves[256];
    int count = 0;
    if (officers == 0 || nListed == 0) {
        count = GenerateAllWhiteMoves(node, moves);
    } else {
        if (officers == 1) {
            count = GenerateWhitePawnMovesToSquare(node, moves, listed[0]);
        } else {
            for (int s = 0; s < 64 && count < 200; ++s)
                if (IsWhitePiece(node.m_aBoard[s])) count += GenerateCapturesOfPiece(node, s, moves + count);
        }
        // Every listed piece's pin moves go to the same place in the buffer,
        // so only the last such piece's are tried.
        int pins = 0;
        const int k = node.BlackKingSquare();
        for (int i = 0; i < nListed; ++i) {
            const int s = listed[i];
            const uint8_t code = node.m_aBoard[s];
            const bool straight = board_geometry::OnSameRankOrFile(s, k);
            const bool diagonal = board_geometry::OnSameDiagonal(s, k);
            if ((straight && (code & 0x88) != 0x88 && n[CNT_WR] + n[CNT_WQ]) ||
                (diagonal && (code & 0x84) != 0x84 && n[CNT_WB] + n[CNT_WQ]))
                pins = node.m_bSlotsComplete
                           ? FindWhiteMovesPinningBlackPiece(node, moves + count, FileOf(s), RankOf(s))
                           : FindWhiteMovesPinningBlackPieceByScan(node, moves + count, FileOf(s), RankOf(s));
        }
        count += pins;
    }
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move) || child.m_chBlackCheck != -1) continue;
        if (IsBlackWithoutMove(child)) return true;
    }
    return false;
}
