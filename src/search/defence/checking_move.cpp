#include "search/defence/checking_move.h"

#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/castling.h"
#include "chess/board/square_tests.h"
#include "chess/predicates/checks/check_answers.h"
#include "chess/predicates/checks/line_pin_tests.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "search/defence/ordering/defence_ordering_tests.h"

namespace {
using board_geometry::Sign;
constexpr int kKnightJumps[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};

// Every square strictly between (f, r) and (tf, tr), on one line, is empty;
// `lifted` (or -1) counts as empty.
bool ClearBetween(const TChessboard& node, int f, int r, int tf, int tr, int lifted = -1) {
    const int sf = Sign(tf - f), sr = Sign(tr - r);
    for (f += sf, r += sr; f != tf || r != tr; f += sf, r += sr)
        if (r * 8 + f != lifted && node.m_aBoard[r * 8 + f]) return false;
    return true;
}

// (f, r) lies on a straight (or diagonal) line of the black king with the
// squares between empty.
bool SeesBlackKing(const TChessboard& node, int f, int r, bool straight, bool diagonal, int lifted = -1) {
    const int bf = node.m_chBlackKingFile, br = node.m_chBlackKingRank;
    if (f == bf && r == br) return false;
    const bool onStraight = f == bf || r == br, onDiagonal = std::abs(f - bf) == std::abs(r - br);
    if (!((straight && onStraight) || (diagonal && onDiagonal))) return false;
    return ClearBetween(node, f, r, bf, br, lifted);
}

// The white piece `code` standing on (f, r), having left `from`, attacks the black king.
bool ChecksFrom(const TChessboard& node, uint8_t code, int f, int r, int from) {
    const int bf = node.m_chBlackKingFile, br = node.m_chBlackKingRank;
    switch (code & KIND_MASK) {
    case PAWN:
        return br == r + 1 && std::abs(bf - f) == 1;
    case KNIGHT:
        return IsKnightJumpApart(SquareOf(f, r), SquareOf(bf, br));
    case KING:
        return false;
    default:
        return SeesBlackKing(node, f, r, code & ROOK, code & BISHOP, from);
    }
}

// The piece on (f, r) stands on a line of the black king with the squares
// between empty and a white line piece of that line's kind behind it; the
// direction from the piece towards the king goes to (sf, sr).
bool ScreensWhiteLine(const TChessboard& node, int f, int r, int& sf, int& sr) {
    const int bf = node.m_chBlackKingFile, br = node.m_chBlackKingRank;
    const bool straight = f == bf || r == br;
    if (!straight && std::abs(f - bf) != std::abs(r - br)) return false;
    if (!ClearBetween(node, f, r, bf, br)) return false;
    sf = Sign(bf - f), sr = Sign(br - r);
    for (int x = f - sf, y = r - sr; OnBoard(x, y); x -= sf, y -= sr) {
        const uint8_t code = node.m_aBoard[y * 8 + x];
        if (!code) continue;
        return straight ? IsWhiteRookOrQueen(code) : IsWhiteBishopOrQueen(code);
    }
    return false;
}

// Moving the piece on (f, r) to (tf, tr) uncovers a white line on the black king.
bool UncoversLine(const TChessboard& node, int f, int r, int tf, int tr) {
    int sf, sr;
    if (!ScreensWhiteLine(node, f, r, sf, sr)) return false;
    return (tf - f) * sr != (tr - r) * sf;
}

bool FreeMove(const TChessboard& node, int f, int r, int tf, int tr) {
    return IsWhiteMoveFreeOfPin(node, f, r, tf, tr);
}

bool PawnChecks(const TChessboard& node) {
    const int bf = node.m_chBlackKingFile, br = node.m_chBlackKingRank;
    if (br < 3) return false;
    const int tr = br - 1;
    for (int tf : {bf - 1, bf + 1}) {
        if (tf < 0 || tf > 7) continue;
        const uint8_t target = node.m_aBoard[tr * 8 + tf];
        if (IsBlackPiece(target)) {
            for (int pf : {tf - 1, tf + 1})
                if (OnBoard(pf, tr - 1) && node.m_aBoard[(tr - 1) * 8 + pf] == WP &&
                    FreeMove(node, pf, tr - 1, tf, tr))
                    return true;
        } else if (!target) {
            if (node.m_aBoard[(tr - 1) * 8 + tf] == WP && FreeMove(node, tf, tr - 1, tf, tr)) return true;
            if (br == 4 && !node.m_aBoard[2 * 8 + tf] && node.m_aBoard[8 + tf] == WP &&
                FreeMove(node, tf, 1, tf, 3))
                return true;
        }
    }
    return false;
}

// The last move was a black pawn's double step; its square, else -1.
int DoubleStepSquare(const TChessboard& node) {
    const TMove m = node.m_LastMove;
    if (m.to >= 64 || node.m_aBoard[m.to] != BP || RankOf(m.to) != 4 || m.from != m.to + 16) return -1;
    return m.to;
}

bool EnPassantChecksKing(TChessboard& node) {
    const int t = DoubleStepSquare(node);
    if (t < 0 || node.m_chBlackKingRank != 6 || std::abs(FileOf(t) - node.m_chBlackKingFile) != 1)
        return false;
    for (int pf : {FileOf(t) - 1, FileOf(t) + 1})
        if (pf >= 0 && pf < 8 && node.m_aBoard[4 * 8 + pf] == WP &&
            !IsOnLineToWhiteKing(node, pf, 4, FileOf(t), 5, t))
            return true;
    return false;
}

bool PromotionChecks(TChessboard& node, int f) {
    const int bf = node.m_chBlackKingFile, br = node.m_chBlackKingRank;
    for (int tf = f - 1; tf <= f + 1; ++tf) {
        if (tf < 0 || tf > 7) continue;
        const uint8_t target = node.m_aBoard[7 * 8 + tf];
        if (tf == f ? target != EMPTY : !IsBlackPiece(target)) continue;
        if (!FreeMove(node, f, 6, tf, 7)) continue;
        if (SeesBlackKing(node, tf, 7, true, true, 6 * 8 + f)) return true;
        if ((br == 5 || br == 6) && IsKnightJumpApart(SquareOf(tf, 7), SquareOf(bf, br))) return true;
    }
    return false;
}

// A bishop or rook (diagonal or not) checks by taking the lone black piece
// between it and the king, or by moving onto a crossing of its lines with the king's.
bool LinePieceChecks(const TChessboard& node, int f, int r, bool diagonal) {
    const int bf = node.m_chBlackKingFile, br = node.m_chBlackKingRank;
    const bool onLine = diagonal ? std::abs(f - bf) == std::abs(r - br) : (f == bf || r == br);
    if (onLine) {
        const int sf = Sign(bf - f), sr = Sign(br - r);
        int x = f + sf, y = r + sr;
        while ((x != bf || y != br) && !node.m_aBoard[y * 8 + x])
            x += sf, y += sr;
        if ((x != bf || y != br) && IsBlackPiece(node.m_aBoard[y * 8 + x]) &&
            ClearBetween(node, x, y, bf, br) && FreeMove(node, f, r, x, y))
            return true;
    }
    int crossings[2][2];
    int n = 0;
    if (diagonal) {
        if (SquareColour(r * 8 + f) != SquareColour(br * 8 + bf)) return false;
        crossings[n][0] = (f - r + bf + br) / 2, crossings[n++][1] = (bf + br - f + r) / 2;
        crossings[n][0] = (f + r + bf - br) / 2, crossings[n++][1] = (f + r - bf + br) / 2;
    } else {
        crossings[n][0] = f, crossings[n++][1] = br;
        crossings[n][0] = bf, crossings[n++][1] = r;
    }
    for (int i = 0; i < n; ++i) {
        const int x = crossings[i][0], y = crossings[i][1];
        if (!OnBoard(x, y) || (x == f && y == r) || (x == bf && y == br)) continue;
        if (IsWhitePiece(node.m_aBoard[y * 8 + x])) continue;
        if (ClearBetween(node, f, r, x, y) && SeesBlackKing(node, x, y, !diagonal, diagonal, r * 8 + f) &&
            FreeMove(node, f, r, x, y))
            return true;
    }
    return false;
}

bool KnightChecks(const TChessboard& node, int f, int r) {
    for (const auto& j : kKnightJumps) {
        const int x = f + j[0], y = r + j[1];
        if (OnBoard(x, y) && !IsWhitePiece(node.m_aBoard[y * 8 + x]) &&
            IsKnightJumpApart(SquareOf(x, y), node.BlackKingSquare()) && FreeMove(node, f, r, x, y))
            return true;
    }
    return false;
}

// Castling with check; its rights are those the move generator reads from the
// root position and the moves played since.
bool CastlingChecks(const TChessboard& node) {
    if (node.m_aBoard[4] != WK || node.m_chWhiteCheck >= 0) return false;
    const int bf = node.m_chBlackKingFile, br = node.m_chBlackKingRank;
    for (const bool shortSide : {true, false}) {
        const int rook = shortSide ? 7 : 0;
        if (node.m_aBoard[rook] != WR || !CastlingRightKept(node, 4, rook)) continue;
        bool free = true;
        for (int s = shortSide ? 5 : 1; s <= (shortSide ? 6 : 3); ++s)
            free = free && !node.m_aBoard[s];
        // The squares the king crosses and reaches: f1, g1 or d1, c1.
        const int crossed = shortSide ? 5 : 3, reached = shortSide ? 6 : 2;
        free =
            free && !IsSquareAttackedByBlack(node, crossed, 0) && !IsSquareAttackedByBlack(node, reached, 0);
        if (!free) continue;
        const int rookTo = shortSide ? 5 : 3; // the rook lands on f1 or d1
        if (br == 0 && ClearBetween(node, 4, 0, bf, br)) return true;
        if (bf == FileOf(rookTo) && ClearBetween(node, bf, br, FileOf(rookTo), -1)) return true;
    }
    return false;
}
} // namespace

