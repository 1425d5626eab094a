#include "search/heuristics/kings/surrounded_king_predicates.h"

#include <bit>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/movegen/make_move_filters.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/kings/small_tests.h"
#include "search/heuristics/relaxation_predicates.h" // WhiteOfficers, BlackOfficers
#include "chess/board/square_tests.h"
#include "chess/predicates/kings/black_king_neighbourhood.h"

namespace {

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::Sign;

bool OnEdgeSquare(int s) {
    const int f = FileOf(s), r = RankOf(s);
    return f == 0 || f == 7 || r == 0 || r == 7;
}



// Squares strictly between a and b, which share a rank, file or diagonal, are
// empty; a square next to (or equal to) the other is trivially clear.
bool Clear(const TChessboard& b, int a, int c) {
    return a == c || LineIsClear(b.m_aBoard, a, c);
}

constexpr uint64_t kFreeSquaresFileA = 0x0101010101010101ull;
constexpr uint64_t kFreeSquaresEdge = 0xFF818181818181FFull;

// The free squares of the black king (the king lifted by the caller), with
// those on the board edge counted apart for the weighted count.
struct TFreeSquares {
    uint8_t squares[8];
    int count = 0;
    int edge = 0;

    // The free squares as bits, asked of all the neighbours at once. With
    // `enoughLeft` >= 0 White's attacks are asked only until at most that
    // many squares are left: the bits may then hold attacked squares.
    static uint64_t FreeBits(const TChessboard& b, int enoughLeft = -1) {
        const int king = SquareOf(b.m_chBlackKingFile, b.m_chBlackKingRank);
        const uint64_t open = board_geometry::kStepMasks.kingZone[king] & ~(uint64_t(1) << king) &
                              ~board_geometry::BlackSquares(b.m_aBoard);
        return open & ~SquaresAttackedByWhiteThroughOwnPiece(b, open, enoughLeft);
    }
    // Count(weighted) of the squares `free`, with no list.
    static int CountOf(uint64_t free, bool weighted) {
        const int all = board_geometry::CountBits(free);
        return weighted ? all - board_geometry::CountBits(free & kFreeSquaresEdge) / 2 : all;
    }
    void List(const TChessboard& b) { List(b, FreeBits(b)); }
    void List(const TChessboard& b, uint64_t free) {
        const int kf = b.m_chBlackKingFile;
        // Listed file by file from the king's left, each file upwards: the
        // order the tests of the squares read them in.
        count = 0;
        for (int f = kf - 1; f <= kf + 1; ++f) {
            if (f < 0 || f > 7) continue;
            for (uint64_t column = free & (kFreeSquaresFileA << f); column; column &= column - 1)
                squares[count++] = uint8_t(std::countr_zero(column));
        }
        edge = board_geometry::CountBits(free & kFreeSquaresEdge);
    }
    int Count(bool weighted) const { return weighted ? count - edge / 2 : count; }
};

// A white rook can shut the line next to the king: `onFile` the free line is
// file `line` (the king's rank is `cross`), otherwise rank `line` (the king's
// file is `cross`).
bool CanRookCloseLine(TChessboard& b, int rook, bool onFile, int line, int cross) {
    const uint8_t* a = b.m_aBoard;
    const int rf = FileOf(rook), rr = RankOf(rook);
    // The square of the free line level with the king.
    const int goal = onFile ? SquareOf(line, cross) : SquareOf(cross, line);
    const int along = onFile ? rf : rr;
    if (along == line) {
        // On the free line already: one piece stands between rook and goal.
        if (rook == goal) return false;
        const int between = board_geometry::OnlyPieceBetween(a, rook, goal);
        if (between < 0) return false;
        if (IsWhitePiece(a[between])) return true;
        uint8_t capturer;
        return !MoveExposesWhiteKing(b, rf, rr, FileOf(between), RankOf(between)) &&
               !FindBlackCapturer(b, FileOf(between), RankOf(between), capturer);
    }
    // Along its own file (rank) onto the free line.
    const int target = onFile ? SquareOf(line, rr) : SquareOf(rf, line);
    if (!Clear(b, rook, target) || IsWhitePiece(a[target])) return false;
    if (!Clear(b, target, goal)) return false;
    if (MoveExposesWhiteKing(b, rf, rr, FileOf(target), RankOf(target))) return false;
    uint8_t capturer;
    return !FindBlackCapturer(b, FileOf(target), RankOf(target), capturer);
}

// The count's four-flight rule: four free squares against a threshold of three.
// The first white rook, then queen (by slots when they are complete: the
// queen first, then the rooks) that can close the line, or -1.
template <class QueenCloses, class RookCloses>
int FindLineCloser(const TChessboard& b, QueenCloses queenCloses, RookCloses rookCloses) {
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    if (!b.m_bSlotsComplete) {
        for (int s = 0; s < 64; ++s)
            if (a[s] == WR && rookCloses(s)) return s;
        for (int s = 0; s < 64; ++s)
            if (a[s] == WQ && queenCloses(s)) return s;
        return -1;
    }
    const uint8_t* slot = b.m_aWhitePieceSquares;
    if (n[CNT_WQ] && slot[SLOT_Q] < 64 && queenCloses(slot[SLOT_Q])) return slot[SLOT_Q];
    for (int i = 0; i < 2 && i < n[CNT_WR]; ++i)
        if (slot[SLOT_R0 + i] < 64 && rookCloses(slot[SLOT_R0 + i])) return slot[SLOT_R0 + i];
    return -1;
}

// Closes the free file or rank beside the black king with a white rook or
// queen, the first that qualifies deciding: held unless Black can then take
// another white heavy piece.
bool CloseFreeLine(TChessboard& b, int line, bool onFile) {
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    const int closer =
        onFile ? FindLineCloser(
                     b, [&](int q) { return CanQueenCloseFile(b, line, kr, q); },
                     [&](int r) { return CanRookCloseLine(b, r, true, line, kr); })
               : FindLineCloser(
                     b, [&](int q) { return CanQueenCloseRank(b, kf, line, q); },
                     [&](int r) { return CanRookCloseLine(b, r, false, line, kf); });
    return closer >= 0 && !CanBlackCaptureWhiteHeavyPiece(b, uint8_t(closer));
}

// Black pieces next to the king that Black does not defend and two
// or more white pieces attack do not block the king.
void RecountWithoutLooseGuards(TChessboard& b, TFreeSquares& fl) {
    TLooseBlackGuardsLift lift(b);
    fl.List(b);
}

// Mode -1: signs that the net is tight enough for the dead-end test.
bool NetLooksTight(TChessboard& b) {
    const uint8_t* n = b.m_aPieceCounts;
    const uint8_t* a = b.m_aBoard;
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank, bk = b.BlackKingSquare();
    const int edge = BlackKingEdgeDistance(b), officers = WhiteOfficers(b);
    if (n[CNT_WQ] + n[CNT_WR] >= 2 && IsBlackKingFencedAtDistanceTwo(b)) return true;
    if (n[CNT_WQ] && officers > 1 && (edge < 2 || KingDistance(bk, b.WhiteKingSquare()) == 2)) return true;
    // A rook that checks safely in one move along its file or rank.
    auto checksSafely = [&](int rook) {
        const int meets[2] = {SquareOf(FileOf(rook), kr), SquareOf(kf, RankOf(rook))};
        for (int m : meets) {
            if (m == rook || m == bk || IsWhitePiece(a[m])) continue;
            if (!Clear(b, rook, m) || !Clear(b, m, bk)) continue;
            if (!IsSquareAttackedByBlack(b, FileOf(m), RankOf(m))) return true;
        }
        return false;
    };
    if (b.m_bSlotsComplete) {
        for (int i = 0; i < n[CNT_WR] && i < 2; ++i)
            if (b.m_aWhitePieceSquares[SLOT_R0 + i] < 64 && checksSafely(b.m_aWhitePieceSquares[SLOT_R0 + i]))
                return true;
    } else {
        for (int s = 0; s < 64; ++s)
            if (a[s] == WR && checksSafely(s)) return true;
    }
    if (edge == 1 && n[CNT_WQ] + n[CNT_WR] && officers >= 2) {
        if ((kf == 1 && HasWhiteRookOrQueenOnLine(b, true, 3)) || (kf == 6 && HasWhiteRookOrQueenOnLine(b, true, 4))) return true;
        if ((kr == 1 && HasWhiteRookOrQueenOnLine(b, false, 3)) || (kr == 6 && HasWhiteRookOrQueenOnLine(b, false, 4))) return true;
    }
    // White's last move checked and Black interposed.
    const TChessboard* parent = b.m_pPrev;
    if (parent && parent->m_chBlackCheck != -1) {
        const TMove last = b.m_LastMove;
        const bool tookChecker = parent->m_chBlackCheck < 64 && last.to == uint8_t(parent->m_chBlackCheck);
        const bool kingMoved = last.to < 64 && a[last.to] == BK;
        if (!tookChecker && !kingMoved) return true;
    }
    return false;
}

// Past the dead-end test: a king with little room beyond a heavy white
// force still counts as caught.
uint8_t DeadEndFallback(TChessboard& b, int count) {
    const uint8_t* n = b.m_aPieceCounts;
    if (n[CNT_WQ] + n[CNT_WR] > 2 && n[CNT_WB] + n[CNT_WN] > 2 && CountFreeSquaresTwoFromBlackKing(b) < 3) return 0;
    return uint8_t(count);
}

// 0 when every free square is a dead end for the king, else `count`.
uint8_t DeadEnds(TChessboard& b, const uint8_t* squares, int listed, int threshold, int count, bool weighted) {
    const uint8_t* n = b.m_aPieceCounts;
    for (int i = 0; i < listed; ++i) {
        const int s = squares[i], f = FileOf(s), r = RankOf(s);
        const int m = weighted ? CountFreeSquaresAroundWeighted(b, f, r) : CountBlackKingSafeNeighbours(b, f, r);
        if (m <= threshold) continue;
        if (m > threshold + 1) return DeadEndFallback(b, count);
        if (n[CNT_WQ] && IsBlackKingAreaCoveredByWhiteQueen(b, f, r)) continue;
        if (!OnEdgeSquare(s)) return DeadEndFallback(b, count);
        if (n[CNT_WQ] + n[CNT_WR] == 0 || WhiteOfficers(b) < 3 || BlackOfficers(b)) return DeadEndFallback(b, count);
    }
    return 0;
}

uint8_t CountFree(TChessboard& b, int threshold, int mode, bool weighted) {
    const uint8_t* n = b.m_aPieceCounts;
    TFreeSquares fl;
    int count;
    {
        // A king has no count or slot: lifting it empties its square alone.
        TRawSquareLift king(b, b.BlackKingSquare());
        // Most counts stay within the threshold: the count answers them with
        // no list, and White's attacks are asked only until at most
        // `threshold` squares are left (the weighted count is at most the
        // plain one). Above it the bits are exact.
        const uint64_t free = TFreeSquares::FreeBits(b, threshold);
        count = TFreeSquares::CountOf(free, weighted);
        if (count <= threshold) return uint8_t(count);
        fl.List(b, free);
        if (count == 4 && threshold == 3 && n[CNT_WQ] + n[CNT_WR] &&
            FourAgainstThree(b, fl.squares, weighted ? count : fl.count, CloseFreeLine) == 3)
            return 3;
        RecountWithoutLooseGuards(b, fl);
        count = fl.Count(weighted);
    }
    if (count <= threshold || mode == 0) return uint8_t(count);
    if (mode == -1 && !NetLooksTight(b)) return uint8_t(count);
    const int listed = weighted ? (count < fl.count ? count : fl.count) : fl.count;
    return DeadEnds(b, fl.squares, listed, threshold, count, weighted);
}

} // namespace

