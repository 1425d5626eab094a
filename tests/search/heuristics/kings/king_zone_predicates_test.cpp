// Officers near the black king, forced black moves and the white pieces
// bearing on the king's zone.
#include "search/heuristics/kings/king_zone_predicates.h"

#include <gtest/gtest.h>

#include "support/board_builder.h"
#include "support/node_checks.h"

namespace search_heuristics_kings_king_zone_predicates_test {

namespace {

bool Forced(const std::string& pieces, const TMove* move) {
    TChessboard b = BoardWithPieces(pieces);
    return IsForcedBlackMove(b, move);
}

TEST(BlackOfficersNearKing, CornerBoxAndTheExceptionSquare) {
    // King a1: files a-c and ranks 1-3 only; d4 lies outside.
    TChessboard b = BoardWithPieces("Kh8 ka1 bc3 rb2 nd4 pa2");
    EXPECT_EQ(CountBlackOfficersNearKing(b, 255), 2);
    // The rook on c8 covers c3: as the exception it drops out, b2 stays.
    b = BoardWithPieces("Kh8 Rc8 ka1 bc3 rb2");
    EXPECT_EQ(CountBlackOfficersNearKing(b, 255), 2);
    EXPECT_EQ(CountBlackOfficersNearKing(b, Sq("c3")), 1);
    EXPECT_EQ(CountBlackOfficersNearKing(b, Sq("b2")), 2);
    // A pawn with the blocked mark is no officer.
    b = BoardWithPieces("Kh8 ka1 pb2");
    b.m_aBoard[Sq("b2")] = BP | BLOCKED_PAWN_MARK;
    EXPECT_EQ(CountBlackOfficersNearKing(b, 255), 0);
}

// Black king h8 boxed by the white king on f7 and the pawn on g6.
constexpr const char* kBoxed = "Kf7 Pg6 kh8";

TEST(ForcedBlackMove, QuietLinePieceMovesDoNotCount) {
    TChessboard b = BoardWithPieces(std::string(kBoxed) + " ra1");
    const TMove quiet = Mv("a1", "a5");
    EXPECT_TRUE(IsForcedBlackMove(b, &quiet));
    EXPECT_TRUE(IsForcedBlackMove(b, nullptr));
    // A capture by the rook is another move, unless it is the given one.
    b = BoardWithPieces(std::string(kBoxed) + " ra1 Na4");
    EXPECT_FALSE(IsForcedBlackMove(b, &quiet));
    const TMove capture = Mv("a1", "a4");
    EXPECT_TRUE(IsForcedBlackMove(b, &capture));
    // In check: false.
    b = BoardWithPieces(std::string(kBoxed) + " ra1");
    b.m_chBlackCheck = int8_t(Sq("g6"));
    EXPECT_FALSE(IsForcedBlackMove(b, &quiet));
}

TEST(ForcedBlackMove, KingStepsPawnsAndPinnedKnights) {
    // With the white king on e6 and pawns on f6 and g6 the king has g8 alone.
    TChessboard b = BoardWithPieces("Ke6 Pf6 Pg6 kh8");
    EXPECT_FALSE(IsForcedBlackMove(b, nullptr));
    const TMove step = Mv("h8", "g8");
    EXPECT_TRUE(IsForcedBlackMove(b, &step));
    // A free pawn push; a rammed pawn has none.
    EXPECT_FALSE(Forced(std::string(kBoxed) + " pa6", nullptr));
    EXPECT_TRUE(Forced(std::string(kBoxed) + " pa6 Pa5", nullptr));
    // A knight pinned on the h-file by the rook on h1 cannot move.
    EXPECT_TRUE(Forced(std::string(kBoxed) + " Rh1 nh6", nullptr));
    EXPECT_FALSE(Forced(std::string(kBoxed) + " nh6", nullptr));
}

TEST(ForcedBlackMove, EnPassantCapture) {
    // White's e2-e4 passed the black pawn on d4, whose push is blocked.
    TChessboard b = BoardWithPieces(std::string(kBoxed) + " Pe4 Bd3 pd4");
    b.m_LastMove = Mv("e2", "e4");
    EXPECT_FALSE(IsForcedBlackMove(b, nullptr));
    const TMove enPassant = Mv("d4", "e3");
    EXPECT_TRUE(IsForcedBlackMove(b, &enPassant));
    // Without the double step there is no capture.
    b.m_LastMove = Mv("e3", "e4");
    EXPECT_TRUE(IsForcedBlackMove(b, nullptr));
}

TEST(WhitePiecesCoveringKingZone, DistinctPiecesWithoutTheKing) {
    // Around e8: the rooks on d1 and f1, the queen on h7 and the knight on c6
    // (d8, e7); the white king next to d7, e7 and f7 does not count.
    EXPECT_EQ(CountWhitePiecesCoveringKingZone(BoardWithPieces("Ke6 Rd1 Rf1 Qh7 Nc6 ke8")), 4);
    // A knight pinned against its king does not count.
    EXPECT_EQ(CountWhitePiecesCoveringKingZone(BoardWithPieces("Kc4 Nd5 qg8 ke8")), 0);
    EXPECT_EQ(CountWhitePiecesCoveringKingZone(BoardWithPieces("Kc3 Nd5 qg8 ke8")), 1);
}

} // namespace

}  // namespace search_heuristics_kings_king_zone_predicates_test
