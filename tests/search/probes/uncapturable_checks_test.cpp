// White's checks that Black cannot answer by taking the checker: none at all,
// a rook Black takes, the en-passant answer to a pawn's double step (legal or
// exposing the black king), and the count stopping at two.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "search/probes/uncapturable_checks.h"
#include "support/search_fixture.h"

namespace search_probes_uncapturable_checks_test {

namespace {

struct SafeChecks {
    uint8_t count;
    std::set<std::string> moves;
};

SafeChecks Collect(const char* fen) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot(fen, 5);
    TMove moves[3] = {};
    SafeChecks out{CollectSafeWhiteChecks(root, moves), {}};
    for (int i = 0; i < out.count; ++i)
        out.moves.insert(TSearchFixture::MoveText(moves[i]));
    return out;
}

TEST(CollectSafeWhiteChecks, CountsOnlyChecksBlackCannotTake) {
    const struct {
        const char* fen;
        uint8_t count;
        std::set<std::string> moves;
        const char* why;
    } cases[] = {
        {"7k/8/8/8/8/1K6/8/8 w - - 0 1", 0, {}, "no checking move"},
        // Rd8+ is taken by the rook on a8; Rh1+ stands.
        {"r6k/8/8/8/8/1K6/8/3R4 w - - 0 1", 1, {"d1h1"}, "a rook Black can take"},
        // e2-e4+ is taken en passant by the d4 pawn.
        {"8/8/8/3k4/3p4/8/4PN2/7K w - - 0 1", 0, {}, "a legal en-passant capture"},
        // The same capture would open the d-file to the rook on d1.
        {"8/8/8/3k4/3p4/8/4PN2/3R3K w - - 0 1", 1, {"e2e4"}, "an en-passant capture exposing the king"},
    };
    for (const auto& c : cases) {
        const SafeChecks got = Collect(c.fen);
        EXPECT_EQ(got.count, c.count) << c.why;
        EXPECT_EQ(got.moves, c.moves) << c.why;
    }
}

TEST(CollectSafeWhiteChecks, StopsAtTwo) {
    // Ra8+, Rh2+, Rb8+ and Rh1+ are all safe: two are reported, each one of them.
    const SafeChecks got = Collect("7k/8/8/8/8/8/R7/KR6 w - - 0 1");
    EXPECT_EQ(got.count, 2);
    const std::set<std::string> safe = {"a2a8", "a2h2", "b1b8", "b1h1"};
    for (const std::string& move : got.moves)
        EXPECT_EQ(safe.count(move), 1u) << move;
    EXPECT_EQ(got.moves.size(), 2u);
}

} // namespace

}  // namespace search_probes_uncapturable_checks_test