uint8_t CountBlackKingFreeSquares(TChessboard& node, uint8_t threshold, int mode) {
    return CountFree(node, threshold, mode, false);
}

uint8_t CountBlackKingFreeSquaresManyQueens(TChessboard& node, uint8_t threshold) {
    return CountFree(node, threshold, -1, true);
}

namespace {

// The queen on q reaches, in one safe move, a square X of the line through
// (file, rank) from which it sees that square along the line: the line is
// the file when `alongFile`, else the rank.
bool CanQueenCloseLine(TChessboard& b, int file, int rank, int q, bool alongFile) {
    const uint8_t* a = b.m_aBoard;
    const int goal = SquareOf(file, rank), qf = FileOf(q), qr = RankOf(q);
    if ((alongFile ? qf == file : qr == rank)) {
        if (q == goal) return false;
        // On the line already: a single piece stands between.
        const int between = board_geometry::OnlyPieceBetween(a, goal, q);
        if (between < 0) return false;
        if (IsWhitePiece(a[between])) return true;
        uint8_t capturer;
        return !MoveExposesWhiteKing(b, qf, qr, FileOf(between), RankOf(between)) &&
               !FindBlackCapturer(b, FileOf(between), RankOf(between), capturer);
    }
    // Straight across onto the line.
    const int x = alongFile ? SquareOf(file, qr) : SquareOf(qf, rank);
    if (Clear(b, q, x) && Clear(b, x, goal) && !IsWhitePiece(a[x]) &&
        !MoveExposesWhiteKing(b, qf, qr, FileOf(x), RankOf(x))) {
        uint8_t capturer;
        if (!FindBlackCapturer(b, FileOf(x), RankOf(x), capturer)) return true;
    }
    // Diagonally onto the line, first forwards then backwards.
    const int v = alongFile ? Abs(qf - file) : Abs(qr - rank);
    for (int sign = 1; sign >= -1; sign -= 2) {
        const int f = alongFile ? file : qf + sign * v, r = alongFile ? qr + sign * v : rank;
        if (!OnBoard(f, r)) continue;
        const int x2 = SquareOf(f, r);
        if (!Clear(b, q, x2) || !Clear(b, x2, goal) || IsWhitePiece(a[x2])) continue;
        uint8_t attackers[2 * kMaxMenPerSide];
        if (FindBlackAttackersOfSquare(b, f, r, attackers) == 0) return true;
    }
    return false;
}

bool Sees(const TChessboard& b, int from, int to) {
    if (from == to) return false;
    if (!board_geometry::OnSameRankOrFile(from, to) && !board_geometry::OnSameDiagonal(from, to)) return false;
    return LineIsClear(b.m_aBoard, from, to);
}

// The white queens a test may use: the slot queen, or every queen on the board.
int CollectWhiteQueens(const TChessboard& b, bool slotQueen, uint8_t* out) {
    int n = 0;
    if (slotQueen) {
        const int q = b.m_aWhitePieceSquares[SLOT_Q];
        if (b.m_aPieceCounts[CNT_WQ] && q < 64 && b.m_aBoard[q] == WQ) out[n++] = uint8_t(q);
        return n;
    }
    for (int s = 0; s < 64 && n < 16; ++s)
        if (b.m_aBoard[s] == WQ) out[n++] = uint8_t(s);
    return n;
}

} // namespace

