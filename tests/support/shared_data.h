// Locates the shared test data (the published problems with their keys), which
// lies in shared/testdata beside the source tree.
#pragma once
#include <string>
#include <vector>

// The path of a file in shared/testdata; empty when it cannot be found.
std::string SharedTestDataPath(const std::string& name);

struct PublishedProblem {
    std::string id;
    int moves = 0;
    std::string fen;
    std::string keys; // UCI, space separated
    bool shortest = false; // no mate in fewer moves exists
};
// The rows of directmates.tsv; empty when the file cannot be read.
std::vector<PublishedProblem> ReadPublishedDirectmates();
