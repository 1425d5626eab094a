// The threat finder: what White would play if Black could pass. White's
// fastest mating moves (up to a mate in four) after a null move of Black,
// used beside a key move in the result text, after a White move the user
// plays, and by the best-defence analysis.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "app/shell/editing/board_commands.h"
#include "chess/notation/move.h"

struct TChessboard;

namespace solve {

struct TThreatEntry {
    TMove m_Move;
    std::string m_sText;
};
// Mate length in plies -> White's moves that mate in that many plies.
using TThreatMap = std::map<int16_t, std::vector<TThreatEntry>>;

// White to move: every move that mates in the fewest plies up to the limit
// (1, 3, 5 or 7), entered under that length; the number entered (0 none).
uint8_t FindShortestMatingMoves(TChessboard& node, int16_t limit, TThreatMap& threats);
// Black to move: the threats after a pass of Black; 0 when Black is in check
// or no plies are left.
uint8_t FindThreat(TChessboard& node, int16_t limit, TThreatMap& threats);
// White to move: the threats after White's move; 0 when the move is refused
// or mates at once.
uint8_t FindThreatAfterMove(TChessboard& node, const TMove& move, TThreatMap& threats);

// The window's threat search of a replayed White move, as groups of texts.
bool FindThreatGroups(TChessboard& node, int plyLimit, std::vector<shell::TThreatGroup>& groups);

} // namespace solve
