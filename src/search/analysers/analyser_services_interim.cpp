#include "search/analysers/analyser_services_interim.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/short_forcing_searches.h"

namespace {

bool BlackTakes(TChessboard& node, int square) {
    const int f = FileOf(square), r = RankOf(square);
    if (KingDistance(square, node.BlackKingSquare()) == 1) {
        TLiftedPiece king(node, node.BlackKingSquare());
        if (!IsSquareAttackedByWhite(node, f, r)) return true;
    }
    uint8_t found = 0;
    return FindBlackCapturer(node, f, r, found) != 0;
}

int EdgeDistanceOf(int square) {
    return std::min(g_aEdgeDistance[FileOf(square)], g_aEdgeDistance[RankOf(square)]);
}

} // namespace

uint8_t GetBestBlackCaptureValue(TChessboard& node) {
    uint8_t best = 0;
    const int check = node.WhiteToMove() ? -1 : node.m_chBlackCheck;
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsWhitePiece(code) || code == WK || code == WP) continue;
        bool takes;
        if (check != -1 && check != s) {
            takes = KingDistance(s, node.BlackKingSquare()) == 1 && [&] {
                TLiftedPiece king(node, node.BlackKingSquare());
                return !IsSquareAttackedByWhite(node, FileOf(s), RankOf(s));
            }();
        } else {
            takes = BlackTakes(node, s);
        }
        if (takes) best = std::max(best, PieceValue(code));
    }
    return best;
}

uint8_t GetBestBlackPromotionGain(TChessboard& node) {
    uint8_t best = 0;
    for (int pawn = 8; pawn < 16; ++pawn) {
        if ((node.m_aBoard[pawn] & ~BLOCKED_PAWN_MARK) != BP) continue;
        const int pf = FileOf(pawn);
        for (int side = -1; side <= 1; ++side) {
            if (!OnBoard(pf + side, 0)) continue;
            const int to = pawn - 8 + side;
            const uint8_t code = node.m_aBoard[to];
            if (side == 0 ? code != EMPTY : !IsWhitePiece(code) || code == WK) continue;
            if (MoveExposesBlackKing(node, pf, 1, FileOf(to), 0) ||
                IsSquareAttackedByWhite(node, FileOf(to), 0))
                continue;
            best = std::max<uint8_t>(best, uint8_t(8 + PieceValue(code)));
        }
    }
    return best;
}

bool CanWhiteWinMaterial(TChessboard& node, int plies, int16_t threshold, int16_t gain, int, int,
                         int edgeLimit) {
    return CanWhiteWinMaterialNearEdge(node, plies, threshold, gain, 0, 0, edgeLimit);
}

bool TestBlackRepliesKeepMaterial(TChessboard& node) {
    TMove replies[248];
    const int n = GenerateBlackReplies(node, replies);
    for (int i = 0; i < n; ++i) {
        const TMove& m = replies[i];
        if (node.m_aBoard[m.from] == BK && !m.IsNull() && EdgeDistanceOf(m.to) < EdgeDistanceOf(m.from))
            continue;
        TChessboard& child = ChildOnNextRecord(node);
        TMove reply = m;
        const int8_t made = MakeBlackMove(child, reply, 0);
        if (made == 0) continue;
        if (made < 0) return false;
        if (!m.IsNull() && node.m_aBoard[m.to] != EMPTY) return false;
        const uint8_t* c = child.m_aPieceCounts;
        if (!(c[CNT_BQ] | c[CNT_BR] | c[CNT_BB] | c[CNT_BN])) return false;
    }
    return true;
}

bool FindMateWithMoveVector(TChessboard&, int, TMoveVector&, const uint8_t*, bool) {
    return false;
}