bool WhiteQueenCanGiveCheck(const TChessboard& node, int square) {
    const int f0 = FileOf(square), r0 = RankOf(square);
    for (int sf = -1; sf <= 1; ++sf)
        for (int sr = -1; sr <= 1; ++sr) {
            if (!sf && !sr) continue;
            for (int f = f0 + sf, r = r0 + sr; OnBoard(f, r); f += sf, r += sr) {
                const uint8_t code = node.m_aBoard[r * 8 + f];
                if (IsWhitePiece(code)) break;
                if (SeesBlackKing(node, f, r, true, true, square) && FreeMove(node, f0, r0, f, r))
                    return true;
                if (code) break;
            }
        }
    return false;
}

bool DoesEnPassantDiscoverCheck(TChessboard& node, int file, int rank) {
    const int t = node.m_LastMove.to, bf = node.m_chBlackKingFile, br = node.m_chBlackKingRank;
    const int landing = t + 8;
    // The first piece beyond (f, r) away from the king is a white piece passing
    // `kind`; the capturing pawn already stands on its landing square and shuts a line through it.
    auto beyond = [&](int f, int r, auto kind) {
        const int sf = Sign(f - bf), sr = Sign(r - br);
        for (f += sf, r += sr; OnBoard(f, r); f += sf, r += sr) {
            if (r * 8 + f == landing) return false;
            if (const uint8_t code = node.m_aBoard[r * 8 + f]) return kind(code);
        }
        return false;
    };
    if (br == rank) {
        TLiftedPiece taken(node, t);
        if (ClearBetween(node, bf, br, file, rank) && beyond(file, rank, IsWhiteRookOrQueen)) return true;
    } else if (bf == file) {
        if (ClearBetween(node, bf, br, file, rank) && beyond(file, rank, IsWhiteRookOrQueen)) return true;
    } else if (std::abs(file - bf) == std::abs(rank - br)) {
        if (IsPathClearWithPiecePlaced(node, bf, br, file, rank, WP, t + 8) &&
            beyond(file, rank, IsWhiteBishopOrQueen))
            return true;
    }
    // Taking the pawn on `t` opens a diagonal only when nothing else stands between it and the king.
    if (std::abs(FileOf(t) - bf) == std::abs(RankOf(t) - br) && t != node.BlackKingSquare())
        return ClearBetween(node, bf, br, FileOf(t), RankOf(t)) &&
               beyond(FileOf(t), RankOf(t), IsWhiteBishopOrQueen);
    return false;
}

