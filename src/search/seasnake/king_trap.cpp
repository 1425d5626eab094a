#include "search/seasnake/king_trap.h"

#include <algorithm>
#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/position_cache.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/king_paths.h"
#include "chess/predicates/kings/king_route.h"
#include "problems/problem.h"
#include "chess/board/piece_kinds.h"

namespace {

// Puts the whole node back when the scope ends.
class TNodeGuard {
  public:
    explicit TNodeGuard(TChessboard& node) : m_Node(node), m_Saved(node) {}
    ~TNodeGuard() { m_Node = m_Saved; }
    TNodeGuard(const TNodeGuard&) = delete;
    TNodeGuard& operator=(const TNodeGuard&) = delete;

  private:
    TChessboard& m_Node;
    const TChessboard m_Saved;
};

// The black pawn move cuts the king on `square` off from the approach
// square: true only when the route cache has a record for the position after
// the move and its walk from `square` finds no way.
bool PawnMoveCutsKingOff(TChessboard& node, int square, const TMove& pawnMove) {
    TSearchData* sd = node.m_pSearchData;
    if (!sd || !node.m_pProblem) return false;
    TChessboard* base = &node;
    if (node.WhiteToMove()) {
        TChessboard& pass = ChildOnNextRecord(node);
        --pass.m_nPlies;
        pass.m_LastMove = MakeMove4(node.WhiteKingSquare(), node.WhiteKingSquare());
        pass.m_chWhiteCheck = -1;
        sd->m_aDepthMark[pass.m_nPlies] = 0;
        base = &pass;
    }
    if (base->m_nPlies == 0) return false;
    TChessboard& child = ChildOnNextRecord(*base);
    TMove move = pawnMove;
    if (MakeBlackMove(child, move, 0) <= 0) return false;
    const SeaSnakeRecord& record = sd->m_SeaSnake;
    const TPositionCacheEntryPtr entry =
        node.m_pProblem->m_PositionCache.FindOrInsert(&child, record.m_chPendulumSquare2, record.m_chPendulumSquare1);
    if (!entry) return false;
    const uint8_t approach = record.m_chApproachSquare;
    if (approach > 63) return false;
    uint8_t path[64];
    return FindKingRoute(child, FileOf(square), RankOf(square), FileOf(approach), RankOf(approach),
                         entry->m_aSquareMap, path, 0, &entry->m_OutputMap, 255) < 0;
}

} // namespace

bool CanWhiteKingBeCaughtOnAnIsland(TChessboard& node, int file, int rank) {
    const int s = OnBoard(file, rank) ? SquareOf(file, rank) : -1;
    if (s < 0 || (node.m_aBoard[s] != EMPTY && !IsBlackPawnCode(node.m_aBoard[s])))
        throw ChessException("Error in CanWhiteKingBeCaughtOnAnIsland");
    TNodeGuard guard(node);
    LiftPendulumPiece(node);
    node.m_nHeuristics &= ~uint32_t(SH_DONTLETFIGUREUNBLOCK);
    node.m_nSubproblemKey = GetSubproblemKey(node);
    const int king = node.WhiteKingSquare();
    if (s != king) {
        if (node.m_aBoard[s] != EMPTY) --node.m_aPieceCounts[CNT_BP];
        node.m_aBoard[king] = EMPTY;
        node.m_aBoard[s] = WK;
        node.m_chWhiteKingFile = int8_t(file);
        node.m_chWhiteKingRank = int8_t(rank);
    }
    if (IsSquareAttackedByBlack(node, file, rank)) return true;
    TMove pushes[12];
    int n = 0;
    for (int i = rank + 1; i < 8; ++i) {
        if (!IsBlackPawnCode(node.m_aBoard[SquareOf(file, i)]) || node.m_aBoard[SquareOf(file, i - 1)] != EMPTY)
            continue;
        pushes[n++] = MakeMove4(SquareOf(file, i), SquareOf(file, i - 1));
        if (i == 6 && node.m_aBoard[SquareOf(file, 4)] == EMPTY)
            pushes[n++] = MakeMove4(SquareOf(file, 6), SquareOf(file, 4));
    }
    for (int i = 0; i < n; ++i)
        if (PawnMoveCutsKingOff(node, s, pushes[i])) return true;
    return false;
}

