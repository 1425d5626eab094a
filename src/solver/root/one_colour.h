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

// The black bishop the transform took off and the way back.
struct TOneColourUndo {
    bool m_bApplied = false;
    int m_nBishopSquare = -1;
    uint8_t m_nColorPlay = 0;
    uint32_t m_nSubproblemKey = 0;
};
// ApplyOneColourPlay, remembering how to undo it.
void ApplyOneColourPlay(TChessboard* node, TOneColourUndo& undo);
// Puts the black bishop back and the one-colour mode and key as they were;
// nothing when nothing was applied.
void UndoOneColourPlay(TChessboard* node, TOneColourUndo& undo);