bool WhiteHasCheckingEvasion(TChessboard& node) {
    const int check = node.m_chWhiteCheck;
    if (check < 0) return false;
    const int wf = node.m_chWhiteKingFile, wr = node.m_chWhiteKingRank;
    if (check < 64) {
        const int xf = FileOf(check), xr = RankOf(check);
        uint8_t takers[32];
        const int n = FindWhiteAttackersOfSquare(node, xf, xr, takers);
        for (int i = 0; i < n; ++i) {
            const int s = takers[i] & 0x3F;
            const uint8_t code = node.m_aBoard[s];
            if (code == WK) continue; // the king's moves are asked below
            if (ChecksFrom(node, code, xf, xr, s) || UncoversLine(node, FileOf(s), RankOf(s), xf, xr))
                return true;
        }
        if (DoubleStepSquare(node) == check) {
            for (int pf : {xf - 1, xf + 1}) {
                if (pf < 0 || pf > 7 || node.m_aBoard[4 * 8 + pf] != WP ||
                    IsOnLineToWhiteKing(node, pf, 4, xf, 5, check))
                    continue;
                if ((node.m_chBlackKingRank == 6 && std::abs(node.m_chBlackKingFile - xf) == 1) ||
                    DoesEnPassantDiscoverCheck(node, pf, 4))
                    return true;
            }
        }
        if (IsLinePiece(node.m_aBoard[check]) && KingDistance(check, node.WhiteKingSquare()) > 1) {
            const int sf = Sign(xf - wf), sr = Sign(xr - wr);
            for (int f = wf + sf, r = wr + sr; f != xf || r != xr; f += sf, r += sr) {
                TSquarePair movers[32];
                const int m = ListWhitePiecesMovingToSquare(node, f, r, movers);
                for (int i = 0; i < m; ++i) {
                    const int s = movers[i].rank * 8 + movers[i].file;
                    if (ChecksFrom(node, node.m_aBoard[s], f, r, s) ||
                        UncoversLine(node, movers[i].file, movers[i].rank, f, r))
                        return true;
                }
            }
        }
    }
    int sf, sr;
    return ScreensWhiteLine(node, wf, wr, sf, sr) && WhitePieceHasMoveExceptDirection(node, wf, wr, sf, sr);
}

