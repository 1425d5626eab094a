#include "search/probes/pawn_race_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/predicates/mobility/cover_mobility.h"
#include "search/analysers/pawns/pawn_races.h"
#include "search/analysers/pawns/pawn_route_tests.h"
#include "search/probes/endgame_board_tests.h"
#include "search/probes/probe_helpers.h"

using board_geometry::Abs;

namespace {

// The number of bishop moves of the black bishop on `bishop` to `target`; -1 unreachable.
int BishopMovesTo(const TChessboard& b, int bishop, int target) {
    int8_t map[64];
    for (int8_t& m : map)
        m = -1;
    map[target] = 0;
    SquareList64 frontier;
    frontier.Clear();
    frontier.Add(uint8_t(target));
    TChessboard scratch = b; // the walk only reads the board
    MapBlackBishopDistances(scratch, map, frontier, bishop);
    return map[bishop];
}

bool OnLineWithBlackKing(const TChessboard& b, int s) {
    const int king = b.BlackKingSquare();
    return s != king && (board_geometry::OnSameRankOrFile(s, king) || board_geometry::OnSameDiagonal(s, king));
}

} // namespace

bool IsBlackPawnCapturePinned(const TChessboard& b, int p, int t) {
    return probes::BlackMoveLeavesPin(b, p, t);
}

bool IsUnstoppablePassedPawn(const TChessboard& b, int file, int rank) {
    if (rank >= 7) return true;
    const uint8_t* n = b.m_aPieceCounts;
    const int others = n[CNT_BQ] + n[CNT_BR] + n[CNT_BN] + n[CNT_BB];
    if (others > 1 || (others == 1 && n[CNT_BB] != 1)) return false;
    if (n[CNT_BB]) {
        for (int s = 0; s < 64; ++s)
            if (b.m_aBoard[s] == BB && CanBishopStopPawn(b, s, file, rank)) return false;
    }
    const int kf = b.m_chBlackKingFile, kr = b.m_chBlackKingRank;
    const int gap = Abs(kf - file), toGo = Abs(kr - 7);
    if (7 - rank >= (gap > toGo ? gap : toGo)) {
        if (gap < 2) return false;
        TChessboard copy = b;
        SquareList64 region;
        ListBlackKingRegion(copy, region);
        for (int i = 0; i < region.Count(); ++i)
            if (FileOf(region[i]) == file) return false;
    }
    for (int r = rank + 1; r <= 7; ++r) {
        const uint8_t code = b.At(file, r);
        if (IsBlackPiece(code) || code == WP) return false;
        for (int f = file - 1; f <= file + 1; f += 2)
            if (f >= 0 && f <= 7 && IsBlackPawnCode(b.At(f, r))) return false;
    }
    return true;
}

bool CanBishopStopPawn(const TChessboard& b, int bishop, int file, int rank) {
    const uint8_t* a = b.m_aBoard;
    const int promotion = SquareOf(file, 7);
    const bool whiteToMove = b.WhiteToMove();
    if (whiteToMove) {
        for (int side = -1; side <= 1; side += 2) {
            const int f = file + side;
            if (f < 0 || f > 7 || rank >= 7) continue;
            const int t = SquareOf(f, rank + 1);
            if (IsBlackPiece(a[t]) && !probes::WhiteMoveLeavesPin(b, SquareOf(file, rank), t) &&
                !IsSquareAttackedByBlack(b, f, rank + 1))
                return false;
        }
        if (rank == 6) {
            if (a[promotion] || IsSquareAttackedByBlack(b, file, 7)) return true;
            if (!board_geometry::OnSameDiagonal(bishop, promotion) ||
                !board_geometry::LineIsClear(a, bishop, promotion))
                return false;
            if (!OnLineWithBlackKing(b, bishop)) return true;
            return !probes::BlackMoveLeavesPin(b, bishop, promotion);
        }
        if (rank == 5) {
            if (a[SquareOf(file, 6)] || a[promotion] || b.BlackKingSquare() == promotion ||
                IsSquareAttackedByBlack2(b, file, 7))
                return true;
            if (KingDistance(b.BlackKingSquare(), promotion) == 1 && !IsAttackedByWhite(b, file, 7)) return true;
            TChessboard copy = b;
            return CanOtherBlackPieceCoverSquare(copy, file, 7);
        }
    }
    if (FileOf(bishop) == file && RankOf(bishop) > rank) return true;
    const int j = SquareColour(bishop) == SquareColour(promotion) ? 1 : 0;
    const int moves = BishopMovesTo(b, bishop, SquareOf(file, 6 + j));
    if (moves < 0) return false;
    return moves <= (whiteToMove ? 6 : 7) + j - rank;
}

void ListFrontRunawayBlackPawns(TChessboard& node, SquareList23& list) {
    SquareList23 running, failed;
    running.Clear();
    failed.Clear();
    uint8_t marks[23] = {};
    ClassifyRunningBlackPawnsWithCaptures(node, running, marks, failed);
    int lowest = 8;
    for (int i = 0; i < running.Count(); ++i)
        if (marks[i] == 0 && !failed.Contains(running[i]) && RankOf(running[i]) < lowest) lowest = RankOf(running[i]);
    for (int i = 0; i < running.Count(); ++i)
        if (marks[i] == 0 && !failed.Contains(running[i]) && RankOf(running[i]) == lowest) list.Add(running[i]);
}

bool CanRunawayBlackPawnStop(TChessboard& node, int from, int to) {
    SquareList23 front;
    front.Clear();
    bool listed = false;
    auto inFront = [&](int s) {
        if (!listed) {
            ListFrontRunawayBlackPawns(node, front);
            listed = true;
        }
        return front.Contains(uint8_t(s));
    };
    const int tf = FileOf(to), fr = RankOf(from);
    if (tf == 0 || tf == 7) {
        const int s = SquareOf(7 - tf, 7 - fr);
        if (IsBlackPawnCode(node.m_aBoard[s]) && inFront(s)) return true;
    }
    for (int i = 1; i < fr; ++i) {
        const int s = SquareOf(tf, i);
        if (!IsBlackPawnCode(node.m_aBoard[s])) continue;
        bool open = true;
        for (int r = i + 1; r < fr && open; ++r)
            open = !node.m_aBoard[SquareOf(tf, r)];
        if (open && inFront(s)) return true;
    }
    return false;
}
