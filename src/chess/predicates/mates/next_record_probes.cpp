#include "chess/predicates/mates/next_record_probes.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mates/mate_in_two.h"
#include "chess/queries/covering_finders.h"

namespace {

// The pass tests for one black move played on `child`.
bool AcceptedAfterWhitePass(const TChessboard& child, const TMove& move) {
    const int check = child.m_chWhiteCheck;
    if (check == -1) return true; // a quiet move: White has nothing to punish at once
    int square = move.to;
    if (check != 64) {
        square = check;
        uint8_t taker = 0;
        if (CanWhiteCaptureOnSquare(child, FileOf(square), RankOf(square), taker)) return false;
    }
    if (KingDistance(child.WhiteKingSquare(), square) > 1) return true;
    uint8_t cover = 0;
    return FindBlackPieceCoveringSquare(child, FileOf(square), RankOf(square), cover) != 0;
}

// Black's moves with White passing: `count` true counts them, else stops at the first.
uint8_t BlackMovesWhileWhitePasses(TChessboard& node, bool count) {
    if (node.WhiteToMove()) {
        if (node.m_chWhiteCheck != -1) return 1;
        TChessboard& passed = ChildOnNextRecord(node);
        MakeWhiteNullMove(passed);
        return BlackMovesWhileWhitePasses(passed, count);
    }
    if (node.m_nPlies == 0) return 0;
    TMove moves[256];
    const uint8_t n = GenerateAllBlackMoves(node, moves);
    uint8_t found = 0;
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0) {
            if (!count) return 1;
            ++found;
        }
        // A reply after which White cannot win weighs twice in the count
        // when White, passing, could not punish it either.
        if (AcceptedAfterWhitePass(child, move)) {
            if (!count) return 1;
            ++found;
        }
    }
    return found;
}

} // namespace

bool AllBlackRepliesMatedShort(TChessboard& node) {
    TMove replies[256];
    const int n = GenerateBlackReplies(node, replies);
    bool played = false;
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        const int8_t made = MakeBlackMove(child, replies[i], 0);
        if (made == 0) continue;
        if (made < 0) return false;
        played = true;
        if (!FindMateWithinThreePlies(child)) return false;
    }
    return played || node.m_chBlackCheck != -1;
}

bool CanBlackMoveWhileWhitePasses(TChessboard& node) {
    return BlackMovesWhileWhitePasses(node, false) != 0;
}

uint8_t CountBlackMovesWhileWhitePasses(TChessboard& node) {
    return BlackMovesWhileWhitePasses(node, true);
}

bool CanBlackReachSquareWithoutMateInOne(TChessboard& node, int file, int rank) {
    uint8_t capturer = 0;
    if (node.WhiteToMove()) {
        if (node.m_chWhiteCheck != -1) return FindBlackCapturer(node, file, rank, capturer) != 0;
        TChessboard& passed = ChildOnNextRecord(node);
        MakeWhiteNullMove(passed);
        return CanBlackReachSquareWithoutMateInOne(passed, file, rank);
    }
    if (node.m_nPlies == 0 || !FindBlackCapturer(node, file, rank, capturer)) return false;
    const int from = capturer & FOUND_SQUARE_MASK, target = SquareOf(file, rank);
    TMove moves[32];
    const uint8_t n = GenerateBlackPieceMoves(node, from, moves);
    for (uint8_t i = 0; i < n; ++i) {
        if (moves[i].to != target) continue;
        TChessboard& child = ChildOnNextRecord(node);
        const int8_t result = MakeBlackMove(child, moves[i], 0);
        if (result < 0) return true;
        if (result > 0 && !IsMateInOne(child)) return true;
    }
    return false;
}