bool CanQueenCloseFile(TChessboard& node, int file, int rank, int queen) {
    if (!OnBoard(file, rank) || queen < 0 || queen > 63) return false;
    return CanQueenCloseLine(node, file, rank, queen, true);
}

bool CanQueenCloseRank(TChessboard& node, int file, int rank, int queen) {
    if (!OnBoard(file, rank) || queen < 0 || queen > 63) return false;
    return CanQueenCloseLine(node, file, rank, queen, false);
}

bool QueenReachesKingZone(const TChessboard& node, int square) {
    if (square < 0 || square > 63) return false;
    const uint8_t* a = node.m_aBoard;
    const int bk = node.BlackKingSquare(), kf = FileOf(bk), kr = RankOf(bk);
    const int sf = FileOf(square), sr = RankOf(square);
    if (KingDistance(square, bk) <= 2) return true;
    if (Abs(sf - kf) <= 1 && sr != kr && Clear(node, square, SquareOf(sf, kr + Sign(sr - kr)))) return true;
    if (Abs(sr - kr) <= 1 && sf != kf && Clear(node, square, SquareOf(kf + Sign(sf - kf), sr))) return true;
    if (Abs(Abs(sf - kf) - Abs(sr - kr)) <= 2) {
        const int df = Sign(kf - sf), dr = Sign(kr - sr);
        for (int f = sf + df, r = sr + dr; OnBoard(f, r); f += df, r += dr) {
            const int s = SquareOf(f, r);
            if (KingDistance(s, bk) <= 1) return true;
            if (a[s]) return false;
        }
    }
    return false;
}

