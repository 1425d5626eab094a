#include "chess/predicates/pawns/safe_promotion.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"

bool IsSafeCheckingPromotion(TChessboard& b, int ff, int fr, int tf, int tr) {
    using board_geometry::Abs;
    int from = fr * 8 + ff, to = tr * 8 + tf, king = b.BlackKingSquare();
    if (b.m_chWhiteCheck >= 0 && b.m_chWhiteCheck != to) return false;
    if (MoveExposesWhiteKing(b, ff, fr, tf, tr)) return false;
    int df = b.m_chBlackKingFile - tf, dr = b.m_chBlackKingRank - tr;
    if (df != 0 && dr != 0 && Abs(df) != Abs(dr)) return false;
    uint8_t pawn = b.m_aBoard[from];
    b.m_aBoard[from] = 0;
    bool safe = board_geometry::LineIsClear(b.m_aBoard, to, king);
    uint8_t capturer;
    if (safe && FindBlackCapturer(b, tf, tr, capturer)) safe = false;
    if (safe) safe = KingDistance(to, king) > 1 || IsAttackedByWhite(b, tf, tr);
    b.m_aBoard[from] = pawn;
    return safe;
}
