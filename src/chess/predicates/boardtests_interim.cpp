#include "chess/predicates/boardtests_interim.h"

#include <algorithm>

#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/material_gain.h"
#include "chess/predicates/mobility_predicates.h"
#include "chess/queries/captures.h"
#include "chess/queries/king_neighbourhood.h"
#include "chess/queries/piece_mobility.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"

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

bool CanPieceOnSquareMove(TChessboard& node, int file, int rank) {
    const uint8_t code = node.At(file, rank);
    if (IsBlackPiece(code)) return CanBlackPieceMove(node, file, rank);
    return IsWhitePiece(code) && TestWhitePieceStuck(node, file, rank) != 0;
}

uint8_t GetBestBlackCaptureValue(TChessboard& node) {
    uint8_t best = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsWhitePiece(code) || code == WK || PieceValue(code) <= best) continue;
        uint8_t takers[kMaxMenPerSide + 1];
        const uint8_t n = FindBlackCapturersOfSquare(node, FileOf(s), RankOf(s), takers);
        if (!n) continue;
        const int f = FileOf(s), r = RankOf(s);
        const uint8_t cheapest = PickLeastValuablePiece(node, n, takers);
        bool defended;
        {
            TLiftedPiece piece(node, s);
            defended = IsSquareAttackedByWhite(node, f, r) != 0;
        }
        if (!defended || (cheapest != 0xFF && PieceValue(node.m_aBoard[cheapest]) < PieceValue(code)))
            best = PieceValue(code);
    }
    return best;
}

uint8_t GetBestBlackPromotionGain(TChessboard& node) {
    return GetBestBlackPromotionGainSimple(node);
}

bool IsUnstoppablePassedPawn(const TChessboard& node, int file, int rank) {
    if (rank >= 7) return true;
    const uint8_t* n = node.m_aPieceCounts;
    if (n[CNT_BQ] + n[CNT_BR] + n[CNT_BB] + n[CNT_BN]) return false;
    const int bf = node.m_chBlackKingFile, br = node.m_chBlackKingRank;
    const int fileGap = board_geometry::Abs(bf - file);
    if (7 - rank >= std::max(board_geometry::Abs(br - 7), fileGap) && fileGap < 2) return false;
    for (int r = rank + 1; r <= 7; ++r) {
        const uint8_t code = node.At(file, r);
        if (IsBlackPiece(code) || code == WP) return false;
        for (int f = file - 1; f <= file + 1; f += 2)
            if (f >= 0 && f <= 7 && (node.At(f, r) & ~BLOCKED_PAWN_MARK) == BP) return false;
    }
    return true;
}

bool MoveKeepsPromotionGuard(TChessboard&, int, int) {
    return true;
}

uint8_t TestWhitePieceStuck(TChessboard& node, int file, int rank) {
    const int s = SquareOf(file, rank);
    const uint8_t code = node.m_aBoard[s];
    if (!IsWhitePiece(code)) return 0;
    if (code == WK) return WhiteKingHasFlightSquare(node);
    TMove moves[32];
    const uint8_t n = GenerateWhitePieceMoves(node, s, moves);
    return n && FilterLegalWhiteMoves(node, moves, n) ? 1 : 0;
}

bool IsSquareCoveredForBlack(const TChessboard& node, int file, int rank) {
    bool covered = false;
    for (int side = -1; side <= 1 && !covered; side += 2) {
        const int f = file + side;
        if (OnBoard(f, rank + 1) && (node.At(f, rank + 1) & ~BLOCKED_PAWN_MARK) == BP)
            covered = !MoveExposesBlackKing(node, f, rank + 1, file, rank);
        if (!covered && OnBoard(f, rank - 1) && node.At(f, rank - 1) == BB)
            covered = !MoveExposesBlackKing(node, f, rank - 1, file, rank);
    }
    return covered && !CanWhitePawnCaptureOnSquare(node, file, rank);
}

uint8_t ListWhiteAttackersWithMarks(const TChessboard& node, int file, int rank, uint8_t* out) {
    return ListWhiteAttackersOfSquare2(node, file, rank, out);
}

bool CanWhiteCaptureBlackQueen(TChessboard& node) {
    if (node.m_aPieceCounts[CNT_BQ] != 1) return false;
    int q = -1;
    for (int s = 0; s < 64 && q < 0; ++s)
        if (node.m_aBoard[s] == BQ) q = s;
    if (q < 0) return false;
    const int from = node.m_LastMove.from;
    if (q == from || !board_geometry::OnSameDiagonal(q, from)) return false;
    return CanWhiteCaptureOn(node, FileOf(q), RankOf(q));
}

bool AreBlackPiecesBlocked(TChessboard& node, uint8_t*) {
    static constexpr int kSteps[8][2] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, -1},
                                         {0, 1},   {1, -1}, {1, 0},  {1, 1}};
    auto open = [&](int f, int r) {
        return OnBoard(f, r) && (!IsBlackPiece(node.At(f, r)) || node.At(f, r) == BK);
    };
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        const int f = FileOf(s), r = RankOf(s);
        if (code == BN) {
            const int8_t* jumps = KnightJumps(s);
            for (int k = 0; k < KnightJumpCount(s); ++k) {
                const int t = s + jumps[k];
                if (open(FileOf(t), RankOf(t))) return false;
            }
        } else if (code == BB || code == BR || code == BQ) {
            for (const auto& d : kSteps) {
                const bool diagonal = d[0] != 0 && d[1] != 0;
                if ((code == BB && !diagonal) || (code == BR && diagonal)) continue;
                if (open(f + d[0], r + d[1])) return false;
            }
        }
    }
    return true;
}

uint8_t AddCapturesOfQueenOrChecker(TChessboard& node, uint8_t count, TMove* list) {
    if (node.m_nPlies < 2) return count;
    const int check = node.m_chWhiteCheck;
    for (int s = 0; s < 64; ++s) {
        if (!IsWhitePiece(node.m_aBoard[s])) continue;
        TMove captures[32];
        const uint8_t n = GenerateCapturesOfPiece(node, s, captures);
        for (uint8_t i = 0; i < n && count < 248; ++i) {
            const int to = captures[i].to;
            if (node.m_aBoard[to] != BQ && (check < 0 || check >= 64 || to != check)) continue;
            bool listed = false;
            for (uint8_t j = 0; j < count && !listed; ++j)
                listed = IsSameMove(list[j], captures[i]);
            if (listed) continue;
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = captures[i];
            if (MakeWhiteMove(child, move) && child.m_chBlackCheck == -1) list[count++] = captures[i];
        }
    }
    return count;
}

uint8_t CountMobileBlackQueens(TChessboard&) {
    return 0;
}
uint8_t CountMobileBlackRooks(TChessboard&) {
    return 0;
}
uint8_t CountMobileBlackBishops(TChessboard&) {
    return 0;
}
uint8_t CountMobileBlackKnights(TChessboard&) {
    return 0;
}

bool HasSafeBlackPieceMove4(TChessboard& node, int square, bool capturesOnly) {
    return HasSafeBlackPieceMoveNotEnPrise(node, square, capturesOnly);
}
