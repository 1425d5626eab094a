// What a pawn on its seventh rank wins by promoting: whether the promotion is
// legal and sound, and the gain in piece values (8 for a queen that cannot be
// answered; the caller adds the value of a man taken by the promotion). Also
// whether Black can take a man that arrives on a square.
#pragma once
#include <cstdint>

#include "chess/board/board.h"

struct TPromotionGain {
    uint8_t m_nAllowed; // 0: illegal or losing (the gain is then 0)
    uint8_t m_nGain;
};

// The white pawn on (pf, pr), the seventh rank, promotes on (tf, tr) by a
// push or a capture: legal (check answered, no pin left), then weighed by the
// exchange on the promotion square (the pawn lifted for it).
TPromotionGain EvaluateWhitePromotion(TChessboard& node, int pf, int pr, int tf, int tr);
// The same for a black pawn on its second rank promoting on the first.
TPromotionGain EvaluateBlackPromotion(TChessboard& node, int pf, int pr, int tf, int tr);
