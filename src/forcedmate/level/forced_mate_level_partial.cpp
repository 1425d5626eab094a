// The members of the forced-mate search level that verify the heuristics
// partially, log off and on.
#include "forcedmate/level/forced_mate_level_impl.h"

BRENVOLT_FFM_MEMBERS_PARTIAL(BRENVOLT_FFM_INSTANTIATE)
