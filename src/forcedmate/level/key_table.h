// The key table of the forced-mate members: from the six values a thread
// record carries to the member that has them, and the dispatch of the
// forced-mate threads through it.
#pragma once
#include <cstdint>
#include <span>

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
// Which spawner serves a value set of the thread dispatch. Every member that
// splits hands its own six values to its threads, so the value sets the
// roots enter (directly or through the members they reach) lead back to the
// roots' members, and the other value sets of a mode to members that only
// thread records reach: the mode's spawner members. The search asks neither
// this nor SpawnerMembersOfMode (a member's own values travel with its
// split); they lay the dispatch's value sets out for its checks.
enum class SpawnerFamily : uint8_t {
    None,        // not a value set of the dispatch
    RootEntered, // the split of a member the roots enter
    ModeMember,  // one of the threat mode's spawner members
};
SpawnerFamily SpawnerFamilyOf(const FfmKey& key);
// The spawner members of a threat mode (0-9; none for any other), in dispatch
// order: blocks of VerifyHeuristics -1, 0, 1, each with the moves log on, then
// off; within a block register 1 before 0, queen-move limit 1 before 0, depth
// 9 before 11. 42 in most modes, 39 in modes 2 and 3.
std::span<const FfmKey> SpawnerMembersOfMode(uint8_t mode);
// Points every (mode, verification, moves log) slot of the forced-mate
// thread procedure at the dispatch (done at start-up; again after a test
// installed fakes there).
void InstallFindForcedMateLevels();
