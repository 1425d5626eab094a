// The outcome keys of the position-details panel: every legal move of the
// side to move valued from White's point of view by the endgame tables.
#pragma once
#include <cstdint>

namespace solve::played {

constexpr int16_t kEvaluationNoMate = 32767;
constexpr int16_t kEvaluationUnavailable = -32768;

// White moved. `legal`: Black had a reply; `undecided`: the tables did not
// decide; `whiteMate` O: the longest White mate in plies over Black's replies
// (0 none); `blackMate` w: Black's mate in plies found by the counter-check
// (0 none).
int16_t WhiteCandidateKey(bool legal, bool blackInCheck, bool undecided, int whiteMate, int blackMate);

// Black moved. `noWhiteMate` f: White cannot mate; `counterDecided` d: the
// counter-check decided Black's chances; `plies` N: the mate length in plies
// (White's when f is clear, Black's counted with the move when f is set).
int16_t BlackCandidateKey(bool undecided, bool noWhiteMate, bool counterDecided, int plies);

}  // namespace solve::played
