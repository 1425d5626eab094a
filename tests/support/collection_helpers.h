// Helpers of the collection-file tests: the settings a load depends on, loads
// from text with the loader's progress lines kept off the test output, and a
// comparison of everything a collection file carries.
#pragma once
#include <string>

#include "problems/problem_collection.h"
#include "support/problem_test_helpers.h"

// English, one thread per problem (cheap problem objects), and the code page
// of legacy files put back afterwards.
class CollectionTestScope {
  public:
    explicit CollectionTestScope(int language = 1);
    ~CollectionTestScope();

  private:
    ThreadSettingsScope m_Threads{1, 1};
    int m_nCodePage;
};

// The example collection of the file-format tests (problems 12, 7 and 20).
extern const char* const kExampleCollection;

// Loads a collection text as the file `path` would be loaded; returns the
// error text, empty when the load succeeded.
std::string LoadCollectionText(const std::string& text, TProblemCollection& collection,
                               const std::string& path = "test.cp");
// Loads a file; returns the error text, empty when the load succeeded.
std::string LoadCollectionFile(const std::string& path, TProblemCollection& collection);

// Adds a failure for every element a collection file carries that differs.
void ExpectSameProblem(const TChessProblem& a, const TChessProblem& b);
void ExpectSameCollection(const TProblemCollection& a, const TProblemCollection& b);

// The moves from the problem's root to its current node.
std::vector<TMove> PlayedMoves(const TChessProblem& problem);
