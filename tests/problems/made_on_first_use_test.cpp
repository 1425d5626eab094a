// The containers a problem makes on their first write: reads, copies, empty
// assignments and clears make nothing, racing writers share one container,
// and a plain entry loaded and solved keeps none of the rare ones, while an
// entry that names them keeps what it names.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "chess/board/setup.h"
#include "problems/made_on_first_use.h"
#include "problems/problem.h"
#include "solver/solve_entry.h"
#include "support/collection_helpers.h"
#include "support/problem_test_helpers.h"

namespace problems_made_on_first_use_test {

namespace {

using TNames = TMadeOnFirstUse<std::set<std::string>>;

TEST(MadeOnFirstUse, OnlyAWriteMakesTheContainer) {
    TNames names;
    EXPECT_TRUE(names->empty());
    EXPECT_EQ(names->count("a"), 0u);
    names.Clear();
    names = std::set<std::string>{};
    const TNames copy = names;
    EXPECT_EQ(names.IfMade(), nullptr);
    EXPECT_EQ(copy.IfMade(), nullptr);

    names.Make().insert("a");
    ASSERT_NE(names.IfMade(), nullptr);
    const TNames filled = names;
    EXPECT_NE(filled.IfMade(), names.IfMade()); // a copy owns its own container
    EXPECT_EQ(filled, (std::set<std::string>{"a"}));
    names.Clear();
    EXPECT_TRUE(names->empty());
    EXPECT_NE(filled, names);
    names = filled;
    EXPECT_EQ(names, filled);
}

TEST(MadeOnFirstUse, WritersRacingForTheFirstWriteShareOneContainer) {
    for (int round = 0; round < 20; ++round) {
        TNames names;
        std::vector<std::set<std::string>*> seen(8);
        std::vector<std::thread> threads;
        for (size_t i = 0; i < seen.size(); ++i)
            threads.emplace_back([&, i] { seen[i] = &names.Make(); });
        for (std::thread& t : threads)
            t.join();
        for (std::set<std::string>* s : seen)
            EXPECT_EQ(s, names.IfMade());
    }
}

// Every rare container of the problem, by name, as "made" or not.
std::vector<std::string> MadeContainers(const TChessProblem& p) {
    std::vector<std::string> made;
    auto note = [&](const void* held, const char* name) {
        if (held) made.push_back(name);
    };
    note(p.m_mapPreloadPositions.IfMade(), "preload");
    note(p.m_mapSpecialHeuristics.IfMade(), "special heuristics");
    note(p.m_setRequires.IfMade(), "requires");
    note(p.m_setAllSolutionsRequires.IfMade(), "all-solutions requires");
    note(p.m_ReplyPositions.IfMade(), "reply positions");
    note(p.m_SeaSnakeGuardMap.IfMade(), "guard map");
    note(p.m_SeaSnakeOnlyAfter.IfMade(), "only after");
    note(p.m_SeaSnakeSecondMoves.IfMade(), "second moves");
    note(p.m_mapTags.IfMade(), "tags");
    note(p.m_mapSortIndications.IfMade(), "sort indications");
    note(p.m_mapMainVariantSortIndications.IfMade(), "main-variant sort indications");
    return made;
}

TEST(MadeOnFirstUse, APlainEntryLoadedAndSolvedKeepsNoneOfTheRareContainers) {
    CollectionTestScope scope;
    TProblemCollection collection;
    ASSERT_EQ(LoadCollectionText("1 #2 { FEN: 6k1/5ppp/8/8/8/8/5PPP/R5K1 }\n", collection), "");
    TChessProblem& p = *collection.m_mapProblems.at(1);
    EXPECT_EQ(MadeContainers(p), std::vector<std::string>{});

    p.m_ResultRegister.m_bNoFiles = 1;
    SetResultLineSink([](const std::string&) {});
    const TMoveList keys = SolveProblem(&p, nullptr, nullptr, 0, nullptr, nullptr, 0, 0, nullptr, nullptr);
    SetResultLineSink(nullptr);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(keys[0].from, 0);
    EXPECT_EQ(keys[0].to, 56);
    EXPECT_EQ(MadeContainers(p), std::vector<std::string>{});
}

TEST(MadeOnFirstUse, AnEntryKeepsTheContainersItNames) {
    CollectionTestScope scope;
    TProblemCollection collection;
    ASSERT_EQ(LoadCollectionText(kExampleCollection, collection), "");
    const TChessProblem& p12 = *collection.m_mapProblems.at(12);
    EXPECT_EQ(*p12.m_setRequires, std::set<std::string>{"KQk"});
    const std::vector<std::string> made = MadeContainers(p12);
    EXPECT_NE(std::find(made.begin(), made.end(), "requires"), made.end());
    EXPECT_NE(std::find(made.begin(), made.end(), "special heuristics"), made.end());
    EXPECT_EQ(std::find(made.begin(), made.end(), "guard map"), made.end());
}

} // namespace

} // namespace problems_made_on_first_use_test
