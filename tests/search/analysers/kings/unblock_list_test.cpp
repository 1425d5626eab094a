// The figure list of SH_DONTLETFIGUREUNBLOCK and the single-defender tests.
#include "search/analysers/candidate/analyser_services.h"
#include "search/analysers/kings/blocked_figures.h"
#include "search/analysers/kings/piece_blocking.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/board/heuristic_bits.h"
#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "chess/predicates/mobility/unblocked_figures.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_analysers_kings_unblock_list_test {

namespace {

void Root(TStandaloneBoard& b, const std::string& pieces) {
    PlacePieces(b, pieces);
    UpdateCheckStates(b);
    b.m_nPlies = b.m_nRootPlies = 10;
    b.m_nHeuristics = 0;
    std::memset(b.m_aFigureSquares, 0xFF, sizeof b.m_aFigureSquares);
    TSearchData& sd = *b.m_pSearchData;
    sd.m_nUnblockFigures = 0;
    sd.m_nUnblockReleased = 0;
    sd.m_bUnblockAtRoot = 1;
}

TEST(DropFarthestBlackKnight, FarthestKnightLeavesEveryParallelList) {
    TStandaloneBoard b;
    // King on a8: the knights on h1 and h2 are both 7 away; the first goes.
    Root(b, "Kd1 ka8 nb6 bc6 nh2 nh1 rg7");
    const char* listed[5] = {"b6", "c6", "h2", "h1", "g7"};
    for (int i = 0; i < 5; ++i)
        ASSERT_EQ(AddUnblockedFigureSquare(b, Sq(listed[i])), i);
    TSearchData& sd = *b.m_pSearchData;
    sd.m_aUnblockOrigins[2] = uint8_t(Sq("g4")); // tell the entries apart
    sd.m_aUnblockOrigins[3] = uint8_t(Sq("f2"));
    DropFarthestBlackKnight(b, sd.m_aUnblockSquares, sd.m_nUnblockFigures);
    ASSERT_EQ(sd.m_nUnblockFigures, 4);
    const int left[4] = {Sq("b6"), Sq("c6"), Sq("h1"), Sq("g7")};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(sd.m_aUnblockSquares[i], left[i]) << i;
        EXPECT_EQ(b.m_aFigureSquares[i], left[i]) << i;
    }
    EXPECT_EQ(sd.m_aUnblockOrigins[2], Sq("f2"));
    EXPECT_EQ(sd.m_aUnblockOrigins[3], Sq("g7"));
    EXPECT_EQ(b.m_aFigureSquares[4], NO_SQUARE);

    // A list of the caller's own: only it changes.
    uint8_t own[3] = {uint8_t(Sq("b6")), uint8_t(Sq("h1")), uint8_t(Sq("c6"))};
    uint8_t count = 3;
    DropFarthestBlackKnight(b, own, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(own[0], Sq("b6"));
    EXPECT_EQ(own[1], Sq("c6"));
    EXPECT_EQ(sd.m_nUnblockFigures, 4);
    EXPECT_EQ(b.m_aFigureSquares[2], Sq("h1"));

    // No knight (a square past the board is skipped): nothing changes.
    uint8_t none[3] = {uint8_t(Sq("c6")), 200, uint8_t(Sq("g7"))};
    count = 3;
    DropFarthestBlackKnight(b, none, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(none[1], 200);
}

struct EscapeCase {
    const char* fen;
    int plies;
    uint8_t result;
    const char* from; // the escaping reply for result 1
    const char* to;
};

TEST(FindOnlyEscapingReply, MateStalemateOneAndSeveralEscapes) {
    const EscapeCase cases[] = {
        // Checkmated: no reply at all, and Black is in check.
        {"R6k/6pp/8/8/8/8/8/7K b - - 0 1", 4, 2, nullptr, nullptr},
        // Stalemated: no reply and no check.
        {"k7/8/1Q6/8/8/8/8/7K b - - 0 1", 4, 0, nullptr, nullptr},
        // The knight's blocks are met by Rxd8# or Rxf8#; Bxa8 alone escapes.
        {"R6k/6pp/4n3/8/4b3/8/7K/2Q5 b - - 0 1", 2, 1, "e4", "a8"},
        // With three plies after the reply, Bxa8 Qc8+ and the forced block
        // is taken with mate: no reply escapes; a longer budget looks no further.
        {"R6k/6pp/4n3/8/4b3/8/7K/2Q5 b - - 0 1", 4, 2, nullptr, nullptr},
        {"R6k/6pp/4n3/8/4b3/8/7K/2Q5 b - - 0 1", 20, 2, nullptr, nullptr},
        // Every block is mated: the only replies all lose.
        {"R6k/6pp/4n3/8/8/8/7K/2Q5 b - - 0 1", 2, 2, nullptr, nullptr},
        // A free king has several escapes.
        {"k7/8/8/8/8/8/8/K6R b - - 0 1", 2, 0, nullptr, nullptr},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " plies " + std::to_string(c.plies));
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, c.plies);
        const TChessboard before = node;
        TMove out{};
        EXPECT_EQ(FindOnlyEscapingReply(node, out), c.result);
        if (c.from) {
            EXPECT_EQ(out.from, Sq(c.from));
            EXPECT_EQ(out.to, Sq(c.to));
        }
        EXPECT_EQ(std::memcmp(&before, &node, sizeof before), 0); // replies played on copies
    }
}

