#include "app/solve/played/move_evaluations.h"

namespace solve::played {

int16_t WhiteCandidateKey(bool legal, bool blackInCheck, bool undecided, int whiteMate, int blackMate) {
    if (!legal) return blackInCheck ? 1 : kEvaluationNoMate;
    if (undecided) return kEvaluationUnavailable;
    if (blackMate > 0) return int16_t(-(blackMate / 2) - 1);
    if (whiteMate > 0) return int16_t(whiteMate / 2 + 2);
    return kEvaluationNoMate;
}

int16_t BlackCandidateKey(bool undecided, bool noWhiteMate, bool counterDecided, int plies) {
    if (!noWhiteMate) return undecided ? kEvaluationUnavailable : int16_t(plies / 2 + 1);
    return counterDecided && plies > 0 ? int16_t(-(plies / 2 + 1)) : kEvaluationNoMate;
}

}  // namespace solve::played
