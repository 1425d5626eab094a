#include "chess/predicates/checks/line_capture_predicates.h"

#include "chess/board/attacks.h"
#include "chess/board/lines.h"
#include "chess/board/piece_kinds.h"
#include "chess/board/search_data.h"
#include "chess/board/square_tests.h"
#include "chess/movegen/make_move.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/heuristic_tests/cut_rule_predicates.h"
#include "chess/queries/black_pieces_to_square.h"

void ListInteriorSquaresOfPiece(const uint8_t* board, SquareList64& list, uint8_t code) {
    for (int s = 9; s <= 54; ++s) {
        const int f = s & 7;
        if (f == 0 || f == 7 || board[s] != code) continue;
        list.Add(uint8_t(s));
    }
}

bool IsOnWhiteLineToBlackKing(const TChessboard& node, int file, int rank) {
    return line_detail::ScreensKing<0x48, 0x44>(node, file, rank, node.m_chBlackKingFile,
                                                node.m_chBlackKingRank, true, true);
}

bool CanWhiteWinBlackOfficer(TChessboard& node) {
    const uint8_t colourPlay = node.m_nColorPlay & 3;
    for (int i = 0; i < 64; ++i) {
        // A black pawn marked as blocked (0xA2) is a pawn, no officer.
        if (!IsBlackOfficer(node.m_aBoard[i])) continue;
        // Under one-colour play only the playing colour's squares count.
        if (colourPlay == 1 && SquareColour(i) != 1) continue;
        if (colourPlay == 2 && SquareColour(i) != 0) continue;
        // Only captures that keep what they took: Black cannot win the
        // capturing man back, so a queen that takes a guarded knight is none.
        uint8_t takers[64];
        const uint8_t n = FindWhiteCapturesOnSquare(node, FileOf(i), RankOf(i), takers);
        for (uint8_t k = 0; k < n; ++k) {
            const int from = takers[k] & 63;
            const bool promotes = node.m_aBoard[from] == WP && i >= 56;
            TMove m = MakeMove4(from, i, promotes ? PROMO_QUEEN : 0);
            TChessboard& child = ChildOnNextRecord(node);
            if (!MakeWhiteMove<false>(child, m)) continue;
            bool answered = false;
            for (int s = 0; s < 64 && !answered; ++s) {
                const uint8_t code = child.m_aBoard[s];
                if (s != i && IsWhitePiece(code) && code != WK && code != WP)
                    answered = CanBlackTakeOnSquare(child, FileOf(s), RankOf(s));
            }
            if (!answered) return true;
        }
    }
    return false;
}

bool DoesMoveAbandonPromotionSquare(TChessboard& node, const TMove& move, int pawnSquare) {
    const int m = move.from, n = move.to, q = pawnSquare + 8;
    uint8_t* a = node.m_aBoard;
    if (n == q || m == node.BlackKingSquare() || m == q || a[q]) return false;
    // The pawn stays lifted throughout: once it has stepped up, its square no
    // longer screens the promotion square from a black man behind it.
    TLiftedPiece pawn(node, pawnSquare);
    if (!PieceAttacksSquare(node, q, m)) return false;
    uint8_t guards[16];
    const int count = FindBlackPiecesThatCanGoTo(node, q & 7, q >> 3, guards);
    // A guard behind another on the same line counts too: behind the leaving
    // man it takes over the square once that man is gone.
    for (int i = 0; i < count; ++i)
        if ((guards[i] & ~XRAY_ENTRY) != m) return false;
    if (KingDistance(q, node.BlackKingSquare()) == 1 && !IsSquareAttackedByWhite(node, q & 7, q >> 3))
        return false;
    const uint8_t code = a[m];
    const uint8_t kind = code & KIND_MASK;
    // A knight that jumps to another square from which it reaches the
    // promotion square keeps guarding it.
    if (kind == KNIGHT) return !IsKnightJumpApart(n, q);
    if (kind == KING || kind == PAWN) return false;
    a[m] = 0;
    const bool straight = (n & 7) == (q & 7) || (n >> 3) == 7;
    const bool slanted = board_geometry::OnSameDiagonal(n, q);
    const bool lines = ((kind & ROOK) && straight) || ((kind & BISHOP) && slanted);
    const bool keeps = lines && board_geometry::LineIsClear(a, n, q);
    a[m] = code;
    return !keeps;
}
