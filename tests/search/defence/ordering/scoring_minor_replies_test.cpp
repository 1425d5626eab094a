// The piece stage of bishop and knight replies in the defence ordering.
#include <gtest/gtest.h>

#include "chess/board/heuristic_bits.h"
#include "scoring_piece_replies_fixture.h"

namespace search_defence_ordering_scoring_minor_replies_test {

namespace {

// Rook d1 covers d2; nothing of Black's covers it.
const char* kBishopAndRook = "7k/8/8/8/1b6/8/7P/3R3K w - - 0 1";

TEST(OrderingBishopReply, HangingBishop) {
    auto heuristicsPass = [](TScoringStageRun& r) { r.node->m_nRelaxStage = 1; };
    auto plainPass = [](TScoringStageRun& r) { r.node->m_nRelaxStage = 2; };
    const TPieceCase cases[] = {
        {"lands en prise", kBishopAndRook, "b4d2", {2, 0}},
        {"after a negative unblock term", kBishopAndRook, "b4d2", {0, 1},
         [](TScoringStageRun& r) { r.frame.m_nUnblockScore = -2; }},
        {"safe square", kBishopAndRook, "b4c5", {0, 0}},
        {"minimal analysis", kBishopAndRook, "b4d2", {0, 0},
         [](TScoringStageRun& r) { r.facts.m_bMinimalAnalysis = true; }},
        {"long-problem mode", kBishopAndRook, "b4d2", {0, 0},
         [](TScoringStageRun& r) { r.node->m_nFlags112 |= 0x2; }},
        {"discovered check", kBishopAndRook, "b4d2", {0, 0},
         [](TScoringStageRun& r) { r.frame.m_bDiscoveredCheck = 1; }},
        {"small shape", kBishopAndRook, "b4d2", {0, 0}, nullptr, true},
        // The mate searches ask only in the quick first pass of the root (the
        // later passes used to be asked too); the best-defence analysis asks in
        // every pass.
        {"heuristics pass", kBishopAndRook, "b4d2", {0, 0}, heuristicsPass},
        {"last relaxation stage", kBishopAndRook, "b4d2", {0, 0}, plainPass},
        {"heuristics pass, forced-mate search", kBishopAndRook, "b4d2", {0, 0}, heuristicsPass, false, 0,
         EDefenceKind::ForcedMate},
        {"last relaxation stage, best defence", kBishopAndRook, "b4d2", {2, 0}, plainPass, false, 0,
         EDefenceKind::BestDefence},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(OrderingBishopReply, KeyDiagonal) {
    // The key diagonal a1-h8; c3 lies on it. With the rook on c1 the bishop
    // hangs there and gets only the hanging term.
    const char* rookC1 = "7k/8/8/8/1b6/8/7P/2R4K w - - 0 1";
    auto a1h8 = [](TScoringStageRun& r) { r.fx.problem.m_shKeyDiagonal = int16_t(Sq("a1") | Sq("h8") << 8); };
    auto unset = [](TScoringStageRun& r) { r.fx.problem.m_shKeyDiagonal = -1; };
    const TPieceCase cases[] = {
        {"onto the diagonal", kBishopAndRook, "b4c3", {-3, 0}, a1h8, false, SH_KEYDIAGONAL},
        {"off the diagonal", kBishopAndRook, "b4a5", {0, 0}, a1h8, false, SH_KEYDIAGONAL},
        {"heuristic off", kBishopAndRook, "b4c3", {0, 0}, a1h8},
        {"hanging on the diagonal", rookC1, "b4c3", {2, 0}, a1h8, false, SH_KEYDIAGONAL},
        {"small shape: no hanging test", rookC1, "b4c3", {-3, 0}, a1h8, true, SH_KEYDIAGONAL},
        {"no diagonal set", kBishopAndRook, "b4c3", {0, 0}, unset, false, SH_KEYDIAGONAL},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(OrderingBishopReply, DiagonalContactWithWhitePieces) {
    auto contact = [](TScoringStageRun& r) { r.node->m_nFlags112 |= 0x10; };
    // From h4 the bishop sees no white piece; from e7 it sees the pawn a3,
    // which the black pawn a4 blocks.
    const char* blocked = "7k/8/8/8/p6b/P7/7P/7K w - - 0 1";
    const char* free = "7k/8/8/8/7b/P7/7P/7K w - - 0 1";
    const char* capture = "7k/8/8/8/7b/8/5P1P/7K w - - 0 1";
    // From b4 the bishop already saw the pawn a3.
    const char* seenBefore = "7k/8/8/8/1b6/P7/7P/7K w - - 0 1";
    const TPieceCase cases[] = {
        {"new contact, blocked pawn", blocked, "h4e7", {-3, 0}, contact},
        {"new contact, free pawn", free, "h4e7", {-1, 0}, contact},
        {"capture", capture, "h4f2", {-2, 0}, contact},
        {"contact already before", seenBefore, "b4e7", {0, 0}, contact},
        {"flag off", blocked, "h4e7", {0, 0}},
        {"flag off, capture", capture, "h4f2", {0, 0}},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(OrderingBishopReply, WhiteKnightInTheCorner) {
    // The knight h8 has its exits f7 and g6 on the diagonal e8-h5.
    const char* fromE8 = "4b2N/8/8/8/8/k7/7P/2K5 w - - 0 1";
    const char* fromF3 = "7N/8/8/8/8/k4b2/7P/2K5 w - - 0 1";
    auto scan = [](TScoringStageRun& r) { r.node->m_bSlotsComplete = 0; };
    const TPieceCase cases[] = {
        {"from one guard square to the other", fromE8, "e8h5", {0, 0}},
        {"leaving a guard square", fromE8, "e8d7", {2, 0}},
        {"leaving a guard square, knights found by a scan", fromE8, "e8d7", {2, 0}, scan},
        {"reaching a guard square", fromF3, "f3h5", {-2, 0}},
        {"reaching a guard square, knights found by a scan", fromF3, "f3h5", {-2, 0}, scan},
        {"elsewhere", fromF3, "f3e4", {0, 0}},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(OrderingBishopReply, CornerGuardSquares) {
    struct Row {
        const char* knight;
        const char* a;
        const char* b;
    } rows[] = {{"a1", "d1", "a4"}, {"h1", "e1", "h4"}, {"a8", "a5", "d8"}, {"h8", "e8", "h5"}};
    for (const Row& row : rows) {
        uint8_t a = 0, b = 0;
        ASSERT_TRUE(CornerKnightGuardSquares(Sq(row.knight), a, b)) << row.knight;
        EXPECT_EQ(a, Sq(row.a)) << row.knight;
        EXPECT_EQ(b, Sq(row.b)) << row.knight;
    }
    uint8_t a = 0, b = 0;
    EXPECT_FALSE(CornerKnightGuardSquares(Sq("b1"), a, b));
    EXPECT_FALSE(CornerKnightGuardSquares(Sq("h7"), a, b));
}

TEST(OrderingKnightReply, Centralisation) {
    const char* a1 = "7k/8/8/8/8/8/7P/n6K w - - 0 1";
    const char* a1TakesBishop = "7k/8/8/8/8/8/2B4P/n6K w - - 0 1";
    const char* d4 = "7k/8/8/8/3n4/8/7P/7K w - - 0 1";
    const char* d4TakesPawn = "7k/8/8/1P6/3n4/8/7P/7K w - - 0 1";
    const char* e4 = "7k/8/8/8/4n3/8/7P/7K w - - 0 1";
    auto fled = [](TScoringStageRun& r) {
        r.frame.m_chCachedFromSquare = uint8_t(Sq("d4"));
        r.frame.m_bCachedPieceLost = 1;
    };
    auto otherFled = [](TScoringStageRun& r) {
        r.frame.m_chCachedFromSquare = uint8_t(Sq("e4"));
        r.frame.m_bCachedPieceLost = 1;
    };
    const TPieceCase cases[] = {
        {"a1-c2: centre distance 3 to 2", a1, "a1c2", {0, -1}},
        {"a1xc2 takes a bishop: no term", a1TakesBishop, "a1c2", {0, 0}},
        {"d4-b5: centre distance 0 to 2", d4, "d4b5", {0, 2}},
        {"d4xb5 takes a pawn: still judged", d4TakesPawn, "d4b5", {0, 2}},
        {"e4-g3 checks: no term", e4, "e4g3", {0, 0}},
        {"the knight fled from en prise", d4, "d4b5", {0, 0}, fled},
        {"another piece's memo", d4, "d4b5", {0, 2}, otherFled},
        {"small shape: no memo", d4, "d4b5", {0, 2}, fled, true},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(OrderingKnightReply, LongProblemModeApproachesTheKing) {
    auto longMode = [](TScoringStageRun& r) { r.node->m_nFlags112 |= 0x2; };
    // King distances to h8: b4 6, d5 4, f5 3, d4 4.
    const TPieceCase cases[] = {
        {"b4-d5 plain", "7k/8/8/8/1n6/8/7P/7K w - - 0 1", "b4d5", {0, -2}},
        {"b4-d5 two nearer", "7k/8/8/8/1n6/8/7P/7K w - - 0 1", "b4d5", {0, -3}, longMode},
        {"d5-b4 two farther", "7k/8/8/3n4/8/8/7P/7K w - - 0 1", "d5b4", {0, 3}, longMode},
        // One step farther truncates to 0 (not -1).
        {"f5-d4 one farther", "7k/8/8/5n2/8/8/7P/7K w - - 0 1", "f5d4", {0, -1}, longMode},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(OrderingKnightReply, ForksOfWhiteLinePieces) {
    // From d5 the knight attacks the rook c7 and the queen f6 (f4 to d5:
    // centre distance 1 to 0, fine -1 besides).
    const char* rookAndQueen = "k7/2R5/5Q2/8/5n2/8/7P/7K w - - 0 1";
    auto officers = [](int white, int black) {
        return [white, black](TScoringStageRun& r) {
            r.facts.m_nWhiteOfficers = uint8_t(white);
            r.facts.m_nBlackOfficers = uint8_t(black);
        };
    };
    const TPieceCase cases[] = {
        {"two white officers, two black", rookAndQueen, "f4d5", {0, -3}, officers(2, 2)},
        {"one black officer", rookAndQueen, "f4d5", {0, -1}, officers(2, 1)},
        {"three white officers", rookAndQueen, "f4d5", {0, -1}, officers(3, 2)},
    };
    RunCases(std::begin(cases), std::end(cases));
}

TEST(OrderingKnightReply, ForkOfKingAndQueen) {
    // White with queen and pawns only; the knight checks from f2, which White
    // does not attack, and forks the queen d1: the check leaves out the
    // centralisation, the fork counts the queen (not the king).
    TScoringStageRun run("k7/8/8/8/4n3/8/7P/3Q3K w - - 0 1", 20, "h2h3");
    ClearLineCaches(run);
    run.facts.m_nBlackOfficers = 2;
    ASSERT_EQ(run.facts.m_nWhiteOfficers, 1);
    EXPECT_EQ(PieceStage(run, "e4f2"), TScorePair(0, -1));
    EXPECT_GE(run.reply.m_pChild->m_chWhiteCheck, 0);
}

TEST(OrderingPieceStage, KingRepliesHaveNone) {
    TScoringStageRun run(kBishopAndRook, 20, "h2h3");
    ClearLineCaches(run);
    EXPECT_EQ(PieceStage(run, "h8g7"), TScorePair(0, 0));
    EXPECT_EQ(PieceStage<true>(run, "h8g8"), TScorePair(0, 0));
}

} // namespace

}  // namespace search_defence_ordering_scoring_minor_replies_test
