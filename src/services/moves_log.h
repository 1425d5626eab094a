// The moves log: with the option LogMoves on, the log-on search levels write
// every line they analyse into a text file per thread ordinal, indented by
// depth, with move numbers, position identifiers and results. Also the small
// move tree the move ordering appends to a file of its own.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "chess/notation/move.h"

struct TChessboard;
struct TSearchData;

// Folder of the moves-log files ("." unless changed).
void SetMovesLogDirectory(const std::string& directory);
// The moves-log file of a problem and thread ordinal: "<folder>/MovesLogger_problem<id>_thread<no>.log".
std::string MovesLogFileName(int problemId, int threadNo);

// Makes m_pMovesLog the file of the search data's own thread ordinal,
// opening it for appending when it is missing or belongs to another ordinal.
void MovesLogger(TSearchData& data);
// With logNodeMove, the move that led to the node with the position
// identifier; otherwise `move`, one level deeper, without identifier.
void LogMoveLine(const TChessboard& node, const TMove& move, bool logNodeMove);
// A free text line at the node's depth (only into a file already open).
void LogText(const TChessboard& node, const char* text);
// The result line of the move that led to the node (only into a file already open).
void LogMoveResult(const TChessboard& node, int result);

// A small proof tree of the move ordering.
struct TMoveTreeNode {
    TMove m_Move;
    std::vector<TMoveTreeNode*> m_vChildren; // owned

    TMoveTreeNode(uint8_t from, uint8_t to) : m_Move{from, to, 0, 0} {}
    ~TMoveTreeNode() { ClearChildren(); }
    TMoveTreeNode(const TMoveTreeNode&) = delete;
    TMoveTreeNode& operator=(const TMoveTreeNode&) = delete;

    // A child marking a line that continued from the temporary register.
    TMoveTreeNode* AddTemporaryRegisterMarker();
    TMoveTreeNode* AddChild(uint8_t from, uint8_t to);
    void ClearChildren();
    bool IsMarker() const { return m_Move.from == 9 && m_Move.to == 9; }
    bool IsRoot() const { return m_Move.from == 0 && m_Move.to == 0; }
};

// Appends the tree to the text file `path` after a line of dashes; nothing
// when the root has no child or the file cannot be opened.
void WriteMoveTree(const TMoveTreeNode& root, const std::string& path);
// The move ordering's tree file of a problem: "<folder>/P<id>.log", in the
// folder of the moves-log files.
std::string MoveTreeFileName(int problemId);
