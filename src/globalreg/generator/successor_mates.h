// The mate length of a position worked out from the register values of the
// positions two plies on (after a White move and a Black reply), for the
// verification of generated data; and the status of the loaded registers.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "chess/board/board.h"

class TGlobalRegister;

// White to move: the plies of White's fastest mate when every position two
// plies on is answered by the register (odd; 1 a mate at once), 0 when no
// White move forces mate. `reg` is the register of the node's own type.
// Throws the text "Register not found or loaded for position <FEN> !" when
// a position two plies on has neither a register nor a verdict of its material.
uint16_t ComputeMatePliesFromSuccessors(TChessboard& node, TGlobalRegister& reg);
// The same over White's en-passant captures alone (the register index has
// no en-passant right): the node arose from a Black pawn's double step.
uint16_t ComputeEnPassantMatePlies(TChessboard& node, TGlobalRegister& reg);

// One loaded register part as the status command shows it.
struct RegisterStatusEntry {
    int64_t m_nSize = -1; // bytes of its data; -1 for a list entry without a register
    int32_t m_nUses = 0;
    uint64_t m_nLastAccess = 0; // milliseconds (TickCount64)
    TGlobalRegister* m_pRegister = nullptr;
};
// Every entry of the register list, by the type text of its key, taken
// under the list's locks as one snapshot.
void CollectRegisterStatus(std::map<std::string, RegisterStatusEntry>& out);
