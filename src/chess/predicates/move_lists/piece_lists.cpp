#include "chess/predicates/move_lists/piece_lists.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/lines.h"
#include "chess/predicates/checks/white_checking_play.h"
#include "chess/predicates/kings/king_zone.h"
#include "chess/predicates/mobility/black_piece_immobility.h"
#include "chess/predicates/mobility/shut_in_pieces.h"
#include "chess/queries/square_finders.h"
#include "chess/predicates/mobility/piece_mobility.h"

namespace {

constexpr int kOfficerListSize = 23;

uint8_t BlackAttackerMarks(const TChessboard& node, int attacker, int target) {
    return MoveExposesBlackKing(node, FileOf(attacker), RankOf(attacker), FileOf(target), RankOf(target))
               ? FOUND_PINNED
               : 0;
}

} // namespace

void ListStuckBlackPieces(TChessboard& node, SquareList64& list) {
    list.Clear();
    // Each test starts from empty work lists.
    const auto lineBlocked = [&](uint8_t code, int f, int r) {
        SquareList23 squares{}, guards{};
        uint8_t safeSquares = 0;
        switch (code) {
        case BQ:
            return IsBlackQueenLineBlocked(node, f, r, squares, guards);
        case BR:
            return IsBlackRookLineBlocked(node, f, r, safeSquares, guards);
        default:
            return IsBlackBishopLineBlocked(node, f, r, safeSquares, guards, 1);
        }
    };
    for (uint8_t code : {BQ, BR, BB}) {
        for (int s = 0; s < 64; ++s)
            if (node.m_aBoard[s] == code && !lineBlocked(code, FileOf(s), RankOf(s))) list.Add(uint8_t(s));
        // Queens, then rooks, end the list when they gave an entry; the
        // bishops are followed by the knights in any case.
        if (code != BB && list.Count()) return;
    }
    for (int s = 0; s < 64; ++s)
        if (node.m_aBoard[s] == BN && !IsKnightSquareBlockedByBlack(node, FileOf(s), RankOf(s))) list.Add(uint8_t(s));
}

void ListFreeWhitePieces(TChessboard& node, SquareList64& list) {
    list.Clear();
    // The squares of one kind: the slots while they hold every white officer,
    // else a scan from a1.
    auto squaresOf = [&](uint8_t code, int firstSlot, int slots, uint8_t* out) {
        int n = 0;
        if (node.m_bSlotsComplete) {
            const int count = node.m_aPieceCounts[CountIndexOf(code)];
            for (int i = 0; i < slots && i < count; ++i) {
                const uint8_t s = node.m_aWhitePieceSquares[firstSlot + i];
                if (s < 64 && node.m_aBoard[s] == code) out[n++] = s;
            }
        } else {
            for (int s = 0; s < 64 && n < 16; ++s)
                if (node.m_aBoard[s] == code) out[n++] = uint8_t(s);
        }
        return n;
    };
    uint8_t squares[16];
    int n = squaresOf(WQ, SLOT_Q, 1, squares);
    for (int i = 0; i < n; ++i)
        if (!HasLineToSquareHeldByBlackPawn(node, squares[i])) list.Add(squares[i]);
    if (list.Count()) return;
    n = squaresOf(WR, SLOT_R0, 2, squares);
    for (int i = 0; i < n; ++i)
        if (!IsWhiteRookShutInByBlackPawns(node, squares[i])) list.Add(squares[i]);
    if (list.Count()) return;
    n = squaresOf(WB, SLOT_B0, 2, squares);
    for (int i = 0; i < n; ++i)
        if (!IsWhiteBishopShutIn(node, squares[i])) list.Add(squares[i]);
    n = squaresOf(WN, SLOT_N0, 2, squares);
    for (int i = 0; i < n; ++i)
        if (!AllKnightSquaresHeldByBlackPawns(node, squares[i])) list.Add(squares[i]);
}

uint8_t ListBlackAttackersWithXray(const TChessboard& node, int file, int rank, uint8_t* out) {
    if (!OnBoard(file, rank)) return 0;
    const int target = SquareOf(file, rank);
    const uint8_t* board = node.m_aBoard;
    const uint8_t* counts = node.m_aPieceCounts;
    const bool diagonalPieces = counts[CNT_BB] + counts[CNT_BQ] != 0;
    uint8_t n = 0;
    auto add = [&](int s, uint8_t mark) { out[n++] = uint8_t(s | mark | BlackAttackerMarks(node, s, target)); };

    if (counts[CNT_BP] && rank <= 5) {
        for (int side : {-1, 1}) {
            const int f = file + side, r = rank + 1;
            if (!OnBoard(f, r) || !IsBlackPawnCode(board[SquareOf(f, r)])) continue;
            add(SquareOf(f, r), 0);
            if (!diagonalPieces) continue;
            for (int bf = f + side, br = r + 1; OnBoard(bf, br); bf += side, ++br) {
                const uint8_t code = board[SquareOf(bf, br)];
                if (code == EMPTY) continue;
                if (code != BB && code != BQ) break;
                add(SquareOf(bf, br), FOUND_XRAY);
            }
        }
    }
    static constexpr int kJumpF[8] = {-1, 1, -2, 2, -2, 2, -1, 1};
    static constexpr int kJumpR[8] = {-2, -2, -1, -1, 1, 1, 2, 2};
    for (int k = 0; k < 8; ++k) {
        const int f = file + kJumpF[k], r = rank + kJumpR[k];
        if (OnBoard(f, r) && board[SquareOf(f, r)] == BN) add(SquareOf(f, r), 0);
    }
    auto walk = [&](int df, int dr, uint8_t lineMover) {
        uint8_t mark = 0;
        for (int f = file + df, r = rank + dr; OnBoard(f, r); f += df, r += dr) {
            const uint8_t code = board[SquareOf(f, r)];
            if (code == EMPTY) continue;
            if (code != lineMover && code != BQ) return;
            add(SquareOf(f, r), mark);
            mark = FOUND_XRAY;
        }
    };
    if (diagonalPieces)
        for (int df : {-1, 1})
            for (int dr : {-1, 1}) walk(df, dr, BB);
    if (counts[CNT_BR] + counts[CNT_BQ] != 0) {
        walk(1, 0, BR);
        walk(-1, 0, BR);
        walk(0, 1, BR);
        walk(0, -1, BR);
    }
    return n;
}

uint8_t CollectWhiteDefendersOfKingZone(TChessboard& node, uint8_t* officers) {
    uint8_t& count = officers[kOfficerListSize];
    for (int s = 0; s < 64 && count < kOfficerListSize; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (code != WB && code != WR && code != WQ && code != WN) continue;
        bool listed = false;
        for (int i = 0; i < count && !listed; ++i)
            listed = officers[i] == s;
        if (listed) continue;
        if (HasSafeCheckingMove(node, s)) officers[count++] = uint8_t(s);
    }
    return count;
}
