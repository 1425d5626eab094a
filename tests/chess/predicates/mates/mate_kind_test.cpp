#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chess/board/setup.h"
#include "chess/predicates/mates/mate_kind.h"
#include "support/board_builder.h"

namespace chess_predicates_mates_mate_kind_test {

namespace {

TEST(MateKind, KindsOfFinalPositions) {
    struct Case {
        const char* pieces;
        uint8_t kind;
        const char* why;
    } cases[] = {
        {"Kf6 Qg7 kh8", MATE_IDEAL, "every white piece covers a square of the field once"},
        {"Kf6 Qg7 Ra8 kh8", MATE_PLAIN, "g8 is covered by the queen and the rook"},
        {"Kf1 Ra8 Nf7 kh8 pg7 ph7", MATE_MODEL, "double check, the white king takes no part"},
        {"Kf6 Qg7 Na1 kh8", MATE_MODEL, "an idle knight"},
        {"Kc6 Qb7 Rh8 ka8 bc8", MATE_IDEAL, "the rook pins the only piece that could take the queen"},
        {"Kc6 Qb7 Rh8 ka8 nc8", MATE_MODEL, "the rook pins a knight that could not take the queen anyway"},
        {"Kh6 Ra8 Bc3 kh8 ph7 nf6", MATE_IDEAL, "the bishop pins the only piece that could step between"},
        {"Kh6 Ra8 Bc3 kh8 ph7 pf6", MATE_MODEL, "the pinned pawn could not step between anyway"},
        {"Kh6 Ra8 Bc3 kh8 ph7 bf6", MATE_MODEL, "a bishop on the bishop's line is not held by it"},
        {"Ka2 Ra8 Be6 Pd6 ke8 bg8", MATE_MODEL,
         "the pinned bishop covers f7 along its pin and d7 off it, yet is one piece; the king takes no part"},
    };
    for (const Case& c : cases) {
        TStandaloneBoard b;
        PlacePieces(b, c.pieces);
        ASSERT_TRUE(UpdateCheckStates(b)) << c.pieces;
        ASSERT_NE(b.m_chBlackCheck, -1) << c.pieces;
        TChessboard before = b;
        EXPECT_EQ(GetMateKind(b), c.kind) << c.pieces << ": " << c.why;
        EXPECT_EQ(0, std::memcmp(&before, &b, sizeof before)) << c.pieces;
    }
}

} // namespace

}  // namespace chess_predicates_mates_mate_kind_test
