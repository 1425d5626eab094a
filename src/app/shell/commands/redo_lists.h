// The redo lists of the window: per problem, the moves taken back from its
// board that the redo command can play again (the newest taken back last).
#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "chess/notation/move.h"

namespace shell {

struct TRedoEntry {
    TMove m_Move;
    std::string m_sText;
};

// Problem id -> its redo list. Guarded by RedoListsLock: the solving threads
// consume entries when they play the moves they found.
extern std::map<uint32_t, std::vector<TRedoEntry>> RedoMoveLists;
extern std::recursive_mutex RedoListsLock;

// A move was played on a problem's board (problemId -1: the current problem):
// when it is the move the list offers next (its last entry, compared by from,
// to and promotion kind) that entry goes; any other move leaves the line of
// the taken-back moves and empties the list.
void ConsumeRedoMove(const TMove& move, int problemId);
// Empties the list of a problem (-1: the current one), or every list.
void ClearRedoList(int problemId);
void ClearAllRedoLists();
bool HasRedoMoves(uint32_t problemId);
// A move list is about to be played over the lists: every list is copied, so
// that a paste that fails half-way can give a problem its list back.
void SaveRedoListsBeforeMoveList();
// The problem's list as the last copy had it (none when it had none).
void RestoreSavedRedoList(uint32_t problemId);

} // namespace shell
