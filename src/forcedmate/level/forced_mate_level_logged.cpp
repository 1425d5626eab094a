// The log-on members of the forced-mate search level that verify the
// heuristics fully or not at all.
#include "forcedmate/level/forced_mate_level_impl.h"

BRENVOLT_FFM_MEMBERS_LOGGED(BRENVOLT_FFM_INSTANTIATE)
