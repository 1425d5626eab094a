// The whole endgame path of the White-move ordering run over varied endings,
// with the ply counts and heuristics that switch its rule groups on: every
// call must hand back the moves it was given, in some order, with sane bytes.
// Under the sanitizers this walks every rule group on real positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "chess/board/heuristic_bits.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "search/ordering/sort_white_moves.h"
#include "search/ordering/white_move_setup.h"
#include "support/search_fixture.h"

namespace search_ordering_endgame_endgame_pass_sweep_test {

namespace {

std::tuple<int, int, int> Key(const TMove& m) {
    return {m.from, m.to, m.promo & 0x7F};
}

// Sorts the legal White moves of the root; false when the root does not take
// the endgame path.
bool SortOnceOnEndgamePath(const std::string& fen, uint16_t plies, uint32_t heuristics) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot(fen, plies, 1, heuristics);
    WhiteMoveSortFacts probe;
    TChessboard copy = root;
    if (SetUpWhiteMoveSort(copy, probe, false, nullptr) != TWhiteMoveScorer::Endgame) return false;
    TMove legal[256];
    const int n = FilterLegalWhiteMoves(root, legal, uint8_t(GenerateMovesOfSideToMove(root, legal)));
    std::vector<TMove> moves(legal, legal + n);
    int answers = 0;
    uint8_t hints = 0;
    const int kept = SortWhiteMoves(&root, n, moves.data(), answers, hints);
    EXPECT_GE(kept, 0) << fen;
    EXPECT_LE(kept, n) << fen;
    std::vector<std::tuple<int, int, int>> before, after;
    for (int i = 0; i < n; ++i) {
        before.push_back(Key(legal[i]));
        after.push_back(Key(moves[size_t(i)]));
    }
    std::sort(before.begin(), before.end());
    std::sort(after.begin(), after.end());
    EXPECT_EQ(before, after) << fen << " plies " << plies;
    return true;
}

const uint32_t kHeuristicSets[] = {
    0,
    SH_AREKINGSNEAR | SH_ONECOLORPLAYPOSSIBLE,
    SH_CAPTUREKNIGHT | SH_KEEPKINGONTHEEDGE,
    SH_SWEEPINGWHITEROOK | SH_KEEPKINGWITHINEXTEDGE | SH_SKIPWORSTWHITEMOVES,
};

// Endings chosen to reach the groups: lone queen against pawns and a minor
// piece, rook against split pawns, two knights, pawn races, king walks, a
// knight to hunt, a white king in check from a rook.
const char* const kEndings[] = {
    "8/8/8/4k3/8/8/1p6/K1Q5 w - - 0 1",
    "8/p7/8/8/5k2/8/1pb5/K3Q3 w - - 0 1",
    "8/8/8/8/3k4/8/p5p1/4K2R w - - 0 1",
    "8/8/3k4/8/8/p7/8/2R1K3 w - - 0 1",
    "7k/8/5K2/8/8/3N4/4N3/8 w - - 0 1",
    "8/8/8/5k2/8/2p5/1P6/2K5 w - - 0 1",
    "8/5p2/8/2k5/8/8/1P3PK1/8 w - - 0 1",
    "8/P7/8/8/8/2k5/p7/5K2 w - - 0 1",
    "7k/8/5K2/2n5/8/8/8/R7 w - - 0 1",
    "8/8/8/2k5/8/8/4r3/R3K3 w - - 0 1",
    "k7/8/1K6/8/8/8/6p1/1R6 w - - 0 1",
    "8/6pp/8/4k3/8/8/5PPP/6K1 w - - 0 1",
    "2k5/8/1K6/8/8/8/8/2B1B3 w - - 0 1",
    "8/8/8/8/8/5k2/4p3/2K1R3 w - - 0 1",
    "4k3/R7/8/8/8/8/8/1R2K3 w - - 0 1",
    "8/1p6/8/k7/8/1K6/8/1Q6 w - - 0 1",
};

TEST(EndgamePathSweep, EveryGroupHandsBackTheMovesItWasGiven) {
    int onPath = 0;
    for (const char* fen : kEndings)
        for (uint16_t plies : {9, 17, 23})
            for (uint32_t heuristics : kHeuristicSets)
                onPath += SortOnceOnEndgamePath(fen, plies, heuristics) ? 1 : 0;
    EXPECT_GE(onPath, 20); // most of these endings take the endgame path
}

// The endings among the published problems, at their own ply counts.
TEST(EndgamePathSweep, PublishedEndings) {
    std::ifstream in(BRENVOLT_TESTDATA_DIR "/directmates.tsv");
    ASSERT_TRUE(in) << "directmates.tsv";
    std::string line;
    int onPath = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::string id, n, fen;
        if (!std::getline(fields, id, '\t') || !std::getline(fields, n, '\t') || !std::getline(fields, fen, '\t'))
            continue;
        if (id == "id") continue;
        const int moves = std::atoi(n.c_str());
        if (moves < 1) continue;
        onPath += SortOnceOnEndgamePath(fen, uint16_t(2 * moves - 1), 0) ? 1 : 0;
        onPath += SortOnceOnEndgamePath(fen, 17, 0) ? 1 : 0;
    }
    EXPECT_GE(onPath, 5); // the pawn and piece endings of the collection
}

} // namespace

}  // namespace search_ordering_endgame_endgame_pass_sweep_test
