// The one-colour transform of a root: with SH_ONECOLORPLAYPOSSIBLE, a
// position with one white and one black bishop on squares of different colours
// is solved first without the black bishop, play kept on the squares of the
// white bishop's colour.
#pragma once
#include <cstdint>

struct TChessboard;

// Whether the node qualifies for the transform.
bool TestOneColourPlay(TChessboard* node);
// Makes the transform on the node: the one-colour mode of the white bishop's
// square colour, the key recomputed, the black bishop taken off. The callers
// save what they must restore.
void ApplyOneColourPlay(TChessboard* node);
