// The forced-mate search level: at a White-to-move node White may play only
// the candidate moves of one threat mode, Black every reply; the level proves
// that White mates within the node's plies and within 2n - 1 plies, or gives
// up. One template over four of the six values of FfmKey (mode, heuristics
// verification, moves log, quicker-mate depth); the register and queen-move
// values are run-time values of the level. Members pick their partners
// (children, fallbacks) by key at compile time and hand the run-time values
// down; the spawner gets all six.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "forcedmate/level/ffm_key.h"

// The compiled body of the members whose CompiledKey is B, run with the
// member's register and queen-move values.
template <FfmKey B> int8_t FindForcedMateLevelBody(TChessboard* node, uint16_t n, TFfmRunFlags flags);

namespace ffm_level {
// FindForcedMateLevelResult's answer on a node where the level found no mate.
int8_t ResultAfterNoMate(TChessboard& node, uint16_t n);
} // namespace ffm_level

// 1 when the forced mate is proven, 0 in every other case (refuted, not
// proven within the budget, stopped or abandoned).
template <FfmKey K> int8_t FindForcedMateLevel(TChessboard* node, uint16_t n) {
    return FindForcedMateLevelBody<CompiledKey(K)>(node, n, RunFlagsOf(K));
}

// A member's answer for callers that must tell a search cut short from a
// plain failure: 1 mate, 0 no mate of the member's kind, -1 no mate found
// while a stop, hand-over or abandon aimed at this thread was in force (or,
// on a node of no problem, where only the short mates can be tried, beyond
// their reach).
template <FfmKey K> int8_t FindForcedMateLevelResult(TChessboard& node, uint16_t n) {
    return FindForcedMateLevel<K>(&node, n) != 0 ? int8_t(1) : ffm_level::ResultAfterNoMate(node, n);
}

// The members the roots and the stand-alone callers enter (the key table
// adds every register and queen-move value to each of them and to the
// thread-only bodies below), in three lists compiled in units of their own: the
// log-off members that verify the heuristics fully or not at all, with the
// stand-alone levels; the members that verify them partially, log off and
// on; the log-on members that verify them fully or not at all.
#define BRENVOLT_FFM_MEMBERS(X)                                                                              \
    BRENVOLT_FFM_MEMBERS_OFF(X) BRENVOLT_FFM_MEMBERS_PARTIAL(X) BRENVOLT_FFM_MEMBERS_LOGGED(X)
#define BRENVOLT_FFM_MEMBERS_OFF(X)                                                                          \
    X(ffm_keys::Key(0, 1, 9))                                                                                \
    X(ffm_keys::Key(1, 1, 9)) X(ffm_keys::Key(2, 1, 9)) X(ffm_keys::Key(3, 1, 9)) X(ffm_keys::Key(4, 1, 9))  \
        X(ffm_keys::Key(5, 1, 9)) X(ffm_keys::Key(6, 1, 9)) X(ffm_keys::Key(7, 1, 11))                       \
            X(ffm_keys::Key(8, 1, 11)) X(ffm_keys::Key(9, 1, 11)) X(ffm_keys::kEntryVerified)                \
                X(ffm_keys::Key(2, 1, 11)) X(ffm_keys::Key(3, 1, 11)) X(ffm_keys::Key(0, 0, 9))              \
                    X(ffm_keys::Key(1, 0, 9)) X(ffm_keys::Key(2, 0, 9)) X(ffm_keys::Key(3, 0, 9))            \
                        X(ffm_keys::Key(4, 0, 9)) X(ffm_keys::Key(5, 0, 9)) X(ffm_keys::Key(6, 0, 9))        \
                            X(ffm_keys::Key(7, 0, 11)) X(ffm_keys::Key(8, 0, 11)) X(ffm_keys::Key(9, 0, 11)) \
                                X(ffm_keys::kEntryUnverified) X(ffm_keys::Key(2, 0, 11))                     \
                                    X(ffm_keys::Key(3, 0, 11)) X(ffm_keys::kStandAloneMode0)                 \
                                        X(ffm_keys::kStandAloneMode3Fallback) X(ffm_keys::kStandAloneDepth3)
