#include "search/ordering/general_scorer_facts.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"

int CountLeadingEqualScores(const TMove* moves, int n) {
    if (n < 1) return 0;
    int count = 1;
    while (count < n && moves[count].score == moves[0].score)
        ++count;
    return count;
}

int LongestEqualScoreRun(const TMove* moves, int n) {
    if (n < 1) return 0;
    int longest = 1, run = 1;
    for (int i = 1; i < n; ++i) {
        run = moves[i].score == moves[i - 1].score ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    return longest;
}

bool IsCheckingMove(TChessboard* node, const TMove& move) {
    TChessboard& child = ChildOnNextRecord(*node);
    TMove m = move;
    return MakeWhiteMove<false>(child, m) && child.m_chBlackCheck != -1;
}

bool HasWhiteBatteryOnBlackKingRay(const TChessboard& node, int dx, int dy) {
    if (dx == 0 && dy == 0) return false;
    const uint8_t kind = (dx != 0 && dy != 0) ? WB : WR;
    int found = 0;
    int f = node.m_chBlackKingFile + dx, r = node.m_chBlackKingRank + dy;
    for (; OnBoard(f, r); f += dx, r += dy)
        if ((node.At(f, r) & kind) == kind) ++found;
    return found >= 2;
}

namespace {

int Sign(int v) {
    return (v > 0) - (v < 0);
}

int CountEmptyFrom(const TChessboard& node, int file, int rank, int df, int dr) {
    int count = 0;
    for (int f = file + df, r = rank + dr; OnBoard(f, r) && node.At(f, r) == EMPTY; f += df, r += dr)
        ++count;
    return count;
}

} // namespace

int CountFreeSquaresOnBlackKingLine(const TChessboard& node, uint8_t square) {
    if (square > 63) return 0;
    const int file = FileOf(square), rank = RankOf(square);
    const int df = Sign(node.m_chBlackKingFile - file), dr = Sign(node.m_chBlackKingRank - rank);
    // On the king's own square there is no direction to walk.
    if (df == 0 && dr == 0) return 0;
    return CountEmptyFrom(node, file, rank, df, dr) + CountEmptyFrom(node, file, rank, -df, -dr);
}

uint32_t FindWhiteRookShuffle(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent || !parent->m_pPrev || !parent->m_pPrev->m_pPrev) return 0;
    const TMove later = parent->m_LastMove;                     // White's last move
    const TMove earlier = parent->m_pPrev->m_pPrev->m_LastMove; // White's move before it
    if (later.to > 63 || earlier.to > 63 || later.from > 63 || earlier.from > 63) return 0;
    if (node.m_aBoard[later.to] != WR || node.m_aBoard[earlier.to] != WR) return 0;
    const bool laterOnFile = FileOf(later.from) == FileOf(later.to);
    const bool earlierOnFile = FileOf(earlier.from) == FileOf(earlier.to);
    bool swapped;
    if (laterOnFile)
        swapped = earlierOnFile && RankOf(earlier.to) == RankOf(later.from) &&
                  RankOf(earlier.from) == RankOf(later.to);
    else
        swapped = !earlierOnFile && FileOf(earlier.to) == FileOf(later.from) &&
                  FileOf(earlier.from) == FileOf(later.to);
    return swapped ? (uint32_t(earlier.to) << 8) | later.to : 0;
}

namespace {

int FindFirstWhite(const TChessboard& node, uint8_t code, uint8_t slot) {
    if (node.m_bSlotsComplete) {
        for (int k = slot; k <= slot + 1; ++k)
            if (const uint8_t s = node.m_aWhitePieceSquares[k]; s < 64 && node.m_aBoard[s] == code) return s;
        return -1;
    }
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == code) return s;
    return -1;
}

// The bishop stands on the line (file when byFile, else rank) numbered
// `line`, or reaches an empty square of it along a diagonal over empty squares.
bool BishopReachesLine(const TChessboard& node, int square, bool byFile, int line) {
    const int file = FileOf(square), rank = RankOf(square);
    if ((byFile ? file : rank) == line) return true;
    for (int df : {-1, 1})
        for (int dr : {-1, 1})
            for (int f = file + df, r = rank + dr; OnBoard(f, r) && node.At(f, r) == EMPTY; f += df, r += dr)
                if ((byFile ? f : r) == line) return true;
    return false;
}

} // namespace

int MeasureTwoRooksNet(const TChessboard& node, uint8_t cutFile, uint8_t cutRank) {
    if (const int bishop = FindFirstWhite(node, WB, SLOT_B0); bishop >= 0) {
        const int b = BishopReachesLine(node, bishop, true, cutFile) ? 1 : 0;
        return BishopReachesLine(node, bishop, false, cutRank) ? b + 1 : b;
    }
    if (const int knight = FindFirstWhite(node, WN, SLOT_N0); knight >= 0) {
        if (std::abs(FileOf(knight) - int(cutFile)) > 2) return 0;
        return std::abs(RankOf(knight) - int(cutRank)) <= 2 ? 2 : 1;
    }
    return 0;
}
