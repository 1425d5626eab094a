// The "Position details" panel: every move of the side to move with what the
// endgame tables say of it, from the program's own global register or from
// the online tablebase's answer, as the painter lays it out.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/shell/window_layout.h"
#include "problems/window_moves.h"

struct TChessboard;
struct TLiChessResult;
struct TSearchData;

namespace shell {

using TMoveValues = std::map<int16_t, std::vector<TMoveWithText>>;

struct TDetailEntry {
    TMove m_Move{};
    std::string m_sText;    // the move, a blank, the value
    uint32_t m_nColour = 0; // 0xRRGGBB
    TRect m_Rect;
};
// The entries in the panel's order (ascending values for White to move,
// descending for Black) and places: 21 a column, columns 96 pixels apart.
// fromRegister: the values are the register's; else the tablebase's plies.
// registerFound: the tables decided every move that does not mate (so a
// value without a mate reads as a draw).
std::vector<TDetailEntry> LayoutPositionDetails(const TMoveValues& values, bool fromRegister,
                                                bool registerFound, const TChessboard& board);
// One value's text and colour.
std::string RegisterValueText(int16_t value, bool registerFound, bool blackHasMen, int pliesLeft,
                              uint32_t& colour);
std::string TablebaseValueText(int16_t value, int pliesLeft, uint32_t& colour);

// The board to look up in the global register for the shown position, or
// null: the shown node itself up to seven men; with more, a copy of it on
// `data` (the window's own search data) once the single-queen mate set-up
// is found there, whose squares and flag word give the register its key.
// The set-up test writes only the copy and `data`: painting changes neither
// the shown node nor the search data a solve may be running on.
TChessboard* RegisterProbeOfShownPosition(TChessboard& shown, TChessboard& copy, TSearchData& data);

} // namespace shell
