#include "chess/predicates/mobility/cover_mobility.h"

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/queries/covering_finders.h"
#include "chess/queries/square_geometry.h"

namespace {

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;
using board_geometry::Sign;

constexpr int E8 = 60, A8 = 56, H8 = 63;
constexpr int kDiagonalRays[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
constexpr int kOrthogonals[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};

bool BlackMayGo(const TChessboard& node, int from, int to) {
    return PinAllowsMove(node, false, from, to);
}

// A piece on `x` would attack `t` along a line of the given kind over the
// squares between (the board as it stands).
bool SeesAlongLine(const uint8_t* a, int x, int t, bool orthogonal, bool diagonal) {
    if (x == t) return true;
    if (orthogonal && OnSameRankOrFile(x, t)) return LineIsClear(a, x, t);
    if (diagonal && OnSameDiagonal(x, t)) return LineIsClear(a, x, t);
    return false;
}

// Walks the slider on `p` in its directions (each allowed by the pin rule)
// until a black piece (stop before), a white piece (stop on it) or the edge;
// true when from a reached square the piece would attack `t`.
bool SliderCanCover(const TChessboard& node, int p, int t, bool orthogonal, bool diagonal) {
    const uint8_t* a = node.m_aBoard;
    auto walk = [&](const int(*dirs)[2]) {
        for (int k = 0; k < 4; ++k) {
            const int df = dirs[k][0], dr = dirs[k][1];
            int f = FileOf(p) + df, r = RankOf(p) + dr;
            if (!OnBoard(f, r) || !BlackMayGo(node, p, SquareOf(f, r))) continue;
            for (; OnBoard(f, r); f += df, r += dr) {
                const int x = SquareOf(f, r);
                if (IsBlackPiece(a[x])) break;
                if (SeesAlongLine(a, x, t, orthogonal, diagonal)) return true;
                if (a[x]) break;
            }
        }
        return false;
    };
    return (diagonal && walk(kDiagonalRays)) || (orthogonal && walk(kOrthogonals));
}

// The rook (queen excluded) on `p`, not on T's lines: over one corner square.
bool RookCanCover(const TChessboard& node, int p, int t) {
    const uint8_t* a = node.m_aBoard;
    if (OnSameRankOrFile(p, t)) {
        if (p == t) return false;
        const int between = board_geometry::OnlyPieceBetween(a, p, t);
        return between >= 0 && IsWhitePiece(a[between]) && BlackMayGo(node, p, between);
    }
    for (const int corner : {SquareOf(FileOf(t), RankOf(p)), SquareOf(FileOf(p), RankOf(t))})
        if (!IsBlackPiece(a[corner]) && BlackMayGo(node, p, corner) && LineIsClear(a, p, corner) &&
            LineIsClear(a, corner, t))
            return true;
    return false;
}

bool KnightCanCover(const TChessboard& node, int p, int t) {
    if (p == t) return false;
    const uint8_t* a = node.m_aBoard;
    const int8_t* jumps = KnightJumps(p);
    for (int k = 0, n = KnightJumpCount(p); k < n; ++k) {
        const int x = p + jumps[k];
        if (IsBlackPiece(a[x])) continue;
        if (Abs(FileOf(x) - FileOf(t)) * Abs(RankOf(x) - RankOf(t)) == 2 && BlackMayGo(node, p, x))
            return true;
    }
    return false;
}

bool PawnCanCover(TChessboard& node, int p, int t) {
    const uint8_t* a = node.m_aBoard;
    const int n = FileOf(p), f = RankOf(p), tn = FileOf(t), tr = RankOf(t);
    auto whiteOn = [&](int file, int rank) {
        return OnBoard(file, rank) && IsWhitePiece(a[SquareOf(file, rank)]);
    };
    auto emptyOn = [&](int file, int rank) {
        return OnBoard(file, rank) && a[SquareOf(file, rank)] == EMPTY;
    };
    auto go = [&](int file, int rank) { return BlackMayGo(node, p, SquareOf(file, rank)); };
    if (tr < 5 && Abs(tn - n) < 3) {
        const int df = Abs(tn - n);
        if (df == 2 && f - tr == 2) {
            const int mid = (n + tn) / 2;
            if (whiteOn(mid, f - 1) && go(mid, f - 1)) return true;
        }
        if (df == 1 && f - tr == 2 && emptyOn(n, f - 1) && go(n, f - 1)) return true;
        if (df == 1 && f == 6 && f - tr == 3 && emptyOn(n, 5) && emptyOn(n, 4) && go(n, 4)) return true;
        if (df == 0 && f - tr == 2) {
            if (whiteOn(n - 1, f - 1)) {
                if (go(n - 1, f - 1)) return true;
            } else if (whiteOn(n + 1, f - 1) && go(n + 1, f - 1)) {
                return true;
            }
        }
    }
    if (f == 1) {
        // A promotion onto the first rank: the new piece judged as a knight or a queen.
        for (int side : {0, -1, 1}) {
            const int pf = n + side;
            if (side == 0 ? !emptyOn(pf, 0) : !whiteOn(pf, 0)) continue;
            const int s = SquareOf(pf, 0);
            if (s == t || !go(pf, 0)) continue;
            if (PromotedPieceAttacksSquare(node, n, f, pf, 0, tn, tr)) return true;
        }
    }
    return false;
}

// The rook of a castling, once on `rookSquare` (e8 emptied), attacks T along
// the eighth rank or down its file over empty squares.
bool CastledRookCovers(TChessboard& node, int rookSquare, int t) {
    if (t == rookSquare) return true;
    uint8_t* a = node.m_aBoard;
    const uint8_t king = a[E8];
    a[E8] = EMPTY;
    bool covers = false;
    if (RankOf(t) == 7 || FileOf(t) == FileOf(rookSquare)) covers = LineIsClear(a, rookSquare, t);
    a[E8] = king;
    return covers;
}

bool KingCanCover(TChessboard& node, int p, int t) {
    uint8_t* a = node.m_aBoard;
    if (KingDistance(p, t) == 2) {
        SquareList23 common;
        ListCommonNeighbourSquares(p, t, common);
        a[p] = EMPTY;
        bool found = false;
        for (int k = 0; k < common.Count() && !found; ++k) {
            const int x = common[k];
            found = !IsBlackPiece(a[x]) && !IsAttackedByWhite(node, FileOf(x), RankOf(x));
        }
        a[p] = BK;
        if (found) return true;
    }
    const int tf = FileOf(t), tr = RankOf(t);
    if (p != E8 || node.m_chBlackCheck != -1 || !(tr == 7 || tf == 3 || tf == 5)) return false;
    if ((tr == 7 || tf == 5) && a[H8] == BR && a[61] == EMPTY && a[62] == EMPTY &&
        CastlingRightKept(node, E8, H8) && !IsAttackedByWhite(node, 5, 7) && !IsAttackedByWhite(node, 6, 7) &&
        CastledRookCovers(node, 61, t))
        return true;
    return (tr == 7 || tf == 3) && a[A8] == BR && a[57] == EMPTY && a[58] == EMPTY && a[59] == EMPTY &&
           CastlingRightKept(node, E8, A8) && !IsAttackedByWhite(node, 3, 7) &&
           !IsAttackedByWhite(node, 2, 7) && CastledRookCovers(node, 59, t);
}

// The piece on `p` screens a black line piece from T; one of its moves off
// that line uncovers it.
bool UncoversCover(TChessboard& node, int p, int t) {
    const uint8_t* a = node.m_aBoard;
    const uint8_t* n = node.m_aPieceCounts;
    const uint8_t code = a[p];
    const bool orthogonal = OnSameRankOrFile(p, t);
    if (p == t || (!orthogonal && !OnSameDiagonal(p, t)) || !LineIsClear(a, p, t)) return false;
    if (orthogonal ? !(n[CNT_BR] | n[CNT_BQ]) : !(n[CNT_BB] | n[CNT_BQ])) return false;
    const int df = Sign(FileOf(p) - FileOf(t)), dr = Sign(RankOf(p) - RankOf(t));
    const bool behind = orthogonal ? IsRookLineFromSquare(node, FileOf(p), RankOf(p), df, dr)
                                   : IsBishopLineFromSquare(node, FileOf(p), RankOf(p), df, dr);
    if (!behind) return false;
    const uint8_t kind = code & KIND_MASK;
    if (kind == QUEEN) return false;
    // A slider of the other kind steps off the line to any free neighbour.
    if ((kind == ROOK && !orthogonal) || (kind == BISHOP && orthogonal)) {
        const int(*dirs)[2] = kind == ROOK ? kOrthogonals : kDiagonalRays;
        for (int k = 0; k < 4; ++k) {
            const int f = FileOf(p) + dirs[k][0], r = RankOf(p) + dirs[k][1];
            if (OnBoard(f, r) && !IsBlackPiece(a[SquareOf(f, r)]) && BlackMayGo(node, p, SquareOf(f, r)))
                return true;
        }
        return false;
    }
    if (kind == ROOK || kind == BISHOP) return false;
    TMove moves[32];
    const uint8_t count = GenerateBlackPieceMoves(node, p, moves);
    for (int i = 0; i < count; ++i) {
        const int to = moves[i].to;
        // Off the line through P and T.
        if ((FileOf(to) - FileOf(t)) * (RankOf(p) - RankOf(t)) ==
            (RankOf(to) - RankOf(t)) * (FileOf(p) - FileOf(t)))
            continue;
        if (kind == KING) {
            uint8_t* b = node.m_aBoard;
            b[p] = EMPTY;
            const bool attacked = IsSquareAttackedByWhite(node, FileOf(to), RankOf(to));
            b[p] = BK;
            if (!attacked) return true;
        } else if (BlackMayGo(node, p, to)) {
            return true;
        }
    }
    return false;
}

// Black's turn, after a white pass when White is to move.
template <class Count> uint8_t OnBlacksTurn(TChessboard& node, Count count) {
    if (!node.WhiteToMove()) return count(node);
    TChessboard& child = ChildOnNextRecord(node);
    MakeWhiteNullMove(child);
    return count(child);
}

// The piece on `s` counts as mobile: the checker of a pass made in check, or
// one legal move (a pawn with `pawnPushes` false only by a capture).
bool HasLegalPieceMove(TChessboard& node, int s, bool passedInCheck, bool pawnPushes) {
    if (passedInCheck && s == node.m_pPrev->m_chWhiteCheck) return true;
    TMove moves[32];
    uint8_t n = GenerateBlackPieceMoves(node, s, moves);
    if (!pawnPushes && IsBlackPawnCode(node.m_aBoard[s])) {
        uint8_t kept = 0;
        for (uint8_t i = 0; i < n; ++i)
            if (node.m_aBoard[moves[i].to] || FileOf(moves[i].to) != FileOf(s)) moves[kept++] = moves[i];
        n = kept;
    }
    return n && FilterLegalBlackMoves(node, moves, n);
}

bool PassedInCheck(const TChessboard& node) {
    return node.m_pPrev && node.m_LastMove.IsNull() && node.m_pPrev->m_chWhiteCheck != -1;
}

} // namespace

bool PromotedPieceAttacksSquare(TChessboard& node, int liftFile, int liftRank, int file, int rank,
                                int targetFile, int targetRank) {
    const int s = SquareOf(file, rank), t = SquareOf(targetFile, targetRank);
    if (Abs(file - targetFile) * Abs(rank - targetRank) == 2) return true;
    if (s == t || (!OnSameRankOrFile(s, t) && !OnSameDiagonal(s, t))) return false;
    uint8_t* a = node.m_aBoard;
    const int lifted = SquareOf(liftFile, liftRank);
    const uint8_t code = a[lifted];
    a[lifted] = EMPTY;
    const bool clear = LineIsClear(a, s, t);
    a[lifted] = code;
    return clear;
}

bool CanBlackPieceCoverSquare(TChessboard& node, int piece, int target) {
    const uint8_t code = node.m_aBoard[piece];
    if (!IsBlackPiece(code)) return false;
    bool covers = false;
    switch (code & KIND_MASK) {
    case KING:
        covers = KingCanCover(node, piece, target);
        break;
    case PAWN:
        covers = PawnCanCover(node, piece, target);
        break;
    case KNIGHT:
        covers = KnightCanCover(node, piece, target);
        break;
    case BISHOP:
        covers = SliderCanCover(node, piece, target, false, true);
        break;
    case ROOK:
        covers = RookCanCover(node, piece, target);
        break;
    case QUEEN:
        covers = SliderCanCover(node, piece, target, true, true);
        break;
    default:
        break;
    }
    return covers || UncoversCover(node, piece, target);
}

bool IsBlackPieceHeldByPin(const TChessboard& node, int square) {
    const uint8_t* a = node.m_aBoard;
    const uint8_t code = a[square];
    if (code == BK) return false;
    if (IsBlackPawnCode(code)) {
        // Pawns whose way stays free of a pin line however the king stands.
        const int king = node.BlackKingSquare(), f = FileOf(square), s = square;
        if (f == FileOf(king) && s >= 8 && a[s - 8] == EMPTY) return false;
        if (king == s + 9 && f < 7 && (f == 0 || (s >= 9 && IsWhitePiece(a[s - 9])))) return false;
        if (king == s + 7 && f > 0 && (f == 7 || (s >= 7 && IsWhitePiece(a[s - 7])))) return false;
    }
    return IsPinnedAgainstBlackKing(node, FileOf(square), RankOf(square)) != 0;
}

bool CanOtherBlackPieceCoverSquare(TChessboard& node, int file, int rank) {
    const int target = SquareOf(file, rank);
    for (int s = 0; s < 64; ++s) {
        if (s == target || !IsBlackPiece(node.m_aBoard[s]) || IsBlackPieceHeldByPin(node, s)) continue;
        if (CanBlackPieceCoverSquare(node, s, target)) return true;
    }
    return false;
}

bool HasNonBlackNeighbourSquare(const TChessboard& board, int file, int rank) {
    static constexpr int kOrder[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (const auto& d : kOrder) {
        const int f = file + d[0], r = rank + d[1];
        if (OnBoard(f, r) && !IsBlackPiece(board.At(f, r))) return true;
    }
    return false;
}

uint8_t CanPieceOnSquareMove(const TChessboard& cnode, int file, int rank) {
    const int s = SquareOf(file, rank);
    const uint8_t* a = cnode.m_aBoard;
    const uint8_t code = a[s];
    if (!IsBlackPiece(code)) return 0;
    auto openStep = [&](int df, int dr) {
        const int f = file + df, r = rank + dr;
        return OnBoard(f, r) && !IsBlackPiece(a[SquareOf(f, r)]);
    };
    auto anyStep = [&](const int(*dirs)[2]) {
        for (int k = 0; k < 4; ++k)
            if (openStep(dirs[k][0], dirs[k][1])) return true;
        return false;
    };
    if (IsBlackPawnCode(code)) {
        if (rank == 0) return 0;
        if (a[s - 8] == EMPTY) return 1;
        if ((file > 0 && IsWhitePiece(a[s - 9])) || (file < 7 && IsWhitePiece(a[s - 7]))) return 1;
        if (rank == 3) {
            const TMove& last = cnode.m_LastMove;
            for (int side : {-1, 1}) {
                const int f = file + side;
                if (f < 0 || f > 7 || a[s + side] != WP) continue;
                if (last.to == s + side && last.from == SquareOf(f, 1)) return 1;
            }
        }
        return 0;
    }
    switch (code) {
    case BK: {
        // The flight test lifts the king for a moment and puts it back.
        TChessboard& node = const_cast<TChessboard&>(cnode);
        return BlackKingHasFlightSquare(node, file, rank) ? 1 : 0;
    }
    case BB:
        return anyStep(kDiagonalRays) ? 1 : 0;
    case BR:
        return anyStep(kOrthogonals) ? 1 : 0;
    case BQ:
        return HasNonBlackNeighbourSquare(cnode, file, rank) ? 1 : 0;
    case BN: {
        const int8_t* jumps = KnightJumps(s);
        for (int k = 0, n = KnightJumpCount(s); k < n; ++k)
            if (!IsBlackPiece(a[s + jumps[k]])) return 1;
        return 0;
    }
    default:
        return 0;
    }
}

uint8_t HasMobileBlackPiece(TChessboard& node) {
    return OnBlacksTurn(node, [](TChessboard& b) -> uint8_t {
        const bool inCheck = PassedInCheck(b);
        for (int s = 0; s < 64; ++s) {
            const uint8_t code = b.m_aBoard[s];
            if (!IsBlackPiece(code) || IsBlackPawnCode(code)) continue;
            if (HasLegalPieceMove(b, s, inCheck, true)) return 1;
        }
        return 0;
    });
}

uint8_t CountMobileBlackPieces(TChessboard& node, int pawnMoves) {
    return OnBlacksTurn(node, [pawnMoves](TChessboard& b) -> uint8_t {
        const bool inCheck = PassedInCheck(b);
        uint8_t count = 0;
        for (int s = 0; s < 64; ++s)
            if (IsBlackPiece(b.m_aBoard[s]) && HasLegalPieceMove(b, s, inCheck, pawnMoves != 0)) ++count;
        return count;
    });
}
