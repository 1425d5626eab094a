#include "chess/predicates/mobility/shut_in_pieces.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_white.h"
#include "chess/board/heuristic_bits.h"
#include "chess/predicates/heuristic_tests/board_services.h"
#include "chess/predicates/mobility/black_piece_immobility.h"
#include "chess/predicates/kings/king_area.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/queries/reach_finders.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"

namespace {

constexpr int kRookDirections[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};

bool IsBlackOfficerMan(uint8_t code) {
    return code == BB || code == BR || code == BQ || code == BN;
}

// A white pawn that can neither advance nor take.
bool IsFixedWhitePawn(const TChessboard& b, int f, int r) {
    if (b.At(f, r) != WP || r >= 7 || !IsBlackPiece(b.At(f, r + 1))) return false;
    return !(f > 0 && IsBlackPiece(b.At(f - 1, r + 1))) && !(f < 7 && IsBlackPiece(b.At(f + 1, r + 1)));
}

// The black pawn on (pf, pr) can take on (f, r) without leaving a pin line.
bool BlackPawnGuards(const TChessboard& b, int pf, int pr, int f, int r) {
    return OnBoard(pf, pr) && IsBlackPawnCode(b.At(pf, pr)) && !MoveExposesBlackKing(b, pf, pr, f, r);
}

bool BlackHasPawns(const TChessboard& b) {
    return b.m_aPieceCounts[CNT_BP] != 0;
}

bool IsInner(int f, int r) {
    return f > 0 && f < 7 && r > 0 && r < 7;
}

// A black pawn or officer on Q that Black keeps: protected by a black pawn,
// or (a pawn only) retaken while White brings fewer than two pieces.
bool BlackPieceOnQClosesWay(TChessboard& b, int qf, int qr) {
    const uint8_t code = b.At(qf, qr);
    const bool pawn = IsBlackPawnCode(code);
    if (!(pawn || code == BB || code == BN) || qr >= 6 || !BlackHasPawns(b)) return false;
    if (BlackPawnGuards(b, qf - 1, qr + 1, qf, qr) || BlackPawnGuards(b, qf + 1, qr + 1, qf, qr)) return true;
    if (!pawn) return false;
    const int q = SquareOf(qf, qr);
    const int check = b.m_chBlackCheck;
    const bool kingNext = KingDistance(q, b.BlackKingSquare()) == 1;
    uint8_t found[kMaxMenPerSide + 1];
    bool retake = false;
    if (check == -1 || check == q) {
        uint8_t capturer;
        retake = (kingNext && !IsAttackedByWhite(b, qf, qr)) || FindBlackCapturer(b, qf, qr, capturer);
    } else if (kingNext) {
        TLiftedPiece king(b, b.BlackKingSquare());
        retake = !IsSquareAttackedByWhite(b, qf, qr);
    }
    return retake && FindPiecesReachingSquare(b, qf, qr, found) < 2;
}

// The white king on the first rank under a black pawn that Black
// guards and White cannot take closes the way; anything else lets the rook out.
bool KingUnderGuardedPawn(const TChessboard& b, int qf, int qr) {
    if (b.At(qf, qr) != WK || qr != 0 || !IsBlackPawnCode(b.At(qf, 1))) return false;
    uint8_t scratch;
    return IsSquareAttackedByBlack2(b, qf, 1) && !CanWhiteCaptureOnSquare(b, qf, 1, scratch);
}

// A square covered by black pawns lets the walk go on (true); false
// when the rook gets out there.
bool CoveredByBlackPawns(TChessboard& b, int qf, int qr) {
    if (qr > 5 || !BlackHasPawns(b)) return false;
    if (!BlackPawnGuards(b, qf - 1, qr + 1, qf, qr) && !BlackPawnGuards(b, qf + 1, qr + 1, qf, qr))
        return false;
    const bool left = qf > 0 && IsBlackPawnCode(b.At(qf - 1, qr + 1));
    const bool right = qf < 7 && IsBlackPawnCode(b.At(qf + 1, qr + 1));
    if (left && right) return true;
    if (left && IsSquareLostToBlackPawnOrBishop(b, qf - 1, qr + 1)) return true;
    return right && IsSquareLostToBlackPawnOrBishop(b, qf + 1, qr + 1);
}

// The walk of the rook tests; `heldByBlackPawns` picks the first step.
bool RookShutIn(TChessboard& b, int square, bool heldByBlackPawns) {
    for (const auto& d : kRookDirections) {
        bool closed = false;
        int f = FileOf(square) + d[0], r = RankOf(square) + d[1];
        while (!closed) {
            if (!OnBoard(f, r)) {
                closed = true;
                break;
            }
            const uint8_t code = b.At(f, r);
            if (heldByBlackPawns) {
                if (IsSquareHeldByBlackPawn(b, f, r)) {
                    if (code) {
                        closed = true;
                        break;
                    }
                    // Past empty held squares: the first square that is not
                    // held decides.
                    for (;;) {
                        f += d[0];
                        r += d[1];
                        if (!OnBoard(f, r)) break;
                        const uint8_t next = b.At(f, r);
                        if (IsSquareHeldByBlackPawn(b, f, r)) {
                            if (next) break;
                            continue;
                        }
                        if (!IsWhitePiece(next) || IsWhitePieceMobile(b, f, r)) return false;
                        break;
                    }
                    closed = true;
                    break;
                }
            } else if (IsFixedWhitePawn(b, f, r)) {
                closed = true;
                break;
            }
            if (IsBlackPiece(code) && BlackPieceOnQClosesWay(b, f, r)) {
                closed = true;
                break;
            }
            if (CoveredByBlackPawns(b, f, r)) {
                f += d[0];
                r += d[1];
                continue;
            }
            if (!KingUnderGuardedPawn(b, f, r)) return false;
            closed = true;
        }
    }
    return true;
}

bool BishopShutIn(TChessboard& b, int square, int depth) {
    if (depth > 16) return true; // the walk along the edges never gets this deep
    const int sf = FileOf(square), sr = RankOf(square);
    for (int df = -1; df <= 1; df += 2)
        for (int dr = -1; dr <= 1; dr += 2) {
            const int nf = sf + df, nr = sr + dr;
            if (!OnBoard(nf, nr) || IsFixedWhitePawn(b, nf, nr)) continue;
            if (IsInner(nf, nr)) return false;
            const bool fileEdge = nf == 0 || nf == 7, rankEdge = nr == 0 || nr == 7;
            if (fileEdge && rankEdge) continue; // a corner
            // Reflected off the edge: on along the edge, back across it.
            const int bf = fileEdge ? nf - df : nf + df, br = rankEdge ? nr - dr : nr + dr;
            if (!OnBoard(bf, br) || IsFixedWhitePawn(b, bf, br)) continue;
            if (IsInner(bf, br)) return false;
            const int n = SquareOf(nf, nr);
            bool shut;
            {
                TMovedPiece bishop(b, square, n, 0);
                shut = BishopShutIn(b, n, depth + 1);
            }
            if (!shut) return false;
        }
    return true;
}

} // namespace

