#include "chess/predicates/mobility/unblock_figures.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/board/trace.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mobility/black_piece_immobility.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"

using board_geometry::Abs;

namespace {

bool IsRoot(const TChessboard& node) {
    return node.m_nPlies == node.m_nRootPlies;
}

// Where the man now on `square` stood on the root board: the moves of the
// chain from the node up to the root's child are followed backwards.
uint8_t RootOrigin(const TChessboard& node, uint8_t square) {
    for (const TChessboard* n = &node; n->m_pPrev && !IsRoot(*n); n = n->m_pPrev)
        if (n->m_LastMove.to == square) square = n->m_LastMove.from;
    return square;
}

// Knights and bishops among the listed men; a listed black pawn is noted.
void CountListedMan(uint8_t code, TSearchData& sd, bool& pawn) {
    if (code == BN || code == BB)
        ++sd.m_nUnblockMinorPieces;
    else if (IsBlackPawnCode(code))
        pawn = true;
}

enum class TFigureKind { Queen, Rook, Bishop, Knight };

constexpr uint8_t kFigureKindCode[4] = {BQ, BR, BB, BN};

// The root's count of the kind's figures that were not found active: the list
// can hold none of the kind when it is 0.
uint8_t RootInactiveFigures(const TSearchData& sd, TFigureKind kind) {
    switch (kind) {
    case TFigureKind::Queen:
        return sd.m_nInactiveQueens;
    case TFigureKind::Rook:
        return sd.m_nInactiveRooks;
    case TFigureKind::Bishop:
        return sd.m_nInactiveBishops;
    case TFigureKind::Knight:
        return sd.m_nInactiveKnights;
    }
    return 0;
}

// The kind's test on the figure now standing on (f, r): a line piece counts
// when its lines let it out, a knight when it is boxed in.
bool FigurePassesKindTest(TChessboard& node, TFigureKind kind, int f, int r) {
    SquareList23 squares{}, guards{};
    uint8_t safeSquares = 0;
    switch (kind) {
    case TFigureKind::Queen:
        return !IsBlackQueenLineBlocked(node, f, r, squares, guards);
    case TFigureKind::Rook:
        return !IsBlackRookLineBlocked(node, f, r, safeSquares, guards);
    case TFigureKind::Bishop:
        return !IsBlackBishopLineBlocked(node, f, r, safeSquares, guards, 1);
    case TFigureKind::Knight:
        return AreKnightSquaresBlackOrOff(node, f, r, 1);
    }
    return false;
}

// The counting scheme shared by the four kinds.
uint8_t CountListedFigures(TChessboard& node, TFigureKind kind) {
    const TSearchData& sd = *node.m_pSearchData;
    const uint8_t cached = RootInactiveFigures(sd, kind);
    if (IsRoot(node) || cached == 0) return cached;
    const uint8_t* rootBoard = sd.m_pRootBoard ? sd.m_pRootBoard->m_aBoard : nullptr;
    uint8_t count = 0;
    for (int i = 0; i < sd.m_nUnblockFigures && i < 8; ++i) {
        const uint8_t listed = sd.m_aUnblockSquares[i];
        if (listed >= 64 || !rootBoard || rootBoard[listed] != kFigureKindCode[int(kind)]) continue;
        const uint8_t now = TraceRootPieceSquare(node, listed);
        if (now >= 64) continue;
        count += FigurePassesKindTest(node, kind, FileOf(now), RankOf(now)) ? 1 : 0;
    }
    return count;
}

// Can some black pawn satisfying `placed` move?
template <class Placed> bool MobilePawnPlaced(const TChessboard& node, Placed placed) {
    for (int s = 0; s < 64; ++s)
        if (IsBlackPawnCode(node.m_aBoard[s]) && placed(s) && CanBlackPawnMoveFrom(node, s)) return true;
    return false;
}

} // namespace

