// The relaxation log: with the option TryRelaxSpecialHeuristicsLog on, every
// relaxation of the special heuristics writes the node's setting before and
// after the step into "TryRelaxSpecialHeuristics.log".
#pragma once
#include <string>

struct TChessboard;

// Folder of the relaxation log ("." unless changed; tests point it elsewhere).
void SetRelaxationLogDirectory(const std::string& directory);

// One line "<time> BEFORE|AFTER  th=<thread> <heuristics>"; `before` chooses
// the word. Nothing when the option is off; a file that cannot be opened
// loses the line.
void LogRelaxSpecialHeuristics(const TChessboard& node, bool before);

// Writes the BEFORE line at once and the AFTER line when the scope ends, an
// exception included, with the node's state at that moment.
class TRelaxationLogScope {
  public:
    explicit TRelaxationLogScope(const TChessboard& node) : m_Node(node) {
        LogRelaxSpecialHeuristics(node, true);
    }
    ~TRelaxationLogScope() { LogRelaxSpecialHeuristics(m_Node, false); }
    TRelaxationLogScope(const TRelaxationLogScope&) = delete;
    TRelaxationLogScope& operator=(const TRelaxationLogScope&) = delete;

  private:
    const TChessboard& m_Node;
};
