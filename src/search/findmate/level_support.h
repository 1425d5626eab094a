// What the FindMate attacker and defender levels share: the scope guards of
// the per-thread counters and of the heuristics word, the one-colour marker
// of register access, the tests of the problem's control value, and small
// node facts.
#pragma once
#include <atomic>
#include <cstdint>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "chess/board/square_tests.h"
#include "chess/movegen/mate_in_one.h"
#include "chess/predicates/heuristic_tests/subproblem_key.h"
#include "chess/predicates/mates/short_search_register.h"
#include "problems/problem.h"
#include "problems/solving_control.h"

namespace findmate {

// Search result codes.
enum : int8_t {
    RESULT_MATE = 1,
    RESULT_NO_MATE = 0,
    RESULT_DOUBTFUL = -1,
    RESULT_ABANDONED = -2,
    RESULT_REPETITION = -3,
};

// m_nFlags112 bits read by the levels.
enum : uint16_t {
    F112_SPLIT_FROM_11_PLIES = 0x20,
};
// m_nFlags114 bit set under SH_DONTLOSEANYFIGURES after Black took a white officer.
constexpr uint16_t F114_FIGURE_LOST = 0x2000;

inline void RecomputeSubproblemKey(TChessboard& node) {
    node.m_nSubproblemKey = GetSubproblemKey(node);
}

// A one-ply node of the common kind: no register can answer it (the global
// register is not on for it, and without additional moves the temporary
// register is not asked below two plies), so the attacker level would only
// count it and ask the mate-in-one test. Most nodes of the search are such
// nodes: the levels answer them in line, without the frame of a level.
// Variant 2 and the mating-move entry keep their own entry steps.
template <int Variant, bool ReturnMatingMove>
[[gnu::always_inline]] inline bool IsPlainOnePlyNode(const TChessboard& b) {
    if constexpr (Variant == 2 || ReturnMatingMove) return false;
    if (b.m_nPlies != 1 || (b.m_nFlags112 & F112_GLOBAL_REGISTER)) return false;
    const TSearchData& sd = *b.m_pSearchData;
    return !(sd.m_nQuickerMateNesting > 0 && sd.m_shAdditionalMoves > 0);
}
// The attacker level's answer for such a node: counted, then mate in one or not.
[[gnu::always_inline]] inline int8_t AnswerPlainOnePlyNode(TChessboard& b) {
    b.m_pProblem->m_nNodes.fetch_add(1, std::memory_order_relaxed);
    return IsMateInOne(b) ? RESULT_MATE : RESULT_NO_MATE;
}

// One-colour play mode 1 or 2 (the separated-bishop mode 3 does not count here).
inline uint8_t OneColourMode(const TChessboard& node) {
    uint8_t mode = node.m_nColorPlay & 3;
    return mode == 1 || mode == 2 ? mode : 0;
}

// Raises a per-thread nesting counter for a scope; an exception cannot leave it raised.
class TNestingGuard {
  public:
    explicit TNestingGuard(uint8_t& counter) : m_nCounter(counter) { ++m_nCounter; }
    ~TNestingGuard() { --m_nCounter; }
    TNestingGuard(const TNestingGuard&) = delete;
    TNestingGuard& operator=(const TNestingGuard&) = delete;

  private:
    uint8_t& m_nCounter;
};

// Restores a node's special-heuristics word and sub-problem key, and the strict
// form of SH_KEEPKINGONTHEEDGE, when the scope ends.
class THeuristicsRestore {
  public:
    explicit THeuristicsRestore(TChessboard& node)
        : m_Node(node), m_nHeuristics(node.m_nHeuristics), m_nKey(node.m_nSubproblemKey),
          m_bEdgeStrict(node.m_pSearchData->m_bEdgeStrict) {}
    ~THeuristicsRestore() { Restore(); }
    void Restore() {
        m_Node.m_nHeuristics = m_nHeuristics;
        m_Node.m_nSubproblemKey = m_nKey;
        m_Node.m_pSearchData->m_bEdgeStrict = m_bEdgeStrict;
    }
    THeuristicsRestore(const THeuristicsRestore&) = delete;
    THeuristicsRestore& operator=(const THeuristicsRestore&) = delete;

