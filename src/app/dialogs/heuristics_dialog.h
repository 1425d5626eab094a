// The heuristics dialog: the special heuristics of a solve's root node and
// their parameters, filled from the node, read back with every check, and the
// summary of the passes that the relaxation would run. The request of a
// running solve opens it through the problem's pre-analysis callback.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>

#include "app/dialogs/dialog_model.h"
#include "chess/notation/move.h"

struct TChessboard;
struct TChessProblem;

namespace dialogs {

// The node and the root moves of the request that opened the dialog.
struct THeuristicsRequest {
    TChessboard* m_pNode = nullptr;
    uint8_t m_nMoveCount = 0;
    TMove* m_pMoves = nullptr;
};

TDialogModel MakeHeuristicsDialog(const THeuristicsRequest& request);
// The controls of the dialog (their places).
void LayOutHeuristicsDialogFor(TDialogModel& model);
// Fills every control from the node.
void InitHeuristicsDialog(TDialogModel& model, const THeuristicsRequest& request);
// Reads, checks and stores every control; at the first invalid field its
// message is shown and false returned (what earlier steps stored stays).
bool ReadHeuristicsDialog(TChessboard& node, TDialogModel& model);
// A square field: 0-63, 255 for an empty field where allowed, 254 for an invalid one (message shown).
uint8_t ReadSquareField(const TDialogModel& model, int id, const std::string& fieldName, bool emptyAllowed);
// The text of the mode label.
std::string GetSolvingModeText(const TChessboard& node);
// The Show summary of the passes (the text of its box).
std::string HeuristicsPassSummary(TChessboard& node, const THeuristicsRequest& request);

// The request of a running solve (the problem's pre-analysis callback): the
// dialog once per solve, later requests answered from the confirmed choice.
// 1 confirmed, else the dialog's result (2 Cancel).
int AskForHeuristicsDuringSolving(TChessboard* node, int count, TMove* moves);
// The solving threads call it at the start of every solve: the confirmed
// choice of the last solve no longer holds and no waiting time is counted.
void ResetSolveHeuristicsSnapshot();
// Milliseconds spent in heuristics dialogs during this solve.
extern std::atomic<uint64_t> g_qwExcludedWaitingMs;
// Installs the request as the problem's callback.
void InstallHeuristicsRequest(TChessProblem& problem);
// The commands "select heuristics and solve" (677, 679): the next solve asks once.
void RequestHeuristicsForNextSolve();

} // namespace dialogs
