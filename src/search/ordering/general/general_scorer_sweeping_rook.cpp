// The sweeping white rook's target: a black pawn it can take at once, or a
// square from which it aims at a pawn's file, with the small tests of
// Black's replies that decide both.
#include <algorithm>
#include <cstdlib>

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/mates/mating_checks.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "search/analysers/candidate/analyser_services.h"
#include "search/analysers/kings/king_zone_services.h"
#include "search/analysers/searches/threat_moves.h"
#include "search/defence/ordering/sort_defence_moves.h"
#include "search/ordering/general/general_scorer_entry.h"
#include "search/ordering/general/general_scorer_facts.h"

namespace {

using board_geometry::OnSameDiagonal;
using board_geometry::Sign;

bool AttackedByBlack(const TChessboard& node, int square) {
    return IsSquareAttackedByBlack(node, FileOf(square), RankOf(square)) != 0;
}

// The squares strictly between a and b (on one file, rank or diagonal) are
// empty, `vacated` counting as empty.
bool ClearBetween(const TChessboard& node, int a, int b, int vacated = -1) {
    const int step = Sign(RankOf(b) - RankOf(a)) * 8 + Sign(FileOf(b) - FileOf(a));
    for (int s = a + step; s != b; s += step)
        if (s != vacated && node.m_aBoard[s] != EMPTY) return false;
    return true;
}

bool OnRookLine(int a, int b) {
    return a != b && (FileOf(a) == FileOf(b) || RankOf(a) == RankOf(b));
}

bool OnBishopLine(int a, int b) {
    return a != b && OnSameDiagonal(a, b);
}

// The white rook the sweep works with: the first rook slot, or, with the
// slots incomplete, the first rook on the board (written into the first slot).
int SweepingRook(TChessboard& node) {
    if (node.m_bSlotsComplete) {
        for (int k : {SLOT_R0, SLOT_R1})
            if (const uint8_t s = node.m_aWhitePieceSquares[k]; s < 64 && node.m_aBoard[s] == WR) return s;
        return -1;
    }
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == WR) {
            node.m_aWhitePieceSquares[SLOT_R0] = uint8_t(s);
            return s;
        }
    return -1;
}

// The undefended pawn is not held back by Black's pawns near promotion, or a
// rook on its square would mate: the mating rook capture up its file.
bool RookMayGoForPawn(TChessboard& node, int pawn) {
    return pawn >= 8 && FindMatingRookCaptureOnFile(node, pawn - 8) == pawn;
}

// The rook takes the pawn: minus the pawn's square, or 0 when, with
// SH_DONTLETFIGUREUNBLOCK, the capture is illegal or Black's replies refute it.
int RookTakesPawn(TChessboard& node, int rook, int pawn) {
    if (!(node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)) return -pawn;
    if (!node.WhiteToMove() || !OnRookLine(rook, pawn) || !ClearBetween(node, rook, pawn)) return 0;
    TChessboard& child = ChildOnNextRecord(node);
    TMove capture = MakeMove4(rook, pawn);
    if (!MakeWhiteMove(child, capture)) return 0;
    TMove replies[256];
    const int count = GenerateBlackReplies(child, replies);
    return SortDefenceMoves<EDefenceKind::FindMate, false, false>(&child, count, replies) >= 0 ? -pawn : 0;
}

