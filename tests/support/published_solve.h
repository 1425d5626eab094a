// Whole solves of the published directmates (the solve entry, as the console
// runner makes them), with the forced-mate pre-search watched or forced
// through the heuristics request of the pre-analysis.
#pragma once
#include <set>
#include <string>

#include "support/shared_data.h"

struct TPublishedSolve {
    std::set<std::string> keys; // UCI, as in the tables
    bool cutShort =
        false; // the time limit stopped the solve, or a first move was left open: keys may be a subset
    bool forcedMateOn = false;  // the root's setting held the forced-mate pre-search when it was asked
    unsigned long long nodes = 0;
    double seconds = 0;
};

// A forced-mate threat mode for the request to install, or none: the
// program's own choice stands.
constexpr int kOwnForcedMateChoice = -1;

// Solves the problem, all key moves, on `threads` threads with a time limit
// in seconds; with a mode of 0 to 9 the heuristics request turns the
// forced-mate pre-search on in that mode. The result register stays off the disk.
TPublishedSolve SolvePublished(const PublishedProblem& problem, int threads, unsigned limitSeconds,
                               int forcedMateMode = kOwnForcedMateChoice);

// "exact", "subset" (a cut-short solve that found only listed keys, or none)
// or "OUTSIDE: <moves>" (a key that is not listed, or a complete solve that
// missed one: "MISSING: <moves>").
std::string KeyVerdict(const PublishedProblem& problem, const TPublishedSolve& solve);
