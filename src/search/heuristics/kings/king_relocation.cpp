#include "search/heuristics/kings/king_relocation.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/kings/king_route.h"
#include "chess/predicates/mates/next_record_probes.h"

namespace {

// The white king from `from` to `to`, on the board and in the king fields.
void ShiftWhiteKing(TChessboard& node, int from, int to) {
    node.m_aBoard[from] = EMPTY;
    node.m_aBoard[to] = WK;
    node.m_chWhiteKingFile = int8_t(FileOf(to));
    node.m_chWhiteKingRank = int8_t(RankOf(to));
}

// Stepping the king can uncover a white line piece on the black king.
int8_t BlackCheckState(const TChessboard& node) {
    return int8_t(
        ListWhiteAttackersOfSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank, nullptr, nullptr));
}

bool MoveWhiteKingFromSquare(TChessboard& node, int file, int rank, int distance) {
    if (!OnBoard(file, rank)) return true;
    if (!OnBoard(node.m_chWhiteKingFile, node.m_chWhiteKingRank)) return false;
    const int square = SquareOf(file, rank), king = node.WhiteKingSquare();
    if (KingDistance(king, square) >= distance) return true;
    if (!node.m_pSearchData) return false;
    const int8_t blackCheck = node.m_chBlackCheck, whiteCheck = node.m_chWhiteCheck;
    int noted = -1;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = node.m_chWhiteKingFile + df, r = node.m_chWhiteKingRank + dr;
            if (!OnBoard(f, r)) continue;
            const int n = SquareOf(f, r);
            if (n == square || node.m_aBoard[n] || KingDistance(n, square) < distance) continue;
            node.m_aBoard[king] = EMPTY;
            const bool attacked = IsSquareAttackedByBlack(node, f, r) != 0;
            node.m_aBoard[king] = WK;
            if (attacked) continue;
            // On a square Black does not attack the king is out of check.
            ShiftWhiteKing(node, king, n);
            node.m_chBlackCheck = BlackCheckState(node);
            node.m_chWhiteCheck = -1;
            if (!CanBlackMoveWhileWhitePasses(node)) return true;
            if (noted < 0) noted = n;
            ShiftWhiteKing(node, n, king);
            node.m_chBlackCheck = blackCheck;
            node.m_chWhiteCheck = whiteCheck;
        }
    if (noted < 0) return false;
    ShiftWhiteKing(node, king, noted);
    node.m_chBlackCheck = BlackCheckState(node);
    node.m_chWhiteCheck = -1;
    return true;
}

// A black pawn on the rank above, one file to either side.
bool BlackPawnAttacks(const TChessboard& node, int file, int rank) {
    if (rank == 7) return false;
    return (file > 0 && IsBlackPawnCode(node.At(file - 1, rank + 1))) ||
           (file < 7 && IsBlackPawnCode(node.At(file + 1, rank + 1)));
}

// Where two or more marked squares next to the start are a king step from
// the route's third square, the first that the king can step to without
// letting Black check him becomes the second square. The trial runs on a
// copy with the king on the start square; the node is not changed.
void ImproveSecondSquare(const TChessboard& node, const int8_t* marks, uint8_t* route) {
    const int start = route[0], third = route[2];
    const uint8_t code = node.m_aBoard[start];
    if ((code && code != WK) || !node.m_pSearchData) return;
    if (!OnBoard(node.m_chWhiteKingFile, node.m_chWhiteKingRank)) return;
    uint8_t alternatives[8];
    int count = 0;
    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = FileOf(start) + df, r = RankOf(start) + dr;
            if ((df == 0 && dr == 0) || !OnBoard(f, r)) continue;
            const int q = SquareOf(f, r);
            if (marks[q] > 0 && KingDistance(q, third) == 1) alternatives[count++] = uint8_t(q);
        }
    if (count < 2) return;

    TChessboard probe = node;
    if (!code) {
        ShiftWhiteKing(probe, node.WhiteKingSquare(), start);
        probe.m_chBlackCheck = BlackCheckState(probe);
    }
    TChessboard* base = &probe;
    if (!probe.WhiteToMove()) {
        // Black in check has no pass to hand the move back with.
        if (probe.m_chBlackCheck != -1 || probe.m_nPlies < 2) return;
        TChessboard& passed = ChildOnNextRecord(probe);
        if (!MakeBlackNullMove(passed)) return;
        base = &passed;
    }
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(*base);
        TMove move = MakeMove4(start, alternatives[i]);
        if (!MakeWhiteMove(child, move)) continue;
        if (!BlackHasCheckingMove(child)) {
            route[1] = alternatives[i];
            return;
        }
    }
}

