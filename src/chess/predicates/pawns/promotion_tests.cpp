#include "chess/predicates/pawns/promotion_tests.h"

#include <cstring>

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/movegen/drivers.h"
#include "chess/movegen/legality.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/pawns/white_promotion_lines.h"
#include "search/defence/promotion_tests.h" // Calls up: the seventh-rank promotion is the ordering's own test.
#include "chess/board/square_tests.h"

namespace {

// a and b share a rank, file or diagonal and nothing stands between them.
bool OnOpenLine(const uint8_t* board, int a, int b) {
    if (a == b) return false;
    const int df = (a & 7) - (b & 7), dr = (a >> 3) - (b >> 3);
    const bool aligned = df == 0 || dr == 0 || df == dr || df == -dr;
    return aligned && board_geometry::LineIsClear(board, a, b);
}

} // namespace

bool TestWhitePromotionWithoutPiece(TChessboard& node, int square) {
    if (unsigned(square) > 63 || node.m_aBoard[square] == EMPTY) return TestWhitePromotionLines(node);
    const uint8_t code = node.m_aBoard[square];
    if (code & KING) return false;

    const int8_t savedCheck = node.m_chWhiteCheck;
    uint8_t savedSlots[sizeof node.m_aWhitePieceSquares];
    std::memcpy(savedSlots, node.m_aWhitePieceSquares, sizeof savedSlots);

    node.m_aBoard[square] = EMPTY;
    RemoveFromCounts(node, square, code);

    // The lifted piece may have screened the white king, or been the checking knight.
    const int whiteKing = node.WhiteKingSquare();
    if (OnOpenLine(node.m_aBoard, square, whiteKing) || (code == BN && IsKnightJumpApart(square, whiteKing))) {
        uint8_t found = 0;
        node.m_chWhiteCheck = FindBlackAttacker(node, whiteKing & 7, whiteKing >> 3, found)
                                  ? int8_t(found & 63)
                                  : int8_t(-1);
    }

    bool answer;
    const int blackKing = node.BlackKingSquare();
    if (OnOpenLine(node.m_aBoard, square, blackKing) && node.WhiteToMove() &&
        IsAttackedByWhite(node, blackKing & 7, blackKing >> 3))
        answer = false; // Black would stand in check with White to move
    else
        answer = TestWhitePromotionLines(node);

    PutPiece(node, square, code);
    std::memcpy(node.m_aWhitePieceSquares, savedSlots, sizeof savedSlots);
    node.m_chWhiteCheck = savedCheck;
    return answer;
}

bool CanWhitePromoteAfterEveryReply(TChessboard& node) {
    TMove replies[256];
    if (node.m_nPlies == 0) {
        // White's last ply is played: no reply can be played on a child, and
        // a legal one leaves the pawn no move to queen with; a mate counts.
        const uint8_t legal = FilterLegalBlackMoves(node, replies, uint8_t(GenerateBlackReplies(node, replies)));
        return legal == 0 && node.m_chBlackCheck != -1;
    }
    int made = 0;
    const bool all = EveryMadeBlackMove(
        node, replies, GenerateBlackReplies(node, replies),
        [](TChessboard& child, const TMove&) { return HasSecureWhitePromotion(child); }, &made);
    return all && (made > 0 || node.m_chBlackCheck != -1);
}
