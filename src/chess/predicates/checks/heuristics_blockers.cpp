#include "chess/predicates/checks/heuristics_blockers.h"

#include "chess/board/attacks.h"
#include "chess/predicates/checks/blocker_walk.h"

using namespace blocker_walk;

namespace {

constexpr auto kAnyBlocker = [](int) { return true; };

} // namespace

uint8_t ListBlackBlockersOfSquare(const TChessboard& b, int file, int rank, TSquarePair* list) {
    return WalkBlackBlockers(b, file, rank, reinterpret_cast<uint8_t*>(list), kAnyBlocker);
}