uint8_t ListWhiteKingDiscoverySquares(TChessboard& node, uint8_t* out) {
    const uint8_t* a = node.m_aBoard;
    const int wk = node.WhiteKingSquare(), bk = node.BlackKingSquare();
    if (wk == bk || !board_geometry::OnSameDiagonal(wk, bk) || !LineIsClear(a, wk, bk)) return 0;
    const int df = Sign(FileOf(wk) - FileOf(bk)), dr = Sign(RankOf(wk) - RankOf(bk));
    const int behind = board_geometry::FirstPieceOnRay(a, wk, df, dr);
    if (behind < 0 || !IsWhiteBishopOrQueen(a[behind])) return 0;
    TRawSquareLift king(node, wk);
    uint8_t n = 0;
    for (int sf = -1; sf <= 1; ++sf)
        for (int sr = -1; sr <= 1; ++sr) {
            if ((sf == 0 && sr == 0) || (sf == df && sr == dr) || (sf == -df && sr == -dr)) continue;
            const int f = FileOf(wk) + sf, r = RankOf(wk) + sr;
            if (!OnBoard(f, r) || IsWhitePiece(a[SquareOf(f, r)])) continue;
            if (!IsSquareAttackedByBlack(node, f, r)) out[n++] = uint8_t(SquareOf(f, r));
        }
    return n;
}

