#include "search/heuristics/mobility/mobility_counts.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/capture_predicates.h"
#include "chess/predicates/mobility/piece_mobility.h"
#include "chess/predicates/pawns/unstoppable_pawns.h"

#include "search/analysers/kings/small_tests.h"
#include "search/heuristics/relaxation_predicates.h"
#include "search/probes/mate_in_four.h"
#include "chess/board/piece_kinds.h"

namespace {

// The node's last move was a pass of the side that had just been checked: the
// checking square of the parent when so, else -1.
int CheckingSquareBeforePass(const TChessboard& node, bool whitePassed) {
    const TChessboard* parent = node.m_pPrev;
    if (!parent || !node.m_LastMove.IsNull()) return -1;
    const int8_t check = whitePassed ? parent->m_chWhiteCheck : parent->m_chBlackCheck;
    return check >= 0 && check < 64 ? check : -1;
}

// The white piece on `s` is held: a black pawn in front of it next to a
// watched figure, or its only move goes onto a helpless watched figure that
// Black defends.
bool IsWhitePieceHeld(TChessboard& node, int s) {
    const TSearchData* sd = node.m_pSearchData;
    if (s < 48 && (node.m_aBoard[s + 8] & ~BLOCKED_PAWN_MARK) == BP && sd && sd->m_nUnblockFigures &&
        IsSquareNextToUnblockFigure(node, s + 8))
        return true;
    return false;
}

// The white count: every white piece with a legal move.
uint8_t CountWhitePiecesThatMove(TChessboard& node) {
    const int checker = CheckingSquareBeforePass(node, false);
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s) {
        if (!IsWhitePiece(node.m_aBoard[s]) || IsWhitePieceHeld(node, s)) continue;
        if (s == checker) {
            ++count;
            continue;
        }
        TMove moves[32];
        const uint8_t n = GenerateWhitePieceMoves(node, s, moves);
        if (n == 1 && (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK)) {
            const int to = moves[0].to;
            bool figure = false;
            for (int i = 0; i < 8 && !figure; ++i) figure = node.m_aFigureSquares[i] == to;
            if (figure && !CanBlackPieceMove(node, FileOf(to), RankOf(to)) &&
                IsSquareAttackedByBlack2(node, FileOf(to), RankOf(to)))
                continue;
        }
        if (n && FilterLegalWhiteMoves(node, moves, n)) ++count;
    }
    return count;
}

// Black passes on the node's child (not in check) and the pieces are counted there.
uint8_t CountAfterBlackPass(TChessboard& node) {
    if (node.m_nPlies == 0 || node.m_chBlackCheck != -1) return CountWhitePiecesThatMove(node);
    TChessboard& child = ChildOnNextRecord(node);
    MakeBlackNullMove(child);
    return CountWhitePiecesThatMove(child);
}

enum class Note { None, Noted };

// The black officers with a legal move, after White's pass; stops at `limit`.
template <Note N> uint8_t CountBlackOfficersThatMove(TChessboard& node, int limit) {
    if (node.WhiteToMove()) {
        if (node.m_nPlies == 0) return 0;
        TChessboard& child = ChildOnNextRecord(node);
        MakeWhiteNullMove(child);
        return CountBlackOfficersThatMove<N>(child, limit);
    }
    const int checker = CheckingSquareBeforePass(node, true);
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s) {
        if (!IsBlackOfficer(node.m_aBoard[s])) continue;
        bool counts = s == checker;
        if (!counts) {
            TMove moves[32];
            const uint8_t n = GenerateBlackPieceMoves(node, s, moves);
            counts = n && FilterLegalBlackMoves(node, moves, n) != 0;
        }
        if (!counts) continue;
        if (N == Note::Noted && node.m_pSearchData) node.m_pSearchData->m_chMobileBlackPieceSquare = uint8_t(s);
        if (++count >= limit) break;
    }
    return count;
}

// White, to move, promotes at once, or a white pawn's step from the sixth to
// the seventh rank (a push or a capture that leaves no pin) makes a pawn that
// Black cannot stop. (The analysers' seventh-rank threat test has no sixth-rank step.)
bool WhiteThreatensToPromote(TChessboard& node) {
    if (CanWhitePawnPromoteNow(node)) return true;
    if (node.m_chWhiteCheck != -1) return false;
    for (int s = 40; s < 48; ++s) {
        if (node.m_aBoard[s] != WP) continue;
        const int f = FileOf(s);
        for (int df = -1; df <= 1; ++df) {
            const int to = s + 8 + df;
            if (f + df < 0 || f + df > 7) continue;
            const uint8_t target = node.m_aBoard[to];
            if (df == 0 ? target != EMPTY : !IsBlackPiece(target) || target == BK) continue;
            if (MoveExposesWhiteKing(node, f, 5, f + df, 6)) continue;
            TMovedPiece moved(node, s, to, 0);
            if (IsWhitePawnUnstoppable(node, to)) return true;
        }
    }
    return false;
}

} // namespace

