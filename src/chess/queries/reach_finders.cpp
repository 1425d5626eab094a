#include "chess/queries/reach_finders.h"

#include "chess/board/finder_scan.h"
#include "chess/board/lines.h"
#include "chess/predicates/checks/blocker_walk.h"
#include "chess/queries/square_finders.h"

uint8_t FindWhitePiecesThatCanGoTo(const TChessboard& board, int file, int rank, uint8_t* out) {
    return ListWhitePiecesOntoSquare<true>(board, file, rank, out);
}

namespace {

void AddPair(uint8_t* out, uint8_t& count, int square) {
    out[2 * count] = uint8_t(FileOf(square));
    out[2 * count + 1] = uint8_t(RankOf(square));
    ++count;
}

// Line-table directions of the ray walk: up-right, down-right, up-left,
// down-left; down, up, left, right.
constexpr int kDiagonals[4] = {7, 6, 5, 4};
constexpr int kStraights[4] = {2, 3, 0, 1};

// The first piece of each ray from the square, when it moves along that kind
// of line; `diagonalMask`/`straightMask` are the side's bishop-or-queen and
// rook-or-queen codes.
void AddRayPieces(const TChessboard& node, uint64_t occupied, int square, uint8_t diagonalMask, uint8_t straightMask,
                  uint8_t* out, uint8_t& count) {
    const uint8_t* a = node.m_aBoard;
    for (int d : kDiagonals) {
        const int p = board_geometry::FirstOccupiedOnRay(occupied, square, d);
        if (p >= 0 && (a[p] & diagonalMask) == diagonalMask) AddPair(out, count, p);
    }
    for (int d : kStraights) {
        const int p = board_geometry::FirstOccupiedOnRay(occupied, square, d);
        if (p >= 0 && (a[p] & straightMask) == straightMask) AddPair(out, count, p);
    }
}

} // namespace

uint8_t FindWhitePiecesThatCanMoveTo(const TChessboard& node, int file, int rank, uint8_t* out) {
    uint8_t count = 0;
    if (!OnBoard(file, rank)) return 0;
    const int square = SquareOf(file, rank);
    const uint8_t* a = node.m_aBoard;
    const uint8_t* n = node.m_aPieceCounts;
    if (rank >= 2) {
        if (a[square - 8] == WP)
            AddPair(out, count, square - 8);
        else if (rank == 3 && a[square - 8] == EMPTY && a[square - 16] == WP)
            AddPair(out, count, square - 16);
    }
    if (node.m_bSlotsComplete) {
        const uint8_t* slot = node.m_aWhitePieceSquares;
        for (int k = 0; k < n[CNT_WN] && k < 2; ++k) {
            const int p = slot[SLOT_N0 + k];
            if (p < 64 && ((board_geometry::kStepMasks.knight[square] >> p) & 1)) AddPair(out, count, p);
        }
        // Most slot pieces stand on no line through the square: the line
        // table says so, and only a piece on one reads the occupied squares,
        // which answer for every square between at once.
        const auto& direction = board_geometry::kLineTables.direction[square];
        const auto& ray = board_geometry::kRayMasks.ray;
        uint64_t occupied = 0;
        bool occupiedRead = false;
        auto reaches = [&](int p, bool diagonal, bool straight) {
            if (p >= 64) return false;
            const int d = direction[p]; // -1 off every line, or on the square itself
            if (d < 0 || !(d < 4 ? straight : diagonal)) return false;
            if (!occupiedRead) occupied = board_geometry::OccupiedSquares(a), occupiedRead = true;
            const uint64_t between = ray[square][d] ^ ray[p][d] ^ (uint64_t(1) << p);
            return (between & occupied) == 0;
        };
        if (n[CNT_WQ] && reaches(slot[SLOT_Q], true, true)) AddPair(out, count, slot[SLOT_Q]);
        for (int k = 0; k < n[CNT_WR] && k < 2; ++k)
            if (reaches(slot[SLOT_R0 + k], false, true)) AddPair(out, count, slot[SLOT_R0 + k]);
        for (int k = 0; k < n[CNT_WB] && k < 2; ++k)
            if (reaches(slot[SLOT_B0 + k], true, false)) AddPair(out, count, slot[SLOT_B0 + k]);
        return count;
    }
    if (n[CNT_WN]) {
        const int8_t* jumps = KnightJumps(square);
        for (int k = 0; k < KnightJumpCount(square); ++k)
            if (a[square + jumps[k]] == WN) AddPair(out, count, square + jumps[k]);
    }
    AddRayPieces(node, board_geometry::OccupiedSquares(a), square, WB, WR, out, count);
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