bool HasWhiteKingApproachKeepingNet(TChessboard& node) {
    const int wk = node.WhiteKingSquare(), bk = node.BlackKingSquare();
    if (KingDistance(wk, bk) != 3) return false;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = FileOf(wk) + df, r = RankOf(wk) + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            const int s = SquareOf(f, r);
            if (KingDistance(s, bk) != 2 || IsWhitePiece(node.m_aBoard[s])) continue;
            {
                TRawSquareLift king(node, wk);
                if (IsSquareAttackedByBlack2(node, f, r)) continue;
            }
            bool keeps;
            {
                TMovedPiece step(node, wk, s, 0);
                uint8_t flights;
                {
                    TRawSquareLift blackKing(node, bk);
                    flights = CountBlackKingFlightSquares(node);
                }
                keeps = flights == 0;
                if (flights == 1) {
                    const TChessboard* parent = node.m_pPrev;
                    const int from = node.m_LastMove.from;
                    const bool kingMoved = parent && from < 64 && parent->m_aBoard[from] == BK;
                    keeps = !kingMoved || !IsAttackedByWhite(node, FileOf(from), RankOf(from));
                }
                if (keeps) {
                    --node.m_nPlies;
                    keeps = !BlackHasCheckingMove(node);
                    ++node.m_nPlies;
                }
            }
            if (keeps) return true;
        }
    return false;
}

uint8_t CountBlackGuardsAroundKing(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int sum = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = kf + df, r = kr + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            uint8_t capturers[2 * kMaxMenPerSide];
            const uint8_t n = ListBlackCapturersOfSquare(node, f, r, capturers);
            for (uint8_t i = 0; i < n; ++i)
                if ((node.m_aBoard[capturers[i] & FOUND_SQUARE_MASK] & ~BLOCKED_PAWN_MARK) != BP) ++sum;
        }
    return uint8_t(sum);
}

uint8_t FindQueenWinNextToBlackKing(TChessboard& node, bool slotQueen) {
    uint8_t queens[16];
    const int count = CollectWhiteQueens(node, slotQueen, queens);
    const int bk = node.BlackKingSquare();
    auto wins = [&](int q, int s) {
        return !MoveExposesWhiteKing(node, FileOf(q), RankOf(q), FileOf(s), RankOf(s)) &&
               !CanBlackCaptureOnSquare(node, FileOf(s), RankOf(s), q);
    };
    if (node.m_chWhiteCheck == -1) {
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr) {
                if (df == 0 && dr == 0) continue;
                const int s = board_geometry::FirstPieceOnRay(node.m_aBoard, bk, df, dr);
                if (s < 0 || !IsBlackPiece(node.m_aBoard[s])) continue;
                for (int i = 0; i < count; ++i)
                    if (Sees(node, queens[i], s) && wins(queens[i], s)) return uint8_t(s);
            }
        return NO_SQUARE;
    }
    const int checker = node.m_chWhiteCheck;
    if (checker < 0 || checker > 63 || count == 0) return NO_SQUARE;
    // The queen takes the checker and stands on a free line to the black king.
    for (int i = 0; i < count; ++i)
        if (Sees(node, queens[i], checker) && Sees(node, checker, bk) && wins(queens[i], checker))
            return uint8_t(checker);
    return NO_SQUARE;
}
