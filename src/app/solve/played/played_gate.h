// One gate shared by the solve from a played position and Black's
// best-defence analysis: both work on the shown board of their problem and on
// the problem's registers and search data, so the two kinds never search at
// the same time; several searches of one kind (of different problems) may.
// Taking the gate and counting the runner are one step under one mutex, so
// two threads of different kinds can never both see the other's count at 0
// and pass together.
#pragma once
#include <cstdint>

namespace solve::played {

enum class TPlayedSearchKind : uint8_t { PlayedPosition = 0, BestDefence = 1 };

// Holds the gate for its lifetime; blocks while a search of the other kind
// holds it.
class TPlayedSearchTurn {
  public:
    explicit TPlayedSearchTurn(TPlayedSearchKind kind);
    ~TPlayedSearchTurn();
    TPlayedSearchTurn(const TPlayedSearchTurn&) = delete;
    TPlayedSearchTurn& operator=(const TPlayedSearchTurn&) = delete;

  private:
    TPlayedSearchKind m_eKind;
};

// The number of searches of that kind holding the gate now.
int RunningPlayedSearches(TPlayedSearchKind kind);
// Both numbers read at one moment (two calls above may straddle a hand-over).
struct TPlayedGateCounts {
    int m_nPlayedPosition = 0;
    int m_nBestDefence = 0;
    // The turns each kind has taken since start-up, so that a search too short
    // to be seen holding the gate is still counted.
    int m_nPlayedPositionTurns = 0;
    int m_nBestDefenceTurns = 0;
};
TPlayedGateCounts PlayedGateCounts();

} // namespace solve::played
