#include "search/probes/piece_reach.h"

#include <array>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/search_data.h"
#include "chess/queries/square_finders.h"

namespace {

// Knight moves between any two squares of the empty board.
using KnightDistanceTable = std::array<std::array<uint8_t, 64>, 64>;

constexpr KnightDistanceTable BuildKnightDistances() {
    KnightDistanceTable t{};
    constexpr int df[8] = {-2, -2, -1, -1, 1, 1, 2, 2};
    constexpr int dr[8] = {-1, 1, -2, 2, -2, 2, -1, 1};
    for (int from = 0; from < 64; ++from) {
        for (int s = 0; s < 64; ++s) t[from][s] = 0xFF;
        int queue[64] = {};
        int head = 0, tail = 0;
        queue[tail++] = from;
        t[from][from] = 0;
        while (head < tail) {
            const int s = queue[head++];
            for (int k = 0; k < 8; ++k) {
                const int f = s % 8 + df[k], r = s / 8 + dr[k];
                if (f < 0 || f > 7 || r < 0 || r > 7 || t[from][r * 8 + f] != 0xFF) continue;
                t[from][r * 8 + f] = uint8_t(t[from][s] + 1);
                queue[tail++] = r * 8 + f;
            }
        }
    }
    return t;
}

constexpr KnightDistanceTable kKnightDistance = BuildKnightDistances();

// The black man on `from` could step to the empty square `to` by its kind.
bool BlackManReaches(const TChessboard& node, int from, int to) {
    const uint8_t code = node.m_aBoard[from];
    const int adf = board_geometry::Abs(FileOf(to) - FileOf(from)), adr = board_geometry::Abs(RankOf(to) - RankOf(from));
    switch (code & KIND_MASK) {
    case KNIGHT: return adf * adr == 2;
    case KING: return adf <= 1 && adr <= 1;
    case PAWN:
        if (to == from - 8) return true;
        return RankOf(from) == 6 && to == from - 16 && node.m_aBoard[from - 8] == EMPTY;
    case BISHOP: return adf == adr && board_geometry::LineIsClear(node.m_aBoard, from, to);
    case ROOK: return (adf == 0 || adr == 0) && board_geometry::LineIsClear(node.m_aBoard, from, to);
    case QUEEN: return (adf == adr || adf == 0 || adr == 0) && board_geometry::LineIsClear(node.m_aBoard, from, to);
    default: return false;
    }
}

} // namespace

uint8_t RookEscapeSteps(TChessboard& child, int file, int rank) {
    if (!OnBoard(file, rank)) return 0;
    uint8_t capturers[2 * kMaxMenPerSide + 3];
    const uint8_t n = FindBlackCapturersOfSquare(child, file, rank, capturers);
    for (uint8_t i = 0; i < n; ++i) {
        const int s = capturers[i] & FOUND_SQUARE_MASK;
        if (child.m_aBoard[s] != BK) return 0;
        // The king takes only where White does not guard the rook.
        TRawSquareLift king(child, s);
        if (!IsSquareAttackedByWhite(child, file, rank)) return 0;
    }
    return 5;
}

uint8_t KnightCatchDistance(int, int knight, int pawn) {
    if (unsigned(knight) > 63 || unsigned(pawn) > 63) return 0;
    const int pf = FileOf(pawn), pr = RankOf(pawn);
    if (board_geometry::Abs(FileOf(knight) - pf) > 2) return 0;
    for (int r = pr - 1; r >= 0; --r) {
        int steps = pr - r;
        if (pr == 6 && r <= 4) --steps;
        if (kKnightDistance[knight][SquareOf(pf, r)] <= steps + 1) return 1;
    }
    return 0;
}

uint8_t IsFigureFreedThrough(const TChessboard& node, int j, int i) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd || unsigned(i) > 7 || unsigned(j) > 7 || i == j) return 0;
    const int from = node.m_aFigureSquares[j];
    if (from > 63 || !IsBlackPiece(node.m_aBoard[from])) return 0;
    const int left[2] = {node.m_LastMove.from, sd->m_aUnblockSquares[i]};
    for (int v : left) {
        if (v > 63 || v == from || node.m_aBoard[v] != EMPTY) continue;
        if (BlackManReaches(node, from, v)) return 1;
    }
    return 0;
}
