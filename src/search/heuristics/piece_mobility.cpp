#include "search/heuristics/piece_mobility.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/queries/piece_mobility.h"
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

namespace {

// One body for both colours: the pawn's direction, the pin test against the
// mover's own king and the opponent's attack test are all that differ.
template <bool White>
bool PieceHasMoveExceptDirection(TChessboard& node, int file, int rank, int fileStep, int rankStep) {
    if (!OnBoard(file, rank)) return false;
    const int square = SquareOf(file, rank);
    const uint8_t code = node.m_aBoard[square];
    if (White ? !IsWhitePiece(code) : !IsBlackPiece(code)) return false;
    auto excluded = [&](int i, int j) {
        return (i == fileStep && j == rankStep) || (i == -fileStep && j == -rankStep);
    };
    auto own = [](uint8_t c) { return White ? IsWhitePiece(c) : IsBlackPiece(c); };
    auto exposes = [&](int tf, int tr) {
        return White ? MoveExposesWhiteKing(node, file, rank, tf, tr) : MoveExposesBlackKing(node, file, rank, tf, tr);
    };

    switch (code & KIND_MASK) {
    case KING:
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) {
                if ((i == 0 && j == 0) || excluded(i, j)) continue;
                const int f = file + i, r = rank + j;
                if (!OnBoard(f, r) || own(node.At(f, r))) continue;
                // The king's own body must not shield the square it steps to.
                TLiftedPiece lifted(node, square);
                if (!(White ? IsSquareAttackedByBlack(node, f, r) : IsSquareAttackedByWhite(node, f, r))) return true;
            }
        return false;
    case PAWN: {
        const int forward = White ? 1 : -1;
        const int r = rank + forward;
        if (r < 0 || r > 7) return false;
        if (fileStep != 0 && node.At(file, r) == EMPTY && !exposes(file, r)) return true;
        for (int side = -1; side <= 1; side += 2) {
            const int f = file + side;
            if (f < 0 || f > 7 || excluded(side, forward)) continue;
            const uint8_t target = node.At(f, r);
            if ((White ? IsBlackPiece(target) : IsWhitePiece(target)) && !exposes(f, r)) return true;
        }
        return false;
    }
    case KNIGHT:
        return White ? CanWhiteKnightMove(node, file, rank) : CanBlackKnightMove(node, file, rank);
    case BISHOP:
    case ROOK:
    case QUEEN: {
        const bool diagonal = (code & BISHOP) != 0, straight = (code & ROOK) != 0;
        for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) {
                if (i == 0 && j == 0) continue;
                if ((i != 0 && j != 0) ? !diagonal : !straight) continue;
                if (excluded(i, j)) continue;
                const int f = file + i, r = rank + j;
                if (OnBoard(f, r) && !own(node.At(f, r)) && !exposes(f, r)) return true;
            }
        return false;
    }
    default:
        return false;
    }
}

} // namespace

bool WhitePieceHasMoveExceptDirection(TChessboard& node, int file, int rank, int fileStep, int rankStep) {
    return PieceHasMoveExceptDirection<true>(node, file, rank, fileStep, rankStep);
}

bool BlackPieceHasMoveExceptDirection(TChessboard& node, int file, int rank, int fileStep, int rankStep) {
    return PieceHasMoveExceptDirection<false>(node, file, rank, fileStep, rankStep);
}
