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
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/forcing/pass_helpers.h"
#include "chess/predicates/mobility/black_mobility.h"
#include "problems/problem.h"
#include "search/probes/endgame_board_tests.h"
#include "search/probes/stalemate.h"

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::OnSameDiagonal;
using board_geometry::OnSameRankOrFile;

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

uint8_t ListWhiteWaitingUnits(TChessboard& node, int withPawns, SquareList64& out) {
    return ListWaiting(node, withPawns != 0, out);
}

uint8_t ListWhiteWaitingPieces(TChessboard& node, int, SquareList64& out) {
    return ListWaiting(node, false, out);
}

uint8_t MinBlackMobilityAfterWhiteMove(TChessboard&) {
    return 0;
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
