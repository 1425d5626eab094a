// Locates the shared test data (the published problems with their keys), which
// lies in tests/data.
#pragma once
#include <string>
#include <vector>

// The path of a file in tests/data; empty when it cannot be found.
std::string SharedTestDataPath(const std::string& name);

struct PublishedProblem {
    std::string id;
    int moves = 0;
    std::string fen;
    std::string keys; // UCI, space separated
    bool shortest = true; // no mate in fewer moves exists (the long table does not say: false)
    double solverSeconds = 0; // the long table: the independent solver's time on one core
};
// The rows of directmates.tsv; empty when the file cannot be read.
std::vector<PublishedProblem> ReadPublishedDirectmates();
// The rows of long-directmates.tsv (#6 to #11, keys mating in at most n); empty when it cannot be read.
std::vector<PublishedProblem> ReadPublishedLongDirectmates();
