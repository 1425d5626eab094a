#include "search/analysers/forced_mate/mode_suggestion_needs_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/nullmove.h"
#include "chess/board/search_data.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/move_direction.h"
#include "chess/predicates/mates/next_record_probes.h"
#include "chess/queries/covering_finders.h"

using board_geometry::Abs;
using board_geometry::Sign;

namespace {


} // namespace

uint8_t GenerateWhiteKingStepsOffLine(const TChessboard& node, int file, int rank, TMove* list) {
    const int from = SquareOf(file, rank), k = node.BlackKingSquare();
    const int df = FileOf(k) - file, dr = RankOf(k) - rank;
    const bool onLine = (df != 0 || dr != 0) && (df == 0 || dr == 0 || Abs(df) == Abs(dr));
    uint8_t n = 0;
    for (int sf = -1; sf <= 1; ++sf)
        for (int sr = -1; sr <= 1; ++sr) {
            if ((sf == 0 && sr == 0) || !OnBoard(file + sf, rank + sr)) continue;
            const int to = SquareOf(file + sf, rank + sr);
            if (IsWhitePiece(node.m_aBoard[to])) continue;
            const TMove m = MakeMove4(from, to);
            if (onLine && IsMoveOnLine(m, Sign(df), Sign(dr))) continue;
            list[n++] = m;
        }
    return n;
}

uint8_t CountBlackChecksAfterWhitePass(TChessboard& node) {
    if (node.WhiteToMove()) {
        if (node.m_chWhiteCheck != -1) return 1;
        if (node.m_nPlies == 0) return 0;
        TChessboard& passed = ChildOnNextRecord(node);
        MakeWhiteNullMove(passed);
        return CountBlackChecksAfterWhitePass(passed);
    }
    if (node.m_nPlies == 0) return 0;
    TMove moves[256];
    const uint8_t n = GenerateAllBlackMoves(node, moves);
    uint8_t count = 0;
    for (uint8_t i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t result = MakeBlackMove(child, move, 0);
        if (result == 0) continue;
        if (result < 0) {
            ++count;
            continue;
        }
        const int check = child.m_chWhiteCheck;
        if (check == -1) continue;
        if (check != 64) {
            uint8_t taker = 0;
            if (CanWhiteCaptureOnSquare(child, FileOf(check), RankOf(check), taker)) continue;
            uint8_t cover = 0;
            if (KingDistance(child.WhiteKingSquare(), check) <= 1 &&
                !FindBlackPieceCoveringSquare(child, FileOf(check), RankOf(check), cover))
                continue;
        }
        ++count;
    }
    return count;
}

bool HasUnattackedWhiteMove(TChessboard& node) {
    if (!node.WhiteToMove()) {
        if (node.m_chBlackCheck != -1 || node.m_nPlies == 0) return false;
        TChessboard& passed = ChildOnNextRecord(node);
        if (!MakeBlackNullMove(passed)) return false;
        return HasUnattackedWhiteMove(passed);
    }
    TMove moves[256];
    uint8_t n = GenerateAllWhiteMoves(node, moves);
    n = n ? FilterLegalWhiteMoves(node, moves, n) : 0;
    uint8_t* a = node.m_aBoard;
    for (uint8_t i = 0; i < n; ++i) {
        const TMove& m = moves[i];
        if (a[m.from] == WK && KingDistance(m.from, m.to) == 1 && !KingStepUncovers(node, m)) continue;
        const uint8_t mover = a[m.from];
        a[m.from] = EMPTY;
        const bool attacked = IsSquareAttackedByBlack(node, FileOf(m.to), RankOf(m.to)) != 0;
        a[m.from] = mover;
        if (!attacked) return true;
    }
    return false;
}

uint8_t CountFreeWhitePawns(const TChessboard& node) {
    uint8_t count = 0;
    for (int s = 8; s < 56; ++s) {
        if (node.m_aBoard[s] != WP) continue;
        const bool pawnInFront = (node.m_aBoard[s + 8] & KIND_MASK) == PAWN;
        auto prey = [&](int t) { return IsBlackPiece(node.m_aBoard[t]) && node.m_aBoard[t] != BK; };
        const bool takeLeft = FileOf(s) > 0 && prey(s + 7);
        const bool takeRight = FileOf(s) < 7 && prey(s + 9);
        if (!pawnInFront || takeLeft || takeRight) ++count;
    }
    return count;
}
