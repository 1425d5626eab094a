// The entry of the solving driver into the forced-mate search: the root of
// the thread's threat mode and verification set, with the moves log off or on.
#pragma once
#include <cstdint>

struct TChessboard;
struct TSearchData;

using FindForcedMateRootFn = int8_t (*)(TChessboard* node, uint16_t n);

// The verification set of the roots: 1 when the search data verifies the
// heuristics (m_nVerifyHeuristics 1) or runs the preliminary or custom
// forced-mate pass, 0 when it does not verify, -1 for any other value.
int8_t ForcedMateRootSet(const TSearchData& data);
// The root of a threat mode (0-9), set and log setting; null for a mode above 9.
FindForcedMateRootFn ForcedMateRootFor(uint8_t mode, int8_t set, bool log);

// The forced-mate attempt on the first move m_dwFirstMoveToAnalyse of the
// node's search data: the chosen root's answer (1 proven, else 0); 0 without
// touching anything when the threat mode is above 9.
int8_t RunFindForcedMate(TChessboard* node);
// The same with the roots that write the moves log.
int8_t RunFindForcedMateLogged(TChessboard* node);
