// The six values that make one member of the forced-mate search level, and
// the members this build holds. A member is written as its six values in this
// order: threat mode, heuristics verification, moves log, temporary register
// used, depth limit after a queen move, quicker-mate depth.
#pragma once
#include <cstdint>

struct FfmKey {
    uint8_t mode = 0;                      // threat mode 0-9
    int8_t verify = 1;                     // VerifyHeuristics: 1 yes, 0 no, -1 partially
    bool log = false;                      // moves log
    bool useTempRegister = true;           // m_bUseTempRegister
    bool limitDepthAfterQueenMove = false; // m_bLimitDepthAfterQueenMove
    int16_t depth = 9;                     // m_shLookForQuickerMateDepth

    constexpr bool operator==(const FfmKey&) const = default;
};

// The two values a member reads at run time: the members that differ only in
// them share one compiled body, which keeps the build of the 480 value sets
// of the thread dispatch small. Each is a plain field of the level, read
// where the value matters.
struct TFfmRunFlags {
    bool useTempRegister = true;
    bool limitDepthAfterQueenMove = false;
};
// The compiled body of a member: its key with the run-time values put to
// (register on, no queen-move limit).
constexpr FfmKey CompiledKey(FfmKey k) {
    k.useTempRegister = true;
    k.limitDepthAfterQueenMove = false;
    return k;
}
constexpr TFfmRunFlags RunFlagsOf(const FfmKey& k) {
    return TFfmRunFlags{k.useTempRegister, k.limitDepthAfterQueenMove};
}
constexpr FfmKey WithRunFlags(FfmKey k, const TFfmRunFlags& f) {
    k.useTempRegister = f.useTempRegister;
    k.limitDepthAfterQueenMove = f.limitDepthAfterQueenMove;
    return k;
}

// The members a member calls besides itself, as full keys (the run-time
// values included), so that the level and the member tables agree on them.
// The member that searches the position after each Black reply: the member
// itself, or below the queen-capture entry its depth-11 mode-2 member without
// the queen-move limit.
constexpr FfmKey ChildMemberOf(const FfmKey& k) {
    if (k.depth < 0) return FfmKey{2, k.verify, false, k.useTempRegister, false, 11};
    return k;
}
// The mode-3 member that searches that position again in modes 0-2 after a
// knight cycle: the child member with threat mode 3.
constexpr FfmKey ModeThreeFallbackOf(const FfmKey& k) {
    FfmKey c = ChildMemberOf(k);
    c.mode = 3;
    return c;
}
// The mode-2 member that modes 7-9 ask first after White took the black
// queen: same verification, register use and depth; log off, no queen-move
// limit.
constexpr FfmKey QueenCaptureMemberOf(const FfmKey& k) {
    return FfmKey{2, k.verify, false, k.useTempRegister, false, k.depth};
}
// Which threat modes have which second chance.
constexpr bool HasModeThreeFallback(uint8_t mode) {
    return mode <= 2;
}
constexpr bool HasQueenCaptureFallback(uint8_t mode) {
    return mode >= 7;
}

// The quicker-mate depths and what they make of a member:
//   9    the members of modes 0-6 that the roots enter (full lookup block,
//        progress report);
//   11   modes 7-9, and the mode-2/3 members below the queen-capture entry;
//   -11  the queen-capture entry level: no lookups, children at depth 11;
//   7    the analysers' levels: no register probe at entry, never split;
//   3    the stand-alone depth-3 level of the special heuristics;
//   0    the stand-alone mode-0 level and its mode-3 fallback: no lookups,
//        no ordering pass of White's moves.
namespace ffm_keys {

constexpr FfmKey Key(uint8_t mode, int8_t verify, int16_t depth, bool limit = false) {
    return FfmKey{mode, verify, false, true, limit, depth};
}
// A member with the moves log on (they all use the register, no queen-move limit).
constexpr FfmKey Logged(uint8_t mode, int8_t verify, int16_t depth) {
    return FfmKey{mode, verify, true, true, false, depth};
}
constexpr FfmKey kEntryVerified = Key(2, 1, -11);
constexpr FfmKey kEntryUnverified = Key(2, 0, -11);
// The analysers' levels (mode 2 with its mode-3 fallback).
constexpr FfmKey kAnalyserMode2 = Key(2, 1, 7);
constexpr FfmKey kAnalyserMode3 = Key(3, 1, 7);
// The stand-alone levels of the special heuristics.
constexpr FfmKey kStandAloneMode0 = Key(0, 0, 0, true);
constexpr FfmKey kStandAloneMode3Fallback = Key(3, 0, 0, true);
constexpr FfmKey kStandAloneDepth3 = Key(3, 0, 3);

} // namespace ffm_keys
