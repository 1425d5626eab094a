#include "search/probes/root_move_tests.h"

#include <stdexcept>

#include "chess/board/attacks.h"
#include "search/probes/endgame_board_tests.h"
#include "search/probes/probe_helpers.h"

bool IsToSquareUnderCrossFire(const TChessboard& node, const TMove& move) {
    const int t = move.to;
    const uint8_t* a = node.m_aBoard;
    if (IsBlackPiece(a[t])) return false;
    int recorded[8], n = 0;
    for (int df = -1; df <= 1; ++df) {
        for (int dr = -1; dr <= 1; ++dr) {
            if (!df && !dr) continue;
            const int s = board_geometry::FirstPieceOnRay(a, t, df, dr);
            if (s < 0) continue;
            const bool diagonal = df && dr;
            if (!(diagonal ? IsBlackBishopOrQueen(a[s]) : IsBlackRookOrQueen(a[s]))) continue;
            const int f = FileOf(t) - df, r = RankOf(t) - dr;
            if (OnBoard(f, r)) recorded[n++] = SquareOf(f, r);
        }
    }
    if (n < 2) return false;
    if (n > 2) return true;
    const int u = recorded[0], v = recorded[1];
    if ((FileOf(u) == FileOf(v) && FileOf(v) == FileOf(t)) || (RankOf(u) == RankOf(v) && RankOf(v) == RankOf(t)))
        return false;
    using board_geometry::OnSameDiagonal;
    if (!OnSameDiagonal(u, v) || !OnSameDiagonal(u, t)) return true;
    return !OnSameDiagonal(v, t);
}

int GetAnswerCountFromMap(const TMove& move, const TMoveGroupMap& groups) {
    for (const auto& [count, moves] : groups)
        for (const TMove& m : moves)
            if (IsSameMove(m, move)) return count;
    throw std::runtime_error("Error in GetAnswerCountFromMap!");
}

uint8_t BlackKingRoomAfterMove(TChessboard& node, int from, int to) {
    probes::TNodeRestore restore(node);
    probes::ShiftMan(node, from, to);
    return BlackKingRoom(node);
}
