// The board that the window shows (the current node of the current problem).
#pragma once
#include <atomic>

struct TChessboard;

// interim: the main window does not exist yet; it will keep its current board
// itself and set it here whenever the shown node changes. Until then nothing
// sets it and it stays null.
inline std::atomic<const TChessboard*> g_pWindowCurrentBoard{nullptr};

inline const TChessboard* GetWindowCurrentBoard() { return g_pWindowCurrentBoard.load(std::memory_order_acquire); }
inline void SetWindowCurrentBoard(const TChessboard* board) {
    g_pWindowCurrentBoard.store(board, std::memory_order_release);
}