TLiftedPendulum LiftPendulumPiece(TChessboard& node) {
    const TLiftedPendulum none{NO_SQUARE, 0};
    if (!(node.m_nHeuristics & SH_SEASNAKE) || !node.m_pSearchData) return none;
    const SeaSnakeRecord& record = node.m_pSearchData->m_SeaSnake;
    const uint8_t piece = record.m_chPendulumPiece;
    if (piece <= 131 || !IsBlackOfficer(piece)) return none;
    uint8_t square = NO_SQUARE;
    if (record.m_chPendulumSquare2 < 64 && node.m_aBoard[record.m_chPendulumSquare2] == piece)
        square = record.m_chPendulumSquare2;
    else if (record.m_chPendulumSquare1 < 64 && node.m_aBoard[record.m_chPendulumSquare1] == piece)
        square = record.m_chPendulumSquare1;
    if (square == NO_SQUARE) return none;
    node.m_aBoard[square] = EMPTY;
    RemoveFromCounts(node, square, piece);
    return TLiftedPendulum{square, piece};
}

TCapturablePawn FindNearestCapturableBlackPawn(TChessboard& node, int file, int rank) {
    const TCapturablePawn none{NO_SQUARE, 127};
    if (!node.m_pProblem || !node.m_pSearchData || !OnBoard(file, rank)) return none;
    const SeaSnakeRecord& record = node.m_pSearchData->m_SeaSnake;
    const TPositionCacheEntryPtr entry = FindInPositionCache(node.m_pProblem->m_PositionCache, &node,
                                                             record.m_chPendulumSquare2, record.m_chPendulumSquare1);
    if (!entry) return none;
    const int8_t* map = entry->m_aSquareMap;
    for (int d = 1; d <= 5; ++d)
        for (int i = std::max(0, file - d); i <= std::min(file + d, 7); ++i)
            for (int j = std::max(0, rank - d); j <= std::min(rank + d, 7); ++j) {
                if (i != file - d && i != file + d && j != rank - d && j != rank + d) continue;
                const int s = SquareOf(i, j);
                if (!IsBlackPawnCode(node.m_aBoard[s]) || map[s] <= 0) continue;
                // The squares below: black pawns are passed over; the first
                // other man decides.
                bool open = false;
                for (int k = j - 1; k >= 0; --k) {
                    const uint8_t code = node.m_aBoard[SquareOf(i, k)];
                    if (IsBlackPawnCode(code)) continue;
                    open = code == EMPTY || code == WK;
                    break;
                }
                if (!open) continue;
                bool pawnAbove = false;
                for (int k = j + 2; k <= 6 && !pawnAbove; ++k)
                    pawnAbove = IsBlackPawnCode(node.m_aBoard[SquareOf(i, k)]);
                if (pawnAbove && CanWhiteKingBeCaughtOnAnIsland(node, i, j)) continue;
                uint8_t steps = 0;
                const int from = SquareOf(file, rank);
                if (KingDistance(from, s) > 1) {
                    steps = CountKingStepsOnMap(node, file, rank, i, j, map);
                    if (steps == 255) continue;
                } else if (s != from) {
                    steps = 1;
                }
                return TCapturablePawn{uint8_t(s), steps};
            }
    return none;
}

uint8_t CountKingStepsOnMap(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank,
                            const int8_t* map) {
    if (!OnBoard(fromFile, fromRank) || !OnBoard(toFile, toRank)) return 255;
    const int from = SquareOf(fromFile, fromRank), to = SquareOf(toFile, toRank);
    if (from == to) return 0;
    uint8_t attacked[64], deadEnds[64];
    for (int s = 0; s < 64; ++s) {
        attacked[s] = map[s] <= 0 ? 1 : 255;
        deadEnds[s] = 255;
    }
    // One square per walk depth, the target appended after the last one.
    uint8_t path[72];
    std::memset(path, 255, sizeof(path));
    path[0] = uint8_t(from);
    if (!FindKingPathAvoidingAttacks(node, 1, path, from, to, attacked, deadEnds)) return 255;
    for (int i = 1; i < 72; ++i)
        if (path[i] == to) return uint8_t(i);
    return 255;
}
