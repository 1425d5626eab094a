#include "chess/predicates/mobility/piece_mobility.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/sea_snake_lines.h"
#include "chess/predicates/pawns/board_tests_en_passant.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "chess/board/step_tables.h"

namespace {



bool CanStep(const TChessboard& b, int file, int rank, int tf, int tr) {
    return OnBoard(tf, tr) && !IsBlackPiece(b.At(tf, tr)) && !MoveExposesBlackKing(b, file, rank, tf, tr);
}

template <size_t N> bool CanStepAny(const TChessboard& b, int file, int rank, const int (&steps)[N][2]) {
    for (const auto& d : steps)
        if (CanStep(b, file, rank, file + d[0], rank + d[1])) return true;
    return false;
}

template <bool White> bool CanKnightJump(const TChessboard& b, int file, int rank) {
    const int square = SquareOf(file, rank);
    const int8_t* jumps = KnightJumps(square);
    for (int k = 0; k < KnightJumpCount(square); ++k) {
        const int t = square + jumps[k];
        const uint8_t code = b.m_aBoard[t];
        if (White ? IsWhitePiece(code) : IsBlackPiece(code)) continue;
        const bool exposes = White ? MoveExposesWhiteKing(b, file, rank, FileOf(t), RankOf(t))
                                   : MoveExposesBlackKing(b, file, rank, FileOf(t), RankOf(t));
        if (!exposes) return true;
    }
    return false;
}

// The first square of a direction holds a white king, pawn or bishop (or,
// for the queen, any white piece but a queen): White holds it when a white
// pawn can take there, or when White guards it with the black piece lifted
// and no black piece could take back.
bool WhiteHoldsFirstSquare(TChessboard& b, int square, int f, int r) {
    if (CanWhitePawnCaptureOnSquare(b, f, r)) return true;
    TLiftedPiece piece(b, square);
    uint8_t taker = 0;
    return IsSquareAttackedByWhite(b, f, r) && FindBlackCapturerWithKing(b, f, r, taker) == 0;
}

int8_t FileStepOf(uint16_t direction) {
    return int8_t(direction & 0xFF);
}
int8_t RankStepOf(uint16_t direction) {
    return int8_t(direction >> 8);
}

} // namespace

bool CanBlackKnightMove(const TChessboard& b, int file, int rank) {
    return CanKnightJump<false>(b, file, rank);
}

bool CanWhiteKnightMove(const TChessboard& b, int file, int rank) {
    return CanKnightJump<true>(b, file, rank);
}

bool CanBlackRookMove(const TChessboard& b, int file, int rank) {
    return CanStepAny(b, file, rank, kOrthogonalSteps);
}

bool CanBlackBishopMove(const TChessboard& b, int file, int rank) {
    return CanStepAny(b, file, rank, kDiagonalSteps);
}

bool CanBlackQueenMove(const TChessboard& b, int file, int rank) {
    return CanStepAny(b, file, rank, kAllSteps);
}

bool CanBlackPawnMove(const TChessboard& b, int square) {
    const uint8_t* a = b.m_aBoard;
    const int f = square & 7, r = square >> 3;
    if (r == 0) return false;
    // A capture off the king's file exposes the king as any other move that
    // leaves the pin line does; only moves along the line are excused.
    auto free = [&](int tf) { return !MoveExposesBlackKing(b, f, r, tf, r - 1); };
    // A pawn marked as blocked has no legal push, only its captures.
    if (a[square] == BP && !a[square - 8] && free(f)) return true;
    for (int side = -1; side <= 1; side += 2) {
        const int tf = f + side;
        if (unsigned(tf) < 8 && IsWhitePiece(a[square - 8 + side]) && free(tf)) return true;
    }
    if (r == 3 && b.m_pPrev) {
        const TMove& last = b.m_LastMove;
        for (int side = -1; side <= 1; side += 2) {
            const int t = square + side;
            if (unsigned(f + side) > 7 || last.to != t || last.from != t - 16 || a[t] != WP) continue;
            const TMove capture = MakeMove4(square, t - 8);
            if (free(f + side) && !EnPassantExposesBlackKing(b, capture)) return true;
        }
    }
    return false;
}

bool CanBlackPieceMove(TChessboard& b, int file, int rank) {
    const uint8_t code = b.At(file, rank);
    switch (code) {
    case BK:
        return BlackKingHasFlightSquare(b, file, rank) != 0;
    case BR:
        return CanBlackRookMove(b, file, rank);
    case BB:
        return CanBlackBishopMove(b, file, rank);
    case BQ:
        return CanBlackQueenMove(b, file, rank);
    case BN:
        return CanBlackKnightMove(b, file, rank);
    default:
        return IsBlackPawnCode(code) && CanBlackPawnMove(b, SquareOf(file, rank));
    }
}

bool AreKnightSquaresBlackOrOff(const TChessboard& b, int file, int rank, int flag) {
    const int square = SquareOf(file, rank);
    const int8_t* jumps = KnightJumps(square);
    for (int k = 0; k < KnightJumpCount(square); ++k) {
        const uint8_t code = b.m_aBoard[square + jumps[k]];
        if (!IsBlackPiece(code) || (code == BK && flag != 1)) return false;
    }
    return true;
}

uint8_t CountOpenDiagonalNeighbours(const TChessboard& b, int square) {
    const uint8_t colour = b.m_aBoard[square] & COLOUR_MASK;
    uint8_t n = 0;
    for (const auto& d : kDiagonalSteps) {
        const int f = FileOf(square) + d[0], r = RankOf(square) + d[1];
        if (OnBoard(f, r) && !(b.At(f, r) & colour)) ++n;
    }
    return n;
}

