#include "solver/measures/quick_probes.h"

#include "chess/board/attacks.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/kings/king_neighbourhood.h"
#include "chess/predicates/kings/step_stopping.h"
#include "search/ordering/frame_board_tests.h"
#include "search/heuristics/branches/position_test.h"

namespace {

// Black passes on a copy of `child` and White looks for a mate in one.
bool MatesInOneAfterPass(TChessboard& child) {
    TChessboard& pass = ChildOnNextRecord(child);
    return MakeBlackNullMove(pass) && IsMateInOne(pass);
}

// Every legal Black evasion of the check on `child` is met by mate in one.
bool EveryEvasionMated(TChessboard& child) {
    TMove evasions[248];
    const int n = GenerateBlackEvasions(child, evasions);
    for (int i = 0; i < n; ++i) {
        TChessboard& grandchild = ChildOnNextRecord(child);
        TMove evasion = evasions[i];
        const int8_t made = MakeBlackMove(grandchild, evasion, 0);
        if (made == 0) continue;
        if (made < 0 || !IsMateInOne(grandchild)) return false;
    }
    return true;
}

} // namespace

bool HasQuietBoxingMateThreat(TChessboard& node) {
    // The move, the pass and the mate need three plies; fewer would run the
    // mate test on a node without plies.
    if (node.m_nPlies < 3) return false;
    TMove moves[248];
    const int n = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (child.m_chBlackCheck >= 0) continue;
        if (BlackKingHasFlightSquare(child, child.m_chBlackKingFile, child.m_chBlackKingRank)) continue;
        if (IsSquareAttackedByBlack(child, FileOf(move.to), RankOf(move.to))) continue;
        if (MatesInOneAfterPass(child)) return true;
    }
    return false;
}

bool HasShortMatingAttack(TChessboard& node) {
    // The node has White to move, so more than one ply means at least three.
    if (node.m_nPlies <= 1) return false;
    TMove moves[248];
    const int n = GenerateWhiteSearchMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (!MakeWhiteMove(child, move)) continue;
        if (child.m_chBlackCheck >= 0) {
            if (EveryEvasionMated(child)) return true;
            continue;
        }
        if (MatesInOneAfterPass(child) && !CanBlackTakeMovedWhitePiece(node, moves[i])) return true;
    }
    return false;
}

bool HasWhiteOfficerMoveWithoutEscape(TChessboard& node) {
    // Black's replies and White's answers need three plies; with fewer the
    // replies would be made on nodes without plies.
    if (node.m_nPlies < 3) return false;
    int keySquare = NO_SQUARE;
    if (node.m_nHeuristics & SH_KEYWHITEFIGURE) {
        uint8_t key[2] = {NO_SQUARE, 0};
        FindKeyWhiteFigure(node, key);
        keySquare = key[0];
    }
    const bool inCheck = node.m_chWhiteCheck >= 0;
    TMove evasions[248];
    const int evasionCount = inCheck ? GenerateWhiteEvasions(node, evasions) : 0;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsWhitePiece(code) || (code & KIND_MASK) == KING || (code & KIND_MASK) == PAWN || s == keySquare)
            continue;
        TMove moves[248];
        int n = 0;
        if (inCheck) {
            for (int i = 0; i < evasionCount; ++i)
                if (evasions[i].from == s) moves[n++] = evasions[i];
        } else {
            n = GenerateWhitePieceMoves(node, s, moves);
        }
        for (int i = 0; i < n; ++i) {
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = moves[i];
            if (!MakeWhiteMove(child, move)) continue;
            if (!HasFlaggedBlackReply(child)) return true;
        }
    }
    return false;
}
