// The log-on bodies of the forced-mate search level that only thread records
// and the members' own recursion reach: modes 0-6 with quicker-mate depth 11,
// modes 7-9 with depth 9.
#include "forcedmate/level/forced_mate_level_impl.h"

BRENVOLT_FFM_MEMBERS_THREAD_ONLY_LOGGED(BRENVOLT_FFM_INSTANTIATE)
