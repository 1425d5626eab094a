#include "chess/predicates/checkmate.h"

#include "chess/movegen/evasions.h"
#include "chess/movegen/legality.h"
#include "chess/predicates/mate_kind.h"

uint8_t IsCheckmate(TChessboard* node, bool withKind) {
    TChessboard& b = *node;
    if (b.WhiteToMove()) {
        if (b.m_chWhiteCheck < 0) return 0;
        TMove evasions[248] = {};
        return FilterLegalWhiteMoves(b, evasions, GenerateWhiteEvasions(b, evasions)) == 0 ? 1 : 0;
    }
    if (b.m_chBlackCheck < 0 || BlackHasLegalMove(b)) return 0;
    return withKind ? uint8_t(1 + GetMateKind(b)) : 1;
}
