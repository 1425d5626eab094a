// Repetitions within a line: the level's once-per-node test that rules out an
// earlier occurrence for every child against the walk each child would make.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "chess/movegen/make_move.h"
#include "chess/movegen/movegen_black.h"
#include "chess/movegen/movegen_white.h"
#include "search/findmate/repetition.h"
#include "support/search_fixture.h"

namespace search_findmate_repetition_test {

namespace {

// A small fixed generator, so that a failure names a line that can be replayed.
struct TLineRandom {
    uint32_t state;
    uint32_t Next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
};

// Every legal child of the node (White or Black to move), made on the next stack record one at a time.
template <class Visit> void ForEachChild(TChessboard& node, Visit visit) {
    TMove moves[256];
    const int n = node.WhiteToMove() ? GenerateAllWhiteMoves(node, moves) : GenerateAllBlackMoves(node, moves);
    for (int i = 0; i < n; ++i) {
        TChessboard& child = ChildOnNextRecord(node);
        TMove move = moves[i];
        const bool made = node.WhiteToMove() ? MakeWhiteMove(child, move) != 0 : MakeBlackMove(child, move, 0) > 0;
        if (made) visit(child);
    }
}

// One ply along a random line: a legal move of the side to move, mostly a
// reversible one (an irreversible move is taken one time in `breakOneIn`), made
// on the next record and appended to `line`; null when none was found.
TChessboard* StepAlongLine(TChessboard& node, TLineRandom& random, std::string& line, uint32_t breakOneIn) {
    TMove moves[256];
    const int n = node.WhiteToMove() ? GenerateAllWhiteMoves(node, moves) : GenerateAllBlackMoves(node, moves);
    if (n == 0) return nullptr;
    for (int attempt = 0; attempt < 8; ++attempt) {
        TMove move = moves[random.Next() % n];
        TChessboard& child = ChildOnNextRecord(node);
        const bool made = node.WhiteToMove() ? MakeWhiteMove(child, move) != 0 : MakeBlackMove(child, move, 0) > 0;
        if (made && (IsReversible(child) || random.Next() % breakOneIn == 0)) {
            line += " " + TSearchFixture::MoveText(move);
            return &child;
        }
    }
    return nullptr;
}

// Plays the space-separated UCI moves of `line` from `node`; the last node.
TChessboard* PlayLine(TSearchFixture& f, TChessboard* node, const std::string& line) {
    for (size_t at = 0; at < line.size();) {
        const size_t end = std::min(line.find(' ', at), line.size());
        node = &f.Play(*node, line.substr(at, end - at));
        at = end + 1;
    }
    return node;
}

} // namespace

TEST(EarlierOccurrence, NodeTestRulesOutExactlyTheChildrenThatCannotRepeat) {
    // Men that shuttle (kings, knights, rooks) with a few pawns and men to take,
    // so that lines both repeat and break their reversible runs.
    const char* positions[] = {
        "4k3/8/2n5/8/8/2N5/8/R3K3 w - - 0 1",
        "r3k3/p7/8/3n4/8/4N3/P7/4K2R w - - 0 1",
        "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
        "1n2k3/8/8/3p4/3P4/8/8/1N2K3 w - - 0 1",
    };
    int ruledOut = 0, repeated = 0;
    for (const char* fen : positions) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            TSearchFixture f;
            TChessboard* node = &f.SetRoot(fen, 41);
            TLineRandom random{seed};
            std::string line;
            for (int ply = 0; ply < 30; ++ply) {
                const bool may = MayChildRepeatEarlierPosition(*node);
                int children = 0;
                ForEachChild(*node, [&](TChessboard& child) {
                    ++children;
                    const TChessboard* earlier = FindEarlierOccurrence(child);
                    if (earlier) ++repeated;
                    if (!may) {
                        ++ruledOut;
                        EXPECT_EQ(earlier, nullptr) << fen << " after" << line;
                        // The defence ordering asks the node once for its replies' nearest walk too.
                        EXPECT_EQ(FindNearestEarlierPosition(child), nullptr) << fen << " after" << line;
                    }
                });
                if (children == 0) break;
                // Walk on: mostly the men's quiet moves, so that runs of reversible moves grow.
                TChessboard* next = StepAlongLine(*node, random, line, 4);
                if (!next) break;
                node = next;
            }
        }
    }
    // The lines both ruled children out and repeated positions.
    EXPECT_GT(ruledOut, 100);
    EXPECT_GT(repeated, 10);
}

