// The forced-mate roots: one attempt to prove that White's first move (the
// search data's m_dwFirstMoveToAnalyse) forces mate when, after it, White
// plays only the candidate moves of one threat mode. The root plays the move,
// searches every Black reply with the forced-mate level of its mode, has a
// reply the level leaves unmated searched again by the plain FindMate search
// where the material allows, and stores a proven root in the temporary
// register. One template over (threat mode, heuristics verification, moves
// log); every callee follows from the three values.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "forcedmate/level/ffm_key.h"
#include "forcedmate/level/key_table.h"

// 1 when the first move is proven to force mate, 0 in every other case (not
// in the list, refused, refuted, stopped or abandoned, or a member the build
// does not hold). `n` is not read.
template <int Mode, int VH, bool Log> int8_t FindForcedMateRoot(TChessboard* node, uint16_t n);

using FindForcedMateRootFn = int8_t (*)(TChessboard* node, uint16_t n);

namespace ffm_root {

// The member that searches each Black reply: depth 9, 11 in modes 7-9.
constexpr FfmKey ReplyKey(int mode, int vh, bool log) {
    return FfmKey{uint8_t(mode), int8_t(vh), log, true, false, int16_t(mode >= 7 ? 11 : 9)};
}
// The mode-3 member that searches a reply again in modes 0-2 after a knight cycle.
constexpr FfmKey ModeThreeKey(int vh, bool log) {
    return ReplyKey(3, vh, log);
}
// The queen-capture entry member of modes 7-9 (always without the log).
constexpr FfmKey EntryKey(int vh) {
    return FfmKey{2, int8_t(vh), false, true, false, -11};
}

// Where the roots find their members (the key table). Tests may point it
// elsewhere; a key it does not know makes the root answer 0.
extern FindForcedMateLevelFn (*g_pfnRootMemberLookup)(const FfmKey& key);

} // namespace ffm_root