bool WhiteHasCheckingMove(TChessboard& node) {
    if (node.m_chWhiteCheck >= 0) return WhiteHasCheckingEvasion(node);
    if (PawnChecks(node) || EnPassantChecksKing(node)) return true;
    const int t = DoubleStepSquare(node);
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsWhitePiece(code)) continue;
        const int f = FileOf(s), r = RankOf(s);
        switch (code) {
        case WP:
            if (r == 6 && PromotionChecks(node, f)) return true;
            if (r == 4 && t >= 0 && std::abs(FileOf(t) - f) == 1 && DoesEnPassantDiscoverCheck(node, f, r) &&
                !IsOnLineToWhiteKing(node, f, 4, FileOf(t), 5, t))
                return true;
            break;
        case WB:
            if (LinePieceChecks(node, f, r, true)) return true;
            break;
        case WR:
            if (LinePieceChecks(node, f, r, false)) return true;
            break;
        case WQ:
            if (WhiteQueenCanGiveCheck(node, s)) return true;
            continue; // a queen uncovers no line of its own kind that it did not already hold
        case WN:
            if (KnightChecks(node, f, r)) return true;
            break;
        case WK:
            if (CastlingChecks(node)) return true;
            break;
        default:
            break;
        }
        int sf, sr;
        if (ScreensWhiteLine(node, f, r, sf, sr) && WhitePieceHasMoveExceptDirection(node, f, r, sf, sr))
            return true;
    }
    return false;
}
