// Piece, capture and attacker lists.
#include "chess/predicates/move_lists/piece_lists.h"

#include "chess/predicates/move_lists/move_list_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chess/board/search_data.h"
#include "chess/board/setup.h"
#include "support/board_builder.h"
#include "support/node_checks.h"

namespace chess_predicates_move_lists_piece_lists_test {

namespace {

std::vector<int> Squares(const std::string& names) {
    std::vector<int> out;
    for (size_t i = 0; i + 1 < names.size(); i += 3)
        out.push_back(Sq(names.c_str() + i));
    return out;
}

std::vector<int> ListOf(const SquareList64& list) {
    return std::vector<int>(list.m_aSquares, list.m_aSquares + list.Count());
}

struct CaptureCase {
    const char* fen;
    const char* target;
    const char* from; // space-separated capturing squares, in list order
    int promo;        // byte 2 of the first capture
};

TEST(ListLegalCapturesOn, ChecksPinsAndLastRank) {
    const CaptureCase black[] = {
        // Double check: not even the checking knight can be taken.
        {"3qk3/8/3N4/8/8/8/8/4R2K b - - 0 1", "d6", "", 0},
        // Single check: the checker can be taken, nothing else.
        {"3qk3/8/3N4/8/8/8/8/7K b - - 0 1", "d6", "d8", 0},
        {"3qk3/8/3N4/P7/8/8/8/7K b - - 0 1", "a5", "", 0},
        {"3qk3/8/8/P7/8/8/8/7K b - - 0 1", "a5", "d8", 0},
        // The bishop shields its king from the rook and may not leave the file.
        {"4k3/4b3/3P4/8/8/8/8/4R2K b - - 0 1", "d6", "", 0},
        {"4k3/4b3/3P4/8/8/8/8/7K b - - 0 1", "d6", "e7", 0},
        // A pinned rook may take along the pin line.
        {"4k3/8/8/4r3/8/8/4P3/4R2K b - - 0 1", "e2", "e5", 0},
        // A pawn taking onto the first rank.
        {"4k3/8/8/8/8/8/p7/1N5K b - - 0 1", "b1", "a2", 16},
    };
    for (const CaptureCase& c : black) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 4);
        TMove moves[32];
        const uint8_t n = ListLegalBlackCapturesOn(node, Sq(c.target), moves);
        const std::vector<int> expected = Squares(c.from);
        ASSERT_EQ(n, expected.size());
        for (uint8_t i = 0; i < n; ++i) {
            EXPECT_EQ(moves[i].from, expected[i]);
            EXPECT_EQ(moves[i].to, Sq(c.target));
            EXPECT_EQ(moves[i].score, 0);
        }
        if (n) {
            EXPECT_EQ(moves[0].promo, c.promo);
        }
    }
    const CaptureCase white[] = {
        // A pawn taking onto the eighth rank.
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "b8", "a7", 16},
        // The knight shields its king from the bishop; the king takes the
        // undefended pawn but not the defended one.
        {"4k3/8/8/b7/8/2N5/3Kp3/8 w - - 0 1", "e2", "d2", 0},
        {"4r2k/8/8/b7/8/2N5/3Kp3/8 w - - 0 1", "e2", "", 0},
        {"4k3/8/8/8/8/2N5/3Kp3/8 w - - 0 1", "e2", "c3 d2", 0},
        // White in check from the bishop: only the checker may be taken.
        {"4k3/8/8/b7/8/8/3Kp1N1/8 w - - 0 1", "e2", "", 0},
    };
    for (const CaptureCase& c : white) {
        SCOPED_TRACE(c.fen);
        TStandaloneBoard node;
        SetRootFromFEN(node, c.fen, 5);
        TMove moves[32];
        const uint8_t n = ListLegalWhiteCapturesOn(node, Sq(c.target), moves);
        const std::vector<int> expected = Squares(c.from);
        ASSERT_EQ(n, expected.size());
        for (uint8_t i = 0; i < n; ++i) {
            EXPECT_EQ(moves[i].from, expected[i]);
            EXPECT_EQ(moves[i].to, Sq(c.target));
        }
        if (n) {
            EXPECT_EQ(moves[0].promo, c.promo);
        }
    }
}

struct AttackerCase {
    const char* pieces;
    const char* target;
    std::vector<int> entries;
};

