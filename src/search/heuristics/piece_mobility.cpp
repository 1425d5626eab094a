#include "search/heuristics/piece_mobility.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/predicates/sea_snake_lines.h"
#include "chess/queries/square_finders.h"

bool IsSquareSafeForBlackPiece(TChessboard& node, int file, int rank, int fromFile, int fromRank,
                               uint8_t& single, SquareList23& guards) {
    uint8_t attackers[32];
    const uint8_t n = ListWhiteAttackersOfSquare2(node, file, rank, attackers);
    if (n == 0) return true;
    const uint8_t picked = PickLeastValuableAttacker(node, n, attackers, SquareOf(fromFile, fromRank));
    if (picked == NO_SQUARE) return true;
    const int attacker = picked & FOUND_SQUARE_MASK;
    if (node.m_aBoard[attacker] == WP) {
        if (guards.Count() < 23) guards.Add(uint8_t(attacker));
        single = 0;
        return false;
    }
    int direct = 0;
    for (int i = 0; i < n; ++i)
        if (!(attackers[i] & FOUND_XRAY)) ++direct;
    single = direct == 1 ? 1 : 0;
    uint8_t defenders[32];
    const uint8_t d = FindBlackAttackersOfSquare(node, file, rank, defenders);
    if (d == 0) {
        if (guards.Count() < 23) guards.Add(uint8_t(attacker));
        return false;
    }
    if (d == 1) return (defenders[0] & FOUND_SQUARE_MASK) != SquareOf(fromFile, fromRank);
    return true;
}

bool CanBlackPieceGoOnAlongLines(TChessboard& node, int file, int rank, int originFile, int originRank,
                                 int anyPiece, SquareList23& guards) {
    const SquareList23 saved = guards;
    const int origin = SquareOf(originFile, originRank);
    static constexpr int kDirections[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& d : kDirections) {
        for (int f = file + d[0], r = rank + d[1]; OnBoard(f, r); f += d[0], r += d[1]) {
            const int s = SquareOf(f, r);
            const uint8_t code = node.m_aBoard[s];
            if (IsBlackPiece(code)) break;
            if (code == EMPTY && KingDistance(s, origin) < 2) continue;
            if (IsWhitePiece(code) && (anyPiece ? code > 67 : (code & 0x48) == 0x48)) {
                guards = saved;
                return true;
            }
            uint8_t single = 0;
            if (IsSquareSafeForBlackPiece(node, f, r, originFile, originRank, single, guards)) {
                guards = saved;
                return true;
            }
            if (IsWhitePiece(code)) break;
        }
    }
    return false;
}

bool IsWhitePieceHemmedIn(TChessboard& node, int square) {
    const uint8_t code = node.m_aBoard[square];
    const int file = FileOf(square), rank = RankOf(square);
    if (code == WN) {
        const int8_t* jumps = KnightJumps(square);
        for (int k = 0; k < KnightJumpCount(square); ++k)
            if (!IsWhitePiece(node.m_aBoard[square + jumps[k]])) return false;
        return true;
    }
    if (code == WR || code == WQ) {
        static constexpr int kStraight[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto& d : kStraight)
            if (OnBoard(file + d[0], rank + d[1]) && !IsWhitePiece(node.At(file + d[0], rank + d[1]))) return false;
    }
    if (code == WB || code == WQ) {
        static constexpr int kDiagonal[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
        for (const auto& d : kDiagonal) {
            const int f = file + d[0], r = rank + d[1];
            if (!OnBoard(f, r) || IsWhitePiece(node.At(f, r))) continue;
            const int s = SquareOf(f, r);
            const bool edge = f == 0 || f == 7 || r == 0 || r == 7;
            if (edge && KingDistance(s, node.BlackKingSquare()) == 1) {
                TLiftedPiece lifted(node, square);
                if (!IsSquareAttackedByWhite(node, f, r)) continue;
            }
            return false;
        }
    }
    return true;
}
