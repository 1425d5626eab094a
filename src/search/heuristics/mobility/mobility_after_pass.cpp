#include "search/heuristics/mobility/mobility_after_pass.h"

#include "chess/board/attacks.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/mobility/mobility_predicates.h"
#include "search/analysers/candidate/safe_white_move.h"
#include "chess/board/piece_kinds.h"

namespace {

// With Black to move: the check state of White before White passed (the
// checking square, or 64 for a double check, which names no man), or -1 when
// the node was not reached by a pass out of check.
int CheckerBeforeWhitePass(const TChessboard& node) {
    if (!node.m_pPrev || node.m_LastMove.from != node.m_LastMove.to) return -1;
    return node.m_pPrev->m_chWhiteCheck >= 0 ? node.m_pPrev->m_chWhiteCheck : -1;
}

bool HasLegalBlackMove(TChessboard& node, int square) {
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    return FilterLegalBlackMoves(node, moves, n) != 0;
}

// A move of the officer that White cannot answer with a mate in one.
bool EscapesMateInOne(TChessboard& node, int square) {
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, square, moves);
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        if (made < 0 || !IsMateInOne(child)) return true;
    }
    return false;
}

// Runs `measure` on the node, or, with White to move, on a child where White passed.
template <class Measure> auto AfterWhitePass(TChessboard& node, Measure measure) {
    if (!node.WhiteToMove()) return measure(node);
    TChessboard& child = ChildOnNextRecord(node);
    MakeWhiteNullMove(child);
    return measure(child);
}

uint8_t CountEscapingOfficers(TChessboard& node, bool firstOnly) {
    const int checker = CheckerBeforeWhitePass(node);
    uint8_t count = 0;
    for (int s = 0; s < 64; ++s) {
        if (!IsBlackOfficer(node.m_aBoard[s])) continue;
        const bool counts = checker >= 0 ? (s == checker || HasLegalBlackMove(node, s)) : EscapesMateInOne(node, s);
        if (!counts) continue;
        if (firstOnly || ++count >= 127) return firstOnly ? 1 : 127;
    }
    return count;
}

uint8_t CountSafeWhiteMovesToMove(TChessboard& node) {
    TMove moves[256];
    const uint8_t n = FilterLegalWhiteMoves(node, moves, GenerateAllWhiteMoves(node, moves));
    uint8_t safe = 0;
    for (uint8_t i = 0; i < n; ++i) {
        const TMove& move = moves[i];
        const bool kingStep = node.m_aBoard[move.from] == WK && KingDistance(move.from, move.to) == 1;
        if (kingStep && !KingStepUnmasksLine(node, move)) continue;
        TLiftedPiece mover(node, move.from);
        if (!IsSquareAttackedByBlack(node, FileOf(move.to), RankOf(move.to))) ++safe;
    }
    return safe;
}

} // namespace

uint8_t CanBlackManMove(TChessboard& node) {
    return AfterWhitePass(node, [](TChessboard& b) -> uint8_t {
        const int checker = CheckerBeforeWhitePass(b);
        for (int s = 0; s < 64; ++s) {
            const uint8_t code = b.m_aBoard[s];
            if (!IsBlackPiece(code) || code == BK) continue;
            if (checker >= 0 ? (s == checker || HasLegalBlackMove(b, s))
                             : HasSafeBlackPieceMove(b, s, false))
                return 1;
        }
        return 0;
    });
}

uint8_t CountBlackOfficersEscapingMateInOne(TChessboard& node) {
    return AfterWhitePass(node, [](TChessboard& b) { return CountEscapingOfficers(b, false); });
}

bool HasBlackOfficerEscapingMateInOne(TChessboard& node) {
    return AfterWhitePass(node, [](TChessboard& b) { return CountEscapingOfficers(b, true); }) != 0;
}

uint8_t CountSafeWhiteMoves(TChessboard& node) {
    if (node.WhiteToMove()) return CountSafeWhiteMovesToMove(node);
    // Black cannot pass out of check, and a node without plies has no pass.
    if (node.m_chBlackCheck != -1 || node.m_nPlies == 0) return 0;
    TChessboard& child = ChildOnNextRecord(node);
    MakeBlackNullMove(child);
    return CountSafeWhiteMovesToMove(child);
}
