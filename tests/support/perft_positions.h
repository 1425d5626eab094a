// The published perft positions with their node counts per depth.
#pragma once
#include <cstdint>
#include <vector>

struct PerftPosition {
    const char* name;
    const char* fen;
    std::vector<uint64_t> counts; // depth 1, 2, ...
};

const std::vector<PerftPosition>& PublishedPerftPositions();
