// The last stage of the root pre-analysis: whether its own order of White's
// first moves (by their keys) is trusted, or the general ordering of White's
// moves orders the list instead, or the sea-snake order applies; the list is
// written in its final order.
#pragma once
#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "chess/board/board.h"
#include "chess/notation/move.h"

class TChessProblem;

// Moves compared by from, to and promotion kind.
struct TMoveKeyLess {
    bool operator()(const TMove& a, const TMove& b) const {
        if (a.from != b.from) return a.from < b.from;
        if (a.to != b.to) return a.to < b.to;
        return a.Kind() < b.Kind();
    }
};
// Key -> moves, ascending key = better move.
using TScoreBuckets = std::map<int, std::vector<TMove>>;
// Move -> 0 no check, 1 check, 2 discovered or double check.
using TCheckMap = std::map<TMove, uint8_t, TMoveKeyLess>;
using THintSet = std::set<TMove, TMoveKeyLess>;

// What the earlier steps of the pre-analysis hand to the stage.
struct TRootOrderStage {
    TChessboard* m_pNode = nullptr; // the root, White to move
    TMove* m_pMoves = nullptr;      // the list, reordered in place
    int m_nCount = 0;
    int* m_pKeyCount = nullptr; // moves at the front proven to mate
    const TScoreBuckets* m_pBuckets = nullptr;
    const TCheckMap* m_pChecks = nullptr;
    const THintSet* m_pHints = nullptr;
    bool m_bSeaSnakeDetected = false;
    bool m_bPromotionFlag = false; // a white pawn can promote at once
    bool m_bSortIndicationsApply = false;
};

// Online lookups of the root are enabled: the setting LichessLevels or the
// problem's own LICHESSLEVELS is 1 or more (either one enables them).
bool AreRootOnlineLookupsEnabled(const TChessProblem* problem);

enum class TRootOrderKind : uint8_t { SeaSnake, Own, Fallback };

// The order chosen before the own order is written (the own order may still
// fall back when it turns out flat).
TRootOrderKind ChooseRootOrderKind(const TRootOrderStage& stage);

// The own order is too flat to trust: more than 12 plies, more than 15 moves
// written, fewer than four officers on the board, a run of equal keys longer
// than seven tenths of the moves and a first move without check.
bool IsOwnOrderTooFlat(TChessboard* node, const TMove* moves, int written);

// Writes the list in its final order and returns its count; sets the key count.
int PutRootMovesInFinalOrder(const TRootOrderStage& stage);
