#include "chess/predicates/mobility/black_piece_immobility.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"

namespace {

constexpr int kStraight[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
constexpr int kImmobilityDiagonals[4][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
constexpr int kImmobilityAll[8][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

enum class Kind { Bishop, Rook, Queen };

// A neighbour that stops the piece: a black man (the king only with kingBlocks).
bool NeighbourBlocks(const TChessboard& node, int square, bool kingBlocks) {
    const uint8_t code = node.m_aBoard[square];
    if (!IsBlackPiece(code)) return false;
    return code != BK || kingBlocks;
}

// A white pawn next to a black bishop is a way out only when Black can win
// it. The attacker lists count every entry: a man behind another on the line,
// or pinned, still bears on the square in the exchange.
bool IsWhitePawnRealEscape(TChessboard& node, int square) {
    const int f = FileOf(square), r = RankOf(square);
    uint8_t list[32];
    if (FindBlackAttackersOfSquare(node, f, r, list) > 2) return true;
    for (int df = -1; df <= 1; df += 2)
        if (OnBoard(f + df, r + 1) && (node.At(f + df, r + 1) & ~BLOCKED_PAWN_MARK) == BP) return true;
    for (int df = -1; df <= 1; df += 2)
        if (OnBoard(f + df, r - 1) && node.At(f + df, r - 1) == WP) return false;
    const uint8_t w = ListWhiteAttackersOfSquare2(node, f, r, list);
    if (w == 0) return true;
    const int guard = list[0] & FOUND_SQUARE_MASK;
    return w == 1 && IsSquareAttackedByBlack(node, FileOf(guard), RankOf(guard));
}

// The cheapest black piece attacking the square is worth less than a queen
// (every entry of the list, a man behind the queen on her line included).
bool IsSquareCheaplyDefended(const TChessboard& node, int square) {
    uint8_t list[32];
    const uint8_t n = FindBlackAttackersOfSquare(node, FileOf(square), RankOf(square), list);
    for (int i = 0; i < n; ++i)
        if (PieceValue(node.m_aBoard[list[i] & FOUND_SQUARE_MASK]) < 9) return true;
    return false;
}

template <Kind K> bool LineBlocked(TChessboard& node, int file, int rank, uint8_t& safeSquares,
                                   SquareList23& queenSquares, SquareList23& guards, int escapeAnyPiece) {
    const int origin = SquareOf(file, rank);
    if constexpr (K == Kind::Rook) {
        safeSquares = 1;
        if (CanBlackPieceGoOnAlongLines(node, file, rank, file, rank, 1, guards)) return false;
    } else if constexpr (K == Kind::Bishop) {
        safeSquares = 1;
        if (HasBishopLineEscape(node, file, rank, file, rank, escapeAnyPiece, guards)) return false;
    }
    const SquareList23 entry = guards;
    const int (*dirs)[2] = K == Kind::Rook ? kStraight : K == Kind::Bishop ? kImmobilityDiagonals : kImmobilityAll;
    const int dirCount = K == Kind::Queen ? 8 : 4;
    for (int d = 0; d < dirCount; ++d) {
        const int df = dirs[d][0], dr = dirs[d][1];
        if (!OnBoard(file + df, rank + dr)) continue;
        if (MoveExposesBlackKing(node, file, rank, file + df, rank + dr)) continue;
        for (int f = file + df, r = rank + dr, step = 1; OnBoard(f, r); f += df, r += dr, ++step) {
            const int s = SquareOf(f, r);
            const uint8_t code = node.m_aBoard[s];
            if (IsBlackPiece(code)) break;
            if (IsWhitePiece(code) && code != WK) {
                const bool worthTaking = K == Kind::Queen
                                             ? (code & 0x48) == 0x48 || IsSquareCheaplyDefended(node, s)
                                             : code == WB || code == WR || code == WQ || code == WN;
                if (worthTaking) {
                    if constexpr (K == Kind::Queen) guards = entry;
                    return false;
                }
            }
            uint8_t single = 0;
            if (IsSquareSafeForBlackPiece(node, f, r, file, rank, single, guards)) {
                if constexpr (K == Kind::Queen) {
                    bool passedOver = false;
                    if (node.WhiteToMove() && node.m_chWhiteCheck == -1 && code == EMPTY &&
                        KingDistance(s, node.BlackKingSquare()) == 1) {
                        TMovedPiece moved(node, origin, s, 0);
                        passedOver = !IsSquareAttackedByBlack2(node, node.m_chWhiteKingFile, node.m_chWhiteKingRank) &&
                                     IsMateInOne(node);
                    }
                    if (!passedOver) {
                        if (queenSquares.Count() < 23) queenSquares.Add(uint8_t(s));
                        if (step > 1) {
                            guards = entry;
                            return false;
                        }
                        SquareList23 scratch = guards;
                        if (CanBlackPieceGoOnAlongLines(node, f, r, file, rank, 0, scratch) ||
                            HasBishopLineEscape(node, f, r, file, rank, 0, scratch)) {
                            guards = entry;
                            return false;
                        }
                        guards = scratch;
                    }
                } else {
                    if (safeSquares < 255) ++safeSquares;
                    if (K == Kind::Bishop && KingDistance(s, origin) > 1) return false;
                    const bool escape = K == Kind::Bishop
                                            ? HasBishopLineEscape(node, f, r, file, rank, escapeAnyPiece, guards)
                                            : CanBlackPieceGoOnAlongLines(node, f, r, file, rank, 0, guards);
                    if (escape) return false;
                }
            }
            if (code != EMPTY) break;
        }
    }
    return true;
}

template <Kind K> bool NeighbourStage(TChessboard& node, int file, int rank, uint8_t& safeSquares,
                                      SquareList23& queenSquares, SquareList23& guards, bool kingBlocks, bool deep,
                                      bool pawnsFree, int escapeAnyPiece) {
    const SquareList23 entry = guards;
    if constexpr (K == Kind::Queen) {
        if (queenSquares.Count() < 23) queenSquares.Add(uint8_t(SquareOf(file, rank)));
    } else {
        safeSquares = 1;
    }
    const int (*dirs)[2] = K == Kind::Rook ? kStraight : K == Kind::Bishop ? kImmobilityDiagonals : kImmobilityAll;
    const int dirCount = K == Kind::Queen ? 8 : 4;
    for (int d = 0; d < dirCount; ++d) {
        const int f = file + dirs[d][0], r = rank + dirs[d][1];
        if (!OnBoard(f, r)) continue;
        const int s = SquareOf(f, r);
        if (NeighbourBlocks(node, s, kingBlocks)) continue;
        if (K == Kind::Bishop && !pawnsFree && node.m_aBoard[s] == WP && !IsWhitePawnRealEscape(node, s)) continue;
        if (deep && LineBlocked<K>(node, file, rank, safeSquares, queenSquares, guards, escapeAnyPiece)) continue;
        if constexpr (K != Kind::Bishop) guards = entry;
        return false;
    }
    return true;
}

} // namespace

bool IsBlackQueenImmobile(TChessboard& node, int file, int rank, SquareList23& queenSquares, SquareList23& guards,
                          bool kingBlocks, bool deep) {
    uint8_t unused = 0;
    return NeighbourStage<Kind::Queen>(node, file, rank, unused, queenSquares, guards, kingBlocks, deep, false, 0);
}

bool IsBlackRookImmobile(TChessboard& node, int file, int rank, uint8_t& safeSquares, SquareList23& guards,
                         bool kingBlocks, bool deep) {
    SquareList23 unused{};
    return NeighbourStage<Kind::Rook>(node, file, rank, safeSquares, unused, guards, kingBlocks, deep, false, 0);
}

bool IsBlackBishopImmobile(TChessboard& node, int file, int rank, uint8_t& safeSquares, SquareList23& guards,
                           bool kingBlocks, bool deep, bool pawnsFree, int escapeAnyPiece) {
    SquareList23 unused{};
    return NeighbourStage<Kind::Bishop>(node, file, rank, safeSquares, unused, guards, kingBlocks, deep, pawnsFree,
                                        escapeAnyPiece);
}

bool IsBlackQueenLineBlocked(TChessboard& node, int file, int rank, SquareList23& queenSquares,
                             SquareList23& guards) {
    uint8_t unused = 0;
    return LineBlocked<Kind::Queen>(node, file, rank, unused, queenSquares, guards, 0);
}

bool IsBlackRookLineBlocked(TChessboard& node, int file, int rank, uint8_t& safeSquares, SquareList23& guards) {
    SquareList23 unused{};
    return LineBlocked<Kind::Rook>(node, file, rank, safeSquares, unused, guards, 0);
}

bool IsBlackBishopLineBlocked(TChessboard& node, int file, int rank, uint8_t& safeSquares, SquareList23& guards,
                              int escapeAnyPiece) {
    SquareList23 unused{};
    return LineBlocked<Kind::Bishop>(node, file, rank, safeSquares, unused, guards, escapeAnyPiece);
}

bool IsBlackPieceImmobile(TChessboard& node, int square, bool kingBlocks, bool deep) {
    const int file = FileOf(square), rank = RankOf(square);
    SquareList23 guards{};
    uint8_t safeSquares = 0;
    switch (node.m_aBoard[square]) {
    case BB:
        return IsBlackBishopImmobile(node, file, rank, safeSquares, guards, kingBlocks, deep, false, 1);
    case BR:
        return IsBlackRookImmobile(node, file, rank, safeSquares, guards, kingBlocks, deep);
    case BQ: {
        SquareList23 queenSquares{};
        return IsBlackQueenImmobile(node, file, rank, queenSquares, guards, kingBlocks, deep);
    }
    case BN:
        return AreKnightSquaresBlackOrOff(node, file, rank, kingBlocks ? 1 : 0);
    default:
        return false;
    }
}

bool HasBishopLineEscape(TChessboard& node, int fromFile, int fromRank, int originFile, int originRank, int anyPiece,
                         SquareList23& guards) {
    const SquareList23 entry = guards;
    const int origin = SquareOf(originFile, originRank);
    int singlyUnsafe = 0;
    uint8_t attackers[32];
    for (const auto& d : kImmobilityDiagonals) {
        for (int f = fromFile + d[0], r = fromRank + d[1]; OnBoard(f, r); f += d[0], r += d[1]) {
            const int s = SquareOf(f, r);
            const uint8_t code = node.m_aBoard[s];
            if (IsBlackPiece(code)) break;
            if (code == EMPTY && KingDistance(s, origin) <= 1) continue;
            if (IsWhitePiece(code) && (anyPiece ? code != WK && code != WP : (code & ROOK) != 0)) {
                guards = entry;
                return true;
            }
            uint8_t single = 0;
            if (IsSquareSafeForBlackPiece(node, f, r, originFile, originRank, single, guards)) {
                guards = entry;
                return true;
            }
            // The safety test tells a lone attacker only when it is no pawn;
            // a lone pawn makes the square unsafe just the same.
            if (single == 1 || (single == 0 && ListWhiteAttackersOfSquare2(node, f, r, attackers) == 1))
                ++singlyUnsafe;
            if (code != EMPTY) break;
        }
    }
    if (singlyUnsafe >= 3) {
        guards = entry;
        return true;
    }
    return false;
}
