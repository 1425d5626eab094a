#include "chess/predicates/mobility/mobility_predicates.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/capture_predicates.h"
#include "chess/predicates/checks/heavy_piece_patterns.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "chess/queries/reach_tests.h"
#include "chess/queries/square_finders.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {

template <bool EnPriseTest, bool OfficerTest = false>
bool HasSafeMove(TChessboard& node, int square, bool capturesOnly) {
    if (node.m_nPlies == 0) return false;
    const uint8_t piece = node.m_aBoard[square];
    const bool pawn = IsBlackPawnCode(piece);
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    for (uint8_t i = 0; i < n; ++i) {
        const int to = moves[i].to;
        const bool changesFile = FileOf(to) != FileOf(square);
        if (capturesOnly && !node.m_aBoard[to] && !(pawn && changesFile)) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        if (made < 0) return true;
        // A checking move is no quiet way out: White must answer it, so it says nothing of Black's spare moves.
        if (child.m_chWhiteCheck >= 0 || CanWhiteCaptureBlackQueen(child)) continue;
        if (EnPriseTest && IsMovedBlackPieceEnPrise(child)) continue;
        if (OfficerTest && CanWhiteWinSomeBlackOfficer(child)) continue;
        if (IsMateInOne(child)) continue;
        if (!pawn || changesFile || !CanWhitePawnCaptureOnSquare(node, FileOf(to), RankOf(to))) return true;
        uint8_t found[kMaxMenPerSide + 1];
        if (FindWhiteDefendersOfSquare(child, FileOf(to), RankOf(to), found) < 2 ||
            IsSquareAttackedByBlack2(child, FileOf(to), RankOf(to)))
            return true;
    }
    return false;
}

// A white officer on file f or watching it from below rank r.
bool WatchesFile(const TChessboard& b, int s, int f, int r) {
    if (FileOf(s) == f) return true;
    for (int q = r - 1; q >= 0; --q)
        if (PieceAttacksSquare(b, SquareOf(f, q), s)) return true;
    return false;
}

bool IsShutIn(TChessboard& b, int s) {
    switch (b.m_aBoard[s]) {
    case WB:
        return IsWhiteBishopShutIn(b, s);
    case WR:
        return IsWhiteRookShutInByBlackPawns(b, s);
    case WQ:
        return IsWhiteQueenShutIn(b, s);
    case WN:
        return AllKnightSquaresHeldByBlackPawns(b, s);
    default:
        return false;
    }
}

} // namespace

int CheckBeforePass(const TChessboard& node, bool whiteCheck) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent || node.m_LastMove.from != node.m_LastMove.to) return -1;
    const int check = whiteCheck ? parent->m_chWhiteCheck : parent->m_chBlackCheck;
    return check >= 0 && check < 64 ? check : -1;
}

bool HasSafeBlackPieceMove(TChessboard& node, int square, bool capturesOnly) {
    return HasSafeMove<true>(node, square, capturesOnly);
}

bool HasSafeBlackPieceMove2(TChessboard& node, int square, bool capturesOnly) {
    return HasSafeMove<false>(node, square, capturesOnly);
}

bool HasSafeBlackPieceMove4(TChessboard& node, int square, bool capturesOnly) {
    return HasSafeMove<true, true>(node, square, capturesOnly);
}

uint8_t CountMobileBlackPieces2(TChessboard& node) {
    if (node.WhiteToMove()) {
        if (node.m_nPlies == 0) return 0;
        TChessboard& child = ChildOnNextRecord(node);
        MakeWhiteNullMove(child);
        return CountMobileBlackPieces2(child);
    }
    const int check = CheckBeforePass(node, true);
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code)) continue;
        bool counts;
        if (check >= 0) {
            if (s == check) {
                counts = true;
            } else {
                TMove moves[32];
                uint8_t n = GenerateBlackPieceMoves(node, s, moves);
                if (IsBlackPawnCode(code)) {
                    uint8_t kept = 0;
                    for (uint8_t i = 0; i < n; ++i)
                        if (FileOf(moves[i].to) != FileOf(s)) moves[kept++] = moves[i];
                    n = kept;
                }
                counts = n && FilterLegalBlackMoves(node, moves, n);
            }
        } else {
            counts = HasSafeBlackPieceMove4(node, s, IsBlackPawnCode(code));
        }
        if (counts) ++count;
    }
    return count;
}

