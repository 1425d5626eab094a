#include "chess/predicates/kings/king_zone_measures.h"

#include <bit>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/predicates/checks/safe_checks.h"
#include "chess/queries/black_pieces_to_square.h"
#include "chess/queries/square_finders.h"
#include "chess/board/step_tables.h"
#include "chess/board/square_tests.h"

namespace {

using board_geometry::Abs;
using board_geometry::Sign;

// The black king's neighbours are always visited in this (file, rank) order,
// so the lone-guard search answers the same piece every time.


// Calls visit(square) for each on-board neighbour of (file, rank) in the order above.
template <class Visit> void ForEachNeighbour(int file, int rank, Visit visit) {
    for (int k = 0; k < 8; ++k) {
        const int f = file + kStepFile[k], r = rank + kStepRank[k];
        if (OnBoard(f, r)) visit(SquareOf(f, r));
    }
}

template <bool LinePiecesOnly> void ListGuards(const TChessboard& node, SquareList23& list) {
    list.Clear();
    ForEachNeighbour(node.m_chBlackKingFile, node.m_chBlackKingRank, [&](int s) {
        uint8_t entries[kMaxMenPerSide];
        const int n = ListWhiteAttackersOfSquare2(node, FileOf(s), RankOf(s), entries);
        for (int i = 0; i < n; ++i) {
            if (entries[i] & (FOUND_XRAY | FOUND_PINNED)) continue;
            const uint8_t square = entries[i] & FOUND_SQUARE_MASK;
            const uint8_t code = node.m_aBoard[square];
            if (code == WP) continue;
            if (LinePiecesOnly && !(IsWhitePiece(code) && IsLinePiece(code))) continue;
            list.Add(square);
        }
    });
}

// Black pieces that can really take on the square: entries without a mark.
int CountBlackTakers(const TChessboard& node, int square) {
    uint8_t entries[kMaxMenPerSide];
    const int n = FindBlackAttackersOfSquare(node, FileOf(square), RankOf(square), entries);
    int takers = 0;
    for (int i = 0; i < n; ++i)
        takers += entries[i] < 64;
    return takers;
}

// The squares of the examined rooks or queens: the slots while they are
// complete, otherwise every such piece on the board.
int HeavyPieceSquares(const TChessboard& node, uint8_t code, uint8_t* out) {
    int n = 0;
    if (node.m_bSlotsComplete) {
        const bool rook = code == WR;
        const int base = rook ? SLOT_R0 : SLOT_Q;
        const int room = rook ? 2 : 1;
        int count = node.m_aPieceCounts[rook ? CNT_WR : CNT_WQ];
        if (count > room) count = room;
        for (int i = 0; i < count; ++i) {
            const uint8_t s = node.m_aWhitePieceSquares[base + i];
            if (s < 64 && node.m_aBoard[s] == code) out[n++] = s;
        }
        return n;
    }
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == code) out[n++] = uint8_t(s);
    return n;
}

// Every square strictly between `from` and `to` (same line) is empty.
bool ClearBetween(const TChessboard& node, int from, int to) {
    const int df = Sign(FileOf(to) - FileOf(from)), dr = Sign(RankOf(to) - RankOf(from));
    for (int f = FileOf(from) + df, r = RankOf(from) + dr; SquareOf(f, r) != to; f += df, r += dr)
        if (node.m_aBoard[SquareOf(f, r)]) return false;
    return true;
}

// The file and rank tests of one rook or queen.
bool BearsAlongFileOrRank(const TChessboard& node, int square) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int f = FileOf(square), r = RankOf(square);
    if (Abs(f - kf) <= 1) {
        if (Abs(r - kr) < 3) return true;
        if (ClearBetween(node, square, SquareOf(f, kr - Sign(kr - r)))) return true;
    }
    if (Abs(r - kr) <= 1) {
        if (Abs(f - kf) < 3) return true;
        if (ClearBetween(node, square, SquareOf(kf - Sign(kf - f), r))) return true;
    }
    return false;
}

// The diagonal test of a queen.
bool QueenBearsDiagonally(const TChessboard& node, int square) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    const int df = kf - FileOf(square), dr = kr - RankOf(square);
    if (Abs(df) <= 2 && Abs(dr) <= 2) return true;
    if (Abs(Abs(df) - Abs(dr)) > 2) return false;
    // Here both distances exceed zero, so the walk is diagonal.
    const int sf = Sign(df), sr = Sign(dr);
    for (int f = FileOf(square) + sf, r = RankOf(square) + sr; OnBoard(f, r); f += sf, r += sr) {
        if (KingDistance(SquareOf(f, r), node.BlackKingSquare()) == 1) return true;
        if (node.m_aBoard[SquareOf(f, r)]) return false;
    }
    return false;
}

} // namespace

int CountWhitePawnsOnSeventh(const TChessboard& node) {
    if (node.m_aPieceCounts[CNT_WP] == 0) return 0;
    int n = 0;
    for (int s = 48; s < 56; ++s)
        n += node.m_aBoard[s] == WP;
    return n;
}

int CountAdvancingWhitePawnsOnSeventh(const TChessboard& node) {
    if (node.m_aPieceCounts[CNT_WP] == 0) return 0;
    const uint8_t* a = node.m_aBoard;
    int n = 0;
    for (int s = 48; s < 56; ++s) {
        if (a[s] != WP) continue;
        const int f = FileOf(s);
        n += !a[s + 8] || (f > 0 && IsBlackPiece(a[s + 7])) || (f < 7 && IsBlackPiece(a[s + 9]));
    }
    return n;
}

