#include "search/ordering/general/general_scorer_facts.h"

#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/make_move_filters.h"
#include "chess/queries/reach_tests.h"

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

using board_geometry::Sign;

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

namespace {


// The pawn's move from `from` to `to` leaves the white king covered. A pawn
// on the a- or h-file is only examined when it shares the king's file.
bool PawnMovePassesPin(const TChessboard& node, int from, int to) {
    const int pf = FileOf(from), pr = RankOf(from);
    const int kf = node.m_chWhiteKingFile, kr = node.m_chWhiteKingRank;
    if ((pf == 0 || pf == 7) && pf != kf) return true;
    const int dfk = pf - kf, drk = pr - kr;
    if (dfk != 0 && drk != 0 && std::abs(dfk) != std::abs(drk)) return true;
    if ((pf - FileOf(to)) * drk == (pr - RankOf(to)) * dfk) return true;
    return !IsDiscoveredCheckLineToWhiteKing(node, pf, pr);
}

// The pawn (already lifted) takes on `target`: safe when Black cannot take
// back and the king stays covered, or when a second pawn two files away also
// covers the square and Black has fewer than two attackers of it once that
// pawn is lifted as well.
bool CaptureIsSafe(TChessboard& node, int from, int target, int secondFile) {
    if (!CanBlackCaptureOn(node, target)) return PawnMovePassesPin(node, from, target);
    if (secondFile < 0 || secondFile > 7) return false;
    const int second = SquareOf(secondFile, 6);
    if (node.m_aBoard[second] != WP || !CanWhitePawnCaptureOnSquare(node, FileOf(target), RankOf(target)))
        return false;
    TLiftedPiece lifted(node, second);
    uint8_t attackers[32];
    return ListBlackAttackersOfSquare2(node, FileOf(target), RankOf(target), attackers) < 2;
}

bool HasSafePromotion(TChessboard& node, int square) {
    const int f = FileOf(square);
    if (node.m_chWhiteCheck != -1) {
        const int checker = node.m_chWhiteCheck;
        if (checker > 63 || RankOf(checker) != 7 || std::abs(FileOf(checker) - f) != 1) return false;
        TLiftedPiece pawn(node, square);
        return !CanBlackCaptureOn(node, checker) && PawnMovePassesPin(node, square, checker);
    }
    TLiftedPiece pawn(node, square);
    const int ahead = square + 8;
    if (node.m_aBoard[ahead] == EMPTY && !CanBlackCaptureOn(node, ahead) &&
        PawnMovePassesPin(node, square, ahead))
        return true;
    if (f > 0 && IsBlackPiece(node.m_aBoard[ahead - 1]) && CaptureIsSafe(node, square, ahead - 1, f - 2))
        return true;
    return f < 7 && IsBlackPiece(node.m_aBoard[ahead + 1]) && CaptureIsSafe(node, square, ahead + 1, f + 2);
}

// Rook squares in the order the slots give them, or by a board scan.
int ListWhiteRooks(const TChessboard& node, int* out) {
    int n = 0;
    if (node.m_bSlotsComplete) {
        for (int k : {SLOT_R0, SLOT_R1})
            if (const uint8_t s = node.m_aWhitePieceSquares[k]; s < 64 && node.m_aBoard[s] == WR)
                out[n++] = s;
        return n;
    }
    for (int s = 0; s < 64 && n < 10; ++s)
        if (node.m_aBoard[s] == WR) out[n++] = s;
    return n;
}

int FirstBlackMinorPiece(const TChessboard& node) {
    for (uint8_t code : {BB, BN})
        for (int s = 0; s < 64; ++s)
            if (node.m_aBoard[s] == code) return s;
    return -1;
}

// One routine for both cut lines: `axis` 1 looks at ranks (the cut rank),
// 0 at files (the cut file). Coordinates are swapped accordingly.
uint8_t FindRookCut(const TChessboard& node, uint8_t& rookSquare, int axis) {
    auto along = [axis](int s) { return axis ? RankOf(s) : FileOf(s); }; // the line number
    auto across = [axis](int s) { return axis ? FileOf(s) : RankOf(s); };
    auto square = [axis](int line, int pos) { return axis ? SquareOf(pos, line) : SquareOf(line, pos); };
    const int king = node.BlackKingSquare();
    const int kLine = along(king), kPos = across(king);
    if (const int minor = FirstBlackMinorPiece(node); minor >= 0 && along(minor) == kLine)
        return uint8_t(kLine);
    int rooks[10];
    const int n = ListWhiteRooks(node, rooks);
    for (int i = 0; i < n; ++i) {
        const int rook = rooks[i];
        const int rLine = along(rook), rPos = across(rook);
        if (std::abs(rLine - kLine) > 1) continue;
        if (rLine == 0 || rLine == 7) return uint8_t(rLine);
        if (rook == rookSquare) continue;
        int edge;
        if (kLine <= 1)
            edge = 0;
        else if (kLine >= 6)
            edge = 7;
        else
            continue;
        const int step = edge > rLine ? 1 : -1;
        bool clear = true;
        for (int l = rLine + step; l != edge && clear; l += step)
            clear = node.m_aBoard[square(l, rPos)] == EMPTY;
        const int dir = rPos > kPos ? 1 : -1;
        if (rPos != kPos)
            for (int p = kPos + dir; p != rPos && clear; p += dir)
                clear = node.m_aBoard[square(edge, p)] == EMPTY;
        const int corner = square(edge, rPos);
        if (!clear || IsSquareAttackedByBlack2(node, FileOf(corner), RankOf(corner))) continue;
        rookSquare = uint8_t(rook);
        return uint8_t(edge);
    }
    return 0xFF;
}

} // namespace

uint8_t FindSafePromotionPawn(TChessboard& node) {
    if (node.m_chWhiteCheck == 64) return 0xFF;
    for (int s = 48; s < 56; ++s)
        if (node.m_aBoard[s] == WP && HasSafePromotion(node, s)) return uint8_t(s);
    return 0xFF;
}

uint8_t FindRookCutRank(const TChessboard& node, uint8_t& rookSquare) {
    return FindRookCut(node, rookSquare, 1);
}

uint8_t FindRookCutFile(const TChessboard& node, uint8_t& rookSquare) {
    return FindRookCut(node, rookSquare, 0);
}

bool LastMoveTookMarked(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent) return false;
    const TMove previous = parent->m_LastMove;
    return (previous.promo & 0x40) && node.m_LastMove.to == previous.to;
}

bool IsLastMoverLoose(const TChessboard& node) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent || node.m_nPlies >= node.m_nRootPlies || !(parent->m_LastMove.promo & MOVE_MARK_80))
        return false;
    const int square = node.m_LastMove.to;
    if (square > 63) return false;
    const uint8_t code = node.m_aBoard[square] & ~BLOCKED_PAWN_MARK;
    if (!IsBlackPiece(code) || code == BK || code == BP) return false;
    return !IsSquareAttackedByBlack(node, FileOf(square), RankOf(square));
}

bool HasWhiteCaptureInCheck(TChessboard& node, const TMove* moves, int count) {
    if (node.m_chWhiteCheck == -1) return false;
    for (int i = 0; i < count; ++i) {
        const TMove& m = moves[i];
        if (m.IsNull() || m.to > 63 || node.m_aBoard[m.to] == EMPTY) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = m;
        if (MakeWhiteMove(child, played)) return true;
    }
    return false;
}
