// Steps of the forced-mate mode lists: promotions when White is short of
// pieces, moves against a lone black queen, captures near the black king and
// the choice of the threat step in mode 5.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "chess/board/search_data.h"
#include "search/forced_mate_lists/mode_lists.h"
#include "support/board_builder.h"
#include "support/search_fixture.h"

namespace search_forced_mate_lists_mode_lists_test {

namespace {

std::set<std::string> Texts(const TMove* moves, int n) {
    std::set<std::string> out;
    for (int i = 0; i < n; ++i)
        out.insert(TSearchFixture::MoveText(moves[i]));
    return out;
}

std::vector<std::string> InOrder(const TMove* moves, int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i)
        out.push_back(TSearchFixture::MoveText(moves[i]));
    return out;
}

TEST(ModeLists, PromotionsWhenShortOfPieces) {
    struct Case {
        const char* fen;
        bool promotes;
    };
    const Case cases[] = {
        // One queen with rook, bishop and knight: no promotion step.
        {"8/7P/8/2k5/8/8/8/QRBN2K1 w - - 0 1", false},
        // One queen with rook and knight: it runs.
        {"8/7P/8/2k5/8/8/8/QR1N2K1 w - - 0 1", true},
        // No queen at all.
        {"8/7P/8/2k5/8/8/8/1RBN2K1 w - - 0 1", true},
    };
    for (const Case& c : cases) {
        TSearchFixture fx;
        TChessboard& root = fx.SetRoot(c.fen, 9);
        TMove moves[256];
        const int n = GenerateMovesOfKind(root, 1, moves, 0);
        EXPECT_EQ(Texts(moves, n).count("h7h8q") == 1, c.promotes) << c.fen;
    }
}

TEST(ModeLists, MovesAgainstBlackQueen) {
    TSearchFixture fx;
    TMove moves[256];
    // A black rook beside the queen: nothing.
    TChessboard& withRook = fx.SetRoot("7k/7r/8/3q4/8/8/8/K2R4 w - - 0 1", 9);
    EXPECT_EQ(AddMovesAgainstBlackQueen(withRook, 0, moves), 0);
    // The queen alone: White's moves onto her square, the listed ones not again.
    TChessboard& alone = fx.SetRoot("7k/8/8/3q4/8/8/8/K2R4 w - - 0 1", 9);
    const int n = AddMovesAgainstBlackQueen(alone, 0, moves);
    EXPECT_EQ(Texts(moves, n), (std::set<std::string>{"d1d5"}));
    EXPECT_EQ(AddMovesAgainstBlackQueen(alone, uint8_t(n), moves), n);
}

// The captures of the target come in the order of White's captures onto a
// square: the pawn first, promoting to queen, knight, rook, bishop, then the
// knight; with the white men in their slots or read from the board alike.
TEST(ModeLists, CapturesOntoTheTargetInCaptureOrder) {
    const std::vector<std::string> expected = {"c7d8q", "c7d8n", "c7d8r", "c7d8b", "f7d8"};
    for (const bool slots : {true, false}) {
        TSearchFixture fx;
        TMove moves[256];
        TChessboard& queen = fx.SetRoot("3q4/2P2N2/8/7k/8/8/8/K7 w - - 0 1", 9);
        if (!slots) queen.m_bSlotsComplete = 0;
        EXPECT_EQ(InOrder(moves, AddMovesAgainstBlackQueen(queen, 0, moves)), expected) << slots;
        // A rook next to the black king, unprotected, taken the same way.
        TChessboard& rook = fx.SetRoot("3r2k1/2P2N2/8/8/8/8/8/K7 w - - 0 1", 9);
        if (!slots) rook.m_bSlotsComplete = 0;
        EXPECT_EQ(InOrder(moves, AddCapturesNearBlackKing(rook, 0, moves)), expected) << slots;
    }
}

TEST(ModeLists, CapturesNearBlackKing) {
    TSearchFixture fx;
    TMove moves[256];
    // A black queen three files and three ranks from the king, unprotected.
    TChessboard& queen = fx.SetRoot("7k/8/8/4q3/8/8/K7/4R3 w - - 0 1", 9);
    const int n = AddCapturesNearBlackKing(queen, 0, moves);
    EXPECT_EQ(Texts(moves, n), (std::set<std::string>{"e1e5"}));
    // A knight there is too far.
    TChessboard& knight = fx.SetRoot("7k/8/8/4n3/8/8/K7/4R3 w - - 0 1", 9);
    EXPECT_EQ(AddCapturesNearBlackKing(knight, 0, moves), 0);
    // The queen protected by a pawn: not considered.
    TChessboard& guarded = fx.SetRoot("7k/8/5p2/4q3/8/8/K7/4R3 w - - 0 1", 9);
    EXPECT_EQ(AddCapturesNearBlackKing(guarded, 0, moves), 0);
    // A blocked pawn two squares from the king, unprotected: no officer, no capture.
    TChessboard& pawn = fx.SetRoot("7k/8/5p2/8/8/8/K7/5R2 w - - 0 1", 9);
    pawn.m_aBoard[45] = uint8_t(BP | BLOCKED_PAWN_MARK);
    EXPECT_EQ(AddCapturesNearBlackKing(pawn, 0, moves), 0);
}

TEST(ModeLists, ModeFiveThreatStep) {
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("7k/8/8/8/8/8/8/K5R1 w - - 0 1", 31);
    TChessboard node = root;
    node.m_nPlies = 25;
    EXPECT_FALSE(UsesWideThreatStepInModeFive(node));
    node.m_nPlies = 27;
    EXPECT_TRUE(UsesWideThreatStepInModeFive(node));
    node.m_nRootPlies = 21;
    node.m_nPlies = 21;
    EXPECT_FALSE(UsesWideThreatStepInModeFive(node));
}

TEST(ModeLists, DiscoveredChecks) {
    // The knight on e8 stands between the rook on a8 and the king on h8.
    TSearchFixture fx;
    TChessboard& root = fx.SetRoot("R3N2k/8/8/8/8/8/8/K7 w - - 0 1", 9);
    TMove moves[256];
    const int n = GenerateWhiteDiscoveredChecks(root, 0, moves);
    EXPECT_EQ(Texts(moves, n), (std::set<std::string>{"e8c7", "e8d6", "e8f6", "e8g7"}));
}

} // namespace

}  // namespace search_forced_mate_lists_mode_lists_test
