// The single-thread root driver of a solve: it prepares the root, generates
// White's first moves, settles what the pre-analysis already knows, may ask
// its caller for more threads, and then runs passes over the first moves (a
// quick pass of register and short-mate tests, a pass under the special
// heuristics, repeated after each accepted relaxation, and a pass with the
// heuristics relaxed or off). A first move after which White mates within the
// plies is a key move. One template serves both forms: StartSolving with the
// moves log off, FindMateFirstPly with it on.
#pragma once
#include <cstdint>

#include "chess/board/square_lists.h"

struct TChessboard;

// Results of the root drivers beside 1 (a key move) and 0 (none, also after a
// stop); -k (k from 2 to 127) asks the caller to solve with k threads.
constexpr int8_t ROOT_REQUIRED_HEURISTICS_MISSING = 127;
constexpr int8_t ROOT_PREPARED_ONLY = -1;

// node: the root (its problem and search data set); plies: the plies to
// search (written into m_nPlies); keys: receives the key moves (may be null);
// stopBeforePlainPass: a pass without heuristics runs only while the word has
// SH_KEEPKINGONTHEEDGE or SH_ASSERTBLACKKINGSURROUNDED (for a caller that
// solves the node for another number of plies); allowThreadRequest: the
// driver may answer -k; topLevel: the register is cleared and preloaded, and
// the passes begin at startStage when ClearRegisterOnStartSolving is on;
// preAnalysisOnly: return -1 after the root preparation; reportEnd: the
// key-move callback is called once more at the end; startStage: 1, or 2 to
// make every heuristic pass a pass without heuristics.
template <bool LogMoves>
int8_t SolveFromRoot(TChessboard* node, uint16_t plies, TMoveList* keys, uint16_t stopBeforePlainPass,
                     bool allowThreadRequest, bool topLevel, bool preAnalysisOnly, bool reportEnd, uint8_t startStage);

inline int8_t StartSolving(TChessboard* node, uint16_t plies, TMoveList* keys, uint16_t otherPlies, bool askThreads,
                           bool clearRegister, bool prepareOnly, bool finalCallback, uint8_t startPass) {
    return SolveFromRoot<false>(node, plies, keys, otherPlies, askThreads, clearRegister, prepareOnly, finalCallback,
                                startPass);
}
inline int8_t FindMateFirstPly(TChessboard* node, uint16_t plies, TMoveList* keys, uint16_t stopBeforePlainPass,
                               bool allowThreadRequest, bool topLevel, bool preAnalysisOnly, bool reportEnd,
                               uint8_t startStage) {
    return SolveFromRoot<true>(node, plies, keys, stopBeforePlainPass, allowThreadRequest, topLevel, preAnalysisOnly,
                               reportEnd, startStage);
}

extern template int8_t SolveFromRoot<false>(TChessboard*, uint16_t, TMoveList*, uint16_t, bool, bool, bool, bool,
                                            uint8_t);
extern template int8_t SolveFromRoot<true>(TChessboard*, uint16_t, TMoveList*, uint16_t, bool, bool, bool, bool,
                                           uint8_t);