// The pawn's file below it, past further black pawns, first meets an empty
// square or the white king.
bool BlackPawnCanAdvance(const TChessboard& node, int square) {
    for (int s = square - 8; s >= 0; s -= 8) {
        const uint8_t code = node.m_aBoard[s];
        if (IsBlackPawnCode(code)) continue;
        return code == EMPTY || code == WK;
    }
    return false;
}

void AddMobilePawn(const TChessboard& node, int square, const uint8_t* allowed, SquareList23& out) {
    if (!allowed[square] || !IsBlackPawnCode(node.m_aBoard[square]) || !BlackPawnCanAdvance(node, square))
        return;
    if (out.Contains(uint8_t(square)) || out.Count() >= 23) return;
    out.Add(uint8_t(square));
}

} // namespace

bool MoveWhiteKingAwayFromSquare(TChessboard& node, int file, int rank) {
    return MoveWhiteKingFromSquare(node, file, rank, 2);
}

bool MoveWhiteKingOffSquare(TChessboard& node, int file, int rank) {
    return MoveWhiteKingFromSquare(node, file, rank, 1);
}

int FindWhiteKingRouteAvoidingChecks(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank,
                       const int8_t* marks, uint8_t* route, const TKingRouteCache* cache) {
    if (!OnBoard(fromFile, fromRank) || !OnBoard(toFile, toRank)) return -1;
    const int start = SquareOf(fromFile, fromRank), target = SquareOf(toFile, toRank);
    route[0] = uint8_t(start);
    if (start == target) return 1;

    SquareList23 firstSteps;
    bool restricted = false;
    if (cache) {
        auto lock = cache->m_Lock.LockShared();
        auto it = cache->m_Map.find(uint8_t(start));
        if (it != cache->m_Map.end()) {
            firstSteps = it->second;
            restricted = true;
        }
    }
    if (!MayKingRouteSearchGoOn(node)) return -1;

    // Steps towards the target first.
    const bool filesDiffer = fromFile != toFile;
    const int o = toFile < fromFile ? -1 : 1, v = toRank < fromRank ? -1 : 1;
    const int outer[3] = {filesDiffer ? o : v, 0, filesDiffer ? -o : -v};
    const int inner[3] = {filesDiffer ? v : 1, 0, filesDiffer ? -v : -1};
    const KingRouteOutputMap* successors = cache ? &cache->m_Map : nullptr;

    uint8_t path[64], best[64];
    path[0] = uint8_t(start);
    int bestLength = -1;
    for (int a : outer)
        for (int b : inner) {
            if (a == 0 && b == 0) continue;
            const int f = fromFile + (filesDiffer ? a : b), r = fromRank + (filesDiffer ? b : a);
            if (!OnBoard(f, r)) continue;
            const int q = SquareOf(f, r);
            if (bestLength >= 0 && KingDistance(q, target) >= bestLength) continue;
            if (restricted && !firstSteps.Contains(uint8_t(q))) continue;
            if (marks[q] == ROUTE_MARK_CLOSED) continue;
            if (marks[q] == ROUTE_MARK_UNLESS_PAWN && BlackPawnAttacks(node, f, r)) continue;
            const int length = FindKingRoute(node, f, r, toFile, toRank, marks, path, 1, successors,
                                             bestLength < 0 ? uint8_t(0xFF) : uint8_t(bestLength));
            if (length >= 0 && (bestLength < 0 || length < bestLength)) {
                bestLength = length;
                std::memcpy(best, path, size_t(length));
            }
        }
    if (bestLength < 0) return -1;
    std::memcpy(route, best, size_t(bestLength));
    if (bestLength > 2) ImproveSecondSquare(node, marks, route);
    return bestLength;
}

bool CollectMobileBlackPawns(const TChessboard& node, int count, const uint8_t* squares,
                             const uint8_t* allowed, SquareList23& out) {
    for (int i = 0; i < count; ++i) {
        const int square = squares[i];
        if (square > 63) continue;
        AddMobilePawn(node, square, allowed, out);
        for (int df = -1; df <= 1; ++df)
            for (int dr = -1; dr <= 1; ++dr) {
                const int f = FileOf(square) + df, r = RankOf(square) + dr;
                if ((df || dr) && OnBoard(f, r)) AddMobilePawn(node, SquareOf(f, r), allowed, out);
            }
    }
    return out.Count() != 0;
}
