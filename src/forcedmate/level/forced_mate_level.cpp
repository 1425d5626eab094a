// The log-off members of the forced-mate search level that verify the
// heuristics fully or not at all, the stand-alone levels and the analysers'
// levels.
#include "forcedmate/level/forced_mate_level_impl.h"

BRENVOLT_FFM_MEMBERS_OFF(BRENVOLT_FFM_INSTANTIATE)
BRENVOLT_FFM_LOCAL_MEMBERS(BRENVOLT_FFM_INSTANTIATE)
