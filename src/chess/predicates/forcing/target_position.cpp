#include "chess/predicates/forcing/target_position.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"

namespace {

constexpr uint8_t kScoreReached = 128;
constexpr uint8_t kScoreRefused = 127;
constexpr uint8_t kScoreSafe = 10;
constexpr uint8_t kScoreCovered = 5;

int Distance(int a, int b) {
    return std::max(std::abs((a & 7) - (b & 7)), std::abs((a >> 3) - (b >> 3)));
}

bool IsPawn(uint8_t code) {
    return code == WP || (code & ~BLOCKED_PAWN_MARK) == BP;
}

// Officers (knights, bishops, rooks, queens) of the target beyond the node's.
bool TargetHasMoreOfficers(const TChessboard& node, const TChessboard& target, bool white) {
    const int kinds[4] = {white ? CNT_WN : CNT_BN, white ? CNT_WB : CNT_BB, white ? CNT_WR : CNT_BR,
                          white ? CNT_WQ : CNT_BQ};
    for (int k : kinds)
        if (target.m_aPieceCounts[k] > node.m_aPieceCounts[k]) return true;
    return false;
}

bool CompareMaterial(const TChessboard& node, const TChessboard& target, const SquareList23& list,
                     SquareList23& off, bool white) {
    off.Clear();
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!code || IsWhitePiece(code) != white || code == target.m_aBoard[s]) continue;
        if (white && code == WP && IsPawnExcusedForTarget(node, s, list)) continue;
        if (off.Count() < 23) off.Add(uint8_t(s));
    }
    return TargetHasMoreOfficers(node, target, white);
}

// A square where only pawns differ may differ (see MatchesTargetPosition).
bool PawnDifferenceTolerated(const TChessboard& node, int square, uint8_t code, const SquareList23& list) {
    if (list.Count() == 0 && Distance(square, node.BlackKingSquare()) > 2) return true;
    if (code == WP) return IsPawnExcusedForTarget(node, square, list);
    for (int i = 0; i < list.Count(); ++i)
        if ((list[i] & 7) == (square & 7)) return true;
    return false;
}

// The square of the piece that made the node's last move.
uint8_t SafetyScore(const TChessboard& child) {
    const int to = child.m_LastMove.to;
    if (to >= 64) return 0;
    const int file = to & 7, rank = to >> 3;
    if (!IsSquareAttackedByBlack(child, file, rank)) return kScoreSafe;
    return IsSquareAttackedByWhite(child, file, rank) ? kScoreCovered : 0;
}

int ScoreRank(uint8_t score) {
    switch (score) {
    case kScoreReached:
        return 0;
    case kScoreSafe:
        return 1;
    case kScoreCovered:
        return 2;
    case kScoreRefused:
        return 4;
    default:
        return 3;
    }
}

int GenerateBlackMoves(const TChessboard& node, TMove* list) {
    if (node.m_chBlackCheck >= 0) return GenerateBlackEvasions(node, list);
    int n = 0;
    for (int s = 0; s < 64; ++s)
        n += GenerateBlackPieceMoves(node, s, list + n);
    return n;
}

// White has a move from `node` that reaches the target, or (plies above 2)
// after which it can be forced within plies - 2.
bool WhiteReachesTarget(TChessboard& node, int plies, const TChessboard& target, const SquareList23& list) {
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        if (!MakeWhiteMove(child, moves[i])) continue;
        if (MatchesTargetPosition(child, target, list)) return true;
        if (plies > 2 && CanForceTargetPosition(child, plies - 2, target, list)) return true;
    }
    return false;
}

} // namespace

bool IsPawnExcusedForTarget(const TChessboard& node, int square, const SquareList23& list) {
    const int file = square & 7, rank = square >> 3;
    auto ahead = [&](int s) { return std::abs((s & 7) - file) <= 1 && (s >> 3) > rank; };
    if (list.Count() > 0) {
        for (int i = 0; i < list.Count(); ++i)
            if (list[i] < 64 && ahead(list[i])) return true;
        return false;
    }
    for (int s = 0; s < 64; ++s)
        if ((node.m_aBoard[s] & ~BLOCKED_PAWN_MARK) == BP && ahead(s)) return true;
    return false;
}

bool CompareWhiteMaterialWithTarget(const TChessboard& node, const TChessboard& target,
                                    const SquareList23& list, SquareList23& off) {
    return CompareMaterial(node, target, list, off, true);
}

bool CompareBlackMaterialWithTarget(const TChessboard& node, const TChessboard& target,
                                    const SquareList23& list, SquareList23& off) {
    return CompareMaterial(node, target, list, off, false);
}

bool MatchesTargetPosition(const TChessboard& node, const TChessboard& target, const SquareList23& list) {
    for (int s = 0; s < 64; ++s) {
        const uint8_t a = node.m_aBoard[s], b = target.m_aBoard[s];
        if (a == b) continue;
        if ((a && !IsPawn(a)) || (b && !IsPawn(b))) return false;
        if (a && !PawnDifferenceTolerated(node, s, a, list)) return false;
        if (b && !PawnDifferenceTolerated(node, s, b, list)) return false;
    }
    return true;
}

void ScoreMovesTowardTarget(TChessboard& node, int count, TMove* moves, const TChessboard& target,
                            const SquareList23& list) {
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move))
            moves[i].score = kScoreRefused;
        else if (MatchesTargetPosition(child, target, list))
            moves[i].score = kScoreReached;
        else
            moves[i].score = SafetyScore(child);
    }
    std::stable_sort(moves, moves + count,
                     [](const TMove& a, const TMove& b) { return ScoreRank(a.score) < ScoreRank(b.score); });
}

bool CanForceTargetPosition(TChessboard& child, int plies, const TChessboard& target,
                            const SquareList23& list) {
    if (plies < 2 || child.m_nPlies < plies) return false;
    TMove replies[256];
    const int n = GenerateBlackMoves(child, replies);
    bool replied = false;
    for (int i = 0; i < n; ++i) {
        TChessboard& after = ChildOnNextRecord(child);
        const int8_t made = MakeBlackMove(after, replies[i], 0);
        if (made == 0) continue;
        if (made < 0) return false;
        replied = true;
        if (!WhiteReachesTarget(after, plies, target, list)) return false;
    }
    return replied;
}
