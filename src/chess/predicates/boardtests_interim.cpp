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

bool CanWhitePawnPromoteNow(const TChessboard& cb) {
    TChessboard& b = const_cast<TChessboard&>(cb); // a pawn is lifted for the probe and put back
    const uint8_t* a = b.m_aBoard;
    const int check = b.m_chWhiteCheck, king = b.BlackKingSquare();
    for (int from = 48; from < 56; ++from) {
        if (a[from] != WP) continue;
        int f = from & 7;
        for (int side : {0, -1, 1}) {
            if (f + side < 0 || f + side > 7) continue;
            int to = from + 8 + side;
            if (side == 0 ? a[to] != 0 : (!IsBlackPiece(a[to]) || a[to] == BK)) continue;
            if (check != -1 && check != to) continue;
            if (MoveExposesWhiteKing(b, f, 6, to & 7, 7)) continue;
            TLiftedPiece pawn(b, from);
            uint8_t found;
            if (FindBlackCapturer(b, to & 7, 7, found)) continue;
            if (KingDistance(to, king) <= 1 && !FindWhiteAttacker(b, to & 7, 7, found)) continue;
            return true;
        }
    }
    return false;
}

uint8_t AddCheckingAndThreatMoves(TChessboard& b, uint8_t count, TMove* list) {
    TMove moves[248];
    const int n = GenerateMovesOfSideToMove(b, moves);
    for (int i = 0; i < n && count < 248; ++i) {
        bool listed = false;
        for (int j = 0; j < count && !listed; ++j)
            listed = IsSameMove(list[j], moves[i]);
        if (listed) continue;
        TChessboard* child = &ChildOnNextRecord(b);
        TMove move = moves[i];
        if (MakeWhiteMove(*child, move) && child->m_chBlackCheck != -1) list[count++] = moves[i];
    }
    return count;
}

uint8_t FindWhitePieceCoveringSquare(const TChessboard& node, int file, int rank, uint8_t& out) {
    if (KingDistance(node.WhiteKingSquare(), SquareOf(file, rank)) == 1) {
        out = uint8_t(node.WhiteKingSquare());
        return 1;
    }
    uint8_t found[16];
    if (!FindPiecesReachingSquare(node, file, rank, found)) return 0;
    out = found[0];
    return 1;
}

uint8_t FindBlackPieceCoveringSquare(const TChessboard& node, int file, int rank, uint8_t& out) {
    if (KingDistance(node.BlackKingSquare(), SquareOf(file, rank)) == 1) {
        out = uint8_t(node.BlackKingSquare());
        return 1;
    }
    return FindBlackCapturer(node, file, rank, out);
}

uint8_t ListBlackPiecesCoveringSquare(const TChessboard& node, int file, int rank, uint8_t* out) {
    return ListBlackAttackersOfSquare2(node, file, rank, out);
}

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

uint8_t FindHangingWhitePiece(TChessboard& node) {
    constexpr uint8_t kKinds[3][2] = {{WQ, WQ}, {WR, WR}, {WB, WN}};
    for (const auto& kinds : kKinds)
        for (int s = 0; s < 64; ++s) {
            const uint8_t code = node.m_aBoard[s];
            if (code != kinds[0] && code != kinds[1]) continue;
            const int f = FileOf(s), r = RankOf(s);
            if (IsSquareAttackedByBlack(node, f, r) && !IsAttackedByWhite(node, f, r)) return uint8_t(s);
        }
    return NO_SQUARE;
}