// The black move from `from` to `to` bears on `square` afterwards, or opens a
// black bishop's, rook's or queen's line onto it.
bool MoveBearsOnSquare(const TChessboard& node, int from, int to, int square) {
    const uint8_t kind = node.m_aBoard[from] & KIND_MASK;
    switch (kind) {
    case PAWN:
        if (RankOf(to) - 1 == RankOf(square) && std::abs(FileOf(to) - FileOf(square)) == 1) return true;
        break;
    case KING:
        if (KingDistance(to, square) == 1) return true;
        break;
    case KNIGHT: {
        const int df = std::abs(FileOf(to) - FileOf(square)), dr = std::abs(RankOf(to) - RankOf(square));
        if (df * dr == 2) return true;
        break;
    }
    default:
        if (((kind & BISHOP) && OnBishopLine(to, square)) || ((kind & ROOK) && OnRookLine(to, square)))
            if (ClearBetween(node, to, square, from)) return true;
        break;
    }
    // A line piece behind the from-square sees the square once it has left.
    const bool diagonal = OnBishopLine(from, square), straight = OnRookLine(from, square);
    if (!diagonal && !straight) return false;
    const int step = Sign(RankOf(from) - RankOf(square)) * 8 + Sign(FileOf(from) - FileOf(square));
    const int back = Sign(RankOf(from) - RankOf(square)), side = Sign(FileOf(from) - FileOf(square));
    if (!ClearBetween(node, square, from)) return false;
    for (int f = FileOf(from) + side, r = RankOf(from) + back; OnBoard(f, r); f += side, r += back) {
        const uint8_t code = node.At(f, r);
        if (code == EMPTY) continue;
        const bool fits = diagonal ? IsBlackBishopOrQueen(code) : IsBlackRookOrQueen(code);
        // Moving along the same line keeps it shut.
        const int behind = SquareOf(f, r);
        const bool stays = (diagonal ? OnBishopLine(to, square) : OnRookLine(to, square)) &&
                           Sign(RankOf(to) - RankOf(square)) * 8 + Sign(FileOf(to) - FileOf(square)) == step &&
                           KingDistance(to, square) < KingDistance(behind, square);
        return fits && !stays;
    }
    return false;
}

} // namespace

bool CanBlackAttackSquareAfterMove(TChessboard& node, int square) {
    if (square < 0 || square > 63 || node.m_nPlies < 1) return false;
    for (int s = 0; s < 64; ++s) {
        if (s == square || !IsBlackPiece(node.m_aBoard[s])) continue;
        TMove moves[64];
        const int n = GenerateBlackPieceMoves(node, s, moves);
        for (int i = 0; i < n; ++i) {
            if (moves[i].to > 63 || !MoveBearsOnSquare(node, s, moves[i].to, square)) continue;
            TChessboard& child = ChildOnNextRecord(node);
            TMove m = moves[i];
            const int8_t made = MakeBlackMove(child, m, 0);
            if (made < 0) return true;
            if (made == 1 && AttackedByBlack(child, square) && child.m_chWhiteCheck == -1 &&
                !HasMatingCheck(child))
                return true;
        }
    }
    return false;
}

int8_t FindSweepingRookTarget(TChessboard& node) {
    if (node.m_aPieceCounts[CNT_WR] == 0) return 0;
    const int rook = SweepingRook(node);
    if (rook < 0) return 0;

    // The black pawns on the second to seventh rank, the first of each file.
    int pawns[8], count = 0;
    bool fileSeen[8] = {};
    for (int s = 8; s < 56; ++s)
        if (IsBlackPawnCode(node.m_aBoard[s]) && !fileSeen[FileOf(s)]) {
            fileSeen[FileOf(s)] = true;
            pawns[count++] = s;
        }
    if (count == 0 || (count >= 2 && RankOf(pawns[1]) < 2)) return 0;
    const bool firstHigh = RankOf(pawns[0]) >= 2;

    // A pawn on the rook's file that Black does not defend.
    for (int i = 1; i < count && firstHigh; ++i) {
        const int pawn = pawns[i];
        if (FileOf(pawn) != FileOf(rook) || AttackedByBlack(node, pawn)) continue;
        if (RookMayGoForPawn(node, pawn))
            if (const int taken = RookTakesPawn(node, rook, pawn); taken != 0) return int8_t(taken);
        break;
    }

    // A pawn whose file the rook can reach.
    for (int i = 0; i < count && (i == 0 || firstHigh); ++i) {
        const int pawn = pawns[i];
        if (AttackedByBlack(node, pawn)) continue;
        if (!RookMayGoForPawn(node, pawn)) continue;
        if (FileOf(rook) == FileOf(pawn) || RankOf(rook) == RankOf(pawn)) {
            if (const int v = FindMatingRookCaptureOnFile(node, rook); v != 0) return int8_t(-v);
            continue;
        }
        const int corner = SquareOf(FileOf(pawn), RankOf(rook));
        if (!ClearBetween(node, corner, pawn) || !ClearBetween(node, rook, corner)) continue;
        if (AttackedByBlack(node, corner) || IsWhitePiece(node.m_aBoard[corner])) continue;
        const int v = FindMatingRookCaptureOnFile(node, corner);
        if (v == 0 || !node.WhiteToMove()) continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove aim = MakeMove4(rook, corner);
        if (MakeWhiteMove(child, aim) && !CanBlackAttackSquareAfterMove(child, pawn)) return int8_t(v);
    }
    return 0;
}
