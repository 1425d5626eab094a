// The legal White moves that end on one square: their order, the check rules
// and agreement with the full move generator on published problems.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "chess/board/fen.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/queries/reach_lines.h"
#include "support/node_snapshot.h"
#include "support/shared_data.h"

namespace chess_queries_reach_lines_test {

namespace {

TChessboard& FromFen(TStandaloneBoard& b, const char* fen) {
    bool castling = false, enPassant = false;
    EXPECT_TRUE(SetFromFEN(b, fen, castling, enPassant)) << fen;
    return b;
}

int Sq(const char* s) { return (s[1] - '1') * 8 + (s[0] - 'a'); }

std::vector<uint32_t> Listed(TChessboard& b, int square) {
    TMove moves[64] = {};
    const int n = ListWhiteMovesToSquare(&b, square, moves);
    std::vector<uint32_t> out;
    for (int i = 0; i < n; ++i) out.push_back(moves[i].AsU32());
    return out;
}

uint32_t M(const char* from, const char* to, uint8_t promo = PROMO_NONE) {
    return TMove{uint8_t(Sq(from)), uint8_t(Sq(to)), promo, 0}.AsU32();
}

TEST(ListWhiteMovesToSquare, PushToTheEighthRankIsListedAsFourPromotions) {
    TStandaloneBoard b;
    FromFen(b, "4k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    TNodeSnapshot before(b);
    TMove moves[64] = {};
    ASSERT_EQ(ListWhiteMovesToSquare(&b, Sq("b8"), moves), 4);
    const uint8_t kinds[4] = {12, 8, 4, 16};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(moves[i].from, Sq("b7"));
        EXPECT_EQ(moves[i].to, Sq("b8"));
        EXPECT_EQ(moves[i].promo, kinds[i]);
    }
    EXPECT_EQ(before.Differences(b), "");
}

struct Case {
    const char* name;
    const char* fen;
    const char* square;
    std::vector<uint32_t> expected;
};

TEST(ListWhiteMovesToSquare, OrderAndCheckRules) {
    const Case cases[] = {
        // Double check: the king's step alone, though the knight reaches f2 too.
        {"double check", "4r2k/8/8/8/1b6/8/8/4K2N w - - 0 1", "f2", {M("e1", "f2")}},
        // Single check, square off the line: only the king may go there.
        // Single check, square off the line: the king's step alone.
        {"off the check line", "4r2k/8/8/8/8/8/8/R3K2N w - - 0 1", "f2", {M("e1", "f2")}},
        // Interposition: knight first, then the rook.
        {"interposition", "4r2k/8/8/8/R7/6N1/8/4K3 w - - 0 1", "e4", {M("g3", "e4"), M("a4", "e4")}},
        // Taking the checker: knight, rook, king.
        {"take the checker", "7k/8/8/8/8/1N6/R2r4/3K4 w - - 0 1", "d2", {M("b3", "d2"), M("a2", "d2"), M("d1", "d2")}},
        // A knight pinned against its king is left out; the rook goes.
        {"pinned knight", "4r2k/8/8/8/R7/4N3/8/4K3 w - - 0 1", "c4", {M("a4", "c4")}},
        // Double step with the square between empty, and a blocked one.
        {"double step", "4k3/8/8/8/8/8/3P4/4K3 w - - 0 1", "d4", {M("d2", "d4")}},
        {"blocked double step", "4k3/8/8/8/8/3n4/3P4/4K3 w - - 0 1", "d4", {}},
        // En passant onto the square the black pawn has passed (last move d7-d5).
        {"en passant", "4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1", "d6", {M("c5", "d6"), M("e5", "d6")}},
        // The white king does not step onto a square Black holds.
        {"guarded square", "4k3/8/8/8/8/8/3r4/4K3 w - - 0 1", "d1", {}},
        // A square holding a white man takes no move.
        {"own man", "4k3/8/8/8/8/8/3N4/R3K3 w - - 0 1", "d2", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TStandaloneBoard b;
        FromFen(b, c.fen);
        // The double step that allows en passant is the move that led here.
        if (std::string(c.name) == "en passant") b.m_LastMove = TMove{uint8_t(Sq("d7")), uint8_t(Sq("d5")), 0, 0};
        EXPECT_EQ(Listed(b, Sq(c.square)), c.expected);
    }
}

// Every square of every published problem, with and without the piece slots:
// the listed moves are exactly the generator's legal moves to that square
// (castling aside), each once.
TEST(ListWhiteMovesToSquare, AgreesWithTheLegalMoveGeneratorOnPublishedProblems) {
    const auto problems = ReadPublishedDirectmates();
    ASSERT_GE(problems.size(), 100u);
    for (const PublishedProblem& p : problems) {
        SCOPED_TRACE(p.id);
        TStandaloneBoard b;
        FromFen(b, p.fen.c_str());
        TMove all[256] = {};
        const uint8_t total = FilterLegalWhiteMoves(b, all, uint8_t(GenerateWhiteSearchMoves(b, all)));
        for (const bool slots : {true, false}) {
            const bool had = b.m_bSlotsComplete;
            if (!slots) b.m_bSlotsComplete = false;
            for (int s = 0; s < 64; ++s) {
                std::vector<uint32_t> expected;
                for (int i = 0; i < total; ++i) {
                    const TMove m = all[i];
                    const bool castling = m.from == b.WhiteKingSquare() && (m.from % 8 - m.to % 8 > 1 || m.to % 8 - m.from % 8 > 1);
                    if (m.to == s && !castling) expected.push_back(TMove{m.from, m.to, m.Kind(), 0}.AsU32());
                }
                std::vector<uint32_t> got = Listed(b, s);
                for (uint32_t& v : got) v &= 0x001FFFFFu;
                std::sort(expected.begin(), expected.end());
                std::sort(got.begin(), got.end());
                EXPECT_EQ(got, expected) << "square " << s << (slots ? " slots" : " rays");
            }
            b.m_bSlotsComplete = had;
        }
    }
}

TEST(FindWhitePieceAttackingSquare, KnightsFirstThenSlotOrderOrRayOrder) {
    TStandaloneBoard b;
    uint8_t out[2] = {255, 255};
    FromFen(b, "k7/7B/8/8/8/8/5N2/4R1K1 w - - 0 1");
    for (const bool slots : {true, false}) {
        b.m_bSlotsComplete = slots;
        ASSERT_TRUE(FindWhitePieceAttackingSquare(b, 4, 3, out));
        EXPECT_EQ(out[0] * 10 + out[1], 51) << "knight f2, slots " << slots;
    }
    // Without the knight the slots try the rooks before the bishops, the ray
    // scans the diagonals before the files.
    FromFen(b, "k7/7B/8/8/8/8/8/4R1K1 w - - 0 1");
    ASSERT_TRUE(b.m_bSlotsComplete);
    ASSERT_TRUE(FindWhitePieceAttackingSquare(b, 4, 3, out));
    EXPECT_EQ(out[0] * 10 + out[1], 40);
    b.m_bSlotsComplete = false;
    ASSERT_TRUE(FindWhitePieceAttackingSquare(b, 4, 3, out));
    EXPECT_EQ(out[0] * 10 + out[1], 76);
    // A blocked line and the king do not count.
    FromFen(b, "k7/8/8/8/8/4p3/8/4R1K1 w - - 0 1");
    EXPECT_FALSE(FindWhitePieceAttackingSquare(b, 4, 3, out));
    EXPECT_FALSE(FindWhitePieceAttackingSquare(b, 5, 2, out));
}

TEST(CanWhiteLineBeOpened, ObstaclesThatGiveWayAndThoseThatDoNot) {
    struct LineCase {
        const char* fen;
        const char* from;
        const char* to;
        bool expected;
    };
    const LineCase cases[] = {
        {"4k3/8/8/8/8/8/8/R6K w - - 0 1", "a1", "g1", true},
        // One white knight gives way; two pieces never do.
        {"4k3/8/8/8/8/8/8/R1N4K w - - 0 1", "a1", "g1", true},
        {"4k3/8/8/8/8/8/8/R1N1N2K w - - 0 1", "a1", "g1", false},
        // A black man that Black guards blocks; unguarded it gives way.
        {"4k3/8/8/8/8/8/4p3/R2n3K w - - 0 1", "a1", "g1", false},
        {"4k3/8/8/8/8/8/8/R2n3K w - - 0 1", "a1", "g1", true},
        // A white pawn on a file leaves it only by a capture.
        {"k7/8/8/8/8/P7/8/R6K w - - 0 1", "a1", "a7", false},
        {"k7/8/8/8/1n6/P7/8/R6K w - - 0 1", "a1", "a7", true},
        // On a rank the push is enough.
        {"k7/8/8/8/8/8/2P5/R6K w - - 0 1", "a2", "g2", true},
        // A pinned white piece stays.
        {"k3r3/8/8/8/8/8/4N3/R3K3 w - - 0 1", "a2", "g2", false},
        // Off a line the walk leaves the board.
        {"k7/8/8/8/8/8/8/R6K w - - 0 1", "a1", "b3", false},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.from + "-" + c.to);
        TStandaloneBoard b;
        FromFen(b, c.fen);
        const int from = Sq(c.from), to = Sq(c.to);
        EXPECT_EQ(CanWhiteLineBeOpened(b, from & 7, from >> 3, to & 7, to >> 3), c.expected);
    }
}

TEST(CanWhitePieceReachPawnPath, OfficersAgainstThePathOfABlackPawn) {
    struct PathCase {
        const char* fen;
        const char* pawn;
        bool expected;
    };
    const PathCase cases[] = {
        {"k7/8/8/3p4/8/8/8/4K3 w - - 0 1", "d5", false},   // no officer
        {"k7/8/8/3p4/8/8/8/4K2Q w - - 0 1", "d5", true},   // a queen: any unattacked square below
        {"k7/8/8/3p4/8/8/8/3RK3 w - - 0 1", "d5", true},   // a rook on the file
        {"k7/p7/8/8/8/8/8/4K2N w - - 0 1", "a7", false},   // a knight far off
        {"k7/8/8/3p4/8/4N3/8/4K3 w - - 0 1", "d5", true},  // a knight attacking the pawn
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard b;
        FromFen(b, c.fen);
        TNodeSnapshot before(b);
        EXPECT_EQ(CanWhitePieceReachPawnPath(b, Sq(c.pawn)), c.expected);
        EXPECT_EQ(before.Differences(b), "");
    }
    // A square above 63 is none.
    TStandaloneBoard b;
    FromFen(b, "n6k/8/7P/8/8/8/8/K7 w - - 0 1");
    EXPECT_FALSE(CanWhitePieceReachPawnPath(b, 200));
}

TEST(CanRookOrBishopReachSquare, OneMoveOrOverACorner) {
    struct Case {
        const char* fen;
        const char* piece;
        const char* target;
        bool oneMove;
        bool reaches;
    };
    const Case cases[] = {
        {"k7/8/8/8/8/8/8/R6K w - - 0 1", "a1", "a6", true, true},     // along the file
        {"k7/8/8/8/8/8/8/R6K w - - 0 1", "a1", "g6", true, false},
        {"k7/8/8/8/8/8/8/R6K w - - 0 1", "a1", "g6", false, true},    // over a6 or g1
        {"8/1k6/8/8/8/8/8/R5NK w - - 0 1", "a1", "g6", false, false}, // a6 guarded, a white man on g1
        // A black man on the corner is taken on the way: over a8 (the king is
        // too far to guard it), not over h1, where the white king stands.
        {"n7/8/8/8/8/3k4/6n1/R6K w - - 0 1", "a1", "h8", false, true},
        {"k7/8/8/8/8/8/8/2B4K w - - 0 1", "c1", "a5", true, false},
        {"k7/8/8/8/8/8/8/2B4K w - - 0 1", "c1", "a5", false, true},   // over d2
        {"k7/8/8/8/8/8/3P4/2B4K w - - 0 1", "c1", "a5", false, false}, // d2 taken by White
        {"k7/8/8/8/8/8/3n4/2B4K w - - 0 1", "c1", "a5", false, true},  // the knight on d2 is taken
        {"k7/8/8/8/8/8/8/2B4K w - - 0 1", "c1", "a4", false, false},  // the other colour
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        FromFen(b, c.fen);
        const int to = Sq(c.target);
        const bool reaches = b.m_aBoard[Sq(c.piece)] == WR
                                 ? CanRookReachSquare(b, Sq(c.piece), to % 8, to / 8, c.oneMove)
                                 : CanBishopReachSquare(b, Sq(c.piece), to % 8, to / 8, c.oneMove);
        EXPECT_EQ(reaches, c.reaches) << c.fen << " to " << c.target << (c.oneMove ? " in one" : " in two");
    }
}

} // namespace

}  // namespace chess_queries_reach_lines_test