bool IsSquareHeldByBlackPawn(const TChessboard& b, int f, int r) {
    const uint8_t code = b.At(f, r);
    if (code == WP && r < 7 && IsBlackPiece(b.At(f, r + 1)) && !(f > 0 && IsBlackPiece(b.At(f - 1, r + 1))) &&
        !(f < 7 && IsBlackPiece(b.At(f + 1, r + 1))))
        return true;
    if (IsBlackOfficerMan(code)) return false;
    if (r >= 6 || !BlackHasPawns(b)) return false;
    return BlackPawnGuards(b, f - 1, r + 1, f, r) || BlackPawnGuards(b, f + 1, r + 1, f, r);
}

bool AllKnightSquaresHeldByBlackPawns(const TChessboard& b, int square) {
    const int8_t* jumps = KnightJumps(square);
    for (int k = 0; k < KnightJumpCount(square); ++k) {
        const int t = square + jumps[k];
        if (!IsSquareHeldByBlackPawn(b, FileOf(t), RankOf(t))) return false;
    }
    return true;
}

bool IsWhiteBishopShutInByOwnPawns(TChessboard& b, int square) {
    return BishopShutIn(b, square, 0);
}

bool IsWhiteRookShutInByBlackPawns(TChessboard& b, int square) {
    return RookShutIn(b, square, true);
}

bool IsWhiteRookShutInByOwnPawns(TChessboard& b, int square) {
    return RookShutIn(b, square, false);
}

bool IsWhiteQueenShutIn(TChessboard& b, int q) {
    const int qf = FileOf(q), qr = RankOf(q);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
            if (dx == 0 && dy == 0) continue;
            const int nf = qf + dx, nr = qr + dy;
            if (!OnBoard(nf, nr)) continue;
            if (IsSquareHeldByBlackPawn(b, nf, nr)) {
                if (b.At(nf, nr)) continue;
                for (int f = nf + dx, r = nr + dy;; f += dx, r += dy) {
                    if (!OnBoard(f, r)) break;
                    const uint8_t code = b.At(f, r);
                    if (IsSquareHeldByBlackPawn(b, f, r)) {
                        if (code) break;
                        continue;
                    }
                    if (IsWhitePiece(code) && !IsWhitePieceMobile(b, f, r)) break;
                    return false;
                }
                continue;
            }
            const bool fileEdge = nf == 0 || nf == 7, rankEdge = nr == 0 || nr == 7;
            if (fileEdge && rankEdge) continue;
            if (!fileEdge && !rankEdge) return false;
            const int bf = fileEdge ? nf - dx : nf + dx, br = rankEdge ? nr - dy : nr + dy;
            if (!OnBoard(bf, br) || !IsSquareHeldByBlackPawn(b, bf, br)) return false;
        }
    return true;
}

