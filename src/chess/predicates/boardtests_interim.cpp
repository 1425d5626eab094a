#include "chess/predicates/boardtests_interim.h"

#include <algorithm>
#include <optional>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/mate_in_two.h"
#include "chess/queries/captures.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"
#include "problems/problem.h"

namespace {

// A white pawn with a black man in front of it and none to take.
bool IsFixedWhitePawn(const TChessboard& node, int square) {
    if (node.m_aBoard[square] != WP || RankOf(square) == 7) return false;
    if (!IsBlackPiece(node.m_aBoard[square + 8])) return false;
    const int f = FileOf(square);
    if (f > 0 && IsBlackPiece(node.m_aBoard[square + 7])) return false;
    if (f < 7 && IsBlackPiece(node.m_aBoard[square + 9])) return false;
    return true;
}

// A white king, pawn or bishop on `n` that Black should not take (step 3 of
// the safe-direction counts).
bool GuardedWhiteMan(TChessboard& node, int n) {
    const int f = FileOf(n), r = RankOf(n);
    if (CanWhitePawnCaptureOnSquare(node, f, r)) return true;
    uint8_t found = 0;
    return IsSquareAttackedByWhite(node, f, r) && !FindBlackCapturer(node, f, r, found);
}

// Every legal black reply passes `judge` (see EveryMadeBlackMove).
template <class Judge> bool EveryBlackReply(TChessboard& node, Judge judge) {
    TMove moves[248];
    return EveryMadeBlackMove(node, moves, GenerateBlackReplies(node, moves), judge);
}

} // namespace

uint8_t IsBlackMovePossible(TChessboard& node, int from, int to, int) {
    if (!IsBlackPiece(node.m_aBoard[from])) return 0;
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, from, moves);
    uint8_t kept = 0;
    for (uint8_t i = 0; i < n; ++i)
        if (moves[i].to == to) moves[kept++] = moves[i];
    return FilterLegalBlackMoves(node, moves, kept) != 0;
}

uint8_t ListWhiteMovesStoppingStep(TChessboard&, int, int, int, int, TMove* out) {
    out[0] = TMove{0, 0, 0, 0};
    return 1;
}

bool AreKnightSquaresBlackOrOff(const TChessboard& node, int file, int rank, int flag) {
    const int square = SquareOf(file, rank);
    const int8_t* jumps = KnightJumps(square);
    for (int k = 0, m = KnightJumpCount(square); k < m; ++k) {
        const uint8_t code = node.m_aBoard[square + jumps[k]];
        if (!IsBlackPiece(code) || (code == BK && flag != 1)) return false;
    }
    return true;
}

uint8_t GetCheapestWhiteCapturerCode(const TChessboard& node, int file, int rank) {
    uint8_t found[16];
    const uint8_t n = FindPiecesReachingSquare(node, file, rank, found);
    uint8_t best = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const uint8_t code = node.m_aBoard[found[i] & FOUND_SQUARE_MASK];
        if (!best || PieceValue(code) < PieceValue(best)) best = code;
    }
    return best;
}

bool IsWhiteBishopShutInByOwnPawns(TChessboard& node, int square) {
    const int f = FileOf(square), r = RankOf(square);
    for (int df = -1; df <= 1; df += 2)
        for (int dr = -1; dr <= 1; dr += 2) {
            const int x = f + df, y = r + dr;
            if (!OnBoard(x, y)) continue;
            const int n = SquareOf(x, y);
            if (IsFixedWhitePawn(node, n)) continue;
            if ((x == 0 || x == 7) && (y == 0 || y == 7)) continue;
            return false;
        }
    return true;
}

bool IsWhiteRookShutInByOwnPawns(TChessboard& node, int square) {
    constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& d : kSteps) {
        const int x = FileOf(square) + d[0], y = RankOf(square) + d[1];
        if (OnBoard(x, y) && !IsFixedWhitePawn(node, SquareOf(x, y))) return false;
    }
    return true;
}

uint8_t CountBlackRookSafeDirections(TChessboard& node, int square, int exDf, int exDr) {
    constexpr int kSteps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    std::optional<TLiftedPiece> lifted;
    if (IsBlackPiece(node.m_aBoard[square])) lifted.emplace(node, square);
    uint8_t count = 0;
    for (const auto& d : kSteps) {
        if (d[0] == exDf && d[1] == exDr) continue;
        const int x = FileOf(square) + d[0], y = RankOf(square) + d[1];
        if (!OnBoard(x, y)) continue;
        const int n = SquareOf(x, y);
        const uint8_t code = node.m_aBoard[n];
        if (IsBlackPiece(code)) continue;
        if (code == WR || code == WQ || code == WN) {
            ++count;
            continue;
        }
        if (code && GuardedWhiteMan(node, n)) continue;
        if (OnBoard(x + d[0], y + d[1]) && !IsBlackPiece(node.At(x + d[0], y + d[1]))) ++count;
    }
    return count;
}