uint8_t CountMobileWhitePieces(TChessboard& node) {
    if (!node.WhiteToMove()) return CountAfterBlackPass(node);
    if (node.m_chWhiteCheck != -1 && node.m_nPlies > 0) {
        const int king = node.WhiteKingSquare();
        TMove moves[16];
        uint8_t n = GenerateWhitePieceMoves(node, king, moves);
        n = n ? FilterLegalWhiteMoves(node, moves, n) : 0;
        if (n == 0) return 0;
        for (int i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = moves[i];
            if (!MakeWhiteMove(child, move)) continue;
            // A king step that uncovers a check leaves Black no pass to make:
            // such a step is passed over like a refused one.
            if (child.m_chBlackCheck != -1) continue;
            return CountAfterBlackPass(child);
        }
    }
    return CountWhitePiecesThatMove(node);
}

uint8_t FindMobileBlackPiece(TChessboard& node) {
    return CountBlackOfficersThatMove<Note::Noted>(node, 1);
}

uint8_t CountMobileBlackPiecesUpToTwo(TChessboard& node) {
    return CountBlackOfficersThatMove<Note::Noted>(node, 2);
}

uint8_t CountMovableBlackPieces(TChessboard& node) {
    return CountBlackOfficersThatMove<Note::None>(node, 2);
}

uint8_t CountFreeBlackPieceMoves(TChessboard& node, int square) {
    if (node.m_nPlies == 0) return 0;
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    uint8_t count = 0;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        // A check is no free move: White must answer it, so it proves no spare tempo.
        if (result < 0 || (child.m_chWhiteCheck < 0 && !CanWhiteCaptureBlackQueen(child) && !IsMateInOne(child)))
            ++count;
    }
    return count;
}

uint8_t CountFreeMovesOfBlackPiece(TChessboard& node, int square) {
    if (!node.WhiteToMove()) return CountFreeBlackPieceMoves(node, square);
    if (node.m_nPlies == 0) return 0;
    if (node.m_chWhiteCheck == -1) {
        TChessboard& child = ChildOnNextRecord(node);
        MakeWhiteNullMove(child);
        return CountFreeBlackPieceMoves(child, square);
    }
    TMove moves[64];
    const uint8_t n = GenerateWhiteEvasions(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (moves[i].to != square && CountFreeBlackPieceMoves(child, square) != 0) continue;
        return 0;
    }
    return 1;
}

uint8_t CountBlackPiecesWithFreeMoves(TChessboard& node) {
    if (node.WhiteToMove()) {
        if (node.m_nPlies == 0) return 0;
        TChessboard& child = ChildOnNextRecord(node);
        MakeWhiteNullMove(child);
        return CountBlackPiecesWithFreeMoves(child);
    }
    if (node.m_nPlies == 0) return 0;
    const int checker = CheckingSquareBeforePass(node, true);
    uint8_t count = 0;
    bool forgiven = false;
    for (int s = 0; s < 64 && count <= 126; ++s) {
        if (!IsBlackOfficer(node.m_aBoard[s])) continue;
        TMove moves[32];
        uint8_t n = GenerateBlackPieceMoves(node, s, moves);
        n = n ? FilterLegalBlackMoves(node, moves, n) : 0;
        if (checker >= 0) {
            if (s == checker || n) ++count;
            continue;
        }
        if (n == 0) continue;
        bool free = false, checksOrEscapes = false;
        for (int i = 0; i < n && !free; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = moves[i];
            const int8_t result = MakeBlackMove(child, move, 0);
            if (result == 0) continue;
            if (result < 0) {
                checksOrEscapes = true;
                break;
            }
            if (IsMateInOne(child) || WhiteThreatensToPromote(child)) continue;
            if (child.m_chWhiteCheck < 0)
                free = true;
            else
                checksOrEscapes = true;
        }
        if (free) {
            ++count;
        } else if (checksOrEscapes) {
            if (forgiven)
                ++count;
            else
                forgiven = true;
        }
    }
    return count;
}

bool AreAllBlackRepliesMatedInFour(TChessboard& node) {
    if (node.m_nPlies == 0) return node.m_chBlackCheck != -1 && !BlackHasLegalMove(node);
    TMove replies[256];
    int legal = 0;
    if (!EveryMadeBlackMove(
            node, replies, GenerateBlackReplies(node, replies),
            [](TChessboard& child, const TMove&) { return IsMateInFour(child); }, &legal))
        return false;
    return legal > 0 || node.m_chBlackCheck != -1;
}
