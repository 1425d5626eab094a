#include "search/probes/pawn_catching.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/queries/square_geometry.h"
#include "search/probes/probe_helpers.h"

using board_geometry::Abs;

namespace {

bool KingCatches(TChessboard& b, int pawn, int king, uint8_t plies) {
    const int d = KingDistance(king, pawn);
    if (d == 1) {
        TLiftedPiece lifted(b, king);
        return !IsSquareAttackedByBlack(b, FileOf(pawn), RankOf(pawn));
    }
    if (d > 2 || plies <= 1) return false;
    SquareList23 squares;
    ListCommonNeighbourSquares(king, pawn, squares);
    for (int i = 0; i < squares.Count(); ++i) {
        const int s = squares[i];
        if (IsWhitePiece(b.m_aBoard[s])) continue;
        {
            TLiftedPiece lifted(b, king);
            if (IsSquareAttackedByBlack(b, FileOf(s), RankOf(s))) continue;
        }
        TChessboard& child = ChildOnNextRecord(b);
        TMove step = MakeMove4(king, s);
        if (MakeWhiteMove(child, step) && CanCatchBlackPawn(child, pawn, s, uint8_t(plies - 1))) return true;
    }
    return false;
}

// White's last ply: the piece takes the pawn now and keeps it.
bool PieceTakesNow(TChessboard& b, int pawn, int catcher) {
    const int pf = FileOf(pawn), pr = RankOf(pawn);
    if (IsSquareAttackedByBlack2(b, pf, pr)) return false;
    if (KingDistance(b.BlackKingSquare(), pawn) == 1) {
        uint8_t list[2 * kMaxMenPerSide + 3];
        if (ListWhiteAttackersOfSquare2(b, pf, pr, list) < 2) return false;
    }
    const int df = pf - FileOf(catcher), dr = pr - RankOf(catcher);
    const uint8_t kind = b.m_aBoard[catcher] & KIND_MASK;
    const bool straight = !df || !dr, diagonal = Abs(df) == Abs(dr);
    if (kind == KNIGHT) return Abs(df * dr) == 2 && !IsPinnedAgainstWhiteKing(b, FileOf(catcher), RankOf(catcher));
    const bool reach = (kind == BISHOP && diagonal) || (kind == ROOK && straight) ||
                       (kind == QUEEN && (straight || diagonal));
    if (!reach || catcher == pawn || !board_geometry::LineIsClear(b.m_aBoard, catcher, pawn)) return false;
    return !probes::WhiteMoveLeavesPin(b, catcher, pawn);
}

bool PieceCatches(TChessboard& b, int pawn, int catcher, uint8_t plies) {
    if (plies <= 1) return PieceTakesNow(b, pawn, catcher);
    TMove moves[256];
    int n;
    if (b.m_chWhiteCheck != -1) {
        n = GenerateWhiteEvasions(b, moves);
        int kept = 0;
        for (int i = 0; i < n; ++i)
            if (moves[i].from == catcher) moves[kept++] = moves[i];
        n = kept;
    } else {
        n = GenerateWhitePieceMoves(b, catcher, moves);
    }
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(b);
        if (!MakeWhiteMove(child, moves[i])) continue;
        const int to = moves[i].to;
        if (to != pawn) {
            if (CanCatchBlackPawn(child, pawn, to, uint8_t(plies - 1))) return true;
            continue;
        }
        const int check = child.m_chBlackCheck, king = child.BlackKingSquare();
        if (check != -1 && check != pawn) {
            if (KingDistance(king, pawn) != 1) return true;
            TLiftedPiece lifted(child, king);
            if (IsSquareAttackedByWhite(child, FileOf(pawn), RankOf(pawn))) return true;
            continue;
        }
        if (!probes::BlackCanTakeOn(child, pawn)) return true;
    }
    return false;
}

bool BlackCannotSave(TChessboard& b, int pawn, int catcher, uint8_t plies) {
    // The pawn has got away only by queening: one marked as blocked is still a pawn.
    if (!IsBlackPawnCode(b.m_aBoard[pawn])) return false;
    TMove moves[256];
    const int n = GenerateBlackReplies(b, moves);
    if (n == 0) return true;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(b);
        const int8_t made = MakeBlackMove(child, moves[i], 0);
        if (made == 0) continue;
        if (made < 0 || moves[i].to == catcher || !b.m_aBoard[catcher]) return false;
        const int next = moves[i].from == pawn ? moves[i].to : pawn;
        if (!CanCatchBlackPawn(child, next, catcher, uint8_t(plies - 1))) return false;
    }
    return true;
}

} // namespace

bool CanCatchBlackPawn(TChessboard& node, int pawn, int catcher, uint8_t plies) {
    if (!node.WhiteToMove()) return plies > 0 && BlackCannotSave(node, pawn, catcher, plies);
    if (node.m_aBoard[catcher] == WK) return KingCatches(node, pawn, catcher, plies);
    return PieceCatches(node, pawn, catcher, plies);
}

bool CanCatchTwoBlackPawns(TChessboard& node, const SquareList23& list) {
    if (list.Count() < 2) return false;
    int pawns = 0;
    for (int i = 0; i < list.Count(); ++i)
        pawns += IsBlackPawnCode(node.m_aBoard[list[i]]);
    if (pawns != 2) return false;
    int piece = -1;
    if (!node.m_bSlotsComplete) {
        for (int s = 0; s < 64 && piece < 0; ++s)
            if (IsWhitePiece(node.m_aBoard[s]) && node.m_aBoard[s] >= WB) piece = s;
    } else {
        const uint8_t* n = node.m_aPieceCounts;
        const uint8_t* slot = node.m_aWhitePieceSquares;
        piece = n[CNT_WQ] ? slot[SLOT_Q] : n[CNT_WR] ? slot[SLOT_R0] : n[CNT_WB] ? slot[SLOT_B0]
                : n[CNT_WN] ? slot[SLOT_N0] : -1;
    }
    const uint8_t plies = uint8_t((node.m_nPlies & 1) | 2);
    const int king = node.WhiteKingSquare();
    bool kingTaken = false, pieceTaken = false;
    for (int i = 0; i < list.Count(); ++i) {
        const int s = list[i];
        if (!IsBlackPawnCode(node.m_aBoard[s])) continue;
        if (KingDistance(king, s) <= 2 && !kingTaken && CanCatchBlackPawn(node, s, king, plies)) {
            kingTaken = true;
        } else if (!pieceTaken && piece >= 0 && CanCatchBlackPawn(node, s, piece, plies)) {
            pieceTaken = true;
        } else {
            return false;
        }
    }
    return kingTaken && pieceTaken;
}
