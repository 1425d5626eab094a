// The forced-mate search level: at a White-to-move node White may play only
// the candidate moves of one threat mode, Black every reply; the level proves
// that White mates within the node's plies and within 2n - 1 plies, or gives
// up. One template over the six values of FfmKey; each member is a function
// of its own, and members pick their partners (children, fallbacks, spawner)
// by key at compile time.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "forcedmate/level/ffm_key.h"

// 1 when the forced mate is proven, 0 in every other case (refuted, not
// proven within the budget, stopped or abandoned).
template <FfmKey K> int8_t FindForcedMateLevel(TChessboard* node, uint16_t n);

// A member's answer for callers that must tell a search cut short from a
// plain failure: 1 mate, 0 no mate of the member's kind, -1 no mate found
// while a stop, hand-over or abandon aimed at this thread was in force (or,
// on a node of no problem, where only the short mates can be tried, beyond
// their reach).
template <FfmKey K> int8_t FindForcedMateLevelResult(TChessboard& node, uint16_t n);

// The members this build holds, one line each (the key table lists the
// members a thread record can name).
#define BRENVOLT_FFM_MEMBERS(X)                                                                              \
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
                                        X(ffm_keys::kStandAloneMode3Fallback) X(ffm_keys::kStandAloneDepth3)        \
    BRENVOLT_FFM_PARTIAL_MEMBERS(X)
// The members of the partial verification (VerifyHeuristics -1) that its roots enter.
#define BRENVOLT_FFM_PARTIAL_MEMBERS(X)                                                                      \
    X(ffm_keys::Key(0, -1, 9)) X(ffm_keys::Key(1, -1, 9)) X(ffm_keys::Key(2, -1, 9))                         \
    X(ffm_keys::Key(3, -1, 9)) X(ffm_keys::Key(4, -1, 9)) X(ffm_keys::Key(5, -1, 9))                         \
    X(ffm_keys::Key(6, -1, 9)) X(ffm_keys::Key(7, -1, 11)) X(ffm_keys::Key(8, -1, 11))                       \
    X(ffm_keys::Key(9, -1, 11)) X(ffm_keys::Key(2, -1, -11)) X(ffm_keys::Key(2, -1, 11))                     \
    X(ffm_keys::Key(3, -1, 11))
// The analysers' levels never split, so no thread record names them.
#define BRENVOLT_FFM_LOCAL_MEMBERS(X) X(ffm_keys::kAnalyserMode2) X(ffm_keys::kAnalyserMode3)

#define BRENVOLT_FFM_EXTERN(key)                                                                             \
    extern template int8_t FindForcedMateLevel<key>(TChessboard*, uint16_t);                                 \
    extern template int8_t FindForcedMateLevelResult<key>(TChessboard&, uint16_t);
BRENVOLT_FFM_MEMBERS(BRENVOLT_FFM_EXTERN)
BRENVOLT_FFM_LOCAL_MEMBERS(BRENVOLT_FFM_EXTERN)
#undef BRENVOLT_FFM_EXTERN