struct GuardCase {
    const char* pieces;
    const char* square;
    const char* flagged; // space-separated flagged squares
    bool guarded;
};

TEST(IsGuardedByListedPiece, StepsByKindAndValue) {
    const GuardCase cases[] = {
        {"Kh1 ka8 rd4 ke5", "d4", "e5", true},             // the king guards every neighbour
        {"Kh1 ka8 qd4 re5", "d4", "e5", false},            // a rook is worth less than a queen
        {"Kh1 ka8 bd4 nf5", "d4", "f5", true},             // knight and bishop are worth the same
        {"Kh1 ka8 bd4 re5", "d4", "e5", false},            // a rook does not step diagonally
        {"Kh1 ka8 bd4 rd5", "d4", "d5", true},
        {"Kh1 ka8 rd4 bd5", "d4", "d5", false},            // nor a bishop orthogonally, and it is worth less
        {"Kh1 ka8 nd4 be5", "d4", "e5", true},
        {"Kh1 ka8 nd4 bf6", "d4", "f6", false},            // two steps away
        {"Kh1 ka8 pd4 pe5", "d4", "e5", false},            // pawns never guard
        {"Kh1 ka8 nd4 qe5", "d4", "", false},              // the queen is not flagged
        {"Kh1 ka8 nd4 qe5", "d4", "d4", false},            // the man itself does not count
        {"Kh1 ka8 Nd4 Qe5", "d4", "e5", true},             // the colour plays no part
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(std::string(c.pieces) + " / " + c.flagged);
        TChessboard b = BoardWithPieces(c.pieces);
        uint8_t flags[64] = {};
        for (const char* p = c.flagged; *p; p += p[2] ? 3 : 2)
            flags[Sq(p)] = 1;
        EXPECT_EQ(IsGuardedByListedPiece(b, Sq(c.square), flags), c.guarded);
    }
}

struct KnightCase {
    const char* pieces;
    const char* knight;
    bool stuck;
};

TEST(IsBlackKnightWithoutSafeJump, AttackedTargetsPinsAndTheKing) {
    const KnightCase cases[] = {
        {"Kh1 kh8 na8 Rb1 Rc1", "a8", true},  // b6 and c7 both covered
        {"Kh1 kh8 na8 Rb1", "a8", false},     // c7 is free
        {"Kh1 kc7 na8 Rb1", "a8", false},     // a jump onto its own king answers at once
        {"Kh1 ke8 ne5 Re1", "e5", true},      // pinned: every jump exposes the king
        {"Kh1 kh8 na8 Rb1 Pc7", "a8", false},     // the pawn on c7 can be taken safely
        {"Kh1 kh8 na8 Rb1 Rc1 Pc7", "a8", true},  // unless the rook behind it guards it
    };
    for (const KnightCase& c : cases) {
        SCOPED_TRACE(c.pieces);
        TStandaloneBoard b;
        Root(b, c.pieces);
        const int s = Sq(c.knight);
        EXPECT_EQ(IsBlackKnightWithoutSafeJump(b, FileOf(s), RankOf(s)), c.stuck);
    }
}

// The pawn and the king cover the knight's jumps; a rook that guards the
// square the king would take on frees it.
TEST(IsBlackKnightWithoutSafeJump, KnightInTheCorner) {
    const struct {
        const char* fen;
        bool stuck;
    } cases[] = {
        {"7k/8/8/8/8/8/P7/n2K4 b - - 0 1", true},     // the pawn takes on b3, the king on c2
        {"7k/8/8/8/8/8/8/n2K4 b - - 0 1", false},     // b3 is free
        {"2r4k/8/8/8/8/8/P7/n2K4 b - - 0 1", false},  // the rook guards c2 against the king
    };
    for (const auto& c : cases) {
        TStandaloneBoard b;
        SetRootFromFEN(b, c.fen, 10);
        EXPECT_EQ(IsBlackKnightWithoutSafeJump(b, 0, 0), c.stuck) << c.fen;
    }
}

} // namespace

}  // namespace search_analysers_kings_unblock_list_test
