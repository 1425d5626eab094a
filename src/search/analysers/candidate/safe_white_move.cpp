#include "search/analysers/candidate/safe_white_move.h"

#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/checks/move_direction.h"
#include "search/analysers/candidate/line_repetition.h"

namespace {

using board_geometry::Abs;
using board_geometry::LineIsClear;
using board_geometry::Sign;

// White's moves on White's ply: the first that is legal, counts, (with
// Unrepeated) repeats no position and leaves its piece safe.
template <bool Unrepeated> bool HasSpareWhiteMove(TChessboard& node) {
    TMove moves[256];
    const int count = GenerateAllWhiteMoves(node, moves);
    for (int i = 0; i < count; ++i) {
        const TMove& move = moves[i];
        if (node.m_aBoard[move.from] == WK && Abs(FileOf(move.to) - FileOf(move.from)) < 2 &&
            !KingStepUnmasksLine(node, move))
            continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove played = move;
        if (!MakeWhiteMove(child, played)) continue;
        if constexpr (Unrepeated)
            if (RepeatsEarlierPosition(child)) continue;
        if (!CanBlackTakeOnSquare(child, FileOf(move.to), RankOf(move.to))) return true;
    }
    return false;
}

// On Black's ply Black passes and the plain test is asked; Black in check
// cannot pass, and no answer is looked for then.
bool AfterBlackPass(TChessboard& node) {
    if (node.m_chBlackCheck != -1 || node.m_nPlies == 0) return false;
    TChessboard& child = ChildOnNextRecord(node);
    MakeBlackNullMove(child);
    return HasSpareWhiteMove<false>(child);
}

} // namespace

bool KingStepUnmasksLine(const TChessboard& node, const TMove& move) {
    const int from = move.from, king = node.BlackKingSquare();
    const int df = FileOf(from) - FileOf(king), dr = RankOf(from) - RankOf(king);
    const bool orthogonal = df == 0 || dr == 0;
    if ((df == 0 && dr == 0) || (!orthogonal && Abs(df) != Abs(dr))) return false;
    if (!LineIsClear(node.m_aBoard, king, from)) return false;
    const int sf = Sign(df), sr = Sign(dr);
    if (IsMoveOnLine(move, sf, sr)) return false;
    const int behind = board_geometry::FirstPieceOnRay(node.m_aBoard, from, sf, sr);
    if (behind < 0) return false;
    const uint8_t code = node.m_aBoard[behind];
    return orthogonal ? IsWhiteRookOrQueen(code) : IsWhiteBishopOrQueen(code);
}

bool TestWhiteKingMoveLines(TChessboard& node, int, int) {
    return node.WhiteToMove() ? HasSpareWhiteMove<false>(node) : AfterBlackPass(node);
}

bool HasSafeUnrepeatedWhiteMove(TChessboard& node, int, int) {
    return node.WhiteToMove() ? HasSpareWhiteMove<true>(node) : AfterBlackPass(node);
}
