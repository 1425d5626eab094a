// One gate shared by the solve from a played position and Black's
// best-defence analysis: both work on the same problem's registers and search
// data, so at most one of them searches at a time. Taking the gate and
// counting the runner are one step under one mutex, so two threads can never
// both see the other's count at 0 and pass together.
#pragma once
#include <cstdint>

namespace solve::played {

enum class TPlayedSearchKind : uint8_t { PlayedPosition = 0, BestDefence = 1 };

// Holds the gate for its lifetime; blocks until no other played-position or
// best-defence search runs.
class TPlayedSearchTurn {
public:
    explicit TPlayedSearchTurn(TPlayedSearchKind kind);
    ~TPlayedSearchTurn();
    TPlayedSearchTurn(const TPlayedSearchTurn&) = delete;
    TPlayedSearchTurn& operator=(const TPlayedSearchTurn&) = delete;

private:
    TPlayedSearchKind m_eKind;
};

// The number of searches of that kind holding the gate now (0 or 1).
int RunningPlayedSearches(TPlayedSearchKind kind);

}  // namespace solve::played
