#include "search/analysers/kings/piece_blocking.h"

#include "chess/board/attacks.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/movegen_black.h"
// The exchange test of a black piece on a square belongs to the predicates.
#include "chess/predicates/mobility/piece_mobility.h"
#include "search/heuristics/mobility/piece_freedom.h"
#include "chess/board/piece_kinds.h"

namespace {

constexpr int kPieceBlockingDirs[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};

// The black piece from `origin` would be safe on (file, rank).
bool SafeForBlackPieceFrom(TChessboard& node, int file, int rank, int origin) {
    uint8_t single = 0;
    SquareList23 guards{};
    return IsSquareSafeForBlackPiece(node, file, rank, FileOf(origin), RankOf(origin), single, guards);
}

// From `square` a black line piece that left `origin` goes on along its
// directions [firstDir, lastDir) to a further safe square or a white officer.
bool BlackLinePieceActiveFrom(TChessboard& node, int square, int origin, int firstDir, int lastDir) {
    for (int k = firstDir; k < lastDir; ++k) {
        const int df = kPieceBlockingDirs[k][0], dr = kPieceBlockingDirs[k][1];
        for (int f = FileOf(square) + df, r = RankOf(square) + dr; OnBoard(f, r); f += df, r += dr) {
            const int s = SquareOf(f, r);
            if (s == origin) continue;
            const uint8_t code = node.m_aBoard[s];
            if (IsBlackPiece(code)) break;
            if (IsWhitePiece(code)) {
                if (IsWhiteOfficer(code)) return true;
                break;
            }
            if (SafeForBlackPieceFrom(node, f, r, origin)) return true;
        }
    }
    return false;
}

// The shared walk of the three line pieces; `anyOfficer` lets every white
// officer taken count (the rook), otherwise only a rook or queen counts at once
// and another man only when taken on a safe square.
bool IsBlackLinePieceBlockedAlong(TChessboard& node, int file, int rank, int firstDir, int lastDir, bool anyOfficer) {
    const int square = SquareOf(file, rank);
    if (!IsBlackPiece(node.m_aBoard[square])) return true;
    TMove moves[32];
    uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    n = FilterLegalBlackMoves(node, moves, n);
    for (uint8_t i = 0; i < n; ++i) {
        const int t = moves[i].to, tf = FileOf(t), tr = RankOf(t);
        const uint8_t target = node.m_aBoard[t];
        if (anyOfficer ? IsWhiteOfficer(target) : (target == WR || target == WQ)) return false;
        if (!SafeForBlackPieceFrom(node, tf, tr, square)) continue;
        if (IsWhitePiece(target)) return false;
        if (BlackLinePieceActiveFrom(node, t, square, firstDir, lastDir)) return false;
    }
    return true;
}

// The direction index (0-7) of a step from `from` towards `to`.
int StepDirectionIndex(int from, int to) {
    const int df = (FileOf(to) > FileOf(from)) - (FileOf(to) < FileOf(from));
    const int dr = (RankOf(to) > RankOf(from)) - (RankOf(to) < RankOf(from));
    for (int k = 0; k < 8; ++k)
        if (kPieceBlockingDirs[k][0] == df && kPieceBlockingDirs[k][1] == dr) return k;
    return 0;
}

uint8_t CountSafeBlackLineSteps(TChessboard& node, int square) {
    if (square < 0 || square > 63 || !IsBlackPiece(node.m_aBoard[square])) return 0;
    TMove moves[32];
    uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    n = FilterLegalBlackMoves(node, moves, n);
    unsigned directions = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const int t = moves[i].to;
        if (SafeForBlackPieceFrom(node, FileOf(t), RankOf(t), square))
            directions |= 1u << StepDirectionIndex(square, t);
    }
    uint8_t count = 0;
    for (; directions; directions &= directions - 1)
        ++count;
    return count;
}

bool IsFreeBlackOfficer(TChessboard& node, int s) {
    const int f = FileOf(s), r = RankOf(s);
    switch (node.m_aBoard[s]) {
    case BQ: return !IsBlackQueenBlocked(node, f, r);
    case BR: return !IsBlackRookBlocked(node, f, r);
    case BB: return !IsBlackBishopBlocked(node, f, r);
    case BN: return !IsBlackKnightWithoutSafeJump(node, f, r);
    default: return false;
    }
}

template <class IsFree>
void ListFreeOfficersByKind(TChessboard& node, SquareList64& list, uint8_t colour, IsFree isFree) {
    list.Clear();
    for (uint8_t kind : {QUEEN, ROOK, BISHOP, KNIGHT}) {
        for (int s = 0; s < 64; ++s)
            if (node.m_aBoard[s] == (colour | kind) && isFree(s)) list.Add(uint8_t(s));
        if (list.Count()) return;
    }
}

} // namespace

bool IsBlackQueenBlocked(TChessboard& node, int file, int rank) {
    return IsBlackLinePieceBlockedAlong(node, file, rank, 0, 8, false);
}

bool IsBlackBishopBlocked(TChessboard& node, int file, int rank) {
    return IsBlackLinePieceBlockedAlong(node, file, rank, 4, 8, false);
}

bool IsBlackRookBlocked(TChessboard& node, int file, int rank) {
    return IsBlackLinePieceBlockedAlong(node, file, rank, 0, 4, true);
}

bool IsBlackKnightWithoutSafeJump(TChessboard& node, int file, int rank) {
    if (!OnBoard(file, rank)) return true;
    const int square = SquareOf(file, rank);
    const int8_t* jumps = KnightJumps(square);
    for (int k = 0; k < KnightJumpCount(square); ++k) {
        const int t = square + jumps[k];
        if (t == node.BlackKingSquare()) return false;
        if (!IsBlackPiece(node.m_aBoard[t]) && IsBlackMoveToSquareSafe(node, square, t)) return false;
    }
    return true;
}

uint8_t CountSafeBlackQueenSteps(TChessboard& node, int square) { return CountSafeBlackLineSteps(node, square); }

uint8_t CountSafeBlackRookSteps(TChessboard& node, int square) { return CountSafeBlackLineSteps(node, square); }

void ListFreeBlackOfficers(TChessboard& node, SquareList64& list) {
    ListFreeOfficersByKind(node, list, BLACK, [&](int s) { return IsFreeBlackOfficer(node, s); });
}
