// The key table of the forced-mate members: from the six values a thread
// record carries to the member that has them, and the dispatch of the
// forced-mate threads through it.
#pragma once
#include <cstdint>

#include "forcedmate/level/ffm_key.h"

struct TChessboard;
struct TFindForcedMateThreadParams;

using FindForcedMateLevelFn = int8_t (*)(TChessboard* node, uint16_t n);

// The member with these six values, or null when the build has none.
FindForcedMateLevelFn FindForcedMateMember(const FfmKey& key);
// The six values a thread record carries.
FfmKey KeyOfRecord(const TFindForcedMateThreadParams& record);
// Runs the member the record names on its start node with n = 32767; throws
// the "no implementation ... for m_shLookForQuickerMateDepth" error when the
// build has no such member.
int8_t DispatchFindForcedMateLevel(TFindForcedMateThreadParams& record);
// Points every (mode, verification, moves log) slot of the forced-mate
// thread procedure at the dispatch (done at start-up; again after a test
// installed fakes there).
void InstallFindForcedMateLevels();