TEST(EarlierOccurrence, ListedPositionsAnswerAsEachChildsWalk) {
    // Lines of quiet shuttles long enough to run past the list's room, broken
    // now and then by a pawn move or a capture.
    const char* positions[] = {
        "4k3/8/2n5/8/8/2N5/8/R3K3 w - - 0 1",
        "r3k3/p7/8/3n4/8/4N3/P7/4K2R w - - 0 1",
        "1n2k3/8/8/3p4/3P4/8/8/1N2K3 w - - 0 1",
        "7k/8/8/8/8/8/8/K7 w - - 0 1",
    };
    int compared = 0, found = 0, beyondRoom = 0, countedFurther = 0;
    for (const char* fen : positions) {
        for (uint32_t seed = 1; seed <= 6; ++seed) {
            TSearchFixture f;
            TChessboard* node = &f.SetRoot(fen, 120);
            // The first plies of the line lie above the problem's bound: they do not count.
            f.problem.m_nPliesCopy = 104;
            TLineRandom random{seed * 7919u};
            std::string line;
            for (int ply = 0; ply < 100; ++ply) {
                TEarlierPositions listed;
                listed.Collect(*node);
                ASSERT_TRUE(listed.Collected());
                ForEachChild(*node, [&](TChessboard& child) {
                    ++compared;
                    const TChessboard* walked = FindNearestEarlierPosition(child);
                    if (walked) ++found;
                    if (walked && node->m_nPlies + 2 * TEarlierPositions::kRoom + 3 < walked->m_nPlies) ++beyondRoom;
                    EXPECT_EQ(listed.Nearest(child), walked) << fen << " after" << line;
                    const TChessboard* counted = FindEarlierOccurrence(child);
                    if (counted != walked) ++countedFurther;
                    EXPECT_EQ(listed.Occurrence(child), counted) << fen << " after" << line;
                });
                TChessboard* next = StepAlongLine(*node, random, line, 16);
                if (!next) break;
                node = next;
            }
        }
    }
    EXPECT_GT(compared, 5000);
    EXPECT_GT(found, 100);
    // Some repetitions lie above the listed room: the walk on from its last entry answers them.
    EXPECT_GT(beyondRoom, 10);
    // Some nearest equal positions lie above the problem's plies, so the counted one is another.
    EXPECT_GT(countedFurther, 10);
}

TEST(EarlierOccurrence, NodeTestNeedsTheThreeMovesAboveTheChild) {
    // A knight shuttle: after four plies the children can repeat the root; a pawn
    // move anywhere in the three moves above a child rules it out.
    struct Case {
        const char* line;
        bool may;
    } cases[] = {
        {"b1c3 b8c6 c3b1", true},       // the knight's return repeats the root
        {"b1c3 b8c6", false},           // only two moves above the children
        {"a2a3 b8c6 b1c3", false},      // the pawn move is the third move up
        {"b1c3 a7a6 c3b1", false},      // the pawn move is the second move up
        {"b1c3 b8c6 a2a3", false},      // the node's own move is a pawn move
        {"a2a3 a7a6 b1c3 b8c6 c3b1", true}, // the pawn moves lie four and five moves up
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot("1n2k3/p7/8/8/8/8/P7/1N2K3 w - - 0 1", 41);
        // The solve started above the line (its own start never counts).
        f.problem.m_nPliesCopy = 43;
        TChessboard* node = PlayLine(f, &root, c.line);
        EXPECT_EQ(MayChildRepeatEarlierPosition(*node), c.may) << c.line;
        bool anyRepeat = false;
        ForEachChild(*node, [&](TChessboard& child) { anyRepeat = anyRepeat || FindEarlierOccurrence(child); });
        // Each line that may repeat has a child that does (the knight's return).
        EXPECT_EQ(anyRepeat, c.may) << c.line;
    }
}

TEST(EarlierOccurrence, CastlingRightsLostOnTheWayMakeAnotherPosition) {
    // Four plies of king or knight moves bring the board of the start back. A
    // castling right lost on the way makes it another position where that
    // side's rights are compared: Black's always, White's only on asking.
    struct Case {
        const char* fen;
        const char* line;
        bool blackCompared, bothCompared;
    } cases[] = {
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1f1 e8d8 f1e1 d8e8", true, false},      // White lost O-O
        {"4k2r/8/8/8/8/8/8/4K3 w k - 0 1", "e1f1 e8d8 f1e1 d8e8", false, false},     // Black lost O-O
        {"4k3/8/8/8/8/8/8/4K1R1 w - - 0 1", "e1f1 e8d8 f1e1 d8e8", true, true},      // no rights at all
        {"r3k1n1/8/8/8/8/8/8/R3K1N1 w Qq - 0 1", "g1f3 g8f6 f3g1 f6g8", true, true}, // both sides keep theirs
    };
    for (const Case& c : cases) {
        TSearchFixture f;
        TChessboard& root = f.SetRoot(c.fen, 9);
        f.problem.m_nPliesCopy = 11; // the solve started above the line
        const TChessboard* node = PlayLine(f, &root, c.line);
        EXPECT_EQ(FindEarlierOccurrence(*node) != nullptr, c.blackCompared) << c.fen;
        EXPECT_EQ(FindEarlierOccurrence(*node, ECastlingCompared::BothSides) != nullptr, c.bothCompared)
            << c.fen;
    }
}

// A line back to the position the solve starts from (or above it) is no
// repetition: a first move's verdict must not hang on the whole problem's.
TEST(EarlierOccurrence, TheStartOfTheSolveNeverCounts) {
    TSearchFixture f;
    TChessboard& root = f.SetRoot("4k3/8/8/8/8/8/8/RN2K3 w - - 0 1", 21);
    const TChessboard* node = PlayLine(f, &root, "b1c3 e8d8 c3b1 d8e8");
    EXPECT_EQ(FindEarlierOccurrence(*node), nullptr) << "Black's king brings back the start";
    f.problem.m_nPliesCopy = 23; // the solve started two plies above
    EXPECT_EQ(FindEarlierOccurrence(*node), &root);
    const struct {
        uint16_t plies;
        bool counts;
    } cases[] = {{0, false}, {22, true}, {23, false}, {24, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsRepetitionPlyCount(c.plies, &f.problem), c.counts) << c.plies;
    EXPECT_FALSE(IsRepetitionPlyCount(5, nullptr)) << "a board outside a problem has no line bound";
}

} // namespace search_findmate_repetition_test
