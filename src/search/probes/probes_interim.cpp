#include "search/probes/probes_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/queries/black_mobility.h"
#include "chess/predicates/pass_helpers.h"
#include "chess/queries/captures.h"
#include "problems/problem.h"
#include "search/probes/endgame_board_tests.h"
#include "search/probes/stalemate.h"

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;

namespace {

bool WriteSquare(int square, uint8_t* out) {
    out[0] = uint8_t(square & 7);
    out[1] = uint8_t(square >> 3);
    return true;
}

bool KnightJumpApart(int a, int b) {
    return Abs(FileOf(a) - FileOf(b)) * Abs(RankOf(a) - RankOf(b)) == 2;
}

bool OnLineClear(const uint8_t* a, int from, int to, bool straight, bool diagonal) {
    if (from == to) return false;
    const bool line = (straight && OnSameRankOrFile(from, to)) || (diagonal && OnSameDiagonal(from, to));
    return line && LineIsClear(a, from, to);
}

// A white pawn on `square` can step off a line that runs (df, dr) through it.
bool WhitePawnLeavesLine(const TChessboard& b, int square, int df, int dr) {
    const int f = FileOf(square), r = RankOf(square);
    if (r >= 7) return false;
    auto blackAt = [&](int ff) { return ff >= 0 && ff < 8 && IsBlackPiece(b.m_aBoard[SquareOf(ff, r + 1)]); };
    const bool push = !b.m_aBoard[square + 8];
    if (df == 0) return blackAt(f - 1) || blackAt(f + 1);     // a file: only a capture
    if (dr == 0) return push || blackAt(f - 1) || blackAt(f + 1); // a rank
    // A diagonal: the push, or the capture on the other diagonal.
    int away = (dr > 0) == (df > 0) ? f - 1 : f + 1;
    return push || blackAt(away);
}

} // namespace

bool FindWhitePieceAttackingSquare(const TChessboard& b, int file, int rank, uint8_t* out) {
    const int t = SquareOf(file, rank);
    const uint8_t* a = b.m_aBoard;
    const uint8_t* n = b.m_aPieceCounts;
    if (b.m_bSlotsComplete) {
        const uint8_t* slot = b.m_aWhitePieceSquares;
        for (int i = 0; i < n[CNT_WN] && i < 2; ++i)
            if (KnightJumpApart(slot[SLOT_N0 + i], t)) return WriteSquare(slot[SLOT_N0 + i], out);
        if (n[CNT_WQ] && OnLineClear(a, slot[SLOT_Q], t, true, true)) return WriteSquare(slot[SLOT_Q], out);
        for (int i = 0; i < n[CNT_WR] && i < 2; ++i)
            if (OnLineClear(a, slot[SLOT_R0 + i], t, true, false)) return WriteSquare(slot[SLOT_R0 + i], out);
        for (int i = 0; i < n[CNT_WB] && i < 2; ++i)
            if (OnLineClear(a, slot[SLOT_B0 + i], t, false, true)) return WriteSquare(slot[SLOT_B0 + i], out);
        return false;
    }
    if (n[CNT_WN]) {
        const int8_t* jumps = KnightJumps(t);
        for (int k = 0; k < KnightJumpCount(t); ++k)
            if (a[t + jumps[k]] == WN) return WriteSquare(t + jumps[k], out);
    }
    static constexpr int kDiagonal[4][2] = {{1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    static constexpr int kStraight[4][2] = {{0, -1}, {0, 1}, {-1, 0}, {1, 0}};
    for (const auto& d : kDiagonal) {
        int s = board_geometry::FirstPieceOnRay(a, t, d[0], d[1]);
        if (s >= 0 && IsWhiteBishopOrQueen(a[s])) return WriteSquare(s, out);
    }
    for (const auto& d : kStraight) {
        int s = board_geometry::FirstPieceOnRay(a, t, d[0], d[1]);
        if (s >= 0 && IsWhiteRookOrQueen(a[s])) return WriteSquare(s, out);
    }
    return false;
}

bool CanWhiteLineBeOpened(const TChessboard& b, int fromFile, int fromRank, int toFile, int toRank) {
    const int df = board_geometry::Sign(toFile - fromFile), dr = board_geometry::Sign(toRank - fromRank);
    if (df == 0 && dr == 0) return true;
    const uint8_t* a = b.m_aBoard;
    bool obstacle = false;
    int f = fromFile + df, r = fromRank + dr;
    for (; OnBoard(f, r) && (f != toFile || r != toRank); f += df, r += dr) {
        const int s = SquareOf(f, r);
        const uint8_t code = a[s];
        if (!code) continue;
        if (obstacle) return false;
        obstacle = true;
        if (IsBlackPiece(code)) {
            if (IsSquareAttackedByBlack2(b, f, r)) return false;
            if (KingDistance(s, b.BlackKingSquare()) == 1) {
                uint8_t list[35];
                if (ListWhiteAttackersOfSquare2(b, f, r, list) == 0) return false;
            }
        } else if (code != WK) {
            if (IsPinnedAgainstWhiteKing(b, f, r)) return false;
            if (code == WP && !WhitePawnLeavesLine(b, s, df, dr)) return false;
        }
    }
    return OnBoard(f, r);
}

// ---------------------------------------------------------------- losses of White
uint8_t RookEscapeSteps(TChessboard&, int, int) {
    return 0;
}

bool IsSquareForbiddenForKing(const TChessboard&, int) {
    return false;
}

uint8_t KnightCatchDistance(int, int knight, int pawn) {
    return Abs(FileOf(knight) - FileOf(pawn)) > 2 ? 0 : 1;
}

uint8_t IsFigureFreedThrough(const TChessboard&, int, int) {
    return 0;
}


bool IsPawnReplyRelevant(TChessboard&, const TMove&, void*) {
    return true;
}

bool TestKingWalkReply(TChessboard&, const SeaSnakeRecord&, void*) {
    return false;
}

bool TestKingWalkReplyWithoutTarget(TChessboard&, void*) {
    return false;
}

// ---------------------------------------------------------------- the set-up analyses
namespace {

template <bool EveryPawnMove> uint8_t ListLegallyMovingBlackUnits(TChessboard& node, SquareList23& out) {
    out.Clear();
    if (node.WhiteToMove()) {
        if (node.m_nPlies == 0) return 0;
        TChessboard& passed = ChildOnNextRecord(node);
        MakeWhiteNullMove(passed);
        return ListLegallyMovingBlackUnits<EveryPawnMove>(passed, out);
    }
    TMove moves[32];
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code)) continue;
        uint8_t n = GenerateBlackPieceMoves(node, s, moves);
        if (!EveryPawnMove && (code & KIND_MASK) == PAWN) {
            uint8_t kept = 0;
            for (uint8_t i = 0; i < n; ++i)
                if (FileOf(moves[i].from) != FileOf(moves[i].to)) moves[kept++] = moves[i];
            n = kept;
        }
        if (n && FilterLegalBlackMoves(node, moves, n) && out.Count() < 23) out.Add(uint8_t(s));
    }
    return uint8_t(out.Count());
}

