#include "search/analysers/kings/small_tests.h"

#include "chess/board/attacks.h"
#include "chess/board/finders.h"
#include "chess/board/heuristic_bits.h"
#include "chess/board/lines.h"
#include "chess/board/search_data.h"
#include "chess/predicates/captures/capture_tests.h"
#include "chess/predicates/captures/captures.h"
#include "chess/predicates/move_lists/piece_lists.h"
#include "chess/predicates/pawns/pawn_tests.h"
#include "chess/queries/covering_finders.h"
#include "chess/queries/square_finders.h"
#include "search/analysers/candidate/safe_white_move.h"
#include "search/heuristics/mobility/mobility_after_pass.h"
#include "search/ordering/frame_board_tests.h"
#include "search/probes/safe_mode.h"

namespace {

// The pressure of one square next to the black king.
int PressureNextToKing(TChessboard& node, int f, int r) {
    int score = 0;
    uint8_t white[32], black[32];
    const uint8_t attackers = ListWhiteAttackersOfSquare2(node, f, r, white);
    for (int i = 0; i < attackers; ++i) {
        if (white[i] >= 64)
            score += 1;
        else
            score += node.m_aBoard[white[i]] == WQ ? 3 : 2;
    }
    // The marked black defenders of the square; the black king, whose
    // neighbour it is, does not count among them.
    const uint8_t defenders = ListBlackAttackersWithXray(node, f, r, black);
    if (IsBlackPiece(node.At(f, r)) && attackers >= 2 && defenders == 0) score += 1;
    for (int i = 0; i < defenders; ++i)
        score -= black[i] >= 64 ? 1 : 2;
    return score;
}

} // namespace

bool IsSquareCoveredByFigure(const TChessboard& node, int square) {
    const int count = node.m_pSearchData->m_nUnblockFigures;
    for (int k = 0; k < count && k < 8; ++k) {
        const uint8_t s = node.m_aFigureSquares[k];
        if (s > 63 || s == square) continue;
        const uint8_t code = node.m_aBoard[s];
        if (!code || !PieceAttacksSquare(node, square, s)) continue;
        if (PinAllowsMove(node, IsWhitePiece(code), s, square)) return true;
    }
    return false;
}

int16_t ScoreWhitePressureOnKingZone(TChessboard& node) {
    int score = CountSafeWhiteMoves(node);
    const int kf = node.m_chBlackKingFile, kr = node.m_chBlackKingRank;
    for (int f = kf - 2; f <= kf + 2; ++f)
        for (int r = kr - 2; r <= kr + 2; ++r) {
            if (!OnBoard(f, r) || (f == kf && r == kr)) continue;
            if (KingDistance(SquareOf(f, r), SquareOf(kf, kr)) == 1) {
                score += PressureNextToKing(node, f, r);
                continue;
            }
            uint8_t list[32];
            score += FindWhiteAttackersOfSquare(node, f, r, list);
            score -= ListBlackCapturersOfSquare(node, f, r, list);
        }
    // Kept signed: as an unsigned number a zone that Black defends more
    // strongly than White attacks it would read as the highest pressure.
    return int16_t(score);
}

void ListPinnedWhitePieces(const TChessboard& node, SquareList23& record) {
    auto consider = [&](int s) {
        if (record.Count() < 23 && IsPinnedAgainstWhiteKing(node, FileOf(s), RankOf(s)))
            record.Add(uint8_t(s));
    };
    if (node.m_bSlotsComplete) {
        const uint8_t* n = node.m_aPieceCounts;
        const int kinds[3][2] = {{SLOT_R0, CNT_WR}, {SLOT_B0, CNT_WB}, {SLOT_N0, CNT_WN}};
        for (const auto& kind : kinds)
            for (int k = 0; k < n[kind[1]] && k < 2; ++k)
                consider(node.m_aWhitePieceSquares[kind[0] + k]);
        return;
    }
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (code == WR || code == WB || code == WN) consider(s);
    }
}

bool CanWhitePawnPromoteNow(TChessboard& node) {
    const uint8_t* a = node.m_aBoard;
    for (int s = 48; s < 56; ++s) {
        if (a[s] != WP) continue;
        const int f = FileOf(s);
        if (a[s + 8] == EMPTY && IsSafeWhitePawnStep(node, f, 6, f, 7)) return true;
        for (int side : {-1, 1}) {
            const int t = s + 8 + side;
            if (f + side < 0 || f + side > 7 || !IsBlackPiece(a[t]) || a[t] == BK) continue;
            if (IsSafeWhitePawnStep(node, f, 6, f + side, 7)) return true;
        }
    }
    return false;
}

bool CanBlackCaptureOnSquare(TChessboard& node, int file, int rank, int lift) {
    if (lift > 63) return CanBlackTakeOnSquare(node, file, rank);
    TLiftedPiece lifted(node, lift);
    return CanBlackTakeOnSquare(node, file, rank);
}

bool DoesMoveLetPawnUnblockFigure(TChessboard& node) {
    if (!(node.m_nHeuristics & SH_DONTLETFIGUREUNBLOCK) || !node.m_pPrev) return false;
    const TChessboard& afterWhite = *node.m_pPrev;
    TChessboard* before = afterWhite.m_pPrev;
    const TMove w = afterWhite.m_LastMove, b = node.m_LastMove;
    if (before && !w.IsNull() && before->m_aBoard[w.to] != EMPTY) return false;
    if (b.to == w.to) return false;
    if (HasSafeUnrepeatedWhiteMove(node, 255, 0) || HasSafeWhiteMove(node)) return false;
    int excepted = -1;
    if (node.m_nHeuristics & SH_KEYWHITEFIGURE) {
        uint8_t key[2];
        FindKeyWhiteFigure(node, key);
        excepted = key[0];
    }
    for (int s = 0; s < 64; ++s) {
        const uint8_t code = node.m_aBoard[s];
        if (!IsBlackPiece(code) || code == BK || s == excepted) continue;
        if (!CanWhiteCaptureOn(node, FileOf(s), RankOf(s))) continue;
        // It could be taken already two plies earlier.
        if (!before || before->m_aBoard[s] != code || !CanWhiteCaptureOn(*before, FileOf(s), RankOf(s)))
            return false;
    }
    const int f = w.from;
    if (RankOf(f) >= 6 || (node.m_aBoard[f + 8] & ~BLOCKED_PAWN_MARK) != BP) return false;
    // The black piece that has just moved is lifted (a pass moved none).
    if (CanBlackCaptureOnSquare(node, FileOf(f), RankOf(f), b.IsNull() ? 255 : b.to)) return false;
    return HasUnblockFigureBeenFreed(node, f + 8, f) != 0;
}
