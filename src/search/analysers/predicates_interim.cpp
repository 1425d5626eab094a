#include "search/analysers/predicates_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/queries/captures.h"
#include "search/analysers/cover_mobility.h"
#include "search/analysers/safe_white_move.h"
#include "search/findmate/findmate_services_interim.h"

bool IsQuietMateThreat(TChessboard&, int) {
    return false;
}

uint8_t TestBlackPawnRun(TChessboard& node, int file, int rank, uint8_t*) {
    const uint8_t* a = node.m_aBoard;
    const int whiteKing = node.WhiteKingSquare();
    for (int r = rank - 1; r >= 0; --r) {
        const int s = SquareOf(file, r);
        if (a[s]) return 0;
        uint8_t capturer;
        if (CanWhiteCaptureOnSquare(node, file, r, capturer)) return 0;
        if (KingDistance(s, whiteKing) <= 1 && !IsSquareAttackedByBlack(node, file, r)) return 0;
    }
    return 1;
}

uint8_t ListBlackApproachMoves(TChessboard& node, int file, int rank, TMove* out) {
    const int target = SquareOf(file, rank);
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s) {
        if (s == target || !IsBlackPiece(node.m_aBoard[s]) || IsBlackPieceHeldByPin(node, s)) continue;
        if (PieceAttacksSquare(node, target, s)) continue;
        TMove moves[32];
        const uint8_t n = GenerateBlackPieceMoves(node, s, moves);
        for (int i = 0; i < n && count < 248; ++i) {
            bool attacks;
            {
                TMovedPiece moved(node, moves[i].from, moves[i].to, moves[i].Kind());
                attacks = moves[i].to == target || PieceAttacksSquare(node, target, moves[i].to);
            }
            if (attacks) out[count++] = moves[i];
        }
    }
    return count;
}

uint8_t FindWhiteKingRouteToBlackKing(TChessboard&) {
    return NO_SQUARE;
}

bool DoesBlackMoveLetWhitePawnPromote(TChessboard& node, const TMove& move, int pawn) {
    TMovedPiece played(node, move.from, move.to, move.Kind());
    const uint8_t* a = node.m_aBoard;
    if (pawn < 48 || pawn > 55 || a[pawn] != WP) return false;
    const int f = FileOf(pawn);
    for (int side : {0, -1, 1}) {
        if (f + side < 0 || f + side > 7) continue;
        const int t = pawn + 8 + side;
        if (side == 0 ? a[t] != EMPTY : (!IsBlackPiece(a[t]) || a[t] == BK)) continue;
        if (MoveExposesWhiteKing(node, f, 6, FileOf(t), 7)) continue;
        TLiftedPiece lifted(node, pawn);
        uint8_t capturer;
        if (FindBlackCapturer(node, FileOf(t), 7, capturer)) continue;
        if (KingDistance(t, node.BlackKingSquare()) > 1 || IsAttackedByWhite(node, FileOf(t), 7)) return true;
    }
    return false;
}

uint8_t CountSafeWhiteMoves(TChessboard& node, int excluded, int flag) {
    if (!node.WhiteToMove()) {
        if (node.m_chBlackCheck != -1 || node.m_nPlies == 0) return 0;
        TChessboard& child = ChildOnNextRecord(node);
        MakeBlackNullMove(child);
        return CountSafeWhiteMoves(child, excluded, flag);
    }
    TMove moves[256];
    const uint8_t count = FilterLegalWhiteMoves(node, moves, GenerateAllWhiteMoves(node, moves));
    uint8_t safe = 0;
    for (int i = 0; i < count; ++i) {
        const TMove& move = moves[i];
        const bool kingStep = node.m_aBoard[move.from] == WK && KingDistance(move.from, move.to) == 1;
        if (kingStep && !KingStepUnmasksLine(node, move)) continue;
        TLiftedPiece mover(node, move.from);
        if (!IsSquareAttackedByBlack(node, FileOf(move.to), RankOf(move.to))) ++safe;
    }
    return safe;
}
