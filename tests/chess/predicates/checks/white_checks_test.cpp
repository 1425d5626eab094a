// White's checking moves derived from the black king's square, against every
// pseudo-legal White move played by hand and tested for check.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "chess/board/fen.h"
#include "chess/movegen/movegen_white.h"
#include "chess/predicates/checks/white_checks.h"
#include "support/hand_moves.h"
#include "support/search_fixture.h"
#include "support/shared_data.h"

namespace chess_predicates_checks_white_checks_test {

namespace {

using TMoveKey = std::tuple<int, int, int>;
TMoveKey Key(const TMove& m) {
    return {m.from, m.to, m.promo & PROMO_KIND_MASK};
}

std::set<TMoveKey> Listed(const TChessboard& node) {
    TMove moves[256];
    const uint8_t n = GenerateWhiteChecks(node, moves);
    std::set<TMoveKey> keys;
    for (uint8_t i = 0; i < n; ++i) {
        EXPECT_TRUE(keys.insert(Key(moves[i])).second)
            << TSearchFixture::MoveText(moves[i]) << " listed twice";
    }
    return keys;
}

bool IsCastling(const TChessboard& node, const TMoveKey& k) {
    return node.m_aBoard[std::get<0>(k)] == WK && std::abs(std::get<1>(k) - std::get<0>(k)) == 2;
}
// A white king step next to the black king: illegal, and "check" by hand play.
bool IsKingNextToKing(const TChessboard& node, const TMoveKey& k) {
    return node.m_aBoard[std::get<0>(k)] == WK && KingDistance(std::get<1>(k), node.BlackKingSquare()) <= 1;
}

// Every pseudo-legal White move that leaves the black king in check.
std::set<TMoveKey> CheckingByHand(TChessboard& node) {
    std::set<TMoveKey> keys;
    TMove moves[256];
    for (int s = 0; s < 64; ++s) {
        if (!IsWhitePiece(node.m_aBoard[s])) continue;
        const uint8_t n = GenerateWhitePieceMoves(node, s, moves);
        for (uint8_t i = 0; i < n; ++i) {
            TChessboard& child =
                PlayByHand(node, moves[i].from, moves[i].to, moves[i].promo & PROMO_KIND_MASK);
            if (child.m_chBlackCheck != -1) keys.insert(Key(moves[i]));
        }
    }
    return keys;
}

void CompareWithHandPlay(TSearchFixture& f, const std::string& fen) {
    SCOPED_TRACE(fen);
    f.SetRoot(fen, 3);
    std::set<TMoveKey> listed = Listed(*f.root), played = CheckingByHand(*f.root);
    // The list is pseudo-legal: a king step next to the black king may be listed.
    for (const TMoveKey& k : listed) {
        if (IsKingNextToKing(*f.root, k)) continue;
        EXPECT_TRUE(played.count(k)) << std::get<0>(k) << "-" << std::get<1>(k);
    }
    // A castling whose rook checks along the first rank is listed only as a
    // discovered check; every other checking move is listed.
    for (const TMoveKey& k : played) {
        if (IsCastling(*f.root, k) || IsKingNextToKing(*f.root, k)) continue;
        EXPECT_TRUE(listed.count(k)) << std::get<0>(k) << "-" << std::get<1>(k);
    }
}

TEST(WhiteChecks, PublishedProblemsAgreeWithHandPlay) {
    for (const PublishedProblem& p : ReadPublishedDirectmates()) {
        TSearchFixture f;
        CompareWithHandPlay(f, p.fen);
    }
}

TEST(WhiteChecks, CraftedPositionsAgreeWithHandPlay) {
    const char* fens[] = {
        "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",   // castlings that give no check
        "8/8/8/5k2/8/8/8/4K2R w K - 0 1",     // king-side castling checks along the f-file
        "8/8/8/3k4/8/8/8/R3K3 w Q - 0 1",     // queen-side castling checks along the d-file
        "4k3/6P1/8/8/8/8/8/4K3 w - - 0 1",    // promotions g8=Q, g8=R
        "8/4k1P1/8/8/8/8/8/4K3 w - - 0 1",    // only g8=N
        "3k4/8/8/8/3N4/8/3R4/3K4 w - - 0 1",  // knight screening the rook: discovered checks
        "7k/8/5P2/8/3B4/8/8/K7 w - - 0 1",    // pawn screening the bishop
        "k7/8/8/3pP3/8/8/8/K6B w - d6 0 1",   // en passant
        "1k6/8/8/8/8/8/8/K1R1B1N1 w - - 0 1", // direct checks of every piece kind
        "r3k2r/1q6/8/2n5/8/1N6/Q7/R3K2R w KQkq - 0 1",
        "3r4/8/8/8/3N4/8/8/3K2k1 w - - 0 1", // a pinned knight's checks
        "8/8/8/8/8/8/8/R3K1k1 w Q - 0 1",    // e1-c1: the rook checks along the first rank
    };
    for (const char* fen : fens) {
        TSearchFixture f;
        CompareWithHandPlay(f, fen);
    }
}

TEST(WhiteChecks, CastlingAndPromotionCases) {
    TSearchFixture f;
    auto texts = [&](const char* fen) {
        f.SetRoot(fen, 3);
        TMove moves[256];
        const uint8_t n = GenerateWhiteChecks(*f.root, moves);
        std::vector<std::string> out;
        for (uint8_t i = 0; i < n; ++i)
            out.push_back(TSearchFixture::MoveText(moves[i]));
        return out;
    };
    auto has = [](const std::vector<std::string>& v, const std::string& m) {
        return std::find(v.begin(), v.end(), m) != v.end();
    };
    EXPECT_TRUE(has(texts("8/8/8/5k2/8/8/8/4K2R w K - 0 1"), "e1g1"));
    EXPECT_FALSE(has(texts("8/8/8/5k2/8/5p2/8/4K2R w K - 0 1"), "e1g1")); // f3 occupied
    std::vector<std::string> g8 = texts("4k3/6P1/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_EQ(std::count(g8.begin(), g8.end(), "g7g8q") + std::count(g8.begin(), g8.end(), "g7g8r"), 2);
    EXPECT_FALSE(has(g8, "g7g8n"));
    std::vector<std::string> knight = texts("8/4k1P1/8/8/8/8/8/4K3 w - - 0 1");
    EXPECT_TRUE(has(knight, "g7g8n"));
    EXPECT_FALSE(has(knight, "g7g8q"));
    EXPECT_TRUE(texts("k7/8/8/8/8/8/8/K7 w - - 0 1").empty()); // no check available
}

TEST(WhiteChecks, LeavesTheScoreByteAndListsPinnedPieces) {
    TSearchFixture f;
    // The knight on d4 is pinned against its own king by the black rook; its
    // checks are still listed (the list is pseudo-legal).
    f.SetRoot("3r4/8/8/8/3N4/8/8/3K2k1 w - - 0 1", 3);
    TMove moves[256];
    for (TMove& m : moves)
        m.score = 0x5A;
    const uint8_t n = GenerateWhiteChecks(*f.root, moves);
    ASSERT_GT(n, 0);
    for (uint8_t i = 0; i < n; ++i)
        EXPECT_EQ(moves[i].score, 0x5A);
    bool knightCheck = false;
    for (uint8_t i = 0; i < n; ++i)
        knightCheck |= moves[i].from == 27;
    EXPECT_TRUE(knightCheck);
}

} // namespace

}  // namespace chess_predicates_checks_white_checks_test
