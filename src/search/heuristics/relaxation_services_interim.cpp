#include "search/heuristics/relaxation_services_interim.h"

#include "chess/board/attacks.h"
#include "chess/board/search_data.h"
#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"

namespace {

// Black's legal moves, each handed to `visit` on a child until it answers true.
template <class Visit> bool AnyLegalBlackMove(TChessboard& node, Visit visit) {
    TMove moves[256];
    int count = 0;
    if (node.m_chBlackCheck != -1) {
        count = GenerateBlackEvasions(node, moves);
    } else {
        for (int s = 0; s < 64 && count < 200; ++s)
            if (IsBlackPiece(node.m_aBoard[s])) count += GenerateBlackPieceMoves(node, s, moves + count);
    }
    for (int i = 0; i < count; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        if (MakeBlackMove<false>(child, move, 0) == 0) continue;
        if (visit(moves[i], child)) return true;
    }
    return false;
}

} // namespace

bool HasOtherBlackPieceMove(TChessboard& node, int file, int rank) {
    if (node.m_nPlies == 0) return false;
    const int target = rank * 8 + file;
    return AnyLegalBlackMove(
        node, [target](const TMove& m, const TChessboard&) { return m.to == target && m.from != target; });
}

bool CanWhitePawnPromoteSafely(TChessboard& node, int square) {
    const int f = FileOf(square);
    if (RankOf(square) != 6) return false;
    if (node.m_aBoard[56 + f] == EMPTY && !IsSquareAttackedByBlack(node, f, 7)) return true;
    if (f > 0 && IsBlackPiece(node.m_aBoard[55 + f]) && !IsSquareAttackedByBlack(node, f - 1, 7)) return true;
    if (f < 7 && IsBlackPiece(node.m_aBoard[57 + f]) && !IsSquareAttackedByBlack(node, f + 1, 7)) return true;
    return false;
}

uint8_t EvaluateQueenAgainstKing(TChessboard&, int) {
    return 0;
}

uint16_t SuggestFindForcedMateMode(TChessboard&, int16_t, int16_t, uint8_t) {
    return 0;
}

void ApplyFindForcedMateMode(TChessboard& node, uint16_t suggestion) {
    TSearchData& d = *node.m_pSearchData;
    d.m_nFFMMode = uint8_t(d.m_nFFMMode + (suggestion >> 8));
    d.m_nFFMInitialMode = d.m_nFFMMode;
    d.m_nFFMRelaxations = uint8_t(suggestion & 0xFF);
    d.m_nVerifyHeuristics = -1;
}