int CountWhitePawnsInBlackKingWindow(const TChessboard& node) {
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    int low = kr - (kr == 4 ? 3 : 2), high = kr + 1;
    if (low < 1) low = 1;
    if (high > 6) high = 6;
    int n = 0;
    for (int r = low; r <= high; ++r)
        for (int f = kf - 2; f <= kf + 2; ++f)
            n += OnBoard(f, r) && node.At(f, r) == WP;
    return n;
}

namespace {

// The free second-ring squares, all asked at once, with the squares of
// `lifted` taken as empty for White's lines.
int CountFreeSecondRingOver(const TChessboard& node, uint64_t lifted) {
    using namespace board_geometry;
    const uint64_t open = kSecondRingSquares[node.BlackKingSquare() & 63] & ~BlackSquares(node.m_aBoard);
    if (!open) return 0;
    const uint64_t attacked = SquaresAttackedByWhiteOn(
        node, [&node, lifted] { return OccupiedSquares(node.m_aBoard) & ~lifted; }, open);
    return std::popcount(open & ~attacked);
}

} // namespace

int CountFreeSecondRingSquaresUnlifted(const TChessboard& node) { return CountFreeSecondRingOver(node, 0); }

// As with the flights, lifting the king changes only the occupied squares.
int CountFreeSecondRingSquaresLifted(const TChessboard& node) {
    return CountFreeSecondRingOver(node, uint64_t(1) << node.BlackKingSquare());
}

int CountBlackPawnsNextToBlackKing(const TChessboard& node) {
    int n = 0;
    ForEachNeighbour(node.m_chBlackKingFile, node.m_chBlackKingRank,
                     [&](int s) { n += IsBlackPawnCode(node.m_aBoard[s]); });
    return n;
}

int CountBlackRooksNearWhiteKing(const TChessboard& node) {
    uint64_t rooks = 0;
    ForEachNeighbour(node.m_chWhiteKingFile, node.m_chWhiteKingRank, [&](int s) {
        uint8_t entries[16];
        const int n = FindBlackPiecesThatCanGoTo(node, FileOf(s), RankOf(s), entries);
        for (int i = 0; i < n; ++i) {
            if (entries[i] & XRAY_ENTRY) continue;
            const int from = entries[i] & FOUND_SQUARE_MASK;
            if (node.m_aBoard[from] == BR) rooks |= uint64_t(1) << from;
        }
    });
    return __builtin_popcountll(rooks);
}

int CountKingSquaresSeenByWhiteRook(const TChessboard& node) {
    static constexpr int kLineFile[4] = {0, 0, -1, 1}, kLineRank[4] = {-1, 1, 0, 0};
    int n = 0;
    ForEachNeighbour(node.m_chBlackKingFile, node.m_chBlackKingRank, [&](int s) {
        for (int d = 0; d < 4; ++d) {
            int f = FileOf(s) + kLineFile[d], r = RankOf(s) + kLineRank[d];
            while (OnBoard(f, r) && !node.At(f, r))
                f += kLineFile[d], r += kLineRank[d];
            if (OnBoard(f, r) && node.At(f, r) == WR) {
                ++n;
                return;
            }
        }
    });
    return n;
}

void ListWhiteGuardsOfKingZone(const TChessboard& node, SquareList23& list) { ListGuards<false>(node, list); }

void ListWhiteLineGuardsOfKingZone(const TChessboard& node, SquareList23& list) { ListGuards<true>(node, list); }

bool CanBlackTakeListedPiece(const TChessboard& node, const SquareList23& list) {
    for (int i = 0; i < list.Count(); ++i) {
        const int s = list[i];
        if (s > 63) continue;
        uint8_t taker;
        if (FindBlackCapturer(node, FileOf(s), RankOf(s), taker)) return true;
        if (NextToBlackKing(node, s) && !IsAttackedByWhite(node, FileOf(s), RankOf(s))) return true;
    }
    return false;
}

// A guard counts only when Black can take it: one taker will do for a guard
// away from the king or an uncovered one beside it (the king takes), a
// covered guard beside the king needs two. A queen that still has a move
// against the black king is never reported.
void FindLoneGuardOfKingZone(TChessboard& node, SquareList23& list) {
    list.Clear();
    for (int k = 0; k < 8; ++k) {
        const int f = node.m_chBlackKingFile + kStepFile[k], r = node.m_chBlackKingRank + kStepRank[k];
        if (!OnBoard(f, r)) continue;
        uint8_t entries[kMaxMenPerSide];
        if (ListWhiteAttackersOfSquare2(node, f, r, entries) != 1) continue;
        const int a = entries[0] & FOUND_SQUARE_MASK;
        const bool queenAttacks = node.m_aBoard[a] == WQ && HasSafeCheckByPiece(node, a) != 0;
        bool found;
        if (!NextToBlackKing(node, a)) {
            found = CountBlackTakers(node, a) >= 1 && !queenAttacks;
        } else if (IsAttackedByWhite(node, FileOf(a), RankOf(a))) {
            found = CountBlackTakers(node, a) >= 2 && !queenAttacks;
        } else {
            found = !queenAttacks;
        }
        if (found) {
            list.Add(uint8_t(a));
            return;
        }
    }
}

bool DoesHeavyPieceGuardKingZone(const TChessboard& node) {
    if (node.m_aPieceCounts[CNT_WR] == 0 && node.m_aPieceCounts[CNT_WQ] == 0) return false;
    uint8_t rooks[64], queens[64];
    const int nr = HeavyPieceSquares(node, WR, rooks);
    const int nq = HeavyPieceSquares(node, WQ, queens);
    for (int i = 0; i < nr; ++i)
        if (BearsAlongFileOrRank(node, rooks[i])) return true;
    for (int i = 0; i < nq; ++i)
        if (BearsAlongFileOrRank(node, queens[i])) return true;
    for (int i = 0; i < nq; ++i)
        if (QueenBearsDiagonally(node, queens[i])) return true;
    return false;
}
