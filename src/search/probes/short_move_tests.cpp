#include "search/probes/short_move_tests.h"
#include "chess/predicates/mobility/free_piece_moves.h"

#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/nullmove.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/checks/black_checking_moves.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/kings/sea_snake_guard.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/predicates/mates/mating_checks.h"
#include "chess/queries/reach_tests.h"
#include "search/heuristics/kings/sea_snake_patterns.h"
#include "search/probes/king_walk_replies.h"

namespace {

// The White move checks on the child and Black has no legal reply; refused or
// quiet: false.
bool CheckingMoveTest(TChessboard& node, TMove move) {
    TChessboard& child = ChildOnNextRecord(node);
    if (!MakeWhiteMove(child, move) || child.m_chBlackCheck == -1) return false;
    return !BlackHasLegalMove(child);
}

// The short mate test of a position after a Black reply: a mate in one with one
// ply left, else the cached mate in two (on a three-ply copy of a longer node).
bool ShortMateAfterReply(TChessboard& child) {
    if (child.m_nPlies <= 1) return IsMateInOne(child) != 0;
    return FindMateWithinThreePlies(child) != 0;
}

} // namespace

bool IsCheckmatingMove(TChessboard& node, int fromFile, int fromRank, int toFile, int toRank) {
    return CheckingMoveTest(node, MakeMove4(SquareOf(fromFile, fromRank), SquareOf(toFile, toRank)));
}

bool AreAllBlackRepliesPlayable(TChessboard& node) {
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    bool played = false;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        const int8_t made = MakeBlackMove(child, replies[i], 0);
        if (made == 0) continue;
        if (made < 0) return false;
        played = true;
        // A reply that escapes the short mate makes the White move no quick mate.
        if (!ShortMateAfterReply(child)) return false;
    }
    return played || node.m_chBlackCheck != -1;
}

bool CanBlackAvoidShortMate(TChessboard& node, int key) {
    const int keyFrom = key >> 8, keyTo = key & 0xFF;
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    for (int i = 0; i < n; ++i) {
        if (replies[i].from == keyFrom && replies[i].to == keyTo) continue;
        TChessboard& child = ChildOnNextRecord(node);
        const int8_t made = MakeBlackMove(child, replies[i], 0);
        if (made == 0) continue;
        if (made < 0) return true;
        if (IsMateInOne(child)) continue;
        if (FindMateWithinThreePlies(child)) continue;
        if (replies[i].to != keyTo) return true;
        if (child.m_nPlies == 1) return true;
        if (child.m_nPlies == 3 ? HasBlackPieceMoveWithoutMateInOne(child) : HasBlackPieceMoveWithoutQuickMate(child))
            return true;
    }
    return false;
}

bool TestBlackRepliesWithKingOn(TChessboard& node, int file, int rank, const SeaSnakeRecord& tracked, void* data,
                                bool report, uint8_t* out) {
    if (node.WhiteToMove()) {
        if (node.m_nPlies == 0) return false;
        TChessboard& passed = ChildOnNextRecord(node);
        MakeWhiteNullMove(passed);
        passed.m_chWhiteCheck = -1;
        return TestBlackRepliesWithKingOn(passed, file, rank, tracked, data, report, out);
    }
    const TChessboard saved = node;
    TSearchData& sd = *node.m_pSearchData;
    const bool pawnPair = IsPawnPairBesideBlackKingPattern(node);
    const int target = SquareOf(file, rank);
    if (const uint8_t code = node.m_aBoard[target]) {
        node.m_aBoard[target] = EMPTY;
        RemoveFromCounts(node, target, code);
        if (node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) {
            for (uint8_t figure : node.m_aFigureSquares) {
                if (figure != target) continue;
                node.m_nHeuristics &= ~SH_DONTLETFIGUREUNBLOCK;
                node.m_nSubproblemKey = GetSubproblemKey(node);
                break;
            }
        }
    }
    node.m_aBoard[node.WhiteKingSquare()] = EMPTY;
    PutPiece(node, target, WK);
    uint8_t checkers[2 * kMaxMenPerSide + 3];
    if (ListWhiteCapturersOfSquare(node, node.m_chBlackKingFile, node.m_chBlackKingRank, checkers))
        node.m_chBlackCheck = int8_t(checkers[0] & FOUND_SQUARE_MASK);

    int guard = -1;
    const uint8_t first = tracked.m_chPendulumSquare2, second = tracked.m_chPendulumSquare1;
    if (first < 64 && node.m_aBoard[first] == tracked.m_chPendulumPiece)
        guard = first;
    else if (second < 64 && node.m_aBoard[second] == tracked.m_chPendulumPiece)
        guard = second;
    else if (uint8_t found = FindSquareOfGuard(&node, tracked); found < 64)
        guard = found;

    bool answer = true;
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    for (int i = 0; i < n && answer; ++i) {
        const TMove reply = replies[i];
        if (reply.from == guard) continue;
        const uint8_t mover = node.m_aBoard[reply.from];
        if (pawnPair && mover == BK) continue;
        if ((mover & KIND_MASK) == PAWN &&
            !(IsSquareCoveredByWhiteFromBelow(node, reply.to) && !BlackPieceCanGiveCheck(node) &&
              IsPawnReplyRelevant(node, reply, data)))
            continue;
        // The watched squares are the sea-snake free list that the route tracing keeps.
        if (sd.m_SeaSnakeSquares4.Contains(reply.from)) break;
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = reply;
        const int8_t made = MakeBlackMove(child, played, 0);
        if (made == 0) continue;
        if (made < 0) {
            answer = false;
        } else if (!IsMateInOne(child)) {
            answer = guard >= 0 ? TestKingWalkReply(child, tracked, data) : TestKingWalkReplyWithoutTarget(child, data);
        }
    }
    node = saved;
    if (!report) return answer;
    if (answer && out) *out = 1;
    return false;
}
