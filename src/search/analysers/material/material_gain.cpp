#include "search/analysers/material/material_gain.h"

#include <algorithm>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/mobility/black_mobility_tests.h"

#include "search/analysers/material/material_search.h"

bool CanWhiteWinMaterialForCallback(TChessboard& node, int plies, int16_t gain) {
    if (node.m_nPlies == 0) return false;
    TMove moves[256];
    if (node.WhiteToMove()) {
        const uint8_t n = GenerateAllWhiteMoves(node, moves);
        for (uint8_t i = 0; i < n; ++i) {
            const uint8_t taken = node.m_aBoard[moves[i].to];
            TChessboard& child = ChildOnNextRecord(node);
            TMove move = moves[i];
            if (!MakeWhiteMove(child, move)) continue;
            const int takenValue = move.score == 1 ? 1 : PieceValue(taken);
            const int promotion = move.Kind() ? PieceValue(move.Kind()) - 2 : 0;
            const int g = gain + takenValue + promotion;
            if (g >= 2) {
                const int best = std::max(GetBestBlackPromotionGain(child), GetBestBlackCaptureValue(child));
                bool (*test)(TChessboard&) = node.m_pSearchData->m_pfnGainTest;
                if (g - best >= 2 && test && test(child)) return true;
            }
            if (plies > 1 && CanWhiteWinMaterialForCallback(child, plies - 1, int16_t(g))) return true;
        }
        return false;
    }
    const int n = GenerateBlackReplies(node, moves);
    bool legal = false;
    for (int i = 0; i < n; ++i) {
        const int to = moves[i].to;
        const uint8_t taken = moves[i].IsNull() ? 0 : node.m_aBoard[to];
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const int8_t made = MakeBlackMove(child, move, 0);
        if (made == 0) continue;
        if (made < 0) return false;
        legal = true;
        const int takenValue = taken == WP && to >= 48 && to < 56 ? 2
                               : move.score == 1                  ? 1
                                                                  : PieceValue(taken);
        const int promotion = move.Kind() ? PieceValue(move.Kind()) - 1 : 0;
        if (!CanWhiteWinMaterialForCallback(child, plies - 1, int16_t(gain - promotion - takenValue)))
            return false;
    }
    return legal || node.m_chBlackCheck != -1;
}

uint8_t GetBestBlackPromotionGainSimple(TChessboard& node) {
    uint8_t best = 0;
    for (int s = 8; s < 16; ++s) {
        if (!IsBlackPawnCode(node.m_aBoard[s])) continue;
        const int f = FileOf(s);
        uint8_t gain = 0;
        for (int side = -1; side <= 1; side += 2) {
            const int tf = f + side;
            if (tf < 0 || tf > 7) continue;
            const uint8_t code = node.At(tf, 0);
            if (!IsWhitePiece(code) || code == WK) continue;
            if (EvaluateBlackPromotion2(node, f, 1, tf, 0).m_nAllowed)
                gain = std::max<uint8_t>(gain, uint8_t(8 + PieceValue(code)));
        }
        // A pawn marked as blocked promotes only by taking.
        if (gain < 8 && node.m_aBoard[s] == BP && !node.m_aBoard[s - 8] &&
            EvaluateBlackPromotion2(node, f, 1, f, 0).m_nAllowed)
            gain = 8;
        best = std::max(best, gain);
    }
    return best;
}
