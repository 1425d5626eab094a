#include "chess/queries/reach_finders.h"

#include "chess/board/finder_scan.h"
#include "chess/board/lines.h"
#include "chess/predicates/checks/blocker_walk.h"
#include "chess/queries/square_finders.h"

uint8_t FindWhitePiecesThatCanGoTo(const TChessboard& board, int file, int rank, uint8_t* out) {
    return ListWhitePiecesOntoSquare<true>(board, file, rank, out);
}

namespace {

using board_geometry::Abs;

constexpr int kDiagonals[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}}; // up-right, down-right, up-left, down-left
constexpr int kStraights[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};   // down, up, left, right

void AddPair(uint8_t* out, uint8_t& count, int square) {
    out[2 * count] = uint8_t(FileOf(square));
    out[2 * count + 1] = uint8_t(RankOf(square));
    ++count;
}

// The first piece of each ray from the square, when it moves along that kind
// of line; `diagonalMask`/`straightMask` are the side's bishop-or-queen and
// rook-or-queen codes.
void AddRayPieces(const TChessboard& node, int square, uint8_t diagonalMask, uint8_t straightMask, uint8_t* out,
                  uint8_t& count) {
    for (const auto& d : kDiagonals) {
        const int p = board_geometry::FirstPieceOnRay(node.m_aBoard, square, d[0], d[1]);
        if (p >= 0 && (node.m_aBoard[p] & diagonalMask) == diagonalMask) AddPair(out, count, p);
    }
    for (const auto& d : kStraights) {
        const int p = board_geometry::FirstPieceOnRay(node.m_aBoard, square, d[0], d[1]);
        if (p >= 0 && (node.m_aBoard[p] & straightMask) == straightMask) AddPair(out, count, p);
    }
}

// The slot piece on `from` reaches `to` over empty squares along its lines.
bool SlotPieceReaches(const TChessboard& node, int from, int to, bool diagonal, bool straight) {
    if (from == to || from >= 64) return false;
    const int df = FileOf(to) - FileOf(from), dr = RankOf(to) - RankOf(from);
    const bool onDiagonal = Abs(df) == Abs(dr), onStraight = df == 0 || dr == 0;
    if (!((diagonal && onDiagonal) || (straight && onStraight))) return false;
    return board_geometry::LineIsClear(node.m_aBoard, from, to);
}

} // namespace

uint8_t FindWhitePiecesThatCanMoveTo(const TChessboard& node, int file, int rank, uint8_t* out) {
    uint8_t count = 0;
    if (!OnBoard(file, rank)) return 0;
    const int square = SquareOf(file, rank);
    const uint8_t* n = node.m_aPieceCounts;
    if (rank >= 2) {
        if (node.At(file, rank - 1) == WP)
            AddPair(out, count, SquareOf(file, rank - 1));
        else if (rank == 3 && node.At(file, 2) == EMPTY && node.At(file, 1) == WP)
            AddPair(out, count, SquareOf(file, 1));
    }
    if (node.m_bSlotsComplete) {
        for (int k = 0; k < n[CNT_WN] && k < 2; ++k) {
            const int p = node.m_aWhitePieceSquares[SLOT_N0 + k];
            if (p < 64 && Abs(FileOf(p) - file) * Abs(RankOf(p) - rank) == 2) AddPair(out, count, p);
        }
        if (n[CNT_WQ] && SlotPieceReaches(node, node.m_aWhitePieceSquares[SLOT_Q], square, true, true))
            AddPair(out, count, node.m_aWhitePieceSquares[SLOT_Q]);
        for (int k = 0; k < n[CNT_WR] && k < 2; ++k)
            if (SlotPieceReaches(node, node.m_aWhitePieceSquares[SLOT_R0 + k], square, false, true))
                AddPair(out, count, node.m_aWhitePieceSquares[SLOT_R0 + k]);
        for (int k = 0; k < n[CNT_WB] && k < 2; ++k)
            if (SlotPieceReaches(node, node.m_aWhitePieceSquares[SLOT_B0 + k], square, true, false))
                AddPair(out, count, node.m_aWhitePieceSquares[SLOT_B0 + k]);
        return count;
    }
    if (n[CNT_WN]) {
        const int8_t* jumps = KnightJumps(square);
        for (int k = 0; k < KnightJumpCount(square); ++k)
            if (node.m_aBoard[square + jumps[k]] == WN) AddPair(out, count, square + jumps[k]);
    }
    AddRayPieces(node, square, WB, WR, out, count);
    return count;
}

uint8_t FindBlackPiecesThatCanMoveTo(const TChessboard& node, int file, int rank, uint8_t* out) {
    if (!OnBoard(file, rank)) return 0;
    return blocker_walk::WalkBlackBlockers(node, file, rank, out, [](int) { return true; });
}

uint8_t ListWhiteAttackersOfSquareWithoutKing(const TChessboard& node, int file, int rank, uint8_t* out) {
    constexpr finder_scan::FinderRules kRules{.xray = true, .king = false, .pin = finder_scan::PinRule::Mark};
    if (!OnBoard(file, rank)) return 0;
    return finder_scan::ByteList<true, kRules>(node, file, rank, out);
}

bool CanFreeWhiteKnightReach(const TChessboard& node, int file, int rank) {
    if (!node.m_aPieceCounts[CNT_WN] || !OnBoard(file, rank)) return false;
    const int square = SquareOf(file, rank);
    const int8_t* jumps = KnightJumps(square);
    for (int k = 0; k < KnightJumpCount(square); ++k) {
        const int p = square + jumps[k];
        // A jump never stays on a line through the king, so the pin test of
        // the jump is the knight's freedom.
        if (node.m_aBoard[p] == WN && !MoveExposesWhiteKing(node, FileOf(p), RankOf(p), file, rank)) return true;
    }
    return false;
}

bool IsSquareGuardedByBlackPiece(const TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank)) return false;
    uint8_t guards[32];
    const uint8_t n = FindBlackAttackersOfSquare(node, file, rank, guards);
    for (int i = 0; i < n; ++i) {
        // Only pieces that can take now: neither pinned nor standing behind another.
        if (guards[i] & (FOUND_PINNED | FOUND_XRAY)) continue;
        const int s = guards[i] & FOUND_SQUARE_MASK;
        const uint8_t code = node.m_aBoard[s];
        if (code == BK) continue;
        if (!IsBlackPawnCode(code)) return true;
        // Black pawns take downwards, so the walk ends at the top edge.
        if (IsSquareGuardedByBlackPiece(node, FileOf(s), RankOf(s))) return true;
    }
    return false;
}

uint8_t FindNearestListedSquare(const SquareList64& list, int square) {
    uint8_t best = list.m_aSquares[0];
    int bestDistance = 1 << 30;
    for (int i = 0; i < list.m_nCount && i < 64; ++i) {
        const int d = KingDistance(list.m_aSquares[i], square);
        if (d < bestDistance) {
            bestDistance = d;
            best = list.m_aSquares[i];
        }
    }
    return best;
}