  private:
    TChessboard& m_Node;
    uint32_t m_nHeuristics, m_nKey;
    uint8_t m_bEdgeStrict;
};

// ---------------------------------------------------------------- control
inline bool Abandoned(const TSearchData& data) {
    return data.m_nSuspendState.load(std::memory_order_relaxed) >= 2;
}

// The control value and its target as one reading under the control lock.
struct TControlReading {
    uint8_t value;
    int16_t target;
};
inline TControlReading ReadControl(TChessProblem* problem) {
    TControlLockGuard lock(problem);
    return {problem->m_nControl.load(std::memory_order_relaxed),
            problem->m_shControlThreadNo.load(std::memory_order_relaxed)};
}
inline bool AimsAt(int16_t target, int16_t threadNo) {
    return target == -1 || target == threadNo;
}

// A stop (3) aimed at all threads or at this one: read without the lock, confirmed under it.
inline bool StopApplies(const TChessboard& node) {
    TChessProblem* p = node.m_pProblem;
    if (p->m_nControl.load(std::memory_order_relaxed) != 3) return false;
    TControlReading c = ReadControl(p);
    return c.value >= 3 && AimsAt(c.target, node.m_pSearchData->m_shThreadNo);
}
// A stop aimed at this thread or its abandon, for the long loops that run
// outside the levels' own control points (the move ordering's material
// searches): they give up with "nothing found", and the level that asked
// hears the stop in front of its next move. Two relaxed reads; a free-standing
// board has no problem to stop it.
inline bool SearchEnding(const TChessboard& node) {
    const TSearchData* sd = node.m_pSearchData;
    if (!sd) return false;
    return Abandoned(*sd) || (node.m_pProblem && StopApplies(node));
}
// A hand-over (2) aimed at all threads or at this one.
inline bool HandOverApplies(const TChessboard& node) {
    TChessProblem* p = node.m_pProblem;
    if (p->m_nControl.load(std::memory_order_relaxed) != 2) return false;
    TControlReading c = ReadControl(p);
    return c.value == 2 && AimsAt(c.target, node.m_pSearchData->m_shThreadNo);
}

// Outcome of the control handling in front of each move.
enum class TControlOutcome : uint8_t { Go, ReturnNoMate, ReturnMate };

// The control handling of a level in front of move i of its list (count
// moves), for the FindMate family: returns at a stop; a hand-over is handled
// by HandleConfirmedHandOver; sleeps through a pause 100 ms at a time and
// returns when the scheduler abandons the move meanwhile.
TControlOutcome HandleControlRequest(TChessboard& node, TMove* moves, uint8_t count, int& i, bool defender);
// A hand-over aimed at this thread, as one reading under the control lock
// found it: below the hand-over ply the level returns (the attacker answers
// mate exactly one ply below it, the defender never); at or above it the
// abandoned move i - 1 is postponed as the hand-over mode says (i steps back)
// and the saved control value is put back.
TControlOutcome HandleConfirmedHandOver(TChessboard& node, TMove* moves, uint8_t count, int& i, bool defender);
// The sleep of a level waiting on the control value or on its suspension:
// `ms` at most, sooner when the thread's suspend byte changes.
void WaitOnControl(TChessboard& node, uint32_t ms);
// Test hook: when set, called in place of that sleep, with its length.
extern void (*g_pfnControlWait)(TChessboard& node, uint32_t ms);
inline TControlOutcome HandleControl(TChessboard& node, TMove* moves, uint8_t count, int& i, bool defender) {
    if (node.m_pProblem->m_nControl.load(std::memory_order_relaxed) == 0) return TControlOutcome::Go;
    return HandleControlRequest(node, moves, count, i, defender);
}

} // namespace findmate