// The ten root modes of one verification: 9 for modes 0-6, 11 for 7-9.
#define BRENVOLT_FFM_ROOT_MODES(X, MAKE, VERIFY)                                                             \
    X(MAKE(0, VERIFY, 9)) X(MAKE(1, VERIFY, 9)) X(MAKE(2, VERIFY, 9)) X(MAKE(3, VERIFY, 9))                  \
        X(MAKE(4, VERIFY, 9)) X(MAKE(5, VERIFY, 9)) X(MAKE(6, VERIFY, 9)) X(MAKE(7, VERIFY, 11))             \
            X(MAKE(8, VERIFY, 11)) X(MAKE(9, VERIFY, 11))
// The queen-capture entry level and its depth-11 mode-2/3 members exist log off only.
#define BRENVOLT_FFM_MEMBERS_PARTIAL(X)                                                                      \
    BRENVOLT_FFM_ROOT_MODES(X, ffm_keys::Key, -1)                                                            \
    X(ffm_keys::Key(2, -1, -11)) X(ffm_keys::Key(2, -1, 11)) X(ffm_keys::Key(3, -1, 11))                     \
        BRENVOLT_FFM_ROOT_MODES(X, ffm_keys::Logged, -1)
#define BRENVOLT_FFM_MEMBERS_LOGGED(X)                                                                       \
    BRENVOLT_FFM_ROOT_MODES(X, ffm_keys::Logged, 1) BRENVOLT_FFM_ROOT_MODES(X, ffm_keys::Logged, 0)
// The compiled bodies that only thread records and the members' own recursion
// reach: modes 0-6 with depth 11 and modes 7-9 with depth 9, beside the
// depth-11 mode-2/3 log-off bodies above. The register and queen-move values
// are run-time values of every body.
#define BRENVOLT_FFM_OTHER_DEPTH_MODES(X, MAKE, VERIFY)                                                      \
    X(MAKE(0, VERIFY, 11)) X(MAKE(1, VERIFY, 11)) X(MAKE(4, VERIFY, 11)) X(MAKE(5, VERIFY, 11))              \
        X(MAKE(6, VERIFY, 11)) X(MAKE(7, VERIFY, 9)) X(MAKE(8, VERIFY, 9)) X(MAKE(9, VERIFY, 9))
#define BRENVOLT_FFM_MEMBERS_THREAD_ONLY(X)                                                                  \
    BRENVOLT_FFM_OTHER_DEPTH_MODES(X, ffm_keys::Key, 1)                                                      \
    BRENVOLT_FFM_OTHER_DEPTH_MODES(X, ffm_keys::Key, 0) BRENVOLT_FFM_OTHER_DEPTH_MODES(X, ffm_keys::Key, -1)
#define BRENVOLT_FFM_LOGGED_OTHER_DEPTH(X, VERIFY)                                                           \
    BRENVOLT_FFM_OTHER_DEPTH_MODES(X, ffm_keys::Logged, VERIFY)                                              \
    X(ffm_keys::Logged(2, VERIFY, 11)) X(ffm_keys::Logged(3, VERIFY, 11))
#define BRENVOLT_FFM_MEMBERS_THREAD_ONLY_LOGGED(X)                                                           \
    BRENVOLT_FFM_LOGGED_OTHER_DEPTH(X, 1)                                                                    \
    BRENVOLT_FFM_LOGGED_OTHER_DEPTH(X, 0) BRENVOLT_FFM_LOGGED_OTHER_DEPTH(X, -1)
// The analysers' levels never split, so no thread record names them.
#define BRENVOLT_FFM_LOCAL_MEMBERS(X) X(ffm_keys::kAnalyserMode2) X(ffm_keys::kAnalyserMode3)

#define BRENVOLT_FFM_EXTERN(key)                                                                             \
    extern template int8_t FindForcedMateLevelBody<CompiledKey(key)>(TChessboard*, uint16_t, TFfmRunFlags);
BRENVOLT_FFM_MEMBERS(BRENVOLT_FFM_EXTERN)
BRENVOLT_FFM_MEMBERS_THREAD_ONLY(BRENVOLT_FFM_EXTERN)
BRENVOLT_FFM_MEMBERS_THREAD_ONLY_LOGGED(BRENVOLT_FFM_EXTERN)
BRENVOLT_FFM_LOCAL_MEMBERS(BRENVOLT_FFM_EXTERN)
#undef BRENVOLT_FFM_EXTERN