TEST(ListBlackAttackersWithXray, DirectXrayAndPinnedEntries) {
    const AttackerCase cases[] = {
        // A queen behind a bishop on one diagonal.
        {"Kh1 ka8 be5 qg7", "d4", {Sq("e5"), Sq("g7") + 128}},
        // A bishop behind an attacking pawn.
        {"Kh1 ka8 pe5 bf6", "d4", {Sq("e5"), Sq("f6") + 128}},
        // A knight pinned on the e-file against its king.
        {"Kh1 Re1 ke8 ne6", "d4", {Sq("e6") + 64}},
        // A rook behind a queen on the rank.
        {"Kh1 kh8 ra4 qb4", "d4", {Sq("b4"), Sq("a4") + 128}},
        // A white man shuts the line; the black king is never listed.
        {"Kh1 ka8 bf6 Pe5", "d4", {}},
        {"Kh1 ke5", "d4", {}},
        // Pawns attack only downwards.
        {"Kh1 ka8 pc3", "d4", {}},
    };
    for (const AttackerCase& c : cases) {
        SCOPED_TRACE(c.pieces);
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        uint8_t out[16];
        const int t = Sq(c.target);
        const uint8_t n = ListBlackAttackersWithXray(b, FileOf(t), RankOf(t), out);
        EXPECT_EQ(std::vector<int>(out, out + n), c.entries);
    }
}

struct ListCase {
    const char* pieces;
    const char* listed;
};

TEST(ListStuckBlackPieces, TheFreeQueensThenRooksThenBishopsAndKnights) {
    const ListCase real[] = {
        {"Kh1 kh8 qa8 pa7 pb7 nb8", "b8"},             // a walled-in queen is left out
        {"Kh1 kd8 qd4 ra8 pa7 nb8", "d4"},             // a free queen ends the list
        {"Kh1 kd8 qa8 pa7 pb7 nb8 rd1", "d1"},         // then a free rook does
        {"Kh1 kh8 bc8 pb7 pd7 na8 pb6 pc7", ""},       // stuck bishop and knight
        {"Kh1 kh8 bd5 ne4", "d5 e4"},                  // the knights follow the bishops
        {"Kh1 kh8 qd4 rd1 bd5 ne4", "d4"},
        {"Ke1 kh5 qa8 pa7 pb7 bc8 Nc6", "c8"},         // b8 is no way out for the queen
    };
    for (const ListCase& c : real) {
        SCOPED_TRACE(c.pieces);
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        SquareList64 list{};
        list.Add(7); // cleared first
        ListStuckBlackPieces(b, list);
        EXPECT_EQ(ListOf(list), Squares(c.listed));
    }
}

TEST(ListFreeWhitePieces, QueensThenRooksThenBishopsAndKnights) {
    const ListCase cases[] = {
        {"Kh1 Qd4 Rd1 ka8", "d4"},
        {"Kh1 Rd1 Bc1 ka8", "d1"},
        {"Kh1 Bc1 Nb1 ka8", "c1 b1"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.pieces);
        for (bool slots : {true, false}) {
            TStandaloneBoard b;
            PlacePieces(b, c.pieces);
            b.m_bSlotsComplete = slots;
            SquareList64 list{};
            list.Add(7);
            ListFreeWhitePieces(b, list);
            EXPECT_EQ(ListOf(list), Squares(c.listed)) << "slots " << slots;
        }
    }
}

TEST(CollectWhiteDefendersOfKingZone, MobileOfficersOnceAndNeverPastTheList) {
    TStandaloneBoard b;
    // Officers with a safe checking move: the bishop (Bf6+). The knight on e2
    // is pinned by the rook on e8; the rook on a1 is listed already.
    SetRootFromFEN(b, "4r2k/8/8/6B1/8/8/4N3/R3K3 w - - 0 1", 5);
    uint8_t officers[24] = {};
    officers[0] = uint8_t(Sq("a1"));
    officers[23] = 1;
    EXPECT_EQ(CollectWhiteDefendersOfKingZone(b, officers), 2);
    EXPECT_EQ(officers[1], Sq("g5"));
    EXPECT_EQ(officers[23], 2);

    // Officers that move but cannot check in one move are not listed: the
    // bishop on h1, and the rook whose way to the eighth rank the e8 rook bars.
    SetRootFromFEN(b, "4r2k/8/8/8/8/8/4N3/R3K2B w - - 0 1", 5);
    uint8_t none[24] = {};
    EXPECT_EQ(CollectWhiteDefendersOfKingZone(b, none), 0);

    // A full list takes no more, and its count byte stays intact.
    uint8_t full[25] = {};
    for (int i = 0; i < 23; ++i) full[i] = uint8_t(40 + i);
    full[23] = 23;
    full[24] = 0xAB;
    EXPECT_EQ(CollectWhiteDefendersOfKingZone(b, full), 23);
    EXPECT_EQ(full[24], 0xAB);
}

} // namespace

}  // namespace chess_predicates_move_lists_piece_lists_test