uint8_t ListMobileWhitePieces(TChessboard& node, SquareList64* list) {
    if (!node.WhiteToMove()) {
        if (node.m_chBlackCheck != -1 || node.m_nPlies == 0) return 0;
        TChessboard& child = ChildOnNextRecord(node);
        MakeBlackNullMove(child);
        return ListMobileWhitePieces(child, list);
    }
    if (node.m_nPlies == 0) return 0;
    const int bkf = node.m_chBlackKingFile, bkr = node.m_chBlackKingRank;
    const bool hadFlight = BlackKingHasFlightSquare(node, bkf, bkr);
    const int check = CheckBeforePass(node, false);
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsWhitePiece(code) || code == WP) continue;
        bool counts = s == check;
        TMove moves[32];
        const uint8_t n = counts ? 0 : GenerateWhitePieceMoves(node, s, moves);
        for (uint8_t i = 0; i < n && !counts; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = moves[i];
            if (!MakeWhiteMove(child, move)) continue;
            if (!hadFlight && BlackKingHasFlightSquare(child, bkf, bkr)) continue;
            counts = !IsMovedWhitePieceEnPrise(child);
        }
        if (!counts) continue;
        ++count;
        if (list && list->m_nCount < 64 && !list->Contains(uint8_t(s))) list->Add(uint8_t(s));
    }
    return count;
}

bool IsBlackPawnConeClear(TChessboard& node, int file, int rank) {
    if (rank == 0) return KingDistance(node.WhiteKingSquare(), SquareOf(file, rank)) > 1;
    const int bk = node.BlackKingSquare();
    for (int r = rank - 1; r >= 0; --r)
        for (int f = file - 1; f <= file + 1; ++f) {
            if (f < 0 || f > 7) continue;
            const int s = SquareOf(f, r);
            const uint8_t code = node.m_aBoard[s];
            if (!code) continue;
            if (IsBlackPiece(code)) {
                if (code == BK || f != file) continue;
                const int df = f - FileOf(bk), dr = r - RankOf(bk);
                const bool rankOrDiagonal = (dr == 0 && df != 0) || (df != 0 && Abs(df) == Abs(dr));
                if (rankOrDiagonal && IsDiscoveredCheckLine(node, f, r)) return false;
                continue;
            }
            if (code == WK || code == WP) return false;
            if (WatchesFile(node, s, file, rank) && IsShutIn(node, s)) return false;
        }
    return true;
}

bool IsSquareAttackedByWhiteWithoutKing(const TChessboard& node, int file, int rank) {
    const uint8_t* n = node.m_aPieceCounts;
    if (rank >= 2) {
        if (file > 0 && node.At(file - 1, rank - 1) == WP) return true;
        if (file < 7 && node.At(file + 1, rank - 1) == WP) return true;
    }
    const int square = SquareOf(file, rank);
    if (n[CNT_WN]) {
        const int8_t* jumps = KnightJumps(square);
        for (int k = 0; k < KnightJumpCount(square); ++k)
            if (node.m_aBoard[square + jumps[k]] == WN) return true;
    }
    if (n[CNT_WB] + n[CNT_WQ]) {
        static constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
        for (const auto& d : kDiagonals) {
            const int q = board_geometry::FirstPieceOnRay(node.m_aBoard, square, d[0], d[1]);
            if (q >= 0 && (node.m_aBoard[q] == WB || node.m_aBoard[q] == WQ)) return true;
        }
    }
    if (n[CNT_WR] + n[CNT_WQ]) {
        static constexpr int kLines[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
        for (const auto& d : kLines) {
            const int q = board_geometry::FirstPieceOnRay(node.m_aBoard, square, d[0], d[1]);
            if (q >= 0 && (node.m_aBoard[q] == WR || node.m_aBoard[q] == WQ)) return true;
        }
    }
    return false;
}

bool IsBlackQueenAttackedByLastMove(const TChessboard& node) {
    // A pass attacks nothing: its from and to squares are the king's own.
    if (node.m_LastMove.IsNull()) return false;
    const int from = node.m_LastMove.from, to = node.m_LastMove.to;
    const uint8_t* a = node.m_aBoard;
    for (int q = 0; q < 64; ++q) {
        if (a[q] != BQ) continue;
        if (PieceAttacksSquare(node, q, to)) return true;
        if (q == from) continue;
        const int df = FileOf(from) - FileOf(q), dr = RankOf(from) - RankOf(q);
        const bool straight = df == 0 || dr == 0, diagonal = !straight && Abs(df) == Abs(dr);
        if ((!straight && !diagonal) || !board_geometry::LineIsClear(a, q, from)) continue;
        const int behind = board_geometry::FirstPieceOnRay(a, from, Sign(df), Sign(dr));
        if (behind >= 0 && (straight ? IsWhiteRookOrQueen(a[behind]) : IsWhiteBishopOrQueen(a[behind])))
            return true;
    }
    return false;
}