uint8_t ListWaiting(TChessboard& node, bool withPawns, SquareList64& out) {
    out.Clear();
    int flights;
    {
        TLiftedPiece king(node, node.BlackKingSquare());
        flights = CountBlackKingFlightSquares(node);
    }
    TMove moves[32];
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsWhitePiece(code) || (!withPawns && code == WP)) continue;
        const uint8_t n = GenerateWhitePieceMoves(node, s, moves);
        for (uint8_t i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            if (!MakeWhiteMove(child, moves[i])) continue;
            TLiftedPiece king(child, child.BlackKingSquare());
            if (CountBlackKingFlightSquares(child) <= flights) {
                out.Add(uint8_t(s));
                break;
            }
        }
    }
    return uint8_t(out.Count());
}

} // namespace

uint8_t ListMobileBlackUnits(TChessboard& node, int, SquareList23& out) {
    return ListLegallyMovingBlackUnits<false>(node, out);
}

uint8_t ListMovableBlackUnits(TChessboard& node, SquareList23& out) {
    return ListLegallyMovingBlackUnits<true>(node, out);
}

uint8_t ListMobileBlackUnitsByGeneration(TChessboard& node, SquareList23& out) {
    return ListLegallyMovingBlackUnits<false>(node, out);
}

uint8_t CountMobileBlackUnits(TChessboard& node) {
    SquareList23 list;
    return ListMobileBlackUnitsByGeneration(node, list);
}

uint8_t ListWhiteWaitingUnits(TChessboard& node, int withPawns, SquareList64& out) {
    return ListWaiting(node, withPawns != 0, out);
}

uint8_t ListWhiteWaitingPieces(TChessboard& node, int, SquareList64& out) {
    return ListWaiting(node, false, out);
}

uint8_t MinBlackMobilityAfterWhiteMove(TChessboard&) {
    return 0;
}

bool PruneUnblockFigures(TChessboard&, int, const TBoardSnapshot*) {
    return true;
}

uint8_t FindWhiteKingTriangleSquare(TChessboard&) {
    return 255;
}

void TraceSeaSnakeRoute(TChessboard&, SeaSnakeRecord& route, int) {
    ClearSeaSnakeRecord(route);
}

bool FindSeaSnakeCandidates(TChessboard&, SeaSnakeRecord&) {
    return false;
}

uint8_t ListWhiteCandidateMoves(TChessboard& node, int, TMove* out) {
    TMove moves[256];
    const int n = GenerateWhiteSearchMoves(node, moves);
    uint8_t kept = 0;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        if (MakeWhiteMove(child, moves[i])) out[kept++] = moves[i];
    }
    return kept;
}

uint8_t BlackKingRouteDistance(const TChessboard& node, int file, int rank) {
    const int d = KingDistance(node.BlackKingSquare(), SquareOf(file, rank));
    return d <= 2 ? 0 : uint8_t(d);
}

bool IsSquareNearBlackKing(const TChessboard& node, int file, int rank) {
    const int df = Abs(file - node.m_chBlackKingFile), dr = Abs(rank - node.m_chBlackKingRank);
    return (df <= 1 || dr <= 1) && (df > dr ? df : dr) <= 2;
}
