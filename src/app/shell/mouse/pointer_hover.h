// The rest of the pointer on the main window: what a move of the pointer
// changes (the link cursor, the square under a dragged piece with its
// legality and promotion marks) and what the right button does in each
// region, including the variant-entries menu built at each click.
#pragma once
#include <string>
#include <vector>

#include "app/shell/mouse/mouse_state.h"
#include "problems/variants.h"

namespace shell {

// The pointer moved to (x, y) of the window / the right button went down there.
void HandleMouseMove(int x, int y);
void HandleRightClick(int x, int y);

// The variant-entries menu of a branch marker, for the moves-list cell of
// ply `ply`: one entry per variant showing it whole, then, after a separator,
// one per variant and move label showing it up to that move. Fills
// g_VariantMenuNames and g_VariantMenuMoveTexts in step with the ids.
std::vector<TVariantMenuEntry> BuildVariantEntryMenu(const TVariantSet& variants, int ply);
// (g_VariantMenuNames and g_VariantMenuMoveTexts live with the variant
// commands, which run the chosen entry.)

} // namespace shell
