// The engine's move in the game mode: a one-ply choice for the side to move
// on the shown board, scored by material after the opponent's best capture
// sequence and, in the first plies of a game, by control of the centre;
// played on the board with the highlight animation.
#pragma once
#include <atomic>
#include <cstdint>

#include "chess/board/square_lists.h"

struct TChessboard;

namespace solve {

// Set while an engine-move thread runs.
extern std::atomic<bool> g_bEngineMoveRunning;

// The effective count of an attacker list: the attackers free to take
// (CountAttackersLeftFree).
uint8_t EffectiveAttackerCount(const uint8_t* list, uint8_t count);
// No piece of the colour (true White) is en prise.
bool ArePiecesSafe(const TChessboard& node, bool white);
// The material the side to move can win by captures (never below 0).
int32_t WhiteCaptureGain(TChessboard& node);
int32_t BlackCaptureGain(TChessboard& node);
// The score of a move, made on `child`, seen from the side that made it.
int32_t EvaluateEngineMove(TChessboard& child, const TMove& move);
// Chooses a move for the side to move on `board` (its relaxation stage becomes
// 2) and appends it to the list (subject to its no-duplicates flag).
void ChooseEngineMove(TChessboard& board, TMoveList& result);

// The thread procedure; its argument is the game problem.
uint32_t MakeEngineMoveThreadProc(void* problem);

} // namespace solve
