// The solve from a played position: the user has played moves on the board
// of the current problem, White is to move, and the thread finds how White
// mates from there and how fast, from the endgame tables when they answer
// every White move, otherwise by the depth ladder. It shows the answer in
// the status line, keeps a searched result in the problem's result register,
// plays the first move found on the board, and in the auto-play mode starts
// the next analysis.
#pragma once
#include <cstdint>
#include <string>

class TChessProblem;
struct TChessboard;

namespace solve {

// What the solve command hands the thread: the problem and the board shown
// when the request was made (its root plies set to its plies left).
struct TPlayedSolveRequest {
    TChessProblem* m_pProblem = nullptr;
    TChessboard* m_pBoard = nullptr;
};

// The thread procedure; it takes over the request (allocated with new). The
// problem was entered in the solving set before the thread started.
uint32_t SolveFromCurrentPositionThreadProc(void* request);

// The stipulated plies made odd: an odd count stays, an even one is lowered by one.
uint16_t StipulatedOddPlies(uint16_t plies);

// Texts.
std::wstring FromRegisterMarkText();
std::wstring PassWithoutHeuristicsOffNote();
std::string NoSolutionFoundText(const std::wstring& longerMates);
std::string ResultOfAnalysisCaption();

} // namespace solve