uint8_t GetCheapestWhiteCapturerCode(const TChessboard& b, int file, int rank) {
    uint8_t found[kMaxMenPerSide + 1];
    const uint8_t n = FindPiecesReachingSquare(b, file, rank, found);
    uint8_t best = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const uint8_t code = b.m_aBoard[found[i] & FOUND_SQUARE_MASK];
        if (!best || PieceValue(code) < PieceValue(best)) best = code;
    }
    return best;
}

uint8_t CountBlackRookSafeDirections(TChessboard& b, int square, uint16_t excluded) {
    const int ef = FileStepOf(excluded), er = RankStepOf(excluded);
    uint8_t n = 0;
    for (const auto& d : kOrthogonalSteps) {
        if (d[0] == ef && d[1] == er) continue;
        const int f = FileOf(square) + d[0], r = RankOf(square) + d[1];
        if (!OnBoard(f, r)) continue;
        const uint8_t code = b.At(f, r);
        if (IsBlackPiece(code)) continue;
        if (code >= WR && IsWhitePiece(code)) {
            ++n; // a white rook, queen or knight to take
            continue;
        }
        if (code && WhiteHoldsFirstSquare(b, square, f, r)) continue;
        const int nf = f + d[0], nr = r + d[1];
        if (OnBoard(nf, nr) && !IsBlackPiece(b.At(nf, nr))) ++n;
    }
    return n;
}

uint8_t CountBlackQueenSafeDirections(TChessboard& b, int square, uint16_t excluded) {
    const int ef = FileStepOf(excluded), er = RankStepOf(excluded);
    uint8_t n = 0;
    for (const auto& d : kAllSteps) {
        if ((d[0] == ef && d[1] == er) || (d[0] == -ef && d[1] == -er)) continue;
        int f = FileOf(square) + d[0], r = RankOf(square) + d[1];
        if (!OnBoard(f, r)) continue;
        const uint8_t first = b.At(f, r);
        if (IsBlackPiece(first)) continue;
        if (first == WQ) {
            ++n;
            continue;
        }
        if (first && WhiteHoldsFirstSquare(b, square, f, r)) continue;
        for (f += d[0], r += d[1]; OnBoard(f, r); f += d[0], r += d[1]) {
            const uint8_t code = b.At(f, r);
            if (IsBlackPiece(code)) break;
            if (code == WQ) {
                ++n;
                break;
            }
            // A white piece on the square is judged as an empty square is:
            // one that White does not guard the queen takes safely.
            bool counts;
            {
                TLiftedPiece queen(b, square);
                counts = !IsSquareAttackedByWhite(b, f, r);
            }
            if (!counts)
                counts = IsSquareAttackedByBlack2(b, f, r) && GetCheapestWhiteCapturerCode(b, f, r) == WQ;
            if (counts) {
                ++n;
                break;
            }
            if (code) break;
        }
    }
    return n;
}

uint8_t CountLineMovesFromSquare(const TChessboard& node, int square, bool diagonal, uint8_t ownColour) {
    return CountLineMovesFromSquare(node, board_geometry::OccupiedSquares(node.m_aBoard), square, diagonal, ownColour);
}

uint8_t CountFreeRunsFromSquare(const TChessboard& node, int square, int limit) {
    const uint8_t* a = node.m_aBoard;
    const uint8_t kind = a[square] & KIND_MASK;
    int n = 0;
    if (kind == KNIGHT) {
        const int8_t* jumps = KnightJumps(square);
        for (int k = 0, m = KnightJumpCount(square); k < m && n < limit; ++k)
            if (!IsBlackPiece(a[square + jumps[k]])) ++n;
        return uint8_t(n);
    }
    const bool diagonal = kind == BISHOP || kind == QUEEN, orthogonal = kind == ROOK || kind == QUEEN;
    // The line-table directions: 0..3 along ranks and files, 4..7 the diagonals.
    const board_geometry::TLineTables& t = board_geometry::kLineTables;
    for (int d = orthogonal ? 0 : 4, end = diagonal ? 8 : 4; d < end && n < limit; ++d) {
        const int step = t.step[d];
        if (t.length[square][d] >= 2 && !a[square + step] && !a[square + 2 * step]) ++n;
    }
    return uint8_t(n);
}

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
    // A piece behind another on the line still attacks the square once the
    // front one has taken, so batteries count; on Black's side only the
    // pieces that can take now (no pin, nothing in front) defend it.
    single = n == 1 ? 1 : 0;
    uint8_t defenders[32];
    const uint8_t listed = FindBlackAttackersOfSquare(node, file, rank, defenders);
    int d = 0, only = -1;
    for (int i = 0; i < listed; ++i)
        if (defenders[i] < 64) {
            ++d;
            only = defenders[i];
        }
    if (d == 0) {
        if (guards.Count() < 23) guards.Add(uint8_t(attacker));
        return false;
    }
    if (d == 1) return only != SquareOf(fromFile, fromRank);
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

uint8_t IsBlackMovePossible(TChessboard& node, int from, int to, int) {
    if (from < 0 || from > 63 || to < 0 || to > 63 || !IsBlackPiece(node.m_aBoard[from])) return 0;
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, from, moves);
    uint8_t kept = 0;
    for (uint8_t i = 0; i < n; ++i)
        if (moves[i].to == to) moves[kept++] = moves[i];
    return kept && FilterLegalBlackMoves(node, moves, kept) != 0 ? 1 : 0;
}
