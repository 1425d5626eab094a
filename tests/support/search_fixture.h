// A problem set up for the FindMate levels: one thread, no multithreading
// level and no scheduler, the root position from a FEN with White to move.
#pragma once
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "chess/board/board.h"
#include "chess/board/search_data.h"
#include "problems/problem.h"
#include "search/findmate/findmate_levels.h"

class TSearchFixture {
  public:
    TSearchFixture();
    TSearchFixture(const TSearchFixture&) = delete;
    TSearchFixture& operator=(const TSearchFixture&) = delete;

    // The root position, `plies` left, the pass and the heuristics word given;
    // by default the pass a plain solve runs its searches in (stage 1, where
    // the position test is called). Throws when the FEN is refused.
    TChessboard& SetRoot(const std::string& fen, uint16_t plies, uint8_t relaxStage = 1,
                         uint32_t heuristics = 0);
    // Plays a move given in UCI ("e2e4", "e7e8q") from `node` on its next stack
    // record with the move-makers; throws when it is refused.
    TChessboard& Play(TChessboard& node, const std::string& uci);
    // The temporary register's answer for the node at `plies` under its own
    // heuristics word and key (REG_MATE, REG_NO_MATE, REG_DOUBTFUL, REG_UNKNOWN...).
    uint8_t RegisterAnswer(const TChessboard& node, uint16_t plies);
    // The UCI text of a move.
    static std::string MoveText(const TMove& move);
    // The root's legal first moves after which the defender level proves every
    // Black defence mated within the plies left (checkmate with one ply).
    std::set<std::string> ProvenKeys();
    // Visits every position after one White move from `node` and one Black
    // reply (legal moves only), built on the next stack records; the number of
    // White moves generated comes back.
    int ForEachReplyPosition(TChessboard& node, const std::function<void(TChessboard&)>& visit);

    TChessProblem problem;
    TChessboard* root;
    TSearchData* data;
};

// The move of a UCI text ("e2e4", "e7e8q"), promotion kind in byte 2.
TMove MoveFromUci(const std::string& uci);
// The moves of a space-separated UCI list.
std::set<std::string> SplitUciList(const std::string& text);

// The levels of the solving search with the moves log off, as ints.
inline int Attack(TChessboard* node, bool probeRegister = true) {
    return FindMateLevel<0, false>(node, probeRegister);
}
inline int Defend(TChessboard* node) {
    return FindDefenceLevel<0, false>(node);
}