void SetDontLetFigureUnblockSquares(TChessboard* node) {
    TSearchData& sd = *node->m_pSearchData;
    node->m_nHeuristics |= SH_DONTLETFIGUREUNBLOCK;
    std::memset(node->m_aFigureSquares, 0xFF, sizeof node->m_aFigureSquares);
    if (sd.m_nUnblockFigures > 8) sd.m_nUnblockFigures = 8;
    std::memcpy(node->m_aFigureSquares, sd.m_aUnblockSquares, sd.m_nUnblockFigures);

    bool pawn = false;
    sd.m_nUnblockMinorPieces = 0;
    for (int i = 0; i < sd.m_nUnblockFigures; ++i)
        if (sd.m_aUnblockSquares[i] < 64) CountListedMan(node->m_aBoard[sd.m_aUnblockSquares[i]], sd, pawn);

    const SquareList23& extra = sd.m_aExtraUnblockSquares;
    for (int i = 0; i < extra.Count() && sd.m_nUnblockFigures <= 7; ++i) {
        const uint8_t square = extra[i];
        if (std::memchr(node->m_aFigureSquares, square, sizeof node->m_aFigureSquares)) continue;
        const int k = sd.m_nUnblockFigures++;
        sd.m_aUnblockSquares[k] = square;
        node->m_aFigureSquares[k] = square;
        sd.m_aUnblockOrigins[k] = RootOrigin(*node, square);
        if (square < 64) CountListedMan(node->m_aBoard[square], sd, pawn);
    }

    const bool atRoot = IsRoot(*node);
    sd.m_bUnblockAtRoot = atRoot ? 1 : 0;
    sd.m_nUnblockPlies = node->m_nPlies;
    if (atRoot) {
        sd.m_nUnblockReleased = pawn ? 1 : 0;
    } else {
        for (int i = 0; i < sd.m_nUnblockFigures; ++i)
            if (sd.m_aUnblockSquares[i] < 64)
                sd.m_aUnblockOrigins[i] = RootOrigin(*node, sd.m_aUnblockSquares[i]);
    }
    node->m_nSubproblemKey = GetSubproblemKey(*node);
}

uint8_t CountMobileBlackQueens(TChessboard& node) {
    return CountListedFigures(node, TFigureKind::Queen);
}

uint8_t CountMobileBlackRooks(TChessboard& node) {
    return CountListedFigures(node, TFigureKind::Rook);
}

uint8_t CountMobileBlackBishops(TChessboard& node) {
    return CountListedFigures(node, TFigureKind::Bishop);
}

uint8_t CountBlockedBlackKnights(TChessboard& node) {
    return CountListedFigures(node, TFigureKind::Knight);
}

bool CanBlackPawnMoveFreePiece(const TChessboard& node) {
    const TSearchData& sd = *node.m_pSearchData;
    if (sd.m_nUnblockFigures == 0 || node.m_aPieceCounts[CNT_BP] == 0) return false;
    for (int i = 0; i < sd.m_nBlockedFigures && i < int(sizeof sd.m_aBlockedFigureSquare); ++i) {
        const int d = sd.m_aBlockedFigureSquare[i];
        if (d >= 64) continue;
        const uint8_t code = node.m_aBoard[d];
        if (!IsBlackOfficer(code)) continue; // a pawn marked as blocked is no officer
        const int df = FileOf(d), dr = RankOf(d);
        auto near = [&](int s, int want) {
            const int x = Abs(FileOf(s) - df), y = Abs(RankOf(s) - dr);
            if (x > 1 || y > 1) return false;
            return want == QUEEN || (want == BISHOP ? x == 1 && y == 1 : x == 0 || y == 0);
        };
        switch (code) {
        case BN:
            if (MobilePawnPlaced(node, [&](int s) { return Abs(FileOf(s) - df) * Abs(RankOf(s) - dr) == 2; }))
                return true;
            break;
        case BB:
        case BR:
        case BQ:
            if (MobilePawnPlaced(node, [&](int s) { return near(s, code & KIND_MASK); })) return true;
            break;
        default:
            break;
        }
    }
    return false;
}

bool IsWhitePawnPathFreeNearBlackKing(const TChessboard& node, int square) {
    const SquareList23& pieces = node.m_pSearchData->m_SeaSnakeSquares2;
    for (int i = 0; i < pieces.Count(); ++i) {
        const uint8_t b = TraceRootPieceSquare(node, pieces[i]);
        if (b >= 64 || Abs(FileOf(b) - FileOf(square)) > 1) continue;
        const int f = FileOf(b);
        bool free = true;
        for (int r = RankOf(b) + 1; r < 8 && free; ++r) {
            const uint8_t code = node.At(f, r);
            if (code != EMPTY && code != WK)
                free = false;
            else if (r >= RankOf(b) + 2)
                free = !((f > 0 && IsBlackPawnCode(node.At(f - 1, r))) ||
                         (f < 7 && IsBlackPawnCode(node.At(f + 1, r))));
        }
        if (free) return true;
    }
    return false;
}
