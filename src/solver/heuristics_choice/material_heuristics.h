// The special heuristics a solve starts with, chosen from the material on
// the board, the places of the two kings and a few short probes: lone king
// against queen or rook, two knights, bishops of opposite colours, black
// passed pawns and the like. Runs on the solving thread before any search of
// the solve; every board change made for a test is undone.
#pragma once
#include <cstdint>

#include "chess/board/board.h"
#include "search/analysers/forced_mate/heuristic_trials.h"

// Bits of the material hints word that ChooseSpecialHeuristics returns.
enum : uint16_t {
    MH_ALWAYS = 0x0002,
    MH_CORNER_OR_ESCAPE = 0x0004,  // a king chase on the edge or with two minors is worth steering
    MH_CORNER = 0x0008,            // the lone black king sits in the corner zone
    MH_OPPOSITE_BISHOPS = 0x0010,  // one black bishop against one white bishop of the other colour
    MH_BLACK_PASSER_PAIR = 0x0040, // free black passed pawns on two adjacent files
    MH_WEAK_WHITE = 0x0100,        // White's material is weak
    MH_BARE_BLACK_KING = 0x0400,   // Black has nothing but the king
    MH_CALLER_FLAG = 0x0800,       // handed back from the caller
};

// Switches special heuristics of the root node on and off (m_nHeuristics and
// the heuristics' parameters in the search data), recomputes the subproblem
// key and applies the problem's own heuristic options last, so that an "OFF"
// option wins over every choice made here. `fewPieces` marks positions of at
// most seven men (and sets bit 0x2 of m_nFlags112); `addCallerFlag` adds
// MH_CALLER_FLAG to the result; `cache` (may be null) keeps a setting from
// being probed twice. Returns the material hints word (MH_*).
uint16_t ChooseSpecialHeuristics(TChessboard* node, bool fewPieces, bool addCallerFlag,
                                 THeuristicTrialCache* cache);