namespace {

bool Held(const TChessboard& node, int f, int r) { return IsSquareHeldByBlackPawn(node, f, r); }

bool OnEdge(int f, int r) { return f == 0 || f == 7 || r == 0 || r == 7; }

// A bounce off an edge square leads to a second test from there; that test
// never qualifies for another bounce, and a deeper one is refused outright.
bool BishopShutInWithBounce(TChessboard& node, int s, int depth) {
    const uint8_t* a = node.m_aBoard;
    const int sf = FileOf(s), sr = RankOf(s);
    for (int dx = -1; dx <= 1; dx += 2)
        for (int dy = -1; dy <= 1; dy += 2) {
            const int nf = sf + dx, nr = sr + dy;
            if (!OnBoard(nf, nr)) continue;
            const int n = nr * 8 + nf;
            if (Held(node, nf, nr)) {
                if (a[n]) continue;
                for (int f = nf + dx, r = nr + dy; OnBoard(f, r); f += dx, r += dy) {
                    const uint8_t code = a[r * 8 + f];
                    if (Held(node, f, r)) {
                        if (code) break;
                        continue;
                    }
                    if (IsWhitePiece(code) && !IsWhitePieceMobile(node, f, r)) break;
                    return false;
                }
                continue;
            }
            const bool fileEdge = nf == 0 || nf == 7, rankEdge = nr == 0 || nr == 7;
            if (fileEdge && rankEdge) continue;
            if (!fileEdge && !rankEdge) return false;
            const int rf = fileEdge ? sf : nf + dx, rr = fileEdge ? nr + dy : sr;
            if (Held(node, rf, rr)) continue;
            if (!OnEdge(rf, rr) || depth > 0) return false;

            // Move the bishop to n and ask again from there.
            const uint8_t bishop = a[s], onN = a[n];
            node.m_aBoard[s] = EMPTY;
            RemoveFromCounts(node, s, bishop);
            if (onN) {
                node.m_aBoard[n] = EMPTY;
                RemoveFromCounts(node, n, onN);
            }
            PutPiece(node, n, bishop);
            const bool shut = BishopShutInWithBounce(node, n, depth + 1);
            node.m_aBoard[n] = EMPTY;
            RemoveFromCounts(node, n, bishop);
            PutPiece(node, s, bishop);
            if (onN) PutPiece(node, n, onN);
            if (!shut) return false;
        }
    return true;
}

} // namespace

bool IsWhiteBishopShutIn(TChessboard& node, int square) {
    if (unsigned(square) > 63 || node.m_aBoard[square] != WB) return false;
    uint8_t slots[sizeof node.m_aWhitePieceSquares];
    std::memcpy(slots, node.m_aWhitePieceSquares, sizeof slots);
    const bool shut = BishopShutInWithBounce(node, square, 0);
    // Lifting and putting back can swap a pair of slots; keep them as they were.
    std::memcpy(node.m_aWhitePieceSquares, slots, sizeof slots);
    return shut;
}

uint8_t ListShutInWhitePieces(TChessboard& node, uint8_t* out) {
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s) {
        bool shut = false;
        switch (node.m_aBoard[s]) {
        case WB: shut = IsWhiteBishopShutIn(node, s); break;
        case WR: shut = IsWhiteRookShutInByBlackPawns(node, s); break;
        case WQ: shut = IsWhiteQueenShutIn(node, s); break;
        case WN: shut = AllKnightSquaresHeldByBlackPawns(node, s); break;
        default: break;
        }
        if (!shut) continue;
        if (out && count < 15) out[count] = uint8_t(s);
        ++count;
    }
    return count;
}

bool IsWhitePieceMobile(TChessboard& node, int file, int rank) {
    if (rank < 6 && IsBlackPawnCode(node.At(file, rank + 1))) {
        const int above = SquareOf(file, rank + 1);
        if ((node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) && IsSquareCoveredByUnblockFigure(node, above))
            return false;
        uint8_t capturers[32];
        const uint8_t n = ListBlackCapturersOfSquare(node, file, rank + 1, capturers);
        for (int i = 0; i < n; ++i) {
            const int s = capturers[i] & FOUND_SQUARE_MASK;
            const uint8_t code = node.m_aBoard[s];
            if ((code == BB || code == BR || code == BQ || code == BN) && IsBlackPieceImmobile(node, s, true, true))
                return false;
        }
    }
    const int square = SquareOf(file, rank);
    if (node.m_aBoard[square] == WK) return WhiteKingHasEscapeSquare(node) != 0;
    return CanWhitePieceMove(node, square);
}

bool IsSquareLostToBlackPawnOrBishop(const TChessboard& node, int file, int rank) {
    bool attacked = rank < 6 && BlackHasPawns(node) &&
                    (BlackPawnGuards(node, file - 1, rank + 1, file, rank) ||
                     BlackPawnGuards(node, file + 1, rank + 1, file, rank));
    for (int df = -1; df <= 1 && !attacked; df += 2)
        if (OnBoard(file + df, rank - 1) && node.At(file + df, rank - 1) == BB) attacked = true;
    if (!attacked) return false;
    return !CanWhitePawnCaptureOnSquare(node, file, rank) && !CanWhiteBishopMoveToSquare(node, file, rank) &&
           !CanFreeWhiteKnightReach(node, file, rank);
}