uint8_t CountBlackQueenSafeDirections(TChessboard& node, int square, int exDf, int exDr) {
    std::optional<TLiftedPiece> lifted;
    if (IsBlackPiece(node.m_aBoard[square])) lifted.emplace(node, square);
    uint8_t count = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            if ((df == 0 && dr == 0) || (df == exDf && dr == exDr) || (df == -exDf && dr == -exDr)) continue;
            int x = FileOf(square) + df, y = RankOf(square) + dr;
            if (!OnBoard(x, y)) continue;
            const uint8_t first = node.At(x, y);
            if (IsBlackPiece(first)) continue;
            if (first == WQ) {
                ++count;
                continue;
            }
            if (first && GuardedWhiteMan(node, SquareOf(x, y))) continue;
            for (x += df, y += dr; OnBoard(x, y); x += df, y += dr) {
                const uint8_t code = node.At(x, y);
                if (IsBlackPiece(code)) break;
                if (code == WQ || !IsSquareAttackedByWhite(node, x, y) ||
                    (IsSquareAttackedByBlack2(node, x, y) && GetCheapestWhiteCapturerCode(node, x, y) == WQ)) {
                    ++count;
                    break;
                }
                if (code) break;
            }
        }
    return count;
}

bool AreAllBlackRepliesPunished(TChessboard& node) {
    return EveryBlackReply(node, [](TChessboard& child, const TMove& move) {
        const uint8_t code = child.m_aBoard[move.to];
        if (code == BK) return IsMateInOne(child) != 0;
        if (IsBlackRookOrQueen(code)) return CanWhiteCaptureOn(child, FileOf(move.to), RankOf(move.to));
        return false;
    });
}

bool DoAllBlackRepliesHangRookOrQueen(TChessboard& node) {
    return EveryBlackReply(node, [](TChessboard& child, const TMove& move) {
        const int f = FileOf(move.to), r = RankOf(move.to);
        if (!IsBlackRookOrQueen(child.m_aBoard[move.to]) || IsSquareAttackedByBlack2(child, f, r)) return false;
        if (KingDistance(move.to, child.BlackKingSquare()) > 1) return true;
        uint8_t found[16];
        return FindWhiteCapturersOfSquare(child, f, r, found) >= 2;
    });
}

uint8_t ScoreBlackRepliesForOrdering(TChessboard& node, uint8_t count, TMove* moves) {
    uint8_t legal = 0;
    for (uint8_t i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) {
            moves[i].SetScore(127);
            continue;
        }
        if (made < 0 || IsRefutingBlackReply(child)) return 255;
        moves[i].SetScore(0);
        ++legal;
    }
    std::stable_sort(moves, moves + count,
                     [](const TMove& a, const TMove& b) { return a.SignedScore() < b.SignedScore(); });
    return legal;
}

bool IsRefutingBlackReply(TChessboard& node) {
    return node.m_chWhiteCheck == 64 || node.m_aPieceCounts[CNT_WQ] == 0;
}

bool CanQueenWinRook(TChessboard& node, int n) {
    if (node.m_aPieceCounts[CNT_WQ] == 0) return false;
    if (TChessProblem* problem = node.m_pProblem) {
        const int16_t target = problem->m_shControlThreadNo.load(std::memory_order_relaxed);
        if (problem->m_nControl.load(std::memory_order_relaxed) != 0 &&
            (target == -1 || (node.m_pSearchData && target == node.m_pSearchData->m_shThreadNo)))
            return false;
    }
    if (n > 1) return false;
    if (node.m_aPieceCounts[CNT_BQ] || node.m_aPieceCounts[CNT_BR] >= 2) return false;
    if (node.m_aPieceCounts[CNT_BR] == 0) return true;
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == BR) return CanWhiteCaptureOn(node, FileOf(s), RankOf(s)) || IsMateInOne(node);
    return IsMateInOne(node) != 0;
}

bool TestPieceOnSquareMoves(TChessboard& node, int square) {
    if (node.m_nPlies == 0) return false;
    if (node.WhiteToMove()) {
        if (node.m_chWhiteCheck != -1) return false;
        TChessboard& child = ChildOnNextRecord(node);
        MakeWhiteNullMove(child);
        return TestPieceOnSquareMoves(child, square);
    }
    if (!IsBlackPiece(node.m_aBoard[square])) return false;
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made < 0) return true;
        if (made == 1 && (child.m_nPlies == 0 || !IsMateInOne(child))) return true;
    }
    return false;
}

bool AllBlackRepliesMatedShort(TChessboard& node) {
    TMove moves[248];
    const int n = GenerateBlackReplies(node, moves);
    bool any = false;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        if (made < 0 || child.m_nPlies == 0) return false;
        any = true;
        if (IsMateInOne(child)) continue;
        if (child.m_nPlies == 1) return false;
        if (child.m_nPlies <= 3) {
            if (!FindMateInTwoCached(child)) return false;
            continue;
        }
        TChessboard& copy = *NextStackRecord(child);
        copy = child;
        copy.m_nPlies = 3;
        if (!FindMateInTwoCached(copy)) return false;
    }
    return any || node.m_chBlackCheck != -1;
}
