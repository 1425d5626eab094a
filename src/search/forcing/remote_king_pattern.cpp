#include "search/forcing/remote_king_pattern.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/predicates/captures/last_moved_piece.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/checks/safe_checks.h"
#include "chess/predicates/checks/white_checks.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/king_route.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/predicates/mobility/shut_in_pieces.h"

#include "search/analysers/kings/blocked_figures.h"
#include "search/probes/analyser_board_tests.h"

namespace {

// The white king's table for the walk to the black king.
void BuildWalkTable(TChessboard& node, int8_t* table) {
    const SquareList64& excluded = node.m_pSearchData->m_RouteExcludedSquares;
    const int blackKing = node.BlackKingSquare();
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (IsWhitePiece(code) && code != WK)
            table[s] = KING_ROUTE_CLOSED;
        else if (s == blackKing)
            table[s] = KING_ROUTE_OPEN;
        else if (excluded.Contains(uint8_t(s)))
            table[s] = KING_ROUTE_CLOSED;
        else if (!IsSquareAttackedByBlack2(node, FileOf(s), RankOf(s)) ||
                 TestWhitePawnPromotionSquare(node, s))
            table[s] = KING_ROUTE_OPEN;
        else
            table[s] = KING_ROUTE_CLOSED;
    }
}

// The black pawn beside `square` on the third rank may take on it: not
// pinned against its king, or pinned along the very diagonal of the capture.
bool ProtectorMayTake(const TChessboard& node, int protector, int square) {
    const int pf = FileOf(protector), pr = RankOf(protector);
    if (!IsDiscoveredCheckLine(node, pf, pr)) return true;
    const int df = FileOf(square) - pf, dr = RankOf(square) - pr;
    return df * (pr - node.m_chBlackKingRank) == dr * (pf - node.m_chBlackKingFile);
}

// A knight whose every jump (in the order of the knight table) is off the
// board or onto a fixed white pawn.
bool IsWhiteKnightBlocked(const TChessboard& node, int square) {
    static constexpr int kJumps[8][2] = {{-1, -2}, {1, -2}, {-2, -1}, {2, -1},
                                         {-2, 1},  {2, 1},  {-1, 2},  {1, 2}};
    for (const auto& j : kJumps) {
        const int f = FileOf(square) + j[0], r = RankOf(square) + j[1];
        if (OnBoard(f, r) && !IsFixedWhitePawn(node, SquareOf(f, r))) return false;
    }
    return true;
}

// Under SH_DONTLETFIGUREUNBLOCK a listed figure is looked at only when its
// listed square is one of the extra unblock squares.
bool MayCountListedFigure(const TChessboard& node, int square) {
    if (!(node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)) return true;
    const TSearchData& sd = *node.m_pSearchData;
    for (int k = 0; k < sd.m_nUnblockFigures && k < 8; ++k)
        if (node.m_aFigureSquares[k] == square)
            return sd.m_aExtraUnblockSquares.Contains(sd.m_aUnblockSquares[k]);
    return true;
}

// One move of the officer on `square` keeps it: made, no mate in one after
// it, the piece not lost; a move after which White cannot win counts too.
bool OfficerHasGoodMove(TChessboard& node, int square) {
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made < 0) return true;
        if (made == 0) continue;
        if (!IsMateInOne(child) && !CanLastMovedPieceBeWon(child)) return true;
    }
    return false;
}

} // namespace

bool IsFixedWhitePawn(const TChessboard& node, int square) {
    if (node.m_aBoard[square] != WP || RankOf(square) == 7) return false;
    if (!IsBlackPiece(node.m_aBoard[square + 8])) return false;
    const int f = FileOf(square);
    if (f > 0 && IsBlackPiece(node.m_aBoard[square + 7])) return false;
    return f == 7 || !IsBlackPiece(node.m_aBoard[square + 9]);
}

bool TestRemoteBlackKingPattern(TChessboard& node, uint8_t flag) {
    const uint8_t* n = node.m_aPieceCounts;
    const bool unblock = (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) != 0;
    if (n[CNT_BR] + n[CNT_BQ] == 0 || (flag && !unblock)) return false;
    const int whiteKing = node.WhiteKingSquare(), blackKing = node.BlackKingSquare();
    if (KingDistance(whiteKing, blackKing) <= 3) return false;
    if (!BlackKingHasFlightSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank)) return false;
    if (!HasSafeWhiteCheck(node)) return false;
    if (unblock && !IsTrackedBlackPieceFree(node)) return false;
    int blocked = CountBlockedWhitePieces(node);
    if (blocked == 0) blocked = HasBlackPawnPairOnSecondRank(node) ? 1 : 0;
    if (n[CNT_WN] + n[CNT_WB] + n[CNT_WR] + n[CNT_WQ] - blocked > 2) return false;
    if (CountMobileBlackOfficers(node) > 1) return false;

    int8_t table[64];
    BuildWalkTable(node, table);
    uint8_t path[64];
    if (FindKingRoute(node, node.m_chWhiteKingFile, node.m_chWhiteKingRank, node.m_chBlackKingFile,
                      node.m_chBlackKingRank, table, path, 0, nullptr, 0xFF) < 0)
        return false;

    --node.m_nPlies;
    const bool blackChecks = BlackHasCheckingMove(node);
    ++node.m_nPlies;
    if (blackChecks) return false;

    for (int df = -1; df <= 1; ++df)
        for (int dr = -1; dr <= 1; ++dr) {
            const int f = node.m_chBlackKingFile + df, r = node.m_chBlackKingRank + dr;
            if ((df || dr) && OnBoard(f, r) && IsBlackPawnCode(node.At(f, r)) &&
                TestPieceOnSquareMoves(node, SquareOf(f, r)))
                return false;
        }
    return true;
}

bool HasSafeWhiteCheck(TChessboard& node) {
    if (node.m_nPlies == 0) return false;
    if (!node.WhiteToMove()) {
        if (node.m_chBlackCheck != -1) return false;
        TChessboard& pass = ChildOnNextRecord(node);
        MakeBlackNullMove(pass);
        return HasSafeWhiteCheck(pass);
    }
    TMove list[248];
    const uint8_t count = GenerateWhiteChecks(node, list);
    for (uint8_t i = 0; i < count; ++i) {
        TMove move = list[i];
        if (node.m_aBoard[move.from] == WK && KingDistance(move.from, move.to) == 1 &&
            !KingStepUncoversCheck(node, move))
            continue;
        TChessboard& child = ChildOnNextRecord(node);
        if (MakeWhiteMove(child, move) && IsMovedCheckerSafe(child, move.to)) return true;
    }
    return false;
}

uint8_t CountBlockedWhitePieces(TChessboard& node) {
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s) {
        switch (node.m_aBoard[s]) {
        case WB:
            count += IsWhiteBishopShutInByOwnPawns(node, s);
            break;
        case WR:
            count += IsWhiteRookShutInByOwnPawns(node, s);
            break;
        case WN:
            count += IsWhiteKnightBlocked(node, s);
            break;
        default:
            break;
        }
    }
    return count;
}

bool HasBlackPawnPairOnSecondRank(const TChessboard& node) {
    for (int s = 8; s < 16; ++s) {
        if (!IsBlackPawnCode(node.m_aBoard[s])) continue;
        const int f = FileOf(s);
        bool protectedPawn = false;
        for (int side = -1; side <= 1 && !protectedPawn; side += 2) {
            if (!OnBoard(f + side, 2)) continue;
            const int protector = SquareOf(f + side, 2);
            protectedPawn = IsBlackPawnCode(node.m_aBoard[protector]) && ProtectorMayTake(node, protector, s);
        }
        const uint8_t front = node.m_aBoard[s - 8];
        if (protectedPawn && IsWhitePiece(front) && front != WK && front != WP) return true;
    }
    return false;
}

uint8_t CountMobileBlackOfficers(TChessboard& node) {
    if (node.m_nPlies == 0) return 0;
    if (node.WhiteToMove()) {
        TChessboard& pass = ChildOnNextRecord(node);
        MakeWhiteNullMove(pass);
        return CountMobileBlackOfficers(pass);
    }
    const TChessboard* parent = node.m_pPrev;
    const int checker = parent && node.m_LastMove.IsNull() ? parent->m_chWhiteCheck : -1;
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code) || (code & KIND_MASK) == KING || (code & KIND_MASK) == PAWN) continue;
        if (!MayCountListedFigure(node, s)) continue;
        if (s == checker || OfficerHasGoodMove(node, s)) ++count;
    }
    return count;
}

bool IsTrackedBlackPieceFree(TChessboard& node) {
    const TSearchData& sd = *node.m_pSearchData;
    for (int i = 0; i < sd.m_nUnblockFigures && i < 8; ++i) {
        const uint8_t s = node.m_aFigureSquares[i];
        if (s < 64 && CanBlackPieceMove(node, FileOf(s), RankOf(s))) return true;
    }
    return false;
}
